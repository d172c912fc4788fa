// The shard list: reading its packet into the shard table and working out each shard's time-zone distance.
#include "net/shard_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "net/packet_reader.h"

namespace {

// Login session: the table of the last shard list.
std::vector<ShardEntry> g_shardTable;
// Program lifetime: the time-zone bias in hours, stored by the start-up survey.
int g_timeZoneBiasHours = 0;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadShardListPacket(PacketView packet, ShardListPacket& out) {
    out = ShardListPacket();
    PacketReader in(packet);
    ShardListPacket list;
    list.loginKey = in.U8();
    list.announcedCount = in.U16();
    // The count as a whole number; entries past what the table holds are not read.
    list.entries.resize(std::min<size_t>(list.announcedCount, kMaxShardEntries));
    for (ShardEntry& entry : list.entries) {
        const uint16_t id = in.U16();
        const std::string_view name = in.FixedText(kShardNameFieldSize, kMaxShardNameLength);
        const uint8_t percentFull = in.U8();
        const int8_t timeZone = in.S8();
        // The address bytes as they stand, not converted from network order: 01 00 00 7F is 127.0.0.1.
        const uint32_t address = in.U32Little();
        // An entry without a name is skipped but keeps its place, all zero.
        if (name.empty()) continue;
        entry.name = std::string(name);
        entry.id = id;
        entry.percentFull = percentFull;
        entry.timeZone = timeZone;
        entry.address = address;
    }
    // A list cut short is dropped whole.
    if (!in.Ok()) return false;
    out = std::move(list);
    return true;
}

uint8_t ComputeTimeZoneDistance(int timeZone, int localHours) {
    const int direct = std::abs(timeZone - localHours);
    const int around = timeZone > 0 ? localHours - timeZone + 24 : timeZone - localHours + 24;
    const int distance = around >= 0 ? std::min(direct, around) : direct;
    return static_cast<uint8_t>(std::min(distance, 255));
}

int GetTimeZoneBiasHours() { return g_timeZoneBiasHours; }

void StoreTimeZoneBiasHours(int hours) { g_timeZoneBiasHours = hours; }

std::vector<ShardEntry>& GetShardTable() { return g_shardTable; }

void ClearShardTable() { g_shardTable.clear(); }

void ApplyTimeZoneDistances(int localHours) {
    for (ShardEntry& entry : g_shardTable)
        entry.timeZoneDistance = ComputeTimeZoneDistance(entry.timeZone, localHours);
}

const ShardEntry* FindShardById(uint16_t id) {
    for (const ShardEntry& entry : g_shardTable) {
        if (!entry.name.empty() && entry.id == id) return &entry;
    }
    return nullptr;
}

const ShardEntry* FindShardByName(std::string_view name) {
    for (const ShardEntry& entry : g_shardTable) {
        if (!entry.name.empty() && EqualsIgnoringCase(entry.name, name)) return &entry;
    }
    return nullptr;
}
