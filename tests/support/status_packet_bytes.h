// Byte builders of the status packet (0x11) and the general-information packet (0xBF), shared by the net
// tests, the benchmarks and the fuzz seeds.
#pragma once

#include <cstdint>
#include <string>

#include "support/packet_bytes.h"

namespace TestSupport {

/// The statistics of a status packet; only the fields of its version are written.
struct StatusFields {
    uint32_t serial = 0;
    std::string name;
    uint16_t hits = 0;
    uint16_t maxHits = 0;
    uint8_t renamable = 0;
    uint8_t version = 0;
    uint16_t strength = 0;
    uint16_t dexterity = 0;
    uint16_t intelligence = 0;
    uint16_t stamina = 0;
    uint16_t maxStamina = 0;
    uint16_t mana = 0;
    uint16_t maxMana = 0;
    uint32_t gold = 0;
    uint16_t maxWeight = 0;
    uint8_t race = 0;
    uint16_t statCap = 0;
    uint8_t followers = 0;
    uint8_t maxFollowers = 0;
    uint32_t tithing = 0;
};

inline Bytes StatusPacket(const StatusFields& f) {
    Bytes b = {0x11, 0, 0};
    Put32(b, f.serial);
    PutText(b, f.name, 30);
    Put16(b, f.hits);
    Put16(b, f.maxHits);
    b.push_back(f.renamable);
    b.push_back(f.version);
    if (f.version >= 1) {
        b.push_back(0);  // gender
        Put16(b, f.strength);
        Put16(b, f.dexterity);
        Put16(b, f.intelligence);
        Put16(b, f.stamina);
        Put16(b, f.maxStamina);
        Put16(b, f.mana);
        Put16(b, f.maxMana);
        Put32(b, f.gold);
        Put16(b, 0);  // armour
        Put16(b, 0);  // weight
        if (f.version >= 5) {
            Put16(b, f.maxWeight);
            b.push_back(f.race);
        }
        if (f.version >= 2) Put16(b, f.statCap);
        if (f.version >= 3) {
            b.push_back(f.followers);
            b.push_back(f.maxFollowers);
        }
        if (f.version >= 4) {
            for (int i = 0; i < 5; ++i)
                Put16(b, static_cast<uint16_t>(10 + i));  // resistances and luck
            Put16(b, 1);                                  // damage minimum
            Put16(b, 9);                                  // damage maximum
            Put32(b, f.tithing);
            for (int i = 1; i <= 15; ++i)
                Put16(b, static_cast<uint16_t>(100 + i));
        }
    }
    return Close(b);
}

/// 0xBF with a sub-command and its body.
inline Bytes GeneralInfoPacket(uint16_t subCommand, const Bytes& body) {
    Bytes b = {0xBF, 0, 0};
    Put16(b, subCommand);
    b.insert(b.end(), body.begin(), body.end());
    return Close(b);
}

}  // namespace TestSupport
