// The mahjong piece windows (tile, dealer indicator, wall-break indicator) and the point-transfer windows
// (the amount and the dragged sticks).
#include "mahjong/mahjong_piece_gumps.h"

#include <algorithm>
#include <climits>

#include "assets/legacy/localisation.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_handle.h"
#include "gumps/mouse_input.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_dealer_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_geometry.h"
#include "platform/clock.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

/// A piece window's size for an art in a piece orientation: turned a quarter in orientations 0 and 2, the
/// width raised to a multiple of 8.
GumpArtSize TurnedSize(int32_t art, uint8_t orientation) {
    GumpArtSize size = GumpArtSizeOf(art);
    if (orientation % 2 == 0) std::swap(size.width, size.height);
    size.width = GumpStride(std::max(size.width, 1));
    size.height = std::max(size.height, 1);
    return size;
}

/// Paints a piece's art turned for the window: the window orientation is the piece's less one (mod 4).
void PaintTurned(CIconGump& window, int32_t art, uint8_t orientation) {
    const GumpArtSize size = TurnedSize(art, orientation);
    window.MakeIconSurface(size.width, size.height);
    GumpSurface* surface = window.CurrentSurface();
    if (surface == nullptr) return;
    DrawGumpArtOriented(CopySpanTransparent, art, GumpRect{0, 0, surface->width, surface->height}, 0, 0,
                        surface->Pixels(), surface->width, surface->height, (orientation + 3) % 4);
}

/// The press bookkeeping that the pieces share with the icon, without raising the window.
void RecordPress(CIconGump& window, int px, int py) {
    window.pressX = px;
    window.pressY = py;
    window.pressed = 1;
    if (window.clickState == 1) {
        window.clickState = 2;
    } else {
        window.clickState = 1;
        window.firstClickTime = Platform::TickMs();
    }
}

/// A pressed piece that the pointer moved: raised and carried with the pointer, kept on the screen.
bool DragPiece(CIconGump& window, int px, int py) {
    if (window.pressed == 0 || (px == window.pressX && py == window.pressY)) return false;
    window.BringToFront(false);
    CGump::MoveClamped(&window, px - window.pressX, py - window.pressY, true, nullptr, true);
    return true;
}

/// The icon's release (a double click runs `Activate`) with the capture let go; true when the window still
/// lives and had been pressed, so that its drop may act.
bool ReleasePiece(CIconGump& window, int px, int py) {
    const GumpHandle self(&window);
    const bool wasPressed = window.pressed != 0;
    window.CIconGump::OnLeftUp(px, py);
    if (self.Get() == nullptr) return false;
    ReleaseCaptureIfGump(&window);
    return wasPressed;
}

Mahjong::Position WindowPlace(const CGump& window) {
    return Mahjong::Position{static_cast<int16_t>(std::clamp(window.x, INT16_MIN + 0, INT16_MAX + 0)),
                             static_cast<int16_t>(std::clamp(window.y, INT16_MIN + 0, INT16_MAX + 0)), 0};
}

/// The window's place snapped for an indicator (step 1, kept on the board).
Mahjong::Position SnappedIndicatorPlace(const CGump& window, Mahjong::PieceSize size, uint8_t orientation) {
    Mahjong::Position place = WindowPlace(window);
    MahjongSnapPiece(size, orientation, 1, 1, place);
    return place;
}

}  // namespace

// ---- Tile ----

CMahjongTileGump::CMahjongTileGump(Mahjong::CMahjongTile* piece, CGump* board)
    : CIconGump(piece != nullptr ? piece->position.x : 0, piece != nullptr ? piece->position.y : 0), tile(piece) {
    kindName = "mahjong tile gump";
    if (tile != nullptr) tile->window = this;
    if (board != nullptr) CGump::Attach(this, board);
    Redraw();
}

CMahjongTileGump::~CMahjongTileGump() {
    if (tile != nullptr && tile->window == this) tile->window = nullptr;
}

void CMahjongTileGump::Redraw() {
    BringToFront(false);
    if (tile == nullptr) return;
    // 1. A new place slides there from where the window stands (a slide toward it already keeps going).
    const int32_t toX = tile->position.x;
    const int32_t toY = tile->position.y;
    const bool moved = toX != x || toY != y;
    if ((moved && sliding == 0) || (sliding != 0 && (toX != slideToX || toY != slideToY))) {
        sliding = 1;
        slideStart = Platform::TickMs();
        slideFromX = x;
        slideFromY = y;
        slideToX = toX;
        slideToY = toY;
        slideToLevel = tile->position.level;
    }
    // 2. The face when face up, the back otherwise, turned.
    const int32_t art = tile->IsFaceUp() ? kBackArt + tile->face : kBackArt;
    PaintTurned(*this, art, tile->orientation);
    // 3. The wall-break indicator stays above the tiles.
    Mahjong::CMahjongGame* game = GetMahjongGame();
    if (game != nullptr && game->wallBreakIndicator.window != nullptr)
        game->wallBreakIndicator.window->BringToFront(false);
}

void CMahjongTileGump::StepSlide(uint32_t now) {
    if (sliding == 0) return;
    const uint32_t elapsed = now - slideStart;
    if (elapsed >= kSlideMs) {
        x = slideToX;
        y = slideToY;
        sliding = 0;
        return;
    }
    const auto along = [elapsed](int32_t from, int32_t to) {
        return from + static_cast<int32_t>(int64_t{to - from} * elapsed / static_cast<int64_t>(kSlideMs));
    };
    x = along(slideFromX, slideToX);
    y = along(slideFromY, slideToY);
}

bool CMahjongTileGump::PressAllowed() const {
    const Mahjong::CMahjongGame* game = GetMahjongGame();
    return game != nullptr && tile != nullptr && game->IsPlayerSeated() && MahjongCanPickUpTile(*game, tile->id);
}

void CMahjongTileGump::Draw(const GumpRect& clip) {
    StepSlide(Platform::TickMs());
    CIconGump::Draw(clip);
}

void CMahjongTileGump::OnLeftDown(int px, int py) {
    if (!PressAllowed()) return;
    // A slide still running ends at the tile's place, so that the press measures from where the tile is.
    if (sliding != 0) {
        px += x - tile->position.x;
        py += y - tile->position.y;
        JumpToTile();
    }
    RecordPress(*this, px, py);
}

void CMahjongTileGump::OnMouseMove(int px, int py) {
    if (!PressAllowed() || pressed == 0) return;
    DragPiece(*this, px, py);
    // The window shows where the tile would land.
    Mahjong::Position placed;
    if (MahjongPlaceTile(*GetMahjongGame(), tile->id, tile->orientation, WindowPlace(*this), placed)) {
        x = placed.x;
        y = placed.y;
    }
}

void CMahjongTileGump::OnLeftUp(int px, int py) {
    // 1. The icon's release: a double click flips (through `Activate`); the capture goes.
    if (!ReleasePiece(*this, px, py) || !PressAllowed()) return;
    const GumpHandle self(this);
    // 2. The drop: back where it was only restacks; elsewhere the move is asked for.
    Mahjong::CMahjongGame* game = GetMahjongGame();
    Mahjong::Position placed;
    if (!MahjongPlaceTile(*game, tile->id, tile->orientation, WindowPlace(*this), placed)) return;
    x = placed.x;
    y = placed.y;
    if (placed.x == tile->position.x && placed.y == tile->position.y) {
        game->SortTileGumps();
        return;
    }
    game->MoveTile(tile->id, placed);
    // A move the rules allow was taken at once and the window stands there; a refused one slides back.
    if (self.Get() != nullptr && tile != nullptr && tile->position.x == placed.x && tile->position.y == placed.y)
        JumpToTile();
}

void CMahjongTileGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    if (!PressAllowed()) return;
    const GumpHandle self(this);
    GetMahjongGame()->RotateTile(tile->id);
    if (self.Get() == nullptr) return;
    JumpToTile();
    BringToFront(false);
}

void CMahjongTileGump::Activate(int, int) {
    if (!PressAllowed()) return;
    BringToFront(false);
    GetMahjongGame()->FlipTile(tile->id);
    JumpToTile();
}

void CMahjongTileGump::JumpToTile() {
    if (tile == nullptr) return;
    x = tile->position.x;
    y = tile->position.y;
    sliding = 0;
}

// ---- Dealer indicator ----

CMahjongDealerIndicatorGump::CMahjongDealerIndicatorGump(Mahjong::CDealerIndicator* piece, CGump* board)
    : CIconGump(0, 0), indicator(piece) {
    kindName = "mahjong dealer indicator gump";
    if (indicator != nullptr) indicator->window = this;
    if (board != nullptr) CGump::Attach(this, board);
    Redraw();
}

CMahjongDealerIndicatorGump::~CMahjongDealerIndicatorGump() {
    if (indicator != nullptr && indicator->window == this) indicator->window = nullptr;
}

void CMahjongDealerIndicatorGump::Redraw() {
    if (indicator == nullptr) return;
    x = indicator->position.x;
    y = indicator->position.y;
    PaintTurned(*this, kFirstFaceArt + indicator->face, indicator->orientation);
}

bool CMahjongDealerIndicatorGump::PressAllowed() const {
    const Mahjong::CMahjongGame* game = GetMahjongGame();
    return game != nullptr && indicator != nullptr && game->IsPlayerDealer();
}

void CMahjongDealerIndicatorGump::OnLeftDown(int px, int py) {
    if (PressAllowed()) RecordPress(*this, px, py);
}

void CMahjongDealerIndicatorGump::OnMouseMove(int px, int py) {
    if (!PressAllowed() || pressed == 0) return;
    DragPiece(*this, px, py);
    const Mahjong::Position place = SnappedIndicatorPlace(*this, Mahjong::kDealerIndicatorSize, indicator->orientation);
    x = place.x;
    y = place.y;
}

void CMahjongDealerIndicatorGump::OnLeftUp(int px, int py) {
    if (!ReleasePiece(*this, px, py) || !PressAllowed()) return;
    const Mahjong::Position place = SnappedIndicatorPlace(*this, Mahjong::kDealerIndicatorSize, indicator->orientation);
    Mahjong::CMahjongGame* game = GetMahjongGame();
    if (place.x == indicator->position.x && place.y == indicator->position.y) {
        game->SortTileGumps();
    } else {
        game->MoveDealerIndicator(place.x, place.y);
    }
}

void CMahjongDealerIndicatorGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    if (PressAllowed()) GetMahjongGame()->RotateDealerIndicator();
}

void CMahjongDealerIndicatorGump::Activate(int, int) {
    if (PressAllowed()) GetMahjongGame()->CycleDealerFace();
}

CWideString CMahjongDealerIndicatorGump::GetTooltipText(int, int) {
    CWideString text;
    if (indicator == nullptr) return text;
    // Face 1 is the first text and face 0 the last: (face - 1) mod 4.
    CliLocLookup(text, kFirstTooltip + (indicator->face + 3) % 4);
    return text;
}

// ---- Wall-break indicator ----

CMahjongWallBreakIndicatorGump::CMahjongWallBreakIndicatorGump(Mahjong::CWallBreakIndicator* piece, CGump* board)
    : CIconGump(0, 0), indicator(piece) {
    kindName = "mahjong wall break indicator gump";
    const GumpArtSize size = GumpArtSizeOf(kArt);
    MakeIconSurface(GumpStride(std::max(size.width, 1)), std::max(size.height, 1));
    if (GumpSurface* surface = CurrentSurface(); surface != nullptr)
        DrawGumpArt(CopySpanTransparent, kArt, 0, 0, surface->Pixels(), surface->width, surface->height);
    if (indicator != nullptr) indicator->window = this;
    if (board != nullptr) CGump::Attach(this, board);
    Redraw();
}

CMahjongWallBreakIndicatorGump::~CMahjongWallBreakIndicatorGump() {
    if (indicator != nullptr && indicator->window == this) indicator->window = nullptr;
}

void CMahjongWallBreakIndicatorGump::Redraw() {
    if (indicator == nullptr) return;
    x = indicator->position.x;
    y = indicator->position.y;
}

bool CMahjongWallBreakIndicatorGump::PressAllowed() const {
    const Mahjong::CMahjongGame* game = GetMahjongGame();
    return game != nullptr && indicator != nullptr && game->IsPlayerDealer();
}

void CMahjongWallBreakIndicatorGump::OnMouseMove(int px, int py) {
    if (!PressAllowed()) return;
    CIconGump::OnMouseMove(px, py);
    const Mahjong::Position place = SnappedIndicatorPlace(*this, Mahjong::kWallBreakIndicatorSize, 0);
    x = place.x;
    y = place.y;
}

void CMahjongWallBreakIndicatorGump::OnLeftUp(int px, int py) {
    if (!ReleasePiece(*this, px, py) || !PressAllowed()) return;
    const Mahjong::Position place = SnappedIndicatorPlace(*this, Mahjong::kWallBreakIndicatorSize, 0);
    Mahjong::CMahjongGame* game = GetMahjongGame();
    if (place.x == indicator->position.x && place.y == indicator->position.y) {
        game->SortTileGumps();
    } else {
        game->SendMoveWallBreakIndicator(place);
    }
}

void CMahjongWallBreakIndicatorGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    BringToFront(false);
}

void CMahjongWallBreakIndicatorGump::Activate(int, int) { BringToFront(false); }

// ---- Score drag ----

CMahjongScoreDragGump::CMahjongScoreDragGump(Mahjong::CMahjongGame* owningGame, int32_t points)
    : CIconGump(0, 0), game(owningGame), amount(points) {
    kindName = "mahjong score drag gump";
    const GumpArtSize stick = GumpArtSizeOf(kStickArt);
    MakeIconSurface(GumpStride(std::max(3 * stick.width, 1)), std::max(stick.height, 1));
    if (GumpSurface* surface = CurrentSurface(); surface != nullptr) {
        for (int i = 0; i < 3; ++i)
            DrawGumpArt(CopySpanTransparent, kStickArt, i * stick.width, 0, surface->Pixels(), surface->width,
                        surface->height);
    }
    if (game != nullptr) game->scoreDrag = this;
}

CMahjongScoreDragGump::~CMahjongScoreDragGump() {
    if (game != nullptr && game->scoreDrag == this) game->scoreDrag = nullptr;
}

void CMahjongScoreDragGump::OnLeftUp(int px, int py) {
    const GumpHandle self(this);
    CIconGump::OnLeftUp(px, py);
    if (self.Get() == nullptr) return;
    ReleaseCaptureIfGump(this);
    // The release point on the board picks the seat; the own side, the strips and the centre pick none.
    CMahjongBoardGump* board = GetMahjongBoardGump();
    if (board != nullptr && board->game == game && game != nullptr) {
        int sx = px;
        int sy = py;
        LocalToScreen(this, sx, sy);
        ScreenToLocal(board, sx, sy);
        const int32_t seat = MahjongSeatOfRegion(MahjongRegionAt(sx, sy));
        if (seat >= 0) game->SendTransferPoints(static_cast<uint8_t>(seat), static_cast<uint32_t>(amount));
    }
    delete this;
}

// ---- Amount ----

CMahjongStackGump::CMahjongStackGump(int32_t gx, int32_t gy, int32_t largest) : CStackGump(gx, gy, nullptr) {
    kindName = "stack gump";
    maxAmount = std::max(largest, 0);
}

CMahjongStackGump::~CMahjongStackGump() = default;

void CMahjongStackGump::Accept() {
    // The window ends first: its close lets go of the pointer, which the sticks then take.
    const int32_t chosen = amount;
    OnRightUp(0, 0);  // the window is gone after this line
    if (CMahjongBoardGump* board = GetMahjongBoardGump(); board != nullptr) board->CreateScoreDrag(chosen);
}
