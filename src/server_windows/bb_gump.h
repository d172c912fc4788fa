// CBBGump, the bulletin board window, and CBBLineGump, one posted message's line on it: threads of a post
// and its replies that fold away, a scrolled list, and the request for a whole message. Also the board's
// button actions and what the board packets and the world ask of the boards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"

class CBBLineGump;
class CItem;
class CThumbGump;

// A board window belongs to its board item, a container whose contents are the message items; it lists
// one line per message, each top-level post followed by its replies in arrival order (`lines`, which are
// also its children). Closing it deletes the board's contents, so that reopening lists them afresh; a
// released board closes it. Main thread only.
class CBBGump : public CGump {
public:
    /// Centred on the screen; not attached. A container board records the window as its open window.
    CBBGump(CItem* boardItem, const std::u16string& boardName);
    ~CBBGump() override;

    /// A message's line: a post at the end, a reply after its thread (shown only while the thread is
    /// unfolded). Author, subject and time are kept to 28, 78 and 78 characters.
    void AddLine(CItem* message, uint32_t parentSerial, const std::u16string& author, const std::u16string& subject,
                 const std::u16string& time);
    /// The line leaves the list; the lines below close up. Ignored while the board closes.
    void RemoveLine(CBBLineGump* line);
    /// A composing message window for this board, on top.
    void OpenComposer(uint32_t parentSerial, const std::u16string& subject);
    /// The list one shown line up or down (the scroll buttons).
    void ScrollLineUp();
    void ScrollLineDown();
    /// The thumb's position: the shown line at that place of the list goes to the top.
    void OnScroll(int32_t position, int32_t range);

    /// Whether a line shows in the list: shown (a post, or a reply of an unfolded thread) and inside it.
    bool IsLineVisible(const CBBLineGump& line) const;
    /// The line of a message (by its serial), or null.
    CBBLineGump* LineOf(uint32_t messageSerial) const;
    /// The shown lines in list order, and the top line's place among them (-1 when none).
    std::vector<CBBLineGump*> ShownLines() const;
    int32_t TopLineIndex() const;
    /// Moves every line after `from` (every line for null) by dy and sets each line's visibility.
    void MoveLinesAfter(const CBBLineGump* from, int32_t dy);
    void UpdateVisibility();
    void SyncThumb();

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    bool IsBBGump() const override { return true; }

    uint32_t boardSerial = 0;
    int32_t closing = 0;
    int32_t pressed = 0;
    CBBLineGump* topLine = nullptr;
    std::vector<CBBLineGump*> lines;  ///< in list order
    CThumbGump* thumb = nullptr;

    // The list rectangle and its line step.
    static constexpr int32_t kListLeft = 109;
    static constexpr int32_t kListTop = 159;
    static constexpr int32_t kListRight = 354;
    static constexpr int32_t kListBottom = 324;
    static constexpr int32_t kLineHeight = 18;
};

class CBBLineGump : public CGump {
public:
    /// A line of the given width, 18 high, with its post mark and "author - subject [time]".
    CBBLineGump(int32_t lx, int32_t ly, int32_t w, CItem* message, uint32_t parentMessage, const std::u16string& author,
                const std::u16string& subject, const std::u16string& time);
    ~CBBLineGump() override;

    /// A post, or a reply whose thread is unfolded.
    bool IsShown() const;
    /// The next (previous) line of the board that is shown, or null.
    CBBLineGump* FindNextLine() const;
    CBBLineGump* FindPrevLine() const;
    /// Folds or unfolds the thread when the point lies on the fold mark of a line with replies.
    void ToggleFold(int px, int py);
    /// Asks the server for the whole message, unless a request is pending.
    void RequestMessage();
    /// Paints the fold mark for the fold state.
    void DrawFoldMark();
    CBBGump* Board() const;

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    bool IsBBLineGump() const override { return true; }

    uint32_t messageSerial = 0;
    uint32_t parentSerial = 0;  ///< 0 for a post
    /// -1 no replies, 0 replies folded, 1 replies shown.
    int32_t foldState = -1;
    int32_t pressed = 0;
    int32_t dragged = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;
};

/// The board's buttons: a new post; the list one line up and down.
void OnBulletinNewPost(CGump* window);
void OnBulletinLineUp(CGump* window);
void OnBulletinLineDown(CGump* window);

/// The open board window of a board item's serial, or null.
CBBGump* FindBulletinBoard(uint32_t board);

// ---- What the board packets ask ----
bool IsBulletinBoardOpen(uint32_t board);
/// Brings the board's window to the front, kept on the screen.
void RaiseBulletinBoard(uint32_t board);
/// Opens a board window for a board item the world holds.
void OpenBulletinBoard(uint32_t board, const std::u16string& name);
/// A message summary: a line on the open window of the board, for a message item the world holds.
void AddBulletinSummary(uint32_t board, uint32_t message, uint32_t parent, const std::u16string& poster,
                        const std::u16string& subject, const std::u16string& time);
/// A whole message: a message window for a message item the world holds; the pending request ends.
void OpenBulletinMessage(uint32_t board, uint32_t message, const std::u16string& poster,
                         const std::u16string& subject, const std::u16string& time,
                         const std::vector<std::u16string>& lines);

// ---- The one message request the boards allow at a time ----
/// True while a request is pending: set by a line's double click, cleared by the message, by a board
/// closing, or 10 seconds after the request (a server that never answers does not lock the boards).
bool IsBulletinRequestPending();
/// Forgets the pending request (world session end, tests).
void ClearBulletinRequest();

// ---- What the world asks ----
/// A message item entered a board with an open window: ask the server for its summary (0x71 sub 4).
void BoardWindowsItemAdded(CItem& container, CItem& item);
/// A message item left the world: its line leaves the board.
void BoardWindowsItemLeftWorld(CItem& item, CItem* formerParent, bool wasWorn);
/// An item is released: its board window closes, message windows forget it.
void BoardWindowsItemReleased(CItem& item);
