// The mail and address list controls and their rows. A list paints its frame and title line into its own
// surface; its rows are child controls made on every `Refresh` for the band of entries that shows, each
// holding read-only HTML boxes for its texts. The rows and their boxes do not take the mouse themselves:
// the list finds the row under a press, so a press never lands in a gump that the press's own refresh
// destroys.
#include "gumps/mail_lists.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "base/wide_text.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/html_layout.h"
#include "gumps/key_codes.h"
#include "gumps/mail_tables.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "render/text/gump_art.h"

namespace {

// Texts and colours of the mail list's title line.
constexpr const char16_t* kNotAvailableText = u"Veloria Messenger not available";
constexpr const char16_t* kWaitingText = u"Waiting for messages...";
constexpr const char16_t* kProcessingText = u"Processing...";
constexpr const char16_t* kNoMessagesText = u"You have no messages.";
constexpr int32_t kNotAvailableColour = 0x3C00;
constexpr int32_t kStateColour = 0x3DEF;
constexpr int32_t kNoMessagesColour = 1;
constexpr int32_t kRowTextColour = 1;
constexpr uint32_t kTitleStyle = kHtmlStyleBig | kHtmlStyleUnderline;
// Titles are padded with spaces to this many units so that the underline runs on past the word;
// the clip of each column cuts what is too much.
constexpr size_t kTitleWidth = 66;
/// The date column's default room: a date as wide as it gets, in the small style.
constexpr const char16_t* kWidestDate = u"12/30/99    ";
constexpr int32_t kGroupBoxLeft = 15;
constexpr int32_t kBoxGap = 2;
// Message lines start this far right of the From column, deeper than the group line's box at 15,
// so they stand indented under their group.
constexpr int32_t kSenderIndent = 30;

// Mail states (`MessengerState`).
constexpr int32_t kStateNone = 0;
constexpr int32_t kStateWaiting = 1;
constexpr int32_t kStateListed = 2;

/// One line of text in a style and colour, cut to the clip.
void DrawTextLine(GumpSurface& surface, const std::u16string& text, int32_t colour, uint32_t style,
                  const GumpRect& clip) {
    // The style goes on the first run only, so the text has to lay out as a single run. A layout
    // without runs returns before `runs[0]` is touched.
    HtmlLayout layout(text.c_str(), kHtmlPlainText | kHtmlSingleLine | kHtmlNoWrap, colour);
    if (layout.runs.empty()) return;
    layout.runs[0].style = style;
    layout.Draw(surface.Pixels(), surface.width, surface.height, clip, 0, -1, -1, false);
}

// Uses the same flags as `DrawTextLine`, so the width is that of one unwrapped line; 0 when the
// text gives no runs.
int TextWidth(const char16_t* text, uint32_t style) {
    HtmlLayout layout(text, kHtmlPlainText | kHtmlSingleLine | kHtmlNoWrap, 1);
    if (layout.runs.empty()) return 0;
    layout.runs[0].style = style;
    int w = 0;
    int h = 0;
    layout.Measure(1 << 20, &w, &h);
    return w;
}

// "From" (4 units) gets 62 spaces; a title already at the width or past it is returned whole.
std::u16string Padded(const char16_t* title) {
    std::u16string out(title);
    if (out.size() < kTitleWidth) out.append(kTitleWidth - out.size(), u' ');
    return out;
}

/// A row's surface: the list's pixels under it, so that inverting it inverts what shows there.
void CopyUnder(CGump& row, CGump& list) {
    // The row's `x` and `y` are read as list coordinates, so the row must be placed before this
    // runs. For a row at (10, 50) its pixel (0, 0) comes from the list's (10, 50).
    GumpSurface* from = list.CurrentSurface();
    GumpSurface* to = row.CurrentSurface();
    if (from == nullptr || to == nullptr) return;
    for (int py = 0; py < to->height; ++py) {
        const int sy = row.y + py;
        // Parts of the row that hang outside the list have no source pixel and keep what they had.
        if (sy < 0 || sy >= from->height) continue;
        for (int px = 0; px < to->width; ++px) {
            const int sx = row.x + px;
            if (sx < 0 || sx >= from->width) continue;
            to->Pixels()[static_cast<ptrdiff_t>(py) * to->width + px] =
                from->Pixels()[static_cast<ptrdiff_t>(sy) * from->width + sx];
        }
    }
}

/// A read-only one-line box under a row, from `left` to `right` of it, with the text in the row colour.
HTMLBox* RowBox(CGump* row, int32_t left, int32_t right, const char16_t* text, bool unread, bool inverted) {
    auto* box = new HTMLBox(row, 0, kMailRowBoxFlags | (unread ? kHtmlAllItalic : 0u), 0, true);
    box->hitTestDisabled = 1;
    box->inverted = inverted ? 1 : 0;
    // Columns can be set so close that `right` falls at or before `left`; the box then still gets
    // a width of 1.
    box->SetRect(left, 0, std::max(right - left, 1), kMailRowHeight);
    box->SetText(text, kRowTextColour);
    return box;
}

/// `contentHeight` from the rows below `firstRowTop`: raised to whole rows, 1 when nothing scrolls.
int32_t ContentHeight(int64_t rows, int32_t firstRowTop, int32_t areaBottom) {
    // Were rows 20 high, 12 rows from y 40 in an area ending at 190 would give 240 + 40 - 190 =
    // 90, raised to 100, so that the last row can scroll fully into view.
    const int64_t raw = rows * kMailRowHeight + firstRowTop - areaBottom;
    // The answer is 1 and not 0, so the range stays positive for the thumb arithmetic in
    // `OnBarThumbMoved`.
    if (raw <= 0) return 1;
    const int64_t rounded = (raw + kMailRowHeight - 1) / kMailRowHeight * kMailRowHeight;
    // The cap leaves room to add a row height to the scroll position in 32 bits.
    return static_cast<int32_t>(std::min<int64_t>(rounded, INT32_MAX / 2));
}

/// `scrollY` held in 0..`contentHeight` on whole rows.
int32_t HeldScroll(int32_t y, int32_t contentHeight) {
    const int32_t top = std::max(contentHeight, 0);
    // Clamped first, then rounded down: with rows 20 high, 47 becomes 40, and a content height of
    // 1 leaves only 0. Row tops thus always fall on the same grid.
    return std::clamp(y, 0, top) / kMailRowHeight * kMailRowHeight;
}

/// What one line of the mail list shows, found under the lock before any row is made.
struct MailRowPlan {
    // True for a group's heading line, false for a message line under an open group.
    bool group = false;
    int32_t index = 0;  ///< the group's first message, or the message
    // A heading uses only the first text; a message line holds sender, subject and date in column
    // order.
    std::u16string texts[3];
    bool unread = false;
    bool selected = false;
    bool expanded = false;
};

/// The group's key: the recipient, or the sender where there is none.
const std::u16string& GroupName(const MailMessage& m) { return m.toName.empty() ? m.fromName : m.toName; }

// Groups are runs of neighbouring messages with the same key; nothing is sorted, so one name in
// two separate runs makes two groups. For senders A, A, B with message 1 selected the plan is:
// heading A (open), message 0, message 1 (selected), heading B; `groupsAbove` is then 1.
std::vector<MailRowPlan> PlanMailRows(int32_t firstSelected, int32_t lastSelected, size_t* groupsAbove) {
    std::vector<MailRowPlan> plan;
    *groupsAbove = 0;
    // The two ends may come in either order, so the highlight test uses the smaller and the
    // larger.
    const int32_t lo = std::min(firstSelected, lastSelected);
    const int32_t hi = std::max(firstSelected, lastSelected);
    // Held for the whole walk: the references taken from the table below are good only under the
    // lock. The plan copies every text, so it can be used after the lock is gone.
    std::lock_guard<std::mutex> hold(MailListMutex());
    const int32_t count = MailMessageCountLocked();
    for (int32_t start = 0; start < count;) {
        const MailMessage& first = *MailMessageAtLocked(start);
        const bool toSomeone = !first.toName.empty();
        int32_t end = start + 1;
        // A heading counts as unread as soon as one message of its run is unread.
        bool unread = first.read == 0;
        while (end < count) {
            const MailMessage& m = *MailMessageAtLocked(end);
            // The kind is compared as well as the name: a message to X and a message from X with
            // no recipient do not share a group.
            if (m.toName.empty() == toSomeone || GroupName(m) != GroupName(first)) break;
            unread = unread || m.read == 0;
            ++end;
        }
        const int32_t n = end - start;
        MailRowPlan row;
        row.group = true;
        row.index = start;
        row.unread = unread;
        // Only the group holding `firstSelected` opens, even when the selection reaches into later
        // groups; with -1 no group opens.
        row.expanded = firstSelected >= start && firstSelected < end;
        const char16_t* words = toSomeone ? (n < 2 ? u" Message for " : u" Messages for ")
                                          : (n < 2 ? u" Message from " : u" Messages from ");
        row.texts[0] = Utf8StringToWide(std::to_string(n)) + words + GroupName(first);
        plan.push_back(std::move(row));
        // The heading is already in the plan here, so the count taken next includes it and the
        // open heading sorts with the groups above. Closed groups add no message lines.
        if (plan.back().expanded) {
            *groupsAbove = plan.size();
            for (int32_t i = start; i < end; ++i) {
                const MailMessage& m = *MailMessageAtLocked(i);
                MailRowPlan line;
                line.index = i;
                line.unread = m.read == 0;
                line.selected = i >= lo && i <= hi;
                line.texts[0] = m.fromName;
                line.texts[1] = m.subject;
                line.texts[2] = m.date;
                plan.push_back(std::move(line));
            }
        }
        start = end;
    }
    // With no open group every heading counts as above, and the below list stays empty.
    if (firstSelected < 0 || firstSelected >= count) *groupsAbove = plan.size();
    return plan;
}

/// The row of a list that holds a point of the list, or null.
template <class Row>
Row* RowAt(const std::vector<Row*>& rows, int px, int py) {
    // The right and bottom edges are outside, so a point on the border of two stacked rows belongs
    // to the lower one alone.
    for (Row* row : rows) {
        if (px >= row->x && px < row->x + row->width && py >= row->y && py < row->y + row->height) return row;
    }
    return nullptr;
}

/// Puts a new row at its place in the list, over a copy of the list's pixels there, with `inverted` (empty:
/// none) of it inverted.
void PlaceRow(CGump& row, CGump& list, int32_t left, int32_t top, const GumpRect& inverted) {
    // The place must be set before the copy, since `CopyUnder` reads it to find the pixels.
    row.x = row.restoreX = left;
    row.y = row.restoreY = top;
    CopyUnder(row, list);
    // Inverting comes after the copy; the other way round the copy would overwrite it.
    if (!inverted.IsEmpty() && row.CurrentSurface() != nullptr)
        InvertHtmlArea(*row.CurrentSurface(), inverted);
}

}  // namespace

// ---- Rows ----

HTMLMailGroup::HTMLMailGroup(CGump* list, int32_t firstIndex, int32_t rowWidth, const char16_t* text,
                             bool unread)
    : ChatControl(0, 0, 0, nullptr, 1, std::max(rowWidth, 1), kMailRowHeight), firstMessage(firstIndex) {
    kindName = "HTMLMailGroup";
    hitTestDisabled = 1;
    // The row needs pixels of its own before `PlaceRow` copies the list's into them.
    MakeSurface(0, width, height);
    Attach(this, list);
    box = RowBox(this, kGroupBoxLeft, rowWidth - kBoxGap, text, unread, false);
}
HTMLMailGroup::~HTMLMailGroup() = default;
void HTMLMailGroup::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }

HTMLMailHeader::HTMLMailHeader(CGump* list, int32_t messageIndex, int32_t rowWidth, const int32_t columns[3],
                               const char16_t* const texts[3], bool unread, bool isSelected)
    : ChatControl(0, 0, 0, nullptr, 1, std::max(rowWidth, 1), kMailRowHeight),
      message(messageIndex),
      selected(isSelected ? 1 : 0) {
    kindName = "HTMLMailHeader";
    hitTestDisabled = 1;
    MakeSurface(0, width, height);
    Attach(this, list);
    for (int i = 0; i < 3; ++i) {
        // Columns are counted from the row's left edge. With columns 30, 100, 200 and a row 260
        // wide the boxes span 30-98, 100-198 and 200-258.
        const int32_t right = i < 2 ? columns[i + 1] - kBoxGap : rowWidth - kBoxGap;
        boxes[i] = RowBox(this, columns[i], right, texts[i], unread, isSelected);
    }
}
HTMLMailHeader::~HTMLMailHeader() = default;
void HTMLMailHeader::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }

HTMLMailAddress::HTMLMailAddress(CGump* list, int32_t entryIndex, int32_t rowWidth, const char16_t* text,
                                 bool isSelected)
    : ChatControl(0, 0, 0, nullptr, 1, std::max(rowWidth, 1), kMailRowHeight),
      entry(entryIndex),
      selected(isSelected ? 1 : 0) {
    kindName = "HTMLMailAddress";
    hitTestDisabled = 1;
    MakeSurface(0, width, height);
    Attach(this, list);
    box = RowBox(this, kBoxGap, rowWidth - kBoxGap, text, false, isSelected);
}
HTMLMailAddress::~HTMLMailAddress() = default;
void HTMLMailAddress::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }

// ---- What both lists share ----

MailListControl::MailListControl(CGump* parentWindow, CGump* owningControl, const char* kind)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), window(parentWindow), ownerControl(owningControl) {
    kindName = kind;
    // The nine frame pieces have consecutive art numbers; `PlaceArea` measures pieces 3 and 1 for
    // the thickness of the side and top edges.
    for (int i = 0; i < 9; ++i)
        frameArts[i] = kFrameArts + i;
    // The list starts at 1 by 1 pixel, and the bar has no bounds from here; both get their size in
    // `PlaceArea`.
    scrollBar = new ChatScrollBar(this);
    if (parentWindow != nullptr) Attach(this, parentWindow);
}

// Rows and the scroll bar are children: the base destroys them.
MailListControl::~MailListControl() = default;

// Sets the geometry only and paints nothing; both `SetLayout` methods call it first and then
// refresh.
void MailListControl::PlaceArea(const GumpRect& rect) {
    x = restoreX = rect.left;
    y = restoreY = rect.top;
    width = std::clamp(rect.right - rect.left, 1, 0xFFFF);
    height = std::clamp(rect.bottom - rect.top, 1, 0xFFFF);
    // The stride depends on the width and has to change with it.
    stride = GumpStride(width);
    // The inner area is what the edges and the bar leave. For width 300, edge 10 and bar 15,
    // `right` is 275, the area starts at 10 and is 265 wide, and the bar stands at 285, just where
    // the painted frame ends.
    const int32_t edge = GumpArtWidth(frameArts[3]);
    const int32_t right = width - edge - GumpArtWidth(kScrollBarWidthArt);
    areaLeft = edge;
    areaTop = GumpArtHeight(frameArts[1]);
    areaWidth = right - edge;
    // This is a y coordinate, not a height, unlike `areaWidth`; the bottom edge is taken to be as
    // thick as the top one.
    areaBottom = height - areaTop;
    // A list too low to have any inner area leaves the bar where it was.
    if (scrollBar != nullptr && areaBottom > areaTop) scrollBar->SetBounds(right + edge, 0, height);
}

// On true, `surfaces[0].surface` exists and has the list's size, which is what lets the mail
// list's `Refresh` use it without a test. False means there is no surface slot, and the caller
// leaves its rows alone.
bool MailListControl::PaintFrame() {
    if (surfaces.empty()) return false;
    auto& slot = surfaces[0].surface;
    if (!slot) slot = std::make_unique<GumpSurface>();
    slot->Resize(width, height);
    // The strip at the right is left to the scroll bar.
    const int frameWidth = width - GumpArtWidth(kScrollBarWidthArt);
    if (frameWidth > 0) DrawArtToSurface(this, 0, 0, frameWidth, height, frameArts, false, 0, 0);
    return true;
}

// Called while rows are being rebuilt, so it must not refresh: that would start the rebuild again.
// The content height comes first because the scroll position is held against it.
void MailListControl::SetScrollRange(int64_t rows, int32_t firstRowTop) {
    contentHeight = ContentHeight(rows, firstRowTop, areaBottom);
    scrollY = HeldScroll(scrollY, contentHeight);
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(scrollY, contentHeight);
}

void MailListControl::SetScroll(int32_t newY) {
    const int32_t held = HeldScroll(newY, contentHeight);
    // The thumb is set even when the position does not change, so a small drag snaps back to its
    // whole row. Rows are rebuilt only on a real change.
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(held, contentHeight);
    if (held == scrollY) return;
    scrollY = held;
    Refresh();
}

void MailListControl::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }

// The point is local to the list; adding the list's place turns it into the window's coordinates.
// The window is checked because it can be gone by the time a press arrives.
void MailListControl::PressToWindow(int px, int py) {
    if (window != nullptr && IsValidObject(window) && window->IsChatControl())
        window->OnLeftDown(px + x, py + y);
}

void MailListControl::OnLeftUp(int px, int py) {
    if (window != nullptr && IsValidObject(window) && window->IsChatControl())
        window->OnLeftUp(px + x, py + y);
}

void MailListControl::OnMouseMove(int px, int py) {
    if (window != nullptr && IsValidObject(window) && window->IsChatControl())
        window->OnMouseMove(px + x, py + y);
}

void MailListControl::OnKey(uint32_t code) {
    if (code == KeyCode::kEscape) CommitFocusGump();
}

// Scales the thumb's place to the content: value 30 of range 120 with content 400 gives 100, which
// `SetScroll` then rounds down to a row. The product is taken in 64 bits because it can pass 32.
void MailListControl::OnBarThumbMoved(int value, int range, ChatScrollBar*) {
    if (contentHeight > 0 && range > 0)
        SetScroll(static_cast<int32_t>(static_cast<int64_t>(value) * contentHeight / range));
}

// Direction 0 goes up one row, any other value down one; `SetScroll` stops it at both ends.
void MailListControl::OnBarArrow(int direction, ChatScrollBar*) {
    SetScroll(scrollY + (direction != 0 ? kMailRowHeight : -kMailRowHeight));
}

// ---- The mail list ----

HTMLMailList::HTMLMailList(CGump* parentWindow, CGump* owningControl)
    : MailListControl(parentWindow, owningControl, "HTMLMailList") {}

HTMLMailList::~HTMLMailList() = default;

// A negative column asks for its default. The columns are in list coordinates; `RebuildRows`
// subtracts `areaLeft` to make them row coordinates.
void HTMLMailList::SetLayout(const GumpRect& rect, int32_t fromColumn, int32_t subjectColumn,
                             int32_t dateColumn) {
    PlaceArea(rect);
    const int32_t dateRoom = TextWidth(kWidestDate, kHtmlStyleSmall);
    fromX = fromColumn >= 0 ? fromColumn : areaLeft;
    dateX = dateColumn >= 0 ? dateColumn : std::max(areaWidth - dateRoom, 2);
    // With the area at 10, 265 wide, and 65 of date room, the date goes to 200 and the subject to
    // (10 + 265 - 65) / 2 = 105.
    subjectX = subjectColumn >= 0 ? subjectColumn : std::max((areaLeft + areaWidth - dateRoom) / 2, 1);
    Refresh();
}

// The order matters: frame, then titles, then rows, because each row copies the pixels already
// painted beneath it.
void HTMLMailList::Refresh() {
    if (!PaintFrame()) return;
    GumpSurface& surface = *surfaces[0].surface;
    // 1. Without a link there is no list to show.
    if (!IsMessengerConnected()) MessengerState = kStateNone;
    // One reading serves the whole refresh, so the tests below agree with each other.
    const int32_t state = MessengerState;
    const GumpRect titleLine{fromX + 2, areaTop, areaLeft + areaWidth, areaTop + kMailRowHeight};
    // Old rows go in every state, since the message indexes they hold may no longer fit the table.
    DestroyRows();
    // A selection the table no longer holds goes (a new list, a deletion).
    const int32_t count = MailMessageCount();
    // One end past the table drops the whole selection; -1 passes the test and stays "none".
    if (firstSelected >= count || lastSelected >= count) ClearSelection();
    // Any state other than none, waiting and listed shows the processing text.
    if (state != kStateListed) {
        const bool none = state == kStateNone;
        const char16_t* text = none                     ? kNotAvailableText
                               : state == kStateWaiting ? kWaitingText
                                                        : kProcessingText;
        DrawTextLine(surface, text, none ? kNotAvailableColour : kStateColour, kHtmlStyleBig, titleLine);
    } else if (count == 0) {
        DrawTextLine(surface, kNoMessagesText, kNoMessagesColour, kHtmlStyleBig, titleLine);
    } else {
        // 2. The column titles, each cut where the next column starts.
        const int32_t columns[3] = {fromX, subjectX, dateX};
        const char16_t* titles[3] = {u"From", u"Subject", u"Date"};
        for (int i = 0; i < 3; ++i) {
            const int32_t right = i < 2 ? columns[i + 1] : areaLeft + areaWidth;
            DrawTextLine(surface, Padded(titles[i]), kStateColour, kTitleStyle,
                         GumpRect{columns[i] + 2, areaTop, right, areaTop + kMailRowHeight});
        }
        RebuildRows();
        return;
    }
    // Without rows the range is worked out for zero lines, which brings the scroll position back
    // to the top when the area has room for the title line.
    SetScrollRange(0, areaTop + kMailRowHeight);
}

// A row already destroyed elsewhere is skipped, and the vectors are emptied so that no stale
// pointer is left for `RowAt`.
void HTMLMailList::DestroyRows() {
    auto destroy = [](auto& rows) {
        for (CGump* row : rows) {
            if (IsValidObject(row)) delete row;
        }
        rows.clear();
    };
    destroy(groupsAbove);
    destroy(messageRows);
    destroy(groupsBelow);
}

void HTMLMailList::RebuildRows() {
    // 1. What shows, read under the lock; rows are made from the copy.
    size_t openGroupEnd = 0;
    const std::vector<MailRowPlan> plan = PlanMailRows(firstSelected, lastSelected, &openGroupEnd);
    // 2. The scroll range, and the scroll position kept inside it.
    const int32_t firstRowTop = areaTop + kMailRowHeight;
    // Must run before the loop, which places rows by the corrected `scrollY`.
    SetScrollRange(static_cast<int64_t>(plan.size()), firstRowTop);
    // 3. A row for every line wholly inside the area below the title line.
    const int32_t columns[3] = {fromX + kSenderIndent - areaLeft, subjectX - areaLeft, dateX - areaLeft};
    for (size_t i = 0; i < plan.size(); ++i) {
        const int64_t top = firstRowTop + static_cast<int64_t>(i) * kMailRowHeight - scrollY;
        if (top < firstRowTop || top + kMailRowHeight > areaBottom) continue;
        const MailRowPlan& line = plan[i];
        CGump* row = nullptr;
        if (line.group) {
            // Message lines go to their own vector, so this split by plan index concerns headings
            // only.
            auto& rows = i < openGroupEnd ? groupsAbove : groupsBelow;
            // Each of the three vectors has its own limit, so a full one skips the line but the
            // loop goes on for the others.
            if (static_cast<int32_t>(rows.size()) >= kMailMaxRows) continue;
            auto* group = new HTMLMailGroup(this, line.index, areaWidth, line.texts[0].c_str(), line.unread);
            group->expanded = line.expanded ? 1 : 0;
            rows.push_back(group);
            row = group;
        } else {
            if (static_cast<int32_t>(messageRows.size()) >= kMailMaxRows) continue;
            const char16_t* texts[3] = {line.texts[0].c_str(), line.texts[1].c_str(), line.texts[2].c_str()};
            auto* header =
                new HTMLMailHeader(this, line.index, areaWidth, columns, texts, line.unread, line.selected);
            messageRows.push_back(header);
            row = header;
        }
        // The highlight begins at the sender column and leaves the indent plain; headings are
        // never marked selected.
        PlaceRow(*row, *this, areaLeft, static_cast<int32_t>(top),
                 line.selected ? GumpRect{columns[0], 0, row->width, kMailRowHeight} : GumpRect{});
    }
}

// An index outside the table changes nothing. Selecting a message in a closed group also opens
// that group, as the plan opens whichever holds `firstSelected`.
void HTMLMailList::Select(int32_t index) {
    if (index < 0 || index >= MailMessageCount()) return;
    if (firstSelected != index || lastSelected != index) {
        firstSelected = lastSelected = index;
        Refresh();
        return;
    }
    // The one selected message clicked again: the window opens it.
    if (window != nullptr && IsValidObject(window) && window->IsChatControl()) {
        // The command may close the window and this list with it, so nothing of the list is used
        // after the call.
        window->commandId = kMailOpenCommand;
        window->OnCommand(kMailOpenCommand);
    }
}

// Needs a selection to extend. From 3-5, index 4 gives 3-4 and index 1 gives 1-3; the start has
// then moved to 1, so a following 6 gives 1-6.
void HTMLMailList::ExtendSelection(int32_t index) {
    if (firstSelected < 0 || index < 0 || index >= MailMessageCount()) return;
    if (index < firstSelected) {
        lastSelected = firstSelected;
        firstSelected = index;
    } else {
        lastSelected = index;
    }
    Refresh();
}

// Indexes come out in ascending order, empty without a selection. The table can shrink after the
// last refresh, so indexes past its end are left out.
std::vector<int32_t> HTMLMailList::SelectedMessages() const {
    std::vector<int32_t> out;
    if (firstSelected < 0 || lastSelected < 0) return out;
    const int32_t count = MailMessageCount();
    for (int32_t i = std::min(firstSelected, lastSelected);
         i <= std::max(firstSelected, lastSelected) && i < count; ++i) {
        out.push_back(i);
    }
    return out;
}

// Does not refresh, because `Refresh` itself calls it; other callers refresh afterwards.
void HTMLMailList::ClearSelection() { firstSelected = lastSelected = -1; }

void HTMLMailList::OnLeftDown(int px, int py) {
    // Taken before anything runs, as selecting can destroy this list.
    const BasicGumpHandle<HTMLMailList> self(this);
    // 1. The row under the press, by where the rows stand.
    if (HTMLMailHeader* header = RowAt(messageRows, px, py)) {
        // Copied out first: the refresh inside `Select` or `ExtendSelection` destroys the header.
        const int32_t index = header->message;
        if (HtmlShiftAlone() && firstSelected >= 0)
            ExtendSelection(index);
        else
            Select(index);
    } else {
        HTMLMailGroup* group = RowAt(groupsAbove, px, py);
        if (group == nullptr) group = RowAt(groupsBelow, px, py);
        // A press on the open heading closes it by dropping the selection; on a closed one it
        // selects the first message, which opens it.
        if (group != nullptr && group->expanded != 0) {
            ClearSelection();
            Refresh();
        } else if (group != nullptr) {
            Select(group->firstMessage);
        }
    }
    // 2. The window hears the press too, unless the click closed it.
    if (self) PressToWindow(px, py);
}

// ---- The address list ----

HTMLAddressList::HTMLAddressList(CGump* parentWindow, CGump* owningControl, int32_t listMode)
    : MailListControl(parentWindow, owningControl, "HTMLAddressList"), mode(listMode) {}

HTMLAddressList::~HTMLAddressList() = default;

void HTMLAddressList::SetLayout(const GumpRect& rect) {
    PlaceArea(rect);
    Refresh();
}

void HTMLAddressList::Refresh() {
    if (!PaintFrame()) return;
    DestroyRows();
    RebuildRows();
}

// Also run before each rebuild, so `rows` is empty when `RebuildRows` starts filling it.
void HTMLAddressList::DestroyRows() {
    for (CGump* row : rows) {
        if (IsValidObject(row)) delete row;
    }
    rows.clear();
}

void HTMLAddressList::RebuildRows() {
    // 1. The row texts, read under the lock.
    std::vector<std::u16string> texts;
    {
        // The lock ends with this block; rows are made from the copied texts without it.
        std::lock_guard<std::mutex> hold(MailListMutex());
        const int32_t count = MailAddressCountLocked();
        texts.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const MailAddress& a = *MailAddressAtLocked(i);
            // The place follows the name in brackets, as in "name (place)", but not for groups or
            // entries without one.
            texts.push_back(a.place.empty() || a.isGroup != 0 ? a.name : a.name + u" (" + a.place + u")");
        }
    }
    // An entry past the end of a shorter table is deselected before the highlight is worked out.
    if (selected >= static_cast<int32_t>(texts.size())) selected = -1;
    // 2. The scroll range; 3. the rows that show.
    SetScrollRange(static_cast<int64_t>(texts.size()), areaTop);
    // One vector holds all rows here, so a full one ends the loop.
    for (size_t i = 0; i < texts.size() && static_cast<int32_t>(rows.size()) < kMailMaxRows; ++i) {
        const int64_t top = areaTop + static_cast<int64_t>(i) * kMailRowHeight - scrollY;
        if (top < areaTop || top + kMailRowHeight > areaBottom) continue;
        const bool isSelected = static_cast<int32_t>(i) == selected;
        auto* row =
            new HTMLMailAddress(this, static_cast<int32_t>(i), areaWidth, texts[i].c_str(), isSelected);
        // The highlight covers the whole row, as address lines have no indent.
        PlaceRow(*row, *this, areaLeft, static_cast<int32_t>(top),
                 isSelected ? GumpRect{0, 0, row->width, kMailRowHeight} : GumpRect{});
        rows.push_back(row);
    }
}

void HTMLAddressList::Select(int32_t index) {
    // Unlike in the mail list, an index outside the table clears the selection.
    selected = index >= 0 && index < MailAddressCount() ? index : -1;
    Refresh();
}

void HTMLAddressList::OnLeftDown(int px, int py) {
    const BasicGumpHandle<HTMLAddressList> self(this);
    // A press beside the rows keeps the selection. The entry is passed by value, since the refresh
    // destroys the row.
    if (HTMLMailAddress* row = RowAt(rows, px, py)) Select(row->entry);
    if (self) PressToWindow(px, py);
}
