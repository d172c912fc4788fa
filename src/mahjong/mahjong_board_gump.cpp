// The mahjong board window: construction with its pieces' windows, the drawing of the board surface (sticks
// and name plates), the mouse on the board, the close confirmation, point transfers and the open board.
#include "mahjong/mahjong_board_gump.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/windows1252.h"
#include "chat/html_base_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/mouse_input.h"
#include "gumps/toggle_control.h"
#include "mahjong/mahjong_dealer_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "mahjong/mahjong_text_gump.h"
#include "net/target_cursor.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/dice_gump.h"
#include "world/player.h"

namespace {

/// The one open board (program lifetime; set while a board exists).
CMahjongBoardGump* g_board = nullptr;

/// The pointer shown while a targeting mode is up.
constexpr int kTargetCursor = 19;
/// The dice on the board.
constexpr int32_t kDiceCount = 2;
/// The id the close confirmation reports with its OK.
constexpr int32_t kConfirmDialogId = 1;

// Where the sticks and name plates lie, from the board art's size (W x H) and a stick's (w x h).
constexpr int32_t kEdge = 152;
constexpr int32_t kStickStart = 235;
constexpr int32_t kStickFar = 236;
constexpr int32_t kPlateNear = 234;
constexpr int32_t kPlateFar = 413;

/// The dice's double click: a roll, asked of the server, for a seated player.
void RollDice(CDiceGump*) {
    Mahjong::CMahjongGame* game = GetMahjongGame();
    if (game != nullptr && game->IsPlayerSeated()) game->SendDieRoll();
}

/// A participant's name as shown on a plate: 8-bit text read through the code page.
std::u16string WideName(const char* name, size_t bytes) {
    std::u16string out;
    for (size_t i = 0; i < bytes && name[i] != '\0'; ++i)
        out += Windows1252::ToUnicode(static_cast<uint8_t>(name[i]));
    return out;
}

}  // namespace

CMahjongBoardGump::CMahjongBoardGump(uint32_t gameSerial) : CGump(kX, kY, 0, nullptr, 1, kSize, kSize) {
    kindName = "mahjong board gump";
    if (g_board == nullptr) g_board = this;
    // 1. One surface for the board art, the sticks and the plates.
    MakeSurface(0, width, height);
    // 2. The game, the text window, the dealer window and the own-option switch.
    game = new Mahjong::CMahjongGame(gameSerial);
    textWindow = new CMahjongTextGump(this);
    dealerWindow = new CMahjongDealerGump(this);
    ownOption = new CToggleControl(kSwitchX, kSwitchY, this, kSwitchOffArt, kSwitchOnArt, 0, 0, nullptr, 0, 0, 0);
    ownOption->tooltipId = kSwitchTooltip;
    CGump::Attach(ownOption, this);
    // 3. The pieces' windows, the dice and the indicators, all children of the board.
    for (const auto& tile : game->tiles) new CMahjongTileGump(tile.get(), this);
    diceWindow = new CDiceGump(kDiceX, kDiceY, kDiceCount);
    diceWindow->tooltipId = kDiceTooltip;
    diceWindow->onActivate = RollDice;
    CGump::Attach(diceWindow, this);
    new CMahjongDealerIndicatorGump(&game->dealerIndicator, this);
    auto* wallBreak = new CMahjongWallBreakIndicatorGump(&game->wallBreakIndicator, this);
    wallBreak->tooltipId = kWallBreakTooltip;
    // 4. The first picture.
    Refresh();
}

CMahjongBoardGump::~CMahjongBoardGump() {
    // 1. A seat-picking mode ends with the board it picks on.
    EndMahjongDealerMode();
    if (g_board == this) g_board = nullptr;
    // 2. The dealer window goes with the board; it must not destroy the board a second time.
    if (dealerWindow != nullptr) {
        CMahjongDealerGump* dealer = dealerWindow;
        dealerWindow = nullptr;
        dealer->board = nullptr;
        delete dealer;
    }
    if (diceWindow != nullptr) {
        delete diceWindow;
        diceWindow = nullptr;
    }
    // 3. A game still held tells the server that the player left; it takes its pieces' windows along.
    if (game != nullptr) {
        Mahjong::CMahjongGame* held = TakeGame();
        held->SendQuit();
        DeleteMahjongGame(held);
    }
    // The text window is destroyed with the children; it must not reach back into a board that is gone.
    if (textWindow != nullptr) textWindow->board = nullptr;
    textWindow = nullptr;
    ownOption = nullptr;
}

Mahjong::CMahjongGame* CMahjongBoardGump::TakeGame() {
    Mahjong::CMahjongGame* taken = game;
    game = nullptr;
    return taken;
}

void DeleteMahjongGame(Mahjong::CMahjongGame* game) {
    if (game == nullptr) return;
    // The score drag points at the game: it goes first.
    if (game->scoreDrag != nullptr) delete game->scoreDrag;
    delete game;
}

// ---- Drawing ----

void CMahjongBoardGump::Refresh() {
    DrawBoard();
    if (game == nullptr) return;
    if (diceWindow != nullptr) {
        diceWindow->SetDie(0, game->die1, false);
        diceWindow->SetDie(1, game->die2, true);
    }
    if (dealerWindow != nullptr) dealerWindow->SetSwitches(game->options);
    if (ownOption != nullptr) {
        const Mahjong::CMahjongParticipant* own = game->GetOwnParticipant();
        ownOption->isOn = own != nullptr && (own->options & 1) != 0 ? 1 : 0;
        ownOption->Redraw();
    }
}

void CMahjongBoardGump::DrawBoard() {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) return;
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    uint16_t* const pixels = surface->Pixels();
    const GumpRect all{0, 0, surface->width, surface->height};
    // 1. The board.
    const GumpArtSize board = GumpArtSizeOf(kBoardArt);
    DrawGumpArt(CopySpanTransparent, kBoardArt, 0, 0, pixels, surface->width, surface->height);
    // 2. Three sticks on each side, the bottom three the local player's.
    const GumpArtSize stick = GumpArtSizeOf(kStickArt);
    for (int n = 3, a = 0; n >= 1; --n, ++a) {
        const struct {
            int x, y, orientation;
        } sticks[4] = {
            {board.width - n * stick.width - kStickFar, kEdge, 2},
            {a * stick.width + kStickStart, board.height - stick.height - kEdge, 0},
            {kEdge, a * stick.width + kStickStart, 3},
            {board.width - stick.height - kEdge - 1, board.height - n * stick.width - kStickFar, 1},
        };
        for (const auto& s : sticks)
            DrawGumpArtOriented(CopySpanTransparent, kStickArt, all, s.x, s.y, pixels, surface->width,
                                surface->height, s.orientation);
    }
    // 3. The plates need the Unicode fonts; without them the board shows none.
    if (!AreUnicodeFontsLoaded()) LoadUnicodeFonts();
    if (!AreUnicodeFontsLoaded()) return;
    const int savedFont = GetUnicodeFont();
    SetUnicodeFont(kPlateFont);
    int ignoredWidth = 0;
    int line = 0;
    int top = 0;
    MeasureUnicodeText(u"[Ag]", &ignoredWidth, &line, &top);
    line = std::max(line, 1);
    std::vector<uint16_t> plate(static_cast<size_t>(kPlateWidth) * line);
    const GumpRect plateClip{0, 0, kPlateWidth, line};
    for (int seat = 0; seat < 4; ++seat) {
        // 4. The plate: the score at the left, the name at the right.
        std::fill(plate.begin(), plate.end(), uint16_t{0});
        const PlateTexts texts = PlateTextsFor(seat);
        DrawUnicodeText(plate.data(), kPlateWidth, texts.score.c_str(), 0, 0, kPlateColour, plateClip);
        const int nameX = kPlateWidth - GetUnicodeTextWidth(texts.name.c_str());
        DrawUnicodeText(plate.data(), kPlateWidth, texts.name.c_str(), nameX, 0, texts.nameColour, plateClip);
        // 5. Turned to face its seat.
        const struct {
            int x, y;
        } places[4] = {
            {kEdge, 4 * stick.width + kPlateNear},
            {4 * stick.width + kPlateNear, board.height - line - kEdge},
            {board.width - line - kEdge, board.height - 4 * stick.width - kPlateFar},
            {board.width - 4 * stick.width - kPlateFar, kEdge},
        };
        BlitSurfaceOriented(CopySpanTransparent, plate.data(), all, kPlateWidth, line, places[seat].x,
                            places[seat].y, pixels, surface->width, surface->height, (seat + 3) % 4);
    }
    SetUnicodeFont(savedFont);
}

CMahjongBoardGump::PlateTexts CMahjongBoardGump::PlateTextsFor(int seat) const {
    PlateTexts texts;
    const Mahjong::CMahjongParticipant* sitter =
        game != nullptr ? game->FindParticipantBySeat(static_cast<uint8_t>(seat)) : nullptr;
    // The score: the own one always while seated, the others' only with game option bit 0.
    const bool showScore = sitter != nullptr && ((seat == 1 && game->IsPlayerSeated()) || (game->options & 1) != 0);
    if (showScore) {
        for (const char c : std::to_string(sitter->score)) texts.score += static_cast<char16_t>(c);
    } else {
        texts.score = u"----";
    }
    if (sitter != nullptr && sitter->role == Mahjong::kRoleDealer) texts.nameColour = kDealerColour;
    if (sitter == nullptr || sitter->serial == 0) {
        texts.name = u"[---]";
        return texts;
    }
    const std::u16string name = WideName(sitter->name, sizeof(sitter->name));
    if ((sitter->flags & 1) != 0) {
        texts.name = name.empty() ? u"[???]" : u"[" + name + u"]";
    } else {
        texts.name = name.empty() ? u"???" : name;
    }
    return texts;
}

// ---- The mouse ----

bool CMahjongBoardGump::IsOnOwnSticks(int px, int py) const {
    const GumpArtSize stick = GumpArtSizeOf(kStickArt);
    const int boardHeight = GumpArtHeight(kBoardArt);
    return px > kPlateNear && px <= 3 * stick.width + kPlateNear && py >= boardHeight - stick.height - kEdge &&
           py <= boardHeight - kEdge - 1;
}

int CMahjongBoardGump::BringToFront(bool keepFocus) {
    const int raised = CGump::BringToFront(keepFocus);
    if (dealerWindow != nullptr) dealerWindow->CGump::BringToFront(keepFocus);
    return raised;
}

void CMahjongBoardGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressX = px;
    pressY = py;
    pressed = 1;
    dragStarted = 0;
}

void CMahjongBoardGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    // A press on the own sticks waits for a pull of more than 4 pixels: then the points are handed out.
    if (IsOnOwnSticks(pressX, pressY) && game != nullptr && game->IsPlayerSeated()) {
        if (std::abs(px - pressX) <= kDragDistance && std::abs(py - pressY) <= kDragDistance) return;
        pressed = 0;
        ReleaseCaptureIfGump(this);
        BeginScoreTransfer();
        return;
    }
    dragStarted = 1;
    GumpRect area;
    MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void CMahjongBoardGump::OnLeftUp(int, int) {
    // A seat-picking mode takes the click (its answer reads the pointer's place on the board).
    const GumpHandle self(this);
    if (IsTargetCursorActive()) {
        if (TargetCursorAnswer answer = GetTargetCursorAnswer(); answer != nullptr) answer(g_player);
    }
    if (self.Get() == nullptr) return;
    pressed = 0;
    dragStarted = 0;
    ReleaseCaptureIfGump(this);
}

void CMahjongBoardGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    // One confirmation at a time: a second right click brings the open one forward.
    if (CGump* open = Confirmation(); open != nullptr) {
        open->BringToFront(false);
        return;
    }
    CWideString text;
    CliLocLookup(text, kConfirmText);
    auto* confirmation = new OkCancelGump(this, kConfirmX, kConfirmY, kConfirmWidth, kConfirmHeight,
                                          kConfirmDialogId, text.c_str(), 0);
    confirmationHandle = confirmation;
}

bool CMahjongBoardGump::OnDialogResult(int, int, int) {
    // The confirmation's OK: the board ends (its end tells the server), the confirmation with it.
    confirmationHandle.Reset();
    delete this;
    return false;
}

CWideString CMahjongBoardGump::GetTooltipText(int px, int py) {
    CWideString text;
    if (IsOnOwnSticks(px, py)) CliLocLookup(text, kSticksTooltip);
    return text;
}

void CMahjongBoardGump::OnMouseOver(int, int) {
    if (IsTargetCursorActive()) {
        SetCursorType(kTargetCursor);
    } else {
        GetGumpBoundary().setDefaultCursor(0);
    }
}

void CMahjongBoardGump::OnChildKey(CGump* child) {
    if (child != ownOption || ownOption == nullptr || game == nullptr) return;
    if (game->IsPlayerSeated()) game->SendPlayerOptions(ownOption->isOn != 0);
}

// ---- Point transfer ----

void CMahjongBoardGump::BeginScoreTransfer() {
    const Mahjong::CMahjongParticipant* own = game != nullptr ? game->GetOwnParticipant() : nullptr;
    if (own == nullptr) return;
    int mx = 0;
    int my = 0;
    GetMousePosition(&mx, &my);
    const int32_t largest = static_cast<int32_t>(std::min<uint32_t>(own->score, INT32_MAX));
    auto* amount = new CMahjongStackGump(mx, my, largest);
    amount->x -= amount->width / 2;
    amount->y -= amount->height / 2;
    CGump::Attach(amount, nullptr);
    HoldAtCentre(amount);
    amount->pressed = 1;
}

void CMahjongBoardGump::CreateScoreDrag(int32_t amount) {
    if (amount == 0 || game == nullptr) return;
    int mx = 0;
    int my = 0;
    GetMousePosition(&mx, &my);
    CMahjongScoreDragGump* drag = game->scoreDrag;
    if (drag == nullptr) {
        drag = new CMahjongScoreDragGump(game, amount);
        CGump::Attach(drag, nullptr);
    }
    drag->x = mx - drag->width / 2;
    drag->y = my - drag->height / 2;
    drag->BringToFront(false);
    HoldAtCentre(drag);
    drag->pressed = 1;
}

void CMahjongBoardGump::HoldAtCentre(CGump* window) {
    window->pressX = window->width / 2;
    window->pressY = window->height / 2;
    SetMouseCaptureGump(window);
}

// ---- The open board ----

CMahjongBoardGump* GetMahjongBoardGump() { return g_board; }

void OpenMahjongBoard(uint32_t gameSerial) {
    if (g_board != nullptr) return;
    auto* board = new CMahjongBoardGump(gameSerial);
    g_board = board;
    CGump::Attach(board, nullptr);
}

void CloseMahjongBoard() {
    CMahjongBoardGump* board = g_board;
    if (board == nullptr) return;
    // The game goes first, so the board's end has nothing to quit.
    DeleteMahjongGame(board->TakeGame());
    delete board;
}

Mahjong::CMahjongGame* GetMahjongGame() { return g_board != nullptr ? g_board->game : nullptr; }
