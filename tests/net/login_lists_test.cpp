// Tests of reading the shard list and the three character list forms: counts, cuts, skipped entries, the
// time-zone distance and the older list's city groups.
#include <gtest/gtest.h>

#include "support/packet_bytes.h"

#include <string>
#include <vector>

#include "net/character_list.h"
#include "net/shard_list.h"

namespace {

using TestSupport::Bytes;
using TestSupport::Close;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutShardAddress;
using TestSupport::PutText;
using TestSupport::View;


// One shard as a test describes it, before encoding. The name is held at full length, so a test
// can hand over more than the reader keeps, and the address is in host order, the form the read
// entries are compared in.
struct Shard {
    uint16_t id;
    std::string name;
    uint8_t percent;
    int8_t timeZone;
    uint32_t address;
};

// Builds a shard list packet: six header bytes, then 40 bytes a shard (2 id, 32 name, 1 percent, 1
// time zone, 4 address). The count is written as given and not taken from shards.size(), so a test
// can announce more or fewer shards than the packet carries.
Bytes ShardList(uint8_t key, uint16_t count, const std::vector<Shard>& shards) {
    Bytes b = {0xA8, 0, 0, key};
    Put16(b, count);
    for (const Shard& s : shards) {
        Put16(b, s.id);
        PutText(b, s.name, 32);
        b.push_back(s.percent);
        // The signed zone travels as one raw byte: -5 goes out as 0xFB and has to come back as -5.
        b.push_back(static_cast<uint8_t>(s.timeZone));
        PutShardAddress(b, s.address);
    }
    return Close(b);
}

// Writes 60 bytes a name: 30 for the name and 30 for a password made from it. The number of
// entries follows the vector alone; the count byte in the packet header is the caller's matter.
void PutCharacters(Bytes& b, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        PutText(b, name, 30);
        // An empty name gets an empty password as well, so the whole entry is blank, as for an
        // unused slot.
        PutText(b, name.empty() ? "" : "pw-" + name, 30);
    }
}

// Writes one start location of 89 bytes: the index, two 32-byte texts and six 32-bit numbers. The
// reader has to step over all 89 even for a location it does not keep.
void PutLocation(Bytes& b, uint8_t index, const std::string& city, const std::string& building, uint32_t x) {
    b.push_back(index);
    PutText(b, city, 32);
    PutText(b, building, 32);
    // The second number is x + 1, so a reader that mixed up x and y would show. The fifth,
    // 1075072, is what the test expects back as the description.
    for (uint32_t v : {x, x + 1, 5u, 2u, 1075072u, 0u})
        Put32(b, v);
}

TEST(ShardListPacket, NamesAreCutTo15AndEmptyEntriesKeepTheirPlace) {
    // The middle shard carries a real id, percentage, zone and address although it has no name.
    // The zeros expected below therefore show that the reader left them out, not that they were
    // missing from the packet.
    const Bytes packet = ShardList(0x2A, 3,
                                   {{7, "An Overlong Shard Name", 40, -5, 0x7F000002u},
                                    {8, "", 90, 3, 0x7F000003u},
                                    {9, "Short", 10, 9, 0x7F000004u}});
    ShardListPacket list;
    ASSERT_TRUE(ReadShardListPacket(View(packet), list));
    EXPECT_EQ(list.loginKey, 0x2A);
    // Fatal on purpose: the lines below index the entries, which would be undefined behaviour on a
    // shorter vector.
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].name, "An Overlong Sha");  // 20 characters and more come back as 15
    EXPECT_EQ(list.entries[0].id, 7);
    EXPECT_EQ(list.entries[0].percentFull, 40);
    EXPECT_EQ(list.entries[0].timeZone, -5);
    EXPECT_EQ(list.entries[0].address, 0x7F000002u);
    // The nameless entry is skipped: every field stays zero.
    EXPECT_EQ(list.entries[1].name, "");
    EXPECT_EQ(list.entries[1].id, 0);
    EXPECT_EQ(list.entries[1].address, 0u);
    EXPECT_EQ(list.entries[2].name, "Short");
    EXPECT_EQ(list.entries[2].timeZone, 9);
}

TEST(ShardListPacket, AddressBytesAreTakenAsTheyStandLowByteFirst) {
    // A server writes 127.0.0.1 as 01 00 00 7F; the ping worker takes host order.
    Bytes packet = {0xA8, 0, 0, 0, 0, 2};
    // The entries are written by hand here instead of through ShardList, so the address bytes
    // stand literally in the test and do not depend on the helper that encodes them.
    Put16(packet, 1);
    PutText(packet, "Home", 32);
    // Two zeros for percentage and time zone, then the address with its lowest byte first: 01 00
    // 00 7F is read as 0x7F000001.
    packet.insert(packet.end(), {0, 0, 0x01, 0x00, 0x00, 0x7F});
    Put16(packet, 2);
    PutText(packet, "Lan", 32);
    packet.insert(packet.end(), {0, 0, 0x05, 0x01, 0xA8, 0xC0});
    ShardListPacket list;
    ASSERT_TRUE(ReadShardListPacket(View(Close(packet)), list));
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].address, 0x7F000001u);  // 127.0.0.1
    EXPECT_EQ(list.entries[1].address, 0xC0A80105u);  // 192.168.1.5
}

TEST(ShardListPacket, TwentyCharacterNameStoresItsFirstFifteen) {
    // Exactly 20 letters, A to T. The stored name ends with the fifteenth, O.
    const Bytes packet = ShardList(0, 1, {{1, "ABCDEFGHIJKLMNOPQRST", 0, 0, 0x7F000001u}});
    ShardListPacket list;
    ASSERT_TRUE(ReadShardListPacket(View(packet), list));
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].name, "ABCDEFGHIJKLMNO");
}

TEST(ShardListPacket, CountIsReadWholeAndCappedAtTheTableAndAListCutShortIsDropped) {
    // `count` is what the header announces and `carried` how many entries really follow. `read` is
    // the expected return value and `expected` the number of entries kept.
    struct Case {
        const char* name;
        uint16_t count;
        size_t carried;
        bool read;
        size_t expected;
    };
    // A count of 300 has no low-byte surprises; 129 carried stop at 128; a count above what is carried is a
    // list cut short, dropped whole.
    for (const Case& c : {Case{"300 announced, 130 carried", 300, 130, true, 128},
                          Case{"129 of 129", 129, 129, true, 128},
                          Case{"5 announced, 2 carried", 5, 2, false, 0},
                          Case{"2 announced, 4 carried", 2, 4, true, 2}, Case{"none", 0, 0, true, 0}}) {
        SCOPED_TRACE(c.name);
        std::vector<Shard> shards;
        for (size_t i = 0; i < c.carried; ++i) {
            // The number in the name tells which entry was kept last: with 130 carried and 128
            // kept, the last one has to be "S127".
            shards.push_back({static_cast<uint16_t>(i), "S" + std::to_string(i), 0, 0,
                              0x7F000000u + static_cast<uint32_t>(i)});
        }
        ShardListPacket list;
        EXPECT_EQ(ReadShardListPacket(View(ShardList(0, c.count, shards)), list), c.read);
        // The announced count is reported uncapped: 300 stays 300 although 128 entries are kept.
        // Taking its low byte alone would give 44. After a failed read it is 0.
        EXPECT_EQ(list.announcedCount, c.read ? c.count : 0);
        ASSERT_EQ(list.entries.size(), c.expected);
        // Calling back() on an empty vector is undefined, so the cases that keep nothing stop
        // before it.
        if (c.expected > 0) {
            EXPECT_EQ(list.entries.back().name, "S" + std::to_string(c.expected - 1));
        }
    }
    // Every cut of a whole list, down to one without its header, reads nothing at all.
    const Bytes whole =
        ShardList(0x2A, 2, {{7, "West", 40, -5, 0x7F000002u}, {9, "East", 10, 9, 0x7F000004u}});
    // The whole list has 86 bytes, 6 of header and two entries of 40, so the cuts run from 3 to 85
    // bytes. The shortest ends just before the login key.
    for (size_t size = 3; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        ShardListPacket list;
        EXPECT_FALSE(ReadShardListPacket(View(Close(cut)), list));
        // From four bytes on, the cut does contain the key 0x2A. Zero here means that a failed
        // read hands over nothing, not even the fields it could have reached.
        EXPECT_EQ(list.loginKey, 0);
        EXPECT_TRUE(list.entries.empty());
    }
}

TEST(ShardListPacket, TimeZoneDistanceTakesTheShorterWayRoundTheClock) {
    struct Case {
        int timeZone;
        int local;
        int expected;
    };
    // The distance is the smaller of the plain difference and 24 minus it. For -11 and 11 the
    // difference is 22 and the way round 24 - 22 = 2, and swapping the two gives the same. For 50
    // and 1 the way round would be 24 - 49 = -25.
    for (const Case& c : {Case{-5, 1, 6}, Case{9, 1, 8}, Case{-11, 11, 2}, Case{11, -11, 2}, Case{0, 0, 0},
                          Case{3, 5, 2}, Case{-3, -8, 5},
                          // A way round that comes out negative is not taken: the marker 50 keeps its
                          // plain distance instead of wrapping to a byte near 255.
                          Case{50, 1, 49}}) {
        SCOPED_TRACE(std::to_string(c.timeZone) + " from " + std::to_string(c.local));
        EXPECT_EQ(ComputeTimeZoneDistance(c.timeZone, c.local), c.expected);
    }
}

TEST(ShardTable, DistancesAndLookupsByIdAndNameWithoutCase) {
    ShardListPacket list;
    ASSERT_TRUE(ReadShardListPacket(
        View(ShardList(0, 3, {{4, "West", 0, -5, 1}, {5, "", 0, 0, 0}, {6, "Far East", 0, 9, 2}})), list));
    // The lookups and distances below work on the shared table, not on `list`, so the entries have
    // to be put there first.
    GetShardTable() = list.entries;
    // With local zone 1, "West" at -5 is 6 hours away and "Far East" at 9 is 8.
    ApplyTimeZoneDistances(1);
    EXPECT_EQ(GetShardTable()[0].timeZoneDistance, 6);
    EXPECT_EQ(GetShardTable()[2].timeZoneDistance, 8);
    ASSERT_NE(FindShardById(6), nullptr);
    EXPECT_EQ(FindShardById(6)->name, "Far East");
    EXPECT_EQ(FindShardById(0), nullptr);  // the nameless entry's zero id names nothing
    ASSERT_NE(FindShardByName("far EAST"), nullptr);
    EXPECT_EQ(FindShardByName("far EAST")->id, 6);
    // The nameless entry still stands in the table with an empty name, so a plain comparison would
    // find it. An empty search text has to find nothing.
    EXPECT_EQ(FindShardByName(""), nullptr);
    // The table outlives this test, so it is emptied here, and a lookup that would have worked
    // before shows that it is.
    ClearShardTable();
    EXPECT_EQ(FindShardById(4), nullptr);
}

// Builds the newer character list: count byte, entries, three locations and the flags. Count and
// names are given separately, because the packet may carry more entries than it counts. The flags
// stand last, so reading them correctly shows that everything before them was stepped over at its
// full length.
Bytes CharacterListPacketOf(uint8_t count, const std::vector<std::string>& names) {
    Bytes b = {0xA9, 0, 0, count};
    PutCharacters(b, names);
    b.push_back(3);
    PutLocation(b, 0, "Harbour", "The Inn", 100);
    PutLocation(b, 1, "", "Nowhere", 200);  // no city: not kept
    PutLocation(b, 0xFF, "Keep", "Gate", 300);
    Put32(b, 0x1A8);
    return Close(b);
}

TEST(CharacterListPacket, CountOfTwoStillReadsFiveSlotsBeforeTheLocations) {
    const Bytes packet = CharacterListPacketOf(2, {"Alice", "Bob", "", "", ""});
    CharacterListPacket list;
    ASSERT_TRUE(ReadCharacterListPacket(View(packet), list));
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.slots[0].name, "Alice");
    EXPECT_EQ(list.slots[0].password, "pw-Alice");
    EXPECT_EQ(list.slots[0].index, 0);
    EXPECT_EQ(list.slots[1].index, 1);
    // Slots 2 to 4 were sent blank and the later ones were not sent at all; both end up with index
    // -1, the mark of an empty slot.
    for (int i = 2; i < kCharacterSlotCount; ++i)
        EXPECT_EQ(list.slots[i].index, -1) << i;
    // Read from the right place: after five entries, not two.
    ASSERT_EQ(list.locations.size(), 2u);
    EXPECT_EQ(list.locations[0].city, "Harbour");
    EXPECT_EQ(list.locations[0].text, "Harbour: The Inn");
    EXPECT_EQ(list.locations[0].x, 100u);
    EXPECT_EQ(list.locations[0].y, 101u);
    EXPECT_EQ(list.locations[0].description, 1075072u);
    EXPECT_EQ(list.locations[1].index, -1);  // a signed byte
    EXPECT_EQ(list.locations[1].text, "Keep: Gate");
    EXPECT_EQ(list.flags, 0x1A8u);
}

TEST(CharacterListPacket, CountsAboveSevenKeepSevenAndReadPastTheRest) {
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i)
        names.push_back("Char" + std::to_string(i));
    names[3] = "";                                  // an empty slot in the middle stays empty
    names[5] = "A name that runs to thirty bytes";  // cut to its first 29
    CharacterListPacket list;
    // Nine entries are sent. The last two, "Char7" and "Char8", have no slot to go to, but the
    // reader must still pass their 120 bytes to find the locations.
    ASSERT_TRUE(ReadCharacterListPacket(View(CharacterListPacketOf(9, names)), list));
    EXPECT_EQ(list.slots[0].name, "Char0");
    EXPECT_EQ(list.slots[3].index, -1);
    // The name has 32 characters and its field 30 bytes; 29 characters come back.
    EXPECT_EQ(list.slots[5].name, std::string("A name that runs to thirty bytes").substr(0, 29));
    EXPECT_EQ(list.slots[6].name, "Char6");
    ASSERT_EQ(list.locations.size(), 2u);  // found after all nine entries
    EXPECT_EQ(list.flags, 0x1A8u);
}

TEST(CharacterListPacket, EveryCutIsDroppedWholeButTheSlotsAloneNeedOnlyTheirBytes) {
    const Bytes whole = CharacterListPacketOf(2, {"Alice", "Bob", "", "", ""});
    // Four header bytes and five entries of 60 make 304, although the packet counts two
    // characters. With 303 bytes the slots alone fail; with 304 they can be read while the full
    // list still cannot.
    const size_t slotsEnd = 4 + 5 * kCharacterEntrySize;
    for (size_t size = 3; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        Close(cut);
        CharacterListPacket list;
        EXPECT_FALSE(ReadCharacterListPacket(View(cut), list));
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(list.slots[0].index, -1);
        EXPECT_TRUE(list.locations.empty());
        EXPECT_EQ(list.flags, 0u);
        // The slots alone are read as soon as all five entries are there.
        CharacterListPacket slots;
        EXPECT_EQ(ReadCharacterListPacket(View(cut), slots, CharacterListPart::SlotsOnly), size >= slotsEnd);
        EXPECT_EQ(slots.slots[1].name, size >= slotsEnd ? "Bob" : "");
        EXPECT_TRUE(slots.locations.empty());
    }
}

TEST(CharacterListAfterDeletion, ReadsAtLeastFiveEntriesAndKeepsSeven) {
    Bytes b = {0x86, 0, 0, 1};
    PutCharacters(b, {"", "Bob", "", "", ""});
    uint8_t count = 0;
    CharacterSlots slots;
    // `count` and `slots` are used again for the cut packet below, so the values stored here must
    // be gone after that read fails.
    ASSERT_TRUE(ReadCharacterListAfterDeletion(View(Close(b)), count, slots));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(slots[0].index, -1);
    EXPECT_EQ(slots[1].name, "Bob");
    // The index is the entry's place in the packet, not a running number of the characters found:
    // Bob comes second, after an empty slot, and gets 1.
    EXPECT_EQ(slots[1].index, 1);

    // Cut inside the fifth entry: nothing is taken.
    Bytes cut = {0x86, 0, 0, 1};
    PutCharacters(cut, {"", "Bob", "", ""});
    // Ten bytes of the 60 that a fifth entry needs.
    PutText(cut, "", 10);
    EXPECT_FALSE(ReadCharacterListAfterDeletion(View(Close(cut)), count, slots));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(slots[1].index, -1);
}

// Builds the older list: count, one configuration byte, the 60-byte characters, then shards of 17
// bytes and cities of 63, both with a count byte in front. Those two counts come from the vectors,
// so the character count alone can disagree with what is carried.
Bytes OldList(uint8_t count, const std::vector<std::string>& names,
              const std::vector<std::pair<uint8_t, std::string>>& shards,
              const std::vector<std::pair<std::string, std::string>>& cities) {
    Bytes b = {0x81, 0, 0, count, 0x11};
    PutCharacters(b, names);
    b.push_back(static_cast<uint8_t>(shards.size()));
    for (const auto& [index, name] : shards) {
        b.push_back(index);
        PutText(b, name, 16);
    }
    b.push_back(static_cast<uint8_t>(cities.size()));
    uint8_t index = 0;
    for (const auto& [town, building] : cities) {
        // Cities are numbered by position, nameless ones included, which is why "Keep" is expected
        // with index 2 after "Lost" is left out.
        b.push_back(index++);
        PutText(b, town, 31);
        PutText(b, building, 31);
    }
    return Close(b);
}

TEST(OldCharacterList, ReadsCharactersShardsAndNamedCities) {
    const Bytes packet = OldList(8, {"A", "B", "C", "D", "E", "F", "G", "H"}, {{0, "First"}, {3, "Second"}},
                                 {{"Harbour", "Inn"}, {"", "Lost"}, {"Keep", "Gate"}});
    OldCharacterListPacket list;
    ASSERT_TRUE(ReadOldCharacterListPacket(View(packet), list));
    EXPECT_EQ(list.count, 8);
    EXPECT_EQ(list.configByte, 0x11);
    EXPECT_EQ(list.slots[6].name, "G");  // the eighth entry is read and dropped
    ASSERT_EQ(list.shards.size(), 2u);
    EXPECT_EQ(list.shards[1].index, 3);
    EXPECT_EQ(list.shards[1].name, "Second");
    ASSERT_EQ(list.cities.size(), 2u);  // the nameless town is not kept
    EXPECT_EQ(list.cities[0].text, "Harbour: Inn");
    EXPECT_EQ(list.cities[1].index, 2u);
    EXPECT_EQ(list.cities[1].text, "Keep: Gate");
}

TEST(OldCharacterList, CutInsideItsSecondNameYieldsNothing) {
    // Read field by field, the cut name would leave the shard count to be taken from inside the first name.
    const Bytes whole = OldList(2, {"Rowan", "Wren", "", "", ""}, {{0, "First"}}, {{"Harbour", "Inn"}});
    // The cut falls at byte 75: five of header, the first entry of 60 and ten bytes of the second
    // name.
    Bytes cut(whole.begin(), whole.begin() + 5 + kCharacterEntrySize + 10);
    OldCharacterListPacket list;
    EXPECT_FALSE(ReadOldCharacterListPacket(View(Close(cut)), list));
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.slots[0].index, -1);
    EXPECT_TRUE(list.shards.empty());
    EXPECT_TRUE(list.cities.empty());
    // Every other cut is dropped whole too.
    for (size_t size = 3; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Bytes shorter(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ReadOldCharacterListPacket(View(Close(shorter)), list));
        EXPECT_TRUE(list.shards.empty());
        EXPECT_TRUE(list.cities.empty());
    }
}

// Takes the place of the random source and hands out 0, 1, 2, ... so that the shuffled order can
// be worked out by hand. The test sets it back to 0 before use.
uint32_t g_nextRandom = 0;
uint32_t ScriptedRandom() { return g_nextRandom++; }

TEST(OldCharacterList, CityGroupsMoveTogetherInARandomOrder) {
    std::vector<OldListCity> cities;
    // Neighbours with the same town form one group. The last "A" is cut off from the first two by
    // other towns, so it counts as a group of its own and does not join them.
    for (const auto& [town, building] : std::vector<std::pair<std::string, std::string>>{
             {"A", "1"}, {"A", "2"}, {"B", "1"}, {"C", "1"}, {"C", "2"}, {"C", "3"}, {"A", "3"}}) {
        cities.push_back({0, town, building, town + ": " + building});
    }
    // With the picks 0, 1, 2, ... place i takes the group at i + (pick mod the places left).
    g_nextRandom = 0;
    const std::vector<OldListCity> arranged = ShuffleCityGroups(cities, ScriptedRandom);
    std::vector<std::string> texts;
    for (const OldListCity& city : arranged)
        texts.push_back(city.text);
    ASSERT_EQ(texts.size(), cities.size());
    // Groups: [A1 A2] [B1] [C1 C2 C3] [A3]; picks: 0 -> stays, 1 -> swap(1, 2), 2 % 2 -> swap(2, 2).
    EXPECT_EQ(texts, (std::vector<std::string>{"A: 1", "A: 2", "C: 1", "C: 2", "C: 3", "B: 1", "A: 3"}));
}

}  // namespace
