// Tests of the remembered server gump positions: keys of their own or of a master, 16-bit storage, the
// answer for an id never stored, and emptying.
#include "gumps/gump_positions.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

std::pair<int32_t, int32_t> Lookup(uint32_t gumpId, bool expectKnown = true) {
    int32_t x = 12345;
    int32_t y = 12345;
    EXPECT_EQ(LookupGumpPosition(gumpId, &x, &y), expectKnown) << gumpId;
    return {x, y};
}

using Position = std::pair<int32_t, int32_t>;

class GumpPositions : public testing::Test {
protected:
    void SetUp() override { ClearGumpPositions(); }
    void TearDown() override { ClearGumpPositions(); }
};

TEST_F(GumpPositions, AnIdKeepsItsOwnPositionUnlessAMasterIsRecorded) {
    EXPECT_EQ(Lookup(7, false), (Position{-1, -1})) << "never stored";
    RememberGumpPosition(7, 100, 50);
    RememberGumpPosition(7, 110, 60);
    EXPECT_EQ(Lookup(7), (Position{110, 60})) << "the last move wins";
    EXPECT_EQ(ServerGumpKey(7), 7u);

    // Two ids under one master share the master's place; the id's own entry stays as it was.
    SetMasterGump(8, 500);
    SetMasterGump(9, 500);
    EXPECT_EQ(ServerGumpKey(8), 500u);
    RememberGumpPosition(8, -20, 30);
    EXPECT_EQ(Lookup(9), (Position{-20, 30}));
    EXPECT_EQ(Lookup(500), (Position{-20, 30}));
    SetMasterGump(7, 500);
    EXPECT_EQ(Lookup(7), (Position{-20, 30}));

    // 16 bits each, as a server sends them.
    RememberGumpPosition(1, 70000, -70000);
    EXPECT_EQ(Lookup(1), (Position{4464, -4464}));
}

TEST_F(GumpPositions, ClearingForgetsPositionsAndMasters) {
    SetMasterGump(8, 500);
    RememberGumpPosition(8, 3, 4);
    RememberGumpPosition(2, 5, 6);
    ClearGumpPositions();
    EXPECT_EQ(Lookup(8, false), (Position{-1, -1}));
    EXPECT_EQ(Lookup(2, false), (Position{-1, -1}));
    EXPECT_EQ(ServerGumpKey(8), 8u);
}

}  // namespace
