// Pending: empty bodies for the front-end and settings windows.
#include "frontend/pending_frontend.h"

int ActionDelayCounter = 0;
void MacroTick() {}
void ShowSplashScreen(int, int, void (*)()) {}
void OpenMainMenu() {}
int FindMacroForKey(uint32_t, bool, bool, bool) { return -1; }
void StartMacro(int) {}

// The login flow's boxes and windows: the state the flow asks back, and the observer.
namespace {

struct LoginWindowsState {
    FrontEndObserver observer = nullptr;
    bool mainWindowExists = true;
    bool agreementHandled = false;
    bool characterWindowExists = false;
    int characterCount = 0;
};
LoginWindowsState g_loginWindows;

constexpr int kCharacterSlots = 7;

void Report(const char* name, LoginWindow owner = LoginWindow::None, bool flag = false, int value = 0) {
    if (g_loginWindows.observer == nullptr) return;
    FrontEndCall call;
    call.name = name;
    call.owner = owner;
    call.flag = flag;
    call.value = value;
    g_loginWindows.observer(call);
}

void ReportText(const char* name, const char* text, LoginWindow owner, bool flag, int value = 0) {
    if (g_loginWindows.observer == nullptr) return;
    FrontEndCall call;
    call.name = name;
    call.text = text != nullptr ? text : "";
    call.owner = owner;
    call.flag = flag;
    call.value = value;
    g_loginWindows.observer(call);
}

}  // namespace

void ShowLoginProgressBox(const char* text, LoginWindow owner, bool buttonShown) {
    ReportText("ShowLoginProgressBox", text, owner, buttonShown);
}
void ShowLoginMessageBox(const char* text, LoginWindow owner, bool logoutWhenClosed) {
    ReportText("ShowLoginMessageBox", text, owner, logoutWhenClosed);
}
void ShowLoginMessageBoxW(const char16_t* text, LoginWindow owner, bool logoutWhenClosed) {
    if (g_loginWindows.observer == nullptr) return;
    FrontEndCall call;
    call.name = "ShowLoginMessageBox";
    call.wideText = text != nullptr ? text : u"";
    call.owner = owner;
    call.flag = logoutWhenClosed;
    g_loginWindows.observer(call);
}
void DestroyLoginWaitingBox() { Report("DestroyLoginWaitingBox"); }
void CloseLoginProgressWindows() { Report("CloseLoginProgressWindows"); }
void CloseLoginSelectionWindows() {
    g_loginWindows.characterWindowExists = false;
    g_loginWindows.characterCount = 0;
    Report("CloseLoginSelectionWindows");
}
bool FrontEndMainWindowExists() { return g_loginWindows.mainWindowExists; }
void HideFrontEndMainWindow() { Report("HideFrontEndMainWindow"); }
void CreateMainMenu() {
    g_loginWindows.mainWindowExists = true;
    Report("CreateMainMenu");
}
void LogoutToMainMenu() { Report("LogoutToMainMenu"); }
void* GetPendingQuitToken() { return nullptr; }

bool AgreementHandledThisRun() { return g_loginWindows.agreementHandled; }
void OpenAgreementWindow() {
    g_loginWindows.agreementHandled = true;
    Report("OpenAgreementWindow");
}
void OpenShardSelectionWindow(bool pressEnter) {
    Report("OpenShardSelectionWindow", LoginWindow::None, pressEnter);
}
void CloseShardSelectionWindow() { Report("CloseShardSelectionWindow"); }
void OpenShardChooser(const std::vector<std::string>& shardNames) {
    if (g_loginWindows.observer == nullptr) return;
    FrontEndCall call;
    call.name = "OpenShardChooser";
    for (const std::string& name : shardNames)
        call.text += name + "\n";
    call.value = static_cast<int>(shardNames.size());
    g_loginWindows.observer(call);
}

void OpenCharacterSelectionWindow() {
    g_loginWindows.characterWindowExists = true;
    g_loginWindows.characterCount = 0;
    Report("OpenCharacterSelectionWindow");
}
bool CharacterSelectionWindowExists() { return g_loginWindows.characterWindowExists; }
void AddCharacterToSelection(const char* name, int listIndex) {
    if (name == nullptr || name[0] == '\0' || g_loginWindows.characterCount >= kCharacterSlots) return;
    ++g_loginWindows.characterCount;
    ReportText("AddCharacterToSelection", name, LoginWindow::CharacterSelection, false, listIndex);
}
void RemoveCharacterFromSelection(int listIndex) {
    if (g_loginWindows.characterCount > 0) --g_loginWindows.characterCount;
    Report("RemoveCharacterFromSelection", LoginWindow::CharacterSelection, false, listIndex);
}
int GetCharacterSelectionCount() { return g_loginWindows.characterCount; }
void ClearCharacterSelection() {
    g_loginWindows.characterCount = 0;
    Report("ClearCharacterSelection");
}
void ShowCharacterSelectionWindow() { Report("ShowCharacterSelectionWindow"); }
void StartCharacterCreation() { Report("StartCharacterCreation"); }
void MarkCharacterSelectionChanged() { Report("MarkCharacterSelectionChanged"); }
void RunCharacterSelectionDefaultAction() { Report("RunCharacterSelectionDefaultAction"); }

void CloseFrontEndWindows() {
    g_loginWindows.characterWindowExists = false;
    g_loginWindows.characterCount = 0;
    Report("CloseFrontEndWindows");
}

void SetFrontEndObserver(FrontEndObserver observer) {
    g_loginWindows = LoginWindowsState();
    g_loginWindows.observer = observer;
}
