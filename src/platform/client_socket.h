// A small non-blocking TCP client with a fixed receive buffer, for talking to a helper program on this
// computer (the chat translation program). It never waits: connecting, sending and receiving each make one
// system call and report how it went; the caller polls again later.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/socket.h"

namespace Platform {

class ClientSocket {
public:
    static constexpr size_t kReceiveBufferSize = 1024;

    /// Makes a non-blocking TCP socket (with address reuse) for the IPv4 address and port, in host order.
    /// When the system refuses, the socket stays closed and `LastError` tells why.
    ClientSocket(uint32_t address, uint16_t port);
    ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    /// A fresh handle (an open one is closed first); false and the error kept when refused.
    bool Create();
    /// One step of connecting: true once the link stands. False while it is still coming up (call again),
    /// and false with the socket closed when it failed (`LastError` keeps the reason; make a new object).
    bool Connect();
    /// One send of up to n bytes. True when bytes went out (`*sent` tells how many, which may be fewer than
    /// n); false with `LastError` set when none could go (`LastErrorWouldBlock` when that is only for now).
    bool Send(const uint8_t* bytes, size_t n, size_t* sent = nullptr);
    /// One receive of at most `kReceiveBufferSize` bytes into `ReceiveBuffer`. 0 with no error when the peer
    /// ended the stream; 0 with the error kept when nothing came or the link broke.
    size_t Receive();

    const uint8_t* ReceiveBuffer() const { return buffer_; }
    int LastError() const { return lastError_; }
    /// The last error only says that nothing could move now.
    bool LastErrorWouldBlock() const;
    bool IsOpen() const { return socket_.IsOpen(); }
    void Close();

private:
    Socket socket_;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    int lastError_ = 0;
    uint8_t buffer_[kReceiveBufferSize] = {};
};

}  // namespace Platform
