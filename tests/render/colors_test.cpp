// Tests of the shared colour functions: 555 and 565 words, colour values and the pixel copies.
#include "render/colors.h"
#include "render/hues/hues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>


namespace {

// Checks the packing of colours into 555 words, their conversion to colour values and 565 words,
// and the routines that apply this to pixel rows and art records. The single-colour conversions
// are pinned to literal words first; the copy tests then use those same functions to work out what
// each copied pixel must be. PixelCopyTest runs one shared check over several copy routines, while
// ArtRecord and WordAt build and read the little-endian records for the in-place conversion. The
// 565 switch is global, so the test that turns it on also turns it off.
TEST(Colors, MakeColorKeepsTheTopFiveBitsOfEachChannel) {
    struct Case {
        int r, g, b;
        uint16_t expected;
    } const cases[] = {
        {255, 255, 255, 0x7FFF}, {0, 0, 0, 0}, {7, 7, 7, 0}, {8, 16, 24, (1 << 10) | (2 << 5) | 3},
        {255, 0, 0, 0x7C00},     {0, 255, 0, 0x03E0}, {0, 0, 255, 0x001F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        EXPECT_EQ(MakeColor(c.r, c.g, c.b), c.expected);
    }
}

TEST(Colors, ColorValuesRoundTripForEvery555Colour) {
    // Red sits in the lowest byte of a colour value and blue in the third. A channel moves up by
    // three bits without filling them: 31 << 3 = 0xF8, not 0xFF.
    EXPECT_EQ(ColorToColorRef(0x7C00), 0x0000F8u);
    EXPECT_EQ(ColorToColorRef(0x03E0), 0x00F800u);
    EXPECT_EQ(ColorToColorRef(0x001F), 0xF80000u);
    EXPECT_EQ(ColorRefToColor(0x00FFFFFF), 0x7FFF);
    EXPECT_EQ(ColorRefToColor(0x00070707), 0);  // bits below the top five are dropped
    // Stops at 0x7FFF because bit 15 carries no colour and could not come back. The ASSERT ends
    // the loop at the first mismatch instead of reporting thousands.
    for (uint32_t color = 0; color < 0x8000; ++color) {
        ASSERT_EQ(ColorRefToColor(ColorToColorRef(static_cast<uint16_t>(color))), color) << color;
    }
}

TEST(Colors, ConversionsBetween555And565) {
    struct Case {
        uint16_t v555, v565;
    } const cases[] = {
        {0x0000, 0x0000}, {0x7C00, 0xF800}, {0x03E0, 0x07C0}, {0x001F, 0x001F},
        {0x7FFF, 0xFFDF}, {0x0421, 0x0841}, {0x5294, 0xA514},
    };
    // Green gains a sixth bit that is left at 0, which is why white becomes 0xFFDF and not 0xFFFF.
    // Every 565 word in the table has that bit clear, so the same pairs hold in both directions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v555);
        EXPECT_EQ(ConvertColor555To565(c.v555), c.v565);
        EXPECT_EQ(ConvertColor565To555(c.v565), c.v555);
    }
    EXPECT_EQ(ConvertColor555To565(0x8000), 0) << "bit 15 is not a colour bit";
    EXPECT_EQ(ConvertColor565To555(0x0020), 0) << "the lowest green bit has no 555 place";
}

TEST(Colors, SetUse565ResetsTheFifteenBitConstants) {
    // Wrong values go in first, so the checks below show that SetUse565 writes them. Even with 565
    // switched on, the shifts return to 10 and 5.
    g_redShift = 11;
    g_greenShift = 6;
    g_blendMaskHalf = 0;
    SetUse565(true);
    EXPECT_TRUE(g_use565);
    EXPECT_EQ(g_redShift, 10);
    EXPECT_EQ(g_greenShift, 5);
    // 0x7BDE is 0x7FFF without the lowest bit of each channel, 0x739C is without the lowest two,
    // and 0x3DEF is 0x7BDE >> 1.
    EXPECT_EQ(g_blendMaskHalf, 0x7BDE);
    EXPECT_EQ(g_blendMaskQuarter, 0x739C);
    EXPECT_EQ(g_blendMaskHalfShifted, 0x3DEF);
    SetUse565(false);
    EXPECT_FALSE(g_use565);
}

// Each copy runs between guard words, at every alignment of target and source and for short and odd
// counts; nothing outside the count may change.
class PixelCopyTest : public testing::Test {
protected:
    static constexpr uint16_t kGuard = 0xBEEF;
    static constexpr size_t kMaxCount = 9;

    // Runs copy(target, source, count) for all four offset pairs and counts 0 to 9, and compares
    // each target word with expected(source word) inside the count and with the guard outside it.
    template <typename Copy, typename Expected>
    void CheckAllAlignments(Copy copy, Expected expected) {
        for (size_t targetOffset = 0; targetOffset < 2; ++targetOffset) {
            for (size_t sourceOffset = 0; sourceOffset < 2; ++sourceOffset) {
                for (size_t count = 0; count <= kMaxCount; ++count) {
                    SCOPED_TRACE(testing::Message() << "target +" << targetOffset << ", source +" << sourceOffset
                                                    << ", count " << count);
                    // The 8-byte alignment makes the offsets meaningful: source + 0 lies on a
                    // 4-byte boundary and source + 1 does not, while the target starts at byte 2
                    // or 4. Thirteen words leave guards on both sides even at the largest offset
                    // and count.
                    alignas(8) uint16_t source[kMaxCount + 4];
                    alignas(8) uint16_t target[kMaxCount + 4];
                    // Neighbouring words differ, so a copy shifted by one pixel shows up. The last
                    // word is 0x1234 + 12 x 0x0421 = 0x43C0, so bit 15 stays clear and no source
                    // word equals the guard.
                    for (size_t i = 0; i < std::size(source); ++i) source[i] = static_cast<uint16_t>(0x1234 + 0x0421 * i);
                    std::fill(std::begin(target), std::end(target), kGuard);
                    copy(target + 1 + targetOffset, source + sourceOffset, count);
                    for (size_t i = 0; i < std::size(target); ++i) {
                        const size_t first = 1 + targetOffset;
                        if (i >= first && i < first + count) {
                            ASSERT_EQ(target[i], expected(source[sourceOffset + i - first])) << "pixel " << i - first;
                        } else {
                            ASSERT_EQ(target[i], kGuard) << "word " << i << " outside the copy changed";
                        }
                    }
                }
            }
        }
    }
};

TEST_F(PixelCopyTest, CopyPixelsAtEveryAlignment) {
    CheckAllAlignments(CopyPixels, [](uint16_t s) { return s; });
}

TEST_F(PixelCopyTest, CopyPixelsBlockAtEveryAlignment) {
    CheckAllAlignments(CopyPixelsBlock, [](uint16_t s) { return s; });
}

TEST_F(PixelCopyTest, CopyPixels555To565ConvertsEachPixelOfEachPair) {
    // The first source word, 0x1234, holds the channels 4, 17, 20 and must arrive as 0x2454.
    CheckAllAlignments(CopyPixels555To565, [](uint16_t s) { return ConvertColor555To565(s); });
}

TEST_F(PixelCopyTest, CopyPixels565To555ConvertsEachPixelOfEachPair) {
    // Read as 565, 0x1234 has its lowest green bit set, which the conversion must drop: the result
    // is 0x0914.
    CheckAllAlignments(CopyPixels565To555, [](uint16_t s) { return ConvertColor565To555(s); });
}

/// An item-art record: width, height, row starts, then per row its runs {skip, count, pixels} and an end run.
std::vector<uint8_t> ArtRecord(uint16_t width, const std::vector<uint16_t>& rowStarts,
                               const std::vector<uint16_t>& runWords) {
    // The height is the number of row starts, and each start counts words from the end of the row
    // table, so a row's runs begin at word 4 + height + start.
    std::vector<uint16_t> words = {0, 0, width, static_cast<uint16_t>(rowStarts.size())};
    words.insert(words.end(), rowStarts.begin(), rowStarts.end());
    words.insert(words.end(), runWords.begin(), runWords.end());
    std::vector<uint8_t> bytes(words.size() * 2);
    for (size_t i = 0; i < words.size(); ++i) {
        // Low byte first, whatever the byte order of the host; WordAt reads it back the same way.
        bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    return bytes;
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t wordIndex) {
    return static_cast<uint16_t>(bytes[2 * wordIndex] | (bytes[2 * wordIndex + 1] << 8));
}

TEST(Colors, ConvertArtImageTo565ConvertsSharedRowsOnce) {
    // Rows 0 and 2 share their runs; row 1 has two runs. Run data starts at word 4 + 3 = 7.
    const std::vector<uint16_t> runs = {
        1, 2, 0x03E0, 0x7C00, 0, 0,           // row 0 (and 2): skip 1, two pixels, end
        0, 1, 0x001F, 2, 1, 0x7FFF, 0, 0,  // row 1
    };
    std::vector<uint8_t> image = ArtRecord(4, {0, 6, 0}, runs);
    // The conversion works in place, so visiting the shared row again would take 0x07C0 for a 555
    // word and turn it into 0x0F80.
    ASSERT_TRUE(ConvertArtImageTo565(image.data(), image.size()));
    EXPECT_EQ(WordAt(image, 9), 0x07C0) << "converted once, not twice";
    EXPECT_EQ(WordAt(image, 10), 0xF800);
    EXPECT_EQ(WordAt(image, 15), 0x001F);
    EXPECT_EQ(WordAt(image, 18), 0xFFDF);
    EXPECT_EQ(WordAt(image, 7), 1) << "skip words stay";
    EXPECT_EQ(WordAt(image, 8), 2) << "count words stay";
}

TEST(Colors, ConvertArtImageTo565StopsAtTheEndOfATruncatedRecord) {
    const std::vector<uint16_t> runs = {0, 40, 0x03E0, 0x03E0};  // claims 40 pixels, holds 2
    std::vector<uint8_t> image = ArtRecord(40, {0}, runs);
    // The cut-off run does not make the call fail, since the header and row table are complete.
    // With one row the runs start at word 5, so word 7 is the first pixel.
    EXPECT_TRUE(ConvertArtImageTo565(image.data(), image.size()));
    EXPECT_EQ(WordAt(image, 7), 0x03E0) << "a run that does not fit is left alone";

    std::vector<uint8_t> noRowTable = ArtRecord(4, {}, {});
    // Byte 6 is the low byte of the height word.
    noRowTable[6] = 50;  // height 50 with no row table behind it
    EXPECT_FALSE(ConvertArtImageTo565(noRowTable.data(), noRowTable.size()));
    // Five bytes do not even hold the four header words.
    EXPECT_FALSE(ConvertArtImageTo565(image.data(), 5));
}

TEST(Colors, PartialHueCopySpanHuesOnlyGreyPixels) {
    const uint16_t source[] = {0, 0x7C00, 0x4210, 0x0421, 0x1234};
    uint16_t target[] = {0x1111, 0x1111, 0x1111, 0x1111, 0x1111};
    // Grey means three equal channels: 0x4210 is 16, 16, 16 and takes level 16 of hue 7, while
    // 0x1234 is 4, 17, 20 and is copied as it stands.
    PartialHueCopySpan(target, source, 5, 7);
    EXPECT_EQ(target[0], 0x1111) << "a zero source pixel leaves the target";
    EXPECT_EQ(target[1], 0x7C00);
    EXPECT_EQ(target[2], GetHueColor(7, 16));
    EXPECT_EQ(target[3], GetHueColor(7, 1));
    EXPECT_EQ(target[4], 0x1234);
}

}  // namespace
