// The socket classes of a server link: the handle, traffic accounting, and the client socket with its
// preamble, ciphers, send queue and receive path.
#pragma once

#include <cstdint>
#include <span>

#include "net/login_cipher.h"
#include "net/packet_codec.h"
#include "net/packet_framer.h"
#include "net/stream_cipher.h"
#include "net/traffic_stats.h"
#include "platform/socket.h"

/// The send path's busy flag. The main thread holds it while it changes a link's send queue or cipher state
/// (queueing a packet, a flush, a reset), so that the crash filter, running on another thread, can wait for
/// a packet to be whole before it adds the crash report; once the filter holds the flag, the main thread's
/// next send waits there for the end of the process. Nested holds on the main thread are one hold.
class SendPathGuard {
public:
    SendPathGuard();
    ~SendPathGuard();
    SendPathGuard(const SendPathGuard&) = delete;
    SendPathGuard& operator=(const SendPathGuard&) = delete;

private:
    bool owner_ = false;
};
/// The crash filter's claim on the send path: waits at most timeoutMs for the main thread to leave it, then
/// holds it whatever happened (true when the wait ended in time). A filter on the main thread itself does
/// not wait: the send it interrupted will not go on. Async-signal-safe.
bool ClaimSendPathForCrash(uint32_t timeoutMs);

/// A socket handle, -1 when closed.
class CSocket {
public:
    CSocket() = default;
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;
    virtual ~CSocket();

    /// Marks the handle closed (the connection's own state is reset by the classes below).
    virtual void Reset();
    /// Closes an open handle, then `Reset`.
    virtual void Close();

    bool SetNonBlocking();
    bool SetBlocking();
    bool SetNoDelay();
    bool IsOpen() const { return socket_.IsOpen(); }
    Platform::SocketHandle Handle() const { return socket_.Handle(); }

protected:
    Platform::Socket socket_;
};

/// A socket whose traffic is counted: bytes per direction and packets per id and direction. The counts
/// last as long as the socket object, across reconnections.
class CTrackingSocket : public CSocket {
public:
    /// The bytes one recv() call gave.
    void CountIncomingBytes(uint32_t bytes) { traffic_.incoming.meter.Add(bytes); }
    /// The bytes one send() call took, and the connect preamble's last piece.
    void CountOutgoingBytes(uint32_t bytes) { traffic_.outgoing.meter.Add(bytes); }
    const TrafficStats& Traffic() const { return traffic_; }

protected:
    TrafficStats traffic_;
};

/// One link to a login or game server. Lives on the heap; deleted only through the deletion queue of the
/// game connection (or at program exit), so that no poll or handler still uses it. Main thread only.
class CClientSock : public CTrackingSocket, public PacketSendTarget, public PacketLink {
public:
    CClientSock();
    ~CClientSock() override;

    void Reset() override;
    void Close() override;
    /// The connection is gone; `reason` is empty for every loss the socket code reports.
    virtual void OnDisconnect(const char* reason);
    /// An error condition from the poll: `Close`, `OnDisconnect`(""); returns false.
    virtual bool OnError();
    /// Reads what has arrived, unmasks it and runs framing for one pass's share of the packets; false when
    /// the link was lost. Also called without new bytes while `HasUndelivered`.
    virtual bool OnReadable();
    /// True while whole packets received earlier wait for the next pass (the framer's budget was spent).
    bool HasUndelivered() const;
    /// `Flush`: true while bytes remain to be sent.
    virtual bool OnWritable();
    virtual bool HasOutput() const;
    void HandlePacket(PacketView packet) override;

    /// Opens a TCP link to the address (host order) and port and sends the preamble: on a game link the
    /// 4-byte key, else 0xEF, the seed and the four version numbers (21 bytes). Then keys the keystream and
    /// the receive pad. False when the link cannot be made or the preamble cannot be sent.
    bool Connect(uint32_t address, uint16_t port);
    /// Sends once what is queued (enciphering the new bytes on a game link); true while bytes remain.
    /// A would-block keeps the bytes for a later pass.
    bool Flush();
    /// Flushes until the send buffer is empty, the link is lost, or the peer takes nothing for a while.
    void FlushAll();
    /// Queues a built packet on this connection (counted, then appended as the link requires).
    int SendPacket(OutPacket& packet);
    /// The crash report's way out: the bytes (a whole packet, its length in place) go after what is queued,
    /// through the link's cipher and uncounted; everything is sent with plain sends while the link takes it,
    /// then the sending direction is ended and the peer's acknowledgement of every byte awaited, all within
    /// timeoutMs. A failure is only the result: no disconnect notice, no heap (it runs in the crash filter).
    bool SendLastWords(const uint8_t* bytes, uint32_t n, uint32_t timeoutMs);

    // PacketSendTarget
    void CountOutgoingPacket(uint8_t id, uint32_t length) override;
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override;
    // PacketLink
    bool IsLinkOpen() const override { return IsOpen(); }
    bool IsCompressedLink() const override { return compression; }
    bool IsMainConnection() const override;
    void CountIncomingPacket(uint8_t id, uint32_t length) override;
    PacketFramer& Framer() override { return framer_; }

    // Flags of the link, read and set by the login flow.
    bool secondary = false;     // opened next to the main connection by name
    bool loggedIn = false;      // the login confirmation arrived on this link
    bool keyHandshake = false;  // game-server link: the preamble is the 4-byte key alone
    bool compression = false;   // game-server link: keystream out, pad and Huffman in
    bool encryption = false;    // set by Connect unless in direct-server mode

    const SendBuffer& SendQueue() const { return sendBuffer_; }
    uint32_t EncipheredPrefixLength() const { return encipheredPrefix_; }
    const CStreamCipher& StreamCipher() const { return streamCipher_; }
    const ReceivePad& Pad() const { return receivePad_; }
    const LoginCipher& LoginRegisters() const { return loginCipher_; }

private:
    enum class FlushResult : uint8_t { Empty, Remaining, Lost };
    FlushResult FlushOnce();
    bool SendPreamble(uint32_t seed);
    /// Sets the login registers K and L from the connection seed.
    void InitLoginCipher();
    /// Appends n bytes to the send buffer, each masked by the login cipher; false when they do not fit.
    bool EncryptLoginBytes(const uint8_t* bytes, uint32_t n);
    bool SendPiece(std::span<const uint8_t> bytes);
    /// Appends bytes as `AppendToSendBuffer` does, with no guard (callers hold it or own the process).
    bool AppendUnguarded(const uint8_t* bytes, uint32_t n);
    /// Passes the queued bytes not enciphered yet through the keystream (a game link).
    void EncipherQueued();
    void ResetLinkState();
    bool DropLink();

    SendBuffer sendBuffer_;
    // Bytes at the front of the send buffer that have had their cipher: the login cipher as they were
    // queued, or the keystream at a flush. The keystream takes only the bytes after them.
    uint32_t encipheredPrefix_ = 0;
    PacketFramer framer_;
    // The peer ended the stream (in order, or broken off); the link is dropped once the packets received
    // before the end have all been delivered.
    bool streamEnded_ = false;
    LoginCipher loginCipher_;
    CStreamCipher streamCipher_;
    ReceivePad receivePad_;
};
