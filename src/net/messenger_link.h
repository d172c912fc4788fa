// The messenger link: a TCP connection of its own to the messenger service (mail, address book, pages, GM
// chat), beside the game connections. It carries UTF-16 text messages, each ended by a 16-bit NUL, low
// byte first. `CGMSSock` moves the bytes and cuts the messages out of the stream; the messenger protocol
// (net/messenger_protocol.h) gives them meaning. One link object lives at a time, owned by this file's
// functions; the network poll pumps it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "net/client_sock.h"

/// The messenger link. Connecting never waits: `Connect` starts it, `Poll` finishes it or gives up after
/// `kConnectTimeoutMs`.
class CGMSSock : public CTrackingSocket {
public:
    static constexpr size_t kReceiveBufferSize = 524288;
    static constexpr size_t kSendBufferSize = 65536;
    static constexpr uint32_t kConnectTimeoutMs = 5000;

    CGMSSock();
    ~CGMSSock() override;

    /// A closed link keeps nothing of its stream: both lengths go to 0.
    void Reset() override;

    /// Clears both lengths and starts a non-blocking connect to the IPv4 address and port (host order).
    /// True when the link stands or is coming up; false when it was refused at once (the handle closed).
    bool Connect(uint32_t address, uint16_t port);
    /// The connect is still under way.
    bool IsConnecting() const { return connecting_; }
    /// The handle is open and connected.
    bool IsConnected() const { return IsOpen() && !connecting_; }

    /// Appends the 8-bit text and its NUL to the send buffer when it fits, else drops it whole.
    void QueueText(std::string_view text);
    /// Appends the UTF-16 text (low byte first) and its 16-bit NUL when it fits, else drops it whole.
    void QueueWideText(std::u16string_view text);
    /// One send of the whole send buffer, keeping the unsent rest. True while bytes remain; `failed`, when
    /// given, says whether the send broke (a would-block is no failure).
    bool Flush(bool* failed = nullptr);
    /// `Flush` until the buffer is empty, the system takes no more now, or an error.
    void FlushAll();

    /// Called at the end of every network poll: finishes a connect, then serves errors, reads and writes,
    /// and cuts the complete messages out of the receive buffer.
    void Poll();
    /// Hands every complete message of the receive buffer to the messenger dispatcher and removes it.
    void SplitMessages();
    /// Appends received bytes to the receive buffer as a read would (at most the free part); the bytes
    /// taken. For the poll's reads, and for tests and the fuzz target that feed a stream without a peer.
    size_t TakeReceived(std::span<const uint8_t> bytes);

    size_t SendLength() const { return sendLength_; }
    size_t ReceiveLength() const { return receiveLength_; }
    std::span<const uint8_t> SendBytes() const { return {sendBuffer_.get(), sendLength_}; }
    std::span<const uint8_t> ReceivedBytes() const { return {receiveBuffer_.get(), receiveLength_}; }
    /// The host's own IPv4 address (host order) at construction; 0 when its name does not resolve.
    uint32_t LocalAddress() const { return localAddress_; }

private:
    /// A broken link: closes the handle and takes the common error path.
    void Fail(const char* text);
    /// One step of a connect under way; false while it is not finished.
    bool FinishConnect();

    std::unique_ptr<uint8_t[]> receiveBuffer_;
    std::unique_ptr<uint8_t[]> sendBuffer_;
    size_t sendLength_ = 0;
    size_t receiveLength_ = 0;
    uint32_t localAddress_ = 0;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    bool connecting_ = false;
    uint32_t connectStartMs_ = 0;
};

/// The messenger link's marker: a link error may make the link anew only while it is 0 or more. Set to -1
/// when the login-denial or logout path makes a new link object; 0 at start and when a world entry
/// connects the link.
extern int32_t MessengerLinkMarker;

/// `ReportMessengerError`: the common error path. `MessengerState` becomes 0; while the main game
/// connection is open, the marker is not negative and more than 60 seconds passed since the last attempt,
/// the link is made anew (an object when there is none, connected again when a world entry named the
/// service). The text (the cause) is logged once per loss, and the mail windows are refreshed so that an
/// open mailbox says the messenger is not available.
void ReportMessengerError(const char* text);
/// Seconds a link error waits before it makes the link anew again.
inline constexpr int64_t kMessengerRetrySeconds = 60;

/// `CreateMessengerConnection`: makes the link object (unconnected) when there is none.
void CreateMessengerConnection();
/// `DeleteMessengerConnection`: closes and deletes the link object; the service's endpoint is forgotten
/// until the next world entry.
void DeleteMessengerConnection();
/// `PumpMessengerConnection`: one poll of the link object, when there is one.
void PumpMessengerConnection();
/// World entry: while `EnableMessenger` is on and `UserCentral` names an address and port, connects the
/// link (made when missing) to the service, unless it already stands or is coming up; the marker becomes 0.
void ConnectMessenger();
/// Connects the link to an explicit endpoint (IPv4 address and port, host order), as `ConnectMessenger`.
void ConnectMessengerTo(uint32_t address, uint16_t port);
/// The link object, or null.
CGMSSock* GetMessengerLink();
/// The link exists and is connected (the GM chat window opens only then).
bool IsMessengerConnected();
/// Forgets the time of the last re-creation attempt (tests).
void ResetMessengerRetryTime();
