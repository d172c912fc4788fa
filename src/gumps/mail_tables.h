// The messenger's mail and address book as the client keeps them: two tables of at most 1999 records,
// filled from the messenger service's reply texts (mail list, message body, address list) and shown by the
// mail list controls (gumps/mail_lists.h) inside the mail windows. The messenger protocol fills them; the
// mail windows delete entries and read records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

/// One message header (and, once fetched, its body). The texts hold at most `kMailFieldCapacity` - 1
/// units and never a CR or LF.
struct MailMessage {
    std::u16string toName;
    std::u16string toAddress;
    std::u16string fromName;
    std::u16string fromAddress;
    std::u16string subject;
    /// The "Date: " line, replaced by "M/D/YY" when it parsed.
    std::u16string date;
    /// Seconds from the start of 1900 counted in 365-day years (with the day of the year); the order of
    /// messages to one recipient. 64-bit so that dates after 2036 do not wrap.
    int64_t sortTime = 0;
    /// The messenger's message number.
    int32_t id = 0;
    uint8_t bodyLoaded = 0;
    std::u16string body;
    /// The "Read: " digit; 0 is unread.
    int32_t read = 0;
};

/// One address book entry. A group entry's place begins with a character of code 1 to 5; groups come first.
struct MailAddress {
    std::u16string address;
    std::u16string name;
    std::u16string place;
    uint8_t isGroup = 0;
};

inline constexpr int32_t kMailTableCapacity = 1999;
/// The texts of a record hold at most this many units less one.
inline constexpr size_t kMailFieldCapacity = 512;
/// A name in quotes holds at most 511 units.
inline constexpr size_t kMailNameCapacity = 512;
/// A body holds at most this many units; a longer one is cut on a character boundary.
inline constexpr size_t kMailBodyCapacity = 32000;
/// The "From: " value of a notice from the service itself (its first 11 units).
inline constexpr std::u16string_view kMailNoticeMark = u"\"0\"<0@0>(0)";

// Ownership: each table holds shared records. Removing, clearing or resetting a table only drops the
// table's hold; a window that keeps a record (the message it shows, the one it replies to) keeps it alive
// and unchanged by later lists. Every call below takes the mail-list lock and never calls a window while
// holding it. Main thread in practice; the lock makes a call from elsewhere safe.

/// The lock over both tables, for a caller that reads several records as one (the list controls).
std::mutex& MailListMutex();
/// Count and record lookups for a caller that holds `MailListMutex` (null out of range).
int32_t MailMessageCountLocked();
const MailMessage* MailMessageAtLocked(int32_t index);
int32_t MailAddressCountLocked();
const MailAddress* MailAddressAtLocked(int32_t index);

// ---- Messages ----
/// Reads one header from the start of `text` (the line after its message number) and files it in order
/// (by recipient name, then `sortTime`). A notice "NEW_ADDRESS" is not filed: it marks the address book
/// stale and asks for command 8 with the number. Returns how many units were read; with a full table
/// the whole text counts as read and nothing is filed.
size_t AddMailMessage(std::u16string_view text, int32_t id);
/// A whole mail list reply: every line that starts with a positive number begins a header. When a
/// "NEW_ADDRESS" notice came, the address book is asked again (command 2). Refreshes the open mail list.
void MailListReceived(std::u16string_view text);
/// A body reply ("<number>\r\n<header lines>\r\n\r\n<body>[\r\n.\r\n]") stored in its message; the index
/// of that message, or -1 when it is not listed or is gone ("DEAD": the mail list is asked again).
int32_t StoreMailBody(std::u16string_view text);
/// Drops one message; indices out of range are ignored.
void RemoveMailMessage(int32_t index);
/// Empties the message table.
void ClearMailMessages();
/// Empties the message table before a new list is read, and sets the mail state to "being replaced".
void ResetMailMessages();
/// The messages whose `read` is 0.
int32_t CountUnreadMail();
int32_t MailMessageCount();
/// The record at an index, or null out of range. The holder keeps it alive after the table drops it.
std::shared_ptr<MailMessage> MailMessageAt(int32_t index);
// Serves tests: lets a test find a message by its number.
/// The index of the message with that number, or -1.
int32_t FindMailMessage(int32_t id);

// ---- Addresses ----
/// Files one address list line (nothing with a full table).
void AddAddress(std::u16string_view line);
/// A whole address list reply, read up to a line that begins with "."; refreshes the open address lists.
void AddressListReceived(std::u16string_view text);
void RemoveMailAddress(int32_t index);
void ClearMailAddresses();
void ResetMailAddresses();
int32_t MailAddressCount();
std::shared_ptr<MailAddress> MailAddressAt(int32_t index);

// ---- Shown elsewhere ----
/// The open paperdolls' and mail windows' unread-mail marks redraw.
void RefreshMailIndicators();
/// Refreshes every open `HTMLMailList` (messages) or every open `HTMLAddressList` (addresses).
void RefreshOpenMailLists(bool addresses);

// ---- Parsing one header line ----
/// Address between "<" and ">", name between the first pair of double quotes (at most 511 units), place
/// between "(" and ")", each within the first line; a field whose opening character is missing is empty.
/// CR and LF never reach a field. Null outs are skipped.
void ParseMailAddress(std::u16string_view text, std::u16string* address, std::u16string* name,
                      std::u16string* place);
/// The text after the first `opening` on the first line, up to its closing character (")" for "(",
/// ">" for "<", "}" for "{", "]" for "[", else the same one) or the line's end, at most `maximum` - 1
/// units; empty when the opening character is not on the line.
std::u16string ExtractDelimited(std::u16string_view text, char16_t opening, size_t maximum);
