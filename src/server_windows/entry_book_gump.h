// CEntryBookGump: what the spellbook, the combat ability book and the racial ability book share - a book
// of index pages and entry pages, its corners, its small picture, and the drag of an entry's icon out onto
// the desktop.
#pragma once

#include <cstdint>

#include "server_windows/book_gump.h"

// The left page is odd (1, 3, 5, ...); the index pages come first, rounded up to a whole spread, then the
// entries. Surface 0 is the open book (the book art's size, 20 pixels higher), surface 1 the small picture
// shown while minimised; the book's minimised flag is the framework's. A press on an entry's icon that
// moves more than 4 pixels hands the drag to that entry's icon window (raised when one is open, else made
// under the pointer); a press elsewhere drags the book. A single click acts once the double-click time has
// run out, a double click at its release. No text pages, no cover fields, nothing sent about the book.
// Made with new; closed by a right click or the bulk closers. Main thread only.
class CEntryBookGump : public CBookGump {
public:
    static constexpr int32_t kNoEntry = -1;

    ~CEntryBookGump() override;

    /// The small picture alone while minimised, else the open book.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    /// There is no page text to edit.
    void OnKey(uint32_t) override {}
    void NextPage() override;
    void PrevPage() override;
    /// Corners and the book's own single-click places.
    void HandleClick(int px, int py) override;
    /// Restores a minimised book; else corners and the book's own double-click places.
    void HandleDoubleClick(int px, int py) override;

    /// Shows the small picture (at the framework's minimised place).
    void MinimizeBook();
    /// Back to the open book.
    void RestoreBook();
    /// Shows a left page (an even one lowered by one, at least 1) and redraws.
    void ShowLeftPage(int32_t page);
    /// `ShowLeftPage` with the page sound: a turn by the corners.
    void TurnToLeftPage(int32_t page);

    /// The index pages rounded up to a whole spread.
    int32_t RoundedIndexPages() const { return (indexPageCount + 1) & ~1; }
    bool OnIndexSpread() const { return leftPage <= indexPageCount; }

    int32_t indexPageCount = 0;
    /// The entry whose icon the current press started on (`kNoEntry` for none).
    int32_t pressedEntry = kNoEntry;
    int32_t bookArt = 0;
    int32_t smallArt = 0;

    static constexpr int32_t kBackCornerArt = 2235;
    static constexpr int32_t kForwardCornerArt = 2236;
    static constexpr int32_t kBackCornerX = 50;
    static constexpr int32_t kForwardCornerX = 321;
    static constexpr int32_t kCornerY = 8;
    /// A press on an icon becomes its drag past this many pixels on either axis.
    static constexpr int32_t kIconDragDistance = 4;
    /// A new icon stands this far up and left of the pointer.
    static constexpr int32_t kIconOffset = 20;

protected:
    /// The book at (gx, gy), or centred on the game view for gx = -1; left page 1, not minimised. The
    /// derived constructor draws it.
    CEntryBookGump(int32_t gx, int32_t gy, int32_t bookArtId, int32_t smallArtId, int32_t indexPages);

    /// The entry whose icon lies under a local point at a press (`kNoEntry` for none).
    virtual int32_t EntryAtPress(int px, int py) = 0;
    /// The drag of an entry left the book: the icon of that entry at a screen point.
    virtual CGump* RaiseOrMakeIcon(int32_t entry, int screenX, int screenY) = 0;
    /// The single click past the corners (after the double-click time).
    virtual void ClickAt(int px, int py) = 0;
    /// The double click past the corners.
    virtual void DoubleClickAt(int px, int py) = 0;

    /// The last steps of a derived constructor: attached at the top when asked, drawn, and the page sound.
    void FinishOpening(bool attach);
    /// Draws the book art and the corners that apply into a cleared surface 0; the surface or null.
    GumpSurface* BeginSpread();

private:
    /// Hands the press over to the entry's icon window.
    void DragIconOut(int px, int py);
};

/// True when a local point lies on a gump art placed at (ax, ay): from that corner up to but not including
/// the art's width and height beyond.
bool PointOnArt(int32_t art, int32_t ax, int32_t ay, int px, int py);

/// An icon window taking over a press: it comes to the front, holds the mouse capture, pressed at its
/// centre, so it follows the pointer until the release.
void GiveIconTheDrag(CGump* icon);

/// The baseline offset and line height of a bitmap font on "Aq" (1 and 14 while the font is missing, so
/// that lines still step).
struct BookFontMetrics {
    int32_t baseline = 1;
    int32_t lineHeight = 14;
};
BookFontMetrics MeasureBookFont(int font);

/// Art 2101 repeated across a page at y, cut to x `left`-`right` and down to `bottom` (both included).
void DrawPageDivider(GumpSurface& surface, int32_t y, int32_t left, int32_t right, int32_t bottom);
