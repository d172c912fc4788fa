// Pending: empty bodies for parts of the application frame that are not built yet.
#include "frame/pending_frame.h"

void InitDebugScreen() {}
void SetDebugScreenScrolling() {}
void TranslateAcceleratorMessage(const Platform::Message&) {}
void DestroyMainMenu() {}
void LoadAcceleratorTable() {}
void SetMenuCheck(int, bool) {}

namespace CServerSettingsSync {
bool UsesServerFiles() { return false; }
void Update(bool) {}
}  // namespace CServerSettingsSync

bool PatchListExists() { return false; }
bool ApplyPatchList() { return false; }
void SendCrashReport(const Platform::CrashInfo*, const char*) {}
void HardwareSurvey() {}

bool ShowIntroAnim = false;
bool ClientFirstLaunch = false;
bool AllowWindowResize = true;
const char* GetGamePlayWindowSize() { return "640x480"; }
bool WriteConfigKey(const char*, const char*, bool) { return false; }
bool ReadConfigKey(const char*, char* out, size_t outSize) {
    if (out != nullptr && outSize > 0) out[0] = '\0';
    return false;
}
const LanguageFontRow& GetLanguageFontRow(int) {
    static const LanguageFontRow row{};
    return row;
}
void ApplyLanguageFontRow(const LanguageFontRow&) {}
bool IsObscenityFilterOn() { return false; }
