// The small non-blocking TCP socket over the platform's socket.
#include "net/small_tcp_socket.h"

#include <cerrno>

// Wraps a platform socket so that each call makes one attempt and leaves its failure in a stored
// error. The base constructor opens the connection handle, which a client then connects by
// polling; the server side closes it, listens on a second handle and refills it from Accept.
Socket::Socket(uint32_t address, uint16_t port) : address_(address), port_(port) { Create(); }

Socket::~Socket() { Close(); }

void Socket::Close() { socket_.Close(); }

// Must run straight after the failing call, because a later system call may overwrite errno.
// Successes don't reset the stored value, so it means something only after a failure.
void Socket::KeepError() { lastError_ = errno; }

bool Socket::Create() {
    if (!socket_.OpenTcp() || !socket_.SetBlocking(false)) {
        KeepError();
        socket_.Close();
        return false;
    }
    // Address reuse is optional: a refusal is recorded, yet the socket stays usable.
    if (!socket_.SetReuseAddress()) KeepError();
    return true;
}

bool Socket::Connect() {
    if (!socket_.IsOpen()) return false;
    int reason = 0;
    const Platform::ConnectStatus status = socket_.ConnectStep(address_, port_, &reason);
    if (status == Platform::ConnectStatus::Connected) return true;
    // Stored for an attempt still under way too, so a nonzero error alone doesn't mean the connect
    // failed; IsOpen tells the two apart.
    lastError_ = reason;
    // An earlier connect still under way (EALREADY) is not a link yet; refused or unreachable spends the
    // handle.
    if (status == Platform::ConnectStatus::Failed) Close();
    return false;
}

bool Socket::Send(const uint8_t* bytes, size_t n, size_t* sent) {
    if (sent != nullptr) *sent = 0;
    if (!socket_.IsOpen()) return false;
    const Platform::IoResult result = socket_.Send({bytes, n});
    if (result.status != Platform::IoStatus::Done) {
        KeepError();
        return false;
    }
    if (sent != nullptr) *sent = result.bytes;
    return true;
}

size_t Socket::Receive() {
    if (!socket_.IsOpen()) return 0;
    const Platform::IoResult result = socket_.Recv(buffer_);
    if (result.status == Platform::IoStatus::Done) return result.bytes;
    // An orderly end also returns 0, so the error is zeroed to set it apart from a would-block or
    // a broken link.
    if (result.status == Platform::IoStatus::Closed)
        lastError_ = 0;
    else
        KeepError();
    return 0;
}

bool Socket::LastErrorWouldBlock() const { return lastError_ == EAGAIN || lastError_ == EWOULDBLOCK; }

ServerSocket::ServerSocket(uint32_t address, uint16_t port) : Socket(address, port) {
    // The connection handle comes with Accept; the listening handle is the second one.
    socket_.Close();
    if (listener_.OpenTcp() && listener_.SetBlocking(false)) {
        // Listening is tried only once the bind succeeded, so the bind's error isn't overwritten.
        if (Bind()) Listen();
    } else {
        KeepError();
        listener_.Close();
    }
}

ServerSocket::~ServerSocket() { listener_.Close(); }

bool ServerSocket::Bind() {
    if (listener_.Bind(address_, port_)) return true;
    KeepError();
    return false;
}

bool ServerSocket::Listen() {
    if (listener_.StartListening(kBacklog)) return true;
    KeepError();
    return false;
}

bool ServerSocket::Accept() {
    if (!listener_.Accept(socket_)) {
        KeepError();
        return false;
    }
    // The accepted handle needs its own non-blocking mode, or Receive could stall the main thread.
    socket_.SetBlocking(false);
    return true;
}
