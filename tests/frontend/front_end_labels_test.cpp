// The sample install as a newcomer reads it: every button of the front end carries what it does in its art,
// the splash and the main menu's picture a title, the options window's tabs their pages' names and the
// status sheet its captions - read back from the arts' own pixels, letter by letter, against the 5 x 7
// pattern the sample draws its words with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "frontend_fixture.h"
#include "glyph_pattern.h"
#include "game_windows/menu_bar.h"
#include "render/text/gump_art.h"

namespace {

using namespace FrontEndTest;

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
constexpr uint16_t kWhite = Rgb(31, 31, 31);
constexpr uint16_t kMessageButtonLetters = Rgb(29, 30, 27);

/// A part of an art: columns left to right - 1, rows top to bottom - 1.
struct Region {
    int left;
    int top;
    int right;
    int bottom;
};

/// The whole art.
Region WholeArt(int32_t art) {
    int width = 0;
    int height = 0;
    GetGumpArtSize(art, &width, &height);
    return {0, 0, width, height};
}

/// The words drawn in one colour into a part of an art: the pixels of that colour, taken as cells of the
/// pattern (5 columns and a gap, 7 rows, at the scale their height gives) and matched to its characters.
/// Empty when the colour forms no text there.
std::string ReadWords(int32_t art, uint16_t colour, Region region) {
    int left = region.right;
    int top = region.bottom;
    int right = -1;
    int bottom = -1;
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            if (GetGumpArtPixel(art, x, y) != colour) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Every character ends on the pattern's last row or above it, and a line of small letters starts two rows
    // down: the cells are counted up from the lowest stroke.
    const int scale = std::max(1, (bottom - top + 1) / 7);
    top = bottom - 7 * scale + 1;
    const auto on = [&](int x, int y) {
        const bool inside = x >= region.left && x < region.right && y >= region.top && y < region.bottom;
        return inside && GetGumpArtPixel(art, x, y) == colour;
    };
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

std::string ReadWords(int32_t art, uint16_t colour) { return ReadWords(art, colour, WholeArt(art)); }

/// The text drawn in one colour into an art in lines one under the other, read line by line and joined by
/// spaces, a line that ends in a hyphen joined to the next without it.
std::string ReadLines(int32_t art, uint16_t colour) {
    const Region whole = WholeArt(art);
    std::string text;
    int lineTop = -1;
    for (int y = whole.top; y <= whole.bottom; ++y) {
        bool inked = false;
        for (int x = whole.left; x < whole.right && y < whole.bottom && !inked; ++x)
            inked = GetGumpArtPixel(art, x, y) == colour;
        if (inked && lineTop < 0) lineTop = y;
        if (inked || lineTop < 0) continue;
        const std::string line = ReadWords(art, colour, {whole.left, lineTop, whole.right, y});
        lineTop = -1;
        if (!text.empty() && text.back() == '-')
            text.pop_back();
        else if (!text.empty())
            text += ' ';
        text += line.empty() ? "?" : line;
    }
    return text;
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
        // The shard window: the sorts and the last shard (Back and Next are arrows, below).
        {2363, kWhite, "Sort: zone"},      {2366, kWhite, "Sort: load"},  {2369, kWhite, "Sort: ping"},
        {5608, kWhite, "Last shard"},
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

// The options window's tabs name their pages as the headings do, and the status sheet names each value, the
// extended ones too, in words.
TEST_F(FrontEndLabels, TheOptionsTabsAndTheStatusCaptionsAreWords) {
    const uint16_t tabInk = Rgb(3, 2, 1);
    // Each page's tab, current and not (225, 227 and 236, the current tabs of pages 5, 6 and 4, are the item
    // property window's collapsed pictures as well: they name their pages below that window's badge).
    const struct {
        int32_t art;
        const char* page;
    } tabs[] = {{217, "Sound and Music"}, {218, "Sound and Music"}, {219, "Colours"}, {220, "Colours"},
                {223, "Fonts"},           {224, "Fonts"},           {237, "Macros"},  {226, "Display"},
                {228, "Many rows"},       {229, "Interface"},       {230, "Interface"}, {231, "Misc"},
                {232, "Misc"},            {234, "Filter and Ignore"}, {235, "Filter and Ignore"},
                {236, "Macros"},          {225, "Display"},         {227, "Many rows"}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.art);
        EXPECT_EQ(ReadLines(tab.art, tabInk), tab.page);
    }
    // The sheet's captions left of their values (the column of the last letter and the top row); each
    // extended value has its own word.
    const uint16_t captionInk = Rgb(9, 5, 2);
    const struct {
        int right;
        int top;
        const char* words;
    } captions[] = {{71, 166, "Attack"}, {143, 166, "Focus"},   {236, 166, "Valour"},
                    {311, 110, "Evasion"}, {311, 166, "Parry"}, {396, 82, "Aim"},
                    {396, 110, "Vigour"},  {396, 138, "Resolve"}, {396, 166, "Wisdom"},
                    {71, 82, "Str"},       {236, 82, "Stat cap"}};
    for (const auto& caption : captions) {
        SCOPED_TRACE(caption.words);
        EXPECT_EQ(ReadWords(10860, captionInk, {caption.right - 60, caption.top, caption.right + 1, caption.top + 7}),
                  caption.words);
    }
}

// Back and Next (up, pressed and hover faces) are the menu bar's toggle in the world as well, where a word
// would read wrong: each shows a white arrow pointing its way, its tip one or two rows high and its far end
// taller, and fits the toggle's spot at (5, 3) of the collapsed bar.
TEST_F(FrontEndLabels, BackAndNextAreArrowsThatPointTheirWayAndFitTheMenuBarToggle) {
    for (int32_t art = 5537; art <= 5542; ++art) {
        SCOPED_TRACE(art);
        const bool back = art < 5540;
        int width = 0;
        int height = 0;
        GetGumpArtSize(art, &width, &height);
        EXPECT_LE(width, CGumpMenuBar::kCollapsedWidth - 5);
        EXPECT_LE(height, CGumpMenuBar::kBarHeight - 3);
        // The white pixels of each column, and the outermost columns that hold any.
        std::vector<int> inked(static_cast<size_t>(std::max(width, 0)), 0);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) inked[static_cast<size_t>(x)] += GetGumpArtPixel(art, x, y) == kWhite;
        const auto first = std::find_if(inked.begin(), inked.end(), [](int n) { return n > 0; });
        const auto last = std::find_if(inked.rbegin(), inked.rend(), [](int n) { return n > 0; });
        ASSERT_NE(first, inked.end()) << "no arrow";
        const int tip = back ? *first : *last;
        const int tail = back ? *last : *first;
        EXPECT_LE(tip, 2);
        EXPECT_GT(tail, tip);
    }
}

}  // namespace
