// CBookGump: a book item shown as an open two-page spread, its pages from the server and, for a writable
// book, a small text editor over them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gumps/gump.h"

class CItem;
class CUnicodeInputControl;

/// One page of a book: up to 21 lines of up to 79 characters, and whether it changed since it was last
/// sent back. Slots past the line count are empty. One slot more than the 21 lines takes the line that an
/// edit pushes past a full page for the moment before it passes on to the next page.
struct BookPageRecord {
    static constexpr int32_t kMaxLines = 21;
    static constexpr int32_t kLineSlots = kMaxLines + 1;
    static constexpr int32_t kMaxLineLength = 79;
    int32_t lineCount = 0;
    std::array<std::u16string, kLineSlots> lines;
    int32_t changed = 0;
};

// The spread shows the cover (title and author) and page 1 first, then pages 2 and 3, 4 and 5 and so on.
// A writable book holds every page it has been given or typed into and sends the title, author and every
// changed page back at each page turn and when it closes; its pages are kept only once something is put
// in them, so a header naming a huge page count costs nothing. A read-only book holds the two shown pages
// and asks the server for them at each turn; a page that arrives for another spread is dropped.
//
// The window is the book item's open book: the item refers back to it while it lives. Made with new by the
// header handler and attached at the top of the gump list; it ends with a right click or with the gump
// list. Main thread only.
class CBookGump : public CGump {
public:
    enum class HeaderFormat : int32_t { kFixed = 1, kLengthPrefixed = 2 };
    /// What a `WrapLine` call moved.
    enum class Wrapped { kNothing, kToNextLine, kToNextPage };

    /// The empty book the derived books start from: no pages, not writable, left page 0.
    CBookGump();
    /// The book of an item at (gx, gy) with art 510; title and author are kept to 59 and 29 characters.
    CBookGump(int32_t gx, int32_t gy, int32_t art, CItem* item, const std::u16string& bookTitle,
              const std::u16string& bookAuthor, uint16_t pages, int32_t isWritable, int32_t isEditable,
              HeaderFormat format);
    /// Sends pending changes, plays the closing sound and lets go of the item.
    ~CBookGump() override;

    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the book.
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    /// Runs a single click once the double-click time has passed since the press.
    void OnHover() override;
    /// One key of the page editor.
    void OnKey(uint32_t code) override;
    /// The title or author was edited.
    void OnChildKey(CGump* child) override;
    bool IsBookGump() const override { return true; }

    /// Repaints the spread.
    virtual void Redraw();
    void NextPage() override;
    void PrevPage() override;
    /// The single-click action at a local point: the corners turn one spread.
    virtual void HandleClick(int px, int py);
    /// The double-click action: the corners go to the cover or the last spread.
    virtual void HandleDoubleClick(int px, int py);

    /// Sends the header (when edited) and every changed page of a writable book whose item still lives.
    void SendChanges();
    /// Stores a page the server sent; a page the window does not hold is dropped. Lines keep 78
    /// characters, pages 21 lines.
    void ReceivePage(uint16_t page, const std::vector<std::u16string>& pageLines);
    /// The item is being released: the window no longer refers to it (it is closed next).
    void ItemReleased();

    // ---- Page editing ----
    void PlaceCaret(int px, int py);
    /// Moves what passes the page width from line `line` of page `page` (from 1) on to the next line or page.
    Wrapped WrapLine(int32_t page, int32_t line);
    /// A page that no longer fits passes its last line to the next page; true when it did.
    bool PushLineDown(int32_t page);
    /// Removes line `line` of the page; a full page takes the next page's first line; true when it did.
    bool PullLineUp(int32_t page, int32_t line);

    /// The record of a page (from 1) as the window holds it; null when it holds none (a read-only book's
    /// page outside the spread, or a page of a writable book that nothing was put in).
    const BookPageRecord* FindPage(int32_t page) const;
    /// The item's serial (0 for a book without one).
    uint32_t ItemSerial() const { return ownerSerial; }
    /// How many pages of a writable book are kept.
    size_t KeptPageCount() const { return writablePages_.size(); }

    // ---- Fields ----
    int32_t writable = 0;
    int32_t editable = 0;
    HeaderFormat headerFormat = HeaderFormat::kFixed;
    uint16_t leftPage = 0;
    uint16_t pageCount = 0;
    std::u16string title;
    std::u16string author;
    CUnicodeInputControl* titleControl = nullptr;
    CUnicodeInputControl* authorControl = nullptr;
    int32_t headerChanged = 0;
    /// Line height of bitmap font 4: every line limit of a page.
    int32_t lineHeight = 14;
    /// The caret: on the left page when set, its line (line count = after the last line) and column.
    int32_t caretLeft = 1;
    int32_t caretLine = 0;
    int32_t caretColumn = 0;
    int32_t pressed = 0;
    int32_t dragged = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;

    // Key codes of the editor.
    static constexpr uint32_t kBackspace = 8;
    static constexpr uint32_t kEnter = 13;
    static constexpr uint32_t kPageUp = 0xE021;
    static constexpr uint32_t kPageDown = 0xE022;
    static constexpr uint32_t kEnd = 0xE023;
    static constexpr uint32_t kHome = 0xE024;
    static constexpr uint32_t kLeft = 0xE025;
    static constexpr uint32_t kUp = 0xE026;
    static constexpr uint32_t kRight = 0xE027;
    static constexpr uint32_t kDown = 0xE028;
    static constexpr uint32_t kDelete = 0xE02E;

    static constexpr int32_t kArt = 510;
    static constexpr int32_t kBackCornerArt = 511;
    static constexpr int32_t kForwardCornerArt = 512;
    static constexpr int32_t kSound = 85;
    static constexpr int32_t kTitleLength = 59;
    static constexpr int32_t kAuthorLength = 29;
    /// Lines received from the server keep this many characters.
    static constexpr int32_t kReceivedLineLength = 78;
    /// Height of a page's text: lines typed must fit it.
    static constexpr int32_t kPageTextHeight = 210;
    /// Width of a page's text, where lines wrap.
    static constexpr int32_t kPageTextWidth = 156;

private:
    /// The page number of a side of the spread (0 when the spread has none there).
    int32_t LeftPageNumber() const;
    int32_t RightPageNumber() const;
    int32_t CaretPage() const { return caretLeft != 0 ? leftPage : leftPage + 1; }
    /// The record of a page the editor writes to (made for a writable book when missing); null when the
    /// window holds none.
    BookPageRecord* EditPage(int32_t page);
    /// The page's record, or an empty page when the window keeps none.
    const BookPageRecord& PageOrEmpty(int32_t page) const;
    /// True while the book's item is in the world.
    bool ItemLives() const;
    /// The caret's line and column kept within its page (after its page changed under it).
    void KeepCaretInPage();
    /// The caret is on page `page`.
    bool CaretOn(int32_t page) const { return page >= 1 && CaretPage() == page; }
    bool LineFits(int32_t lineIndex) const { return (lineIndex + 1) * lineHeight <= kPageTextHeight; }
    bool PageFull(const BookPageRecord& record) const { return !LineFits(record.lineCount); }
    int32_t WrapSplit(const std::u16string& line) const;
    void ClampColumn();
    /// After a turn that the editor made: the window takes the keyboard focus again.
    void TurnedByEditor();
    /// The spread changed: a writable book redraws, a read-only one asks for its pages.
    void SpreadChanged();
    void TurnTo(uint16_t newLeftPage);
    void ShowCoverControls(bool show);
    void RequestPage(uint16_t page);
    void KeyPageUp();
    void KeyPageDown();
    void KeyLeft();
    bool KeyRight();
    void KeyUp();
    void KeyDown();
    void KeyBackspace();
    void KeyEnter();
    void KeyCharacter(char16_t character);
    /// Removes line `line` of a page and pulls lines up from the pages after it while they give one.
    void RemoveLineAndPull(int32_t page, int32_t line);
    void DrawPage(GumpSurface& surface, const BookPageRecord& record, int32_t textX, const GumpRect& area,
                  bool caretHere, int32_t h);

    /// Writable book: page n's record under key n, made when something is put in it.
    std::map<int32_t, BookPageRecord> writablePages_;
    /// Read-only book: the left and right page of the shown spread.
    std::array<BookPageRecord, 2> spread_;
};

/// The open book window of an item, or null: the top-level book whose owner is the item.
CBookGump* FindBookGump(uint32_t serial);
/// The released item's open book closes without sending (the world's release notice).
void CloseBookWindowsOfItem(CItem& item);
/// The book's focus commit: it is drawn again without its caret.
void CommitBookGump(CGump* gump);
