// What the mail windows share: reading the mail tables by index, the confirmation boxes and deletions.
#include "chat/mail_windows_internal.h"

#include <mutex>

#include "chat/html_base_gump.h"
#include "net/messenger_protocol.h"

namespace MailWindows {

namespace {

// Gives the mail windows access by index to the shared message and address tables, and carries out
// their deletions and read marks. Lookups turn an address or a message object into an index, and
// an index into a shared pointer. Strings are copied out under the tables' lock, so callers work
// on the copies without holding it. An index holds only until its table changes, so look it up
// again after any wait.
constexpr int32_t kConfirmWidth = 260;
constexpr int32_t kConfirmHeight = 190;

}  // namespace

std::shared_ptr<MailMessage> MessageAt(int32_t index) { return index >= 0 ? MailMessageAt(index) : nullptr; }

// Compares object identity, not message numbers: a new object for the same message in the table
// does not match the old pointer.
int32_t IndexOfMessage(const MailMessage* message) {
    if (message == nullptr) return -1;
    const int32_t count = MailMessageCount();
    for (int32_t index = 0; index < count; ++index)
        if (MailMessageAt(index).get() == message) return index;
    return -1;
}

std::shared_ptr<MailAddress> AddressAt(int32_t index) { return index >= 0 ? MailAddressAt(index) : nullptr; }

// The lock is taken afresh for each entry, after the entry has been fetched, and covers only the
// comparison.
int32_t FindAddress(const std::u16string& address, const std::u16string* name) {
    const int32_t count = MailAddressCount();
    for (int32_t index = 0; index < count; ++index) {
        const std::shared_ptr<MailAddress> entry = MailAddressAt(index);
        if (entry == nullptr) continue;
        const std::lock_guard<std::mutex> lock(MailListMutex());
        if (entry->address == address && (name == nullptr || entry->name == *name)) return index;
    }
    return -1;
}

MailRecipient RecipientOf(const MailAddress& entry) {
    const std::lock_guard<std::mutex> lock(MailListMutex());
    return MailRecipient{entry.address, entry.name, entry.place};
}

bool IsSystemEntry(const MailAddress& entry) {
    const std::lock_guard<std::mutex> lock(MailListMutex());
    return IsSystemDescription(entry.place);
}

void SetAddressDescription(MailAddress& entry, const std::u16string& description) {
    const std::lock_guard<std::mutex> lock(MailListMutex());
    entry.place = description;
}

MessageTexts TextsOf(const MailMessage& message) {
    const std::lock_guard<std::mutex> lock(MailListMutex());
    MessageTexts texts;
    texts.toName = message.toName;
    texts.fromName = message.fromName;
    texts.fromAddress = message.fromAddress;
    texts.subject = message.subject;
    texts.date = message.date;
    texts.body = message.body;
    texts.id = message.id;
    texts.bodyLoaded = message.bodyLoaded != 0;
    texts.read = message.read != 0;
    return texts;
}

// The lock covers only the flag and the number. It is released before sending and refreshing,
// because a std::mutex must not be locked twice by one thread.
void MarkRead(MailMessage& message) {
    int32_t id = 0;
    {
        const std::lock_guard<std::mutex> lock(MailListMutex());
        message.read = 1;
        id = message.id;
    }
    SendMessengerCommand(kMarkRead, (DecimalText(id) + u" 1").c_str());
    RefreshMailIndicators();
}

void AskToConfirm(HTMLBaseGump& window, int32_t dialogId, const std::u16string& text) {
    // In a window of 450 x 300 the box stands at (225 - 130, 150 - 95), which is (95, 55).
    new OkCancelGump(&window, window.width / 2 - kConfirmWidth / 2, window.height / 2 - kConfirmHeight / 2,
                     kConfirmWidth, kConfirmHeight, dialogId, text.c_str(), 0);
}

std::u16string DeleteCardText(const std::u16string& name) {
    return u"This will permanently delete the greeting card you gave " + name + u". Are you sure you want to do this?";
}

void DeleteMessage(int32_t index) {
    const std::shared_ptr<MailMessage> message = MessageAt(index);
    if (message == nullptr) return;
    SendMessengerCommand(kDeleteMessage, DecimalText(TextsOf(*message).id).c_str());
    RemoveMailMessage(index);
}

void DeleteGreetingCard(int32_t index) {
    const std::shared_ptr<MailMessage> message = MessageAt(index);
    if (message == nullptr) return;
    // Matches by address alone. Without an entry this is -1, AddressAt gives null, and only the
    // message is removed.
    const int32_t entry = FindAddress(TextsOf(*message).fromAddress, nullptr);
    if (const std::shared_ptr<MailAddress> address = AddressAt(entry)) {
        // The command text is built from the entry, so it is sent before the entry leaves the
        // table.
        SendMessengerCommand(kRemoveAddress, EntryText(RecipientOf(*address)).c_str());
        RemoveMailAddress(entry);
    }
    RemoveMailMessage(index);
}

}  // namespace MailWindows
