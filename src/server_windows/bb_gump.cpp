// The bulletin board window and its lines: threads, folding, scrolling, the message request, and what the
// board packets and the world ask of the boards.
#include "server_windows/bb_gump.h"

#include <algorithm>
#include <cstring>

#include "base/wide_text.h"
#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "net/packet_codec.h"
#include "net/window_requests.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/bb_msg_gump.h"
#include "world/container.h"
#include "world/object_lists.h"

namespace {

// The board's layout.
constexpr int32_t kBoardArt = 2170;
// The name is centred on this point: the constructor takes half the measured text size off each
// coordinate.
constexpr int32_t kNameCentreX = 240;
constexpr int32_t kNameMiddleY = 47;
constexpr int32_t kThumbX = 356;
constexpr int32_t kThumbY = 162;
// The track from 162 to 316 lies between the line-up area, which ends at 156, and the line-down
// area, which starts at 320.
constexpr int32_t kThumbTrackEnd = 316;
constexpr int32_t kThumbArt = 2088;
constexpr GumpRect kNewPostArea{21, 171, 92, 250};
constexpr GumpRect kLineUpArea{356, 144, 374, 156};
constexpr GumpRect kLineDownArea{356, 320, 374, 334};
// A line's layout.
constexpr int32_t kPostX = 109;
constexpr int32_t kPostWidth = 246;
// A reply starts 20 pixels further right and is 20 narrower, so both kinds of line end at x 355,
// just left of the scroll column at 356. Change start and width together.
constexpr int32_t kReplyX = 129;
constexpr int32_t kReplyWidth = 226;
constexpr int32_t kPostMarkArt = 5411;
// Leaves the left edge of the line free for the fold mark, which is drawn at x 0.
constexpr int32_t kPostMarkX = 18;
constexpr int32_t kTextAfterMark = 24;
constexpr int32_t kFoldAreaArt = 5401;
constexpr int32_t kFoldedArt = 55;
constexpr int32_t kUnfoldedArt = 56;
/// A release left of this x toggles the fold at once.
constexpr int32_t kFoldClickRight = 22;
constexpr int kTextFont = 1;
constexpr uint16_t kTextColour = 0x8842;
constexpr size_t kAuthorLimit = 28;
constexpr size_t kSubjectLimit = 78;
constexpr size_t kTimeLimit = 78;
constexpr uint8_t kRequestMessage = 3;
constexpr uint8_t kRequestSummary = 4;
/// A request the server has not answered in this time no longer blocks the next one.
constexpr uint32_t kRequestTimeoutMs = 10000;

// World session: the one message request the boards allow at a time.
bool g_requestPending = false;
uint32_t g_requestTime = 0;
// Kept from the request until the message arrives, because OpenBulletinMessage is not handed the
// parent.
uint32_t g_requestedParent = 0;

CBBGump* AsBoard(CGump* window) {
    // The liveness test must come before the call to IsBBGump, which reads the object.
    if (window == nullptr || !IsValidObject(window) || !window->IsBBGump()) return nullptr;
    return static_cast<CBBGump*>(window);
}

CContainer* AsContainer(CItem* item) {
    return item != nullptr && item->IsContainer() ? static_cast<CContainer*>(item) : nullptr;
}

void SendBoardRequest(uint8_t subCommand, uint32_t board, uint32_t message) {
    PacketBuffer<16> packet;
    BuildBulletinBoardPacket(packet, subCommand, board, message);
    SendPacket(packet);
}

/// Draws a Unicode text in font 1 (the font in use is kept), shortened with dots at the clip's right.
void DrawBoardText(GumpSurface& surface, const std::u16string& text, int x, int y, const GumpRect& clip) {
    const int saved = GetUnicodeFont();
    SetUnicodeFont(kTextFont);
    DrawUnicodeTextEllipsis(surface.Pixels(), surface.width, text.c_str(), x, y, kTextColour, clip);
    SetUnicodeFont(saved);
}

void MeasureBoardText(const std::u16string& text, int* w, int* h) {
    const int saved = GetUnicodeFont();
    // The same font as in DrawBoardText; otherwise the centring would be worked out from the wrong
    // size.
    SetUnicodeFont(kTextFont);
    int top = 0;
    MeasureUnicodeText(text.c_str(), w, h, &top);
    SetUnicodeFont(saved);
}

}  // namespace

// ---- The board ----

CBBGump::CBBGump(CItem* boardItem, const std::u16string& boardName)
    : CGump(0, 0, 0, boardItem, 1, GumpArtWidth(kBoardArt), GumpArtHeight(kBoardArt)) {
    kindName = "bulletinboard gump";
    // 1. The board item knows its window.
    boardSerial = boardItem != nullptr ? boardItem->serial : 0;
    // The destructor takes this link back, but only while it still points at this window.
    if (CContainer* container = AsContainer(boardItem); container != nullptr) container->openWindow = this;
    // 2. The board's art, centred on the screen.
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, kBoardArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    x = (GetScreenWidth() - width) / 2;
    y = (GetScreenHeight() - height) / 2;
    // 3. The board's name.
    int w = 0;
    int h = 0;
    MeasureBoardText(boardName, &w, &h);
    DrawBoardText(surface, boardName, kNameCentreX - w / 2, kNameMiddleY - h / 2, GumpRect{0, 0, width, height});
    // 5. The thumb and the three hot areas.
    thumb = new CThumbGump(kThumbX, kThumbY, true, kThumbTrackEnd, this, kThumbArt);
    // Position 0 of range 1 is also what SyncThumb sets for a board without lines.
    thumb->SetPosition(0, 1);
    CGump::Attach(thumb, this);
    CGump::Attach(new CButtonGump(kNewPostArea.left, kNewPostArea.top, kNewPostArea.right, kNewPostArea.bottom, this,
                                  CButtonGump::kPush, 0, OnBulletinNewPost, 0),
                  this);
    CGump::Attach(new CButtonGump(kLineUpArea.left, kLineUpArea.top, kLineUpArea.right, kLineUpArea.bottom, this,
                                  CButtonGump::kRepeat, 0, OnBulletinLineUp, 0),
                  this);
    CGump::Attach(new CButtonGump(kLineDownArea.left, kLineDownArea.top, kLineDownArea.right, kLineDownArea.bottom,
                                  this, CButtonGump::kRepeat, 0, OnBulletinLineDown, 0),
                  this);
}

CBBGump::~CBBGump() {
    // Set before anything else, so that a call coming back during the teardown finds the board
    // closed: RemoveLine returns at once and FindBulletinBoard passes it over.
    closing = 1;
    // A board that closes ends the wait for a message it was asked for: the server may never answer.
    ClearBulletinRequest();
    // The owner is null when BoardWindowsItemReleased deletes the board; then neither the item nor
    // its contents are touched.
    CItem* boardItem = owner != nullptr && IsValidObject(owner) ? static_cast<CItem*>(owner) : nullptr;
    if (CContainer* container = AsContainer(boardItem); container != nullptr) {
        // The link is cleared only if no other window has replaced it in the meantime.
        if (container->openWindow == this) container->openWindow = nullptr;
        // The messages go, so that reopening the board lists them afresh.
        container->DeleteContents();
    }
    lines.clear();
    topLine = nullptr;
}

// The whole height must lie inside the list area; a line that would stick out at either end is
// hidden. This is stricter than IsShown, which looks at folding alone.
bool CBBGump::IsLineVisible(const CBBLineGump& line) const {
    return line.IsShown() && line.y >= kListTop && line.y + kLineHeight <= kListBottom;
}

// Gives null for a serial not listed. At most one line can match, because AddLine refuses a serial
// it already has.
CBBLineGump* CBBGump::LineOf(uint32_t messageSerial) const {
    for (CBBLineGump* line : lines)
        if (line->messageSerial == messageSerial) return line;
    return nullptr;
}

// Leaves out folded replies but keeps lines scrolled out of view. Scrolling and the thumb count in
// this list, not in the full one.
std::vector<CBBLineGump*> CBBGump::ShownLines() const {
    std::vector<CBBLineGump*> shown;
    for (CBBLineGump* line : lines)
        if (line->IsShown()) shown.push_back(line);
    return shown;
}

int32_t CBBGump::TopLineIndex() const {
    const std::vector<CBBLineGump*> shown = ShownLines();
    const auto at = std::find(shown.begin(), shown.end(), topLine);
    // Gives -1 when there is no top line or it is not among the shown ones; SyncThumb treats that
    // as 0.
    return at != shown.end() ? static_cast<int32_t>(at - shown.begin()) : -1;
}

void CBBGump::MoveLinesAfter(const CBBLineGump* from, int32_t dy) {
    // Null moves every line. Otherwise the given line itself stays, because the flag is set only
    // after its turn.
    bool after = from == nullptr;
    for (CBBLineGump* line : lines) {
        if (after) line->y += dy;
        if (line == from) after = true;
    }
    UpdateVisibility();
}

void CBBGump::UpdateVisibility() {
    // The flag is derived from each line's y and fold state, so this has to run again after either
    // changes.
    for (CBBLineGump* line : lines) line->visible = IsLineVisible(*line) ? 1 : 0;
}

void CBBGump::SyncThumb() {
    if (thumb == nullptr) return;
    const auto shown = static_cast<int32_t>(ShownLines().size());
    // The range is one less than the number of shown lines, so the last line as top puts the thumb
    // at the end: with 5 lines, index 4 of 4. It is held to at least 1 for boards with one line or
    // none.
    thumb->SetPosition(std::max(TopLineIndex(), 0), std::max(shown - 1, 1));
}

void CBBGump::AddLine(CItem* message, uint32_t parentSerial, const std::u16string& author,
                      const std::u16string& subject, const std::u16string& time) {
    // A summary that arrives twice leaves the list as it is.
    if (message == nullptr || LineOf(message->serial) != nullptr) return;
    // Parent 0 marks a post. A reply whose parent is not listed is still added as a reply, but
    // IsShown keeps it hidden while that parent is missing.
    CBBLineGump* parentLine = parentSerial != 0 ? LineOf(parentSerial) : nullptr;
    const bool reply = parentSerial != 0;
    // 2.-3. Where the line goes: a post or an orphaned reply at the end, a reply after its thread.
    auto place = lines.end();
    if (parentLine != nullptr) {
        // Skips the replies already there, so replies stay directly behind their post in order of
        // arrival. ToggleFold and the placing here both rely on a thread being one unbroken run.
        place = std::find(lines.begin(), lines.end(), parentLine) + 1;
        while (place != lines.end() && (*place)->parentSerial != 0) ++place;
    }
    // A reply follows the line before it; a post follows the last line shown (folded replies take no room).
    int32_t lineY = kListTop;
    if (reply && place != lines.begin()) {
        // Replies are stacked below their post even while folded, overlapping the lines after it.
        // Unfolding then only has to move the later lines.
        lineY = (*(place - 1))->y + kLineHeight;
    } else if (!reply) {
        for (auto it = place; it != lines.begin(); --it) {
            if ((*(it - 1))->IsShown()) {
                lineY = (*(it - 1))->y + kLineHeight;
                break;
            }
        }
    }
    auto* line = new CBBLineGump(reply ? kReplyX : kPostX, lineY, reply ? kReplyWidth : kPostWidth, message,
                                 parentSerial, author.substr(0, kAuthorLimit), subject.substr(0, kSubjectLimit),
                                 time.substr(0, kTimeLimit));
    // Attached before the first IsShown call, because a reply finds its board, and through it its
    // parent's fold state, by way of the parent window.
    CGump::Attach(line, this);
    // Read before the insert, which can invalidate the iterator.
    const CBBLineGump* before = place == lines.begin() ? nullptr : *(place - 1);
    lines.insert(place, line);
    // The state -1 means a line without replies. The first reply makes it 0, folded, and brings up
    // the mark.
    if (parentLine != nullptr && parentLine->foldState == -1) {
        parentLine->foldState = 0;
        parentLine->DrawFoldMark();
    }
    // A shown reply pushes the lines below it down.
    if (reply && line->IsShown() && before != nullptr) {
        bool after = false;
        // Lines behind the new one move by one height; the new line and those before it stay.
        for (CBBLineGump* other : lines) {
            if (after) other->y += kLineHeight;
            if (other == line) after = true;
        }
    }
    // 1. The first line is the top line.
    if (topLine == nullptr) topLine = line;
    UpdateVisibility();
    SyncThumb();
}

void CBBGump::RemoveLine(CBBLineGump* line) {
    // While the board closes, its destructor deals with the list. A null line is allowed, so
    // callers can pass on the result of LineOf unchecked.
    if (closing != 0 || line == nullptr) return;
    const auto at = std::find(lines.begin(), lines.end(), line);
    if (at == lines.end()) return;
    // Must be read before step 1: setting the parent's fold state to -1 there would make this
    // reply count as hidden, and the lines below would not close up.
    const bool shown = line->IsShown();
    // 1. The last reply of a thread takes the fold mark with it.
    if (line->parentSerial != 0) {
        CBBLineGump* parentLine = LineOf(line->parentSerial);
        bool others = false;
        for (CBBLineGump* other : lines)
            if (other != line && other->parentSerial == line->parentSerial) others = true;
        if (parentLine != nullptr && !others) {
            parentLine->foldState = -1;
            parentLine->DrawFoldMark();
        }
    }
    // 2. The lines below close up: all of them after a shown line, only the folded replies that follow
    // a folded one (the rest never made room for it).
    for (auto it = at + 1; it != lines.end(); ++it) {
        if (shown) {
            (*it)->y -= kLineHeight;
        } else if ((*it)->parentSerial == line->parentSerial && (*it)->parentSerial != 0) {
            (*it)->y -= kLineHeight;
        }
    }
    // 3. A new top line.
    if (topLine == line) {
        // Both searches start from the line's own place in the list, so they have to run before it
        // is erased.
        CBBLineGump* next = line->FindNextLine();
        CBBLineGump* previous = line->FindPrevLine();
        if (next != nullptr) {
            // The next line has already closed up into the removed line's place, so nothing more
            // needs to move.
            topLine = next;
        } else if (previous != nullptr) {
            topLine = previous;
            // The previous line stood one height above the top of the list, so everything moves
            // down by that much.
            for (CBBLineGump* other : lines) other->y += kLineHeight;
        } else {
            topLine = nullptr;
        }
    }
    // 4. The line goes.
    lines.erase(at);
    // Deleted only once it is out of the list, since the two calls below walk all the lines.
    delete line;
    UpdateVisibility();
    SyncThumb();
}

// Scrolling moves the lines, not a view offset: the shown line before the top one becomes the top,
// and every line goes down by one height. At the first line nothing happens.
void CBBGump::ScrollLineUp() {
    if (topLine == nullptr) return;
    CBBLineGump* previous = topLine->FindPrevLine();
    if (previous == nullptr) return;
    topLine = previous;
    MoveLinesAfter(nullptr, kLineHeight);
    SyncThumb();
}

// The counterpart of ScrollLineUp. It goes on until the last shown line is the top one, with empty
// room below it.
void CBBGump::ScrollLineDown() {
    if (topLine == nullptr) return;
    CBBLineGump* next = topLine->FindNextLine();
    if (next == nullptr) return;
    topLine = next;
    MoveLinesAfter(nullptr, -kLineHeight);
    SyncThumb();
}

void CBBGump::OnScroll(int32_t position, int32_t range) {
    const std::vector<CBBLineGump*> shown = ShownLines();
    const auto n = static_cast<int32_t>(shown.size());
    if (n == 0) return;
    // Scales the thumb's position to a shown line: position 50 of 100 over 5 lines gives 250 / 100
    // = 2, the third line. The end of the range would give 5, so the next line caps it at 4.
    const int64_t k = range > 0 ? int64_t{std::max(position, 0)} * n / range : 0;
    topLine = shown[static_cast<size_t>(std::min<int64_t>(k, n - 1))];
    // One shift brings the new top line to the top of the list and keeps the spacing between the
    // lines. The thumb is not synced, because the position came from it.
    MoveLinesAfter(nullptr, kListTop - topLine->y);
}

// Opens an empty message window for writing. Parent 0 makes a new post, which is what the new-post
// area asks for; any other value names the message being answered.
void CBBGump::OpenComposer(uint32_t parentSerial, const std::u16string& subject) {
    CItem* boardItem = owner != nullptr && IsValidObject(owner) ? static_cast<CItem*>(owner) : nullptr;
    auto* composer = new CBBMsgGump(boardItem, parentSerial, PlayerCharacterName(), subject, u"-/-", true);
    CGump::Attach(composer, nullptr);
    composer->TakeFocus();
}

// ---- The board's mouse ----

void CBBGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressed = 1;
    pressX = px;
    pressY = py;
}

void CBBGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    GumpRect area;
    // The pointer position is relative to the window, so its distance from the press point is what
    // the window still has to travel. The press point therefore stays unchanged during a drag.
    CGump::MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void CBBGump::OnLeftUp(int, int) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
}

void CBBGump::OnRightUp(int, int) {
    // The capture is given up while the window still exists; after the delete no member may be
    // used.
    ReleaseCaptureIfGump(this);
    delete this;  // the pointer routing tests the gump's liveness after this call
}

void CBBGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

void CBBGump::OnThumbMoved(int position, int range, CGump*) { OnScroll(position, range); }

// ---- A line ----

CBBLineGump::CBBLineGump(int32_t lx, int32_t ly, int32_t w, CItem* message, uint32_t parentMessage,
                         const std::u16string& author, const std::u16string& subject, const std::u16string& time)
    : CGump(lx, ly, 0, message, 1, w, CBBGump::kLineHeight) {
    kindName = "bbline gump";
    messageSerial = message != nullptr ? message->serial : 0;
    parentSerial = parentMessage;
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, kPostMarkArt, kPostMarkX, 0, surface.Pixels(), surface.width, surface.height);
    const int32_t markWidth = GumpArtWidth(kPostMarkArt);
    // Without the mark's art the line stays without text, since the text is placed from the mark's
    // width.
    if (markWidth > 0) {
        // For example: Ann - Hello [Day 3]. What does not fit is shortened at the right edge of
        // the line's surface.
        const std::u16string text = author + u" - " + subject + u" [" + time + u"]";
        int tw = 0;
        int th = 0;
        MeasureBoardText(text, &tw, &th);
        DrawBoardText(surface, text, markWidth + kTextAfterMark, (height - th) / 2, GumpRect{0, 0, width, height});
    }
}

CBBLineGump::~CBBLineGump() = default;

// Gives null while the line is not attached to a live board, so callers test the result.
CBBGump* CBBLineGump::Board() const { return AsBoard(parent); }

// Tells whether folding lets the line appear, wherever it is scrolled to. A post does at all
// times; a reply only while its parent is listed on the same board with fold state 1.
bool CBBLineGump::IsShown() const {
    if (parentSerial == 0) return true;
    const CBBGump* board = Board();
    const CBBLineGump* parentLine = board != nullptr ? board->LineOf(parentSerial) : nullptr;
    return parentLine != nullptr && parentLine->foldState == 1;
}

// Searches forward from the line's own place and skips folded replies. Null means there is no
// shown line further down, or that the line is not on a board.
CBBLineGump* CBBLineGump::FindNextLine() const {
    const CBBGump* board = Board();
    if (board == nullptr) return nullptr;
    auto at = std::find(board->lines.begin(), board->lines.end(), this);
    if (at == board->lines.end()) return nullptr;
    for (++at; at != board->lines.end(); ++at)
        if ((*at)->IsShown()) return *at;
    return nullptr;
}

CBBLineGump* CBBLineGump::FindPrevLine() const {
    const CBBGump* board = Board();
    if (board == nullptr) return nullptr;
    auto at = std::find(board->lines.begin(), board->lines.end(), this);
    // Steps back before each test, so the first line of the list is still looked at and the end is
    // not dereferenced.
    while (at != board->lines.begin()) {
        --at;
        if (*at != this && (*at)->IsShown()) return *at;
    }
    return nullptr;
}

void CBBLineGump::DrawFoldMark() {
    GumpSurface& surface = *surfaces[0].surface;
    const GumpArtSize area = GumpArtSizeOf(kFoldAreaArt);
    // The area is blanked first, because the marks are drawn with transparency and the old one
    // would show through. State -1 leaves it blank.
    for (int row = 0; row < std::min<int>(area.height, surface.height); ++row)
        for (int column = 0; column < std::min<int>(area.width, surface.width); ++column) surface.At(column, row) = 0;
    if (foldState == 0 || foldState == 1) {
        DrawGumpArt(CopySpanTransparent, foldState == 0 ? kFoldedArt : kUnfoldedArt, 0, 0, surface.Pixels(),
                    surface.width, surface.height);
    }
}

void CBBLineGump::ToggleFold(int px, int py) {
    CBBGump* board = Board();
    const GumpArtSize area = GumpArtSizeOf(kFoldAreaArt);
    // A click counts only inside the fold mark's area and only on a line that has replies. The
    // delayed click from OnHover can lie anywhere on the line and is sorted out here.
    if (board == nullptr || foldState == -1 || px < 0 || py < 0 || px >= area.width || py >= area.height) return;
    // Changed before the rest, because the direction of the shift and the later IsShown test
    // depend on the new state.
    foldState = foldState == 0 ? 1 : 0;
    // The thread's replies follow the line; the lines after them make room or close up.
    auto at = std::find(board->lines.begin(), board->lines.end(), this);
    if (at == board->lines.end()) return;
    auto end = at + 1;
    while (end != board->lines.end() && (*end)->parentSerial != 0) ++end;
    const auto replies = static_cast<int32_t>(end - (at + 1));
    // With 3 replies, unfolding pushes the later lines down by 3 heights and folding pulls them up
    // by the same amount. The replies keep their own y, which AddLine has already stacked.
    const int32_t dy = (foldState == 1 ? 1 : -1) * replies * CBBGump::kLineHeight;
    for (auto it = end; it != board->lines.end(); ++it) (*it)->y += dy;
    // A top line folded away hands the top to its thread's post, which goes to the top of the list.
    if (board->topLine != nullptr && !board->topLine->IsShown()) {
        board->topLine = this;
        for (CBBLineGump* line : board->lines) line->y += CBBGump::kListTop - y;
    }
    board->UpdateVisibility();
    DrawFoldMark();
    board->SyncThumb();
}

void CBBLineGump::RequestMessage() {
    // While one request is waiting, a further double click does nothing. The wait ends with the
    // message, with the closing of a board, or by timeout.
    if (IsBulletinRequestPending()) return;
    const CBBGump* board = Board();
    if (board == nullptr) return;
    g_requestPending = true;
    g_requestTime = Platform::TickMs();
    // Saved now, because the window for the arriving message needs it.
    g_requestedParent = parentSerial;
    SendBoardRequest(kRequestMessage, board->boardSerial, messageSerial);
}

// The whole rectangle takes the mouse, whatever is drawn at that point.
bool CBBLineGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CBBLineGump::OnLeftDown(int px, int py) {
    if (CBBGump* board = Board(); board != nullptr) board->BringToFront(false);
    pressed = 1;
    // The states are 0 for no click, 1 after a first press and 2 after a second. OnHover takes
    // state 1 back once the double click time is over, so a press that still finds 1 makes a
    // double click.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = Platform::TickMs();
    }
    pressX = px;
    pressY = py;
}

void CBBLineGump::OnMouseMove(int px, int py) {
    CBBGump* board = Board();
    // A move event without a change of position must not turn a click into a drag.
    if (pressed == 0 || board == nullptr || (px == pressX && py == pressY)) return;
    // The board follows the pointer; a line dragged is no click.
    dragged = 1;
    clickState = 0;
    GumpRect area;
    // The board is moved, not the line. The line travels with it, so the distance from the press
    // point in line coordinates serves here too.
    CGump::MoveClamped(board, px - pressX, py - pressY, true, &area, true);
}

// Settles a first press that no second one followed in time. If the button is still down it
// becomes a drag, so that its release does nothing; if it is up, it was a single click and toggles
// the fold at the press point.
void CBBLineGump::OnHover() {
    if (clickState != 1 || Platform::TickMs() - firstClickTime <= kDoubleClickTimeMs) return;
    clickState = 0;
    if (pressed != 0) {
        dragged = 1;
    } else {
        ToggleFold(pressX, pressY);
    }
}

void CBBLineGump::OnLeftUp(int px, int py) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
    // A drag is tested first, so that letting go after moving the board neither opens a message
    // nor folds a thread.
    if (dragged != 0) {
        dragged = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        RequestMessage();
    } else if (px < kFoldClickRight) {
        // Back to 0 at once, so two quick clicks on the fold mark toggle it twice instead of
        // requesting the message. Further right the state stays 1 and OnHover decides later.
        clickState = 0;
        ToggleFold(px, py);
    }
}

void CBBLineGump::OnRightUp(int px, int py) {
    ReleaseCaptureIfGump(this);
    // The line's own offset turns the point into board coordinates. The board deletes itself in
    // this call, so nothing may follow it.
    if (CBBGump* board = Board(); board != nullptr) board->OnRightUp(px + x, py + y);
}

// ---- Buttons ----

void OnBulletinNewPost(CGump* window) {
    if (CBBGump* board = AsBoard(window); board != nullptr) board->OpenComposer(0, u"");
}

void OnBulletinLineUp(CGump* window) {
    if (CBBGump* board = AsBoard(window); board != nullptr) board->ScrollLineUp();
}

void OnBulletinLineDown(CGump* window) {
    if (CBBGump* board = AsBoard(window); board != nullptr) board->ScrollLineDown();
}

// ---- What the board packets ask ----

CBBGump* FindBulletinBoard(uint32_t board) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // The walk stops at a gump that is no longer valid, since its next pointer cannot be
        // followed.
        if (!IsValidObject(gump)) break;
        CBBGump* window = gump->IsBBGump() ? static_cast<CBBGump*>(gump) : nullptr;
        // A board in its destructor is passed over, so it gets no new lines and does not count as
        // open.
        if (window != nullptr && window->closing == 0 && window->boardSerial == board) return window;
    }
    return nullptr;
}

bool IsBulletinBoardOpen(uint32_t board) { return FindBulletinBoard(board) != nullptr; }

void RaiseBulletinBoard(uint32_t board) {
    CBBGump* window = FindBulletinBoard(board);
    if (window == nullptr) return;
    window->BringToFront(false);
    CGump::ClampToScreen(window);
}

void OpenBulletinBoard(uint32_t board, const std::u16string& name) {
    CItem* item = FindObjBySerial(board);
    // A board has at most one window, and without its item in the world none is opened.
    if (item == nullptr || FindBulletinBoard(board) != nullptr) return;
    CGump::Attach(new CBBGump(item, name), nullptr);
}

void AddBulletinSummary(uint32_t board, uint32_t message, uint32_t parent, const std::u16string& poster,
                        const std::u16string& subject, const std::u16string& time) {
    CItem* item = FindObjBySerial(message);
    CBBGump* window = FindBulletinBoard(board);
    // A summary is dropped when its message item is unknown, the board's window has been closed
    // meanwhile, or the board's item is not a container.
    if (item == nullptr || window == nullptr || AsContainer(FindObjBySerial(board)) == nullptr) return;
    window->AddLine(item, parent, poster, subject, time);
}

void OpenBulletinMessage(uint32_t, uint32_t message, const std::u16string& poster, const std::u16string& subject,
                         const std::u16string& time, const std::vector<std::u16string>& lines) {
    CItem* item = FindObjBySerial(message);
    if (item == nullptr) return;
    // Read before the request is cleared, which sets it back to 0.
    const uint32_t parent = g_requestedParent;
    ClearBulletinRequest();
    auto* window = new CBBMsgGump(item, parent, poster, subject, time, false);
    for (const std::u16string& line : lines) window->AddBodyLine(line);
    // The body is drawn once, after all its lines have been added.
    window->DrawBody();
    CGump::Attach(window, nullptr);
}

bool IsBulletinRequestPending() {
    // There is no timer: a wait that is too old ends when somebody asks. The unsigned subtraction
    // stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512 ms.
    if (g_requestPending && Platform::TickMs() - g_requestTime >= kRequestTimeoutMs) g_requestPending = false;
    return g_requestPending;
}

void ClearBulletinRequest() {
    // The start time can stay, because it is read only while the flag is set.
    g_requestPending = false;
    g_requestedParent = 0;
}

// ---- What the world asks ----

void BoardWindowsItemAdded(CItem& container, CItem& item) {
    // A new item in an open board only triggers a request for its summary. Its line appears once
    // AddBulletinSummary is called with the texts.
    if (FindBulletinBoard(container.serial) != nullptr)
        SendBoardRequest(kRequestSummary, container.serial, item.serial);
}

void BoardWindowsItemLeftWorld(CItem& item, CItem* formerParent, bool) {
    if (formerParent == nullptr) return;
    CBBGump* window = FindBulletinBoard(formerParent->serial);
    // An item without a line gives null here, which RemoveLine ignores.
    if (window != nullptr) window->RemoveLine(window->LineOf(item.serial));
}

void BoardWindowsItemReleased(CItem& item) {
    for (CGump* gump = TopGumpList; gump != nullptr;) {
        if (!IsValidObject(gump)) break;
        // Taken before the gump may be deleted, after which its next pointer is gone.
        CGump* following = gump->next;
        if (gump->IsBBGump() && gump->owner == &item) {
            // The board is going: its contents went before it, and it can take nothing with it.
            gump->owner = nullptr;
            delete gump;
        } else if (gump->IsBBGump()) {
            // A message released without leaving the world first takes its line with it all the same.
            auto* board = static_cast<CBBGump*>(gump);
            CBBLineGump* line = board->LineOf(item.serial);
            // The serial alone is not enough: the line must also belong to this very item, not to
            // another object with the same serial.
            if (line != nullptr && line->owner == &item) board->RemoveLine(line);
        } else if (gump->IsBBMsgGump() && gump->owner == &item) {
            // The message window stays open, but no longer points at the item that is going.
            gump->owner = nullptr;
        }
        gump = following;
    }
}
