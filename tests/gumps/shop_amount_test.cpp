// The shop windows' amount check (a table of texts) and the three-piece bar on small arts: where each
// piece lands for a long span, a span shorter than the caps, the clip and a missing piece.
#include "gumps/shop_amount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gump_fixture.h"

namespace {

using namespace GumpTest;

TEST(IsDecimalText, OnlyThePlainFormOfANonZeroWholeNumberPasses) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"12", true},          {"-7", true},          {"2147483647", true}, {"-2147483648", true},
        {"0", false},          {"-0", false},         {"007", false},       {"+5", false},
        {" 5", false},         {"5 ", false},         {"5a", false},        {"", false},
        {"a5", false},         {"-", false},          {"2147483648", false}, {"-2147483649", false},
        {"99999999999999999999", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDecimalText(c.text), c.plain) << '"' << c.text << '"';
    // A number followed by a terminator inside the text is not the whole text.
    EXPECT_FALSE(IsDecimalText(std::string("12\0", 3)));
}

class HorizontalBar3 : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }

    static constexpr int kWidth = 140;
    static constexpr int kHeight = 6;
    static constexpr uint16_t kBack = 0x1234;

    void Draw(int x, int32_t art, const GumpRect& clip) {
        DrawHorizontalBar3(x, 1, art, pixels_.data(), kWidth, kHeight, clip);
    }
    uint16_t At(int x) const { return pixels_[static_cast<size_t>(2 * kWidth + x)]; }
    /// The row's colours from x on, as piece numbers: 0-2 for the bar's pieces, '.' for the background.
    std::string Row(int from, int to) const {
        std::string row;
        for (int x = from; x < to; ++x) {
            char c = '?';
            for (int piece = 0; piece < 3; ++piece)
                if (At(x) == PieceColour(piece)) c = static_cast<char>('0' + piece);
            if (At(x) == kBack) c = '.';
            row += c;
        }
        return row;
    }

    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(static_cast<size_t>(kWidth) * kHeight, kBack);
};

TEST_F(HorizontalBar3, MiddlesRunFromTheLeftCapAndTheRightCapIsDrawnLastOverThem) {
    // Clip x 20-118, span 100, bar at x 20: middles (each with a transparent last column) start at x + 8,
    // x + 18 ... x + 98; the right cap at x + 92 covers the last ones; column 119 is outside the clip.
    Draw(20, kBar3Base, GumpRect{20, 0, 119, kHeight});
    std::string expected = "..";
    expected += std::string(8, '0');
    for (int middle = 0; middle < 8; ++middle) expected += "111111111.";
    expected += "1111" + std::string(7, '2') + "...";
    EXPECT_EQ(Row(18, 122), expected);
}

TEST_F(HorizontalBar3, ASpanShorterThanTheCapsDrawsBothCapsTheRightOverTheLeft) {
    // Clip x 44-47, span 5, bar at x 40: the left cap at 40-47, the right cap at 40 + 5 - 8 = 37, ending
    // at 44 over the left one.
    Draw(40, kBar3Base, GumpRect{44, 0, 48, kHeight});
    EXPECT_EQ(Row(42, 50), "..2000..");
}

TEST_F(HorizontalBar3, APieceWithoutWidthDrawsNothing) {
    Draw(10, kStripWithoutMiddle, GumpRect{0, 0, kWidth, kHeight});
    EXPECT_EQ(Row(0, kWidth), std::string(kWidth, '.'));
}

}  // namespace
