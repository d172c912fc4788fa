// Tests of the shade table, the blend tables with their mode selector, and the grey-level table.
#include "render/blend_tables.h"

#include <gtest/gtest.h>

#include "render/shade_table.h"

namespace {

TEST(ShadeTable, RowsScaleChannelsDownToBlack) {
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(kShadeTable[0][c], c) << "row 0 keeps the channel";
        EXPECT_EQ(kShadeTable[31][c], 0) << "row 31 turns it to 0";
    }
    EXPECT_EQ(kShadeTable[16][31], 15);
    EXPECT_EQ(kShadeTable[15][31], 16);  // 31 x 17 / 32
    EXPECT_EQ(kShadeTable[23][30], 8);   // 30 x 9 / 32 = 8.4
    EXPECT_EQ(ShadeColor(0x7FFF, 16), 0x3DEF);
    EXPECT_EQ(kProductTable[31][31], 30);
    EXPECT_EQ(kProductTable[5][6], 0);
    EXPECT_EQ(kSaturatedSumTable[20][20], 31);
    EXPECT_EQ(kSaturatedSumTable[10][20], 30);
}

TEST(BlendTables, ModesAndTheirSelector) {
    struct Case {
        int mode, d, s, expected;
    };
    const Case cases[] = {
        {1, 31, 16, 15}, {1, 10, 10, 3},                   // (d s) >> 5
        {2, 0, 17, 17},  {2, 20, 20, 31},                  // black adds nothing; saturates
        {3, 10, 10, 23}, {3, 31, 31, 31},                  // d + s + (d s >> 5)
        {4, 10, 20, 21}, {4, 31, 31, 31},                  // (d + s) / 2 + (d s >> 5)
        {5, 10, 20, 13}, {5, 0, 31, 7},                    // (d + s) / 4 + (d s >> 5)
        {6, 31, 31, 0},  {6, 20, 31, 0},  {6, 20, 5, 15},  // a white source turns the target black
        {7, 5, 20, 15},  {7, 20, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " d " << c.d << " s " << c.s);
        EXPECT_EQ(kBlendTables[c.mode][c.d][c.s], c.expected);
    }

    EXPECT_TRUE(IsPlainBlendMode(0));
    EXPECT_TRUE(IsPlainBlendMode(0x30));
    EXPECT_FALSE(IsPlainBlendMode(2));
    EXPECT_EQ(GetBlendTable(0x12), 2);
    EXPECT_EQ(g_currentBlendTable, &kBlendTables[2]);
    EXPECT_EQ(GetBlendTable(9), 9) << "the low four bits are returned";
    EXPECT_EQ(g_currentBlendTable, &kBlendTables[1]) << "bit 0x8 selects the multiply table";
    EXPECT_EQ(GetBlendTable(0xF), 0xF);
    EXPECT_EQ(g_currentBlendTable, &kBlendTables[1]);
    GetBlendTable(0);
}

TEST(BlendTables, GreyLevels) {
    const auto& grey = GreyLevelTable();
    EXPECT_EQ(grey[0], 0);
    EXPECT_EQ(grey[0x7FFF], (15 + 31 + 31) / 3);  // bit 14 of red is outside its 4-bit field
    EXPECT_EQ(grey[0x03E0], 31 / 3);
    EXPECT_EQ(grey[0xFFFF], (15 + 31 + 31) / 3);
}

}  // namespace
