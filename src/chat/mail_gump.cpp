// The mailbox and the calls that the messenger and the mail tables make of the open mail windows.
#include "chat/mail_gump.h"

namespace {

// Run: the one mailbox and the pending body action.
MailGump* g_mailGump = nullptr;
PendingMailAction g_pendingAction;

}  // namespace

MailGump::MailGump(int32_t gx, int32_t gy, int32_t w, int32_t h) : HTMLBaseGump(nullptr, gx, gy, w, h, 0) {
    kindName = "MailGump";
    minimumWidth = kMinimumWidth;
    minimumHeight = kMinimumHeight;
    g_mailGump = this;
    Open();
}

MailGump::~MailGump() {
    if (g_mailGump == this) g_mailGump = nullptr;
}

void MailGump::Refresh() {}
void MailGump::OnCommand(int) {}
bool MailGump::OnNotify(int32_t, const char16_t*, int32_t) { return true; }
int32_t MailGump::FirstSelected() const { return -1; }
int32_t MailGump::LastSelected() const { return -1; }

MailGump* GetMailGump() { return g_mailGump != nullptr && IsValidObject(g_mailGump) ? g_mailGump : nullptr; }
ReadMailGump* GetReadMailGump() { return nullptr; }
SendMailGump* GetSendMailGump() { return nullptr; }
AddressGump* GetAddressGump() { return nullptr; }
AddressOkCancelGump* GetAddressChooser() { return nullptr; }

void OpenMailGump() {}
bool IsMailGumpOpen() { return GetMailGump() != nullptr; }
void RefreshMailWindows() {}
void RefreshMailListWindow() {}
void RefreshAddressWindows() {}
void RunPendingMailAction(int32_t) {}
void ReopenSavedMessengerWindow(int32_t) {}
PendingMailAction& GetPendingMailAction() { return g_pendingAction; }
