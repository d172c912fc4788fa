// Tests of the hue table: "hues.mul" loading and repair, notoriety overrides, the hue search and colour
// texts.
#include "render/hues/hues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The low byte goes first, matching the little-endian order of the file. The parameter is 32 bits
// wide so that sums such as 0x0400 + entry pass without a cast, and bits above 15 are dropped.
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

/// Colour l of entry i in the test file: a pattern that never has bit 15 and is never 0, except for the
/// colours the tests plant.
uint16_t PatternColour(int entry, int level) {
    // The 32 levels of an entry are consecutive numbers before the OR, so their low five bits
    // differ and no two levels of one entry share a colour. Entry 0, level 3 gives 3 | 0x20 =
    // 0x23.
    return static_cast<uint16_t>(((entry * 7 + level) & 0x7FFF) | 0x20);
}

/// A hues file of `groups` groups; entry 0's colours 0-2 hold 0x0000, 0x8000 and 0x8123.
std::string MakeHuesFile(int groups = kHueGroupCount) {
    std::string out;
    for (int group = 0; group < groups; ++group) {
        out += std::string("\x12\x34\x56\x78", 4);  // header, skipped
        for (int k = 0; k < 8; ++k) {
            const int entry = group * 8 + k;
            for (int level = 0; level < 32; ++level) {
                uint16_t colour = PatternColour(entry, level);
                if (entry == 0 && level < 3) colour = (uint16_t[]){0x0000, 0x8000, 0x8123}[level];
                Put16(out, colour);
            }
            // Entry 1 gets zero here so that a test can see these two fields stay 0 while zero
            // colours are repaired to 1.
            Put16(out, entry == 1 ? 0 : 0x0400 + entry);  // start colour
            Put16(out, entry == 1 ? 0 : 0x0800 + entry);  // end colour
            std::string name = "hue " + std::to_string(entry);
            // Padding to 20 bytes fixes the entry at 64 + 2 + 2 + 20 = 88 bytes and a group at 4 +
            // 8 x 88 = 708. The longest name, "hue 2999", still leaves room for its terminator.
            name.resize(20, '\0');
            out += name;
        }
    }
    return out;
}

// Gives each test its own working directory and a restarted FileManager, and puts the global hue
// tables back afterwards, because loading and the tests themselves write to them.
class HuesTest : public testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").c_str(), 1);
        SetCommandLineArgs(std::vector<std::string>{"client"});
        FileManager::shutdown();
        FileManager::init();
        // Loading with overrides changes this table in place, so its defaults are kept for
        // TearDown.
        std::memcpy(savedNotoriety_, NotorietyHueTable, sizeof(savedNotoriety_));
    }
    void TearDown() override {
        std::memset(g_hueTable, 0, sizeof(g_hueTable));
        std::memcpy(NotorietyHueTable, savedNotoriety_, sizeof(savedNotoriety_));
        std::memset(g_notorietyHueOverrides, 0, sizeof(g_notorietyHueOverrides));
        FileManager::shutdown();
        // TearDown runs before the fixture's members are destroyed, so the process has left the
        // temporary directory by the time dir_ goes away.
        fs::current_path(savedCwd_);
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    // Both copies take their byte count from this array, so its length and element type must
    // follow NotorietyHueTable.
    int32_t savedNotoriety_[8] = {};
};

TEST_F(HuesTest, LoadsEveryGroupAndRepairsTransparentColours) {
    const std::string file = MakeHuesFile();
    ASSERT_EQ(file.size(), 265500u);
    dir_.WriteFile("hues.mul", file);
    LoadHues();

    EXPECT_EQ(g_hueTable[0].colours[0], 0x0001) << "0x0000 reads back as 1";
    EXPECT_EQ(g_hueTable[0].colours[1], 0x0001) << "0x8000 reads back as 1";
    EXPECT_EQ(g_hueTable[0].colours[2], 0x0001) << "any colour with bit 15 becomes 1";
    EXPECT_EQ(g_hueTable[0].colours[3], PatternColour(0, 3));
    // Entries 7, 8 and 9 straddle the first group boundary, where a wrongly skipped 4-byte header
    // would shift everything after it.
    for (int entry : {7, 8, 9, 1234, kHueCount - 1}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(g_hueTable[entry].colours[31], PatternColour(entry, 31));
        EXPECT_EQ(g_hueTable[entry].startColor, 0x0400 + entry);
        EXPECT_EQ(g_hueTable[entry].endColor, 0x0800 + entry);
        EXPECT_EQ(std::string(g_hueTable[entry].name), "hue " + std::to_string(entry));
    }
    EXPECT_EQ(g_hueTable[1].startColor, 0) << "start and end colours are not repaired";
    EXPECT_EQ(GetHueColor(1233, 31), PatternColour(1233, 31)) << "hue 1234 draws with entry 1233";
    EXPECT_EQ(GetHueColor(kHueCount, 5), GetHueColor(0, 5)) << "an index past the table uses entry 0";
    // Two rules in one call: index -1 falls back to entry 0, and level 37 becomes 37 - 32 = 5.
    EXPECT_EQ(GetHueColor(-1, 37), GetHueColor(0, 5)) << "levels wrap at 32";
    EXPECT_EQ(HueGroupBreaks, (std::vector<int>{0, 7, 14, 21, 28, 35, 43, 50}));
}

TEST_F(HuesTest, ShortAndMissingFilesLeaveNearBlackHues) {
    // Two whole groups, then entry 16's colours and start colour only.
    const std::string file = MakeHuesFile(3).substr(0, 2 * kHueGroupSize + 4 + 64 + 2);
    dir_.WriteFile("hues.mul", file);
    LoadHues();
    EXPECT_EQ(g_hueTable[15].colours[4], PatternColour(15, 4));
    EXPECT_EQ(g_hueTable[15].endColor, 0x0800 + 15);
    EXPECT_EQ(g_hueTable[16].colours[4], PatternColour(16, 4));
    EXPECT_EQ(g_hueTable[16].startColor, 0x0400 + 16);
    // The file ends just before this field. What was read of a cut entry is kept and the rest
    // reads as zero.
    EXPECT_EQ(g_hueTable[16].endColor, 0);
    // Entries the file never reached have zero colours, which the repair turns into 1. Their start
    // and end colours are not repaired and stay 0.
    for (int entry : {17, 2999}) {
        for (uint16_t colour : g_hueTable[entry].colours)
            ASSERT_EQ(colour, 1) << entry;
        EXPECT_EQ(g_hueTable[entry].startColor | g_hueTable[entry].endColor, 0);
    }

    // The table still holds the previous load, so this also proves that a missing file does not
    // leave old hues behind.
    fs::remove(dir_.Path() / "hues.mul");
    LoadHues();
    for (const HueEntry& entry : g_hueTable)
        for (uint16_t colour : entry.colours)
            ASSERT_EQ(colour, 1);
}

TEST_F(HuesTest, NotorietyOverridesApplyOnce) {
    dir_.WriteFile("hues.mul", MakeHuesFile());
    // A negative override names a hue directly, while a positive one is a colour to be matched
    // with an entry.
    g_notorietyHueOverrides[1] = -5;                // hue 5
    g_notorietyHueOverrides[3] = 0x0800 + 600 + 0;  // the end colour of entry 600
    LoadHues();
    EXPECT_EQ(NotorietyHueTable[0], 0);
    EXPECT_EQ(NotorietyHueTable[1], 5);
    EXPECT_EQ(NotorietyHueTable[2], 63) << "no override keeps the default";
    EXPECT_EQ(NotorietyHueTable[3], 600);
    // A used override is cleared. If it stayed, the second load below would put 5 back over the 89
    // set by hand.
    EXPECT_EQ(g_notorietyHueOverrides[1], 0);
    EXPECT_EQ(g_notorietyHueOverrides[3], 0);
    NotorietyHueTable[1] = 89;
    LoadHues();
    EXPECT_EQ(NotorietyHueTable[1], 89) << "a second load changes nothing";
}

TEST_F(HuesTest, FindClosestHueSearchesEntriesOneToAThousand) {
    std::memset(g_hueTable, 0, sizeof(g_hueTable));
    EXPECT_EQ(FindClosestHue(0), 0) << "no entry in use";
    g_hueTable[0].endColor = 0x294A;     // (10, 10, 10) but entry 0 is not searched
    g_hueTable[1001].endColor = 0x294B;  // nor are entries past 1000
    g_hueTable[5].endColor = 0x294C;     // (10, 10, 12)
    g_hueTable[3].endColor = 0x294A;     // (10, 10, 10)
    // Blue 11 lies one step from both entry 3 (blue 10) and entry 5 (blue 12). Entry 1001 matches
    // exactly but is out of range.
    EXPECT_EQ(FindClosestHue(0x294B), 3) << "equal distances: the lower number";
    EXPECT_EQ(FindClosestHue(0x294C), 5);
    // One nonzero start or end colour is enough to count as in use. Wholly zero entries are
    // skipped, otherwise entry 1 would win the search for black.
    g_hueTable[9].startColor = 0x7FFF;  // in use, with a black end colour
    EXPECT_EQ(FindClosestHue(0x0000), 9);
    // Only end colours are compared: entry 9 starts white but ends black, so the dark grey of
    // entry 5 is nearer to white.
    EXPECT_EQ(FindClosestHue(0x7FFF), 5);
}

TEST_F(HuesTest, ToolsFillWriteAndDumpTheTable) {
    GenerateHslHues();
    // Each channel loses its low three bits: 48 >> 3 = 6 and 2 >> 3 = 0, so the colour is 6 << 10
    // = 0x1800.
    EXPECT_EQ(g_hueTable[1].startColor, 0x1800) << "angle 0, saturation 0.9, lightness 0.1: (48, 2, 2)";
    EXPECT_EQ(g_hueTable[1].endColor, 0x6021) << "lightness 0.4: (194, 10, 10)";
    EXPECT_EQ(std::string(g_hueTable[1].name), "Hue (6144->24609)");
    EXPECT_EQ(g_hueTable[1000].startColor, 0x0C63) << "the last row is grey";
    EXPECT_EQ(g_hueTable[1000].endColor, 0x6739);
    EXPECT_EQ(g_hueTable[1001].startColor, 0);

    dir_.WriteFile("skinhue.txt", "(200,100,50)\n(0,0,0)\n(10,20,30)\n");
    LoadSkinHues();
    EXPECT_EQ(g_hueTable[1001].startColor, 1);
    EXPECT_EQ(g_hueTable[1001].endColor, 0x6586);
    EXPECT_EQ(std::string(g_hueTable[1001].name), "SkinHue #1001");
    EXPECT_EQ(std::string(g_hueTable[1002].name), "SkinHue #1002");
    // Three lines give two colours and breaks at 0 and 1, so the (0,0,0) line acts as a separator
    // and not as a skin colour.
    EXPECT_EQ(HueGroupBreaks, (std::vector<int>{0, 1}));
    EXPECT_EQ(SkinHueColours.size(), 2u);

    const uint8_t skins[20][3] = {{200, 150, 120}};
    BuildSkinHuePalette(2000, skins);
    EXPECT_EQ(std::string(g_hueTable[2900].name), "SKIN");
    EXPECT_EQ(g_hueTable[2900].endColor, g_hueTable[2000].endColor);
    // Without this check the comparison above would also pass on two empty entries.
    EXPECT_NE(g_hueTable[2000].endColor, 0);

    // The dump is a hues file the loader reads back unchanged (after the loader's colour repair).
    dir_.WriteFile("hues.mul", MakeHuesFile());
    LoadHues();
    // Makes the table differ from the hues.mul on disk, so reading the old file again would fail
    // the comparison. Red never falls below 1 along this gradient, so the loader has nothing to
    // repair.
    SetHueGradient(9, 0x0421, 0x7C00, "nine");
    DumpHueTable();
    const std::string dump = TestSupport::ReadFile(dir_.Path() / "huedump.mul");
    ASSERT_EQ(dump.size(), 265500u);
    HueEntry before[kHueCount];
    std::memcpy(before, g_hueTable, sizeof(before));
    dir_.WriteFile("hues.mul", dump);
    LoadHues();
    EXPECT_EQ(std::memcmp(before, g_hueTable, sizeof(before)), 0);

    // A group written in place lands in the table and in the file at group x 708.
    uint8_t entries[8][kHueEntryFileSize] = {};
    entries[3][0] = 0x34;
    entries[3][1] = 0x12;
    // The name starts after 64 bytes of colours and two 2-byte fields, at offset 68. The zeroed
    // array supplies the terminator.
    std::memcpy(entries[3] + 68, "written", 7);
    WriteHueGroup(374, 0xAABBCCDD, entries);
    EXPECT_EQ(g_hueTable[374 * 8 + 3].colours[0], 0x1234);
    const std::string file = TestSupport::ReadFile(dir_.Path() / "hues.mul");
    ASSERT_EQ(file.size(), 265500u);
    EXPECT_EQ(file.substr(374 * 708, 4), std::string("\xDD\xCC\xBB\xAA", 4));
    // Group 374 is the last one, and its entry 3 has its name at 264792 + 4 + 264 + 68 = 265128.
    EXPECT_EQ(file.substr(374 * 708 + 4 + 3 * 88 + 68, 7), "written");
}

TEST(ParseColorValue, HexDecimalAndNegativeTexts) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Decimal and hex texts are both 24-bit RGB cut to five bits per channel: 0xFF8000 gives 31 <<
    // 10 | 16 << 5 = 0x7E00. Short hex fills from the red end, so "#FF80" has blue 0, while
    // decimal 65280 (0xFF00) is pure green. Negative numbers come back unchanged.
    const Case cases[] = {
        {"#FF8000", 0x7E00},
        {"16744448", 0x7E00},
        {"#ff8000", 0x7E00},
        {"#FFFFFF", 0x7FFF},
        {"-5", -5},
        {"#zz", 0},
        {"#FF80", 0x7E00},
        {"#", 0},
        {"", 0},
        {"abc", 0},
        {"255", 0x001F},
        {"12abc", 0x0001},
        {"65280", 0x03E0},
        {"#0000F8", 0x001F},
        {"-0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColorValue(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ParseColorValue(nullptr), 0);
    EXPECT_EQ(HexDigitValue('b'), 11);
    EXPECT_EQ(HexDigitValue('G'), 0);
}

TEST(HueTools, GradientsAndColourConversions) {
    SetHueGradient(42, 0x0000, 0x7FFF, "a name that is longer than twenty bytes");
    EXPECT_EQ(g_hueTable[42].colours[0], 0x0000);
    // Levels advance by 1/32 of the distance. White's channels are 31 x 8 = 248, so level 16 has
    // 124, stored as 15, and level 31 has 240, stored as 30.
    EXPECT_EQ(g_hueTable[42].colours[16], 0x3DEF) << "124 per channel";
    EXPECT_EQ(g_hueTable[42].colours[31], 0x7BDE) << "one step short of the end: 240 per channel";
    // The cut name fills all 20 bytes and has no terminator, so the length must be passed when
    // reading it.
    EXPECT_EQ(std::string(g_hueTable[42].name, 20), "a name that is longe");
    EXPECT_EQ(g_hueTable[42].endColor, 0x7FFF);
    // This test does not use the HuesTest fixture, so it has to clear its own entry.
    std::memset(&g_hueTable[42], 0, sizeof(HueEntry));

    double h = 0, s = 0, l = 0;
    RgbToHsl(255, 0, 0, &h, &s, &l);
    EXPECT_DOUBLE_EQ(h, 0.0);
    EXPECT_DOUBLE_EQ(s, 1.0);
    int r = 0, g = 0, b = 0;
    HslToRgb(h, s, l, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    RgbToHsl(0, 128, 0, &h, &s, &l);
    EXPECT_DOUBLE_EQ(h, 120.0);
    HslToRgb(240.0, 1.0, 0.25, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 128);
    // With saturation 0 the hue angle has no effect and the channels are equal.
    HslToRgb(77.0, 0.0, 0.5, &r, &g, &b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 128);

    // The ramp rises over 0-60 degrees, stays at the top to 180, falls to the bottom by 240 and
    // stays there. Thus 30 gives 30 / 60 = 0.5, and -150 becomes 210, which gives (240 - 210) / 60
    // = 0.5.
    EXPECT_DOUBLE_EQ(HueRampChannel(0.0, 1.0, 30.0), 0.5);
    EXPECT_DOUBLE_EQ(HueRampChannel(0.0, 1.0, 390.0), 0.5) << "brought into 0-360 by one step";
    EXPECT_DOUBLE_EQ(HueRampChannel(0.0, 1.0, -200.0), 1.0);
    EXPECT_DOUBLE_EQ(HueRampChannel(0.0, 1.0, -150.0), 0.5);
    EXPECT_DOUBLE_EQ(HueRampChannel(0.0, 1.0, 300.0), 0.0);
    EXPECT_DOUBLE_EQ(SnapToZero(1e-9, 1e-6), 0.0);
    // The limit applies to the magnitude; a signed comparison would turn every negative value into
    // 0.
    EXPECT_DOUBLE_EQ(SnapToZero(-0.5, 1e-6), -0.5);
}

}  // namespace
