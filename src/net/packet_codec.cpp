// Packet codec: bounded builders, bounded readers, and the hand-over of packets to a connection's send queue.
#include "net/packet_codec.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/log.h"
#include "net/packet_table.h"

uint16_t FixedPacketCursor = 1;

namespace {

// Which PacketBegin of a fixed id owns FixedPacketCursor; a fixed packet holds the number it was begun with.
uint32_t g_fixedGeneration = 0;

PacketSendTarget* g_mainTarget = nullptr;

uint16_t LoadHostU16(const uint8_t* bytes) {
    uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void StoreHostU16(uint8_t* bytes, uint16_t value) { std::memcpy(bytes, &value, sizeof value); }

uint16_t LoadNetU16(const uint8_t* bytes) { return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]); }

void StoreNetU16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value);
}

// Largest total length a variable packet can reach in its buffer: its length field is 16 bits wide.
uint32_t VariableLimit(uint32_t capacity) { return std::min<uint32_t>(capacity, kMaxPacketLength); }

}  // namespace

// The free functions of the codec reach the packet's bookkeeping through this one door.
struct OutPacketAccess {
    static void SetOverflow(OutPacket& packet) { packet.overflow_ = true; }

    static uint32_t WriteLength(const OutPacket& packet) {
        if (!packet.begun_ || packet.capacity_ == 0) return 0;
        const uint8_t id = packet.data_[0];
        if (!IsVariableLengthId(id)) return FixedPacketCursor;
        if (packet.capacity_ < 3) return 0;
        return packet.lengthInNetworkOrder_ ? LoadNetU16(packet.data_ + 1) : LoadHostU16(packet.data_ + 1);
    }

    static void Begin(OutPacket& packet, uint8_t id) {
        packet.begun_ = true;
        packet.overflow_ = false;
        packet.lengthInNetworkOrder_ = false;
        if (packet.capacity_ == 0) {
            packet.overflow_ = true;
            return;
        }
        packet.data_[0] = id;
        if (!IsKnownPacketId(id)) {
            packet.overflow_ = true;
            return;
        }
        if (IsVariableLengthId(id)) {
            if (packet.capacity_ < 3) {
                packet.overflow_ = true;
                return;
            }
            StoreHostU16(packet.data_ + 1, 3);
            return;
        }
        // A fixed packet always goes out at its table length: zero the bytes a builder may leave unwritten.
        packet.fixedGeneration_ = ++g_fixedGeneration;
        FixedPacketCursor = 1;
        const uint32_t length = PacketLengthTable[id];
        if (length > packet.capacity_) {
            packet.overflow_ = true;
            return;
        }
        std::memset(packet.data_ + 1, 0, length - 1);
    }

    // Where the next n bytes go, or null (and the overflow flag) when they do not fit.
    static uint8_t* Reserve(OutPacket& packet, uint32_t n) {
        if (!packet.begun_ || packet.overflow_ || packet.lengthInNetworkOrder_) {
            packet.overflow_ = true;
            return nullptr;
        }
        const uint8_t id = packet.data_[0];
        if (IsVariableLengthId(id)) {
            const uint32_t length = LoadHostU16(packet.data_ + 1);
            const uint32_t limit = VariableLimit(packet.capacity_);
            if (length > limit || n > limit - length) {
                packet.overflow_ = true;
                return nullptr;
            }
            StoreHostU16(packet.data_ + 1, static_cast<uint16_t>(length + n));
            return packet.data_ + length;
        }
        const uint32_t length = FixedPacketCursor;
        const uint32_t limit = PacketLengthTable[id];
        if (packet.fixedGeneration_ != g_fixedGeneration || length > limit || n > limit - length) {
            packet.overflow_ = true;
            return nullptr;
        }
        FixedPacketCursor = static_cast<uint16_t>(length + n);
        return packet.data_ + length;
    }

    static void SetWriteLength(OutPacket& packet, uint32_t length) {
        if (!packet.begun_ || packet.overflow_ || packet.lengthInNetworkOrder_) {
            packet.overflow_ = true;
            return;
        }
        const uint8_t id = packet.data_[0];
        if (IsVariableLengthId(id)) {
            if (length < 3 || length > VariableLimit(packet.capacity_)) {
                packet.overflow_ = true;
                return;
            }
            StoreHostU16(packet.data_ + 1, static_cast<uint16_t>(length));
            return;
        }
        if (packet.fixedGeneration_ != g_fixedGeneration || length < 1 || length > PacketLengthTable[id]) {
            packet.overflow_ = true;
            return;
        }
        FixedPacketCursor = static_cast<uint16_t>(length);
    }

    static int Send(PacketSendTarget& target, OutPacket& packet) {
        if (!packet.begun_ || packet.capacity_ == 0) {
            LogError("a packet was sent without being built; not sent");
            return 0;
        }
        const uint8_t id = packet.data_[0];
        if (packet.overflow_) {
            LogError("packet 0x%02X (%s) did not fit its %u-byte buffer; not sent", id, PacketName(id),
                     packet.capacity_);
            return 0;
        }
        if (packet.lengthInNetworkOrder_) {
            LogError("packet 0x%02X (%s) was sent again without being built again; not sent", id, PacketName(id));
            return 0;
        }
        const bool variable = IsVariableLengthId(id);
        const uint32_t length = variable ? LoadHostU16(packet.data_ + 1) : PacketLengthTable[id];
        target.CountOutgoingPacket(id, length);
        if (variable) {
            PacketLengthToNet(packet.data_);
            packet.lengthInNetworkOrder_ = true;
        }
        return target.AppendToSendBuffer(packet.data_, length) ? static_cast<int>(length) : 0;
    }
};

PacketView OutPacket::View() const {
    const uint32_t length = std::min(OutPacketAccess::WriteLength(*this), capacity_);
    if (length == 0) return {};
    const uint8_t id = data_[0];
    if (IsKnownPacketId(id) && !IsVariableLengthId(id)) return {data_, std::min<uint32_t>(PacketLengthTable[id], capacity_)};
    return {data_, length};
}

// ---- Builders ----

void PacketBegin(OutPacket& packet, uint8_t id) { OutPacketAccess::Begin(packet, id); }

void PacketWriteU8(OutPacket& packet, uint8_t value) {
    if (uint8_t* place = OutPacketAccess::Reserve(packet, 1)) place[0] = value;
}

void PacketWriteU16(OutPacket& packet, uint16_t value) {
    if (uint8_t* place = OutPacketAccess::Reserve(packet, 2)) StoreNetU16(place, value);
}

void PacketWriteU32(OutPacket& packet, uint32_t value) {
    if (uint8_t* place = OutPacketAccess::Reserve(packet, 4)) {
        for (int i = 0; i < 4; ++i) place[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

void PacketWriteU64(OutPacket& packet, uint64_t value) {
    if (uint8_t* place = OutPacketAccess::Reserve(packet, 8)) {
        for (int i = 0; i < 8; ++i) place[i] = static_cast<uint8_t>(value >> (56 - 8 * i));
    }
}

void PacketWriteBytes(OutPacket& packet, const void* source, uint32_t n) {
    if (n != 0 && source == nullptr) {
        OutPacketAccess::SetOverflow(packet);
        return;
    }
    if (uint8_t* place = OutPacketAccess::Reserve(packet, n); place != nullptr && n != 0) {
        std::memcpy(place, source, n);
    }
}

void PacketWriteChars16(OutPacket& packet, const char16_t* source, uint32_t n) {
    if (n > UINT32_MAX / 2 || (n != 0 && source == nullptr)) {
        OutPacketAccess::SetOverflow(packet);
        return;
    }
    if (uint8_t* place = OutPacketAccess::Reserve(packet, 2 * n)) {
        for (uint32_t i = 0; i < n; ++i) {
            place[2 * i] = static_cast<uint8_t>(source[i]);
            place[2 * i + 1] = static_cast<uint8_t>(source[i] >> 8);
        }
    }
}

uint32_t PacketGetWriteLength(const OutPacket& packet) { return OutPacketAccess::WriteLength(packet); }

// The client never calls it: every builder writes its packet forward.
void PacketSetWriteLength(OutPacket& packet, uint32_t length) { OutPacketAccess::SetWriteLength(packet, length); }

// ---- Readers ----

namespace {

// The one range check of every reader: the offset of n bytes at the position, or false. A position at or
// past the end fails even for n = 0.
bool ReadRange(PacketView packet, int32_t position, uint32_t n, uint32_t& offset) {
    if (packet.data == nullptr || packet.size == 0 || packet.size > INT32_MAX || position < 0) return false;
    const uint32_t header = PacketHeaderSize(packet.data[0]);
    if (header >= packet.size) return false;
    const uint32_t available = packet.size - header;
    const uint32_t start = static_cast<uint32_t>(position);
    if (start >= available || n > available - start) return false;
    offset = header + start;
    return true;
}

bool ReadInto(PacketView packet, int32_t& position, uint8_t* destination, uint32_t n) {
    uint32_t offset = 0;
    if (!ReadRange(packet, position, n, offset)) {
        if (n != 0) std::memset(destination, 0, n);
        return false;
    }
    if (n != 0) std::memcpy(destination, packet.data + offset, n);
    position += static_cast<int32_t>(n);
    return true;
}

uint64_t FromNet(const uint8_t* bytes, int n) {
    uint64_t value = 0;
    for (int i = 0; i < n; ++i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

// The client never calls it: its handlers read through the packet reader, bounded the same way.
bool PacketReadU8(PacketView packet, int32_t& position, uint8_t& value) {
    return ReadInto(packet, position, &value, 1);
}

// The client never calls it: its handlers read through the packet reader, bounded the same way.
bool PacketReadU16(PacketView packet, int32_t& position, uint16_t& value) {
    uint8_t bytes[2];
    const bool ok = ReadInto(packet, position, bytes, 2);
    value = static_cast<uint16_t>(FromNet(bytes, 2));
    return ok;
}

// The client never calls it: its handlers read through the packet reader, bounded the same way.
bool PacketReadU32(PacketView packet, int32_t& position, uint32_t& value) {
    uint8_t bytes[4];
    const bool ok = ReadInto(packet, position, bytes, 4);
    value = static_cast<uint32_t>(FromNet(bytes, 4));
    return ok;
}

// The client never calls it: its handlers read through the packet reader, bounded the same way.
bool PacketReadU64(PacketView packet, int32_t& position, uint64_t& value) {
    uint8_t bytes[8];
    const bool ok = ReadInto(packet, position, bytes, 8);
    value = FromNet(bytes, 8);
    return ok;
}

// The client never calls it: its handlers read through the packet reader, bounded the same way.
bool PacketReadBytes(PacketView packet, int32_t& position, void* destination, uint32_t n) {
    return ReadInto(packet, position, static_cast<uint8_t*>(destination), n);
}

// The client never calls it: its handlers read through the packet reader, bounded the same way.
bool PacketReadString(PacketView packet, int32_t& position, const char*& text) {
    text = PacketTakeString(packet, position);
    return text != nullptr;
}

// The client never calls it: its handlers read through the packet reader.
const uint8_t* PacketTakeBytes(PacketView packet, int32_t& position, uint32_t n) {
    uint32_t offset = 0;
    if (!ReadRange(packet, position, n, offset)) return nullptr;
    position += static_cast<int32_t>(n);
    return packet.data + offset;
}

const char* PacketTakeString(PacketView packet, int32_t& position) {
    uint32_t offset = 0;
    if (!ReadRange(packet, position, 0, offset)) return nullptr;
    const void* nul = std::memchr(packet.data + offset, 0, packet.size - offset);
    if (nul == nullptr) return nullptr;
    const uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - (packet.data + offset));
    position += static_cast<int32_t>(length + 1);
    return reinterpret_cast<const char*>(packet.data + offset);
}

// The client never calls it: callers ask the table by id (PacketTableLengthOfId).
uint16_t PacketTableLength(PacketView packet) {
    return packet.size != 0 ? PacketTableLengthOfId(packet.data[0]) : 0;
}

// The client never calls it: callers ask the table by id (PacketTableLengthOfId).
bool IsVariableLengthPacket(PacketView packet) { return packet.size != 0 && IsVariableLengthId(packet.data[0]); }

void PacketLengthToNet(uint8_t* packet) {
    if (IsVariableLengthId(packet[0])) StoreNetU16(packet + 1, LoadHostU16(packet + 1));
}

// The client never calls it: received lengths are read big-endian where they lie.
void PacketLengthToHost(uint8_t* packet) {
    if (IsVariableLengthId(packet[0])) StoreHostU16(packet + 1, LoadNetU16(packet + 1));
}

// ---- Sending ----

void SetMainPacketTarget(PacketSendTarget* target) { g_mainTarget = target; }

PacketSendTarget* GetMainPacketTarget() { return g_mainTarget; }

int SendPacket(OutPacket& packet) {
    // Without a main connection the packet is dropped without notice.
    if (g_mainTarget == nullptr) return 0;
    return SendPacketTo(*g_mainTarget, packet);
}

int SendPacketTo(PacketSendTarget& target, OutPacket& packet) { return OutPacketAccess::Send(target, packet); }

SendBuffer::SendBuffer() : bytes_(new uint8_t[kCapacity]()) {}

uint8_t* SendBuffer::Reserve(uint32_t n) {
    if (n > kCapacity - length_) return nullptr;
    uint8_t* place = bytes_.get() + length_;
    length_ += n;
    return place;
}

bool SendBuffer::Append(const uint8_t* bytes, uint32_t n) {
    uint8_t* place = Reserve(n);
    if (place == nullptr) return false;
    if (n != 0) std::memcpy(place, bytes, n);
    return true;
}

void SendBuffer::Consume(uint32_t n) {
    n = std::min(n, length_);
    if (n == 0) return;
    std::memmove(bytes_.get(), bytes_.get() + n, length_ - n);
    std::memset(bytes_.get() + length_ - n, 0, n);
    length_ -= n;
}

void SendBuffer::Clear() {
    std::memset(bytes_.get(), 0, length_);
    length_ = 0;
}

// ---- Encoded command packet 0xD7 ----

void BuildEncodedCommandPacket(OutPacket& packet, uint32_t serial, uint16_t command,
                               std::span<const EncodedCommandArg> args) {
    PacketBegin(packet, 0xD7);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, command);
    for (const EncodedCommandArg& arg : args) {
        if (arg.type == kEncodedArgEnd) break;
        switch (arg.type) {
        case kEncodedArgU32:
            PacketWriteU8(packet, 0);
            PacketWriteU32(packet, arg.value);
            break;
        case kEncodedArgRecord:
            if (arg.record == nullptr) {
                OutPacketAccess::SetOverflow(packet);
                break;
            }
            PacketWriteU8(packet, 3);
            PacketWriteU16(packet, arg.record->first);
            PacketWriteU16(packet, arg.record->second);
            PacketWriteU8(packet, arg.record->third);
            break;
        case kEncodedArgText: {
            if (arg.text == nullptr) {
                OutPacketAccess::SetOverflow(packet);
                break;
            }
            uint32_t count = 0;
            while (count <= kMaxPacketLength && arg.text[count] != 0) ++count;
            if (count > kMaxPacketLength) {
                OutPacketAccess::SetOverflow(packet);
                break;
            }
            PacketWriteU8(packet, 2);
            PacketWriteU16(packet, static_cast<uint16_t>(count));
            for (uint32_t i = 0; i < count; ++i) PacketWriteU16(packet, arg.text[i]);
            break;
        }
        default:
            break;
        }
    }
    PacketWriteU8(packet, 0x0A);
}

// The client never calls the raw form: every encoded command it sends has typed arguments.
void BuildEncodedCommandPacketRaw(OutPacket& packet, uint32_t serial, uint16_t command, const uint8_t* bytes,
                                  uint32_t n) {
    PacketBegin(packet, 0xD7);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, command);
    PacketWriteBytes(packet, bytes, n);
    PacketWriteU8(packet, 0x0A);
}
