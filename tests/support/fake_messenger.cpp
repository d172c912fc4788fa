// The loopback stand-in for the messenger service.
#include "support/fake_messenger.h"

#include <algorithm>

#include "base/wide_text.h"
#include "support/fake_translator.h"

namespace TestSupport {

namespace {

// Plays the service's end of the messenger link on a loopback socket. `Poll` takes a client,
// gathers its bytes in `received_`, cuts complete commands out of them and passes each to
// `Answer`, which logs it and replies by command number. Replies are built from `mailbox` and
// `addressBook`, and commands 7, 8 and 14 change the mailbox for later replies. The mailbox, the
// log and the sent notice outlast a client, so a reconnecting one finds them as they were left.
// `Start` has to come first, and nothing moves between polls.
constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::u16string_view kPlayer = u"<1@messenger.invalid> \"Rowan\" (Lakeside)";
constexpr std::u16string_view kAsh = u"<9@messenger.invalid> \"Ash\" (Smith)";
constexpr std::u16string_view kIris = u"<11@messenger.invalid> \"Iris\" (Tailor)";
/// The sender of the service's own notices.
constexpr std::u16string_view kServiceSender = u"\"0\"<0@0>(0)";
// The notice is listed but never stored in `mailbox`, so asking for body 90 gets the DEAD reply
// unless a stored mail has that number.
constexpr int32_t kNoticeId = 90;

/// The value of a "Name: " line of a mail text, or empty.
std::u16string HeaderValue(std::u16string_view mail, std::u16string_view name) {
    // The name must carry its colon and blank, because everything behind the matched prefix is
    // returned: "To: " on the line "To: Ash" gives "Ash". The first match wins.
    size_t at = 0;
    while (at < mail.size()) {
        size_t end = mail.find(kLineEnd, at);
        if (end == std::u16string_view::npos) end = mail.size();
        const std::u16string_view line = mail.substr(at, end - at);
        if (line.empty()) break;  // the body follows
        if (line.substr(0, name.size()) == name) return std::u16string(line.substr(name.size()));
        // After a last line without CR LF this lands past the end, which also ends the loop.
        at = end + kLineEnd.size();
    }
    return {};
}

/// The body of a mail text: after the first empty line.
std::u16string BodyOf(std::u16string_view mail) {
    // The 4 skips both CR LF pairs. A mail without an empty line has an empty body.
    const size_t split = mail.find(u"\r\n\r\n");
    return split == std::u16string_view::npos ? std::u16string() : std::u16string(mail.substr(split + 4));
}

// Reads leading digits only: "12 x" gives 12, and text that starts with no digit gives 0.
int32_t NumberOf(std::u16string_view text) {
    int32_t value = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9') break;
        // Capping at each digit keeps the next step within 10,000,009, so a long run of digits
        // cannot overflow.
        value = std::min(value * 10 + (unit - u'0'), 1000000);
    }
    return value;
}

}  // namespace

FakeMessenger::FakeMessenger() {
    // The ids stay below the first `nextId_` (20), so mail added later does not collide with the
    // samples.
    mailbox = {
        {1, std::u16string(kPlayer), std::u16string(kAsh), u"Welcome to Lakeside",
         u"Tue Mar 14 10:20:30 2006 PST", 1,
         u"Welcome, Rowan!\r\nThe smithy is open from dawn to dusk.\r\nAsh"},
        {2, std::u16string(kPlayer), std::u16string(kIris), u"Your new cloak",
         u"Wed Mar 15 09:05:00 2006 PST", 0,
         u"Your cloak is ready. Come by the tailor's shop when you can.\r\nIris"},
        {3, std::u16string(kPlayer), std::u16string(kAsh), u"Meeting at the well",
         u"Thu Mar 16 18:30:00 2006 PST", 1, u"We meet at the well at sundown.\r\nAsh"},
    };
    // In the group entry the hex escape stops at "g", which is no hex digit; a word starting with
    // a to f there would be read as part of the escape.
    addressBook = {
        u"<friends@messenger.invalid> \"Friends\" (\x01group)",
        std::u16string(kAsh),
        std::u16string(kIris),
    };
}

bool FakeMessenger::Start(uint16_t port) {
    // The listener must not block, or `Poll` would hang in `Accept` whenever no client is waiting.
    return listener_.OpenTcp() && listener_.Listen(Platform::kLoopbackAddress, port) &&
           listener_.SetBlocking(false);
}

void FakeMessenger::Stop() {
    client_.Close();
    listener_.Close();
}

void FakeMessenger::Log(const std::string& line) {
    logLines.push_back(line);
    if (logSink) logSink(line);
}

void FakeMessenger::Poll() {
    Platform::Socket incoming;
    if (listener_.IsOpen() && listener_.Accept(incoming)) {
        // Taking over the new socket replaces any earlier client, as there is only one slot.
        client_ = std::move(incoming);
        client_.SetBlocking(false);
        ++accepted;
        // Half a command left by the previous client must not be joined to the new client's first
        // bytes.
        received_.clear();
        Log("messenger client connected");
        if (!greeting.empty()) SendMessage(u"/K " + greeting);
    }
    if (!client_.IsOpen()) return;
    uint8_t buffer[4096];
    for (;;) {
        const Platform::IoResult result = client_.Recv(buffer);
        if (result.status == Platform::IoStatus::Done && result.bytes > 0) {
            received_.insert(received_.end(), buffer, buffer + result.bytes);
            continue;
        }
        // Reached for errors and also for Done with 0 bytes, which is how a closed connection
        // reads. WouldBlock only means that nothing more is waiting, so the client stays.
        if (result.status != Platform::IoStatus::WouldBlock) {
            client_.Close();
            Log("messenger client gone");
        }
        break;
    }
    // Runs even when the client has just gone: its last commands are still recorded and acted on,
    // while the replies fail because the socket is closed.
    size_t consumed = 0;
    const std::vector<std::u16string> messages = SplitMessengerStream(received_, &consumed);
    // An incomplete command at the end stays in the buffer for the next poll to complete.
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(consumed));
    for (const std::u16string& message : messages) {
        commands.push_back(ParseMessengerCommand(message));
        // `Answer` gets a reference into `commands`, so it must not append to that vector.
        Answer(commands.back());
    }
}

bool FakeMessenger::Send(std::span<const uint8_t> bytes) { return SendToClient(client_, bytes); }

bool FakeMessenger::SendMessage(std::u16string_view text) { return Send(MessengerMessageBytes(text)); }

bool FakeMessenger::RequestGMChat(int32_t session, std::u16string_view gmName) {
    Log("messenger GM chat request " + std::to_string(session));
    // Session 5 with the name "Vale" goes out as "/i", CR LF, "5 Vale".
    return SendMessage(u"/i\r\n" + Utf8StringToWide(std::to_string(session)) + u" " + std::u16string(gmName));
}

void FakeMessenger::AddHandles(std::vector<Platform::SocketHandle>& reads) const {
    if (listener_.IsOpen()) reads.push_back(listener_.Handle());
    if (client_.IsOpen()) reads.push_back(client_.Handle());
}

// The pointer holds only until `mailbox` next grows or shrinks.
FakeMail* FakeMessenger::FindMail(int32_t id) {
    for (FakeMail& mail : mailbox)
        if (mail.id == id) return &mail;
    return nullptr;
}

std::u16string FakeMessenger::MailListText() {
    std::u16string text;
    auto header = [&text](int32_t id, std::u16string_view to, std::u16string_view from,
                          std::u16string_view subject, std::u16string_view date, int32_t read) {
        text += Utf8StringToWide(std::to_string(id)) + u"\r\n";
        text += u"To: " + std::u16string(to) + u"\r\nFrom: " + std::u16string(from) + u"\r\nSubject: " +
                std::u16string(subject) + u"\r\nDate: " + std::u16string(date) + u"\r\nRead: " +
                Utf8StringToWide(std::to_string(read)) + u"\r\n";
    };
    // The first list tells of a new address book entry, once.
    if (!noticeSent_) {
        header(kNoticeId, kPlayer, kServiceSender, u"NEW_ADDRESS", u"Tue Mar 14 08:00:00 2006 PST", 0);
        // Set once per messenger object, not per client, so a client that connects later gets no
        // notice in its list.
        noticeSent_ = true;
    }
    for (const FakeMail& mail : mailbox)
        header(mail.id, mail.to, mail.from, mail.subject, mail.date, mail.read);
    // A line with a lone dot ends the list, and it is sent even when there is no mail to list.
    text += u".\r\n";
    return text;
}

std::u16string FakeMessenger::BodyText(int32_t id) const {
    const std::u16string number = Utf8StringToWide(std::to_string(id));
    for (const FakeMail& mail : mailbox) {
        if (mail.id != id) continue;
        return number + u"\r\nTo: " + mail.to + u"\r\nFrom: " + mail.from + u"\r\nSubject: " + mail.subject +
               u"\r\nDate: " + mail.date + u"\r\n\r\n" + mail.body + u"\r\n.\r\n";
    }
    // An unknown or deleted id still gets a reply, so the asking client is not left waiting.
    return number + u"\r\nDEAD\r\n";
}

void FakeMessenger::Answer(const MessengerCommandText& command) {
    const std::string text = WideStringToUtf8(command.text);
    switch (command.command) {
        case 1:  // a page
            Log("messenger page " + text);
            // Lets a test choose the failure reply: any page whose text contains "missing" gets
            // "/f".
            if (text.find("missing") != std::string::npos) {
                SendMessage(u"/f");
            } else {
                SendMessage(u"/h\r\n<TITLE>Messenger</TITLE><BODY>The messenger's page for " + command.text +
                            u"</BODY>");
            }
            break;
        case 2:  // the address book
            Log("messenger address book");
            {
                std::u16string book = u"/b\r\n";
                for (const std::u16string& entry : addressBook)
                    book += entry + u"\r\n";
                SendMessage(book + u".\r\n");
            }
            break;
        // Additions and removals are only logged; `addressBook` keeps its entries, and command 2
        // goes on sending the same list.
        case 3:
            Log("messenger address added " + text);
            break;
        case 4:
        case 5:
            Log("messenger address removed " + text);
            break;
        case 6:  // a body
            Log("messenger body " + text);
            SendMessage(u"/r\r\n" + BodyText(NumberOf(command.text)));
            break;
        case 7: {  // a mail
            const std::u16string to = HeaderValue(command.text, u"To: ");
            Log("messenger mail to " + WideStringToUtf8(to));
            // Mail to the player comes back as new mail.
            if (to.find(u"\"Rowan\"") != std::u16string::npos) {
                // The first mail gets id 20. Sender, subject and body come from the client's text,
                // while recipient and date are fixed, so results do not depend on the clock.
                mailbox.push_back({nextId_++, std::u16string(kPlayer), HeaderValue(command.text, u"From: "),
                                   HeaderValue(command.text, u"Subject: "), u"Fri Mar 17 12:00:00 2006 PST",
                                   0, BodyOf(command.text)});
                // The message carries no mail; the new entry shows in the list sent for command 9.
                SendMessage(u"/p");
            }
            break;
        }
        case 8: {  // a deletion
            const int32_t id = NumberOf(command.text);
            Log("messenger delete " + std::to_string(id));
            // An id that matches nothing removes nothing, and the client gets no reply either way.
            std::erase_if(mailbox, [id](const FakeMail& mail) { return mail.id == id; });
            break;
        }
        case 9:
            Log("messenger mail list");
            SendMessage(u"/s\r\n" + MailListText());
            break;
        case 10:
            Log("messenger GM chat opened " + text);
            SendMessage(u"/m\r\nGM: Hello, how can I help?");
            break;
        case 11:
            Log("messenger GM chat closed " + text);
            break;
        case 12:  // a line of the GM chat: "session name line"
            Log("messenger GM chat line " + text);
            // The size test comes first because `size() - 3` would wrap on shorter text and
            // `compare` would throw. Any line ending in "bye" closes the chat, "goodbye" included.
            if (text.size() >= 3 && text.compare(text.size() - 3, 3, "bye") == 0) {
                SendMessage(u"/e");
            } else {
                SendMessage(u"/m\r\nGM: Noted.");
            }
            break;
        case 14:
            Log("messenger read " + text);
            // Shows as "Read: 1" in the next list; an unknown id is ignored.
            if (FakeMail* mail = FindMail(NumberOf(command.text))) mail->read = 1;
            break;
        // Numbers without a case, such as 13, are logged and left unanswered.
        default:
            Log("messenger command " + std::to_string(command.command) + " " + text);
            break;
    }
}

}  // namespace TestSupport
