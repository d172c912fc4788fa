// The sound packet: the filters, the looped background sound and positional sound effects.
#include "net/handlers/sound_handlers.h"

#include <iterator>

#include "assets/legacy/def_tables.h"
#include "audio/audio_options.h"
#include "audio/sound_effects.h"
#include "gumps/effect_queue.h"
#include "net/packet_reader.h"

namespace {

struct IdRange {
    uint16_t first;
    uint16_t last;
};

// The ids each filter drops, in the filters' order.
constexpr IdRange kBardMusic[] = {{56, 57}, {67, 70}, {76, 77}, {82, 83}};
constexpr IdRange kCrafting[] = {{42, 42},   {66, 66},   {72, 72},   {78, 78},   {85, 85},  {87, 89},
                                 {573, 573}, {576, 576}, {578, 578}, {583, 585}, {771, 771}, {1489, 1489}};
constexpr IdRange kSpiritSpeak[] = {{586, 586}};
constexpr IdRange kPackSounds[] = {{44, 47}, {50, 55}, {72, 72}, {79, 79}, {87, 87}};
constexpr IdRange kVariousAnimals[] = {{95, 114},  {120, 124},  {130, 137},   {163, 172},  {196, 200},
                                       {204, 208}, {214, 218},  {224, 233},   {674, 678},  {701, 703},
                                       {1238, 1242}, {1269, 1274}};
constexpr IdRange kVariousMonsters[] = {{263, 282},  {357, 361},  {367, 371},   {382, 386},   {412, 441},
                                        {451, 465},  {471, 475},  {634, 648},   {959, 963},   {1112, 1121},
                                        {1200, 1204}, {1288, 1292}, {1437, 1441}};

template <size_t N>
bool InRanges(const IdRange (&ranges)[N], uint16_t id) {
    for (const IdRange& range : ranges) {
        if (id >= range.first && id <= range.last) return true;
    }
    return false;
}

// Ids above this are dropped after the alias (the player's own bound is one lower).
constexpr uint16_t kHighestPacketSound = 1668;
constexpr int32_t kSoundRecordKind = 8;

}  // namespace

bool IsSoundFiltered(uint16_t id) {
    return (FilterBardMusic && InRanges(kBardMusic, id)) || (FilterCrafting && InRanges(kCrafting, id)) ||
           (FilterSpiritSpeak && InRanges(kSpiritSpeak, id)) || (FilterPackSounds && InRanges(kPackSounds, id)) ||
           (FilterVariousAnimals && InRanges(kVariousAnimals, id)) ||
           (FilterVariousMonsters && InRanges(kVariousMonsters, id));
}

void HandleSoundPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t mode = in.U8();
    uint16_t id = in.U16();
    in.U16();  // not used
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const uint16_t z = in.U16();
    if (!in.Ok()) return;
    // 1. A filtered sound is not played.
    if (IsSoundFiltered(id)) return;
    // 2. Mode 0 makes it the looped sound.
    if (mode == 0) {
        SetLoopedSound(id);
        return;
    }
    // 3. The sound table may pick one of its aliases at random.
    if (DefTables.sound != nullptr) id = DefTables.sound->PickRandomAlias(id, 0);
    // 4. The sequence keeps the record's bytes little-endian: id, x, y, z.
    if (id > kHighestPacketSound) return;
    if (IsEffectSequencing()) {
        const uint8_t record[8] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                   static_cast<uint8_t>(x),  static_cast<uint8_t>(x >> 8),
                                   static_cast<uint8_t>(y),  static_cast<uint8_t>(y >> 8),
                                   static_cast<uint8_t>(z),  static_cast<uint8_t>(z >> 8)};
        AppendEffectSequenceRecord(kSoundRecordKind, record, sizeof record);
        return;
    }
    PlaySoundAtObject(id, static_cast<int16_t>(x), static_cast<int16_t>(y), 1.0f, 0, 0, 0);
}
