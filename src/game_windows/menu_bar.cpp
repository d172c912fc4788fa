// The menu bar: its panels, toggle and ten buttons, drawing by the toggle, dragging and closing; the pointer
// arrow: its angle, sector, place at the game area's edge, blinking picture, clicks, and the server's
// arrows by id with their pool of hidden ones.
#include "game_windows/menu_bar.h"

#include <algorithm>
#include <vector>

#include "game_windows/game_window_boundary.h"
#include "game_windows/map_gump.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/skill_gump.h"
#include "gumps/button_gump.h"
#include "gumps/context_help_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "gumps/toggle_control.h"
#include "net/game_connection.h"
#include "net/general_info_requests.h"
#include "net/login_flow.h"
#include "net/packet_codec.h"
#include "net/world_requests.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "world/direction_angle.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/player.h"

CButtonGumpLabeled* ContextHelpButton = nullptr;

namespace {

constexpr int32_t kToggleX = 5;
constexpr int32_t kToggleY = 3;
constexpr int32_t kToggleOff = 5537;
constexpr int32_t kToggleOn = 5540;
constexpr int32_t kButtonY = 1;
constexpr int32_t kFirstButtonX = 30;
constexpr int32_t kNarrowArt = 2443;
constexpr int32_t kWideArt = 2445;
constexpr uint8_t kSkillsStatusType = 5;
constexpr uint8_t kBackpackLayer = 21;

bool IsLive(const CGump* gump) { return gump != nullptr && IsValidObject(gump); }

/// The buttons in their order on the bar: art, label (a localised text; 0 for "< ? >") and action.
struct ButtonRow {
    int32_t art;
    uint32_t cliloc;
    ButtonCallback action;
};
const ButtonRow kButtonRows[10] = {
    {kNarrowArt, 3000430, OnMapButton},        {kWideArt, 3001020, OnPaperdollButton},
    {kWideArt, 3000431, OnInventoryButton},    {kWideArt, 3000129, OnJournalButton},
    {kNarrowArt, 3000130, OnMenuSkillsButton}, {kNarrowArt, 3000131, OnChatButton},
    {kNarrowArt, 3000134, OnMenuHelpButton},   {kNarrowArt, 0, OnContextHelpButton},
    {kWideArt, 1158008, OnMessageFAButton},    {kNarrowArt, 1158390, OnShardChatButton},
};

/// The buttons stand side by side from the toggle on, each where the one before it ends, and the expanded
/// bar ends with the last: its panel reaches no further, so a window wider than the buttons shows the world
/// beside the bar rather than an empty strip of panel.
int32_t ExpandedWidth() {
    int32_t x = kFirstButtonX;
    for (const ButtonRow& row : kButtonRows) x += GumpArtWidth(row.art);
    return std::max(x, CGumpMenuBar::kCollapsedWidth);
}

/// In the world: the game login went out on a link that is still up, and world entry is done. The game
/// link alone does not say so: the character list and the creation pages are served over it too, and a
/// logout or a lost link ends the world.
bool InTheWorld() { return IsGameConnectionUp() && GetLoginFlow().gameLogin && g_worldEntered; }

/// The framed panel of art 5054 (the nine pieces 5054-5062) over a whole surface slot.
void FillPanel(CGump& bar, int slot) {
    if (slot != 0) std::swap(bar.surfaces[0], bar.surfaces[slot]);
    GumpSurface* surface = bar.surfaces[0].surface.get();
    if (surface != nullptr) {
        int32_t arts[9];
        for (int i = 0; i < 9; ++i) arts[i] = CGumpMenuBar::kPanelArt + i;
        const bool convert = g_use565;
        g_use565 = false;
        CGump::DrawArtToSurface(&bar, 0, 0, surface->width, surface->height, arts, true, 0, 0);
        g_use565 = convert;
    }
    if (slot != 0) std::swap(bar.surfaces[0], bar.surfaces[slot]);
}

}  // namespace

// ---- The menu bar ----

CGumpMenuBar::CGumpMenuBar() : CGump(0, 0, 0, nullptr, 2, ExpandedWidth(), kBarHeight) {
    kindName = "menubar";
    MakeSurface(0, width, kBarHeight);
    MakeSurface(1, kCollapsedWidth, kBarHeight);
    FillPanel(*this, 0);
    FillPanel(*this, 1);
    toggle = new CToggleControl(kToggleX, kToggleY, this, kToggleOff, kToggleOn, 1, 902, "", 1, 0, 0);
    Attach(toggle, this);
    int32_t x = kFirstButtonX;
    for (int i = 0; i < 10; ++i) {
        const ButtonRow& row = kButtonRows[i];
        auto* button =
            new CButtonGumpLabeled(x, kButtonY, this, CButtonGump::kPush, 0, row.action, row.art, row.art, 0);
        x += GumpArtWidth(row.art);
        button->hoverArt = row.art;
        if (row.cliloc != 0)
            button->SetLabelFromCliloc(row.cliloc);
        else
            button->SetLabel(u"< ? >");
        Attach(button, this);
        buttons[i] = button;
    }
    ContextHelpButton = buttons[7];
}

CGumpMenuBar::~CGumpMenuBar() {
    if (ContextHelpButton == buttons[7]) ContextHelpButton = nullptr;
}

bool CGumpMenuBar::Expanded() const { return IsLive(toggle) && toggle->isOn != 0; }

void CGumpMenuBar::Draw(const GumpRect& clip) {
    // 1. Hidden outside the world.
    if (!InTheWorld()) {
        visible = 0;
        return;
    }
    visible = 1;
    // 2. Nothing outside the clip.
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    if (!RectsIntersect(GumpRect{sx, sy, sx + width, sy + kBarHeight}, clip)) return;
    // "< ? >" blinks while a help topic waits for the closed help window.
    if (IsLive(buttons[7])) buttons[7]->blinkArt = ContextHelpHighlight ? kNarrowArt : 0;
    uint16_t* bits = GetGumpDrawBits();
    const bool expanded = Expanded();
    currentSurface = expanded ? 0 : 1;
    const GumpSurface* surface = CurrentSurface();
    if (bits != nullptr && surface != nullptr)
        BlitSurfaceClipped(CopySpanTransparent, surface->Pixels(), clip, surface->width, surface->height, sx, sy,
                           bits, GetScreenWidth(), GetScreenHeight());
    // 3.-4. Every child expanded (the toggle first), only the toggle collapsed.
    if (!expanded) {
        if (IsLive(toggle)) toggle->Draw(clip);
        return;
    }
    if (IsLive(toggle)) toggle->Draw(clip);
    for (CButtonGumpLabeled* button : buttons)
        if (IsLive(button)) button->Draw(clip);
}

bool CGumpMenuBar::HitTest(int px, int py) {
    if (px < 0 || py < 0 || visible == 0 || !InTheWorld()) return false;
    currentSurface = Expanded() ? 0 : 1;
    const GumpSurface* surface = CurrentSurface();
    if (surface == nullptr || px >= surface->width || py >= surface->height) return false;
    return surface->Pixels()[static_cast<ptrdiff_t>(py) * surface->width + px] != 0;
}

void CGumpMenuBar::OnLeftDown(int px, int py) {
    pressed = 1;
    pressX = px;
    pressY = py;
}

void CGumpMenuBar::OnMouseMove(int px, int py) {
    SetCursorType(0);
    if (pressed == 0) return;
    GumpRect area;
    MoveClamped(this, px - pressX, py - pressY, parent == nullptr, &area, true);
}

void CGumpMenuBar::OnLeftUp(int, int) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
}

void CGumpMenuBar::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;  // the framework forgets it; its next pass makes a new one
}

CGump* CreateMenuBarGump() { return new CGumpMenuBar(); }

// ---- The buttons ----

void OnMapButton(CGump*) {
    // An open radar opens again at its place, switching between the small and the large one.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (!gump->IsRadarGump()) continue;
        const int32_t art = gump->height <= 100 ? 5011 : 5010;
        const int32_t gx = gump->x;
        const int32_t gy = gump->y;
        delete gump;
        if (CGump* radar = OpenGumpByArtId(nullptr, art, 0, 0, 0)) {
            radar->x = gx;
            radar->y = gy;
        }
        return;
    }
    OpenGumpByArtId(5010);
}

void OnPaperdollButton(CGump*) { RequestOwnPaperdoll(); }

void OnInventoryButton(CGump*) {
    if (g_player == nullptr) return;
    if (const CItem* pack = g_player->GetEquipment(kBackpackLayer)) SendDoubleClickRequest(pack->serial);
}

void OnJournalButton(CGump*) { OpenGumpByArtId(7); }

void OnMenuSkillsButton(CGump*) {
    if (g_player == nullptr) return;
    SendStatusRequest(kSkillsStatusType, g_player->serial);
    SetSkillGumpWanted(true);
}

void OnChatButton(CGump*) { OpenChannelSelectGump(); }

void OnMenuHelpButton(CGump*) { GetGameWindowBoundary().sendHelpRequest(); }

void OnContextHelpButton(CGump*) { OpenContextHelpInterface(); }

void OnMessageFAButton(CGump*) {
    PacketBuffer<4> packet;
    PacketBegin(packet, 0xFA);
    SendPacket(packet);
}

void OnShardChatButton(CGump*) { OpenGumpByArtId(1596); }

// ---- The pointer arrow ----

namespace {

struct SectorOffset {
    double fx;
    double fy;
};
constexpr SectorOffset kSectorOffsets[8] = {{0.0, 1.0},  {-0.75, 0.75}, {-1.5, 0.0}, {-0.75, -1.0},
                                            {0.0, -2.0}, {0.75, -1.0},  {1.5, 0.0},  {0.75, 0.75}};
constexpr int32_t kBaseArts[3] = {4500, 4500, 4500};

}  // namespace

int32_t PointerSector(int32_t angle) {
    int32_t d = angle / 32 + 1;
    if (d >= 8) d = 0;
    return d;
}

PointGump::PointGump(int32_t tx, int32_t ty, int32_t index, uint32_t arrowId)
    : PointArrowBase(tx, ty, index, arrowId) {
    kindName = "pointer gump";
    const GumpArtSize size = GumpArtSizeOf(BaseArt());
    width = size.width;
    height = size.height;
    stride = GumpStride(width);
    surfaces.resize(1);
    MakeSurface(0, width, height);
    if (surfaces[0].surface) {
        GumpSurface& surface = *surfaces[0].surface;
        DrawGumpArt(CopySpan, BaseArt(), 0, 0, surface.Pixels(), surface.width, surface.height);
    }
}

int32_t PointGump::BaseArt() const { return kBaseArts[std::clamp(artIndex, 0, 2)]; }

void PointGump::Tick() {
    // 1. Blink.
    huedFrame = false;
    if (++blinkCounter > kBlinkPeriod) {
        blinkCounter = 0;
        huedFrame = true;
    }
    // 2.-3. Angle and sector.
    const int32_t px = g_player != nullptr ? g_player->x : targetX;
    const int32_t py = g_player != nullptr ? g_player->y : targetY;
    sector = PointerSector(DirectionAngle256(px, py, targetX, targetY));
    // 4. Beside the target on the side facing the player.
    int32_t sx = 0;
    int32_t sy = 0;
    TileToViewPoint(targetX, targetY, &sx, &sy);
    int32_t nx = sx - width / 2 + static_cast<int32_t>(kSectorOffsets[sector].fx * (width / 2));
    int32_t ny = sy - height / 2 + static_cast<int32_t>(kSectorOffsets[sector].fy * (height / 2));
    // 5. Inside the game area.
    if (GetWorldViewGump() != nullptr) {
        const int32_t left = GameViewPos.x;
        const int32_t top = GameViewPos.y;
        nx += left;
        ny += top;
        nx = std::min(std::max(nx, left), left + GetGameViewWidth() - width);
        ny = std::min(std::max(ny, top), top + GetGameViewHeight() - height);
    }
    // 6. Moved there.
    GumpRect area;
    MoveClamped(this, nx - x, ny - y, parent == nullptr, &area, true);
    // 7. The picture.
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    const bool convert = g_use565;
    g_use565 = false;
    if (huedFrame) {
        SetSpanHueIndex(kBlinkHueIndex);
        DrawGumpArt(HueTransparentSpan, BaseArt() + sector, 0, 0, surface.Pixels(), surface.width, surface.height);
    } else {
        DrawGumpArt(CopySpan, BaseArt() + sector, 0, 0, surface.Pixels(), surface.width, surface.height);
    }
    g_use565 = convert;
}

void PointGump::Draw(const GumpRect& clip) {
    if (visible == 0 || !InTheWorld()) return;
    CGump::Draw(clip);
}

bool PointGump::HitTest(int px, int py) {
    const GumpSurface* surface = CurrentSurface();
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    return surface->Pixels()[static_cast<ptrdiff_t>(py) * surface->width + px] != 0;
}

void PointGump::OnLeftUp(int, int) {
    ReleaseCaptureIfGump(this);
    SendQuestArrowClick(0);
}

void PointGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    SendQuestArrowClick(1);
}

// ---- The server's arrows ----

PointArrowBase* NewPointGump(int32_t tx, int32_t ty, int32_t index, uint32_t arrowId) {
    return new PointGump(tx, ty, index, arrowId);
}

// ---- The chat and context-help windows ----

namespace {
/// Keeps an open window of the kind on screen and raises it; false when none is open.
template <typename Test>
bool RaiseOpen(Test test) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (!test(gump)) continue;
        CGump::ClampToScreen(gump);
        gump->BringToFront(false);
        return true;
    }
    return false;
}
}  // namespace

void OpenChannelSelectGump() {
    if (!RaiseOpen([](CGump* gump) { return gump->IsChannelSelectGump(); }))
        GetGameWindowBoundary().openChannelSelectGump(50, 50, 350, 400);
}

void OpenContextHelpInterface() { ShowContextHelpWindow(); }
