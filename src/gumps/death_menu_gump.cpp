// The death menu: its panel, labels and buttons, and the choice each button sends.
#include "gumps/death_menu_gump.h"

#include "gumps/button_gump.h"
#include "gumps/panel_drawers.h"
#include "net/general_info_requests.h"
#include "net/packet_codec.h"
#include "render/game_view.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"

namespace {

// Builds a panel centred on the game view with two labelled buttons, each of which sends its own
// value to the server in the same kind of packet. The table of choices ties a height, a label and
// an action together, and the constructor walks it once. Choosing to play as a ghost also deletes
// the window, while the resurrect choice leaves it open.
constexpr int kLabelFont = 1;
constexpr int kLabelHue = 902;
constexpr int32_t kButtonX = 20;
constexpr int32_t kLabelX = 60;
constexpr uint8_t kPlayAsGhost = 2;
constexpr uint8_t kResurrect = 1;

struct Choice {
    int32_t y;
    const char* label;
    ButtonCallback action;
};
constexpr Choice kChoices[] = {
    {20, "Play As Ghost", OnDeathMenuPlayAsGhost},
    {60, "Resurrect With Penalties", OnDeathMenuResurrect},
};

void SendDeathMenuChoice(uint8_t value) {
    PacketBuffer<8> packet;
    BuildPacket2C(packet, value);
    SendPacket(packet);
}

}  // namespace

CDeathMenuGump::CDeathMenuGump() : CGump(0, 0, 0, nullptr, 1, kWidth, kHeight) {
    kindName = "DeathMenu gump";
    // The current, restored and minimised positions all start at the same point.
    x = restoreX = minimizedX = GetGameViewHalfWidth() - width / 2;
    y = restoreY = minimizedY = GetGameViewHalfHeight() - height / 2;
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    // Drawn before the labels, which go onto the same surface on top of it.
    DrawFramedPanel(kPanelArt, surface, false);
    const GumpRect whole{0, 0, surface.width, surface.height};
    const int32_t buttonHeight = GumpArtHeight(kButtonArt);
    for (const Choice& choice : kChoices) {
        // Each label is centred on its button's height.
        int textWidth = 0;
        int textHeight = 0;
        int ascent = 0;
        MeasureText(kLabelFont, choice.label, &textWidth, &textHeight, &ascent);
        // With a button 25 high and text 15 high, the label of the row at 20 starts at 25; taller
        // text moves up by half the excess.
        const int labelY = choice.y + (buttonHeight - textHeight) / 2;
        DrawText(kLabelX, labelY, kLabelFont, kLabelHue, choice.label, surface.Pixels(), surface.width, whole);
        Attach(new CButtonGump(kButtonX, choice.y, this, CButtonGump::kPush, 0, choice.action, kButtonArt,
                               kButtonPressedArt, 0),
               this);
    }
}

void OnDeathMenuPlayAsGhost(CGump* window) {
    SendDeathMenuChoice(kPlayAsGhost);
    // The choice is sent first; the window must not be touched after this.
    delete window;
}

void OnDeathMenuResurrect(CGump* /*window*/) { SendDeathMenuChoice(kResurrect); }
