// The shard list: reading its packet into the shard table and working out each shard's time-zone distance.
#include "net/shard_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

namespace {

// Login session: the table of the last shard list.
std::vector<ShardEntry> g_shardTable;

// The text of a fixed-width NUL-padded field, up to its first NUL and at most `limit` characters.
std::string FieldText(const uint8_t* bytes, size_t width, size_t limit) {
    size_t length = 0;
    while (length < width && length < limit && bytes[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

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
    int32_t position = 0;
    bool ok = PacketReadU8(packet, position, out.loginKey);
    ok = PacketReadU16(packet, position, out.announcedCount) && ok;
    if (!ok) return false;
    // The count as a whole number, never more than the table holds nor than the packet carries.
    const uint32_t carried =
        packet.size > kShardListHeaderSize ? (packet.size - kShardListHeaderSize) / kShardEntrySize : 0;
    const size_t count = std::min<size_t>({out.announcedCount, kMaxShardEntries, carried});
    out.entries.resize(count);
    for (ShardEntry& entry : out.entries) {
        uint16_t id = 0;
        uint8_t name[kShardNameFieldSize] = {};
        uint8_t percentFull = 0;
        uint8_t timeZone = 0;
        uint32_t address = 0;
        PacketReadU16(packet, position, id);
        PacketReadBytes(packet, position, name, kShardNameFieldSize);
        PacketReadU8(packet, position, percentFull);
        PacketReadU8(packet, position, timeZone);
        PacketReadU32(packet, position, address);
        // An entry without a name is skipped but keeps its place, all zero.
        if (name[0] == 0) continue;
        entry.name = FieldText(name, kShardNameFieldSize, kMaxShardNameLength);
        entry.id = id;
        entry.percentFull = percentFull;
        entry.timeZone = static_cast<int8_t>(timeZone);
        entry.address = address;
    }
    return true;
}

uint8_t ComputeTimeZoneDistance(int timeZone, int localHours) {
    const int direct = std::abs(timeZone - localHours);
    const int around = timeZone > 0 ? localHours - timeZone + 24 : timeZone - localHours + 24;
    const int distance = around >= 0 ? std::min(direct, around) : direct;
    return static_cast<uint8_t>(std::min(distance, 255));
}

int GetLocalTimeZoneHours() {
    // The same instant as two calendar times, both read back as local time: their difference is the
    // offset now in effect. Main thread only (the calendar functions share one buffer).
    const std::time_t now = std::time(nullptr);
    const std::tm* localParts = std::localtime(&now);
    if (localParts == nullptr) return 0;
    std::tm local = *localParts;
    const std::tm* universalParts = std::gmtime(&now);
    if (universalParts == nullptr) return 0;
    std::tm universal = *universalParts;
    local.tm_isdst = 0;
    universal.tm_isdst = 0;
    const double seconds = std::difftime(std::mktime(&local), std::mktime(&universal));
    return static_cast<int>(seconds / 3600.0);
}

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
