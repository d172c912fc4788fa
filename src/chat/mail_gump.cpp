// The mailbox and the calls that the messenger and the mail tables make of the open mail windows.
#include "chat/mail_gump.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chat/address_gump.h"
#include "chat/mail_windows_internal.h"
#include "net/messenger_link.h"
#include "chat/read_mail_gump.h"
#include "chat/send_mail_gump.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/mail_lists.h"
#include "gumps/mail_tables.h"
#include "net/messenger_protocol.h"

using namespace MailWindows;

namespace {

// Run: the pending body action.
PendingMailAction g_pendingAction;

/// The mailbox's buttons: index and position code, left to right in the six-column row.
constexpr struct {
    // The same number addresses a button's slot in `buttons` (see Refresh) and arrives as the
    // command in OnCommand, so an entry's index has to suit both uses.
    int32_t index;
    int32_t code;
} kMailboxButtons[] = {{kHtmlMinimize, 0},  {kHtmlClose, 0},   {kHtmlResize, 0},        {kHtmlNewMessage, 1},
                       {kHtmlReply, 6},      {kHtmlDeleteCard, 7}, {kHtmlForward, 8},   {kHtmlDelete, 9},
                       {kHtmlAddressBook, 5}};

const std::u16string kDeleteOne = u"Are you sure you want to delete this message?";
const std::u16string kDeleteSeveral = u"Are you sure you want to delete these messages?";
const std::u16string kDeleteSeveralCards =
    u"This will permanently delete all of these greeting cards. Are you sure you want to do this?";

// A null button is passed over, so Refresh can name its slots without testing each one first.
void SetDisabled(CButtonGump* button, bool disabled) {
    if (button != nullptr) button->disabled = disabled ? 1 : 0;
}

// The list pointer is tested for null and validity before the downcast. Callers read a null result
// as "nothing selected".
HTMLMailList* ListOf(const MailGump& mailbox) {
    return mailbox.mailList != nullptr && IsValidObject(mailbox.mailList) ? static_cast<HTMLMailList*>(mailbox.mailList)
                                                                          : nullptr;
}

/// Lays a window out again when it is open.
void Relayout(HTMLBaseGump* window) {
    if (window != nullptr && IsValidObject(window)) {
        // Refresh runs first, so that the layout works with button states that are already up to
        // date.
        window->Refresh();
        window->Layout();
    }
}

}  // namespace

// ---- The mailbox ----

MailGump::MailGump(int32_t gx, int32_t gy, int32_t w, int32_t h) : HTMLBaseGump(nullptr, gx, gy, w, h, 0) {
    kindName = "MailGump";
    title = u"Messages";
    minimumWidth = kMinimumWidth;
    minimumHeight = kMinimumHeight;
    TakeSlot(Windows().mailbox, this);
    mailList = new HTMLMailList(this, this);
    for (const auto& button : kMailboxButtons)
        AddButton(button.index, button.code);
    Open();
    GetGumpBoundary().playSoundEffect(kOpenSound);
}

MailGump::~MailGump() {
    // The mail windows belong to the mailbox: they close with it, and a body on its way finds no one.
    OpenWindows& open = Windows();
    // The mailbox gives up its slot before its child windows are deleted, so that code running
    // during their destruction does not reach a half-destroyed mailbox through GetMailGump.
    LeaveSlot(open.mailbox, this);
    // The four pointers are copied into the list before the loop starts. A window that vanished
    // while an earlier one was being deleted would still be listed, which is why validity is
    // tested right before each delete.
    for (HTMLBaseGump* window : {static_cast<HTMLBaseGump*>(open.compose), static_cast<HTMLBaseGump*>(open.view),
                                 static_cast<HTMLBaseGump*>(open.book), static_cast<HTMLBaseGump*>(open.chooser)})
        if (window != nullptr && IsValidObject(window)) delete window;
    // The action lives outside the mailbox object. Left in place, it would outlast this mailbox
    // and could open a window under the next one.
    g_pendingAction = {};
    SendMessengerCommand(kMailboxClosed, u"");
}

// Callers hand the -1 straight to MessageAt and test its result for null, so they need no separate
// check for an empty selection.
int32_t MailGump::FirstSelected() const {
    const HTMLMailList* list = ListOf(*this);
    return list != nullptr ? list->FirstSelected() : -1;
}

int32_t MailGump::LastSelected() const {
    const HTMLMailList* list = ListOf(*this);
    return list != nullptr ? list->LastSelected() : -1;
}

std::vector<int32_t> MailGump::SelectedMessages() const {
    const HTMLMailList* list = ListOf(*this);
    return list != nullptr ? list->SelectedMessages() : std::vector<int32_t>();
}

void MailGump::AfterDeletion() {
    RefreshMailIndicators();
    if (HTMLMailList* list = ListOf(*this)) {
        // The selection is held as indices, and these shift after a deletion. With message 2 gone,
        // the former message 3 sits at 2, and a kept selection would mark it for the next command.
        list->ClearSelection();
        list->Refresh();
    }
    Render();
    Layout();
}

void MailGump::Refresh() {
    const bool composing = GetSendMailGump() != nullptr;
    // Looking the message up, instead of testing the index for -1, also disables the buttons when
    // the selected index no longer leads to a message.
    const bool selected = MessageAt(FirstSelected()) != nullptr;
    SetDisabled(buttons[kHtmlReply], composing || !selected);
    SetDisabled(buttons[kHtmlForward], composing || !selected);
    SetDisabled(buttons[kHtmlNewMessage], composing);
    SetDisabled(buttons[kHtmlDelete], !selected);
    SetDisabled(buttons[kHtmlDeleteCard], !selected);
}

void MailGump::OnCommand(int command) {
    const int32_t first = FirstSelected();
    const bool several = SelectedMessages().size() > 1;
    switch (command) {
        case kHtmlNewMessage:
            // The last two arguments are the message replied to and the message forwarded; -1 in
            // both starts a mail that is neither.
            new SendMailGump(this, 5, 5, width, height, -1, -1, -1);
            return;
        case kHtmlReply:
        case kHtmlForward:
        case kOpenMessage: {
            const std::shared_ptr<MailMessage> message = MessageAt(first);
            if (message == nullptr) return;
            const MessageTexts texts = TextsOf(*message);
            // Without its body a message can be neither shown nor quoted, so the command is only
            // noted here and the body requested. RunPendingMailAction opens the window once the
            // body has been stored.
            if (!texts.bodyLoaded) {
                RequestBody(texts, command, false);
            } else if (command == kOpenMessage) {
                new ReadMailGump(this, 0, 0, width, height, first);
            } else {
                // One of the last two arguments carries the index and the other is -1: a reply to
                // message 3 passes 3, -1 and a forward of it -1, 3.
                new SendMailGump(this, 5, 5, width, height, -1, command == kHtmlReply ? first : -1,
                                 command == kHtmlForward ? first : -1);
            }
            return;
        }
        case kHtmlDelete:
            if (MessageAt(first) == nullptr) return;
            // Nothing is deleted here. The dialog code chosen by the size of the selection comes
            // back to OnNotify, which does the deleting.
            AskToConfirm(*this, several ? kDeleteSeveralDialog : kDeleteDialog, several ? kDeleteSeveral : kDeleteOne);
            return;
        case kHtmlDeleteCard: {
            const std::shared_ptr<MailMessage> message = MessageAt(first);
            if (message == nullptr) return;
            AskToConfirm(*this, several ? kDeleteSeveralCardsDialog : kDeleteCardDialog,
                         several ? kDeleteSeveralCards : DeleteCardText(TextsOf(*message).fromName));
            return;
        }
        case kHtmlAddressBook:
            // The book takes half the mailbox's size, a quarter in from each edge: a 400 x 400
            // mailbox gives 200 x 200 at (100, 100).
            new AddressGump(this, width / 4, height / 4, width / 2, height / 2);
            return;
        default:
            return;
    }
}

// The dialog code alone decides what happens: two codes mean greeting cards, two mean several
// messages. Any code outside the four and `kDeleteDialog` returns true with nothing deleted.
bool MailGump::OnNotify(int32_t code, const char16_t*, int32_t) {
    const bool cards = code == kDeleteCardDialog || code == kDeleteSeveralCardsDialog;
    const bool several = code == kDeleteSeveralDialog || code == kDeleteSeveralCardsDialog;
    if (!cards && !several && code != kDeleteDialog) return true;
    // The selected messages are taken first, lower end first, and each is found again before it goes: a
    // deletion closes the gap it leaves, and the messages after it move up.
    std::vector<int32_t> indices = SelectedMessages();
    // The selection is read anew after the question was answered. If the player was asked about
    // one message, only the first goes, even if {2, 5} is selected by now.
    if (!several && indices.size() > 1) indices.resize(1);
    // Shared pointers keep the chosen messages alive, so their addresses stay usable for the
    // search below. With 2 and 4 chosen, deleting 2 moves the other to 3, where IndexOfMessage
    // finds it.
    std::vector<std::shared_ptr<MailMessage>> chosen;
    for (int32_t index : indices)
        if (std::shared_ptr<MailMessage> message = MessageAt(index)) chosen.push_back(std::move(message));
    for (const std::shared_ptr<MailMessage>& message : chosen) {
        const int32_t index = IndexOfMessage(message.get());
        if (cards)
            DeleteGreetingCard(index);
        else
            DeleteMessage(index);
    }
    // Only card deletions ask the messenger for the lists again, once after the whole loop and not
    // per card.
    if (cards) SendMessengerCommand(kRequestLists, u"");
    AfterDeletion();
    return true;
}

// ---- The open windows ----

namespace MailWindows {

// The slots are made on the first call and returned by reference, so every caller reads and
// changes the same set.
OpenWindows& Windows() {
    static OpenWindows open;
    return open;
}

// The compose window is left out here; RefreshMailWindows is the call that includes it.
void RelayoutMailWindows() {
    const OpenWindows& open = Windows();
    Relayout(open.mailbox);
    Relayout(open.view);
    Relayout(open.book);
    Relayout(open.chooser);
}

void RequestBody(const MessageTexts& texts, int32_t command, bool askedByView) {
    // The action is stored before the command goes out, so it is in place whenever the body
    // arrives. There is room for one: a later request replaces an earlier one.
    g_pendingAction = {command, askedByView};
    SendMessengerCommand(kFetchBody, DecimalText(texts.id).c_str());
}

}  // namespace MailWindows

namespace {
// The slots hold plain pointers, so each getter filters its slot through this test and gives null
// for a window that is no longer valid.
template <class Window>
Window* Live(Window* window) {
    return window != nullptr && IsValidObject(window) ? window : nullptr;
}
}  // namespace

MailGump* GetMailGump() { return Live(Windows().mailbox); }
ReadMailGump* GetReadMailGump() { return Live(Windows().view); }
SendMailGump* GetSendMailGump() { return Live(Windows().compose); }
AddressGump* GetAddressGump() { return Live(Windows().book); }
AddressOkCancelGump* GetAddressChooser() { return Live(Windows().chooser); }

void OpenMailGump() {
    // The request precedes the test for an open mailbox, so raising an existing one also brings
    // its lists up to date.
    SendMessengerCommand(kRequestLists, u"");
    if (MailGump* open = GetMailGump()) {
        if (open->minimized != 0) open->Maximize();
        open->BringToFront(false);
        return;
    }
    const DesktopPlacement place = GetDesktopState().mail;
    // The saved place counts as a whole or not at all. A saved x of 300 with a width of 0 is
    // discarded, and the mailbox opens at the default position and size.
    const bool known = place.known && place.width > 0 && place.height > 0;
    auto* mailbox = new MailGump(known ? place.x : MailGump::kDefaultX, known ? place.y : MailGump::kDefaultY,
                                 known ? place.width : MailGump::kDefaultWidth,
                                 known ? place.height : MailGump::kDefaultHeight);
    if (known && place.minimized != 0) mailbox->Minimize();
}

bool IsMailGumpOpen() { return GetMailGump() != nullptr; }

void RefreshMailWindows() {
    Relayout(GetMailGump());
    Relayout(GetReadMailGump());
    Relayout(GetSendMailGump());
}

void RefreshAddressWindows() {
    for (HTMLBaseGump* window : {static_cast<HTMLBaseGump*>(GetAddressGump()),
                                 static_cast<HTMLBaseGump*>(GetAddressChooser())}) {
        // The list is a separate object from its window and is checked on its own before the cast.
        // It is rebuilt before the window is laid out around it.
        if (window == nullptr || window->addressList == nullptr || !IsValidObject(window->addressList)) continue;
        static_cast<HTMLAddressList*>(window->addressList)->Refresh();
        Relayout(window);
    }
}

void RunPendingMailAction(int32_t messageIndex) {
    MailGump* mailbox = GetMailGump();
    const PendingMailAction action = g_pendingAction;
    // These early returns leave the pending action untouched, so an index without a message does
    // not use it up.
    if (mailbox == nullptr || action.command == 0 || MessageAt(messageIndex) == nullptr) return;
    // The slot is emptied before a window is made, working from the copy. The action thus runs
    // once, and a request made while the new window is built is not wiped afterwards.
    g_pendingAction = {};
    // The window that asked gives its size (the message view only while it is still open).
    HTMLBaseGump* asker = mailbox;
    // If the message view was closed while the body was on its way, the mailbox stands in as
    // parent and size for the compose window.
    if (action.askedByView && GetReadMailGump() != nullptr) asker = GetReadMailGump();
    if (action.command == MailGump::kOpenMessage) {
        new ReadMailGump(mailbox, 0, 0, mailbox->width, mailbox->height, messageIndex);
    } else if (action.command == kHtmlReply || action.command == kHtmlForward) {
        new SendMailGump(asker, 0, 0, asker->width, asker->height, -1,
                         action.command == kHtmlReply ? messageIndex : -1,
                         action.command == kHtmlForward ? messageIndex : -1);
    }
}

void ReopenSavedMessengerWindow(int32_t kind) {
    if (!IsMessengerConnected()) return;
    if (kind == 13 && GetHTMLGump() == nullptr) OpenHTMLGump();
    if (kind == 14 && GetMailGump() == nullptr) OpenMailGump();
}

PendingMailAction& GetPendingMailAction() { return g_pendingAction; }
