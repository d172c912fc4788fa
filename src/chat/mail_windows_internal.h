// What the mail windows share among themselves: their window globals, reading the mail tables by index,
// the confirmation boxes, and deleting messages and greeting cards the way every window does it.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/legacy/allocation.h"
#include "chat/mail_text.h"
#include "chat/send_mail_gump.h"
#include "gumps/mail_tables.h"
#include "net/messenger_protocol.h"

class CGump;
class HTMLBaseGump;
class MailGump;
class ReadMailGump;
class AddressGump;
class AddressOkCancelGump;

namespace MailWindows {

/// The open windows; each constructor sets its slot and each destructor clears it.
struct OpenWindows {
    MailGump* mailbox = nullptr;
    ReadMailGump* view = nullptr;
    SendMailGump* compose = nullptr;
    AddressGump* book = nullptr;
    AddressOkCancelGump* chooser = nullptr;
};
OpenWindows& Windows();
/// A new window takes its slot; the one there before closes.
template <class Window>
void TakeSlot(Window*& slot, Window* window) {
    if (slot != nullptr && slot != window && IsValidObject(slot)) delete slot;
    slot = window;
}
/// A closing window leaves its slot (a newer one may hold it already).
template <class Window>
void LeaveSlot(Window*& slot, const Window* window) {
    if (slot == window) slot = nullptr;
}

// ---- The messenger's command numbers ----
inline constexpr int32_t kAddAddress = MessengerCommand::kAddAddress;
inline constexpr int32_t kRemoveAddress = MessengerCommand::kRemoveAddress;
inline constexpr int32_t kFetchBody = MessengerCommand::kFetchBody;
inline constexpr int32_t kSendMail = MessengerCommand::kSendMail;
inline constexpr int32_t kDeleteMessage = MessengerCommand::kDeleteMail;
inline constexpr int32_t kRequestLists = MessengerCommand::kMailList;
inline constexpr int32_t kMailboxClosed = MessengerCommand::kMailboxClosed;
inline constexpr int32_t kMarkRead = MessengerCommand::kMarkRead;

// ---- Dialog ids (the commands that ask, or their several forms) ----
inline constexpr int32_t kDiscardDialog = 4;
inline constexpr int32_t kDeleteDialog = 8;
inline constexpr int32_t kDeleteCardDialog = 9;
inline constexpr int32_t kEditDialog = 11;
inline constexpr int32_t kDeleteSeveralDialog = 47;
inline constexpr int32_t kDeleteSeveralCardsDialog = 48;
/// The recipient box's click, and the chooser's answer to the compose window.
inline constexpr int32_t kChooseRecipient = SendMailGump::kChooseRecipient;

// ---- The tables, by index ----
/// The message at the index, kept alive for the caller; null out of range.
std::shared_ptr<MailMessage> MessageAt(int32_t index);
/// Where the message stands in the table now; -1 when it left.
int32_t IndexOfMessage(const MailMessage* message);
std::shared_ptr<MailAddress> AddressAt(int32_t index);
/// The address entry of a message's sender: the first whose address matches (and, when `name` is given,
/// whose name matches too); -1 none.
int32_t FindAddress(const std::u16string& address, const std::u16string* name);
/// The entry as the windows use it.
MailRecipient RecipientOf(const MailAddress& entry);
bool IsSystemEntry(const MailAddress& entry);
/// A new description for the entry (the address book's edit).
void SetAddressDescription(MailAddress& entry, const std::u16string& description);
/// The message's texts, read under the tables' lock.
struct MessageTexts {
    std::u16string toName, fromName, fromAddress, subject, date, body;
    int32_t id = 0;
    bool bodyLoaded = false;
    bool read = false;
};
MessageTexts TextsOf(const MailMessage& message);
/// Marks the message read here and at the messenger ("/j number 1"), then the indicators refresh.
void MarkRead(MailMessage& message);

// ---- What several windows do ----
/// The OK/Cancel box of 260 x 190 centred in the window, attached to it.
void AskToConfirm(HTMLBaseGump& window, int32_t dialogId, const std::u16string& text);
/// "This will permanently delete the greeting card you gave " + name + ". Are you sure you want to do this?"
std::u16string DeleteCardText(const std::u16string& name);
/// Deletes a message: the messenger is told (command 8 with its number) and it leaves the list.
void DeleteMessage(int32_t index);
/// Deletes a greeting card: the sender's address entry goes (command 5 with its entry text), then the
/// message (without telling the messenger: the card is the entry).
void DeleteGreetingCard(int32_t index);
/// The windows whose buttons depend on the compose window lay out again.
void RelayoutMailWindows();
/// The body's absence: the pending action waits for it and the messenger is asked for it.
void RequestBody(const MessageTexts& texts, int32_t command, bool askedByView);

}  // namespace MailWindows
