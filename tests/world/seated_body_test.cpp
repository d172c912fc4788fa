// Tests of the seated bodies' rules: the order table the clothes choose, the record of the seated frame and
// the player's body test.
#include "world/seated_body.h"

#include <gtest/gtest.h>

#include "world/player.h"

namespace {

// Calls the seated-body functions with plain numbers and compares their answers, so no world is
// set up. Two tests pin a table choice and a frame-index sum; the last one reads the global
// g_player, which has to be null.
TEST(SeatedBody, OrderTableByClothes) {
    // Together the rows rank the clothes. A mobile takes table 5 for cloak 1523, then 3 for inner
    // torso 921-925 with feature 5, then 2 for arms 528 or inner torso 538, else 1. The player
    // ranks shirt 1413 with feature 5 (table 4) above the inner torso and falls back to 2.
    const struct {
        const char* name;
        bool player;
        int32_t arms, innerTorso, shirt, cloak;
        bool feature5;
        int table;  // 1-5
    } cases[] = {
        {"a mobile: default", false, 0, 0, 0, 0, true, 1},
        {"a mobile: arms 528", false, 528, 0, 0, 0, false, 2},
        {"a mobile: inner torso 538", false, 0, 538, 0, 0, false, 2},
        {"a mobile: inner torso 923 with feature 5", false, 0, 923, 0, 0, true, 3},
        {"a mobile: inner torso 923 without", false, 0, 923, 0, 0, false, 1},
        {"a mobile: arms 528 and inner torso 923", false, 528, 923, 0, 0, true, 3},
        {"a mobile: cloak 1523 over everything", false, 528, 923, 0, 1523, true, 5},
        {"a mobile: inner torso 921, the range's first", false, 0, 921, 0, 0, true, 3},
        {"a mobile: inner torso 925, the range's last", false, 0, 925, 0, 0, true, 3},
        {"a mobile: inner torso 920 is below the range", false, 0, 920, 0, 0, true, 1},
        {"a mobile: inner torso 926 is above the range", false, 0, 926, 0, 0, true, 1},
        {"a mobile: shirt 1413 counts for nothing", false, 0, 0, 1413, 0, true, 1},
        {"the player: default", true, 0, 0, 0, 0, true, 2},
        {"the player: inner torso 921 with feature 5", true, 0, 921, 0, 0, true, 3},
        {"the player: inner torso 925 with feature 5", true, 0, 925, 0, 0, true, 3},
        {"the player: inner torso 925 without", true, 0, 925, 0, 0, false, 2},
        {"the player: inner torso 926 is above the range", true, 0, 926, 0, 0, true, 2},
        {"the player: inner torso 920 is below the range", true, 0, 920, 0, 0, true, 2},
        {"the player: shirt 1413 with feature 5", true, 0, 921, 1413, 0, true, 4},
        {"the player: shirt 1413 without", true, 0, 0, 1413, 0, false, 2},
        {"the player: cloak 1523", true, 0, 0, 1413, 1523, true, 5},
        {"the player: arms 528 count for nothing", true, 528, 538, 0, 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function counts tables from 0, the rows from 1.
        EXPECT_EQ(SeatedOrderTable(c.player, c.arms, c.innerTorso, c.shirt, c.cloak, c.feature5) + 1, c.table);
    }
}

TEST(SeatedBody, RecordOfTheSeatedFrame) {
    // Starts at 9 so that the 0 expected below has to come from the call.
    uint8_t fileSet = 9;
    // 35128 is 35000 + 25 * 5 + 3: five records to an action, and direction 0 takes column 3.
    EXPECT_EQ(GetSeatedFrameIndex(402, 0, &fileSet), 35128) << "the ghost body as its living twin, action 25";
    EXPECT_EQ(fileSet, 0);
    EXPECT_EQ(GetSeatedFrameIndex(400, 2, &fileSet), 35021) << "action 4, column 1";
    EXPECT_EQ(GetSeatedFrameIndex(401, 6, &fileSet), 35000 + 175 + 125 + 3);
    // A direction with its 0x80 bit set still lands on an ordinary record: body 401 starts 175
    // after body 400, then action 4 * 5, column 0.
    EXPECT_EQ(GetSeatedFrameIndex(401, 0x83, &fileSet), 35000 + 175 + 20 + 0);
}

TEST(SeatedBody, NoPlayerIsNoBody987) {
    // A player left by another test would make the answer depend on its body, so the test stops
    // here.
    ASSERT_EQ(g_player, nullptr);
    EXPECT_FALSE(IsPlayerBody987());
}

}  // namespace
