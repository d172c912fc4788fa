// The messenger's mailbox (`MailGump`): the mail list grouped by recipient, with the buttons that write,
// reply to, forward and delete messages and open the address book. It owns the other mail windows: the
// message view, the compose window, the address book and the address chooser close with it. Also the calls
// that the messenger protocol and the mail tables make of the open mail windows. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "chat/html_base_gump.h"

class MailGump;
class ReadMailGump;
class SendMailGump;
class AddressGump;
class AddressOkCancelGump;

class MailGump : public HTMLBaseGump {
public:
    static constexpr int32_t kDefaultX = 120;
    static constexpr int32_t kDefaultY = 90;
    static constexpr int32_t kDefaultWidth = 400;
    static constexpr int32_t kDefaultHeight = 400;
    static constexpr int32_t kMinimumWidth = 400;
    static constexpr int32_t kMinimumHeight = 300;
    /// Played when the mailbox is made.
    static constexpr int32_t kOpenSound = 81;
    /// The mail list's "open the selected message" command.
    static constexpr int32_t kOpenMessage = 49;

    /// A top-level mailbox; it becomes the one mailbox.
    MailGump(int32_t gx, int32_t gy, int32_t w, int32_t h);
    /// Closes the compose window, the message view, the address book and the chooser, forgets the
    /// pending body action and tells the messenger the mailbox closed (command 13).
    ~MailGump() override;

    /// Reply, Forward and New message wait while a compose window is open; the message buttons need a
    /// selected message.
    void Refresh() override;
    void OnCommand(int command) override;
    bool OnNotify(int32_t code, const char16_t* text, int32_t value) override;

    /// The selected messages, first and last (-1: none), as the mail list holds them.
    int32_t FirstSelected() const;
    int32_t LastSelected() const;
    /// The selected message indices, ascending.
    std::vector<int32_t> SelectedMessages() const;
    /// After messages were deleted: the indicators refresh, the selection goes and the mailbox is drawn
    /// and laid out again.
    void AfterDeletion();
};

/// The open mail windows, or null.
MailGump* GetMailGump();
ReadMailGump* GetReadMailGump();
SendMailGump* GetSendMailGump();
AddressGump* GetAddressGump();
AddressOkCancelGump* GetAddressChooser();

/// `OpenMailGump`: asks the messenger for the lists (command 9), then raises the mailbox (restoring it when
/// minimised) or makes it at its saved desktop place (minimised when saved so) or at (120, 90), 400 x 400.
void OpenMailGump();
/// Whether the mailbox is open (a message body is taken only then).
bool IsMailGumpOpen();

// ---- What the messenger and the mail tables call ----
/// The mail indicators' part of the windows: the mailbox, the message view and the compose window lay
/// out again (their buttons depend on the lists).
void RefreshMailWindows();
/// A new address book: the lists of the address book and the address chooser are rebuilt.
void RefreshAddressWindows();
/// A message body arrived and was stored at `messageIndex`: the pending body action runs (49 opens the
/// message view, 7 a reply, 10 a forward, each for the window that asked). Nothing without a mailbox or
/// a pending action.
void RunPendingMailAction(int32_t messageIndex);
/// The desktop's saved messenger windows: kind 13 (the page window) or 14 (the mailbox) opens when it is
/// not open and the messenger is connected.
void ReopenSavedMessengerWindow(int32_t kind);

/// The pending body action: the command waiting for a body (7, 10, 49; 0 none) and whether the message
/// view asked (else the mailbox).
struct PendingMailAction {
    int32_t command = 0;
    bool askedByView = false;
};
// Serves tests: lets a test read the action waiting for a body.
PendingMailAction& GetPendingMailAction();
