// The character list: reading its three packet forms into slots, start locations and city groups.
#include "net/character_list.h"

#include <algorithm>

namespace {

// Login session: the list of the last character list packet.
CharacterList g_characterList;

// Older list: field widths of its shard and city entries.
constexpr uint32_t kOldShardNameSize = 16;
constexpr uint32_t kOldCityFieldSize = 31;
// Character list: field widths of a start location.
constexpr uint32_t kLocationNameSize = 32;

// The text of a fixed-width NUL-padded field, up to its first NUL and at most `limit` characters.
std::string FieldText(const uint8_t* bytes, size_t width, size_t limit) {
    size_t length = 0;
    while (length < width && length < limit && bytes[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::string ReadField(PacketView packet, int32_t& position, uint32_t width, size_t limit) {
    uint8_t bytes[64] = {};
    PacketReadBytes(packet, position, bytes, std::min<uint32_t>(width, sizeof(bytes)));
    return FieldText(bytes, width, limit);
}

bool ReadStartLocation(PacketView packet, int32_t& position, StartLocation& location) {
    uint8_t index = 0;
    bool ok = PacketReadU8(packet, position, index);
    location.index = static_cast<int8_t>(index);
    location.city = ReadField(packet, position, kLocationNameSize, kLocationNameSize - 1);
    location.building = ReadField(packet, position, kLocationNameSize, kLocationNameSize - 1);
    for (uint32_t* value :
         {&location.x, &location.y, &location.z, &location.facet, &location.description, &location.last}) {
        ok = PacketReadU32(packet, position, *value) && ok;
    }
    location.text = location.city + ": " + location.building;
    return ok;
}

}  // namespace

void ReadCharacterEntries(PacketView packet, int32_t& position, uint8_t count, CharacterSlots& slots) {
    slots = CharacterSlots();
    const int entries = std::max<int>(count, kMinCharacterEntries);
    for (int i = 0; i < entries; ++i) {
        const std::string name = ReadField(packet, position, kCharacterFieldSize, kMaxCharacterText);
        const std::string password = ReadField(packet, position, kCharacterFieldSize, kMaxCharacterText);
        // Entries past the seventh slot are read so that what follows them is found, then dropped.
        if (i >= kCharacterSlotCount || name.empty()) continue;
        slots[i].name = name;
        slots[i].password = password;
        slots[i].index = i;
    }
}

bool ReadCharacterListPacket(PacketView packet, CharacterListPacket& out) {
    out = CharacterListPacket();
    int32_t position = 0;
    if (!PacketReadU8(packet, position, out.count)) return false;
    ReadCharacterEntries(packet, position, out.count, out.slots);
    uint8_t locationCount = 0;
    PacketReadU8(packet, position, locationCount);
    for (int i = 0; i < locationCount; ++i) {
        StartLocation location;
        ReadStartLocation(packet, position, location);
        if (!location.city.empty()) out.locations.push_back(std::move(location));
    }
    PacketReadU32(packet, position, out.flags);
    return true;
}

bool ReadCharacterListAfterDeletion(PacketView packet, uint8_t& count, CharacterSlots& slots) {
    int32_t position = 0;
    count = 0;
    slots = CharacterSlots();
    if (!PacketReadU8(packet, position, count)) return false;
    ReadCharacterEntries(packet, position, count, slots);
    return true;
}

bool ReadOldCharacterListPacket(PacketView packet, OldCharacterListPacket& out) {
    out = OldCharacterListPacket();
    int32_t position = 0;
    if (!PacketReadU8(packet, position, out.count)) return false;
    PacketReadU8(packet, position, out.configByte);
    ReadCharacterEntries(packet, position, out.count, out.slots);
    uint8_t shardCount = 0;
    PacketReadU8(packet, position, shardCount);
    for (int i = 0; i < shardCount; ++i) {
        OldListShard shard;
        PacketReadU8(packet, position, shard.index);
        shard.name = ReadField(packet, position, kOldShardNameSize, kOldShardNameSize - 1);
        out.shards.push_back(std::move(shard));
    }
    uint8_t cityCount = 0;
    PacketReadU8(packet, position, cityCount);
    for (int i = 0; i < cityCount; ++i) {
        uint8_t index = 0;
        PacketReadU8(packet, position, index);
        OldListCity city;
        city.index = index;
        city.town = ReadField(packet, position, kOldCityFieldSize, kOldCityFieldSize);
        city.building = ReadField(packet, position, kOldCityFieldSize, kOldCityFieldSize);
        if (city.town.empty()) continue;
        city.text = city.town + ": " + city.building;
        out.cities.push_back(std::move(city));
    }
    return true;
}

std::vector<OldListCity> ShuffleCityGroups(const std::vector<OldListCity>& cities, RandomSource random) {
    // 1. Groups: runs of consecutive cities with the same town name.
    std::vector<std::pair<size_t, size_t>> groups;  // first city, count
    for (size_t i = 0; i < cities.size(); ++i) {
        if (groups.empty() || cities[i].town != cities[groups.back().first].town) {
            groups.emplace_back(i, 0);
        }
        ++groups.back().second;
    }
    // 2. A random order of the groups (each place swapped with a random one at or after it).
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        const size_t pick = i + (random != nullptr ? random() : 0) % (groups.size() - i);
        std::swap(groups[i], groups[pick]);
    }
    // 3. The cities group by group.
    std::vector<OldListCity> arranged;
    arranged.reserve(cities.size());
    for (const auto& [first, count] : groups) {
        for (size_t i = first; i < first + count; ++i)
            arranged.push_back(cities[i]);
    }
    return arranged;
}

CharacterList& GetCharacterList() { return g_characterList; }

void ClearCharacterSlots() { g_characterList.slots = CharacterSlots(); }
