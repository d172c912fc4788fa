// The shard list of a login: reading the shard list packet, the session's shard table, time-zone distances.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/packet_codec.h"

/// One listed shard. An entry whose name came empty keeps its place in the table with every field zero.
struct ShardEntry {
    std::string name;  ///< at most kMaxShardNameLength characters
    uint16_t id = 0;
    uint8_t percentFull = 0;
    int8_t timeZone = 0;           ///< hours from universal time
    uint8_t timeZoneDistance = 0;  ///< hours to the local time zone, computed after the list is read
    uint16_t ping = 0;             ///< filled from the ping worker's results
    uint32_t address = 0;          ///< IPv4, host order: the wire's four bytes taken low byte first
};

/// Layout of the shard list packet: u16 length, u8 login key, u16 count, then the entries of 40 bytes:
/// u16 id, a 32-byte name, u8 percent full, s8 time zone, the four address bytes.
inline constexpr uint32_t kShardNameFieldSize = 32;
inline constexpr size_t kMaxShardNameLength = 15;
/// The table holds at most as many shards as the ping worker can probe.
inline constexpr size_t kMaxShardEntries = 128;

/// What the shard list packet carries.
struct ShardListPacket {
    uint8_t loginKey = 0;
    uint16_t announcedCount = 0;      ///< the count field as it came
    std::vector<ShardEntry> entries;  ///< the entries read (empty names included)
};

/// Reads the shard list packet. The count is read whole; entries past kMaxShardEntries are not read. Names
/// are cut to kMaxShardNameLength characters. An entry's address is its four bytes as they stand on the
/// wire, taken low byte first (01 00 00 7F is 127.0.0.1), as the ping worker wants it. False (and `out`
/// empty) when the packet is shorter than its header and the entries its count announces.
bool ReadShardListPacket(PacketView packet, ShardListPacket& out);

/// Hours between a shard's time zone and the local one: the smaller of |tz - local| and the distance the
/// other way round the clock (local - tz + 24 when tz > 0, else tz - local + 24). A way round that comes
/// out negative (zones more than a day apart, or a marker value such as 50) is not taken.
uint8_t ComputeTimeZoneDistance(int timeZone, int localHours);
/// The local time zone's bias as the hardware survey stored it at start-up: whole hours west of universal
/// time (UTC-8 is 8, UTC+5:30 is -5); 0 until stored.
int GetTimeZoneBiasHours();
void StoreTimeZoneBiasHours(int hours);

// ---- The session's shard table (login session, main thread) ----

/// The table of the last shard list; replaced by every list.
std::vector<ShardEntry>& GetShardTable();
// Serves tests.
void ClearShardTable();
/// Sets every entry's time-zone distance from the local time zone.
void ApplyTimeZoneDistances(int localHours);
/// The first named entry with the id, or null.
const ShardEntry* FindShardById(uint16_t id);
/// The first named entry whose name equals the text without regard to letter case, or null.
const ShardEntry* FindShardByName(std::string_view name);
