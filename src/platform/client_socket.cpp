// The small non-blocking TCP client over the platform's socket.
#include "platform/client_socket.h"

#include <cerrno>

namespace Platform {

ClientSocket::ClientSocket(uint32_t address, uint16_t port) : address_(address), port_(port) { Create(); }

ClientSocket::~ClientSocket() { Close(); }

void ClientSocket::Close() { socket_.Close(); }

bool ClientSocket::Create() {
    if (!socket_.OpenTcp() || !socket_.SetBlocking(false)) {
        // errno is saved before the close, which could overwrite it.
        lastError_ = errno;
        socket_.Close();
        return false;
    }
    // Address reuse is optional: a refusal is recorded but the socket stays usable, so true can
    // come with a nonzero `LastError`.
    if (!socket_.SetReuseAddress()) lastError_ = errno;
    return true;
}

bool ClientSocket::Connect() {
    if (!socket_.IsOpen()) return false;
    int reason = 0;
    const ConnectStatus status = socket_.ConnectStep(address_, port_, &reason);
    if (status == ConnectStatus::Connected) return true;
    // Also set while the link is still coming up; the socket then stays open for the next call.
    lastError_ = reason;
    // Refused or unreachable: this handle is spent.
    if (status == ConnectStatus::Failed) Close();
    return false;
}

bool ClientSocket::Send(const uint8_t* bytes, size_t n, size_t* sent) {
    // Cleared first, so every failing path reports 0 bytes.
    if (sent != nullptr) *sent = 0;
    if (!socket_.IsOpen()) return false;
    const IoResult result = socket_.Send({bytes, n});
    if (result.status != IoStatus::Done) {
        lastError_ = errno;
        return false;
    }
    if (sent != nullptr) *sent = result.bytes;
    return true;
}

size_t ClientSocket::Receive() {
    if (!socket_.IsOpen()) return 0;
    const IoResult result = socket_.Recv(buffer_);
    if (result.status == IoStatus::Done) return result.bytes;
    // A stream ended by the peer clears any older error, which is how the caller tells it from a
    // failure.
    lastError_ = result.status == IoStatus::Closed ? 0 : errno;
    return 0;
}

// Successful sends and receives do not reset the error, so this is meaningful only right after a
// call that failed.
bool ClientSocket::LastErrorWouldBlock() const { return lastError_ == EAGAIN || lastError_ == EWOULDBLOCK; }

}  // namespace Platform
