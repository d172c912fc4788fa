// Tests of the five layer draw orders, each entry against the orders written out as base and tails.
#include "render/layer_draw_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Row = std::vector<uint32_t>;

// Puts 25 in front as entry 0 and appends the parts in order. A 19-layer base with a tail of five,
// or a 20-layer base with a tail of four, fills the 25 entries.
Row Join(std::initializer_list<Row> parts) {
    Row row = {25};
    for (const Row& part : parts) row.insert(row.end(), part.begin(), part.end());
    return row;
}

/// The eight rows of an order table: the base with the tails of directions 0, 6 and 7, of 1 and 2 (or 1 and
/// 5), of the rest, and direction 3 apart.
std::vector<Row> Table(const Row& base, const Row& tail067, const Row& tailA, const std::vector<int>& directionsA,
                       const Row& tailB, const Row& three) {
    // Direction 3 is tested first and taken as given, since its row isn't a base plus a tail: 20
    // moves ahead of the tail. A direction found in neither fixed group nor directionsA falls to
    // tailB.
    std::vector<Row> rows(8);
    for (int d = 0; d < 8; ++d) {
        if (d == 3)
            rows[d] = three;
        else if (d == 0 || d == 6 || d == 7)
            rows[d] = Join({base, tail067});
        else if (std::find(directionsA.begin(), directionsA.end(), d) != directionsA.end())
            rows[d] = Join({base, tailA});
        else
            rows[d] = Join({base, tailB});
    }
    return rows;
}

TEST(LayerDrawOrder, EveryEntryOfTheFiveTables) {
    const Row base1 = {5, 4, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18};
    // Unlike base1 it ends with 6, and 19 comes after 15 instead of before 13, so its tails are
    // one layer shorter.
    const Row base2 = {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6};
    // The same as base2 with 13 moved to the front.
    const Row base3 = {13, 5, 4, 3, 24, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6};
    // The same as base1 with the first two layers swapped.
    const Row base4 = {4, 5, 3, 24, 19, 13, 8, 9, 14, 15, 7, 23, 17, 22, 12, 10, 11, 16, 18};
    // The third table names directions 1, 2, 4 and 5 for tailA, so its empty tailB is not used and
    // makes no short row. The last table writes direction 3 out in full, with its own leading 25,
    // because 20 stands between 22 and 12 there.
    std::vector<std::vector<Row>> expected = {
        Table(base1, {1, 2, 21, 20, 6}, {1, 21, 20, 2, 6}, {1, 2}, {1, 21, 20, 6, 2},
              Join({{20}, base1, {6, 1, 2, 21}})),
        Table(base2, {1, 2, 21, 20}, {1, 21, 2, 20}, {1, 5}, {1, 21, 20, 2}, Join({{20}, base2, {1, 2, 21}})),
        Table(base3, {1, 2, 21, 20}, {1, 21, 20, 2}, {1, 2, 4, 5}, {}, Join({{20}, base3, {1, 2, 21}})),
        Table(base4, {1, 2, 21, 20, 6}, {1, 21, 20, 2, 6}, {1, 2}, {1, 21, 20, 6, 2},
              Join({{20}, base4, {6, 1, 2, 21}})),
        Table(base2, {1, 2, 21, 20}, {1, 21, 2, 20}, {1, 5}, {1, 21, 20, 2},
              {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 20, 12, 10, 11, 16, 18, 6, 1, 2, 21}),
    };
    for (int t = 0; t < kLayerDrawOrderTables; ++t) {
        for (int d = 0; d < 8; ++d) {
            SCOPED_TRACE(testing::Message() << "order table " << t + 1 << ", direction " << d);
            const Row& row = expected[t][d];
            // Stops the test on a wrong length, since the loops below index the row without a
            // check.
            ASSERT_EQ(row.size(), static_cast<size_t>(kLayerDrawOrderEntries));
            for (int e = 0; e < kLayerDrawOrderEntries; ++e) EXPECT_EQ(LayerDrawOrder[t][d][e], row[e]) << "entry " << e;
            // Entries 1-24 are the layers 1-24, each once.
            Row layers(row.begin() + 1, row.end());
            // Sorting a copy without entry 0 brings the layers to 1 to 24; a layer listed twice
            // would push another out and break the match at its position.
            std::sort(layers.begin(), layers.end());
            for (uint32_t layer = 1; layer <= 24; ++layer) EXPECT_EQ(layers[layer - 1], layer);
        }
    }
}

}  // namespace

namespace {

TEST(SpecialBodyAction, LegsUnderTheLayerThreeItemOf476) {
    // The change needs layer 4, 476 on layer 3 and an animation from 487 to 489 together. The last
    // three rows miss one condition each and keep both values. Hue 0 becomes 1175, while a hue
    // already set, such as 33, stays.
    const struct {
        int32_t layer, layer3, animation;
        uint16_t hue;
        int32_t wantAnimation;
        uint16_t wantHue;
    } cases[] = {
        {4, 476, 488, 0, 431, 1175}, {4, 476, 487, 33, 431, 33}, {4, 476, 489, 0, 431, 1175},
        {4, 476, 490, 0, 490, 0},    {4, 475, 488, 0, 488, 0},   {5, 476, 488, 0, 488, 0},
    };
    for (const auto& c : cases) {
        // The function writes through both pointers, so it gets copies and the case keeps its
        // input for the failure text.
        int32_t animation = c.animation;
        uint16_t hue = c.hue;
        RemapSpecialBodyAction(&animation, &hue, c.layer, c.layer3);
        EXPECT_EQ(animation, c.wantAnimation) << c.layer << "/" << c.layer3 << "/" << c.animation;
        EXPECT_EQ(hue, c.wantHue) << c.layer << "/" << c.layer3 << "/" << c.animation;
    }
}

}  // namespace
