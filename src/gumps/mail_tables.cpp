// The mail and address tables and the parsers of the messenger's reply texts.
#include "gumps/mail_tables.h"

std::mutex& MailListMutex() {
    static std::mutex lock;
    return lock;
}
size_t AddMailMessage(std::u16string_view text, int32_t) { return text.size(); }
void MailListReceived(std::u16string_view) {}
int32_t StoreMailBody(std::u16string_view) { return -1; }
void RemoveMailMessage(int32_t) {}
void ClearMailMessages() {}
void ResetMailMessages() {}
int32_t CountUnreadMail() { return 0; }
int32_t MailMessageCount() { return 0; }
std::shared_ptr<MailMessage> MailMessageAt(int32_t) { return nullptr; }
int32_t FindMailMessage(int32_t) { return -1; }
void AddAddress(std::u16string_view) {}
void AddressListReceived(std::u16string_view) {}
void RemoveMailAddress(int32_t) {}
void ClearMailAddresses() {}
void ResetMailAddresses() {}
int32_t MailAddressCount() { return 0; }
std::shared_ptr<MailAddress> MailAddressAt(int32_t) { return nullptr; }
void RefreshMailIndicators() {}
void RefreshOpenMailLists(bool) {}
void ParseMailAddress(std::u16string_view, std::u16string*, std::u16string*, std::u16string*) {}
std::u16string ExtractDelimited(std::u16string_view, char16_t, size_t) { return {}; }
