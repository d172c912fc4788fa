// The journal window: geometry, drawing, scrolling, paging, the mouse, resizing and minimising.
#include "server_windows/text_gump.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "render/back_buffer.h"
#include "render/hues/hues.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/shard_chat_contacts_gump.h"
#include "server_windows/window_moves.h"

namespace {

constexpr int32_t kOrnamentArt = 2090;
constexpr int32_t kRuleArt = 2091;
constexpr int32_t kResizePressedArt = 2095;
/// Left and top of the text area, and how far its edges lie from the right and bottom.
constexpr int32_t kTextLeft = 38;
constexpr int32_t kTextTop = 68;
constexpr int32_t kTextRightGap = 55;
constexpr int32_t kTextBottomGap = 78;
/// Rows of the text area kept free when the newest lines fill it.
constexpr int32_t kBottomRoom = 4;
constexpr int32_t kScrollStep = 6;
constexpr int32_t kPageLines = 10;
/// The scroll track strip, from the right edge: width - 48 to width - 25.
constexpr int32_t kTrackStripLeft = 48;
constexpr int32_t kTrackStripRight = 25;
/// The thumb may not pass this far above the press point.
constexpr int32_t kPressReach = 8;
constexpr int32_t kDragDistance = 4;

/// A journal window or the shard chat window built on it (whose buttons act on its conversation).
CTextGump* AsJournal(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return nullptr;
    if (!window->IsTextGump() && !window->IsShardChatGump()) return nullptr;
    return dynamic_cast<CTextGump*>(window);
}

void MinimizeJournal(CGump* window) {
    CTextGump* journal = AsJournal(window);
    if (journal == nullptr) return;
    journal->Minimize();
    journal->currentSurface = 1;
}

void StartJournalResize(CGump* window) {
    if (window != nullptr && IsValidObject(window)) GetServerWindowBoundary().startGumpResize(window);
}

}  // namespace

CTextGump::CTextGump(int32_t gx, int32_t gy)
    : CGump(gx, gy, 0, nullptr, 2, GumpStride(GumpArtWidth(kBackgroundArt)), kHeight) {
    kindName = "text gump";
    ring = &GetJournal();
    // 1. Resized in height only.
    minWidth = maxWidth = width;
    minHeight = kHeight;
    MakeSurface(0, stride, height);
    minimizedWidth = GumpArtWidth(kMinimizedArt);
    minimizedHeight = GumpArtHeight(kMinimizedArt);
    MakeSurface(1, std::max(minimizedWidth, 1), std::max(minimizedHeight, 1));
    if (GumpSurface* small = surfaces[1].surface.get(); small != nullptr)
        DrawGumpArt(CopySpanTransparent, kMinimizedArt, 0, 0, small->Pixels(), small->width, small->height);
    // 2. The text area.
    PlaceTextArea();
    // 4. The children, the first made lowest.
    const int32_t h94 = GumpArtHeight(kResizeArt);
    thumb = new CThumbGump(256, 72, true, height - h94 - 56, this, kThumbArt);
    CGump::Attach(thumb, this);
    auto* minimize = new CButtonGump(137, 0, this, CButtonGump::kPush, 0, MinimizeJournal, kMinimizeArt, kMinimizeArt, 0);
    CGump::Attach(minimize, this);
    auto* grip = new CResizeGripButton(137, height - h94 - 3, this, CButtonGump::kPush, 0, StartJournalResize, kResizeArt,
                                kResizePressedArt, 0);
    CGump::Attach(grip, this);
    scrollLock = new CButtonGump(233, height - h94 - 52, this, CButtonGump::kToggle, 0, JournalScrollLockChanged, 0,
                                 kScrollLockArt, 0);
    scrollLock->pixelHitTest = 0;  // off it shows nothing, yet its place still turns it on and off
    CGump::Attach(scrollLock, this);
    auto* up = new CButtonGump(249, 56, this, CButtonGump::kRepeat, 0, JournalScrollUp, kUpArt, kUpArt, 0);
    CGump::Attach(up, this);
    auto* down = new CButtonGump(249, height - h94 - 52, this, CButtonGump::kRepeat, 0, JournalScrollDown, kDownArt,
                                 kDownArt, 0);
    CGump::Attach(down, this);
    // 3. From the oldest line to the newest.
    firstVisible = ring->head;
    offset = 0;
    ScrollToBottom();
    SyncThumb();
    Redraw();
}

CTextGump::CTextGump(BareWindow, int32_t gx, int32_t gy, int32_t w, int32_t h)
    : CGump(gx, gy, 0, nullptr, 2, w, h) {
    kindName = "text gump";
}

CTextGump::~CTextGump() = default;

void CTextGump::PlaceTextArea() {
    textLeft = kTextLeft;
    textTop = kTextTop;
    textRight = width - kTextRightGap;
    if (textRight % 2 == 0) textRight = width - kTextRightGap - 1;
    textBottom = height - kTextBottomGap;
}

int32_t CTextGump::EntryHeight(const JournalEntry& entry) const { return EntryHeightInFont(entry, kWideFont); }

int32_t CTextGump::EntryHeightInFont(const JournalEntry& entry, int wideFont) const {
    int w = 0;
    int h = 0;
    if (entry.wide != 0) {
        const int saved = GetUnicodeFont();
        if (wideFont >= 0) SetUnicodeFont(wideFont);
        int top = 0;
        MeasureUnicodeTextWrapped(entry.text.wide, WrapWidth(), &w, &h, &top);
        SetUnicodeFont(saved);
    } else {
        int ascent = 0;
        if (!MeasureTextWrapped(kNarrowFont, entry.text.narrow, WrapWidth(), &w, &h, &ascent, 0)) h = 0;
    }
    // An empty line still takes a row, so that every offset lies inside its entry.
    return std::max(h, 1);
}

bool CTextGump::ScrollLocked() const { return scrollLock != nullptr && scrollLock->currentSurface != 0; }

void CTextGump::SetScrollLock(bool on) {
    if (scrollLock != nullptr) scrollLock->currentSurface = on ? 1 : 0;
}

// ---- Scrolling ----

void CTextGump::ScrollToBottom() { ScrollToBottomWithin(textBottom - textTop - kBottomRoom); }

void CTextGump::ScrollToBottomWithin(int32_t room) {
    // 1. The newest line, its last row at the top.
    firstVisible = ring != nullptr ? ring->tail : nullptr;
    if (firstVisible == nullptr) {
        offset = 0;
        return;
    }
    offset = EntryHeight(*firstVisible) - 1;
    // 2. Older lines while room is left.
    while (room > 0) {
        if (room >= offset + 1) {
            JournalEntry* older = firstVisible->previous;
            if (older == nullptr) {
                offset = 0;
                return;
            }
            room -= offset + 1;
            firstVisible = older;
            offset = EntryHeight(*older) - 1;
        } else if (room < offset) {
            offset -= room;
            return;
        } else {
            offset = 0;
            return;
        }
    }
}

void CTextGump::ScrollUp() {
    // With nothing to show nothing changes, the lock included.
    if (firstVisible == nullptr) return;
    SetScrollLock(true);
    offset -= kScrollStep;
    if (offset < 0) {
        if (firstVisible->previous != nullptr) {
            firstVisible = firstVisible->previous;
            offset += EntryHeight(*firstVisible);
            offset = std::max(offset, 0);
        } else {
            offset = 0;
        }
    }
    SyncThumb();
    Redraw();
}

void CTextGump::ScrollDown() {
    if (firstVisible == nullptr) return;
    SetScrollLock(true);
    offset += kScrollStep;
    int32_t h = EntryHeight(*firstVisible);
    while (offset >= h) {
        if (firstVisible->next == nullptr) {
            offset = h - 1;
            break;
        }
        offset -= h;
        firstVisible = firstVisible->next;
        h = EntryHeight(*firstVisible);
    }
    SyncThumb();
    Redraw();
}

void CTextGump::OnScroll(int32_t position, int32_t range) {
    if (ring->head == nullptr) return;
    SetScrollLock(true);
    if (position <= 1) {
        firstVisible = ring->head;
        offset = 0;
    } else if (position >= range) {
        firstVisible = ring->tail;
        offset = EntryHeight(*firstVisible) - 1;
    } else {
        int64_t total = 0;
        for (const JournalEntry* e = ring->head; e != nullptr; e = e->next) total += EntryHeight(*e);
        const int64_t target = int64_t{position} * total / range;
        int64_t top = 0;
        for (JournalEntry* e = ring->head; e != nullptr; e = e->next) {
            const int32_t h = EntryHeight(*e);
            if (target < top + h || e->next == nullptr) {
                firstVisible = e;
                offset = static_cast<int32_t>(std::min<int64_t>(target - top, h - 1));
                break;
            }
            top += h;
        }
    }
    Redraw();
}

void CTextGump::FollowNewLine() {
    if (!ScrollLocked()) {
        ScrollToBottom();
    } else if (firstVisible == nullptr) {
        firstVisible = ring->head;  // a locked window that showed an empty ring starts at its first line
        offset = 0;
    }
    SyncThumb();
    Redraw();
}

void CTextGump::ScrollState(int32_t* above, int32_t* offsetInto, int32_t* total) const {
    int32_t sumAbove = 0;
    int32_t sum = 0;
    bool reached = firstVisible == nullptr;
    for (const JournalEntry* e = ring->head; e != nullptr; e = e->next) {
        if (e == firstVisible) reached = true;
        const int32_t h = EntryHeight(*e);
        if (!reached) sumAbove += h;
        sum += h;
    }
    if (above != nullptr) *above = sumAbove;
    if (offsetInto != nullptr) *offsetInto = firstVisible != nullptr ? offset : 0;
    if (total != nullptr) *total = sum;
}

// The thumb places itself by the framework's rule, which asks this window's scroll state
// (`JournalTextListScroll`).
void CTextGump::SyncThumb() {
    if (thumb != nullptr) thumb->SyncToList();
}

void CTextGump::TrackClick(int px, int py) {
    if (px < width - kTrackStripLeft || px > width - kTrackStripRight || py < textTop || py > textBottom) return;
    if (ring->head == nullptr || firstVisible == nullptr || thumb == nullptr) return;
    // 1. The view stops following new lines.
    SetScrollLock(true);
    // 2. Ten lines towards the press.
    const bool up = py - kPressReach < thumb->y;
    if (up) {
        for (int i = 0; i < kPageLines && firstVisible->previous != nullptr; ++i) firstVisible = firstVisible->previous;
        if (firstVisible->previous == nullptr) offset = 0;
    } else {
        for (int i = 0; i < kPageLines && firstVisible->next != nullptr; ++i) firstVisible = firstVisible->next;
        if (firstVisible->next == nullptr) offset = EntryHeight(*firstVisible) - 1;
    }
    offset = std::clamp(offset, 0, EntryHeight(*firstVisible) - 1);
    // 3. The thumb stops at the press point, and the view follows it there.
    SyncThumb();
    const int32_t stop = std::clamp(py - kPressReach, thumb->minY, std::max(thumb->minY, thumb->maxY));
    const bool passed = up ? thumb->y < stop : thumb->y > stop;
    if (passed) {
        thumb->y = stop;
        OnScroll(thumb->y - thumb->minY, thumb->maxY - thumb->minY);
    }
    // 4. The window is drawn again.
    Redraw();
}

// ---- Drawing ----

void CTextGump::Redraw() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::memset(surface.Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(surface.width) * surface.height);
    const int32_t h93 = GumpArtHeight(kMinimizeArt);
    const int32_t h94 = GumpArtHeight(kResizeArt);
    // 1.-2. The strip and its ornaments.
    DrawVerticalTiledArt(kBackgroundArt, 2, surface, h93 - 1, h94);
    DrawGumpArt(CopySpanTransparent, kOrnamentArt, 111, h93 + 10, surface.Pixels(), surface.width, surface.height);
    DrawGumpArt(CopySpanTransparent, kRuleArt, 30, h93 + 34, surface.Pixels(), surface.width, surface.height);
    DrawGumpArt(CopySpanTransparent, kRuleArt, 31, height - h94 - 48, surface.Pixels(), surface.width,
                surface.height);
    // 3. The lines from the first visible one down.
    DrawVisibleLines(surface, kWideFont);
}

void CTextGump::DrawVisibleLines(GumpSurface& surface, int wideFont) const {
    const GumpRect clip{std::max(textLeft, 0), std::max(textTop, 0), std::min<int>(textRight + 1, surface.width),
                        std::min<int>(textBottom + 1, surface.height)};
    if (clip.IsEmpty()) return;
    int32_t y = textTop - offset;
    const int saved = GetUnicodeFont();
    if (wideFont >= 0) SetUnicodeFont(wideFont);
    for (const JournalEntry* e = firstVisible; e != nullptr && y <= textBottom; e = e->next) {
        if (e->wide != 0) {
            // Hue n is table entry n - 1; a hue of 0 or below has none (any hue a caller passes, unchecked).
            const int hueIndex = e->hue > 0 ? e->hue - 1 : -1;
            DrawUnicodeTextWrapped(surface.Pixels(), WrapWidth(), surface.width, e->text.wide, textLeft, y,
                                   GetHueColor(hueIndex, 30), clip, false);
        } else {
            DrawTextWrapped(textLeft, y, kNarrowFont, e->hue, e->text.narrow, WrapWidth(), surface.Pixels(),
                            surface.width, clip, 0, 0, false);
        }
        y += EntryHeight(*e);
    }
    SetUnicodeFont(saved);
}

void CTextGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

bool CTextGump::HitTest(int px, int py) {
    if (minimized == 0) {
        // The background's pixels, and the controls that hang outside it (the grip below the strip).
        currentSurface = 0;
        return HitBackgroundOrChildren(*this, px, py);
    }
    const GumpSurface* small = surfaces.size() > 1 ? surfaces[1].surface.get() : nullptr;
    if (small == nullptr || px < 0 || py < 0 || px >= minimizedWidth || py >= minimizedHeight) return false;
    if (px >= small->width || py >= small->height) return false;
    return small->At(px, py) != 0;
}

CGump* CTextGump::ChildAt(int px, int py, const CGump* excluded) {
    if (minimized != 0) return this != excluded && HitTest(px, py) ? this : nullptr;
    return CGump::ChildAt(px, py, excluded);
}

// ---- Mouse ----

void CTextGump::OnLeftDown(int px, int py) {
    PressWindow(*this, px, py, pressed, clickState, firstClickTime);
    repeatCounter = 1;
}

void CTextGump::OnHover() {
    if (HoverPressedWindow(pressed, repeatCounter, clickState, firstClickTime, dragging)) TrackClick(pressX, pressY);
}

void CTextGump::OnMouseOver(int, int) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

void CTextGump::OnMouseMove(int px, int py) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
    if (pressed == 0) return;
    DragPressedWindow(*this, px, py, kDragDistance, dragging, clickState);
}

void CTextGump::OnLeftUp(int, int) {
    ReleasePressedWindow(*this, pressed, dragging, clickState);
}

void CTextGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;  // the pointer routing tests the gump's liveness after this call
}

void CTextGump::OnWheel(int, int, int notches) {
    if (notches > 0) {
        ScrollUp();
    } else if (notches < 0) {
        ScrollDown();
    }
}

void CTextGump::OnThumbMoved(int position, int range, CGump*) { OnScroll(position, range); }

void CTextGump::OnThumbReleased(int, int, CGump*) {}

// ---- Resizing ----

void CTextGump::Resize(int w, int h, int) { ResizeTo(w, h); }

void CTextGump::ResizeTo(int32_t newWidth, int32_t newHeight) {
    // 1. Held to the background's width, at least the first height.
    newWidth = std::clamp(newWidth, minWidth, std::max(minWidth, maxWidth));
    newHeight = std::max(newHeight, minHeight);
    // 2. The children move with the edges.
    MoveChildrenWithEdges(*this, thumb, scrollLock, newWidth, newHeight);
    // 3. The surface for the new size, and the text area.
    width = newWidth;
    height = newHeight;
    stride = GumpStride(newWidth);
    MakeSurface(0, stride, height);
    PlaceTextArea();
    // 4. Unless the scroll is locked the view goes to the newest line; the thumb follows, the window is
    // drawn.
    if (!ScrollLocked()) ScrollToBottom();
    SyncThumb();
    Redraw();
}

// ---- Buttons, and what the framework asks of journal windows ----

void JournalScrollUp(CGump* window) {
    if (CTextGump* journal = AsJournal(window); journal != nullptr) journal->ScrollUp();
}

void JournalScrollDown(CGump* window) {
    if (CTextGump* journal = AsJournal(window); journal != nullptr) journal->ScrollDown();
}

void JournalScrollLockChanged(CGump* window) {
    CTextGump* journal = AsJournal(window);
    if (journal == nullptr || journal->ScrollLocked()) return;
    journal->ScrollToBottom();
    journal->SyncThumb();
    journal->Redraw();
}

CGump* OpenJournalWindow() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (!gump->IsTextGump()) continue;
        gump->BringToFront(false);
        if (gump->minimized != 0) {
            gump->Maximize();
            gump->currentSurface = 0;
        }
        return gump;
    }
    auto* journal = new CTextGump(0, 0);
    CGump::Attach(journal, nullptr);
    return journal;
}

void JournalTextListScroll(CGump* list, int32_t* above, int32_t* offset, int32_t* total) {
    if (ShardChatContactsListScroll(list, above, offset, total)) return;
    CTextGump* journal = AsJournal(list);
    if (journal != nullptr) {
        journal->ScrollState(above, offset, total);
        return;
    }
    if (above != nullptr) *above = 0;
    if (offset != nullptr) *offset = 0;
    if (total != nullptr) *total = 0;
}
