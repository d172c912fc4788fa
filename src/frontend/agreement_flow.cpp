// The agreement step of the login flow.
#include "frontend/agreement_flow.h"

#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/shard_selection.h"
#include "gumps/gump.h"
#include "net/user_folders.h"

namespace {

// Program lifetime: whether the agreement was accepted in this run (also when no account folder could
// keep the file).
bool g_acceptedThisRun = false;

}  // namespace

bool AgreementHandledThisRun() { return g_acceptedThisRun || CurrentEula != nullptr; }

void OpenAgreementWindow() {
    ReportFrontEndCall("OpenAgreementWindow");
    DestroyRegisteredGump(CurrentEula);
    CGump* window = GetFrontEndBoundary().createAgreementWindow();
    if (window == nullptr) return;
    CurrentEula = window;
    CGump::Attach(window, nullptr);
}

void OnAgreementAccept(CGump*) {
    if (CurrentEula == nullptr) {
        OpenAgreementWindow();
        return;
    }
    DestroyRegisteredGump(CurrentEula);
    g_acceptedThisRun = true;
    // A failed write is not the player's to fix: the next run asks again.
    WriteAgreementFile();
    ReportFrontEndCall("OnAgreementAccept");
    OpenShardSelectionWindow(false);
}

void ForgetAgreementWindow(CGump* window) {
    if (CurrentEula == window) CurrentEula = nullptr;
}

void ResetAgreementFlow() { g_acceptedThisRun = false; }
