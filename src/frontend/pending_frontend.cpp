// Pending: empty bodies for the front-end and settings windows.
#include "frontend/pending_frontend.h"

#include "frontend/login_windows.h"
#include "frontend/shard_selection.h"

int ActionDelayCounter = 0;
void MacroTick() {}
int FindMacroForKey(uint32_t, bool, bool, bool) { return -1; }
void StartMacro(int) {}
void RunCreditsRoll() {}
void* GetPendingQuitToken() { return nullptr; }

// The shard and character windows: the state the flow asks back.
namespace {

struct LoginWindowsState {
    bool agreementHandled = false;
    bool characterWindowExists = false;
    int characterCount = 0;
};
LoginWindowsState g_loginWindows;

constexpr int kCharacterSlots = 7;

}  // namespace

void ResetPendingFrontEndWindows() { g_loginWindows = LoginWindowsState(); }

bool AgreementHandledThisRun() { return g_loginWindows.agreementHandled; }
void OpenAgreementWindow() {
    g_loginWindows.agreementHandled = true;
    ReportFrontEndCall("OpenAgreementWindow");
}
void OpenShardSelectionWindow(bool pressEnter) {
    ReportFrontEndCall("OpenShardSelectionWindow", nullptr, LoginWindow::None, pressEnter);
    OpenShardSelection(pressEnter);
}
void CloseShardSelectionWindow() {
    ReportFrontEndCall("CloseShardSelectionWindow");
    CloseShardSelection();
}
void OpenShardChooser(const std::vector<std::string>& shardNames) {
    std::string names;
    for (const std::string& name : shardNames)
        names += name + "\n";
    ReportFrontEndCall("OpenShardChooser", names.c_str(), LoginWindow::None, false,
                       static_cast<int>(shardNames.size()));
}

void OpenCharacterSelectionWindow() {
    g_loginWindows.characterWindowExists = true;
    g_loginWindows.characterCount = 0;
    ReportFrontEndCall("OpenCharacterSelectionWindow");
}
bool CharacterSelectionWindowExists() { return g_loginWindows.characterWindowExists; }
void CloseCharacterSelectionWindow() {
    g_loginWindows.characterWindowExists = false;
    g_loginWindows.characterCount = 0;
}
void AddCharacterToSelection(const char* name, int listIndex) {
    if (name == nullptr || name[0] == '\0' || g_loginWindows.characterCount >= kCharacterSlots) return;
    ++g_loginWindows.characterCount;
    ReportFrontEndCall("AddCharacterToSelection", name, LoginWindow::CharacterSelection, false, listIndex);
}
void RemoveCharacterFromSelection(int listIndex) {
    if (g_loginWindows.characterCount > 0) --g_loginWindows.characterCount;
    ReportFrontEndCall("RemoveCharacterFromSelection", nullptr, LoginWindow::CharacterSelection, false, listIndex);
}
int GetCharacterSelectionCount() { return g_loginWindows.characterCount; }
void ClearCharacterSelection() {
    g_loginWindows.characterCount = 0;
    ReportFrontEndCall("ClearCharacterSelection");
}
void ShowCharacterSelectionWindow() { ReportFrontEndCall("ShowCharacterSelectionWindow"); }
void StartCharacterCreation() { ReportFrontEndCall("StartCharacterCreation"); }
void MarkCharacterSelectionChanged() { ReportFrontEndCall("MarkCharacterSelectionChanged"); }
void RunCharacterSelectionDefaultAction() { ReportFrontEndCall("RunCharacterSelectionDefaultAction"); }

void CloseFrontEndWindows() {
    g_loginWindows.characterWindowExists = false;
    g_loginWindows.characterCount = 0;
    ReportFrontEndCall("CloseFrontEndWindows");
}
