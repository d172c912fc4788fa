// The main window's seams at their defaults: the entry points of the subsystems it routes input to.
#include "frame/window_seams.h"

#include <string>

#include "audio/sound_effects.h"
#include "audio/music_control.h"
#include "chat/input_window_keys.h"
#include "chat/input_window.h"
#include "chat/help_requests.h"
#include "frame/key_commands.h"
#include "frame/options_file.h"
#include "frontend/macro_runner.h"
#include "frontend/quit_logout.h"
#include "gumps/context_help_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/desktop_layout.h"
#include "gumps/standard_gumps.h"
#include "net/game_connection.h"
#include "net/handlers/play_commands.h"
#include "net/target_cursor.h"
#include "render/cursor.h"
#include "server_windows/system_message.h"
#include "world/spell_tables.h"
#include "world/player.h"

namespace {

bool DefaultIsWarModeOn() {
    const int request = GetLastWarModeRequest();
    return request != -1 ? request == 1 : IsPlayerInWarMode();
}

// The close message's quit token: only its being non-null matters to the quit.
char g_closeQuitToken = 0;
void DefaultQuitGame() { QuitGame(&g_closeQuitToken); }


void DefaultShowSystemMessage(uint16_t hue, uint16_t font, const char* text) { ShowSystemMessage(hue, font, text); }
void DefaultSetCursorType(int type) { SetCursorType(type); }

constexpr WindowSeams kDefaultLinks{
    IsGameConnectionUp,
    DefaultIsWarModeOn,
    SetWarMode,
    DefaultQuitGame,
    HasFocusGump,
    FocusGumpIsKeyCaptureField,
    RunKeyCaptureOnFocusGump,
    FocusGumpIsSingleLineInput,
    SendKeyToFocusGump,
    InputWindowHandleKeyDown,
    HandleKeyCommand,
    CloseClosableGumps,
    FindMacroForKey,
    StartMacro,
    ShowContextHelpWindow,
    SendHelpRequest,
    OnLeftMouseDown,
    OnLeftMouseUp,
    OnRightMouseDown,
    OnRightMouseUp,
    OnMouseWheel,
    IsTargetCursorActive,
    DefaultSetCursorType,
    StartCursorTimer,
    OpenGumpByArtId,
    IsMusicOn,
    EnableMusic,
    IsSoundOn,
    EnableSound,
    RequestOpenSpellbook,
    SaveDesktopLayout,
    SaveOptions,
    ResetGumpDC,
    DefaultShowSystemMessage,
};

WindowSeams g_windowLinks = kDefaultLinks;

}  // namespace

WindowSeams& GetWindowSeams() { return g_windowLinks; }

void ResetWindowSeams() { g_windowLinks = kDefaultLinks; }
