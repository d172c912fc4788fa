// The shard chat window: layout, drawing, minimising with its panel, and the window side of a new line.
#include "server_windows/shard_chat_gump.h"

#include <algorithm>
#include <cstring>

#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "render/back_buffer.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/shard_chat_contacts_gump.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/window_moves.h"

namespace {

// The window's arts and places.
constexpr int32_t kFallbackWidth = 300;
constexpr int32_t kChatThumbArt = 1609;
constexpr int32_t kChatToggleShownArt = 1610;
constexpr int32_t kChatToggleHiddenArt = 1611;
constexpr int32_t kChatMinimizeArt = 1623;
constexpr int32_t kChatMinimizedArt = 1624;
constexpr int32_t kChatResizeArt = 1625;
constexpr int32_t kChatResizePressedArt = 1626;
constexpr int32_t kChatNewMessageArt = 1671;
constexpr int32_t kChatScrollLockArt = 2092;
constexpr int32_t kChatUpArt = 2084;
constexpr int32_t kChatDownArt = 2085;
/// The text area: left and top, the right edge's distance from the width, the bottom's from the height.
constexpr int32_t kTextLeft = 28;
// At the starting height of 439 the text area covers rows 80 to 361, since the bottom is 439 - 78.
constexpr int32_t kTextTop = 80;
constexpr int32_t kTextRightGap = 49;
constexpr int32_t kTextBottomGap = 78;
/// Rows of the text area kept free below the newest line, and the rows above the bottom where drawing stops.
constexpr int32_t kBottomRoom = 25;
// One more than kBottomRoom because the last drawn row is inclusive. At height 439 drawing covers
// rows 80 to 335, which is 256 rows, and ScrollToBottom fits the text into 361 - 80 - 25 = 256 as
// well. Change the two together, or the newest line is cut off or stands too high.
constexpr int32_t kDrawStop = 26;
/// The thumb: from the width, at the text top, its track ending above the text bottom.
constexpr int32_t kThumbGap = 50;
constexpr int32_t kThumbTrackGap = 31;
constexpr int32_t kMinimizeY = 37;
/// The scroll lock and the down arrow stand this far above the bottom; the arrows this far left of the text.
constexpr int32_t kLowerButtonsGap = 103;
constexpr int32_t kScrollLockLeft = 28;
constexpr int32_t kArrowLeft = 12;
constexpr int32_t kUpArrowY = 66;
constexpr int32_t kChatWideFont = 1;
constexpr int32_t kChatNarrowFont = 9;

/// The contacts toggle's row: the text bottom / 2.5, rounded down.
int32_t ToggleY(int32_t textBottom) { return textBottom * 2 / 5; }

// Checks validity before the virtual call, so a button callback holding a stale or foreign gump
// gets null instead of calling through it.
CShardChatGump* AsShardChat(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsShardChatGump()) return nullptr;
    return dynamic_cast<CShardChatGump*>(window);
}

void StartShardChatResize(CGump* window) {
    if (window != nullptr && IsValidObject(window)) GetServerWindowBoundary().startGumpResize(window);
}

// Repaints the whole minimised picture in surface 1, with or without the mark. It does nothing
// until the constructor has made that surface.
void DrawMinimizedPicture(CShardChatGump& window, bool withMark) {
    GumpSurface* small = window.surfaces.size() > 1 ? window.surfaces[1].surface.get() : nullptr;
    if (small == nullptr) return;
    // Transparent copies leave the pixels under an art's holes as they were, so without this
    // clearing an old mark could show through when the picture is drawn without it.
    std::memset(small->Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(small->width) * small->height);
    DrawGumpArt(CopySpanTransparent, kChatMinimizedArt, 0, 0, small->Pixels(), small->width, small->height);
    if (withMark)
        DrawGumpArt(CopySpanTransparent, kChatNewMessageArt, 0, 0, small->Pixels(), small->width, small->height);
}

}  // namespace

// The order matters: the conversation and text area are set first because the children and the
// scrolling are computed from them, the thumb exists before SyncThumb, and the panel comes last
// because it is placed against the finished window.
CShardChatGump::CShardChatGump(int32_t gx, int32_t gy)
    : CTextGump(BareWindow{}, gx, gy,
                GumpStride(GumpArtWidth(kBackgroundArt) > 0 ? GumpArtWidth(kBackgroundArt) : kFallbackWidth),
                kHeight) {
    kindName = "shard chat gump";
    // 1. The current contact's conversation from its oldest line.
    ShowContact(ShardChatContact != nullptr && ShardChatContact->index >= 0 ? ShardChatContact->index : 0);
    // 2. Resized in height only.
    minWidth = maxWidth = width;
    minHeight = kHeight;
    MakeSurface(0, stride, height);
    minimizedWidth = GumpArtWidth(kChatMinimizedArt);
    minimizedHeight = GumpArtHeight(kChatMinimizedArt);
    // The surface is at least one pixel each way, so a missing art that measures 0 still leaves a
    // surface to draw on.
    MakeSurface(1, std::max(minimizedWidth, 1), std::max(minimizedHeight, 1));
    DrawMinimizedPicture(*this, false);
    // 3. The text area.
    PlaceTextArea();
    // 4. The children, the first made lowest.
    thumb = new CThumbGump(width - kThumbGap, kTextTop, true, textBottom - kThumbTrackGap, this, kChatThumbArt);
    CGump::Attach(thumb, this);
    const int32_t half = textRight / 2;
    auto* minimize = new CButtonGump(half + GumpArtWidth(kChatMinimizeArt), kMinimizeY, this, CButtonGump::kPush, 0,
                                     ShardChatMinimizeWithPanel, kChatMinimizeArt, kChatMinimizeArt, 0);
    CGump::Attach(minimize, this);
    auto* grip = new CResizeGripButton(half + GumpArtWidth(kChatResizeArt), textBottom + GumpArtHeight(kChatResizeArt), this,
                                       CButtonGump::kPush, 0, StartShardChatResize, kChatResizeArt, kChatResizePressedArt, 0);
    CGump::Attach(grip, this);
    scrollLock = new CButtonGump(textRight - kScrollLockLeft, height - kLowerButtonsGap, this, CButtonGump::kToggle, 0,
                                 JournalScrollLockChanged, 0, kChatScrollLockArt, 0);
    scrollLock->pixelHitTest = 0;  // off it shows nothing, yet its place still turns it on and off
    CGump::Attach(scrollLock, this);
    auto* up = new CButtonGump(textRight - kArrowLeft, kUpArrowY, this, CButtonGump::kRepeat, 0, JournalScrollUp,
                               kChatUpArt, kChatUpArt, 0);
    CGump::Attach(up, this);
    auto* down = new CButtonGump(textRight - kArrowLeft, height - kLowerButtonsGap, this, CButtonGump::kRepeat, 0,
                                 JournalScrollDown, kChatDownArt, kChatDownArt, 0);
    CGump::Attach(down, this);
    // With the text bottom at 361 the toggle stands at row 722 / 5 = 144. It starts with the shown
    // art because a new panel is visible.
    contactsToggle = new CButtonGump(0, ToggleY(textBottom), this, CButtonGump::kPush, 0, ShardChatContactsToggle,
                                     kChatToggleShownArt, kChatToggleShownArt, 0);
    CGump::Attach(contactsToggle, this);
    // ShowContact left the view at the oldest line; this moves it to the newest before the thumb
    // and the picture are made from it.
    ScrollToBottom();
    SyncThumb();
    Redraw();
    // 5. The panel, a top-level window of its own beside this one.
    panel = new CShardChatContactsGump(x + CShardChatContactsGump::kOverlap, y + CShardChatContactsGump::kDrop);
    // The link back is set before the panel is attached, so the panel already knows its window
    // once it is in the top-level list.
    panel->chatWindow = this;
    CGump::Attach(panel, nullptr);
    PlacePanel();
}

// Both links are cut before the panel is deleted, so neither destructor can reach the other object
// while it is going away. A panel that went first is skipped.
CShardChatGump::~CShardChatGump() {
    CShardChatContactsGump* const companion = panel;
    panel = nullptr;
    if (companion != nullptr && IsValidObject(companion)) {
        companion->chatWindow = nullptr;
        delete companion;
    }
}

void CShardChatGump::PlaceTextArea() {
    textLeft = kTextLeft;
    textTop = kTextTop;
    textRight = width - kTextRightGap;
    // Keeps the right edge odd: width 300 gives 251 as it is, while width 301 gives 252 and is
    // moved back to 251.
    if (textRight % 2 == 0) textRight = width - kTextRightGap - 1;
    textBottom = height - kTextBottomGap;
}

// Only changes what is shown; the caller scrolls, syncs the thumb and redraws. Without a ring for
// the index the former conversation stays. An empty ring leaves firstVisible null, which
// ShowShardChatLine mends when a line arrives.
void CShardChatGump::ShowContact(int32_t index) {
    JournalRing* shown = GetConversationRing(index);
    if (shown == nullptr) return;
    contactIndex = index;
    ring = shown;
    firstVisible = ring->head;
    offset = 0;
}

void CShardChatGump::ScrollToBottom() { ScrollToBottomWithin(textBottom - textTop - kBottomRoom); }

void CShardChatGump::Redraw() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::memset(surface.Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(surface.width) * surface.height);
    // 1. The strip alone.
    DrawVerticalTiledArt(kBackgroundArt, 2, surface, GumpArtHeight(kChatMinimizeArt) - 1, GumpArtHeight(kChatResizeArt));
    // 2. The lines from the first visible one down, stopping above the bottom of the text area.
    const int32_t lastRow = textBottom - kDrawStop;
    // GumpRect's right and bottom are exclusive here, hence the + 1 on the inclusive text edges.
    // The clip is also held within the surface, as lines may start above it or run below it.
    const GumpRect clip{std::max(textLeft, 0), std::max(textTop, 0), std::min<int>(textRight + 1, surface.width),
                        std::min<int>(lastRow + 1, surface.height)};
    if (clip.IsEmpty()) return;
    // The first visible line may be partly scrolled off: with offset 5 it starts at row 75 and the
    // clip removes rows 75 to 79.
    int32_t y = textTop - offset;
    // The wide font is a shared setting, so it is put back after the loop. The early returns above
    // come before it is changed.
    const int saved = GetUnicodeFont();
    SetUnicodeFont(kChatWideFont);
    for (const JournalEntry* e = firstVisible; e != nullptr && y <= lastRow; e = e->next) {
        // The flag tells which member of the entry's text is in use, so it must be tested before
        // either is read.
        if (e->wide != 0) {
            // The colour is the 15-bit colour the line keeps as its hue, not a row of the hue table.
            DrawUnicodeTextWrapped(surface.Pixels(), WrapWidth(), surface.width, e->text.wide, textLeft, y,
                                   static_cast<uint16_t>(e->hue & 0x7FFF), clip, false);
        } else {
            DrawTextWrapped(textLeft, y, kChatNarrowFont, e->hue, e->text.narrow, WrapWidth(), surface.Pixels(),
                            surface.width, clip, 0, 0, false);
        }
        // The advance must match the height the line was wrapped to, or the lines overlap or leave
        // gaps.
        y += EntryHeight(*e);
    }
    SetUnicodeFont(saved);
}

// Sends the virtual resize to this class's ResizeTo, so the toggle and the panel follow the frame.
void CShardChatGump::Resize(int w, int h, int) { ResizeTo(w, h); }

void CShardChatGump::ResizeTo(int32_t newWidth, int32_t newHeight) {
    // Comes first, because the toggle and the panel are computed from the resulting text bottom
    // and height. At height 539 the text bottom is 461, the toggle goes to row 184 and the panel
    // becomes 480 high.
    CTextGump::ResizeTo(newWidth, newHeight);
    if (contactsToggle != nullptr) contactsToggle->y = ToggleY(textBottom);
    if (panel != nullptr && IsValidObject(panel)) {
        panel->ResizeTo(panel->width, height - CShardChatContactsGump::kHeightBelowWindow);
        PlacePanel();
    }
}

// Moves the panel whether or not it is hidden, so it is in place when it is shown again. With the
// window at (200, 0) and a panel 150 wide, it goes to (62, 20).
void CShardChatGump::PlacePanel() {
    if (panel == nullptr || !IsValidObject(panel)) return;
    CGump::MoveTo(panel, x - panel->width + CShardChatContactsGump::kOverlap, y + CShardChatContactsGump::kDrop, true,
                  nullptr, false);
    // Taken from the panel after the move, so the restore position is where it really ended up.
    panel->restoreX = panel->x;
    panel->restoreY = panel->y;
}

// ---- Minimising ----

void CShardChatGump::MinimizeWithPanel() {
    // A second call would find the panel already hidden by the first and record that, and
    // restoring would then leave it hidden.
    if (minimized != 0) return;
    uint8_t wasHidden = 0;
    MinimizeWithChild(panel != nullptr && IsValidObject(panel) ? panel : nullptr, wasHidden);
    panelWasHidden = wasHidden;
    // Surface 1 holds the minimised picture and surface 0 the full window; RestoreWithPanel
    // switches back.
    currentSurface = 1;
}

void CShardChatGump::RestoreWithPanel() {
    // The window may already be restored, as when OnLeftUp calls this after the base handler; the
    // steps below are still needed then.
    if (minimized != 0) Maximize();
    currentSurface = 0;
    ClearNewMessage();
    if (panel != nullptr && IsValidObject(panel)) {
        // Puts back the flag saved when minimising, so a panel the player had hidden stays hidden,
        // and the toggle's art is set to agree.
        panel->minimized = panelWasHidden;
        if (contactsToggle != nullptr)
            contactsToggle->artId = contactsToggle->pressedArt = panelWasHidden != 0 ? kChatToggleHiddenArt : kChatToggleShownArt;
        PlacePanel();
    }
}

void CShardChatGump::MarkNewMessage() {
    newMessage = 1;
    DrawMinimizedPicture(*this, true);
}

void CShardChatGump::ClearNewMessage() {
    if (newMessage == 0) return;
    newMessage = 0;
    DrawMinimizedPicture(*this, false);
}

// ---- Mouse ----

void CShardChatGump::OnLeftDown(int px, int py) {
    // A press on the minimised picture keeps the mark, which goes when RestoreWithPanel runs.
    if (minimized == 0) ClearNewMessage();
    CTextGump::OnLeftDown(px, py);
}

void CShardChatGump::OnLeftUp(int px, int py) {
    // Read before the base handler, which may restore the window; only the change from minimised
    // to restored brings the panel back.
    const bool wasMinimized = minimized != 0;
    CTextGump::OnLeftUp(px, py);
    if (wasMinimized && minimized == 0) RestoreWithPanel();
}

void CShardChatGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    MinimizeWithPanel();
}

void CShardChatGump::OnMouseMove(int px, int py) {
    CTextGump::OnMouseMove(px, py);
    // Runs after the base handler has moved the window, so the panel is placed from the new
    // position.
    if (dragging != 0) PlacePanel();
}

// ---- The window's services ----

CShardChatGump* FindShardChatGump() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // The walk ends at an invalid gump because its next link can't be relied on.
        if (!IsValidObject(gump)) break;
        if (gump->IsShardChatGump()) return AsShardChat(gump);
    }
    return nullptr;
}

CGump* OpenShardChatWindow() {
    if (CShardChatGump* open = FindShardChatGump(); open != nullptr) {
        open->BringToFront(false);
        if (open->minimized != 0) open->RestoreWithPanel();
        CGump::ClampToScreen(open);
        // Clamping can move the window without its panel, so the panel is placed again even if
        // restoring has just done it.
        open->PlacePanel();
        return open;
    }
    auto* window = new CShardChatGump(GetScreenWidth() / 2, 0);
    CGump::Attach(window, nullptr);
    return window;
}

void ShowShardChatLine(int32_t contact) {
    RosterRecord* records = ShardChatRoster();
    if (contact < 0 || contact >= kRosterRecords) return;
    // 2. Only with the window open.
    CShardChatGump* window = FindShardChatGump();
    // With the window closed nothing below runs, so the line neither makes its contact current nor
    // marks it unread.
    if (window == nullptr) return;
    RosterRecord& record = records[contact];
    // 3. The first line while none is current makes its contact current; another's line is unread.
    if (ShardChatContact == nullptr && record.index >= 0) {
        // With no contact current, a line for contact 3 makes 3 current and shows its
        // conversation. A following line for contact 5 only marks 5 unread, and the view stays on
        // 3.
        record.current = 1;
        record.unread = 0;
        ShardChatContact = &record;
        window->ShowContact(contact);
    } else if (ShardChatContact != &record) {
        record.unread = 1;
    }
    // Worked out after the branch above, which may just have made this contact current.
    const bool current = ShardChatContact == &record;
    // 4. A window that showed nothing starts at the conversation's oldest line.
    if (window->firstVisible == nullptr && current && window->contactIndex == contact)
        window->firstVisible = window->ring->head;
    // 5. Minimised: only the mark.
    if (window->minimized != 0) {
        // Any contact's line sets the mark, not only the current one's.
        window->MarkNewMessage();
    } else if (current && window->contactIndex == contact) {
        // 6. The view follows unless locked.
        if (!window->ScrollLocked()) window->ScrollToBottom();
        // Done even when the view is locked, since the conversation has grown and the thumb's
        // place in it has changed.
        window->SyncThumb();
        window->Redraw();
    }
    // 7. The panel.
    RedrawShardChatContacts();
}

void ShardChatConversationsEmptied() {
    CShardChatGump* window = FindShardChatGump();
    if (window == nullptr) return;
    // The entry it pointed to is no longer part of the conversation and must not be drawn. The
    // ring and contact index stay, so the next line for the same current contact starts the view
    // again from the ring's head.
    window->firstVisible = nullptr;
    window->offset = 0;
    window->SyncThumb();
    window->Redraw();
}

// Searches the top-level list, as the panel is a window of its own, and stops after the first one
// found.
void RedrawShardChatContacts() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (!gump->IsShardChatContactsGump()) continue;
        static_cast<CShardChatContactsGump*>(gump)->RedrawContacts();
        return;
    }
}

// ---- Buttons ----

void ShardChatContactsToggle(CGump* window) {
    CShardChatGump* chat = AsShardChat(window);
    if (chat == nullptr || chat->panel == nullptr || !IsValidObject(chat->panel)) return;
    CShardChatContactsGump* panel = chat->panel;
    // Works on the panel's own flag, which MinimizeWithPanel later reads to remember the player's
    // choice.
    const bool hide = panel->minimized == 0;
    panel->minimized = hide ? 1 : 0;
    if (!hide) chat->PlacePanel();
    if (chat->contactsToggle != nullptr)
        chat->contactsToggle->artId = chat->contactsToggle->pressedArt = hide ? kChatToggleHiddenArt : kChatToggleShownArt;
}

void ShardChatMinimizeWithPanel(CGump* window) {
    if (CShardChatGump* chat = AsShardChat(window); chat != nullptr) chat->MinimizeWithPanel();
}

void ShardChatSelectContact(CGump* panelGump) {
    if (panelGump == nullptr || !IsValidObject(panelGump) || !panelGump->IsShardChatContactsGump()) return;
    auto* panel = static_cast<CShardChatContactsGump*>(panelGump);
    const int32_t index = panel->commandId;
    if (index < 0 || index >= kRosterRecords) return;
    RosterRecord* records = ShardChatRoster();
    RosterRecord& chosen = records[index];
    // A freed record can't be chosen, and choosing the current contact again leaves the scroll
    // position and lock alone.
    if (chosen.index < 0 || ShardChatContact == &chosen) return;
    // The old flag is cleared before the new one is set, so the two contacts are never both marked
    // current.
    if (ShardChatContact != nullptr) ShardChatContact->current = 0;
    chosen.current = 1;
    chosen.unread = 0;
    ShardChatContact = &chosen;
    if (CShardChatGump* window = panel->chatWindow; window != nullptr && IsValidObject(window)) {
        window->ShowContact(index);
        // A lock set while reading the former conversation is released, so new lines in this one
        // are followed.
        window->SetScrollLock(false);
        window->ScrollToBottom();
        window->SyncThumb();
        window->Redraw();
    }
    // Needed even without a chat window, because the current and unread marks of the rows have
    // changed.
    panel->RedrawContacts();
}
