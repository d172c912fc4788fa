// The small non-blocking TCP client over the POSIX socket calls.
#include "platform/client_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

ClientSocket::ClientSocket(uint32_t address, uint16_t port) : address_(address), port_(port) { Create(); }

ClientSocket::~ClientSocket() { Close(); }

void ClientSocket::Close() {
    if (handle_ >= 0) close(handle_);
    handle_ = -1;
}

bool ClientSocket::Create() {
    Close();
    handle_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (handle_ < 0) {
        lastError_ = errno;
        return false;
    }
    int on = 1;
    if (setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0) lastError_ = errno;
    return true;
}

bool ClientSocket::Connect() {
    if (handle_ < 0) return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address_);
    sa.sin_port = htons(port_);
    if (connect(handle_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0) return true;
    lastError_ = errno;
    // 1. A second call on a link that came up meanwhile.
    if (lastError_ == EISCONN) return true;
    // 2. Still coming up (an interrupted connect goes on by itself).
    if (lastError_ == EINPROGRESS || lastError_ == EALREADY || lastError_ == EINTR || LastErrorWouldBlock()) {
        return false;
    }
    // 3. Refused or unreachable: this handle is spent.
    Close();
    return false;
}

bool ClientSocket::Send(const uint8_t* bytes, size_t n, size_t* sent) {
    if (sent != nullptr) *sent = 0;
    if (handle_ < 0) return false;
    ssize_t count;
    do {
        // MSG_NOSIGNAL: a helper that went away is an error result, not a signal that ends the process.
        count = send(handle_, bytes, n, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        lastError_ = errno;
        return false;
    }
    if (sent != nullptr) *sent = static_cast<size_t>(count);
    return true;
}

size_t ClientSocket::Receive() {
    if (handle_ < 0) return 0;
    ssize_t count;
    do {
        count = recv(handle_, buffer_, sizeof(buffer_), 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        lastError_ = errno;
        return 0;
    }
    if (count == 0) lastError_ = 0;
    return static_cast<size_t>(count);
}

bool ClientSocket::LastErrorWouldBlock() const { return lastError_ == EAGAIN || lastError_ == EWOULDBLOCK; }

}  // namespace Platform
