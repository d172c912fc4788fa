// The protocol's packet length table and the trace names of the packet ids.
#pragma once

#include <cstdint>

/// Number of ids with a length entry: 0x00 to 0xFC. Ids 0xFD to 0xFF are not part of the protocol.
inline constexpr int kPacketIdCount = 253;
/// Marks a variable-length entry; bit 15 alone decides "variable", the other bits of such an entry are 0.
inline constexpr uint16_t kVariablePacketLength = 0x8000;
/// The largest length a packet can have: its length field is 16 bits wide.
inline constexpr uint32_t kMaxPacketLength = 0xFFFF;

/// Total length in bytes of a packet of each id (id byte included), or kVariablePacketLength.
extern const uint16_t PacketLengthTable[kPacketIdCount];

/// True for ids below 0xFD.
inline bool IsKnownPacketId(uint8_t id) { return id < kPacketIdCount; }
/// The table entry of an id; 0 for an id without an entry (0xFD to 0xFF).
inline uint16_t PacketTableLengthOfId(uint8_t id) { return IsKnownPacketId(id) ? PacketLengthTable[id] : 0; }
/// True when the id has an entry with bit 15 set.
inline bool IsVariableLengthId(uint8_t id) { return (PacketTableLengthOfId(id) & kVariablePacketLength) != 0; }
/// Length of the header in front of the payload: 3 (id and u16 length) for a variable id, else 1.
inline uint32_t PacketHeaderSize(uint8_t id) { return IsVariableLengthId(id) ? 3u : 1u; }

/// Trace name of an id as the client receives it ("world item"); null when the client handles no such packet.
const char* ReceivedPacketName(uint8_t id);
/// Trace name of an id as the client sends it ("walk request"); null when the client sends no such packet.
const char* SentPacketName(uint8_t id);
/// The received name, else the sent name, else "unknown": for traces that do not know the direction.
const char* PacketName(uint8_t id);
