// The end of world entry, when the server says the world is complete (packet 0x55).
#include "frame/world_entry.h"

#include <cstdint>
#include <string>

#include "assets/legacy/localisation.h"
#include "audio/audio_options.h"
#include "audio/sound_effects.h"
#include "audio/music_control.h"
#include "chat/chat_packets.h"
#include "chat/input_window.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/main_window.h"
#include "frame/diagnostics/hardware_survey.h"
#include "frontend/message_boxes.h"
#include "frontend/macro_model.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/game_area_edge_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/desktop_layout.h"
#include "net/game_connection.h"
#include "net/net_options.h"
#include "net/packet_codec.h"
#include "render/circle_trans.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/text/unicode_font.h"
#include "server_windows/system_message.h"

namespace {

constexpr const char* kWorldWindowSize = "640x480";
// The localised text that says the installation is partial.
constexpr uint32_t kPartialInstallText = 1062552;
// The circle of transparency sits a little above the view's centre, over the player's body.
constexpr int32_t kCircleLift = 5;
constexpr uint16_t kDebugHue = 0x21;
constexpr uint16_t kSystemFont = 3;

void DebugLine(const char* text) {
    if (RuntimeDebugMsg) ShowSystemMessage(kDebugHue, kSystemFont, text);
}

}  // namespace

void FinishWorldEntry() {
    // 1. The text style and font of the world.
    SetUnicodeTextStyle(0);
    SetUnicodeFont(0);
    // 2.-3. The world's window size, then the configuration as the character keeps it. One rule for every
    // character: the size its own file saved, else the size the working directory's file saved (the first
    // launch writes one there), else 640 x 480. The working directory's size is read on its own, because a
    // character's file, once it exists, stands in for the working directory's file as a whole.
    ApplyConfigKey(ConfigKey::GamePlayWindowSize, kWorldWindowSize, false);
    LoadConfigFile(kConfigFileName, false, ConfigKey::GamePlayWindowSize);
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    // 4. Sound and music as configured.
    EnableMusic(Music);
    EnableSound(Sound);
    SetSoundVolume(SoundVol);
    // 5. The macros.
    LoadMacros();
    // 6. The input line, the screen mode, the gumps of an earlier session and the desktop.
    RefreshSpeechInputText();
    SetFullScreenMode(FullScreen);
    CloseWorldSessionGumps();
    OpenDesktopFile();
    // 7. The player is in.
    g_worldEntered = true;
    // 8. The chat name (none is stored: the empty name).
    PacketBuffer<64> chatName;
    BuildChatNamePacket(chatName, nullptr);
    SendPacket(chatName);
    // 9. The circle of transparency over the player.
    GetCircleTrans().SetCentre(GetGameViewWidth() / 2, GetGameViewHeight() / 2 - kCircleLift);
    // 10. Full screen is entered afresh with the character's configuration; a window gets its borders.
    if (IsMainWindowFullScreen()) {
        DebugLine("Using Full Screen Mode...");
        SwitchToWindowed();
        LoadConfigFile(kConfigFileName, true, ConfigKey::All);
        SwitchToFullScreen();
    } else {
        DebugLine("Using Windowed Mode...");
        FitMainWindowToGameView();
        LayoutGameAreaEdges();
    }
    // 11. The view is drawn afresh.
    InvalidateWorldView();
    // 12. A partial installation says so.
    if (IsInstallFlagSet(kInstallPartial)) {
        CWideString text;
        CliLocLookup(text, kPartialInstallText);
        // Its OK button has nothing to do; a right click closes it.
        auto* box = new COKGumpUnicode(text.c_str() != nullptr ? text.c_str() : u"", nullptr, 0);
        CGump::Attach(box, nullptr);
    }
    // 13. The item property window, unless one is open.
    OpenItemPropWindowAtEntry();
}
