// The start-up step of the client's per-run state.
#include "frame/client_startup.h"

#include "base/command_line.h"
#include "frame/client_config.h"
#include "frame/main_loop.h"
#include "frontend/macro_model.h"
#include "net/client_state.h"
#include "net/fighting_style.h"
#include "net/user_folders.h"
#include "net/word_lists.h"
#include "render/text/spam_limiter.h"

void InitClientState() {
    // 1. Defaults.
    if (!BeginClientState()) return;
    g_frameInterval = ClientDefaults::kFrameInterval;

    // 2. The user folders: the accounts' folder exists, every folder is searched.
    BuildUserFolders(GetDocumentsRoot(), GetSharedRoot());
    EnsureUserFolders(kAccountsUserFolder);
    RegisterUserFolderSearchPaths();

    // 3. The configuration and the login server list; the internal login server on request.
    LoadStartupConfigFiles();
    g_loginSettings.goInternal = HasCommandLineSwitch(kGoInternalSwitch);
    g_playerSpeech.speechHue = ClientDefaults::kSpeechHue;
    InitFightingStyle();

    // 4. Files read once: the setup file, the speech keywords, the map files present.
    LoadCharacterSetup();
    LoadSpeechKeywords();
    ComputeMapFileMask();
    ResetSpamClock();
    // No character yet: only the key names load.
    LoadMacros();
}

void ShutdownClientState() {
    EndClientState();
    ClearSpeechQueue();
    FreeMacros();
}
