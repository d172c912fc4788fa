// IPv4 sockets over the POSIX socket calls; readiness is asked with poll(), which has no handle limit.
#include "platform/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace Platform {

namespace {

// Wraps IPv4 TCP and UDP sockets in an owning Socket class and adds free functions that work on
// raw handles. Addresses and ports are in host byte order at the interface and are converted only
// where a sockaddr_in is filled or read. A Socket must be opened, or filled by Accept, before use;
// calls on a closed one fail. Transfers retry when a signal interrupts them and turn the system's
// count or errno into an IoResult, while Select and the wait functions ask poll for readiness.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}

bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// A failed query counts as not blocking, so Connect then leaves the mode alone.
bool IsBlocking(int handle) {
    int flags = fcntl(handle, F_GETFL, 0);
    return flags >= 0 && (flags & O_NONBLOCK) == 0;
}

bool SetBlockingMode(int handle, bool blocking) {
    // The current flags are read first so that only O_NONBLOCK changes.
    int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(handle, F_SETFL, flags) == 0;
}

// Waits for a non-blocking connect to finish; true when the link is up.
bool WaitForConnect(int handle, uint32_t timeoutMs) {
    pollfd pfd{handle, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&pfd, 1, static_cast<int>(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    // 0 is a timeout and a negative value a failure; neither is a connection.
    if (ready <= 0) return false;
    int error = 0;
    socklen_t length = sizeof(error);
    // A refused connect also wakes poll, so writability alone proves nothing; SO_ERROR holds the
    // real outcome.
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
    return error == 0;
}

// Reads errno, so it must run straight after the transfer, before another call can change it. Zero
// bytes mean the peer closed the stream when receiving, but are a plain success when sending.
IoResult FromCount(ssize_t n, bool isReceive) {
    if (n > 0) return {IoStatus::Done, static_cast<size_t>(n)};
    if (n == 0) return {isReceive ? IoStatus::Closed : IoStatus::Done, 0};
    if (IsWouldBlock(errno)) return {IoStatus::WouldBlock, 0};
    return {IoStatus::Error, 0};
}

}  // namespace

Socket::~Socket() { Close(); }

// The source gives up its handle, so exactly one object closes it.
Socket::Socket(Socket&& other) noexcept : handle_(other.handle_) { other.handle_ = kInvalidSocket; }

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = kInvalidSocket;
    }
    return *this;
}

// Closes any socket already held, so reopening does not leak a handle.
bool Socket::OpenTcp() {
    Close();
    handle_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return handle_ != kInvalidSocket;
}

bool Socket::OpenUdp() {
    Close();
    handle_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return handle_ != kInvalidSocket;
}

// Resetting the handle makes a second call harmless, which the destructor relies on after an
// explicit Close.
void Socket::Close() {
    if (handle_ != kInvalidSocket) {
        close(handle_);
        handle_ = kInvalidSocket;
    }
}

// Switches a blocking socket to non-blocking for the attempt, because a blocking connect would not
// honour timeoutMs. The socket stays open after a failure, and closing it is up to the caller.
bool Socket::Connect(uint32_t address, uint16_t port, uint32_t timeoutMs) {
    if (!IsOpen()) return false;
    const bool wasBlocking = IsBlocking(handle_);
    if (wasBlocking && !SetBlockingMode(handle_, false)) return false;
    sockaddr_in sa = MakeAddress(address, port);
    bool connected = connect(handle_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0;
    // An interrupted connect carries on in the background, so EINTR is waited for just like
    // EINPROGRESS.
    if (!connected && (errno == EINPROGRESS || errno == EINTR)) connected = WaitForConnect(handle_, timeoutMs);
    if (wasBlocking) SetBlockingMode(handle_, true);
    return connected;
}

// Meant to be called again with the same address until the result is no longer InProgress. It does
// not change the mode, so the socket must already be non-blocking or the first call waits. The
// error receives the raw errno even for InProgress and for a link found already up.
ConnectStatus Socket::ConnectStep(uint32_t address, uint16_t port, int* error) {
    if (error != nullptr) *error = 0;
    if (!IsOpen()) return ConnectStatus::Failed;
    sockaddr_in sa = MakeAddress(address, port);
    if (connect(handle_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0) return ConnectStatus::Connected;
    const int reason = errno;
    if (error != nullptr) *error = reason;
    // A later step on a link that came up meanwhile.
    if (reason == EISCONN) return ConnectStatus::Connected;
    // Still coming up (an interrupted connect goes on by itself).
    if (reason == EINPROGRESS || reason == EALREADY || reason == EINTR || IsWouldBlock(reason)) {
        return ConnectStatus::InProgress;
    }
    return ConnectStatus::Failed;
}

bool Socket::SetBlocking(bool blocking) { return IsOpen() && SetBlockingMode(handle_, blocking); }

bool Socket::SetReuseAddress() {
    int on = 1;
    return IsOpen() && setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) == 0;
}

bool Socket::SetNoDelay() {
    int on = 1;
    return IsOpen() && setsockopt(handle_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0;
}

// May send fewer bytes than given; the caller goes on from the returned count.
IoResult Socket::Send(std::span<const uint8_t> bytes) {
    if (!IsOpen()) return {IoStatus::Error, 0};
    if (bytes.empty()) return {IoStatus::Done, 0};
    ssize_t n;
    do {
        // MSG_NOSIGNAL: a peer that went away is an error result, not a signal that ends the process.
        n = send(handle_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return FromCount(n, false);
}

IoResult Socket::Recv(std::span<uint8_t> buffer) {
    if (!IsOpen()) return {IoStatus::Error, 0};
    // recv into an empty buffer can return 0, which FromCount would report as Closed.
    if (buffer.empty()) return {IoStatus::Done, 0};
    ssize_t n;
    do {
        n = recv(handle_, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    return FromCount(n, true);
}

bool Socket::Bind(uint32_t address, uint16_t port) {
    if (!IsOpen()) return false;
    int on = 1;
    // Lets a restarted server take a port whose old connections are still in TIME_WAIT. The result
    // is ignored, as bind decides the outcome.
    setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in sa = MakeAddress(address, port);
    return bind(handle_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0;
}

// Differs from Bind in not turning on SO_REUSEADDR; a socket given that option through
// SetReuseAddress keeps it.
bool Socket::BindExclusive(uint32_t address, uint16_t port) {
    if (!IsOpen()) return false;
    sockaddr_in sa = MakeAddress(address, port);
    return bind(handle_, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0;
}

bool Socket::Listen(uint32_t address, uint16_t port) {
    return Bind(address, port) && listen(handle_, SOMAXCONN) == 0;
}

// For a socket that is already bound, whereas Listen binds it too.
bool Socket::StartListening(int backlog) { return IsOpen() && listen(handle_, backlog) == 0; }

// After binding to port 0 this tells which port the system picked.
uint16_t Socket::LocalPort() const {
    if (!IsOpen()) return 0;
    sockaddr_in sa{};
    socklen_t length = sizeof(sa);
    if (getsockname(handle_, reinterpret_cast<sockaddr*>(&sa), &length) != 0) return 0;
    return ntohs(sa.sin_port);
}

bool Socket::Accept(Socket& out) {
    if (!IsOpen()) return false;
    int handle;
    do {
        handle = accept4(handle_, nullptr, nullptr, SOCK_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) return false;
    // The old socket in out is closed only once a new connection exists, so a failed Accept leaves
    // out as it was.
    out.Close();
    out.handle_ = handle;
    return true;
}

// Has no shortcut for empty input, unlike Send, because an empty datagram is a real message.
IoResult Socket::SendTo(std::span<const uint8_t> bytes, uint32_t address, uint16_t port) {
    if (!IsOpen()) return {IoStatus::Error, 0};
    sockaddr_in sa = MakeAddress(address, port);
    ssize_t n;
    do {
        n = sendto(handle_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa),
                   sizeof(sa));
    } while (n < 0 && errno == EINTR);
    return FromCount(n, false);
}

IoResult Socket::RecvFrom(std::span<uint8_t> buffer, uint32_t* address, uint16_t* port) {
    if (!IsOpen()) return {IoStatus::Error, 0};
    sockaddr_in sa{};
    socklen_t length = sizeof(sa);
    ssize_t n;
    do {
        n = recvfrom(handle_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sa), &length);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) {
        if (address != nullptr) *address = ntohl(sa.sin_addr.s_addr);
        if (port != nullptr) *port = ntohs(sa.sin_port);
        // An empty datagram is a datagram, not the end of a stream.
        return {IoStatus::Done, static_cast<size_t>(n)};
    }
    // Only negative counts get here, so the result is WouldBlock or Error, never Closed.
    return FromCount(n, true);
}

// Works in place like the classic select: handles that are not ready are overwritten with
// kInvalidSocket, so the caller must refill the sets before each call. Returns the number of
// entries left, or -1 when poll fails.
int Select(SocketSets& sets, uint32_t timeoutMs) {
    // One pollfd per distinct handle, with the events of every set that names it.
    std::vector<pollfd> fds;
    fds.reserve(sets.read.size() + sets.write.size() + sets.error.size());
    // A handle in both read and write becomes one pollfd asking for POLLIN and POLLOUT; if both
    // are ready it adds 2 to the result.
    auto add = [&fds](SocketHandle handle, short events) {
        if (handle == kInvalidSocket) return;
        for (pollfd& fd : fds) {
            if (fd.fd == handle) {
                fd.events = static_cast<short>(fd.events | events);
                return;
            }
        }
        fds.push_back(pollfd{handle, events, 0});
    };
    for (SocketHandle h : sets.read) add(h, POLLIN);
    for (SocketHandle h : sets.write) add(h, POLLOUT);
    for (SocketHandle h : sets.error) add(h, POLLPRI);

    int result;
    do {
        // A timeoutMs of 0xFFFFFFFF turns into -1 here, which poll takes as no time limit.
        result = poll(fds.data(), fds.size(), static_cast<int>(timeoutMs));
    } while (result < 0 && errno == EINTR);

    auto revents = [&fds](SocketHandle handle) -> short {
        for (const pollfd& fd : fds) {
            if (fd.fd == handle) return fd.revents;
        }
        return 0;
    };
    int ready = 0;
    // A hang-up or error makes a handle readable too, so that the reader sees the end of the stream.
    auto mark = [&](std::span<SocketHandle> set, short wanted) {
        for (SocketHandle& h : set) {
            if (h == kInvalidSocket) continue;
            // On a timeout or failure nothing passes this test, so the sets come back holding only
            // kInvalidSocket.
            if (result > 0 && (revents(h) & wanted) != 0) {
                ++ready;
            } else {
                h = kInvalidSocket;
            }
        }
    };
    mark(sets.read, POLLIN | POLLHUP | POLLERR);
    mark(sets.write, POLLOUT | POLLERR);
    mark(sets.error, POLLERR | POLLNVAL);
    return result < 0 ? -1 : ready;
}

// Looks up the machine's own host name and returns the first IPv4 address in host byte order, or 0
// when there is none. The answer depends on name resolution, so it can be a loopback address.
uint32_t LocalIPv4Address() {
    char name[256] = {};
    // The last byte is held back and stays zero, so a cut-off name is still terminated.
    if (gethostname(name, sizeof(name) - 1) != 0) return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0 || list == nullptr) return 0;
    uint32_t address = 0;
    for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
            break;
        }
    }
    freeaddrinfo(list);
    return address;
}

}  // namespace Platform

namespace Platform {

bool WaitWritable(SocketHandle handle, uint32_t timeoutMs) {
    if (handle == kInvalidSocket) return false;
    pollfd entry{handle, POLLOUT, 0};
    int n;
    do {
        n = poll(&entry, 1, static_cast<int>(timeoutMs));
    } while (n < 0 && errno == EINTR);
    // A failed connect can report POLLOUT together with POLLERR, so error bits overrule
    // writability.
    return n > 0 && (entry.revents & POLLOUT) != 0 && (entry.revents & (POLLERR | POLLNVAL)) == 0;
}

// Ends only the sending side; data from the peer can still be received.
bool ShutdownSending(SocketHandle handle) { return handle != kInvalidSocket && shutdown(handle, SHUT_WR) == 0; }

// On a TCP socket the count covers bytes unsent as well as sent but not acknowledged, so 0 means
// the peer's system has confirmed everything. -1 marks a failed query.
int UnacknowledgedBytes(SocketHandle handle) {
    int count = 0;
    if (handle == kInvalidSocket || ioctl(handle, SIOCOUTQ, &count) != 0) return -1;
    return count;
}

}  // namespace Platform
