// The clearing of the window pointers the world view and character windows keep.
#include "game_windows/window_globals.h"

#include "game_windows/bark_gump.h"
#include "game_windows/menu_bar.h"
#include "game_windows/party_gump.h"
#include "game_windows/skill_gump.h"

void ClearWindowGlobals() {
    SystemBarkChain = nullptr;
    ContextHelpButton = nullptr;
    g_skillGump = nullptr;
    g_lockStateSkillGump = nullptr;
    g_partyGump = nullptr;
    g_partyChatGump = nullptr;
}
