// Tests of the packet length table, the id names and the dispatch table built on them.
#include <gtest/gtest.h>

#include <set>

#include "net/packet_dispatch.h"
#include "net/packet_table.h"

namespace {

// Both length lists below use this mark for packets whose size varies. A plain number is the
// length of the whole packet, id byte included: 0x73 is 2 for an id and one payload byte, and 0x29
// is 1 for an id alone.
constexpr uint16_t V = kVariablePacketLength;

// One row of the sparse list below. It covers just the ids whose layout is known, so the id has to
// be stored beside the length instead of being the index.
struct LayoutLength {
    uint8_t id;
    uint16_t length;
};

// The lengths that the individual packet layouts give (received and sent), written down independently of the
// table so that a slip in either shows.
constexpr LayoutLength kLayoutLengths[] = {
    {0x01, 5},   {0x02, 7},   {0x05, 5},   {0x06, 5},   {0x07, 7},   {0x08, 15},  {0x09, 5},   {0x0B, 7},
    {0x12, V},   {0x13, 10},  {0x15, 9},   {0x1A, V},   {0x20, 19},  {0x21, 8},   {0x22, 3},   {0x23, 26},
    {0x24, 9},   {0x25, 21},  {0x27, 2},   {0x28, 5},   {0x29, 1},   {0x2C, 2},   {0x2D, 17},  {0x2E, 15},
    {0x2F, 10},  {0x30, 5},   {0x34, 10},  {0x38, 7},   {0x39, 9},   {0x3A, V},   {0x3B, V},   {0x3C, V},
    {0x3E, 37},  {0x3F, V},   {0x40, 201}, {0x41, V},   {0x42, V},   {0x43, 553}, {0x44, 713}, {0x45, 5},
    {0x4E, 6},   {0x4F, 2},   {0x53, 2},   {0x54, 12},  {0x55, 1},   {0x56, 11},  {0x57, 110}, {0x5B, 4},
    {0x5D, 73},  {0x65, 4},   {0x66, V},   {0x69, V},   {0x6A, 3},   {0x6C, 19},  {0x6D, 3},   {0x6E, 14},
    {0x6F, V},   {0x70, 28},  {0x71, V},   {0x72, 5},   {0x73, 2},   {0x74, V},   {0x75, 35},  {0x76, 16},
    {0x77, 17},  {0x78, V},   {0x7B, 2},   {0x7C, V},   {0x7D, 13},  {0x80, 62},  {0x81, V},   {0x82, 2},
    {0x83, 39},  {0x84, 69},  {0x85, 2},   {0x86, V},   {0x88, 66},  {0x89, V},   {0x8B, V},   {0x8C, 11},
    {0x90, 19},  {0x91, 65},  {0x92, V},   {0x93, 99},  {0x94, V},   {0x95, 9},   {0x97, 2},   {0x98, V},
    {0x9A, V},   {0x9B, 258}, {0x9E, V},   {0x9F, V},   {0xA0, 3},   {0xA1, 9},   {0xA2, 9},   {0xA3, 9},
    {0xA5, V},   {0xA6, V},   {0xA7, 4},   {0xAA, 5},   {0xAB, V},   {0xAC, V},   {0xB0, V},   {0xB5, 64},
    {0xB6, 9},   {0xB7, V},   {0xB9, 5},   {0xBA, 10},  {0xBB, 9},   {0xBC, 3},   {0xBD, V},   {0xBE, V},
    {0xC0, 36},  {0xC1, V},   {0xC2, V},   {0xC5, 203}, {0xC6, 1},   {0xC7, 49},  {0xC8, 2},   {0xC9, 6},
    {0xCA, 6},   {0xCC, V},   {0xCD, 1},   {0xD0, V},   {0xD1, 2},   {0xD2, 25},  {0xD3, V},   {0xD4, V},
    {0xD6, V},   {0xD7, V},   {0xD8, V},   {0xDB, V},   {0xDC, 9},   {0xDD, V},   {0xDF, V},   {0xE2, 10},
    {0xE5, V},   {0xE6, 5},   {0xE7, 12},  {0xE9, 75},  {0xEA, 3},   {0xEE, 8192}, {0xEF, 8192}, {0xF1, 9},
    {0xF2, 25},  {0xF3, 26},  {0xF5, 21},  {0xF7, V},   {0xF8, 106}, {0xFA, 1},   {0xFB, 2},
};

// Walks the sparse list, so an id missing from it goes unchecked here; the entry-by-entry test
// below covers the whole table.
TEST(PacketTable, MatchesTheLengthOfEveryPacketLayout) {
    for (const LayoutLength& entry : kLayoutLengths) {
        // The id is widened to int because a uint8_t would be streamed as a character. The trace
        // is needed because every row fails on the same source line.
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << int{entry.id});
        EXPECT_EQ(PacketLengthTable[entry.id], entry.length);
        // The predicate has to agree with the list in both directions: true for 0x12, which
        // carries the mark, and false for 0x0B, which is 7 bytes long.
        EXPECT_EQ(IsVariableLengthId(entry.id), entry.length == V);
    }
}

// The protocol's own listing of every id's length, 16 to a row, kept here as it is written down so that
// a changed entry in the table shows.
constexpr uint16_t kListedLengths[kPacketIdCount] = {
    /* 0x00-0x0F */ 106, 5, 7, V, 2, 5, 5, 7, 15, 5, 11, 7, V, 3, V, 61,
    /* 0x10-0x1F */ 215, V, V, 10, 6, 9, V, V, V, V, V, 37, V, 5, 4, 8,
    /* 0x20-0x2F */ 19, 8, 3, 26, 9, 21, 5, 2, 5, 1, 5, 2, 2, 17, 15, 10,
    /* 0x30-0x3F */ 5, V, 2, 2, 10, 653, V, 8, 7, 9, V, V, V, 2, 37, V,
    /* 0x40-0x4F */ 201, V, V, 553, 713, 5, V, 11, 73, 93, 5, 9, V, V, 6, 2,
    /* 0x50-0x5F */ V, V, V, 2, 12, 1, 11, 110, 106, V, V, 4, 2, 73, V, 49,
    /* 0x60-0x6F */ 5, 9, 15, 13, 1, 4, V, 21, V, V, 3, 9, 19, 3, 14, V,
    /* 0x70-0x7F */ 28, V, 5, 2, V, 35, 16, 17, V, 9, V, 2, V, 13, 2, V,
    /* 0x80-0x8F */ 62, V, 2, 39, 69, 2, V, V, 66, V, V, V, 11, V, V, V,
    /* 0x90-0x9F */ 19, 65, V, 99, V, 9, V, 2, V, 30, V, 258, 309, 51, V, V,
    /* 0xA0-0xAF */ 3, 9, 9, 9, 149, V, V, 4, V, V, 5, V, V, V, V, 13,
    /* 0xB0-0xBF */ V, V, V, V, V, 64, 9, V, V, 5, 10, 9, 3, V, V, V,
    /* 0xC0-0xCF */ 36, V, V, V, 6, 203, 1, 49, 2, 6, 6, 7, V, 1, V, 78,
    /* 0xD0-0xDF */ V, 2, 25, V, V, V, V, V, V, 268, V, V, 9, V, V, V,
    /* 0xE0-0xEF */ V, V, 10, V, V, V, 5, 12, 13, 75, 3, V, V, V, 8192, 8192,
    /* 0xF0-0xFC */ V, 9, 25, 26, V, 21, V, V, 106, V, 1, 2, V,
};

// Here the index is the id, so one entry left out of the listing would shift all later ones and
// show as a run of mismatches. The last row stops at 0xFC, which makes 15 * 16 + 13 = 253 entries.
TEST(PacketTable, MatchesTheProtocolListingEntryByEntry) {
    for (int id = 0; id < kPacketIdCount; ++id) {
        EXPECT_EQ(PacketLengthTable[id], kListedLengths[id]) << "id 0x" << std::hex << id;
    }
}

// Sorts each entry by the mark's bits and then demands the exact mark. An entry that mixed the
// mark with a length would pass the bit test and fail the comparison.
TEST(PacketTable, EntriesAreEitherALengthOrExactlyTheVariableMark) {
    int variable = 0;
    for (int id = 0; id < kPacketIdCount; ++id) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << id);
        const uint16_t entry = PacketLengthTable[id];
        if ((entry & V) != 0) {
            EXPECT_EQ(entry, V) << "a variable entry carries no other bits";
            // A variable packet begins with its id and a two-byte length, so its payload starts at
            // offset 3. A fixed one has just the id before its payload, hence the 1 in the other
            // branch.
            EXPECT_EQ(PacketHeaderSize(static_cast<uint8_t>(id)), 3u);
            ++variable;
        } else {
            // A packet holds at least its id byte, so 1 is the smallest valid length. A 0 is what
            // PacketTableLengthOfId gives for an unknown id and must not stand in the table.
            EXPECT_GE(entry, 1);
            EXPECT_EQ(PacketHeaderSize(static_cast<uint8_t>(id)), 1u);
        }
    }
    // Pins the number of variable entries. With 253 ids in the table that leaves 150 fixed ones,
    // so an entry that changes kind alters this count.
    EXPECT_EQ(variable, 103);
}

// Checks the table's upper edge: 0xFC is the last known id, and the three byte values above it
// must be answered without indexing past the end.
TEST(PacketTable, PreambleIdsAreFixedAndIdsPastTheTableAreUnknown) {
    EXPECT_EQ(PacketTableLengthOfId(0xEE), 8192);
    EXPECT_EQ(PacketTableLengthOfId(0xEF), 8192);
    // 8192 is the largest fixed length in the table, and it must not be taken for the variable
    // mark.
    EXPECT_FALSE(IsVariableLengthId(0xEF));
    EXPECT_TRUE(IsKnownPacketId(0xFC));
    for (int id : {0xFD, 0xFE, 0xFF}) {
        EXPECT_FALSE(IsKnownPacketId(static_cast<uint8_t>(id)));
        EXPECT_EQ(PacketTableLengthOfId(static_cast<uint8_t>(id)), 0);
        EXPECT_FALSE(IsVariableLengthId(static_cast<uint8_t>(id)));
        EXPECT_EQ(GetPacketDispatchEntry(static_cast<uint8_t>(id)).handler, nullptr);
        // Registering a handler for an unknown id must be refused. The lookup after it shows that
        // nothing was stored.
        EXPECT_EQ(SetPacketHandler(static_cast<uint8_t>(id), [](PacketView) {}), nullptr);
        EXPECT_EQ(GetPacketDispatchEntry(static_cast<uint8_t>(id)).handler, nullptr);
    }
}

TEST(PacketDispatchTable, EveryHandledIdHasItsLengthAndAName) {
    int handled = 0;
    // Runs over all 256 byte values, not just the table's ids, so a handler set on 0xFD to 0xFF
    // would be caught as well.
    for (int id = 0; id < 256; ++id) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << id);
        const PacketDispatchEntry& entry = GetPacketDispatchEntry(static_cast<uint8_t>(id));
        if (entry.handler == nullptr) continue;
        ++handled;
        // This has to be an ASSERT: the next line indexes PacketLengthTable with the id, which
        // would run past the end for an unknown one.
        ASSERT_TRUE(IsKnownPacketId(static_cast<uint8_t>(id)));
        EXPECT_EQ(entry.length, PacketLengthTable[id]);
        ASSERT_NE(entry.name, nullptr);
        EXPECT_STRNE(entry.name, "");
        // Both sides are C strings, so EXPECT_EQ compares addresses: PacketName must return the
        // very string the entry holds, not just an equal text.
        EXPECT_EQ(PacketName(static_cast<uint8_t>(id)), entry.name);
        // Handlers run from 0x0B to 0xF9.
        EXPECT_GE(id, 0x0B);
        EXPECT_LE(id, 0xF9);
    }
    // Pins how many ids have a handler, so adding or dropping one means changing this number too.
    EXPECT_EQ(handled, 144);
    // The pause packet is named but handled by the dispatcher itself.
    EXPECT_EQ(GetPacketDispatchEntry(0x33).handler, nullptr);
    EXPECT_NE(GetPacketDispatchEntry(0x33).name, nullptr);
}

TEST(PacketDispatchTable, SecondaryCompressedLinksPassExactlyTheWhitelist) {
    const std::set<int> whitelist = {0x0E, 0x1B, 0x33, 0x35, 0x73, 0x8C, 0xA9, 0xBD, 0xBE, 0xBF, 0xC3, 0xCB};
    for (int id = 0; id < 256; ++id) {
        // Comparing for every byte value tests both sides: a listed id that is refused fails, and
        // so does an unlisted one that is let through.
        EXPECT_EQ(IsAllowedOnSecondaryCompressedLink(static_cast<uint8_t>(id)), whitelist.count(id) == 1)
            << "id 0x" << std::hex << id;
    }
}

// 0x02 has a name just for the sent direction, so the received lookup gives null while PacketName
// finds the sent name. 0xFE has neither, and PacketName then gives a fixed text instead of null.
TEST(PacketNames, NameBothDirectionsAndFallBackForUnknownIds) {
    EXPECT_STREQ(ReceivedPacketName(0x1A), "world item");
    EXPECT_STREQ(SentPacketName(0x02), "walk request");
    EXPECT_EQ(ReceivedPacketName(0x02), nullptr);
    EXPECT_STREQ(PacketName(0x02), "walk request");
    EXPECT_STREQ(PacketName(0xFE), "unknown");
}

}  // namespace
