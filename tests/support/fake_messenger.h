// A loopback stand-in for the messenger service: listens on 127.0.0.1, takes one client at a time, cuts the
// client's commands out of the stream and answers them from a small sample mailbox and address book (mail
// from Ash and Iris to the player), as the tests and the local test shard need. Polled, never threaded:
// the caller alternates its own polls with the client's. The service's messages are a two-character code,
// CR LF and the payload; its notices "/K", a blank and the text.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/socket.h"
#include "support/messenger_wire.h"

namespace TestSupport {

/// One message of the sample mailbox.
struct FakeMail {
    int32_t id = 0;
    std::u16string to;    ///< the "To: " value
    std::u16string from;  ///< the "From: " value
    std::u16string subject;
    std::u16string date;  ///< as the service writes dates ("Tue Mar 14 10:20:30 2006 PST")
    int32_t read = 0;
    std::u16string body;
};

class FakeMessenger {
public:
    /// The sample mailbox (three messages to the player, one unread, and a new-address notice) and the
    /// address book (a group, Ash and Iris).
    FakeMessenger();

    /// Listens on the port (0: an ephemeral one); false when it cannot.
    bool Start(uint16_t port = 0);
    uint16_t Port() const { return listener_.LocalPort(); }
    void Stop();

    /// Takes a waiting client (a new one replaces the old; it is greeted with a notice), reads what came
    /// and answers each complete command.
    void Poll();
    /// Raw bytes to the client, waiting up to a second for the system to take them all; false without a
    /// client or when it would not take them.
    bool Send(std::span<const uint8_t> bytes);
    /// One message (its NUL added) to the client.
    bool SendMessage(std::u16string_view text);
    /// A GM asks the player for a chat session.
    bool RequestGMChat(int32_t session, std::u16string_view gmName);
    bool HasClient() const { return client_.IsOpen(); }
    void DropClient() { client_.Close(); }
    /// The handles a select should wait on, for a server that serves the messenger beside other links.
    void AddHandles(std::vector<Platform::SocketHandle>& reads) const;

    /// Where each line of the log goes besides `logLines` (the shard's log).
    std::function<void(const std::string&)> logSink;
    /// The greeting notice sent to every new client; empty: none.
    std::u16string greeting = u"Messenger ready.";

    std::vector<MessengerCommandText> commands;  ///< every command received, in order
    std::vector<std::string> logLines;           ///< what the service did, in order
    std::vector<FakeMail> mailbox;
    std::vector<std::u16string> addressBook;  ///< the entries, as the service writes them
    int accepted = 0;                         ///< clients taken so far

private:
    void Answer(const MessengerCommandText& command);
    void Log(const std::string& line);
    std::u16string MailListText();
    std::u16string BodyText(int32_t id) const;
    FakeMail* FindMail(int32_t id);

    Platform::Socket listener_;
    Platform::Socket client_;
    std::vector<uint8_t> received_;
    bool noticeSent_ = false;
    int32_t nextId_ = 20;
};

}  // namespace TestSupport
