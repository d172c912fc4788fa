// The sample install's front end as a newcomer reads it: every button of the front end carries what it does
// in its art, and the splash and the main menu's picture a title - read back from the arts' own pixels,
// letter by letter, against the 5 x 7 pattern the sample draws its words with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "glyph_pattern.h"
#include "render/text/gump_art.h"

namespace {

using namespace FrontEndTest;

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
constexpr uint16_t kWhite = Rgb(31, 31, 31);
constexpr uint16_t kMessageButtonLetters = Rgb(29, 30, 27);

/// The words drawn in one colour into an art: the pixels of that colour, taken as cells of the pattern (5
/// columns and a gap, 7 rows, at the scale their height gives) and matched to its characters. Empty when
/// the colour forms no text.
std::string ReadWords(int32_t art, uint16_t colour) {
    int width = 0;
    int height = 0;
    GetGumpArtSize(art, &width, &height);
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetGumpArtPixel(art, x, y) != colour) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const int scale = (bottom - top + 1) / 7;
    if (scale <= 0) return {};
    const auto on = [&](int x, int y) { return GetGumpArtPixel(art, x, y) == colour; };
    // A letter may leave its first columns empty: the cells start up to four columns before the first stroke.
    for (int shift = 0; shift < 5; ++shift) {
        const int start = left - shift * scale;
        std::string words;
        bool known = true;
        for (int cell = start; cell <= right && known; cell += 6 * scale) {
            uint8_t columns[5] = {};
            for (int column = 0; column < 5; ++column)
                for (int row = 0; row < 7; ++row)
                    if (on(cell + column * scale, top + row * scale)) columns[column] |= static_cast<uint8_t>(1 << row);
            known = false;
            for (int c = 32; c <= 126 && !known; ++c) {
                if (std::equal(columns, columns + 5, SampleData::kGlyphPattern5x7[c - 32])) {
                    words += static_cast<char>(c);
                    known = true;
                }
            }
        }
        if (known) return words;
    }
    return {};
}

class FrontEndLabels : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
};

TEST_F(FrontEndLabels, EveryButtonSaysWhatItDoesAndThePicturesCarryATitle) {
    const struct {
        int32_t art;
        uint16_t colour;
        const char* words;
    } cases[] = {
        // The account window: login (up, down, hover), the page buttons, quit, intro, credits, rating board.
        {1485, kWhite, "Log in"},          {1484, kWhite, "Log in"},      {1483, kWhite, "Log in"},
        {1479, kWhite, "Home page"},       {1482, kWhite, "Quit"},        {1476, kWhite, "Account"},
        {1491, kWhite, "Support"},         {1494, kWhite, "Intro"},       {1488, kWhite, "Credits"},
        {9013, kWhite, "Rating"},
        // The shard window: the sorts, the last shard, Back and Next.
        {2363, kWhite, "Sort: zone"},      {2366, kWhite, "Sort: load"},  {2369, kWhite, "Sort: ping"},
        {5608, kWhite, "Last shard"},      {5537, kWhite, "Back"},        {5540, kWhite, "Next"},
        // The character window and its dialogs: New, Delete, the play dialog's and the delete dialog's
        // buttons, the question boxes'.
        {5533, kWhite, "New"},             {5530, kWhite, "Delete"},      {1147, kWhite, "OK"},
        {1144, kWhite, "Cancel"},          {1150, kMessageButtonLetters, "Cancel"},
        {2074, kWhite, "OK"},              {2071, kWhite, "No"},
        // Titles, not numbers: the splash and the main menu's picture.
        {333, kWhite, "Veloria Online"},   {336, kWhite, "Veloria Online"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.art);
        EXPECT_EQ(ReadWords(c.art, c.colour), c.words);
    }
}

}  // namespace
