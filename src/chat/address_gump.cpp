// The address book and the address chooser.
#include "chat/address_gump.h"

#include <algorithm>

#include "chat/mail_gump.h"
#include "chat/mail_windows_internal.h"
#include "chat/send_mail_gump.h"
#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/mail_lists.h"
#include "net/messenger_protocol.h"

using namespace MailWindows;

namespace {

/// The address list's modes: the book's and the chooser's.
constexpr int32_t kBookMode = 0;
constexpr int32_t kChooserMode = 1;
constexpr int32_t kEditWidth = 250;
constexpr int32_t kEditHeight = 150;

// Shared by both windows. The list is tested for validity before the cast, and -1 stands for no
// selection as well as for a list that is gone. The cast holds because both constructors store an
// HTMLAddressList in this field.
int32_t SelectedIn(const HTMLBaseGump& window) {
    if (window.addressList == nullptr || !IsValidObject(window.addressList)) return -1;
    return static_cast<const HTMLAddressList*>(window.addressList)->Selected();
}

}  // namespace

// ---- The address book ----

AddressGump::AddressGump(CGump* mailbox, int32_t gx, int32_t gy, int32_t w, int32_t h)
    : HTMLBaseGump(nullptr, gx, gy, w, h, 0) {
    (void)mailbox;
    kindName = "AddressGump";
    title = u"Addresses";
    minimumWidth = kMinimumWidth;
    minimumHeight = kMinimumHeight;
    // Registers this window as the open address book; the destructor gives the slot back.
    TakeSlot(Windows().book, this);
    addressList = new HTMLAddressList(this, this, kBookMode);
    AddButton(kHtmlClose, 0);
    AddButton(kHtmlResize, 0);
    AddButton(kHtmlSend, 1);
    AddButton(kHtmlDeleteCard, 2);
    AddButton(kHtmlEditDescription, 5);
    Open();
}

AddressGump::~AddressGump() {
    LeaveSlot(Windows().book, this);
}

int32_t AddressGump::Selected() const { return SelectedIn(*this); }

// Sending needs a selected entry and no open compose window. Deleting and editing need an entry
// that is not a system entry, so with nothing selected all three buttons are disabled.
void AddressGump::Refresh() {
    const std::shared_ptr<MailAddress> entry = AddressAt(Selected());
    const bool editable = entry != nullptr && !IsSystemEntry(*entry);
    if (buttons[kHtmlSend] != nullptr)
        buttons[kHtmlSend]->disabled = GetSendMailGump() != nullptr || entry == nullptr ? 1 : 0;
    for (int32_t index : {kHtmlDeleteCard, kHtmlEditDescription})
        if (buttons[index] != nullptr) buttons[index]->disabled = editable ? 0 : 1;
}

// Tests the same conditions as Refresh again, so a command does not depend on the buttons being up
// to date. Deleting and editing only open a dialog here; the change itself is made in OnNotify.
void AddressGump::OnCommand(int command) {
    const int32_t selected = Selected();
    const std::shared_ptr<MailAddress> entry = AddressAt(selected);
    if (entry == nullptr) return;
    const MailRecipient recipient = RecipientOf(*entry);
    switch (command) {
        case kHtmlSend:
            if (GetSendMailGump() == nullptr) new SendMailGump(this, 5, 5, width, height, selected, -1, -1);
            return;
        case kHtmlDeleteCard:
            if (!IsSystemEntry(*entry)) AskToConfirm(*this, kDeleteCardDialog, DeleteCardText(RecipientText(&recipient)));
            return;
        case kHtmlEditDescription:
            if (!IsSystemEntry(*entry))
                new EditLineGump(this, width / 2 - kEditWidth / 2, height / 2 - kEditHeight / 2, kEditWidth,
                                 kEditHeight, kEditDialog, recipient.name.c_str(), recipient.description.c_str());
            return;
        default:
            return;
    }
}

// Receives the answers of the two dialogs. The selection is read afresh, so the change applies to
// the entry selected when the answer arrives, and system entries are refused here too.
bool AddressGump::OnNotify(int32_t code, const char16_t* text, int32_t) {
    const int32_t selected = Selected();
    const std::shared_ptr<MailAddress> entry = AddressAt(selected);
    if (entry == nullptr || IsSystemEntry(*entry)) return true;
    // A copy of the entry's data, so the removal command can be built from it and an edit does not
    // show in it by itself.
    MailRecipient recipient = RecipientOf(*entry);
    if (code == kDeleteCardDialog) {
        SendMessengerCommand(kRemoveAddress, EntryText(recipient).c_str());
        RemoveMailAddress(selected);
        SendMessengerCommand(kRequestLists, u"");
    } else if (code == kEditDialog) {
        std::u16string description = text != nullptr ? WithoutLineBreaks(text) : std::u16string();
        // Cleaned and cut before it is used, so the stored entry and the command sent carry the
        // same description.
        CutAtCharacter(description, kMostDescriptionUnits);
        SetAddressDescription(*entry, description);
        // The copy was made before the edit; without this line EntryText would send the old
        // description.
        recipient.description = description;
        const std::u16string command = OwnMailAddress() + u" " + EntryText(recipient);
        SendMessengerCommand(kAddAddress, command.c_str());
    } else {
        return true;
    }
    RefreshAddressWindows();
    Render();
    Layout();
    return true;
}

// ---- The address chooser ----

AddressOkCancelGump::AddressOkCancelGump(CGump* composeWindow, int32_t gx, int32_t gy, int32_t w, int32_t h)
    : HTMLBaseGump(nullptr, gx, gy, w, h, 0), compose(composeWindow) {
    kindName = "AddressOkCancelGump";
    title = u"Addresses";
    minimumWidth = kMinimumWidth;
    minimumHeight = kMinimumHeight;
    TakeSlot(Windows().chooser, this);
    addressList = new HTMLAddressList(this, this, kChooserMode);
    AddButton(kHtmlClose, 0);
    AddButton(kHtmlResize, 0);
    AddButton(kHtmlOk, 1);
    AddButton(kHtmlCancel, 5);
    Open();
}

AddressOkCancelGump::~AddressOkCancelGump() {
    LeaveSlot(Windows().chooser, this);
}

int32_t AddressOkCancelGump::Selected() const { return SelectedIn(*this); }

// Ok with a selection hands the index to the compose window and then closes; Cancel, or Ok with
// nothing selected, just closes.
void AddressOkCancelGump::OnCommand(int command) {
    if (command != kHtmlOk && command != kHtmlCancel) return;
    const int32_t selected = Selected();
    // Taken before the notification so that the end of the method can tell whether this window
    // still exists.
    const GumpHandle self(this);
    if (command == kHtmlOk && selected >= 0) {
        // The compose window may have closed while the chooser was open, so it is reached through
        // a handle and tested before use.
        const GumpHandle target(compose);
        if (auto* window = static_cast<HTMLBaseGump*>(target.Get()); window != nullptr && window->IsHTMLBaseGump())
            window->OnNotify(kChooseRecipient, nullptr, selected);
    }
    // Nothing may touch a member after this line, since the object is gone.
    if (self.Get() != nullptr) delete this;
}
