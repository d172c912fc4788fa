// The start-up step of the client's per-run state.
#include "frame/client_startup.h"

#include <string>
#include <utility>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/wide_string.h"
#include "base/wide_text.h"
#include "frame/client_config.h"
#include "frame/main_loop.h"
#include "frontend/macro_model.h"
#include "net/client_state.h"
#include "net/fighting_style.h"
#include "net/user_folders.h"
#include "net/word_lists.h"
#include "render/text/spam_limiter.h"

namespace {

/// A localised text as one folder name; empty when the tables lack it or nothing of it can name a folder.
std::string FolderText(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number, 0, 1);
    if (text.c_str() == nullptr || text.Length() <= 0) return {};
    return MakeSafeFileName(WideStringToUtf8(std::u16string(text.c_str(), static_cast<size_t>(text.Length()))));
}

void TakeText(std::string& name, uint32_t number) {
    std::string text = FolderText(number);
    if (!text.empty()) name = std::move(text);
}

}  // namespace

UserFolderNames LocalisedUserFolderNames() {
    UserFolderNames names;
    TakeText(names.a, kUserFolderTextA);
    const std::string first = FolderText(kUserFolderTextB1);
    const std::string second = FolderText(kUserFolderTextB2);
    if (!first.empty() && !second.empty()) names.b = first + " " + second;
    TakeText(names.screenShots, kUserFolderTextScreenShots);
    TakeText(names.accounts, kUserFolderTextAccounts);
    TakeText(names.sharedData, kUserFolderTextSharedData);
    return names;
}

void InitClientState() {
    // 1. Defaults.
    if (!BeginClientState()) return;
    g_frameInterval = ClientDefaults::kFrameInterval;

    // 2. The user folders: the accounts' folder exists, every folder is searched.
    BuildUserFolders(GetDocumentsRoot(), GetSharedRoot(), LocalisedUserFolderNames());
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
