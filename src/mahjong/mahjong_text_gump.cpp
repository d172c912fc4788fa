// The mahjong board's text window: its layout, drawing, mouse and resizing, the return button's action, and
// the journal's calls into it.
#include "mahjong/mahjong_text_gump.h"

#include <algorithm>
#include <cstdlib>

#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "mahjong/mahjong_board_gump.h"
#include "platform/clock.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "server_windows/journal.h"
#include "server_windows/window_moves.h"

namespace {

/// The text area at construction, and its distances from the edges after a resize.
constexpr int32_t kTextLeft = 15;
constexpr int32_t kTextTop = 15;
constexpr int32_t kTextRight = 321;
constexpr int32_t kTextBottom = 315;
constexpr int32_t kTextRightGap = 55;
constexpr int32_t kTextBottomGap = 78;
/// A pull of more than this many pixels drags the board.
constexpr int32_t kDragDistance = 4;

}  // namespace

CMahjongTextGump::CMahjongTextGump(CMahjongBoardGump* ownerBoard)
    : CTextGump(BareWindow{}, kX, kY, kWidth, kHeight), board(ownerBoard) {
    ring = &GetJournal();
    // 1. Surface 0 is the picture, surface 1 keeps the background it starts from.
    MakeSurface(0, width, height);
    MakeSurface(1, width, height);
    PaintBackground();
    textLeft = kTextLeft;
    textTop = kTextTop;
    textRight = kTextRight;
    textBottom = kTextBottom;
    // 2. The thumb, and the return button below its track that shows only while the view is held.
    const int32_t returnY = kHeight - GumpArtHeight(kThumbArt);
    thumb = new CThumbGump(kThumbX, kThumbY, true, returnY, this, kThumbArt);
    CGump::Attach(thumb, this);
    scrollLock = new CButtonGump(kReturnX, returnY, this, CButtonGump::kToggle, 0, OnMahjongTextFollow, 0, kReturnArt, 0);
    scrollLock->pixelHitTest = 0;  // hidden, its place still answers
    CGump::Attach(scrollLock, this);
    if (board != nullptr) CGump::Attach(this, board);
    // 3. The newest lines.
    firstVisible = ring->head;
    offset = 0;
    ScrollToBottom();
    SyncThumb();
    Redraw();
}

CMahjongTextGump::~CMahjongTextGump() {
    if (board != nullptr && board->textWindow == this) board->textWindow = nullptr;
}

void CMahjongTextGump::PaintBackground() {
    if (surfaces.size() < 2 || surfaces[1].surface == nullptr) return;
    GumpSurface& background = *surfaces[1].surface;
    std::fill(background.pixels.begin(), background.pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, background.Pixels(), background.width, background.height);
}

void CMahjongTextGump::PlaceTextArea() {
    textLeft = kTextLeft;
    textTop = kTextTop;
    textRight = width - kTextRightGap;
    if (textRight % 2 == 0) textRight -= 1;
    textBottom = height - kTextBottomGap;
}

int32_t CMahjongTextGump::EntryHeight(const JournalEntry& entry) const { return EntryHeightInFont(entry, -1); }

void CMahjongTextGump::Redraw() {
    if (surfaces.size() < 2 || surfaces[0].surface == nullptr || surfaces[1].surface == nullptr) return;
    GumpSurface& picture = *surfaces[0].surface;
    picture.pixels = surfaces[1].surface->pixels;
    DrawVisibleLines(picture, -1);
}

void CMahjongTextGump::ResizeTo(int32_t newWidth, int32_t newHeight) {
    newWidth = GumpStride(std::max(newWidth, 1));
    newHeight = std::max(newHeight, 1);
    // 1. The thumb and the return button keep to the right and bottom edges, other children by halves.
    MoveChildrenWithEdges(*this, thumb, scrollLock, newWidth, newHeight);
    // 2. The surfaces for the new size, and the text area.
    width = newWidth;
    height = newHeight;
    stride = newWidth;
    MakeSurface(0, width, height);
    MakeSurface(1, width, height);
    PaintBackground();
    PlaceTextArea();
    // 3. Unless held, the newest lines; the thumb follows and the window is drawn.
    if (!ScrollLocked()) ScrollToBottom();
    SyncThumb();
    Redraw();
}

// ---- The mouse ----

void CMahjongTextGump::OnLeftDown(int px, int py) {
    // The window stays under the pieces; the board comes forward instead.
    if (board != nullptr) board->BringToFront(false);
    pressX = px;
    pressY = py;
    pressed = 1;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = Platform::TickMs();
    }
    repeatCounter = 1;
}

void CMahjongTextGump::OnHover() {
    if (HoverPressedWindow(pressed, repeatCounter, clickState, firstClickTime, dragging)) TrackClick(pressX, pressY);
}

void CMahjongTextGump::OnMouseMove(int px, int py) {
    GetGumpBoundary().setDefaultCursor(0);
    if (pressed == 0) return;
    if (std::abs(px - pressX) > kDragDistance || std::abs(py - pressY) > kDragDistance) {
        dragging = 1;
        clickState = 0;
    }
    if (dragging == 0 || board == nullptr) return;
    GumpRect area;
    MoveClamped(board, px - pressX, py - pressY, true, &area, true);
}

void CMahjongTextGump::OnLeftUp(int, int) { ReleasePressedWindow(*this, pressed, dragging, clickState); }

void CMahjongTextGump::OnRightUp(int px, int py) {
    ReleaseCaptureIfGump(this);
    if (board != nullptr) board->OnRightUp(px + x, py + y);
}

void CMahjongTextGump::OnWheel(int, int, int) {}

// ---- The return button and the journal ----

void OnMahjongTextFollow(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsMahjongTextGump()) return;
    auto* text = static_cast<CMahjongTextGump*>(window);
    if (text->ScrollLocked()) return;
    text->ScrollToEnd();
    text->SyncThumb();
    text->Redraw();
}

bool IsMahjongGameOpen() { return GetMahjongBoardGump() != nullptr; }

void MahjongTextWindowDropping(JournalEntry* oldest) {
    CMahjongBoardGump* open = GetMahjongBoardGump();
    CMahjongTextGump* text = open != nullptr ? open->textWindow : nullptr;
    if (text != nullptr && text->firstVisible == oldest && oldest != nullptr) text->firstVisible = oldest->next;
}

void MahjongTextWindowFollow() {
    CMahjongBoardGump* open = GetMahjongBoardGump();
    if (open != nullptr && open->textWindow != nullptr) open->textWindow->FollowNewLine();
}
