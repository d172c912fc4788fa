// CSkillIconGump: the skill icon's picture and its action.
#include "server_windows/skill_icon_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/wide_string.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/packet_codec.h"
#include "net/play_requests.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "world/skill_names.h"

namespace {
// Puts one skill on the desktop as an icon and asks the server to use it. The constructor makes
// the surface and then paints it, because the redraw gives up when no surface exists. Activation
// turns the stored skill number into a text request and records it in LastUsedSkill. One maker
// returns a loose icon; the other attaches it and hands it the running drag.
constexpr uint8_t kSkillActionType = 0x24;
constexpr uint16_t kWhite = 0x7FFF;
}  // namespace

CSkillIconGump::CSkillIconGump(int32_t gx, int32_t gy, int32_t skillRow) : CIconGump(gx, gy), skill(skillRow) {
    kindName = "skillicon gump";
    const GumpArtSize size = GumpArtSizeOf(kSizeArt);
    // An art size of 0 by 0 still gives a 1 by 1 surface.
    MakeIconSurface(std::max(2 * size.width, 1), std::max(size.height, 1));
    RedrawSkillIcon();
}

CSkillIconGump::~CSkillIconGump() = default;

void CSkillIconGump::RedrawSkillIcon() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
    DrawFramedPanel(kPanelArt, surface, true);
    const CWideString name(SkillNameTable.Name(skill));
    // The font selection is shared, so it is put back after drawing.
    const int previousFont = GetUnicodeFont();
    SetUnicodeFont(1);
    DrawUnicodeTextWrapped(surface.Pixels(), width - 4, surface.width, name.c_str(), 2, 4, kWhite,
                           GumpRect{2, 4, width - 4, height - 6}, true);
    SetUnicodeFont(previousFont);
}

void CSkillIconGump::Activate(int, int) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d %d", skill, 0);
    PacketBuffer<64> packet;
    // The terminator is sent too: skill 21 gives "21 0", 4 characters, so 5 bytes.
    BuildActionRequestPacket(packet, kSkillActionType, text, static_cast<uint32_t>(std::strlen(text) + 1));
    SendPacket(packet);
    LastUsedSkill = skill;
}

CGump* CreateSkillIconGump(int32_t x, int32_t y, int32_t skillRow) { return new CSkillIconGump(x, y, skillRow); }

CGump* CreateDraggedSkillIcon(int32_t screenX, int32_t screenY, int32_t skillRow) {
    auto* icon = new CSkillIconGump(0, 0, skillRow);
    icon->x = screenX - icon->width / 2;
    icon->y = screenY - icon->height / 2;
    CGump::Attach(icon, nullptr);
    CGump::ClampToScreen(icon);
    // The icon takes over the drag: pressed at the pointer, held past any double click.
    icon->pressX = screenX - icon->x;
    // Measured after the clamp: if that moves y from -10 to 0 with screenY 10, pressY is 10.
    icon->pressY = screenY - icon->y;
    icon->pressed = 1;
    icon->dragged = 1;
    SetMouseCaptureGump(icon);
    return icon;
}
