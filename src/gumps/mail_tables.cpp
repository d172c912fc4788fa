// The mail and address tables and the parsers of the messenger's reply texts. Every reply is UTF-16 text in
// CR LF lines; a mail list is a run of headers, each after a line with its message number.
#include "gumps/mail_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mail_date.h"
#include "gumps/mail_lists.h"
#include "net/messenger_protocol.h"

namespace {

constexpr int32_t kCommandAddressBook = 2;
constexpr int32_t kCommandDeleteMail = 8;
constexpr int32_t kCommandMailList = 9;
constexpr int32_t kStateBeingReplaced = 3;
constexpr std::u16string_view kNewAddressSubject = u"NEW_ADDRESS";
// Begins with CR LF because `StoreMailBody` compares it with the text right after the number,
// where that line's own end still stands.
constexpr std::u16string_view kDeadBody = u"\r\nDEAD\r\n";
constexpr std::u16string_view kHeaderEnd = u"\r\n\r\n";
constexpr std::u16string_view kBodyTerminator = u"\r\n.\r\n";

// Program lifetime: the tables and the flag that a "NEW_ADDRESS" notice came during a mail list.
std::vector<std::shared_ptr<MailMessage>> g_messages;
// Both tables stay sorted at all times (`MessageBefore`, `AddressBefore`), because each insertion
// finds its place by binary search.
std::vector<std::shared_ptr<MailAddress>> g_addresses;
bool g_newAddress = false;

// A NUL ends a line too, so an embedded zero cuts a field short just as CR or LF does.
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n' || c == 0; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

/// The length of the line that starts the view (without its end).
size_t LineLength(std::u16string_view text) {
    size_t n = 0;
    while (n < text.size() && !IsLineEnd(text[n]))
        ++n;
    return n;
}

/// Where the next line starts: past the first CR LF, CR or LF (or the end).
size_t NextLine(std::u16string_view text, size_t from) {
    // `from` may not lie past the end of the text, or `substr` throws. From any position inside
    // the text the result is at least one unit further on, even on an empty line, and the parsing
    // loops rely on that to end. With "A\r\nB" and 0 the result is 3.
    size_t p = from + LineLength(text.substr(from));
    if (p < text.size() && text[p] == u'\r') ++p;
    if (p < text.size() && text[p] == u'\n')
        ++p;
    else if (p < text.size() && text[p] == 0)
        ++p;
    return p;
}

/// A positive decimal number at the very start of the line (saturating), or 0.
int32_t LeadingNumber(std::u16string_view line) {
    // Clamped at every digit, so the 64-bit product cannot overflow however long the number is.
    // "12 abc" gives 12, while "0", "x1" and an empty line all give 0, which callers take as "no
    // number here".
    int64_t value = 0;
    for (size_t i = 0; i < line.size() && IsDigit(line[i]); ++i) {
        value = std::min<int64_t>(value * 10 + (line[i] - u'0'), INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

/// A value to the line's end, at most `capacity` - 1 units, never ending in half a surrogate pair.
std::u16string LineValue(std::u16string_view text, size_t capacity) {
    // `capacity` must be at least 1, since 0 would wrap to a huge limit. With 512 at most 511
    // units are kept, or 510 when the 511th is the first half of a surrogate pair.
    size_t n = std::min(LineLength(text), capacity - 1);
    if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    return std::u16string(text.substr(0, n));
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

/// "M/D/YY" with the year's last two digits.
std::u16string ShortDate(const std::tm& t) {
    // `tm_year` counts from 1900, so 2005 arrives as 105 and gives 5, printed as "05". Adding 100
    // before the second remainder keeps a year before 1900 from giving a negative number.
    const int yy = ((t.tm_year % 100) + 100) % 100;
    const std::string text = std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + "/" +
                             (yy < 10 ? "0" : "") + std::to_string(yy);
    return Utf8StringToWide(text);
}

// A key for comparing only, not a real clock time. The cast on the first factor makes the whole
// sum 64-bit: 01:00 on 1 January 2000 gives 36500 days, 876001 hours and so 3153603600, more than
// 32 bits with a sign can hold.
int64_t SortTime(const std::tm& t) {
    return (((static_cast<int64_t>(365) * t.tm_year + t.tm_yday) * 24 + t.tm_hour) * 60 + t.tm_min) * 60 +
           t.tm_sec;
}

/// The sort key of the address table: groups first, then name, then place.
bool AddressBefore(const MailAddress& a, const MailAddress& b) {
    // `isGroup` is 0 or 1, so "greater" puts the groups ahead of the persons.
    if (a.isGroup != b.isGroup) return a.isGroup > b.isGroup;
    if (a.name != b.name) return a.name < b.name;
    return a.place < b.place;
}

// Comparing the recipient first keeps all messages to one name next to each other, which showing
// them in groups depends on. Names compare by code unit, so capitals come before small letters and
// an empty name comes first.
bool MessageBefore(const MailMessage& a, const MailMessage& b) {
    if (a.toName != b.toName) return a.toName < b.toName;
    return a.sortTime < b.sortTime;
}

/// Refreshes every live list control of one kind under the windows from `first` on.
void VisitMailLists(CGump* first, bool addresses) {
    for (CGump* g = first; g != nullptr; g = g->next) {
        // An object that fails the check ends the walk of this sibling chain, because its `next`
        // cannot be relied on either.
        if (!IsValidObject(g)) return;
        if (g->IsHTMLMailList()) {
            // The cast rests on `MailListControl` being the class that answers true to
            // `IsHTMLMailList`; `ShowsAddresses` then tells the two kinds apart.
            auto* list = static_cast<MailListControl*>(g);
            if (list->ShowsAddresses() == addresses) list->Refresh();
            // A list's own children are not searched: they are its rows and scroll bar, and
            // `Refresh` has just rebuilt the rows.
            continue;
        }
        VisitMailLists(g->firstChild, addresses);
    }
}

/// A table's record at an index (null out of range), taken under the lock.
template <class Record>
std::shared_ptr<Record> SharedAt(const std::vector<std::shared_ptr<Record>>& table, int32_t index) {
    std::lock_guard<std::mutex> hold(MailListMutex());
    if (index < 0 || index >= static_cast<int32_t>(table.size())) return nullptr;
    // The returned pointer is copied while the lock is still held, so the record survives a
    // removal that follows at once.
    return table[static_cast<size_t>(index)];
}

/// Drops a table's hold on one record; indices out of range are ignored.
template <class Record>
void EraseAt(std::vector<std::shared_ptr<Record>>& table, int32_t index) {
    std::lock_guard<std::mutex> hold(MailListMutex());
    if (index < 0 || index >= static_cast<int32_t>(table.size())) return;
    // Every later record moves down by one, so an index taken before the removal may now mean
    // another record.
    table.erase(table.begin() + index);
}

}  // namespace

// Created on first use, which C++ makes safe between threads. The mutex is not recursive: a holder
// must use the `...Locked` functions, as calling `MailMessageCount` or `MailMessageAt` would lock
// it a second time.
std::mutex& MailListMutex() {
    static std::mutex lock;
    return lock;
}

int32_t MailMessageCountLocked() { return static_cast<int32_t>(g_messages.size()); }

// The plain pointer does not keep the record alive, so use it only while the lock is held.
const MailMessage* MailMessageAtLocked(int32_t index) {
    return index >= 0 && index < MailMessageCountLocked() ? g_messages[static_cast<size_t>(index)].get()
                                                          : nullptr;
}

int32_t MailAddressCountLocked() { return static_cast<int32_t>(g_addresses.size()); }

const MailAddress* MailAddressAtLocked(int32_t index) {
    return index >= 0 && index < MailAddressCountLocked() ? g_addresses[static_cast<size_t>(index)].get()
                                                          : nullptr;
}

// ---- Parsing ----

std::u16string ExtractDelimited(std::u16string_view text, char16_t opening, size_t maximum) {
    // Cutting to the first line beforehand keeps a missing closing character from drawing in text
    // of the next line.
    const std::u16string_view line = text.substr(0, LineLength(text));
    const size_t start = line.find(opening);
    if (start == std::u16string_view::npos || maximum == 0) return {};
    char16_t closing = opening;
    if (opening == u'(')
        closing = u')';
    else if (opening == u'<')
        closing = u'>';
    else if (opening == u'{')
        closing = u'}';
    else if (opening == u'[')
        closing = u']';
    std::u16string_view rest = line.substr(start + 1);
    // Without a closing character `find` gives `npos`, and the minimum turns that into "up to the
    // line's end": "(Yew" gives "Yew".
    rest = rest.substr(0, std::min(rest.find(closing), rest.size()));
    return LineValue(rest, maximum);
}

void ParseMailAddress(std::u16string_view text, std::u16string* address, std::u16string* name,
                      std::u16string* place) {
    // Each field is searched from the start of the line on its own, so their order does not
    // matter: `"Ann" <5@2> (Yew)` gives "5@2", "Ann" and "Yew".
    if (address != nullptr) *address = ExtractDelimited(text, u'<', kMailFieldCapacity);
    if (name != nullptr) *name = ExtractDelimited(text, u'"', kMailNameCapacity);
    if (place != nullptr) *place = ExtractDelimited(text, u'(', kMailFieldCapacity);
}

// ---- Messages ----

size_t AddMailMessage(std::u16string_view text, int32_t id) {
    {
        std::lock_guard<std::mutex> hold(MailListMutex());
        // Reporting the whole text as read makes the loop in `MailListReceived` stop. The lock is
        // released again before parsing, since a command may be sent further down.
        if (static_cast<int32_t>(g_messages.size()) >= kMailTableCapacity) return text.size();
    }
    // 1. The header lines, up to the next message's number line.
    auto message = std::make_shared<MailMessage>();
    message->id = id;
    bool notice = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const std::u16string_view line = text.substr(pos);
        // The number line is left unread and `pos` stays at its start, so the caller finds the
        // next message's number there.
        if (LeadingNumber(line) > 0) break;
        if (StartsWith(line, u"To: ")) {
            ParseMailAddress(line.substr(4), &message->toAddress, &message->toName, nullptr);
        } else if (StartsWith(line, u"From: ")) {
            const std::u16string_view value = line.substr(6);
            notice = StartsWith(value, kMailNoticeMark);
            ParseMailAddress(value, &message->fromAddress, &message->fromName, nullptr);
        } else if (StartsWith(line, u"Date: ")) {
            message->date = LineValue(line.substr(6), kMailFieldCapacity);
        } else if (StartsWith(line, u"Subject: ")) {
            message->subject = LineValue(line.substr(9), kMailFieldCapacity);
        } else if (StartsWith(line, u"Read: ")) {
            // Only one digit is read; a missing digit counts as 0, that is unread.
            message->read = line.size() > 6 && IsDigit(line[6]) ? line[6] - u'0' : 0;
        }
        pos = NextLine(text, pos);
    }
    // 2. The service's own notice of a changed address book is not a message.
    if (notice && message->subject == kNewAddressSubject) {
        {
            std::lock_guard<std::mutex> hold(MailListMutex());
            g_newAddress = true;
        }
        // Sent after the block above has released the lock. The caller asks for the address book
        // once at the end, however many notices the list held.
        SendMessengerCommand(kCommandDeleteMail, Utf8StringToWide(std::to_string(id)).c_str());
        return pos;
    }
    // 3. The short date and the sort key; an unreadable date keeps its text and sorts first.
    std::tm when{};
    if (ParseMailDate(&when, message->date) == kMailDateOk) {
        // The full date text has been parsed into `when` by now, so it can be overwritten; the
        // short form has no time of day, which lives on only in `sortTime`.
        message->date = ShortDate(when);
        message->sortTime = SortTime(when);
    }
    std::lock_guard<std::mutex> hold(MailListMutex());
    // Checked again because the lock was free during parsing and the table may have filled up
    // meanwhile.
    if (static_cast<int32_t>(g_messages.size()) >= kMailTableCapacity) return pos;
    // `upper_bound` places a message after its equals, so messages with the same recipient and
    // time keep the order in which they arrived.
    const auto at = std::upper_bound(g_messages.begin(), g_messages.end(), message,
                                     [](const auto& a, const auto& b) { return MessageBefore(*a, *b); });
    g_messages.insert(at, std::move(message));
    return pos;
}

// Adds to whatever the table holds and does not look for repeated numbers; `ResetMailMessages` is
// what empties it before a new list.
void MailListReceived(std::u16string_view text) {
    InitTimeZone();
    {
        std::lock_guard<std::mutex> hold(MailListMutex());
        g_newAddress = false;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        const int32_t id = LeadingNumber(text.substr(pos));
        pos = NextLine(text, pos);
        // `AddMailMessage` counts from the start of the view it gets, so its result is added to
        // `pos`. For "7\r\nTo: ..." the number line moves `pos` to 3 and the header is read from
        // there. Lines without a number are passed over.
        if (id > 0) pos += AddMailMessage(text.substr(pos), id);
    }
    bool fetchAddresses = false;
    {
        std::lock_guard<std::mutex> hold(MailListMutex());
        // Copied out under the lock, so that the command and the refresh below run without it.
        fetchAddresses = g_newAddress;
    }
    if (fetchAddresses) SendMessengerCommand(kCommandAddressBook, u"");
    RefreshOpenMailLists(false);
}

int32_t StoreMailBody(std::u16string_view text) {
    const int32_t id = LeadingNumber(text);
    const size_t lineEnd = LineLength(text);
    // The number line's end stays in `rest`, so a reply with no header lines still shows the empty
    // line: "7\r\n\r\nHello" matches at 0 and leaves "Hello".
    std::u16string_view rest = text.substr(lineEnd);
    bool dead = false;
    int32_t index = -1;
    {
        std::lock_guard<std::mutex> hold(MailListMutex());
        // Searched here and not through `FindMailMessage`, which would take the lock already held;
        // the index also has to stay valid until the body is stored.
        for (size_t i = 0; i < g_messages.size(); ++i) {
            if (g_messages[i]->id == id) {
                index = static_cast<int32_t>(i);
                break;
            }
        }
        if (index < 0) return -1;
        dead = StartsWith(rest, kDeadBody);
        if (!dead) {
            // The header lines end at the first empty line; a body without them starts after the number.
            const size_t headerEnd = rest.find(kHeaderEnd);
            rest = headerEnd != std::u16string_view::npos ? rest.substr(headerEnd + kHeaderEnd.size())
                                                          : rest.substr(NextLine(rest, 0));
            // The closing "." line is removed only at the very end of the text; the same sequence
            // inside the body stays.
            if (rest.size() >= kBodyTerminator.size() &&
                rest.compare(rest.size() - kBodyTerminator.size(), kBodyTerminator.size(), kBodyTerminator) ==
                    0) {
                rest.remove_suffix(kBodyTerminator.size());
            }
            size_t n = std::min(rest.size(), kMailBodyCapacity);
            if (n < rest.size() && n > 0 && rest[n - 1] >= 0xD800 && rest[n - 1] <= 0xDBFF) --n;
            MailMessage& message = *g_messages[static_cast<size_t>(index)];
            // Written into the shared record itself, so a window already holding this message sees
            // the body too.
            message.body.assign(rest.substr(0, n));
            message.bodyLoaded = 1;
        }
    }
    // The record stays in the table here; only the new mail list is requested, and that with the
    // lock released.
    if (dead) {
        SendMessengerCommand(kCommandMailList, u"");
        return -1;
    }
    return index;
}

void RemoveMailMessage(int32_t index) { EraseAt(g_messages, index); }

void ClearMailMessages() {
    std::lock_guard<std::mutex> hold(MailListMutex());
    g_messages.clear();
}

void ResetMailMessages() {
    std::lock_guard<std::mutex> hold(MailListMutex());
    MessengerState = kStateBeingReplaced;
    g_messages.clear();
}

int32_t CountUnreadMail() {
    std::lock_guard<std::mutex> hold(MailListMutex());
    return static_cast<int32_t>(
        std::count_if(g_messages.begin(), g_messages.end(), [](const auto& m) { return m->read == 0; }));
}

int32_t MailMessageCount() {
    std::lock_guard<std::mutex> hold(MailListMutex());
    return static_cast<int32_t>(g_messages.size());
}

std::shared_ptr<MailMessage> MailMessageAt(int32_t index) { return SharedAt(g_messages, index); }

int32_t FindMailMessage(int32_t id) {
    std::lock_guard<std::mutex> hold(MailListMutex());
    for (size_t i = 0; i < g_messages.size(); ++i) {
        if (g_messages[i]->id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// ---- Addresses ----

void AddAddress(std::u16string_view line) {
    auto entry = std::make_shared<MailAddress>();
    ParseMailAddress(line, &entry->address, &entry->name, &entry->place);
    // A line without any of the three fields (an empty line) makes no entry.
    if (entry->address.empty() && entry->name.empty() && entry->place.empty()) return;
    // Must be set before the insertion below, which sorts by it. A place starting with code 3
    // makes a group; "Yew" starts with 89 and makes a person.
    entry->isGroup = !entry->place.empty() && entry->place[0] >= 1 && entry->place[0] <= 5 ? 1 : 0;
    std::lock_guard<std::mutex> hold(MailListMutex());
    if (static_cast<int32_t>(g_addresses.size()) >= kMailTableCapacity) return;
    // Equal entries are kept side by side, the newer one after the older.
    const auto at = std::upper_bound(g_addresses.begin(), g_addresses.end(), entry,
                                     [](const auto& a, const auto& b) { return AddressBefore(*a, *b); });
    g_addresses.insert(at, std::move(entry));
}

void AddressListReceived(std::u16string_view text) {
    // Entries are added to those already in the table; nothing is emptied here.
    for (size_t pos = 0; pos < text.size(); pos = NextLine(text, pos)) {
        const std::u16string_view line = text.substr(pos);
        if (!line.empty() && line[0] == u'.') break;
        AddAddress(line);
    }
    RefreshOpenMailLists(true);
}

void RemoveMailAddress(int32_t index) { EraseAt(g_addresses, index); }

void ClearMailAddresses() {
    std::lock_guard<std::mutex> hold(MailListMutex());
    g_addresses.clear();
}

void ResetMailAddresses() { ClearMailAddresses(); }

int32_t MailAddressCount() {
    std::lock_guard<std::mutex> hold(MailListMutex());
    return static_cast<int32_t>(g_addresses.size());
}

std::shared_ptr<MailAddress> MailAddressAt(int32_t index) { return SharedAt(g_addresses, index); }

// ---- Shown elsewhere ----

void RefreshMailIndicators() { GetGumpBoundary().refreshMailWindows(); }

// Call it without holding the mail-list lock: each list rebuilds its rows from the tables during
// `Refresh`.
void RefreshOpenMailLists(bool addresses) { VisitMailLists(TopGumpList, addresses); }
