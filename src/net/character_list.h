// The character list of a login: reading the three list packets, the session's character slots, start
// locations, and the older list's shards and city groups.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/packet_codec.h"

class PacketReader;

inline constexpr int kCharacterSlotCount = 7;
/// Every list carries at least this many character entries, whatever its count says.
inline constexpr int kMinCharacterEntries = 5;
/// A character entry: 30-byte name, 30-byte password.
inline constexpr uint32_t kCharacterFieldSize = 30;
inline constexpr uint32_t kCharacterEntrySize = 2 * kCharacterFieldSize;
/// Names and passwords are kept to 29 characters.
inline constexpr size_t kMaxCharacterText = 29;

/// One character slot; index -1 when the slot is empty.
struct CharacterSlot {
    std::string name;
    std::string password;
    int32_t index = -1;
};
using CharacterSlots = std::array<CharacterSlot, kCharacterSlotCount>;

/// A start location of the character list: {index, city, building, x, y, z, facet, description, last}.
struct StartLocation {
    int32_t index = 0;  ///< from a signed byte
    std::string city;
    std::string building;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t facet = 0;
    uint32_t description = 0;  ///< a localised text number
    uint32_t last = 0;
    std::string text;  ///< "city: building"
};

/// What the character list packet carries.
struct CharacterListPacket {
    uint8_t count = 0;  ///< as the server sent it
    CharacterSlots slots;
    std::vector<StartLocation> locations;  ///< locations with an empty city name are left out
    uint32_t flags = 0;
};

/// Reads `count` character entries: max(count, 5) entries of 60 bytes are read; entry i fills slot i while
/// i < 7 (names and passwords cut to 29 characters, index i when the name is not empty); the entries beyond
/// seven are read and dropped. Every slot is emptied first. The caller tests the reader once at the end.
void ReadCharacterEntries(PacketReader& in, uint8_t count, CharacterSlots& slots);

/// How much of the character list is read: the slots only (a connection that switches shards picks its
/// character and reads no further), or the whole packet.
enum class CharacterListPart : uint8_t { SlotsOnly, Whole };

/// The character list: u16 length, u8 count, the entries, u8 location count, the locations, u32 flags.
/// The readers below drop a packet cut short whole: false, and `out` stays empty.
bool ReadCharacterListPacket(PacketView packet, CharacterListPacket& out,
                             CharacterListPart part = CharacterListPart::Whole);

/// The list after a deletion: u16 length, u8 count, the entries.
bool ReadCharacterListAfterDeletion(PacketView packet, uint8_t& count, CharacterSlots& slots);

/// A shard of the older combined list.
struct OldListShard {
    uint8_t index = 0;
    std::string name;
};
/// A city of the older combined list, kept when its town name is not empty.
struct OldListCity {
    uint32_t index = 0;
    std::string town;      ///< at most 31 characters
    std::string building;  ///< at most 31 characters
    std::string text;      ///< "town: building"
};
/// The older combined list: u8 count, u8 a byte kept as a configuration value, the character entries,
/// u8 shard count, shards {u8 index, 16-byte name}, u8 city count, cities {u8 index, 31-byte town,
/// 31-byte building}.
struct OldCharacterListPacket {
    uint8_t count = 0;
    uint8_t configByte = 0;
    CharacterSlots slots;
    std::vector<OldListShard> shards;
    std::vector<OldListCity> cities;
};
bool ReadOldCharacterListPacket(PacketView packet, OldCharacterListPacket& out);

/// A random number source (the login flow's, which tests replace).
using RandomSource = uint32_t (*)();
/// Cities of equal town names that follow each other form a group; the groups are put in a random order
/// and the cities laid out group by group, each group keeping its own order.
std::vector<OldListCity> ShuffleCityGroups(const std::vector<OldListCity>& cities, RandomSource random);

// ---- The session's character list (login session, main thread) ----

struct CharacterList {
    CharacterSlots slots;
    int32_t slotCount = 0;  ///< the count the server sent
    std::vector<StartLocation> locations;
    uint32_t flags = 0;
    // The older list's shards and cities.
    std::vector<OldListShard> shards;
    std::vector<OldListCity> cities;
};
CharacterList& GetCharacterList();
/// Empties the seven slots (indices -1).
void ClearCharacterSlots();
