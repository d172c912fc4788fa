// Login and session packets as a login or game server writes them: the shard list, the relay, the
// character lists and the refusals.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/packet_bytes.h"

namespace TestSupport {

/// One entry of 0xA8.
struct ShardEntry {
    uint16_t id = 0;
    std::string name;
    uint8_t percentFull = 0;
    int8_t timeZone = 0;
    uint32_t address = 0;  // IPv4, host order
};
/// 0xA8: the login key byte and the entries.
inline Bytes ShardListPacket(uint8_t loginKey, const std::vector<ShardEntry>& shards) {
    Bytes b = {0xA8, 0, 0, loginKey};
    Put16(b, static_cast<uint16_t>(shards.size()));
    for (const ShardEntry& s : shards) {
        Put16(b, s.id);
        PutText(b, s.name, 32);
        b.push_back(s.percentFull);
        b.push_back(static_cast<uint8_t>(s.timeZone));
        PutShardAddress(b, s.address);
    }
    return Close(b);
}

/// 0x8C (11): the game server's address (host order), port and the new key.
inline Bytes RelayPacket(uint32_t address, uint16_t port, uint32_t key) {
    Bytes b = {0x8C};
    Put32(b, address);
    Put16(b, port);
    Put32(b, key);
    return b;
}

/// One character slot of 0xA9 and 0x86: a name and a character password (both empty for a free slot).
struct CharacterSlot {
    std::string name;
    std::string password;
};
inline void PutCharacterSlots(Bytes& b, const std::vector<CharacterSlot>& slots) {
    b.push_back(static_cast<uint8_t>(slots.size()));
    for (size_t i = 0; i < std::max<size_t>(slots.size(), 5); ++i) {
        PutText(b, i < slots.size() ? slots[i].name : "", 30);
        PutText(b, i < slots.size() ? slots[i].password : "", 30);
    }
}

/// One start location of 0xA9.
struct StartLocation {
    uint8_t index = 0;
    std::string city;
    std::string building;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t facet = 0;
    uint32_t description = 0;
};
/// 0xA9: the slots, the start locations and the flags.
inline Bytes CharacterListPacket(const std::vector<CharacterSlot>& slots, const std::vector<StartLocation>& locations,
                                 uint32_t flags) {
    Bytes b = {0xA9, 0, 0};
    PutCharacterSlots(b, slots);
    b.push_back(static_cast<uint8_t>(locations.size()));
    for (const StartLocation& l : locations) {
        b.push_back(l.index);
        PutText(b, l.city, 32);
        PutText(b, l.building, 32);
        for (uint32_t v : {l.x, l.y, l.z, l.facet, l.description, 0u})
            Put32(b, v);
    }
    Put32(b, flags);
    return Close(b);
}

/// 0x86: the slots left after a deletion.
inline Bytes CharacterListAfterDeletionPacket(const std::vector<CharacterSlot>& slots) {
    Bytes b = {0x86, 0, 0};
    PutCharacterSlots(b, slots);
    return Close(b);
}

/// 0xB9 (5): the server's feature flags.
inline Bytes FeatureFlagsPacket(uint32_t flags) {
    Bytes b = {0xB9};
    Put32(b, flags);
    return b;
}

/// 0x82 (2): the login is refused for the reason.
inline Bytes LoginDeniedPacket(uint8_t reason) { return {0x82, reason}; }
/// 0x85 (2): the deletion is refused for the reason.
inline Bytes DeleteRefusedPacket(uint8_t reason) { return {0x85, reason}; }
/// 0x53 (2): the game login fails with the code.
inline Bytes GameLoginErrorPacket(uint8_t code) { return {0x53, code}; }

/// 0xF8 as a client writes it for "Wren", a female human of the custom template with the first pickers'
/// values (statistics 45/35/10, skills 0-3 at 30 each), the default colours, start location 0 and slot 3,
/// from a client at `ownAddress` whose map files give `mapMask`.
inline Bytes WrenCustomTemplateCreatePacket(uint32_t ownAddress, uint16_t mapMask) {
    Bytes b = {0xF8, 0xED, 0xED, 0xED, 0xED, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    PutText(b, "Wren", 30);
    Bytes block(30, 0);
    block[5] = static_cast<uint8_t>(mapMask);
    block[6] = static_cast<uint8_t>(mapMask >> 8);
    block[9] = 1;   // a new character's settings flag
    block[13] = 1;  // the first play of this configuration
    b.insert(b.end(), block.begin(), block.end());
    for (uint8_t v : {0x03, 0x2D, 0x23, 0x0A, 0x00, 0x1E, 0x01, 0x1E, 0x02, 0x1E, 0x03, 0x1E, 0x03, 0xEA, 0x20, 0x3B,
                      0x04, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03})
        b.push_back(v);
    Put32(b, ownAddress);
    for (uint8_t v : {0x00, 0xCA, 0x00, 0xCA}) b.push_back(v);
    return b;
}

}  // namespace TestSupport
