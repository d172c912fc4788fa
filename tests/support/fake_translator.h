// A loopback stand-in for the translation program: listens on 127.0.0.1, takes one client at a time, cuts
// the client's requests out of the stream and answers them as the test (or the local test shard) says.
// Polled, never threaded: the caller alternates its own polls with the client's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace TestSupport {

/// One request as the program reads it: a 12-byte head, then UTF-16 up to a zero unit, low byte first.
struct TranslatorRequest {
    int32_t number = 0;
    uint32_t sourceWord = 0;
    uint32_t targetWord = 0;
    std::u16string text;
};

/// An answer's bytes: the head, the text and the terminating zero unit.
std::vector<uint8_t> TranslatorAnswerBytes(int32_t number, uint32_t sourceWord, uint32_t targetWord,
                                           std::u16string_view text);

/// Raw bytes to a stand-in's client, waiting up to a second each time the system takes no more; false when
/// the client is closed or would not take them. Shared by the stand-in programs on loopback.
bool SendToClient(Platform::Socket& client, std::span<const uint8_t> bytes);

class FakeTranslator {
public:
    /// Listens on the port (0: an ephemeral one); false when it cannot.
    bool Start(uint16_t port = 0);
    uint16_t Port() const { return listener_.LocalPort(); }

    /// Takes a waiting client (a new one replaces the old), reads what came and cuts the requests; each
    /// new request goes to `answer`, whose text, when it gives one, is sent back with the request's head.
    void Poll();
    std::function<std::optional<std::u16string>(const TranslatorRequest&)> answer;

    /// Raw bytes to the client, waiting up to a second for the system to take them all; false without a
    /// client or when it would not take them.
    bool Send(std::span<const uint8_t> bytes);
    /// An answer to a received request.
    bool Answer(const TranslatorRequest& request, std::u16string_view text);
    bool HasClient() const { return client_.IsOpen(); }
    void DropClient() { client_.Close(); }
    /// The handles a select should wait on, for a server that serves the translator beside other links.
    void AddHandles(std::vector<Platform::SocketHandle>& reads) const;

    std::vector<TranslatorRequest> requests;  ///< every request received, in order
    std::vector<uint8_t> received;            ///< every byte received, in order
    int accepted = 0;                         ///< clients taken so far

private:
    void CutRequests();

    Platform::Socket listener_;
    Platform::Socket client_;
    size_t cut_ = 0;  // bytes of `received` already cut into requests
};

}  // namespace TestSupport
