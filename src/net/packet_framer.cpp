// Framing of received bytes into packets: Huffman decoding on a game link, cutting by the length table, and
// the hold queue of the pause packet 0x33.
#include "net/packet_framer.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "net/huffman.h"
#include "net/packet_table.h"

namespace {

constexpr uint8_t kPausePacketId = 0x33;
constexpr uint32_t kHoldQueueStep = 16;

uint16_t LoadNetU16(const uint8_t* bytes) { return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]); }

}  // namespace

PacketFramer::PacketFramer()
    : receive_(new uint8_t[kReceiveCapacity]()), decode_(new uint8_t[kDecodeCapacity]()) {
    BuildHuffmanTree();
}

PacketFramer::~PacketFramer() = default;

void PacketFramer::Reset() {
    receiveStart_ = 0;
    receiveLength_ = 0;
    bitPosition_ = 0;
    decodeLength_ = 0;
    endMark_ = 0;
    paused_ = false;
    heldOffset_ = 0;
    heldCount_ = 0;
    yielded_ = false;
    ++generation_;
}

// Consumed bytes are dropped here, once per read, rather than once per packet.
void PacketFramer::CompactReceive() {
    if (receiveStart_ == 0) return;
    const uint32_t remaining = receiveLength_ - receiveStart_;
    std::memmove(receive_.get(), receive_.get() + receiveStart_, remaining);
    receiveStart_ = 0;
    receiveLength_ = remaining;
}

std::span<uint8_t> PacketFramer::ReceiveSpace() {
    CompactReceive();
    return {receive_.get() + receiveLength_, kReceiveCapacity - receiveLength_};
}

void PacketFramer::CommitReceived(uint32_t n) {
    receiveLength_ += std::min(n, kReceiveCapacity - receiveLength_);
}

uint32_t PacketFramer::Receive(const uint8_t* bytes, uint32_t n) {
    const std::span<uint8_t> space = ReceiveSpace();
    const uint32_t taken = std::min<uint32_t>(n, static_cast<uint32_t>(space.size()));
    if (taken != 0) std::memcpy(space.data(), bytes, taken);
    CommitReceived(taken);
    return taken;
}

uint32_t PacketFramer::ReceivedLength() const { return receiveLength_ - receiveStart_; }

FrameResult PacketFramer::ProcessReceived(PacketLink& link) {
    yielded_ = false;
    const FrameResult result = link.IsCompressedLink() ? ProcessCompressed(link) : ProcessPlain(link);
    yielded_ = result == FrameResult::Yielded;
    return result;
}

bool PacketFramer::StillOpen(const PacketLink& link, uint32_t generation) const {
    return generation == generation_ && link.IsLinkOpen();
}

uint8_t* PacketFramer::ActiveBuffer(bool compressed) {
    return compressed ? decode_.get() : receive_.get() + receiveStart_;
}

// Removes n bytes at an offset of the active buffer; the bytes behind them move down.
void PacketFramer::CutBytes(bool compressed, uint32_t offset, uint32_t n) {
    uint8_t* base = ActiveBuffer(compressed);
    uint32_t& length = compressed ? decodeLength_ : receiveLength_;
    const uint32_t end = compressed ? decodeLength_ : receiveLength_ - receiveStart_;
    std::memmove(base + offset, base + offset + n, end - offset - n);
    length -= n;
    if (compressed && endMark_ >= offset + n) endMark_ -= n;
}

// Drops n bytes from the front of the active buffer (the held packets after a replay).
void PacketFramer::DropFront(bool compressed, uint32_t n) {
    if (!compressed) {
        receiveStart_ += n;
        return;
    }
    std::memmove(decode_.get(), decode_.get() + n, decodeLength_ - n);
    decodeLength_ -= n;
    endMark_ = endMark_ > n ? endMark_ - n : 0;
}

void PacketFramer::HoldPacket(uint32_t offset, uint32_t length) {
    if (heldCount_ == heldCapacity_) {
        std::unique_ptr<HeldPacket[]> grown(new HeldPacket[heldCapacity_ + kHoldQueueStep]);
        std::copy(held_.get(), held_.get() + heldCount_, grown.get());
        held_ = std::move(grown);
        heldCapacity_ += kHoldQueueStep;
    }
    held_[heldCount_++] = {offset, length};
    heldOffset_ += length;
}

PacketFramer::Delivery PacketFramer::DeliverPacket(PacketLink& link, bool compressed, uint32_t offset,
                                                   uint32_t length) {
    const uint32_t generation = generation_;
    const uint8_t* packet = ActiveBuffer(compressed) + offset;
    if (!paused_) {
        link.HandlePacket({packet, length});
        return StillOpen(link, generation) ? Delivery::Continue : Delivery::Closed;
    }
    if (packet[0] != kPausePacketId) {
        HoldPacket(offset, length);
        return Delivery::Continue;
    }
    if (packet[1] == 0) {
        // Resume: step over the resume packet, then release everything held before it.
        heldOffset_ += length;
        paused_ = false;
        return ReplayHeldPackets(link, compressed);
    }
    // A second pause while paused is cut out of the stream; the pause goes on.
    CutBytes(compressed, offset, length);
    return Delivery::Continue;
}

PacketFramer::Delivery PacketFramer::ReplayHeldPackets(PacketLink& link, bool compressed) {
    paused_ = false;
    for (uint32_t i = 0; i < heldCount_; ++i) {
        if (DeliverPacket(link, compressed, held_[i].offset, held_[i].length) == Delivery::Closed) {
            return Delivery::Closed;
        }
    }
    heldCount_ = 0;
    DropFront(compressed, heldOffset_);
    heldOffset_ = 0;
    return Delivery::Continue;
}

FrameResult PacketFramer::ProcessPlain(PacketLink& link) {
    for (uint32_t delivered = 0; link.IsLinkOpen(); ++delivered) {
        if (delivered == kPacketsPerPass) return FrameResult::Yielded;
        const uint32_t available = ReceivedLength();
        const uint32_t offset = heldOffset_;
        const uint8_t* packet = ActiveBuffer(false) + offset;
        const uint32_t waiting = available > offset ? available - offset : 0;

        // 1. The length: 1 for an id outside the protocol (the dispatcher ignores it), the length field of a
        //    variable id (at least 3), else the table entry. 0 while it is not known yet.
        uint32_t length = 0;
        if (waiting != 0) {
            const uint8_t id = packet[0];
            if (!IsKnownPacketId(id)) {
                length = 1;
            } else if (!IsVariableLengthId(id)) {
                length = PacketLengthTable[id];
            } else if (waiting >= 3) {
                length = std::max<uint32_t>(3, LoadNetU16(packet + 1));
            }
        }

        // 2. Held packets leave too little room for this one, or fill the buffer so that no more bytes can be
        //    read: end the pause and release them first.
        const bool noRoom = length != 0 ? offset + length > kReceiveCapacity : available == kReceiveCapacity;
        if (offset != 0 && noRoom) {
            if (ReplayHeldPackets(link, false) == Delivery::Closed) return FrameResult::LinkClosed;
            continue;
        }
        // 3. Wait for the rest of the packet.
        if (length == 0 || length > waiting) break;

        // 4. and 5. Deliver; while paused the packet stays in place, else its bytes are consumed.
        const bool wasPaused = paused_;
        if (DeliverPacket(link, false, offset, length) == Delivery::Closed) return FrameResult::LinkClosed;
        if (!wasPaused) receiveStart_ += length;
    }
    return link.IsLinkOpen() ? FrameResult::Ok : FrameResult::LinkClosed;
}

FrameResult PacketFramer::ProcessCompressed(PacketLink& link) {
    for (uint32_t delivered = 0; link.IsLinkOpen(); ++delivered) {
        if (delivered == kPacketsPerPass) return FrameResult::Yielded;
        // 1. Decode one packet, then drop the whole bytes decoded.
        HuffmanStream stream;
        stream.input = receive_.get() + receiveStart_;
        stream.inputLength = ReceivedLength();
        stream.bitPosition = bitPosition_;
        stream.output = decode_.get();
        stream.outputCapacity = kDecodeCapacity;
        stream.outputLength = decodeLength_;
        const HuffmanStatus status = HuffmanDecodeFast(stream);
        decodeLength_ = stream.outputLength;
        receiveStart_ += stream.bitPosition >> 3;
        bitPosition_ = stream.bitPosition & 7;

        if (status == HuffmanStatus::NeedInput) break;
        if (status == HuffmanStatus::OutputFull) {
            // Held packets fill the decode buffer: end the pause and release them to make room.
            if (heldOffset_ == 0) {
                LogError("decoded packet longer than %u bytes; dropping the link", kDecodeCapacity);
                return FrameResult::CorruptStream;
            }
            if (ReplayHeldPackets(link, true) == Delivery::Closed) return FrameResult::LinkClosed;
            continue;
        }

        // 2. The unit decoded after the held packets must be exactly one packet of a known id.
        endMark_ = decodeLength_;
        const uint32_t offset = heldOffset_;
        const uint32_t decoded = endMark_ - offset;
        const uint8_t* packet = decode_.get() + offset;
        uint32_t length = 0;
        if (decoded != 0 && IsKnownPacketId(packet[0])) {
            if (!IsVariableLengthId(packet[0])) {
                length = PacketLengthTable[packet[0]];
            } else if (decoded >= 3) {
                length = LoadNetU16(packet + 1);
            }
        }
        if (length < PacketHeaderSize(decoded != 0 ? packet[0] : 0) || length != decoded) {
            LogError("corrupt compressed packet (id 0x%02X, %u bytes decoded); dropping the link",
                     decoded != 0 ? packet[0] : 0, decoded);
            return FrameResult::CorruptStream;
        }

        // 4. and 5. Deliver; while paused the decoded packets pile up behind each other, else the decode
        //    buffer starts over.
        const bool wasPaused = paused_;
        if (DeliverPacket(link, true, offset, length) == Delivery::Closed) return FrameResult::LinkClosed;
        if (!wasPaused) {
            decodeLength_ = 0;
            endMark_ = 0;
        }
    }
    return link.IsLinkOpen() ? FrameResult::Ok : FrameResult::LinkClosed;
}
