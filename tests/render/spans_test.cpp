// Tests of the span functions against hand-computed pixel rows, the dither phase and the hue index rule.
#include "render/spans.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "render/blend_tables.h"
#include "render/hues/hues.h"

namespace {

// Six pixels stay below the eight that the wide paths take at a time, so these rows check the
// pixel-by-pixel code; the long-run test then ties the wide paths to it.
constexpr int kRow = 6;
using Row = std::array<uint16_t, kRow>;

// Source pixels: zero, one, grey 16, pure red, grey 7, a warm brown (10, 10, 5).
constexpr Row kSource = {0x0000, 0x0001, 0x4210, 0x7C00, 0x1CE7, 0x2945};
// Target pixels under them: white, grey 2, white, grey 2, (15, 15, 15), black.
constexpr Row kTarget = {0x7FFF, 0x0842, 0x7FFF, 0x0842, 0x3DEF, 0x0000};

/// Hue entry 7 has colour (0, l, 3) at level l; entry 0 (used for indexes outside the table) (24, 0, l).
class SpanTest : public testing::Test {
protected:
    // Each span reads its hue index, blend mode and dither phase from globals, so all three are
    // set before every test. The two filled entries never share a colour: entry 7 has no red and
    // entry 0 has red 24. Grey 16 therefore gives 0x0203 through entry 7 and 0x6010 through entry
    // 0.
    void SetUp() override {
        std::memset(g_hueTable, 0, sizeof(g_hueTable));
        for (uint16_t level = 0; level < 32; ++level) {
            g_hueTable[7].colours[level] = static_cast<uint16_t>(level << 5 | 3);
            g_hueTable[0].colours[level] = static_cast<uint16_t>(0x6000 | level);
        }
        SetSpanHueIndex(7);
        // Called for the blend mode it selects, which BlendSpan and HueBlendSpan then use; the
        // returned table is not needed.
        GetBlendTable(0);
        g_checkerboardPhase = 0;
    }
    void TearDown() override {
        std::memset(g_hueTable, 0, sizeof(g_hueTable));
        SetSpanHueIndex(0);
        GetBlendTable(0);
        g_checkerboardPhase = 0;
    }

    /// Runs a span over the fixed rows; reversed spans get the source pointer just after the run.
    static Row Run(SpanFunction span, bool reversed = false) {
        // A fresh copy for every run, because spans write over the target and many of them also
        // read it.
        Row target = kTarget;
        span(target.data(), reversed ? kSource.data() + kRow : kSource.data(), kRow);
        return target;
    }
};

// The defaults fit a forward span in blend mode 0, so only the reversed and blend-table cases
// spell out the last two fields.
struct SpanCase {
    const char* name;
    SpanFunction span;
    Row expected;
    bool reversed = false;
    int blendMode = 0;
};

TEST_F(SpanTest, EverySpanMatchesItsHandComputedRow) {
    // Some values traced. HueSpan takes the level from red, so pure red is level 31 and gives 31
    // << 5 | 3 = 0x03E3; HueSpanByGreen sees green 0 there and gives 0x0003. Partial spans hue
    // only pixels with equal channels and copy the brown as it is. Transparent spans keep the
    // target under a zero source pixel, so the first white stays. ShadowHalveSpan uses the source
    // only as a mask: white becomes 0x3DEF, and black becomes 0x0001 because bit 0 is set.
    const SpanCase cases[] = {
        {"CopySpan", CopySpan, {0x0000, 0x0001, 0x4210, 0x7C00, 0x1CE7, 0x2945}},
        {"CopySpanTransparent", CopySpanTransparent, {0x7FFF, 0x0001, 0x4210, 0x7C00, 0x1CE7, 0x2945}},
        {"HueSpan", HueSpan, {0x0003, 0x0003, 0x0203, 0x03E3, 0x00E3, 0x0143}},
        {"HueSpanByGreen", HueSpanByGreen, {0x0003, 0x0003, 0x0203, 0x0003, 0x00E3, 0x0143}},
        {"PartialHueSpan", PartialHueSpan, {0x0003, 0x0001, 0x0203, 0x7C00, 0x00E3, 0x2945}},
        {"HueTransparentSpan", HueTransparentSpan, {0x7FFF, 0x0001, 0x0203, 0x03E3, 0x00E3, 0x0143}},
        {"PartialHueTransparentSpan",
         PartialHueTransparentSpan,
         {0x7FFF, 0x0001, 0x0203, 0x7C00, 0x00E3, 0x2945}},
        // 75 %: s/2 + s/4 + d/4 per channel, then bit 0; red on grey 2 gives (22, 0, 0) | 1.
        {"Blend75Span", Blend75Span, {0x1CE7, 0x0001, 0x4E73, 0x5801, 0x1CE7, 0x1CE3}},
        {"Blend25Span", Blend25Span, {0x5AD7, 0x0421, 0x6B5B, 0x2021, 0x2D6B, 0x0841}},
        {"Blend75TransparentSpan", Blend75TransparentSpan, {0x7FFF, 0x0001, 0x4E73, 0x5801, 0x1CE7, 0x1CE3}},
        {"Blend50TransparentSpan", Blend50TransparentSpan, {0x7FFF, 0x0421, 0x5EF7, 0x4021, 0x294B, 0x14A3}},
        {"HueBlend75Span", HueBlend75Span, {0x1CE9, 0x0001, 0x1E69, 0x02C1, 0x0CE5, 0x00E1}},
        {"PartialHueBlend75Span", PartialHueBlend75Span, {0x1CE9, 0x0001, 0x1E69, 0x7C00, 0x0CE5, 0x2945}},
        {"HueBlend75TransparentSpan",
         HueBlend75TransparentSpan,
         {0x7FFF, 0x0001, 0x1E69, 0x02C1, 0x0CE5, 0x00E1}},
        {"PartialHueBlend75TransparentSpan",
         PartialHueBlend75TransparentSpan,
         {0x7FFF, 0x0001, 0x1E69, 0x7C00, 0x0CE5, 0x2945}},
        {"BlendSpan mode 2 (add)", BlendSpan, {0x7FFF, 0x0843, 0x7FFF, 0x7C42, 0x5AD6, 0x2945}, false, 2},
        {"HueBlendSpan mode 1 (multiply)",
         HueBlendSpan,
         {0x0002, 0x0000, 0x01E2, 0x0000, 0x0061, 0x0000},
         false,
         1},
        // Only pure red is blood here: the censored colour (default green) at shade level 0.
        {"BloodCensorSpan", BloodCensorSpan, {0x0000, 0x0001, 0x4210, 0x03E0, 0x1CE7, 0x2945}},
        {"NullSpan", NullSpan, kTarget},
        {"ShadowHalveSpan", ShadowHalveSpan, {0x7FFF, 0x0421, 0x3DEF, 0x0421, 0x1CE7, 0x0001}},
        {"CopySpanReversed", CopySpanReversed, {0x2945, 0x1CE7, 0x7C00, 0x4210, 0x0001, 0x0000}, true},
        {"HueSpanReversed", HueSpanReversed, {0x0143, 0x00E3, 0x03E3, 0x0203, 0x0003, 0x0003}, true},
        {"PartialHueSpanReversed",
         PartialHueSpanReversed,
         {0x2945, 0x00E3, 0x7C00, 0x0203, 0x0001, 0x0003},
         true},
        {"ShadowHalveSpanReversed",
         ShadowHalveSpanReversed,
         {0x3DEF, 0x0421, 0x3DEF, 0x0421, 0x1CE7, 0x0000},
         true},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Selected anew for each case, so the add and multiply modes do not carry over to the
        // cases after them.
        GetBlendTable(c.blendMode);
        EXPECT_EQ(Run(c.span, c.reversed), c.expected);
    }
}

// Long runs go through the wide paths (eight and sixteen pixels at a time); they must write what the
// same span writes one pixel at a time, for every length and a mix of zero, one, grey and coloured pixels.
TEST_F(SpanTest, LongRunsMatchThePixelByPixelResult) {
    struct Named {
        const char* name;
        SpanFunction span;
        bool reversed;
    };
    // A new span belongs in this list as well as in the hand-computed one, since only long runs
    // get to the wide paths. The reversed flag must match the span, as it decides which end of the
    // source is passed.
    const Named spans[] = {{"CopySpan", CopySpan, false},
                           {"CopySpanTransparent", CopySpanTransparent, false},
                           {"HueSpan", HueSpan, false},
                           {"HueSpanByGreen", HueSpanByGreen, false},
                           {"PartialHueSpan", PartialHueSpan, false},
                           {"HueTransparentSpan", HueTransparentSpan, false},
                           {"PartialHueTransparentSpan", PartialHueTransparentSpan, false},
                           {"Blend75Span", Blend75Span, false},
                           {"Blend25Span", Blend25Span, false},
                           {"Blend75TransparentSpan", Blend75TransparentSpan, false},
                           {"Blend50TransparentSpan", Blend50TransparentSpan, false},
                           {"HueBlend75Span", HueBlend75Span, false},
                           {"PartialHueBlend75Span", PartialHueBlend75Span, false},
                           {"HueBlend75TransparentSpan", HueBlend75TransparentSpan, false},
                           {"PartialHueBlend75TransparentSpan", PartialHueBlend75TransparentSpan, false},
                           {"BlendSpan", BlendSpan, false},
                           {"HueBlendSpan", HueBlendSpan, false},
                           {"BloodCensorSpan", BloodCensorSpan, false},
                           {"ShadowHalveSpan", ShadowHalveSpan, false},
                           {"CopySpanReversed", CopySpanReversed, true},
                           {"HueSpanReversed", HueSpanReversed, true},
                           {"PartialHueSpanReversed", PartialHueSpanReversed, true},
                           {"ShadowHalveSpanReversed", ShadowHalveSpanReversed, true}};
    // 41 is 16 + 16 + 8 + 1, so the counts up to it cover both wide steps, one after the other,
    // and every remainder.
    constexpr int kLength = 41;
    std::vector<uint16_t> source(kLength);
    std::vector<uint16_t> target(kLength);
    uint32_t seed = 12345;
    // A small generator with a fixed seed, so that a failure repeats with the same pixels. It
    // steps the seed first and returns the upper half; the unsigned multiplication may wrap.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint16_t>(seed >> 16); };
    for (int i = 0; i < kLength; ++i) {
        const uint16_t level = next() & 31;
        // The four kinds are the ones spans branch on: zero (transparent), one, a grey with equal
        // channels, and any 15-bit colour. Picking among them at random mixes the branches within
        // one group of eight or sixteen.
        const uint16_t kinds[4] = {0, 1, static_cast<uint16_t>(level << 10 | level << 5 | level),
                                   static_cast<uint16_t>(next() & 0x7FFF)};
        source[i] = kinds[next() % 4];
        target[i] = next() & 0x7FFF;
    }
    // 32 different colours that vary in all channels, so a wrong level shows up in the result. The
    // last is 32767 - 977 * 31 = 2480, so none goes below zero.
    for (int k = 0; k < 32; ++k)
        g_hueTable[7].colours[k] = static_cast<uint16_t>(0x7FFF - 977 * k);
    GetBlendTable(3);
    for (const Named& named : spans) {
        SCOPED_TRACE(named.name);
        // Count 0 is included: the span must then write nothing.
        for (int count = 0; count <= kLength; ++count) {
            std::vector<uint16_t> whole = target;
            std::vector<uint16_t> single = target;
            // A reversed span starts just after the run and reads backwards, so target pixel i
            // comes from source[count - 1 - i]. The one-pixel calls below get the same pixel by
            // passing from - i.
            const uint16_t* from = named.reversed ? source.data() + count : source.data();
            named.span(whole.data(), from, count);
            for (int i = 0; i < count; ++i)
                named.span(single.data() + i, named.reversed ? from - i : from + i, 1);
            // Compares all 41 pixels and not just count of them, so a wide step that writes past
            // the end of the run fails too.
            ASSERT_EQ(whole, single) << count;
        }
    }
}

// Every call draws one parity and flips g_checkerboardPhase. From phase 0 the first call draws
// columns 1 and 3, the second columns 0, 2 and 4. A caller that draws one row per call gets the
// checkerboard from that, and an extra or skipped call shifts the pattern of all rows after it.
TEST_F(SpanTest, CheckerboardAlternatesPerCallNotPerRow) {
    const uint16_t source[5] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555};
    uint16_t first[5] = {};
    uint16_t second[5] = {};
    CopySpanCheckerboard(first, source, 5);
    CopySpanCheckerboard(second, source, 5);
    EXPECT_EQ(std::vector<uint16_t>(first, first + 5), (std::vector<uint16_t>{0, 0x2222, 0, 0x4444, 0}));
    EXPECT_EQ(std::vector<uint16_t>(second, second + 5),
              (std::vector<uint16_t>{0x1111, 0, 0x3333, 0, 0x5555}));
    EXPECT_EQ(g_checkerboardPhase, 0u) << "two flips bring the phase back";

    // Zero source pixels are skipped on the drawn parity too.
    const uint16_t holes[4] = {0x1111, 0, 0x3333, 0};
    // The phase is 0 again, so columns 1 and 3 are due, which are the zero ones in holes. Columns
    // 0 and 2 have the wrong parity, so all four sevens stay.
    uint16_t target[4] = {7, 7, 7, 7};
    CopySpanCheckerboard(target, holes, 4);
    EXPECT_EQ(std::vector<uint16_t>(target, target + 4), (std::vector<uint16_t>{7, 7, 7, 7}));
}

TEST_F(SpanTest, BloodIsShadedByItsRedLevel) {
    // The fixture does not restore this global, so the test does. The checks are EXPECT, which
    // carries on after a failure, so the restoring line at the end is still reached.
    const int32_t saved = CensoredBloodColor;
    const uint16_t source[3] = {0x4000, 0x7C1F, 0x5000};  // red 16; (31, 0, 31) is not blood; red 20
    uint16_t target[3] = {};
    CensoredBloodColor = 0x03E0;
    // The shade level is 31 less the pixel's red, and the colour is scaled by (32 - level) / 32,
    // rounded down. Red 16 gives level 15, red 20 gives level 11, and pure red gives level 0, the
    // unshaded colour.
    BloodCensorSpan(target, source, 3);
    EXPECT_EQ(target[0], 0x0200) << "green 31 at level 15: 31 x 17 / 32 = 16";
    EXPECT_EQ(target[1], 0x7C1F);
    EXPECT_EQ(target[2], 0x0280) << "green 31 at level 11: 31 x 21 / 32 = 20";
    CensoredBloodColor = saved;
}

// Hue numbers above 3000 reach the spans as indexes past the table; every hued span draws them with
// entry 0, as a negative index is drawn too.
TEST_F(SpanTest, EveryHuedSpanUsesEntryZeroForIndexesOutsideTheTable) {
    struct Hued {
        const char* name;
        SpanFunction span;
        bool reversed;
    };
    const Hued spans[] = {{"HueSpan", HueSpan, false},
                          {"HueSpanByGreen", HueSpanByGreen, false},
                          {"PartialHueSpan", PartialHueSpan, false},
                          {"HueTransparentSpan", HueTransparentSpan, false},
                          {"PartialHueTransparentSpan", PartialHueTransparentSpan, false},
                          {"HueBlend75Span", HueBlend75Span, false},
                          {"PartialHueBlend75Span", PartialHueBlend75Span, false},
                          {"HueBlend75TransparentSpan", HueBlend75TransparentSpan, false},
                          {"PartialHueBlend75TransparentSpan", PartialHueBlend75TransparentSpan, false},
                          {"HueBlendSpan", HueBlendSpan, false},
                          {"HueSpanReversed", HueSpanReversed, true},
                          {"PartialHueSpanReversed", PartialHueSpanReversed, true}};
    // Mode 2 adds, so HueBlendSpan gives different sums for entry 7 and entry 0, as the inequality
    // below needs.
    GetBlendTable(2);
    for (const Hued& hued : spans) {
        SCOPED_TRACE(hued.name);
        SetSpanHueIndex(0);
        const Row withEntryZero = Run(hued.span, hued.reversed);
        SetSpanHueIndex(7);
        // Guards the equalities that follow: a span that ignored the hue index would pass them
        // all.
        EXPECT_NE(Run(hued.span, hued.reversed), withEntryZero);
        // The first index past the table, one far past it, and a negative one, which a check of
        // the upper bound alone would let through.
        for (int index : {kHueCount - 1 + 1, 0x3FFE, -1}) {
            SetSpanHueIndex(index);
            EXPECT_EQ(Run(hued.span, hued.reversed), withEntryZero) << index;
        }
    }
    // The last entry is still its own.
    g_hueTable[kHueCount - 1].colours[16] = 0x1234;
    SetSpanHueIndex(kHueCount - 1);
    uint16_t pixel = 0;
    const uint16_t grey16 = 0x4210;
    HueSpan(&pixel, &grey16, 1);
    EXPECT_EQ(pixel, 0x1234);
}

TEST_F(SpanTest, CopySpanHandlesEveryAlignmentAndLength) {
    // i * 37 + 1 is at most 1444 for 40 pixels, so no source value is zero, repeats, or equals the
    // 0xAAAA filler.
    std::vector<uint16_t> source(40);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint16_t>(i * 37 + 1);
    // The target moves by one pixel, two bytes, at a time while the source stays put, so the two
    // are also copied at different alignments. The longest run ends at 2 + 32 = 34 of 40, which
    // leaves filler after it to show an overrun; offsets 1 and 2 leave some in front.
    for (int offset = 0; offset < 3; ++offset) {
        for (int count = 0; count < 33; ++count) {
            std::vector<uint16_t> target(40, 0xAAAA);
            CopySpan(target.data() + offset, source.data(), count);
            for (int i = 0; i < 40; ++i) {
                const bool inside = i >= offset && i < offset + count;
                ASSERT_EQ(target[i], inside ? source[i - offset] : 0xAAAA)
                    << offset << " " << count << " " << i;
            }
        }
    }
}

}  // namespace
