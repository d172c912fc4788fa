// The messenger link: connecting, the send and receive buffers, the poll, the cutting of messages and the
// common error path that makes the link anew.
#include "net/messenger_link.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/messenger_boundary.h"
#include "net/messenger_protocol.h"
#include "net/net_options.h"
#include "platform/clock.h"

int32_t MessengerLinkMarker = 0;

namespace {

// Program lifetime: the one link object (null when there is none), the service named by the last world
// entry, and the time of the last re-creation attempt.
CGMSSock* g_link = nullptr;

struct Endpoint {
    bool known = false;
    uint32_t address = 0;
    uint16_t port = 0;
};
Endpoint g_endpoint;
int64_t g_lastAttemptSeconds = 0;
// The loss of the link has been logged and shown: the error path runs on every poll while the link is
// down, and says so once per loss (or failed attempt).
bool g_lossReported = false;

constexpr uint32_t kPollTimeoutMs = 1;

constexpr const char* kInvalidSocketText = "dunno, select with invalid socket";
constexpr const char* kExceptionText = "exception state on socket";
constexpr const char* kClosedText = "Exiting due to closed connection.";
constexpr const char* kSendErrorText = "socket error in send";
constexpr const char* kFullBufferText = "receive buffer full without a message end";
constexpr const char* kConnectFailedText = "could not connect";

void ConnectLink(CGMSSock& link) {
    if (!g_endpoint.known || link.IsOpen()) return;
    link.Connect(g_endpoint.address, g_endpoint.port);
}

}  // namespace

// ---- CGMSSock ----

CGMSSock::CGMSSock()
    : receiveBuffer_(std::make_unique_for_overwrite<uint8_t[]>(kReceiveBufferSize)),
      sendBuffer_(std::make_unique_for_overwrite<uint8_t[]>(kSendBufferSize)) {
    LogMessage("CGMSSock::CGMSSock(): begin.\n");
    localAddress_ = GetLocalIPv4Address();
}

CGMSSock::~CGMSSock() { socket_.Close(); }

void CGMSSock::Reset() {
    CTrackingSocket::Reset();
    sendLength_ = 0;
    receiveLength_ = 0;
    connecting_ = false;
}

bool CGMSSock::Connect(uint32_t address, uint16_t port) {
    sendLength_ = 0;
    receiveLength_ = 0;
    connecting_ = false;
    address_ = address;
    port_ = port;
    if (!socket_.OpenTcp() || !socket_.SetBlocking(false)) {
        socket_.Close();
        return false;
    }
    // A dead host must not hold the game: the connect runs on while the polls go on.
    connecting_ = true;
    connectStartMs_ = Platform::TickMs();
    if (FinishConnect()) return true;
    return socket_.IsOpen();
}

bool CGMSSock::FinishConnect() {
    const Platform::ConnectStatus status = socket_.ConnectStep(address_, port_);
    if (status == Platform::ConnectStatus::Connected) {
        connecting_ = false;
        g_lossReported = false;
        return true;
    }
    if (status == Platform::ConnectStatus::Failed ||
        Platform::TickMs() - connectStartMs_ >= kConnectTimeoutMs) {
        // Refused, unreachable or too slow: the handle is spent; the next poll takes the error path.
        connecting_ = false;
        Close();
    }
    return false;
}

// The client never calls it: every text goes out through the UTF-16 command.
void CGMSSock::QueueText(std::string_view text) {
    const size_t n = text.size() + 1;
    if (n > kSendBufferSize - sendLength_) return;
    std::memcpy(sendBuffer_.get() + sendLength_, text.data(), text.size());
    sendBuffer_[sendLength_ + text.size()] = 0;
    sendLength_ += n;
}

void CGMSSock::QueueWideText(std::u16string_view text) {
    const size_t n = (text.size() + 1) * 2;
    if (n > kSendBufferSize - sendLength_) return;
    uint8_t* out = sendBuffer_.get() + sendLength_;
    for (const char16_t unit : text) {
        *out++ = static_cast<uint8_t>(unit & 0xFF);
        *out++ = static_cast<uint8_t>(unit >> 8);
    }
    out[0] = 0;
    out[1] = 0;
    sendLength_ += n;
}

bool CGMSSock::Flush(bool* failed) {
    if (failed != nullptr) *failed = false;
    if (sendLength_ == 0) return false;
    const Platform::IoResult result = socket_.Send({sendBuffer_.get(), sendLength_});
    if (result.status == Platform::IoStatus::Error) {
        if (failed != nullptr) *failed = true;
        return true;
    }
    if (result.status != Platform::IoStatus::Done || result.bytes == 0) return true;
    CountOutgoingBytes(static_cast<uint32_t>(result.bytes));
    std::memmove(sendBuffer_.get(), sendBuffer_.get() + result.bytes, sendLength_ - result.bytes);
    sendLength_ -= result.bytes;
    return sendLength_ > 0;
}

void CGMSSock::FlushAll() {
    size_t before = sendLength_ + 1;
    bool failed = false;
    // Stops when a send moved nothing (the system takes no more now) as well as on an error.
    while (sendLength_ > 0 && sendLength_ < before && !failed) {
        before = sendLength_;
        Flush(&failed);
    }
}

// Serves tests and the fuzz target: feeds a stream without a peer.
size_t CGMSSock::TakeReceived(std::span<const uint8_t> bytes) {
    const size_t n = std::min(bytes.size(), kReceiveBufferSize - receiveLength_);
    if (n > 0) std::memcpy(receiveBuffer_.get() + receiveLength_, bytes.data(), n);
    receiveLength_ += n;
    return n;
}

void CGMSSock::Fail(const char* text) {
    Close();
    ReportMessengerError(text);
}

void CGMSSock::Poll() {
    // 1. A closed handle: the error path, which may make the link anew.
    if (!IsOpen()) {
        if (!IsDisconnectNoticeSuppressed()) ReportMessengerError(kInvalidSocketText);
        return;
    }
    if (connecting_ && !FinishConnect()) {
        if (!IsOpen() && !IsDisconnectNoticeSuppressed()) ReportMessengerError(kConnectFailedText);
        return;
    }
    // 2. Wait at most 1 ms; the write set only while bytes wait.
    Platform::SocketHandle read[1] = {Handle()};
    Platform::SocketHandle write[1] = {Handle()};
    Platform::SocketHandle error[1] = {Handle()};
    Platform::SocketSets sets{std::span(read), std::span(write, sendLength_ > 0 ? 1 : 0), std::span(error)};
    if (Platform::Select(sets, kPollTimeoutMs) < 0) return;
    // 3. The error set.
    if (error[0] != Platform::kInvalidSocket) {
        Fail(kExceptionText);
        return;
    }
    // 4. Read while a read fills the whole free part.
    if (read[0] != Platform::kInvalidSocket) {
        for (;;) {
            const size_t free = kReceiveBufferSize - receiveLength_;
            if (free == 0) break;
            const Platform::IoResult result = socket_.Recv({receiveBuffer_.get() + receiveLength_, free});
            if (result.status == Platform::IoStatus::WouldBlock) break;
            // A peer that ended the stream is gone as surely as a broken one: the error path makes the
            // link anew instead of serving a dead handle.
            if (result.status != Platform::IoStatus::Done) {
                Fail(kClosedText);
                return;
            }
            CountIncomingBytes(static_cast<uint32_t>(result.bytes));
            receiveLength_ += result.bytes;
            if (result.bytes < free) break;
        }
    }
    // 5. Write once.
    if (sendLength_ > 0 && write[0] != Platform::kInvalidSocket) {
        bool failed = false;
        Flush(&failed);
        if (failed) {
            Fail(kSendErrorText);
            return;
        }
    }
    // 6. Hand on the complete messages. A full buffer without a message end can never make progress.
    if (receiveLength_ > 0) {
        CGMSSock* const self = this;
        SplitMessages();
        if (GetMessengerLink() != self) return;
        if (receiveLength_ == kReceiveBufferSize) Fail(kFullBufferText);
    }
}

void CGMSSock::SplitMessages() {
    CGMSSock* const self = this;
    size_t position = 0;
    while (receiveLength_ >= 2 && position + 2 <= receiveLength_) {
        const uint8_t* const bytes = receiveBuffer_.get();
        if (bytes[position] != 0 || bytes[position + 1] != 0) {
            position += 2;
            continue;
        }
        // The message, without its NUL; the dispatcher copies what it keeps.
        HandleMessengerMessage({bytes, position});
        if (GetMessengerLink() != self) return;
        position += 2;
        while (position + 2 <= receiveLength_ && receiveBuffer_[position] == 0 &&
               receiveBuffer_[position + 1] == 0)
            position += 2;
        // An odd byte at the end stays: it is the first half of the next unit.
        std::memmove(receiveBuffer_.get(), receiveBuffer_.get() + position, receiveLength_ - position);
        receiveLength_ -= position;
        position = 0;
    }
}

// ---- The link object and the error path ----

void ReportMessengerError(const char* text) {
    MessengerState = 0;
    // The cause goes to the log, and an open mailbox says the messenger is not available instead of
    // waiting for a list that will not come. A link never aimed at a service (it only holds commands) has
    // nothing to lose.
    if (!g_lossReported && g_endpoint.known) {
        g_lossReported = true;
        LogWarning("messenger link lost: %s", text != nullptr ? text : "");
        GetMessengerBoundary().refreshMailIndicators();
    }
    if (!IsClientSocketOpen() || MessengerLinkMarker < 0) return;
    const int64_t now = Platform::UnixTime();
    if (now - g_lastAttemptSeconds <= kMessengerRetrySeconds) return;
    g_lastAttemptSeconds = now;
    g_lossReported = false;
    CreateMessengerConnection();
    ConnectLink(*g_link);
}

void CreateMessengerConnection() {
    if (g_link == nullptr) g_link = new CGMSSock();
}

void DeleteMessengerConnection() {
    delete g_link;
    g_link = nullptr;
    g_endpoint = {};
}

void PumpMessengerConnection() {
    if (g_link != nullptr) g_link->Poll();
}

void ConnectMessengerTo(uint32_t address, uint16_t port) {
    g_endpoint = {true, address, port};
    MessengerLinkMarker = 0;
    g_lossReported = false;
    // A failed first connect is retried after the wait, as any later loss.
    g_lastAttemptSeconds = Platform::UnixTime();
    CreateMessengerConnection();
    ConnectLink(*g_link);
}

void ConnectMessenger() {
    if (!EnableMessenger) return;
    const ConfiguredServer& service = g_loginSettings.userCentral;
    const uint32_t address = (static_cast<uint32_t>(service.address[0]) << 24) |
                             (static_cast<uint32_t>(service.address[1]) << 16) |
                             (static_cast<uint32_t>(service.address[2]) << 8) | service.address[3];
    if (address == 0 || service.port == 0) return;
    ConnectMessengerTo(address, service.port);
}

CGMSSock* GetMessengerLink() { return g_link; }

bool IsMessengerConnected() { return g_link != nullptr && g_link->IsConnected(); }

// Serves tests.
void ResetMessengerRetryTime() { g_lastAttemptSeconds = 0; }
