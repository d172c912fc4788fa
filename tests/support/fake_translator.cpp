// The loopback stand-in for the translation program.
#include "support/fake_translator.h"

#include "base/little_endian_writer.h"

namespace TestSupport {

namespace {

// Plays the translation program's end of a loopback link. `Poll` appends the client's bytes to
// `received`, and `CutRequests` turns each complete request into an entry of `requests` and offers
// it to the `answer` callback. A text from the callback goes back through `Answer` and
// `SendToClient` with the request's own head. `received` is never trimmed while a client lasts;
// `cut_` marks how far it has been read.
constexpr size_t kHead = 12;

// The caller makes sure four bytes exist at `at`. Widening before the shift keeps a high top byte
// out of the sign bit of an int.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

// The text "Hi" makes 12 + 4 + 2 = 18 bytes.
std::vector<uint8_t> TranslatorAnswerBytes(int32_t number, uint32_t sourceWord, uint32_t targetWord,
                                           std::u16string_view text) {
    LittleEndianWriter out;
    out.I32(number);
    out.U32(sourceWord);
    out.U32(targetWord);
    for (const char16_t unit : text) out.U16(unit);
    out.U16(0);
    return out.bytes;
}

bool FakeTranslator::Start(uint16_t port) {
    return listener_.OpenTcp() && listener_.Listen(Platform::kLoopbackAddress, port) && listener_.SetBlocking(false);
}

void FakeTranslator::Poll() {
    Platform::Socket incoming;
    if (listener_.IsOpen() && listener_.Accept(incoming)) {
        client_ = std::move(incoming);
        client_.SetBlocking(false);
        ++accepted;
        received.clear();
        // Must be reset together with `received`; a `cut_` beyond the size would make the unsigned
        // subtraction in `CutRequests` wrap.
        cut_ = 0;
    }
    if (!client_.IsOpen()) return;
    uint8_t buffer[4096];
    for (;;) {
        const Platform::IoResult result = client_.Recv(buffer);
        if (result.status == Platform::IoStatus::Done && result.bytes > 0) {
            received.insert(received.end(), buffer, buffer + result.bytes);
            continue;
        }
        if (result.status != Platform::IoStatus::WouldBlock) client_.Close();
        break;
    }
    CutRequests();
}

void FakeTranslator::CutRequests() {
    for (;;) {
        if (received.size() - cut_ < kHead) return;
        // Steps by whole units, since the high byte of a plain letter is zero too: "Hi" is 48 00
        // 69 00, and only a 00 00 pair ends it.
        size_t end = cut_ + kHead;
        while (received.size() - end >= 2 && (received[end] != 0 || received[end + 1] != 0)) end += 2;
        // The end has not arrived yet. `cut_` stays put, and the next poll scans this request
        // again from its head.
        if (received.size() - end < 2) return;
        TranslatorRequest request;
        request.number = static_cast<int32_t>(U32At(received, cut_));
        request.sourceWord = U32At(received, cut_ + 4);
        request.targetWord = U32At(received, cut_ + 8);
        for (size_t i = cut_ + kHead; i < end; i += 2) {
            request.text.push_back(static_cast<char16_t>(received[i] | received[i + 1] << 8));
        }
        // Steps over the zero unit as well, so an 18-byte request moves `cut_` from 0 to 18.
        cut_ = end + 2;
        requests.push_back(request);
        if (answer) {
            if (const std::optional<std::u16string> text = answer(request)) Answer(request, *text);
        }
    }
}

bool SendToClient(Platform::Socket& client, std::span<const uint8_t> bytes) {
    while (!bytes.empty() && client.IsOpen()) {
        const Platform::IoResult result = client.Send(bytes);
        if (result.status == Platform::IoStatus::Done) {
            // The system may take only part, so the rest is offered again.
            bytes = bytes.subspan(result.bytes);
            continue;
        }
        if (result.status != Platform::IoStatus::WouldBlock) return false;
        Platform::SocketHandle writes[] = {client.Handle()};
        Platform::SocketSets sets{{}, writes, {}};
        // Each wait lasts up to 1000 ms; giving up here can leave the client with part of the
        // message.
        if (Platform::Select(sets, 1000) <= 0) return false;
    }
    // False when the client is closed with bytes left; sending nothing succeeds even without a
    // client.
    return bytes.empty();
}

bool FakeTranslator::Send(std::span<const uint8_t> bytes) { return SendToClient(client_, bytes); }

bool FakeTranslator::Answer(const TranslatorRequest& request, std::u16string_view text) {
    return Send(TranslatorAnswerBytes(request.number, request.sourceWord, request.targetWord, text));
}

void FakeTranslator::AddHandles(std::vector<Platform::SocketHandle>& reads) const {
    if (listener_.IsOpen()) reads.push_back(listener_.Handle());
    if (client_.IsOpen()) reads.push_back(client_.Handle());
}

}  // namespace TestSupport
