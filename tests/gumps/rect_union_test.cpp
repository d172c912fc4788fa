// Tests of the union of the saved pieces: the rectangles it gives cover exactly the pixels of the ones it
// was given, once each when it cut them, for named layouts and random ones.
#include "gumps/rect_union.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

/// How many of the rectangles cover each pixel of a 64 x 48 field.
std::vector<int> Coverage(const std::vector<GumpRect>& rects) {
    std::vector<int> count(kW * kH, 0);
    for (const GumpRect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ++count[y * kW + x];
    return count;
}

/// Checks that `out` covers the pixels of `in`, and each once when the union says it cut them.
void ExpectUnionOf(const std::vector<GumpRect>& in, bool cut, const std::vector<GumpRect>& out) {
    const std::vector<int> given = Coverage(in);
    const std::vector<int> made = Coverage(out);
    for (int i = 0; i < kW * kH; ++i) {
        ASSERT_EQ(given[i] > 0, made[i] > 0) << "pixel " << i % kW << "," << i / kW;
        if (cut) {
            ASSERT_LE(made[i], 1) << "pixel " << i % kW << "," << i / kW;
        }
    }
    for (const GumpRect& r : out) EXPECT_FALSE(r.IsEmpty());
}

TEST(RectUnion, NamedLayoutsAreCutIntoDisjointRectangles) {
    struct Case {
        const char* name;
        std::vector<GumpRect> rects;
        size_t pieces;
    } const cases[] = {
        {"none", {}, 0},
        {"empty ones only", {{5, 5, 5, 9}, {3, 4, 9, 4}}, 0},
        {"one", {{2, 3, 40, 30}}, 1},
        {"the same twice", {{2, 3, 40, 30}, {2, 3, 40, 30}}, 1},
        {"one inside another", {{0, 0, 60, 40}, {10, 10, 20, 20}}, 1},
        {"side by side, touching", {{0, 0, 30, 40}, {30, 0, 60, 40}}, 1},
        {"one above another, touching", {{0, 0, 30, 20}, {0, 20, 30, 40}}, 1},
        {"overlapping corners", {{0, 0, 30, 30}, {20, 20, 50, 45}}, 3},
        {"a cross", {{20, 0, 30, 48}, {0, 20, 64, 30}}, 3},
        {"apart", {{0, 0, 10, 10}, {30, 30, 40, 40}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectUnion cutter;
        std::vector<GumpRect> out;
        ASSERT_TRUE(cutter.Cover(c.rects, out));
        ExpectUnionOf(c.rects, true, out);
        EXPECT_EQ(out.size(), c.pieces);
    }
}

TEST(RectUnion, RandomLayoutsKeepTheirPixelsAndTheOutputAppends) {
    std::mt19937 random(44);
    RectUnion cutter;  // one cutter for all: its scratch space carries nothing from one call to the next
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<GumpRect> rects(random() % 12);
        const int most = round % 3 == 0 ? 6 : 40;
        for (GumpRect& r : rects) {
            r.left = static_cast<int>(random() % kW);
            r.top = static_cast<int>(random() % kH);
            r.right = std::min(kW, r.left + static_cast<int>(random() % most));
            r.bottom = std::min(kH, r.top + static_cast<int>(random() % most));
        }
        std::vector<GumpRect> out{{0, 0, 1, 1}};  // what was there stays
        const bool cut = cutter.Cover(rects, out);
        ASSERT_EQ(out.front().right, 1);
        out.erase(out.begin());
        ExpectUnionOf(rects, cut, out);
    }
}

TEST(RectUnion, ManySmallStackedRectanglesAreKeptAsTheyAre) {
    // Forty one-pixel-high bars, each starting a row lower: cutting would visit a band per row for each.
    std::vector<GumpRect> bars;
    for (int i = 0; i < 40; ++i) bars.push_back(GumpRect{i, i, i + 2, 48});
    bars.push_back(GumpRect{9, 9, 9, 20});  // empty: never passed on
    RectUnion cutter;
    std::vector<GumpRect> out;
    EXPECT_FALSE(cutter.Cover(bars, out));
    EXPECT_EQ(out.size(), 40u);
    ExpectUnionOf(bars, false, out);
}

}  // namespace
