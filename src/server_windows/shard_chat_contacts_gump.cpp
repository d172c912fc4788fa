// The shard chat contacts panel: layout, the rows, scrolling by records and the mouse.
#include "server_windows/shard_chat_contacts_gump.h"

#include <algorithm>
#include <cstring>

#include "assets/legacy/localisation.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "net/login_flow.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "server_windows/shard_chat_gump.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/shard_chat_stanzas.h"
#include "server_windows/window_moves.h"

namespace {

// The panel's arts and places.
constexpr int32_t kFallbackWidth = 200;
constexpr int32_t kRemoveArt = 1604;
constexpr int32_t kQueryArt = 1605;
constexpr int32_t kOfflineArt = 1606;
constexpr int32_t kOnlineArt = 1607;
constexpr int32_t kCurrentArt = 1608;
constexpr int32_t kThumbArt = 1609;
constexpr int32_t kLeftArt = 1611;
constexpr int32_t kUnreadArt = 1672;
constexpr int32_t kUpArt = 2084;
constexpr int32_t kDownArt = 2085;
constexpr uint32_t kTitleCliloc = 3006110;
constexpr int32_t kTextTop = 80;
constexpr int32_t kTextRightGap = 49;
// Measured from the window's bottom edge, so PlaceTextArea has to run again after each change of
// height.
constexpr int32_t kTextBottomGap = 34;
constexpr int32_t kThumbGap = 50;
constexpr int32_t kThumbTrackGap = 40;
constexpr int32_t kArrowLeft = 12;
constexpr int32_t kUpArrowY = 60;
constexpr int32_t kDownArrowGap = 72;
/// Rows end this far above the text bottom.
constexpr int32_t kRowsStop = 40;
constexpr int32_t kTitleBaseline = 30;
constexpr int32_t kOwnNameY = 35;
constexpr int32_t kTextFont = 2;
constexpr int32_t kNameFont = 1;
constexpr int32_t kHue = 902;
constexpr int32_t kCurrentHue = 2734;
constexpr int32_t kPageRecords = 10;
/// The scroll track strip, from the right edge: width - 48 to width - 25; the press reach above the thumb.
constexpr int32_t kTrackStripLeft = 48;
constexpr int32_t kTrackStripRight = 25;
constexpr int32_t kPressReach = 8;
constexpr int32_t kDragDistance = 4;

/// w and h of the row art (1606), on which the rows' measures hang.
int32_t RowW() { return GumpArtWidth(kOfflineArt); }
// RedrawContacts steps down by this height, so at least 1 keeps rows moving on even when the art
// has no height.
int32_t RowH() { return std::max(GumpArtHeight(kOfflineArt), 1); }
/// n tenths or hundredths of a measure, rounded down.
int32_t Tenths(int32_t value, int32_t tenths) { return value * tenths / 10; }
int32_t Hundredths(int32_t value, int32_t hundredths) { return value * hundredths / 100; }

// The button callbacks and the scroll query receive a plain CGump, so the kind is checked before
// the cast; anything but a live contacts panel gives null.
CShardChatContactsGump* AsPanel(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsShardChatContactsGump()) return nullptr;
    return static_cast<CShardChatContactsGump*>(gump);
}

/// The first record of the roster order: in use with no previous one.
RosterRecord* OrderHead() {
    // Records sit in fixed slots, and a negative index marks a slot not in use. The order the
    // scrolling follows is a separate linked list through the slots, so its head has to be
    // searched for.
    RosterRecord* records = ShardChatRoster();
    for (int32_t i = 0; i < kRosterRecords; ++i)
        if (records[i].index >= 0 && records[i].previous == nullptr) return &records[i];
    // With no head the roster counts as empty: RosterOrder then returns 0 and the scroll methods
    // leave the first record alone or reset it to 0.
    return nullptr;
}

/// The records in use in the roster order (at most 50 steps, whatever the links say).
int32_t RosterOrder(RosterRecord* out[kRosterRecords]) {
    int32_t n = 0;
    for (RosterRecord* r = OrderHead(); r != nullptr && n < kRosterRecords; r = r->next)
        if (r->index >= 0) out[n++] = r;
    return n;
}

/// Where a record index stands in the order: the first record in use at or after it, else the count.
int32_t OrderPosition(RosterRecord* const order[], int32_t count, int32_t index) {
    // An exact match wins before any larger index is tried, because the links need not follow
    // index order. For the order 4, 9, 2, index 2 gives position 2, index 3 is absent and gives 0
    // (the record 4), and index 10 gives 3, the count. Callers must therefore expect a position
    // one past the last record.
    for (int32_t i = 0; i < count; ++i)
        if (order[i]->index == index) return i;
    for (int32_t i = 0; i < count; ++i)
        if (order[i]->index > index) return i;
    return count;
}

}  // namespace

CShardChatContactsGump::CShardChatContactsGump(int32_t gx, int32_t gy)
    : CGump(gx, gy, 0, nullptr, 1,
            GumpStride(GumpArtWidth(kBackgroundArt) > 0 ? GumpArtWidth(kBackgroundArt) : kFallbackWidth), kHeight) {
    kindName = "text gump";
    // 1. Resized in height only; placed left of x.
    minWidth = maxWidth = width;
    minHeight = kHeight;
    // The given x is where the panel's right edge goes: with gx 500 and a width of 200 the panel
    // starts at 300.
    x = restoreX = gx - width;
    MakeSurface(0, width, height);
    // 2. The text area.
    PlaceTextArea();
    const int32_t h = RowH();
    // 3.-4. The thumb and the arrows.
    thumb = new CThumbGump(width - kThumbGap, kTextTop, true, textBottom - kThumbTrackGap, this, kThumbArt);
    CGump::Attach(thumb, this);
    auto* up = new CButtonGump(textRight - kArrowLeft, kUpArrowY, this, CButtonGump::kRepeat, 0, ShardChatContactsUp,
                               kUpArt, kUpArt, 0);
    CGump::Attach(up, this);
    downArrow = new CButtonGump(textRight - kArrowLeft, height - kDownArrowGap, this, CButtonGump::kRepeat, 0,
                                ShardChatContactsDown, kDownArt, kDownArt, 0);
    CGump::Attach(downArrow, this);
    // 5. A hidden select and remove button for every record, with the record's index as id.
    for (int32_t i = 0; i < kRosterRecords; ++i) {
        auto* select = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, ShardChatSelectContact, kOfflineArt,
                                       kOfflineArt, 0);
        auto* remove = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, SendShardChatRemoveContact, kRemoveArt,
                                       kRemoveArt, 0);
        // Both buttons carry the record's slot number, which tells their shared callbacks which
        // contact was pressed. They start hidden at (0, 0); RedrawContacts places and shows those
        // whose rows are visible.
        for (CButtonGump* button : {select, remove}) {
            button->buttonId = i;
            button->hasButtonId = 1;
            button->visible = 0;
            CGump::Attach(button, this);
        }
        selectButtons[i] = select;
        removeButtons[i] = remove;
    }
    // 6. The query and the own presence.
    auto* query = new CButtonGump(textLeft, Tenths(h, 5), this, CButtonGump::kPush, 0, SendShardChatQuery, kQueryArt,
                                  kQueryArt, 0);
    CGump::Attach(query, this);
    // Stands one row height and a pixel below the query button: for a row height of 20 the query
    // is at 10 and this one at 31.
    presenceButton = new CButtonGump(textLeft, Tenths(h, 15) + 1, this, CButtonGump::kPush, 0, SendShardChatPresence,
                                     kOfflineArt, kOfflineArt, 0);
    CGump::Attach(presenceButton, this);
    // 7. The title.
    CliLocLookup(title, kTitleCliloc);
    // Must come last, since drawing uses the title and dereferences every select and remove button
    // without a null check.
    RedrawContacts();
}

CShardChatContactsGump::~CShardChatContactsGump() {
    CShardChatGump* const window = chatWindow;
    chatWindow = nullptr;
    // The back link is cleared only when it still names this panel, so a chat window that already
    // has another panel keeps it.
    if (window != nullptr && IsValidObject(window) && window->panel == this) window->panel = nullptr;
}

void CShardChatContactsGump::PlaceTextArea() {
    textLeft = GumpArtWidth(kLeftArt);
    textTop = kTextTop;
    textRight = width - kTextRightGap;
    // Keeps the right edge odd: a width of 200 gives 151 as it is, while 201 gives 152 and is
    // taken down to 151.
    if (textRight % 2 == 0) textRight = width - kTextRightGap - 1;
    textBottom = height - kTextBottomGap;
}

int32_t CShardChatContactsGump::NameHeight(int32_t index) const {
    int w = 0;
    int h = 0;
    int ascent = 0;
    const char* name = ShardChatRoster()[index].name;
    if (!MeasureTextWrapped(kNameFont, name, WrapWidth(), &w, &h, &ascent, 0)) h = 0;
    // A name that is empty or cannot be measured still counts as one pixel, so every record owns a
    // part of the range that OnScroll divides up.
    return std::max(h, 1);
}

// ---- Drawing ----

void CShardChatContactsGump::RedrawContacts() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    // Names and marks are painted into the surface itself, so the old picture is wiped first or
    // earlier rows would show through.
    std::memset(surface.Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(surface.width) * surface.height);
    const int32_t w = RowW();
    const int32_t h = RowH();
    const GumpRect whole{0, 0, surface.width, surface.height};
    // 1. The strip.
    DrawVerticalTiledArt(kBackgroundArt, 2, surface, 0, 0);
    // 2. The title, and the player's own name below it.
    const int32_t titleX = textLeft + Hundredths(w, 115);
    const GumpRect titleClip{titleX, 0, std::min<int>(textRight + 1, surface.width), surface.height};
    if (!titleClip.IsEmpty())
        DrawTextEllipsisW(titleX, kTitleBaseline, kTextFont, kHue, title.GetText(), surface.Pixels(), surface.width,
                          titleClip);
    // Narrower than the full wrap width by eight tenths of the row art, the same measure by which
    // the remove buttons reach in from the right. In a very narrow panel it can drop to zero or
    // below, and the names are then skipped.
    const int32_t nameWidth = WrapWidth() - Tenths(w, 8);
    const std::string& ownName = g_loginChoices.characterName;
    if (nameWidth > 0 && !ownName.empty())
        DrawTextWrapped(titleX, kOwnNameY, kTextFont, kHue, ownName.c_str(), nameWidth, surface.Pixels(), surface.width,
                        whole, 0, 0, false);
    // 3. The own presence.
    if (presenceButton != nullptr)
        presenceButton->artId = presenceButton->pressedArt = ShardChatPresence == 1 ? kOnlineArt : kOfflineArt;
    // 4.-5. The rows in index order from the first visible record.
    const RosterRecord* records = ShardChatRoster();
    int32_t y = textTop - offset;
    for (int32_t i = 0; i < kRosterRecords; ++i) {
        const RosterRecord& record = records[i];
        CButtonGump* select = selectButtons[i];
        CButtonGump* remove = removeButtons[i];
        // Only shown rows advance y, so records before the first visible one take no space, and
        // once y passes the limit all later ones stay hidden. With a height of 400 the text bottom
        // is 366 and a row may start no lower than 326; rows 20 high then start at 80, 100 and so
        // on to 320, which makes 13.
        const bool shown = record.index >= 0 && i >= firstRecord && y >= textTop && y <= textBottom - kRowsStop;
        if (!shown) {
            // The loop goes on through hidden records rather than stopping, because buttons left
            // visible from an earlier draw would still take clicks.
            select->visible = 0;
            remove->visible = 0;
            continue;
        }
        int32_t hue = kHue;
        int32_t art = kOfflineArt;
        // The current contact stands out only while online; an offline one keeps the plain art and
        // hue even when it is current.
        if (record.presence == 1) {
            art = kOnlineArt;
            if (record.current != 0) {
                art = kCurrentArt;
                hue = kCurrentHue;
            }
        }
        if (nameWidth > 0)
            DrawTextWrapped(textLeft + Hundredths(w, 65), y, kNameFont, hue, record.name, nameWidth, surface.Pixels(),
                            surface.width, whole, 0, 0, false);
        if (record.unread != 0)
            DrawGumpArt(CopySpanTransparent, kUnreadArt, textLeft - Tenths(w, 6), y - Tenths(h, 3), surface.Pixels(),
                        surface.width, surface.height);
        select->artId = select->pressedArt = art;
        select->x = textLeft - Tenths(w, 5);
        select->y = y - Tenths(h, 2);
        select->visible = 1;
        remove->x = textRight + 1 - Tenths(w, 8);
        remove->y = y - Tenths(h, 1);
        remove->visible = 1;
        y += h;
    }
}

// A minimized panel still exists, with its scroll place and links kept. Draw, HitTest and ChildAt
// all test the flag, so it is neither seen nor able to take the mouse from windows below.
void CShardChatContactsGump::Draw(const GumpRect& clip) {
    if (minimized != 0) return;
    CGump::Draw(clip);
}

bool CShardChatContactsGump::HitTest(int px, int py) {
    if (minimized != 0) return false;
    return HitBackgroundOrChildren(*this, px, py);
}

CGump* CShardChatContactsGump::ChildAt(int px, int py, const CGump* excluded) {
    if (minimized != 0) return nullptr;
    return CGump::ChildAt(px, py, excluded);
}

// ---- Resizing ----

void CShardChatContactsGump::Resize(int w, int h, int) { ResizeTo(w, h); }

// The width argument is ignored because the panel's width is fixed. The new height must be stored
// before the surface, text area and arrow are redone, since all of them are worked out from it.
void CShardChatContactsGump::ResizeTo(int32_t, int32_t newHeight) {
    newHeight = std::max(newHeight, minHeight);
    const int32_t dh = newHeight - height;
    height = newHeight;
    MakeSurface(0, width, height);
    PlaceTextArea();
    if (thumb != nullptr) {
        // The thumb's lower limit moves by the change in height: growing from 400 to 460 adds 60.
        // It never goes above minY, which also keeps the bounds of the next clamp in order.
        thumb->maxY = std::max(thumb->minY, thumb->maxY + dh);
        thumb->y = std::clamp(thumb->y, thumb->minY, thumb->maxY);
    }
    if (downArrow != nullptr) downArrow->y = height - kDownArrowGap;
    SyncThumb();
    RedrawContacts();
}

// ---- Scrolling by records ----

void CShardChatContactsGump::ScrollState(int32_t* above, int32_t* total) const {
    RosterRecord* order[kRosterRecords] = {};
    const int32_t count = RosterOrder(order);
    // Counts the records before the first visible one in roster order. Either output pointer may
    // be null when the caller does not need it.
    if (above != nullptr) *above = std::min(OrderPosition(order, count, firstRecord), count);
    if (total != nullptr) *total = count;
}

// The thumb places itself by the framework's rule, which asks the roster's scroll state
// (`ShardChatContactsListScroll`).
void CShardChatContactsGump::SyncThumb() {
    if (thumb != nullptr) thumb->SyncToList();
}

void CShardChatContactsGump::ScrollUp() {
    RosterRecord* order[kRosterRecords] = {};
    const int32_t count = RosterOrder(order);
    const int32_t at = OrderPosition(order, count, firstRecord);
    // Steps to the previous record in roster order, not to the next lower index: in the order 4,
    // 9, 2 it goes from 9 to 4. If the first record has left the roster and no later index exists,
    // the position equals the count and this picks the last record.
    if (at > 0) firstRecord = order[at - 1]->index;
    offset = 0;
    SyncThumb();
    RedrawContacts();
}

void CShardChatContactsGump::ScrollDown() {
    RosterRecord* order[kRosterRecords] = {};
    const int32_t count = RosterOrder(order);
    const int32_t at = OrderPosition(order, count, firstRecord);
    // The last record can become the first visible one, but scrolling goes no further. On an empty
    // roster nothing changes.
    if (at + 1 < count) firstRecord = order[at + 1]->index;
    offset = 0;
    SyncThumb();
    RedrawContacts();
}

// Turns a thumb position into a first record, weighting each record by the height of its wrapped
// name. It does not call SyncThumb, which would pull the thumb away from where the user holds it.
void CShardChatContactsGump::OnScroll(int32_t position, int32_t range) {
    RosterRecord* order[kRosterRecords] = {};
    const int32_t count = RosterOrder(order);
    offset = 0;
    if (position <= 1 || count == 0) {
        firstRecord = 0;
    } else if (position >= range) {
        firstRecord = order[count - 1]->index;
    } else {
        int64_t total = 0;
        for (int32_t i = 0; i < count; ++i) total += NameHeight(order[i]->index);
        // Reached only with position above 1 and below range, so the divisor is positive; 64 bits
        // keep the product from overflowing. For name heights 10, 20 and 10, position 50 of 100
        // gives target 20, which falls in the second record's span of 10 to 29.
        const int64_t target = int64_t{position} * total / range;
        int64_t top = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t h = NameHeight(order[i]->index);
            if (target < top + h || i + 1 == count) {
                firstRecord = order[i]->index;
                break;
            }
            top += h;
        }
    }
    RedrawContacts();
}

void CShardChatContactsGump::TrackClick(int px, int py) {
    if (px < width - kTrackStripLeft || px > width - kTrackStripRight || py < textTop || py > textBottom) return;
    if (thumb == nullptr) return;
    RosterRecord* order[kRosterRecords] = {};
    const int32_t count = RosterOrder(order);
    if (count == 0) return;
    // 1. Ten records towards the press.
    const bool up = py - kPressReach < thumb->y;
    // OrderPosition may return the count, so it is cut to the last record before paging. From
    // position 18 of 25 records, a press below the thumb gives min(28, 24), the last one.
    int32_t at = std::min(OrderPosition(order, count, firstRecord), count - 1);
    at = up ? std::max(at - kPageRecords, 0) : std::min(at + kPageRecords, count - 1);
    firstRecord = order[at]->index;
    offset = 0;
    // 2. The thumb stops at the press point, and the view follows it there.
    SyncThumb();
    const int32_t stop = std::clamp(py - kPressReach, thumb->minY, std::max(thumb->minY, thumb->maxY));
    // A page may carry the thumb beyond the pointer, and a held press would then page back the
    // other way. For an upward press at 208 the stop is 200, if the thumb's limits allow it; a
    // thumb synced to 150 is put back to 200 and OnScroll picks the record for that place.
    const bool passed = up ? thumb->y < stop : thumb->y > stop;
    if (passed) {
        thumb->y = stop;
        OnScroll(thumb->y - thumb->minY, thumb->maxY - thumb->minY);
    }
    RedrawContacts();
}

// ---- Mouse ----

void CShardChatContactsGump::OnLeftDown(int px, int py) {
    PressWindow(*this, px, py, pressed, clickState, firstClickTime);
    // Each press starts the repeat count afresh, so a held press does not carry on from the one
    // before it.
    repeatCounter = 1;
}

void CShardChatContactsGump::OnHover() {
    // Repeats use the stored press point, not the present pointer position, so a held button keeps
    // scrolling towards the place first pressed.
    if (HoverPressedWindow(pressed, repeatCounter, clickState, firstClickTime, dragging)) TrackClick(pressX, pressY);
}

void CShardChatContactsGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

void CShardChatContactsGump::OnMouseMove(int px, int py) {
    GetGumpBoundary().setDefaultCursor(0);
    if (pressed == 0) return;
    DragPressedWindow(*this, px, py, kDragDistance, dragging, clickState);
    if (dragging == 0 || chatWindow == nullptr || !IsValidObject(chatWindow)) return;
    // The panel has moved by now, so the chat window is placed from its new x and y and the two
    // travel as a pair. The saved restore place is updated too, or it would still name the spot
    // from before the drag.
    CGump::MoveTo(chatWindow, x + minWidth - kOverlap, y - kDrop, true, nullptr, false);
    chatWindow->restoreX = chatWindow->x;
    chatWindow->restoreY = chatWindow->y;
}

void CShardChatContactsGump::OnLeftUp(int, int) { ReleasePressedWindow(*this, pressed, dragging, clickState); }

void CShardChatContactsGump::OnRightUp(int, int) {
    // The capture is given up before the panel is hidden, so a panel that cannot be seen does not
    // go on holding the mouse.
    ReleaseCaptureIfGump(this);
    if (chatWindow != nullptr && IsValidObject(chatWindow)) {
        ShardChatContactsToggle(chatWindow);
    } else {
        // With no live chat window to toggle from, the panel only hides itself; it is not
        // destroyed.
        minimized = 1;
    }
}

void CShardChatContactsGump::OnWheel(int, int, int notches) {
    // Only the sign of the notches counts: one wheel event moves one record, however many notches
    // it reports.
    if (notches > 0) {
        ScrollUp();
    } else if (notches < 0) {
        ScrollDown();
    }
}

void CShardChatContactsGump::OnThumbMoved(int position, int range, CGump*) { OnScroll(position, range); }

// ---- Buttons, and the framework's link ----

void ShardChatContactsUp(CGump* panel) {
    if (CShardChatContactsGump* contacts = AsPanel(panel); contacts != nullptr) contacts->ScrollUp();
}

void ShardChatContactsDown(CGump* panel) {
    if (CShardChatContactsGump* contacts = AsPanel(panel); contacts != nullptr) contacts->ScrollDown();
}

// Answers the thumb's question in pixels, taking every record as one row high: 3 records above out
// of 12, at a height of 20, give 60 and 240. The offset is 0 because scrolling stops on whole
// records. For any other gump it returns false and leaves the outputs untouched.
bool ShardChatContactsListScroll(CGump* list, int32_t* above, int32_t* offset, int32_t* total) {
    CShardChatContactsGump* contacts = AsPanel(list);
    if (contacts == nullptr) return false;
    int32_t before = 0;
    int32_t count = 0;
    contacts->ScrollState(&before, &count);
    const int32_t h = RowH();
    if (above != nullptr) *above = before * h;
    if (offset != nullptr) *offset = 0;
    if (total != nullptr) *total = count * h;
    return true;
}
