// The messenger protocol's commands and the handling of the service's messages.
#include "net/messenger_protocol.h"

#include <array>
#include <string_view>

#include "base/log.h"
#include "base/log_limit.h"
#include "net/messenger_link.h"

// Formats numbered commands as prefixed UTF-16 lines queued on the messenger link, and turns
// received bytes into calls on the boundary table. Incoming bytes are decoded into text, CodeOf
// picks a code from its first two units, and the matching branch takes the payload from a fixed
// position. A new-mail code is answered with a mail-list command, and ReadMailList handles the
// list when it arrives. MessengerState follows that exchange, while g_gmChatRequest keeps the last
// chat request accepted.
int32_t MessengerState = 0;

namespace {

GMChatRequest g_gmChatRequest;

// Indexed by command number, with slot 0 as the fallback. Raising kLastMessengerCommand without
// adding a prefix would leave a null pointer here, which MessengerCommandPrefix would turn into a
// string view.
constexpr std::array<const char16_t*, kLastMessengerCommand + 1> kCommandPrefixes = {
    u"ECHO: ", u"/g ", u"/b ", u"/a ", u"/d ", u"/v ", u"/r ", u"/x\r\n",
    u"/o ",    u"/s ", u"/i ", u"/e ", u"/m ", u"/y ", u"/j ", u"/q ",
};

constexpr std::u16string_view kLineEnd = u"\r\n";

// Text passed with these commands is dropped, so a caller cannot add an argument to them by
// accident.
bool CarriesNoText(int32_t command) {
    return command == MessengerCommand::kAddressBook || command == MessengerCommand::kMailList ||
           command == MessengerCommand::kMailboxClosed;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// ---- Received messages ----

constexpr std::u16string_view kPageFailedText = u"Cannot load the requested page.";
constexpr std::u16string_view kGMChatEndedText = u"The GM has ended this chat session.";
constexpr std::u16string_view kGMChatRequestText = u"A GM is requesting a chat session.";
constexpr std::u16string_view kNewMailText = u"You have a new message.";

/// The codes in the order they are tried; the first whose two characters match (ASCII case ignored) wins.
enum class Code {
    Page,
    PageFailed,
    GMChatEnded,
    GMChatRequest,
    GMChatLine,
    NewMail,
    AddressBook,
    MailList,
    Notice,
    MailBody,
    None
};
// Keys must be lower case, because CodeOf lowers the received letter before it compares.
constexpr std::array<std::pair<char16_t, Code>, 10> kCodes = {{
    {u'h', Code::Page},
    {u'f', Code::PageFailed},
    {u'e', Code::GMChatEnded},
    {u'i', Code::GMChatRequest},
    {u'm', Code::GMChatLine},
    {u'p', Code::NewMail},
    {u'b', Code::AddressBook},
    {u's', Code::MailList},
    {u'k', Code::Notice},
    {u'r', Code::MailBody},
}};

char16_t AsciiLower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

Code CodeOf(std::u16string_view text) {
    // Only the first two units are examined: "/K" and "/kxyz" both give Notice, and a lone "/"
    // gives None.
    if (text.size() < 2 || text[0] != u'/') return Code::None;
    const char16_t letter = AsciiLower(text[1]);
    for (const auto& [key, code] : kCodes)
        if (key == letter) return code;
    return Code::None;
}

/// The text from a character position on (empty when the message is shorter).
std::u16string FromPosition(std::u16string_view text, size_t position) {
    // The size check matters because substr throws when the position lies past the end.
    return position < text.size() ? std::u16string(text.substr(position)) : std::u16string();
}

/// The decimal number at the start of the text (an optional sign, then digits; 0 without digits),
/// saturated to the int range.
int32_t LeadingNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Clamping after each digit keeps the next multiplication far inside 64 bits. "3000000000"
        // ends as 2147483647, and with a minus sign as -2147483647.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

void EndGMChat(MessengerBoundary& up) {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The bounds serve to centre the box on the chat window, so they are read before it closes.
    // With x 100 and width 400 the box starts at 100 + 200 - 75 = 225.
    if (!up.gmChatBounds(&x, &y, &width, &height)) return;
    const std::u16string text(kGMChatEndedText);
    up.showOkBox(x + width / 2 - kGMChatBoxWidth / 2, y + height / 2 - kGMChatBoxHeight / 2, kGMChatBoxWidth,
                 kGMChatBoxHeight, text.c_str());
    up.closeGMChat();
}

void AnswerGMChatRequest(MessengerBoundary& up, std::u16string_view text) {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // A session already open is never interrupted by another request.
    if (up.gmChatBounds(&x, &y, &width, &height)) return;
    const std::u16string payload = FromPosition(text, 4);
    g_gmChatRequest.session = LeadingNumber(payload);
    // The name is everything after the first blank: the payload "42 Ann Lee" gives session 42 and
    // name "Ann Lee". Without a blank the name is empty.
    const size_t blank = payload.find(u' ');
    g_gmChatRequest.name = blank == std::u16string::npos ? std::u16string() : payload.substr(blank + 1);
    // The request is handed over before the question is shown, because the box carries only a
    // command number and not the session or name.
    up.setGMChatRequest(g_gmChatRequest.session, g_gmChatRequest.name.c_str());
    const std::u16string question(kGMChatRequestText);
    up.showOkCancelBox(kGMChatBoxWidth, kGMChatBoxHeight, kGMChatRequestCommand, question.c_str());
}

void ReadMailList(MessengerBoundary& up, std::u16string_view text) {
    up.resetMailMessages();
    // State 3 holds only while the boundary takes in the list. It becomes 2 before the indicators
    // and the unread count are asked for, and does so for an empty list too.
    MessengerState = 3;
    const std::u16string list = FromPosition(text, 4);
    up.mailListReceived(list.c_str());
    MessengerState = 2;
    up.refreshMailIndicators();
    if (up.countUnreadMail() > 0) {
        const std::u16string line(kNewMailText);
        up.showSystemLine(line.c_str(), kNewMailHue, kMessengerLineFont);
    }
}

void ShowNotice(MessengerBoundary& up, std::u16string_view text) {
    std::u16string notice = FromPosition(text, 3);
    // Cutting at the first CR or LF comes before the length check, so later lines neither count
    // towards the limit nor cause a log line.
    const size_t end = notice.find_first_of(u"\r\n");
    if (end != std::u16string::npos) notice.resize(end);
    // A notice is one line of the journal: a longer one would cover half the view.
    if (notice.size() > kMessengerNoticeUnits) {
        size_t keep = kMessengerNoticeUnits;
        // If unit 1023, the last one kept, is the first half of a pair, 1023 units stay instead of
        // 1024.
        if (IsHighSurrogate(notice[keep - 1])) --keep;
        static LogLineLimit cut("messenger notices cut");
        if (cut.Allow()) LogWarning("messenger notice of %zu units cut to %zu", notice.size(), keep);
        notice.resize(keep);
    }
    up.showSystemLine(notice.c_str(), kNoticeHue, kMessengerLineFont);
}

void StoreBody(MessengerBoundary& up, std::u16string_view text) {
    // A body that arrives after the mailbox was closed is dropped.
    if (!up.isMailboxOpen()) return;
    const std::u16string body = FromPosition(text, 4);
    const int32_t index = up.storeMailBody(body.c_str());
    // A negative index means there is no message to act on, so no pending action runs.
    if (index >= 0) up.runPendingMailAction(index);
}

}  // namespace

std::u16string_view MessengerCommandPrefix(int32_t command) {
    // Zero, negative numbers and numbers above 15 are caught while still signed; a negative one
    // cast to size_t would index far outside the table.
    if (command < 1 || command >= static_cast<int32_t>(kCommandPrefixes.size())) return kCommandPrefixes[0];
    return kCommandPrefixes[static_cast<size_t>(command)];
}

void FormatMessengerCommand(std::u16string& out, int32_t command, const char16_t* text) {
    // The whole command, with the NUL the link adds, fits the 32,000-unit command buffer.
    const size_t limit = kMessengerCommandUnits - 1;
    // `out` may already hold text, and the limit covers the total. This early return leaves `out`
    // and MessengerState unchanged, and it keeps the unsigned subtractions below from wrapping.
    if (out.size() + kLineEnd.size() >= limit) return;
    const std::u16string_view prefix = MessengerCommandPrefix(command);
    const size_t start = out.size();
    out.append(prefix.substr(0, limit - kLineEnd.size() - start));
    if (command == MessengerCommand::kMailList) MessengerState = 1;
    if (!CarriesNoText(command) && text != nullptr) {
        const std::u16string_view body(text);
        // CR LF is reserved before the text is added, so the ending survives a cut. With `out`
        // empty at the start and a three-unit prefix, 31999 - 2 - 3 = 31994 units remain for text.
        size_t room = limit - kLineEnd.size() - out.size();
        if (body.size() > room) {
            // Cut between characters, never between the two halves of a surrogate pair.
            if (room > 0 && IsHighSurrogate(body[room - 1])) --room;
            out.append(body.substr(0, room));
        } else {
            out.append(body);
        }
    }
    out.append(kLineEnd);
}

void SendMessengerCommand(int32_t command, const char16_t* text) {
    CGMSSock* link = GetMessengerLink();
    // Leaving before the formatting matters for command 9: without a link, MessengerState is not
    // moved to 1 here.
    if (link == nullptr) return;
    std::u16string buffer;
    FormatMessengerCommand(buffer, command, text);
    link->QueueWideText(buffer);
}

// The client never calls the 8-bit form: every command text it sends is UTF-16.
void SendMessengerText(int32_t command, const char* text) {
    // Each byte passes through uint8_t first, so 0xE9 becomes U+00E9 and is not sign-extended
    // where char is signed.
    std::u16string wide;
    if (text != nullptr)
        for (const char* p = text; *p != '\0'; ++p)
            wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(*p)));
    SendMessengerCommand(command, wide.c_str());
}

void HandleMessengerMessage(std::span<const uint8_t> bytes) {
    // 1. Little-endian units up to the first 0; an over-long message is ignored whole.
    std::u16string text;
    // An odd last byte is ignored, since a unit needs two. The bytes 2F 00 68 00 decode to "/h".
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) break;
        // Exactly 30,000 units are accepted; one more non-zero unit drops the message before any
        // code is looked at.
        if (text.size() >= kMessengerMessageUnits) return;
        text.push_back(unit);
    }
    // 2. The code decides.
    MessengerBoundary& up = GetMessengerBoundary();
    switch (CodeOf(text)) {
        case Code::Page: {
            const std::u16string html = FromPosition(text, 4);
            up.showPage(html.c_str());
            break;
        }
        case Code::PageFailed: {
            const std::u16string failed(kPageFailedText);
            up.showPage(failed.c_str());
            break;
        }
        case Code::GMChatEnded:
            EndGMChat(up);
            break;
        case Code::GMChatRequest:
            AnswerGMChatRequest(up, text);
            break;
        case Code::GMChatLine: {
            int32_t x = 0;
            int32_t y = 0;
            int32_t width = 0;
            int32_t height = 0;
            // A chat line that arrives while no session is open is discarded.
            if (!up.gmChatBounds(&x, &y, &width, &height)) break;
            // The whole received text, its code included, is the line.
            up.addGMChatLine(text.c_str());
            break;
        }
        case Code::NewMail:
            MessengerState = 1;
            SendMessengerCommand(MessengerCommand::kMailList, u"");
            break;
        case Code::AddressBook: {
            // The old addresses are cleared even when the new payload is empty.
            up.resetMailAddresses();
            const std::u16string list = FromPosition(text, 4);
            up.addressListReceived(list.c_str());
            break;
        }
        case Code::MailList:
            ReadMailList(up, text);
            break;
        case Code::Notice:
            ShowNotice(up, text);
            break;
        case Code::MailBody:
            StoreBody(up, text);
            break;
        case Code::None:
            break;
    }
}

// Serves tests.
const GMChatRequest& LastGMChatRequest() { return g_gmChatRequest; }

// Serves tests.
void ResetMessengerProtocol() {
    // Only this protocol's own variables are reset; whatever was already queued on the link or
    // passed to the boundary stays.
    MessengerState = 0;
    g_gmChatRequest = {};
}
