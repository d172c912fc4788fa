// Framing of received bytes into packets: Huffman decoding on a game link, cutting by the length table, and
// the hold queue of the pause packet 0x33.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "net/packet_codec.h"

class PacketFramer;

// How a connection uses this (one PacketFramer per connection, constructed with it):
//   on connect / close:   framer.Reset();
//   on readable:          while the socket has bytes:
//                             std::span<uint8_t> space = framer.ReceiveSpace();   // empty: buffer full, stop
//                             n = recv(space.data(), space.size());
//                             XOR the n bytes with the receive pad (game link), then
//                             framer.CommitReceived(n);
//                         if (framer.ReceivedLength() != 0) switch (framer.ProcessReceived(link)) {
//                             case FrameResult::CorruptStream: Close(); OnDisconnect("");  // the lost-link path
//                             ... }
//   on every poll pass:   while framer.HasUndelivered(), ProcessReceived again, whether or not the socket
//                         has anything new: the packets already received wait for no more bytes.
// ProcessReceived delivers each whole packet through link.HandlePacket (the connection's dispatcher), which
// makes the connection's record current and calls DispatchPacket (net/packet_dispatch.h). A handler that
// closes the link (IsLinkOpen false, or a Reset) stops framing at once; ProcessReceived then returns
// LinkClosed without touching the buffers again.
//
// One call delivers at most kPacketsPerPass packets and then returns Yielded, so that a server that sends
// thousands of packets at once cannot keep the main loop from drawing a frame or seeing a quit request.
// The budget is a count rather than a time slice: every handler's work is bounded by its packet (at most
// 64 KB), so a count bounds the pass as well, and it gives the same cut on every machine, which a test can
// hold without a clock. The decoder's place in the received bytes, the decoded bytes and the hold queue
// stay in the framer between calls: the next call goes on where this one stopped, nothing is decoded or
// unmasked twice, and the order of the packets is the order on the wire.

/// What framing and dispatch need from the connection that received the bytes (CClientSock implements it).
class PacketLink {
public:
    virtual ~PacketLink() = default;
    /// False once the link's handle was closed.
    virtual bool IsLinkOpen() const = 0;
    /// The compression flag: received bytes are Huffman-coded (a game link).
    virtual bool IsCompressedLink() const = 0;
    /// True for the main connection; other compressed links only pass a few ids (net/packet_dispatch.h).
    virtual bool IsMainConnection() const = 0;
    /// The dispatcher (C2DClientSock::HandlePacket): makes this connection's record current, then calls
    /// DispatchPacket(*this, packet).
    virtual void HandlePacket(PacketView packet) = 0;
    /// Counts a packet that passed the dispatcher's filter in the incoming statistics.
    virtual void CountIncomingPacket(uint8_t id, uint32_t length) = 0;
    /// This connection's framer (a 0x33 with a non-zero flag pauses it).
    virtual PacketFramer& Framer() = 0;
};

enum class FrameResult : uint8_t {
    Ok,             // every whole packet was delivered; the rest waits for more bytes
    Yielded,        // the pass's share was delivered; whole packets may still wait for the next call
    LinkClosed,     // a handler closed the link; the buffers were left alone
    CorruptStream,  // the stream cannot be framed any further: the connection must be dropped
};

class PacketFramer {
public:
    static constexpr uint32_t kReceiveCapacity = 524288;
    static constexpr uint32_t kDecodeCapacity = 65536;
    /// The packets one call of ProcessReceived delivers at most (held packets count as delivered). At a
    /// hundred packets a pass the ordinary traffic of a busy world still goes out in one or two passes.
    static constexpr uint32_t kPacketsPerPass = 100;

    PacketFramer();
    ~PacketFramer();
    PacketFramer(const PacketFramer&) = delete;
    PacketFramer& operator=(const PacketFramer&) = delete;

    /// Empties both buffers, the decode state, the pause and the hold queue (connect, close, reconnect).
    void Reset();

    /// The free space behind the received bytes, for the next read; empty when the buffer is full.
    std::span<uint8_t> ReceiveSpace();
    /// Adds n bytes written into ReceiveSpace (already unmasked with the receive pad).
    void CommitReceived(uint32_t n);
    /// Convenience for tests and tools: copies bytes into ReceiveSpace and commits them; returns how many fit.
    uint32_t Receive(const uint8_t* bytes, uint32_t n);
    /// Received bytes not yet consumed by framing (held packets on a plain link included).
    uint32_t ReceivedLength() const;

    /// Frames and delivers the whole packets available (plain or Huffman-coded as the link says), at most
    /// kPacketsPerPass of them; Yielded when it stopped there.
    FrameResult ProcessReceived(PacketLink& link);
    /// True after a call that stopped at the budget: packets may be waiting that need no more bytes.
    bool HasUndelivered() const { return yielded_; }

    /// The dispatcher's part of the pause packet: a 0x33 with a non-zero flag while not paused.
    void BeginPause() { paused_ = true; }
    bool IsPaused() const { return paused_; }
    /// Packets held while paused, and the bytes they take at the front of the active buffer.
    uint32_t HeldCount() const { return heldCount_; }
    uint32_t HeldOffset() const { return heldOffset_; }

private:
    struct HeldPacket {
        uint32_t offset;  // from the start of the active region
        uint32_t length;
    };
    enum class Delivery : uint8_t { Continue, Closed };

    FrameResult ProcessPlain(PacketLink& link);
    FrameResult ProcessCompressed(PacketLink& link);
    /// The buffer that holds packets being framed: the decode buffer on a compressed link, else the unconsumed
    /// part of the receive buffer. Held packets lie at its front.
    uint8_t* ActiveBuffer(bool compressed);
    void CutBytes(bool compressed, uint32_t offset, uint32_t n);
    void DropFront(bool compressed, uint32_t n);
    Delivery DeliverPacket(PacketLink& link, bool compressed, uint32_t offset, uint32_t length);
    void HoldPacket(uint32_t offset, uint32_t length);
    Delivery ReplayHeldPackets(PacketLink& link, bool compressed);
    bool StillOpen(const PacketLink& link, uint32_t generation) const;
    void CompactReceive();

    std::unique_ptr<uint8_t[]> receive_;
    uint32_t receiveStart_ = 0;   // bytes before this were consumed by framing
    uint32_t receiveLength_ = 0;  // end of the received bytes
    uint32_t bitPosition_ = 0;    // bits decoded from receiveStart_ (whole code words only)

    std::unique_ptr<uint8_t[]> decode_;
    uint32_t decodeLength_ = 0;  // write length
    uint32_t endMark_ = 0;       // write length at the last end-of-packet code

    bool paused_ = false;
    uint32_t heldOffset_ = 0;
    std::unique_ptr<HeldPacket[]> held_;
    uint32_t heldCount_ = 0;
    uint32_t heldCapacity_ = 0;

    uint32_t generation_ = 0;  // changes with every Reset, so a handler's reset is noticed
    bool yielded_ = false;     // the last call stopped at the budget
};
