// Packet codec: bounded builders of outgoing packets, bounded readers of received packets, and the hand-over
// of finished packets to a connection's send queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// How the pieces meet:
// - A builder owns an OutPacket (usually a PacketBuffer<N> on its stack), calls PacketBegin and the
//   PacketWrite* operations, and hands it to SendPacket. Every write is bounded by the buffer's capacity (and a
//   fixed packet by its table length): a write that does not fit sets the packet's sticky overflow flag, and
//   SendPacket then refuses the packet with an "error: ..." log line. Well-formed packets are byte-identical to
//   an unbounded build.
// - A handler gets a PacketView of a received packet and reads it in order with a PacketReader
//   (net/packet_reader.h), whose failure sticks: it reads straight through and tests once. The PacketRead*
//   operations below are the single-field readers underneath: each keeps its own read position (counted
//   from the first payload byte), and a read that does not fit yields zeros and false and leaves the
//   position where it was, so that the next, smaller read would succeed at the wrong place.
// - A connection implements PacketSendTarget; the main connection registers itself with SetMainPacketTarget
//   (and unregisters with nullptr before it is deleted), so that SendPacket reaches it. The connection keeps
//   its queued bytes in a SendBuffer, which drops a packet whole when it does not fit.

/// A received packet, read in place: the bytes stay in the connection's receive or decode buffer until the
/// handler returns. `size` is the framed length: the length field (variable id) or the table entry.
struct PacketView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    uint8_t Id() const { return size != 0 ? data[0] : 0; }
};

/// An outgoing packet under construction in a caller-owned buffer of known capacity.
class OutPacket {
public:
    OutPacket(uint8_t* storage, uint32_t capacity) : data_(storage), capacity_(capacity) {}
    OutPacket(const OutPacket&) = delete;
    OutPacket& operator=(const OutPacket&) = delete;

    uint8_t* Data() { return data_; }
    const uint8_t* Data() const { return data_; }
    uint32_t Capacity() const { return capacity_; }
    /// Sticky until the next PacketBegin: a write did not fit, the id is not part of the protocol, or a fixed
    /// packet's shared cursor was taken by another fixed packet. Such a packet is never sent.
    bool Overflowed() const { return overflow_; }
    /// The packet as built so far, for reading it back (PacketGetWriteLength bytes; the table length for a
    /// fixed id).
    PacketView View() const;

private:
    friend struct OutPacketAccess;
    uint8_t* data_;
    uint32_t capacity_;
    bool overflow_ = false;
    bool begun_ = false;
    bool lengthInNetworkOrder_ = false;  // a variable packet was sent: build it again before sending it again
    uint32_t fixedGeneration_ = 0;       // which PacketBegin of a fixed id owns FixedPacketCursor
};

/// An OutPacket with its own storage of N bytes (N at most a packet's largest length, 65,535, is useful).
template <uint32_t N>
class PacketBuffer : public OutPacket {
public:
    PacketBuffer() : OutPacket(bytes_, N) {}

private:
    uint8_t bytes_[N] = {};
};

// ---- Builders: each appends at the running length and advances it. Integers are written big-endian. ----

/// Running length of the fixed-length packet under construction (starts at 1). Only one fixed packet can be
/// built at a time: a write to a fixed packet whose cursor was taken by a later PacketBegin sets its overflow
/// flag instead of writing into the other packet's place.
extern uint16_t FixedPacketCursor;

/// Byte 0 = id; a variable id gets the running length 3 in bytes 1-2 (host order while building); a fixed id
/// resets FixedPacketCursor to 1 and zeroes the rest of its table length so no old bytes go out.
void PacketBegin(OutPacket& packet, uint8_t id);
void PacketWriteU8(OutPacket& packet, uint8_t value);
void PacketWriteU16(OutPacket& packet, uint16_t value);
void PacketWriteU32(OutPacket& packet, uint32_t value);
/// The high 32-bit half first, each half big-endian.
void PacketWriteU64(OutPacket& packet, uint64_t value);
void PacketWriteBytes(OutPacket& packet, const void* source, uint32_t n);
/// n UTF-16 units, each low byte first (the units as they lie in memory); big-endian text is written unit by
/// unit with PacketWriteU16.
void PacketWriteChars16(OutPacket& packet, const char16_t* source, uint32_t n);
/// The running length: bytes 1-2 of a variable packet, else FixedPacketCursor.
uint32_t PacketGetWriteLength(const OutPacket& packet);
/// Replaces the running length; a length past the capacity (or a fixed packet's table length) overflows.
void PacketSetWriteLength(OutPacket& packet, uint32_t length);

// ---- Readers: the position is counted from the first byte after the header (1 or 3 bytes). ----

/// Each fails when header + position is at or past the end (even for 0 bytes) or the value does not fit
/// before the end: the value is then 0 (the destination n zero bytes) and the position does not move.
bool PacketReadU8(PacketView packet, int32_t& position, uint8_t& value);
bool PacketReadU16(PacketView packet, int32_t& position, uint16_t& value);
bool PacketReadU32(PacketView packet, int32_t& position, uint32_t& value);
bool PacketReadU64(PacketView packet, int32_t& position, uint64_t& value);
bool PacketReadBytes(PacketView packet, int32_t& position, void* destination, uint32_t n);
/// A NUL-terminated 8-bit string inside the packet: its terminator must lie before the packet end. On
/// success the position moves past the terminator; else text is null and the position does not move.
bool PacketReadString(PacketView packet, int32_t& position, const char*& text);
/// Pointer to n bytes at the read position, the position advanced by n; null (position kept) when the n bytes
/// are not all inside the packet.
const uint8_t* PacketTakeBytes(PacketView packet, int32_t& position, uint32_t n);
/// Like PacketReadString, returning the text or null.
const char* PacketTakeString(PacketView packet, int32_t& position);

/// Total length of the packet (the framed length of a received packet).
inline uint32_t PacketGetLength(PacketView packet) { return packet.size; }
/// The table entry of the packet's id (kVariablePacketLength for a variable id; 0 for an unknown id).
uint16_t PacketTableLength(PacketView packet);
bool IsVariableLengthPacket(PacketView packet);

/// Swap bytes 1-2 of a variable packet between host and network order in place; no effect on a fixed or
/// unknown id. The caller guarantees that bytes 1-2 exist for a variable id.
void PacketLengthToNet(uint8_t* packet);
void PacketLengthToHost(uint8_t* packet);

// ---- Sending ----

/// The part of a connection that takes outgoing packets (CClientSock implements it).
class PacketSendTarget {
public:
    virtual ~PacketSendTarget() = default;
    /// Counts a packet that is about to be queued in the connection's outgoing statistics.
    virtual void CountOutgoingPacket(uint8_t id, uint32_t length) = 0;
    /// Queues bytes (the login cipher or the keystream applies as the link requires); false when they were
    /// dropped because the send buffer could not take them all.
    virtual bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) = 0;
};

/// The target SendPacket uses: the main connection registers itself here (nullptr when there is none).
void SetMainPacketTarget(PacketSendTarget* target);
PacketSendTarget* GetMainPacketTarget();

/// Queues the packet on the main connection: 0 when there is none or the packet was refused or dropped, else
/// the number of bytes queued. Returns as soon as the bytes are queued; the network poll sends them.
int SendPacket(OutPacket& packet);
/// Queues the packet on one connection (the work of CClientSock::SendPacket): length = the table length of a
/// fixed id (whatever the running length says) or the running length of a variable id; the packet is counted,
/// a variable packet's bytes 1-2 are turned to network order in place, and the bytes are appended. A packet
/// with its overflow flag set, never begun, or already sent without being built again is refused with an
/// error line. Returns the bytes queued, 0 when refused or dropped.
int SendPacketTo(PacketSendTarget& target, OutPacket& packet);

/// A connection's queue of outgoing bytes: 65,536 bytes. A packet that does not fit is dropped whole.
class SendBuffer {
public:
    static constexpr uint32_t kCapacity = 65536;

    SendBuffer();
    /// Reserves n bytes at the end for the caller to fill (the caller may encipher them in place); null and no
    /// change when the buffer cannot take all n.
    uint8_t* Reserve(uint32_t n);
    /// Appends a copy of the bytes; false (nothing appended) when they do not all fit.
    bool Append(const uint8_t* bytes, uint32_t n);
    uint8_t* Data() { return bytes_.get(); }
    const uint8_t* Data() const { return bytes_.get(); }
    uint32_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }
    /// Removes n sent bytes from the front: the rest moves down and the freed tail is zeroed.
    void Consume(uint32_t n);
    void Clear();

private:
    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t length_ = 0;
};

// ---- Encoded command packet 0xD7 ----

/// The three-field record of an argument of type 3.
struct EncodedCommandRecord {
    uint16_t first = 0;
    uint16_t second = 0;
    uint8_t third = 0;
};

/// One (type, value) argument. Type 0: `value` as a u32; type 2: `text`, a NUL-terminated UTF-16 string;
/// type 3: `record`; type -1 ends the list early; any other type writes nothing.
struct EncodedCommandArg {
    int32_t type = -1;
    uint32_t value = 0;
    const char16_t* text = nullptr;
    const EncodedCommandRecord* record = nullptr;
};

inline constexpr int32_t kEncodedArgU32 = 0;
inline constexpr int32_t kEncodedArgText = 2;
inline constexpr int32_t kEncodedArgRecord = 3;
inline constexpr int32_t kEncodedArgEnd = -1;

/// 0xD7: u32 serial, u16 command, the arguments in order (type 0: u8 0, u32; type 3: u8 3, u16, u16, u8;
/// type 2: u8 2, u16 character count, each character as a big-endian u16, no terminator), then the byte 0x0A.
/// A type 2 or 3 argument without its text or record sets the overflow flag.
void BuildEncodedCommandPacket(OutPacket& packet, uint32_t serial, uint16_t command,
                               std::span<const EncodedCommandArg> args);
/// 0xD7: u32 serial, u16 command, the n bytes unchanged, then 0x0A.
void BuildEncodedCommandPacketRaw(OutPacket& packet, uint32_t serial, uint16_t command, const uint8_t* bytes,
                                  uint32_t n);
