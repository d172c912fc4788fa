// TCP and UDP sockets over IPv4, polled with a time-out: the only door to the operating system's network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

/// An operating-system socket handle; kInvalidSocket when closed.
using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

/// How one send or receive call ended. A would-block and an orderly close by the peer are not errors.
enum class IoStatus {
    Done,        // bytes moved (bytes > 0), or a zero-length request
    WouldBlock,  // nothing can move now; try again on a later poll
    Closed,      // receive only: the peer closed its side in order (end of stream)
    Error,       // the link is broken
};

struct IoResult {
    IoStatus status = IoStatus::Error;
    size_t bytes = 0;
};

/// How one step of a non-blocking connect ended.
enum class ConnectStatus {
    Connected,   // the link stands (also on a later step of a link that came up meanwhile)
    InProgress,  // still coming up; step again later
    Failed,      // refused or unreachable: this handle is spent
};

/// One socket, owned: closing happens in Close or the destructor. Addresses are IPv4 in host order.
class Socket {
public:
    Socket() = default;
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;

    /// Creates a TCP (stream) socket; an open handle is closed first. False when the system refuses.
    bool OpenTcp();
    /// Creates a UDP (datagram) socket; an open handle is closed first.
    bool OpenUdp();
    void Close();
    bool IsOpen() const { return handle_ != kInvalidSocket; }
    SocketHandle Handle() const { return handle_; }

    /// Connects a TCP socket, waiting at most timeoutMs for the link to come up. The socket's
    /// blocking mode is restored afterwards. False on refusal, time-out or error (the socket stays open).
    bool Connect(uint32_t address, uint16_t port, uint32_t timeoutMs);
    /// One step of connecting a non-blocking TCP socket, never waiting. `error`, when given, receives the
    /// system's reason for an InProgress or Failed answer.
    ConnectStatus ConnectStep(uint32_t address, uint16_t port, int* error = nullptr);
    bool SetBlocking(bool blocking);
    bool SetNoDelay();
    bool SetReuseAddress();

    /// Sends what the system takes now (a blocking socket waits until all is taken or an error).
    IoResult Send(std::span<const uint8_t> bytes);
    /// Receives at most the span's size. Closed means the peer ended the stream.
    IoResult Recv(std::span<uint8_t> buffer);

    /// Binds to the address and port (0: an ephemeral port) with address reuse; TCP sockets then listen.
    bool Listen(uint32_t address, uint16_t port);
    bool Bind(uint32_t address, uint16_t port);
    /// Listens on a socket already bound, with a backlog of waiting connections.
    bool StartListening(int backlog);
    /// Binds without address reuse: a UDP port another socket holds is refused rather than shared.
    bool BindExclusive(uint32_t address, uint16_t port);
    /// The port the socket is bound to (host order), 0 when unknown.
    uint16_t LocalPort() const;
    /// Takes one pending connection into out (closing what out held). False when none is waiting.
    bool Accept(Socket& out);

    /// One datagram to an address and port.
    IoResult SendTo(std::span<const uint8_t> bytes, uint32_t address, uint16_t port);
    /// One datagram; its sender's address and port are stored when the pointers are not null.
    IoResult RecvFrom(std::span<uint8_t> buffer, uint32_t* address, uint16_t* port);

private:
    SocketHandle handle_ = kInvalidSocket;
};

/// The handles to wait on and, after Select, which of them are ready. Each span is filled in place:
/// a handle that is not ready is replaced by kInvalidSocket, so the caller's arrays show the result.
struct SocketSets {
    std::span<SocketHandle> read;
    std::span<SocketHandle> write;
    std::span<SocketHandle> error;
};

/// Waits at most timeoutMs for any handle to become ready. Returns the number of ready entries,
/// 0 on time-out, -1 on error (then every entry is marked not ready). Handles of kInvalidSocket are
/// ignored. There is no limit on the handles' numeric values.
int Select(SocketSets& sets, uint32_t timeoutMs);

/// The last words of a link that is about to end (the crash report), each async-signal-safe:
/// waits at most timeoutMs for the handle to take bytes (poll); false on time-out or error.
bool WaitWritable(SocketHandle handle, uint32_t timeoutMs);
/// Ends the sending direction, so the peer sees the end of the stream once the sent bytes are through.
bool ShutdownSending(SocketHandle handle);
/// Bytes sent but not yet acknowledged by the peer (-1 when the system cannot tell).
int UnacknowledgedBytes(SocketHandle handle);

/// The host's own name resolved to its first IPv4 address, in host order; 0 when it does not resolve.
uint32_t LocalIPv4Address();

/// 127.0.0.1 in host order.
inline constexpr uint32_t kLoopbackAddress = 0x7F000001u;

}  // namespace Platform
