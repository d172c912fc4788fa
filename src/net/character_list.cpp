// The character list: reading its three packet forms into slots, start locations and city groups.
#include "net/character_list.h"

#include <algorithm>

#include "net/packet_reader.h"

namespace {

// Login session: the list of the last character list packet.
CharacterList g_characterList;

// Older list: field widths of its shard and city entries.
constexpr uint32_t kOldShardNameSize = 16;
constexpr uint32_t kOldCityFieldSize = 31;
// Character list: field widths of a start location.
constexpr uint32_t kLocationNameSize = 32;

std::string ReadField(PacketReader& in, uint32_t width, size_t limit) {
    return std::string(in.FixedText(width, static_cast<uint32_t>(limit)));
}

StartLocation ReadStartLocation(PacketReader& in) {
    StartLocation location;
    location.index = in.S8();
    location.city = ReadField(in, kLocationNameSize, kLocationNameSize - 1);
    location.building = ReadField(in, kLocationNameSize, kLocationNameSize - 1);
    for (uint32_t* value :
         {&location.x, &location.y, &location.z, &location.facet, &location.description, &location.last}) {
        *value = in.U32();
    }
    location.text = location.city + ": " + location.building;
    return location;
}

}  // namespace

void ReadCharacterEntries(PacketReader& in, uint8_t count, CharacterSlots& slots) {
    slots = CharacterSlots();
    const int entries = std::max<int>(count, kMinCharacterEntries);
    for (int i = 0; i < entries; ++i) {
        const std::string name = ReadField(in, kCharacterFieldSize, kMaxCharacterText);
        const std::string password = ReadField(in, kCharacterFieldSize, kMaxCharacterText);
        // Entries past the seventh slot are read so that what follows them is found, then dropped.
        if (i >= kCharacterSlotCount || name.empty()) continue;
        slots[i].name = name;
        slots[i].password = password;
        slots[i].index = i;
    }
}

bool ReadCharacterListPacket(PacketView packet, CharacterListPacket& out, CharacterListPart part) {
    out = CharacterListPacket();
    PacketReader in(packet);
    CharacterListPacket list;
    list.count = in.U8();
    ReadCharacterEntries(in, list.count, list.slots);
    if (part == CharacterListPart::Whole) {
        const uint8_t locationCount = in.U8();
        for (int i = 0; i < locationCount && in.Ok(); ++i) {
            StartLocation location = ReadStartLocation(in);
            if (!location.city.empty()) list.locations.push_back(std::move(location));
        }
        list.flags = in.U32();
    }
    // A list cut short is dropped whole.
    if (!in.Ok()) return false;
    out = std::move(list);
    return true;
}

bool ReadCharacterListAfterDeletion(PacketView packet, uint8_t& count, CharacterSlots& slots) {
    count = 0;
    slots = CharacterSlots();
    PacketReader in(packet);
    const uint8_t announced = in.U8();
    CharacterSlots read;
    ReadCharacterEntries(in, announced, read);
    if (!in.Ok()) return false;
    count = announced;
    slots = std::move(read);
    return true;
}

bool ReadOldCharacterListPacket(PacketView packet, OldCharacterListPacket& out) {
    out = OldCharacterListPacket();
    PacketReader in(packet);
    OldCharacterListPacket list;
    list.count = in.U8();
    list.configByte = in.U8();
    ReadCharacterEntries(in, list.count, list.slots);
    const uint8_t shardCount = in.U8();
    for (int i = 0; i < shardCount && in.Ok(); ++i) {
        OldListShard shard;
        shard.index = in.U8();
        shard.name = ReadField(in, kOldShardNameSize, kOldShardNameSize - 1);
        list.shards.push_back(std::move(shard));
    }
    const uint8_t cityCount = in.U8();
    for (int i = 0; i < cityCount && in.Ok(); ++i) {
        OldListCity city;
        city.index = in.U8();
        city.town = ReadField(in, kOldCityFieldSize, kOldCityFieldSize);
        city.building = ReadField(in, kOldCityFieldSize, kOldCityFieldSize);
        if (city.town.empty()) continue;
        city.text = city.town + ": " + city.building;
        list.cities.push_back(std::move(city));
    }
    // A list cut short is dropped whole.
    if (!in.Ok()) return false;
    out = std::move(list);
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
