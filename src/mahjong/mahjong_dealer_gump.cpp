// The mahjong dealer window: its buttons and switches, its place beside the board, and the modes that pick
// a seat on the board for a new dealer or a player to remove.
#include "mahjong/mahjong_dealer_gump.h"

#include <algorithm>

#include "assets/legacy/localisation.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/mouse_input.h"
#include "gumps/toggle_control.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_geometry.h"
#include "net/target_cursor.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_text.h"

namespace {

/// What the next click on the board picks a seat for (one mode at a time, for the one board).
CMahjongDealerGump::Mode g_mode = CMahjongDealerGump::Mode::None;

/// The game when the local player deals at the open board, else null.
Mahjong::CMahjongGame* DealerGame() {
    Mahjong::CMahjongGame* game = GetMahjongGame();
    return game != nullptr && game->IsPlayerDealer() ? game : nullptr;
}

CMahjongDealerGump* AsDealer(CGump* window) {
    return window != nullptr && IsValidObject(window) ? dynamic_cast<CMahjongDealerGump*>(window) : nullptr;
}

void OnBuildWall(CGump*) {
    if (Mahjong::CMahjongGame* game = DealerGame()) game->SendBuildWall();
}

void OnResetScores(CGump*) {
    if (Mahjong::CMahjongGame* game = DealerGame()) game->SendResetScores();
}

void OnTransferDealer(CGump* window) {
    CMahjongDealerGump* dealer = AsDealer(window);
    if (dealer != nullptr && DealerGame() != nullptr) dealer->BeginMode(CMahjongDealerGump::Mode::TransferDealer);
}

void OnKickPlayer(CGump* window) {
    CMahjongDealerGump* dealer = AsDealer(window);
    if (dealer != nullptr && DealerGame() != nullptr) dealer->BeginMode(CMahjongDealerGump::Mode::KickPlayer);
}

constexpr ButtonCallback kButtonActions[4] = {OnBuildWall, OnResetScores, OnTransferDealer, OnKickPlayer};

}  // namespace

CMahjongDealerGump::CMahjongDealerGump(CMahjongBoardGump* ownerBoard)
    : CGump(0, 0, 0, nullptr, 1, GumpArtWidth(kBackgroundArt), GumpArtHeight(kBackgroundArt)), board(ownerBoard) {
    kindName = "mahjong board gump";
    MakeSurface(0, std::max(width, 1), std::max(height, 1));
    if (board != nullptr) {
        x = board->x + board->width;
        y = board->y;
    }
    // 1. The four buttons with their labels.
    for (int i = 0; i < 4; ++i) {
        auto* button = new CButtonGumpLabeled(kButtonX, kButtonY[i], this, CButtonGump::kPush, 0, kButtonActions[i],
                                              kButtonArt, kButtonPressedArt, 0);
        button->hoverArt = kButtonHoverArt;
        button->SetLabelFromCliloc(kButtonLabel[i]);
        button->SetLabelHue(kLabelColour);
        button->tooltipId = kButtonTooltip[i];
        CGump::Attach(button, this);
        buttons[i] = button;
    }
    // 2. The two switches of the game options; their labels are painted on the background.
    CToggleControl* switches[2] = {};
    for (int i = 0; i < 2; ++i) {
        switches[i] = new CToggleControl(kSwitchX, kSwitchY[i], this, kSwitchOffArt, kSwitchOnArt, 0, 0, nullptr, 0, 0, 0);
        switches[i]->tooltipId = kSwitchTooltip[i];
        CGump::Attach(switches[i], this);
    }
    showScores = switches[0];
    secondOption = switches[1];
    Redraw();
    CGump::Attach(this, nullptr);
}

CMahjongDealerGump::~CMahjongDealerGump() {
    EndMahjongDealerMode();
    // The board goes with its dealer window; it must not destroy this window a second time.
    if (board != nullptr) {
        CMahjongBoardGump* owner = board;
        board = nullptr;
        owner->dealerWindow = nullptr;
        delete owner;
    }
}

void CMahjongDealerGump::Redraw() {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) return;
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, surface->Pixels(), surface->width, surface->height);
    const GumpRect all{0, 0, surface->width, surface->height};
    for (int i = 0; i < 2; ++i) {
        CWideString label;
        CliLocLookup(label, kSwitchLabel[i]);
        DrawUnicodeText(surface->Pixels(), surface->width, label.c_str(), kSwitchLabelX, kSwitchY[i],
                        kSwitchLabelColour, all);
    }
}

void CMahjongDealerGump::SetSwitches(uint32_t gameOptions) {
    const uint8_t states[2] = {static_cast<uint8_t>(gameOptions & 1), static_cast<uint8_t>((gameOptions >> 1) & 1)};
    CToggleControl* switches[2] = {showScores, secondOption};
    for (int i = 0; i < 2; ++i) {
        if (switches[i] == nullptr) continue;
        switches[i]->isOn = states[i];
        switches[i]->Redraw();
    }
}

// ---- Place and stacking ----

void CMahjongDealerGump::SaveUnder(const GumpRect& clip) {
    // Every frame: shown only to the dealer, beside the board's right edge.
    visible = DealerGame() != nullptr ? 1 : 0;
    if (board != nullptr) {
        x = board->x + board->width;
        y = board->y;
    }
    CGump::SaveUnder(clip);
}

int CMahjongDealerGump::BringToFront(bool keepFocus) {
    const int raised = CGump::BringToFront(keepFocus);
    if (board != nullptr) board->CGump::BringToFront(keepFocus);
    return raised;
}

bool CMahjongDealerGump::HitTest(int px, int py) { return visible != 0 && CGump::HitTest(px, py); }

// ---- The mouse ----

void CMahjongDealerGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressX = px;
    pressY = py;
    pressed = 1;
}

void CMahjongDealerGump::OnMouseMove(int px, int py) {
    if (pressed == 0 || board == nullptr) return;
    // The board moves and this window keeps to its edge at once, so the next move measures from there.
    GumpRect area;
    MoveClamped(board, px - pressX, py - pressY, true, &area, true);
    x = board->x + board->width;
    y = board->y;
}

void CMahjongDealerGump::OnLeftUp(int, int) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
}

void CMahjongDealerGump::OnRightUp(int px, int py) {
    ReleaseCaptureIfGump(this);
    if (board != nullptr) board->OnRightUp(px, py);
}

void CMahjongDealerGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

void CMahjongDealerGump::OnChildKey(CGump* child) {
    Mahjong::CMahjongGame* game = DealerGame();
    if (game == nullptr || child == nullptr) return;
    if (child == showScores) {
        game->SetShowScoresOption(showScores->isOn != 0);
    } else if (child == secondOption) {
        game->SetSecondGameOption(secondOption->isOn != 0);
    }
}

// ---- Picking a seat ----

void CMahjongDealerGump::BeginMode(Mode mode) {
    g_mode = mode;
    BeginTargetCursor(kTargetKind, MahjongDealerTargetAnswer);
}

int32_t MahjongSeatOfRegion(int32_t region) {
    switch (region) {
        case 4:
        case 8:
            return 0;
        case 6:
        case 10:
            return 2;
        case 7:
        case 11:
            return 3;
        default:
            return -1;
    }
}

void MahjongDealerTargetAnswer(CObj*) {
    const CMahjongDealerGump::Mode mode = g_mode;
    CMahjongBoardGump* board = GetMahjongBoardGump();
    Mahjong::CMahjongGame* game = DealerGame();
    if (board != nullptr && game != nullptr) {
        // The pointer's place on the board picks the seat; the hand strips and the own side pick none.
        int px = 0;
        int py = 0;
        GetMousePosition(&px, &py);
        CGump::ScreenToLocal(board, px, py);
        const int32_t seat = MahjongSeatOfRegion(MahjongRegionAt(px, py));
        if (seat >= 0 && mode == CMahjongDealerGump::Mode::TransferDealer) {
            game->SendTransferDealer(static_cast<uint8_t>(seat));
        } else if (seat >= 0 && mode == CMahjongDealerGump::Mode::KickPlayer) {
            game->SendKickPlayer(static_cast<uint8_t>(seat));
        }
    }
    g_mode = CMahjongDealerGump::Mode::None;
    EndTargetCursor();
}

void EndMahjongDealerMode() {
    if (IsTargetCursorActive() && GetTargetCursorAnswer() == MahjongDealerTargetAnswer) EndTargetCursor();
    g_mode = CMahjongDealerGump::Mode::None;
}
