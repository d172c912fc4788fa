// A small non-blocking TCP socket with a fixed receive buffer, apart from the game links, for talking to a
// helper program on this computer (the chat translation program). It never waits: connecting, sending and
// receiving each make one system call and report how it went; the caller polls again later. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/socket.h"

/// The shared part: the handle, the stored address, the receive buffer and the last error.
class Socket {
public:
    static constexpr size_t kReceiveBufferSize = 1024;

    /// Makes a non-blocking TCP socket (with address reuse) for the IPv4 address and port, in host order.
    /// When the system refuses, the socket stays closed and `LastError` tells why.
    Socket(uint32_t address, uint16_t port);
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    /// A fresh handle (an open one is closed first); false and the error kept when refused.
    bool Create();
    /// One step of connecting to the stored address: true once the link stands. False while it is still
    /// coming up (call again), and false with the socket closed when it failed (`LastError` keeps the
    /// reason; make a new object).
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

protected:
    /// Keeps the system's reason for the last failure.
    void KeepError();

    Platform::Socket socket_;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    int lastError_ = 0;

private:
    uint8_t buffer_[kReceiveBufferSize] = {};
};

/// The client side: connects to the stored address.
class ClientSocket : public Socket {
public:
    using Socket::Socket;
};

/// The listening side: binds to its address and listens (backlog 5) at construction; `Accept` takes a
/// waiting connection, which `Send` and `Receive` then serve.
class ServerSocket : public Socket {
public:
    static constexpr int kBacklog = 5;

    ServerSocket(uint32_t address, uint16_t port);
    ~ServerSocket() override;

    bool Bind();
    bool Listen();
    /// Takes one waiting connection (closing the one served before); false with the error kept when none.
    bool Accept();
    /// The port the listening handle is bound to (host order), 0 when it is not.
    uint16_t ListeningPort() const { return listener_.LocalPort(); }

private:
    Platform::Socket listener_;
};
