// Tests of lighting: the light files, the rules for sources, and both passes against a per-pixel reference.
#include "render/lighting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/light_level.h"
#include "render/render_boundary.h"
#include "render/render_options.h"
#include "render/shade_table.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(LightRules, AmbientDarknessOfBothPasses) {
    // Without dark nights both passes take the global level less the personal one, floored at 0:
    // 31 less 0 is 31 and 10 less 20 is 0. With dark nights they part: level 12 without personal
    // light is 12 in the plain pass and 30 in the coloured one. A ghost gets 0 even at level 20.
    const struct {
        int32_t global, personal;
        bool darkNights, ghost;
        int32_t plain, coloured;
    } cases[] = {
        {0, 0, false, false, 0, 0},  {31, 0, false, false, 31, 31}, {20, 0, true, false, 24, 30},
        {13, 8, true, false, 10, 5}, {12, 0, true, false, 12, 30},  {13, 20, true, false, 0, 0},
        {20, 0, true, true, 0, 0},   {10, 20, false, false, 0, 0},  {14, 1, true, false, 24, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.global << " " << c.personal << " " << c.darkNights);
        EXPECT_EQ(PlainAmbientDarkness(c.global, c.personal, c.darkNights, c.ghost), c.plain);
        EXPECT_EQ(ColoredAmbientDarkness(c.global, c.personal, c.darkNights, c.ghost), c.coloured);
    }
}

TEST(LightRules, CurvesAndColourVariants) {
    // The first argument picks the curve and the second is the strength. Curve 6 drops from 30 at
    // strength 24 to 18 at 25, so a curve can't be replaced by a rising formula.
    EXPECT_EQ(LightCurve(6, 24), 30);
    EXPECT_EQ(LightCurve(6, 25), 18);
    EXPECT_EQ(LightCurve(3, 31), 27);
    EXPECT_EQ(LightCurve(1, 13), 30);
    EXPECT_EQ(LightCurve(4, 100), 28) << "strengths beyond the curve read its last entry";
    // A negative strength must not index in front of the curve; it reads as 0.
    EXPECT_EQ(LightCurve(5, -3), 0);
    // Each code takes its own loss from each channel. Code 10 at strength 20 takes 20 / 4 = 5 from
    // red and green and 20 from blue, leaving 26, 26 and 11. Code 30 at 13 reads 30 from curve 1
    // and takes 30 from red and 15 from green. Results stay in 0 to 31: strength 40 ends at 0, and
    // -5 can't rise above 31.
    const struct {
        int32_t colour, strength;
        uint8_t red, green, blue;  // from 31, 31, 31
    } cases[] = {{1, 20, 31, 25, 31},  {2, 20, 21, 21, 11},  {6, 30, 24, 31, 5},  {10, 20, 26, 26, 11},
                 {20, 20, 31, 11, 31}, {30, 13, 1, 16, 31},  {31, 31, 3, 17, 31}, {32, 20, 11, 31, 11},
                 {40, 20, 11, 31, 31}, {50, 20, 11, 11, 31}, {60, 31, 3, 3, 31},  {61, 31, 4, 4, 31},
                 {62, 31, 4, 4, 4},    {63, 24, 1, 1, 1},    {666, 40, 0, 0, 0},  {666, -5, 31, 31, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << " " << c.strength);
        // The function changes the channels in place, so each case starts again from 31.
        uint8_t r = 31, g = 31, b = 31;
        ApplyLightColour(c.colour, c.strength, &r, &g, &b);
        EXPECT_EQ(r, c.red);
        EXPECT_EQ(g, c.green);
        EXPECT_EQ(b, c.blue);
    }
}

TEST(LightRules, ShadeRowsTakeEachChannelThroughItsOwnDarkness) {
    // Shade row d keeps c x (32 - d) / 32 of a channel c; 0x5294 is 20 in every channel.
    const struct {
        const char* what;
        uint16_t pixel;
        uint8_t darkness[3];  // red, green, blue
        uint16_t shaded;      // the plain row
        uint16_t tinted;      // the tinted row: darkness less 16, 16, 26 first
    } cases[] = {
        {"darkness 0 keeps the colour and drops the top bit", 0xFFFF, {0, 0, 0}, 0x7FFF, 0x7FFF},
        {"each channel by its own darkness: 31 turns red off, 16 halves blue",
         0x7FFF,
         {31, 0, 16},
         0x03EF,
         0x43FF},
        {"darkness 8 leaves 15 of 20", 0x5294, {8, 8, 8}, 0x3DEF, 0x5294},
        {"full darkness tinted is 15, 15 and 5", 0x7FFF, {31, 31, 31}, 0x0000, 0x421A},
        {"tinting floors each channel at 0", 0x7FFF, {10, 20, 30}, 0x5561, 0x7F7B},
        {"darkness above 31 counts as 31", 0x7FFF, {200, 255, 32}, 0x0000, 0x421A},
    };
    constexpr int32_t kCount = static_cast<int32_t>(std::size(cases));
    // The cases side by side as one row, and one pixel more that the count leaves alone.
    std::vector<uint16_t> plain(kCount + 1, 0x1234);
    // One triple more than there are cases, to go with the extra pixel in both rows.
    uint8_t darkness[kCount + 1][3] = {};
    for (int32_t i = 0; i < kCount; ++i) {
        plain[i] = cases[i].pixel;
        std::memcpy(darkness[i], cases[i].darkness, 3);
    }
    // Copied before the plain pass runs, so both rows start from the unshaded pixels.
    std::vector<uint16_t> tinted = plain;
    // For red 31 at darkness 10 the plain row gives 31 x 22 / 32 = 21. The tinted row lowers the
    // darkness to 0 first and keeps 31.
    ApplyColoredShadeRow(plain.data(), darkness, kCount);
    ApplyTintedShadeRow(tinted.data(), darkness, kCount);
    for (int32_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(plain[i], cases[i].shaded);
        EXPECT_EQ(tinted[i], cases[i].tinted);
        EXPECT_EQ(std::memcmp(darkness[i], cases[i].darkness, 3), 0) << "the darkness is not changed";
    }
    // The extra pixel must keep its filler value, which shows that neither function writes past
    // the count.
    EXPECT_EQ(plain[kCount], 0x1234);
    EXPECT_EQ(tinted[kCount], 0x1234);
    // Shading the tinting case again would darken it; a count of 0 or less shades nothing.
    ApplyColoredShadeRow(plain.data() + 4, darkness + 4, 0);
    // A negative count must not be taken for a huge unsigned length.
    ApplyColoredShadeRow(plain.data() + 4, darkness + 4, -1);
    ApplyTintedShadeRow(tinted.data() + 4, darkness + 4, -1);
    EXPECT_EQ(plain[4], 0x5561);
    EXPECT_EQ(tinted[4], 0x7F7B);

    // A row longer than the tint's working chunk is tinted to its end, and not beyond.
    std::vector<uint16_t> longRow(151, 0x7FFF);
    uint8_t full[150][3];
    // Darkness 31 in all three channels leaves 15, 15 and 5 after the tint, so each pixel must
    // come out as 16, 16 and 26, which is 0x421A.
    std::memset(full, 31, sizeof full);
    ApplyTintedShadeRow(longRow.data(), full, 150);
    for (size_t i = 0; i < 150; ++i)
        ASSERT_EQ(longRow[i], 0x421A) << i;
    EXPECT_EQ(longRow[150], 0x7FFF);
}

// The colour rules as one switch per pixel, as the pass once applied them: the reference for the losses
// the pass now works out once per light.
void SwitchLightColour(int32_t colour, int32_t l, uint8_t* red, uint8_t* green, uint8_t* blue) {
    // Losses start at 0, so a channel that a case doesn't set keeps its value. The reference pixel
    // passes darkness in here, where a loss means more light.
    int32_t r = 0, g = 0, b = 0;
    switch (colour) {
        case 1:
            g = LightCurve(4, l);
            break;
        case 2:
            // Integer division rounds toward zero: strength 5 takes 2 from red and green and 5
            // from blue.
            r = l / 2, g = l / 2, b = l;
            break;
        case 6:
            r = LightCurve(5, l), b = LightCurve(4, l);
            break;
        case 10:
            r = l / 4, g = l / 4, b = l;
            break;
        case 20:
            g = l;
            break;
        case 30:
            // Green loses half of the curve's value, not the curve at half the strength: at 13 the
            // curve gives 30, so green loses 15.
            r = LightCurve(1, l), g = LightCurve(1, l) / 2;
            break;
        case 31:
            r = LightCurve(4, l), g = LightCurve(4, l) / 2;
            break;
        case 32:
            r = l, b = l;
            break;
        case 40:
            r = l;
            break;
        case 50:
            r = l, g = l;
            break;
        case 60:
            r = g = LightCurve(4, l);
            break;
        case 61:
            r = g = LightCurve(3, l);
            break;
        case 62:
            r = g = b = LightCurve(3, l);
            break;
        case 63:
            r = g = b = LightCurve(6, l);
            break;
        // Code 666 and any code not listed take the same loss from each channel, which gives a
        // light without colour.
        default:
            r = g = b = l;
            break;
    }
    *red = static_cast<uint8_t>(std::clamp(*red - r, 0, 31));
    *green = static_cast<uint8_t>(std::clamp(*green - g, 0, 31));
    *blue = static_cast<uint8_t>(std::clamp(*blue - b, 0, 31));
}

TEST(LightRules, ColourLossesMatchTheSwitchForEveryCodeAndStrength) {
    // Every listed code and its neighbours, and the default of a light without a colour.
    std::vector<int32_t> codes = {666};
    for (int32_t code = -1; code <= 70; ++code)
        codes.push_back(code);
    for (const int32_t code : codes) {
        // The range goes past the signed byte a light image can hold, so it also covers both ends
        // of the curves.
        for (int32_t l = -200; l <= 200; ++l) {
            // Starting at 0 and at 31 puts both clamps to use, and the values between show losses
            // that aren't cut off.
            for (const uint8_t start : {0, 9, 16, 31}) {
                uint8_t got[3] = {start, start, start};
                uint8_t want[3] = {start, start, start};
                ApplyLightColour(code, l, &got[0], &got[1], &got[2]);
                SwitchLightColour(code, l, &want[0], &want[1], &want[2]);
                // An assertion, so the first difference ends the test instead of reporting up to
                // 117,092 combinations.
                ASSERT_EQ(std::memcmp(got, want, 3), 0)
                    << "colour " << code << " strength " << l << " from " << int{start};
            }
        }
    }
}

// The shade rows by table lookup, a pixel at a time, as they were first written.
uint16_t TableShade(uint16_t p, const uint8_t* d, const int32_t* lower) {
    // One table row per channel. The darkness is capped at 31 before the tint is taken off: 200
    // becomes 31, then 31 - 16 = 15. Taking 16 off first would leave 184, which would cap to 31
    // and turn the channel black.
    int32_t level[3];
    for (int c = 0; c < 3; ++c)
        level[c] = std::clamp(std::min<int32_t>(d[c], 31) - lower[c], 0, 31);
    // Each channel is a 5-bit field, red highest. Bit 15 is not read, so it's clear in the result
    // whatever the source held.
    return static_cast<uint16_t>(kShadeTable[level[0]][(p >> 10) & 31] << 10 |
                                 kShadeTable[level[1]][(p >> 5) & 31] << 5 | kShadeTable[level[2]][p & 31]);
}

TEST(LightRules, ShadeRowsMatchTheTableLookupAtEveryLength) {
    // A fixed seed repeats the same pixels and darkness on each run, so a failing count and trial
    // can be reproduced.
    std::mt19937 random(79);
    const int32_t kPlain[3] = {0, 0, 0};
    // What the tinted row takes off the darkness of red, green and blue before the lookup; the
    // plain row takes off nothing.
    const int32_t kTint[3] = {16, 16, 26};
    // Count 0 must leave the single extra pixel alone. The run of lengths up to 70 brings up any
    // remainder that an implementation working in groups of pixels would have to finish.
    for (int32_t count = 0; count <= 70; ++count) {
        for (int trial = 0; trial < 4; ++trial) {
            SCOPED_TRACE(testing::Message() << "count " << count << " trial " << trial);
            // One pixel past the count, which neither row may touch; darkness mostly 0-40, at times far
            // above.
            std::vector<uint16_t> source(static_cast<size_t>(count) + 1);
            // Three bytes per pixel, the extra one included, so the view of triples below covers
            // the whole buffer.
            std::vector<uint8_t> darkness(3 * source.size());
            for (uint16_t& p : source)
                p = static_cast<uint16_t>(random());
            for (uint8_t& d : darkness)
                d = static_cast<uint8_t>(random() % 8 == 0 ? random() : random() % 41);
            // Views the flat bytes as red, green, blue triples without a copy. It stays valid
            // because the vector isn't resized while the view is in use.
            const auto* rows = reinterpret_cast<const uint8_t(*)[3]>(darkness.data());
            // Both functions read the same darkness one after the other; a change made by the
            // first would spoil the input of the second.
            const std::vector<uint8_t> darknessBefore = darkness;
            std::vector<uint16_t> plain = source;
            std::vector<uint16_t> tinted = source;
            ApplyColoredShadeRow(plain.data(), rows, count);
            ApplyTintedShadeRow(tinted.data(), rows, count);
            for (int32_t i = 0; i < count; ++i) {
                ASSERT_EQ(plain[i], TableShade(source[i], rows[i], kPlain)) << "plain pixel " << i;
                ASSERT_EQ(tinted[i], TableShade(source[i], rows[i], kTint)) << "tinted pixel " << i;
            }
            EXPECT_EQ(plain[count], source[count]);
            EXPECT_EQ(tinted[count], source[count]);
            EXPECT_EQ(darkness, darknessBefore);
        }
    }
}

TEST(LightRules, LightIdAndColourBySource) {
    // Each light goes through both rules, which can disagree. Byte 232 is image 1 in colour 232 -
    // 200 = 32 for the coloured rule, but no light, -1, for the plain one. With tile flag 0x10 the
    // coloured rule reads tile byte 9 instead of the light byte, while the plain rule called with
    // false keeps the light byte.
    const struct {
        const char* what;
        LightSourceView light;
        bool lit;
        int32_t id, colour;
        bool raised;
        int32_t plainId;
    } cases[] = {
        {"own byte", {.graphic = 100, .lightByte = 3}, true, 3, 666, false, 3},
        {"held: tile light field",
         {.graphic = 100, .lightByte = 3, .heldByOther = true, .tileLight = 5},
         true,
         5,
         666,
         false,
         5},
        {"later rule wins", {.graphic = 14740, .lightByte = 1}, true, 1, 31, false, 1},
        {"byte 232", {.graphic = 100, .lightByte = 232}, true, 1, 32, false, -1},
        {"byte 150", {.graphic = 100, .lightByte = 150}, false, 0, 0, false, -1},
        {"flag 0x10 takes byte 9",
         {.graphic = 100, .lightByte = 3, .tileFlags = 0x10, .tileByte9 = 7},
         true,
         7,
         666,
         false,
         3},
        {"flag 0x10 with 232",
         {.graphic = 100, .lightByte = 3, .tileFlags = 0x10, .tileByte9 = 232},
         false,
         0,
         0,
         false,
         3},
        {"raised", {.graphic = 42490, .lightByte = 9}, true, 2, 63, true, 9},
        {"fixed id", {.graphic = 15875, .lightByte = 9}, true, 2, 1, false, 9},
        {"41962", {.graphic = 41962, .lightByte = 9, .tileLight = 4}, true, 4, 666, false, 9},
        {"15911 range", {.graphic = 15920, .lightByte = 240}, true, 1, 31, false, -1},
        {"colour from byte", {.graphic = 100, .lightByte = 210}, true, 1, 10, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t id = 0, colour = 0;
        bool raised = false;
        ASSERT_EQ(ColoredLightRule(c.light, &id, &colour, &raised), c.lit);
        // The outputs are compared only for a lit source; for an unlit one the return value is
        // what counts.
        if (c.lit) {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(colour, c.colour);
            EXPECT_EQ(raised, c.raised);
        }
        EXPECT_EQ(PlainLightId(c.light, false), c.plainId);
    }
    const LightSourceView byte9{.lightByte = 3, .tileFlags = 0x10, .tileByte9 = 7};
    EXPECT_EQ(PlainLightId(byte9, true), 7) << "the dirty-rectangle rule reads byte 9";
}

// Saves the two globals that place a light on the view, and puts them back so a test can choose
// simple numbers for both.
class LightPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        savedK_ = FacetExtent;
        savedCorner_ = ViewCorner;
    }
    void TearDown() override {
        FacetExtent = savedK_;
        ViewCorner = savedCorner_;
    }
    int32_t savedK_ = 0;
    WorldPoint savedCorner_;
};

TEST_F(LightPlacement, ImageRectOfPlayersStaticsAndRaisedLights) {
    FacetExtent = 100;
    ViewCorner = {0, 0};
    // The column is 100 + 10 - 12 = 98 and 98 x 22 = 2156. A mobile's image starts half its width
    // to the left and one pixel right of that: 2156 - 32 + 1 = 2125.
    LightSourceView player{.x = 10, .y = 12, .z = 0, .holderIsMobile = true, .drawZ = 0};
    ClipRect r = LightImageRect(player, 64, 48, false);
    EXPECT_EQ(r.left, 2125);
    // The rectangle is half-open: right is 2125 + 64 = 2189, and its last pixel column is 2188.
    EXPECT_EQ(r.right - 1, 2188);
    EXPECT_EQ(r.top, 458);
    EXPECT_EQ(r.bottom - 1, 505);
    player.offsetX = 3;
    player.offsetY = -2;
    // z stays 0 while drawZ goes to 1, and the image moves up 4 pixels, so a mobile is placed by
    // the height it is drawn at. With the offsets and the view corner the rectangle starts at
    // 2028, 402.
    player.drawZ = 1;
    ViewCorner = {100, 50};
    r = LightImageRect(player, 64, 48, false);
    EXPECT_EQ(r.left, 2125 + 3 - 100);
    EXPECT_EQ(r.top, 458 - 2 - 4 - 50);

    ViewCorner = {0, 0};
    // Not held by a mobile, so the left edge is 2156 - 16 = 2140, without the extra pixel a mobile
    // gets.
    const LightSourceView lamp{.x = 10, .y = 12, .z = 5};
    r = LightImageRect(lamp, 32, 20, false);
    EXPECT_EQ(r.left, 98 * 22 - 16);
    EXPECT_EQ(r.top, 22 * 22 - 20 + 43 - 10 - 22);
    // A raised light is drawn 60 pixels higher than the same light unraised.
    EXPECT_EQ(LightImageRect(lamp, 32, 20, true).top, r.top - 60);
}

TEST(LightRules, CoverTestOfTheCellSouthEast) {
    const LightSourceView lamp{.z = 0};
    // The lamp is at z 0, so cover starts 5 above it and 4 is too low. Flag 0x4 exempts an item
    // but not land, and mobiles and hidden items don't cover at all.
    const struct {
        const char* what;
        CellItemView item;
        bool covered;
    } cases[] = {
        {"item at z 5", {.z = 5}, true},
        {"item at z 4", {.z = 4}, false},
        {"tile flag 0x4", {.z = 5, .tileFlags = 0x4}, false},
        {"land with flag 0x4", {.z = 5, .land = true, .tileFlags = 0x4}, true},
        {"mobile", {.z = 5, .mobile = true}, false},
        {"hidden", {.z = 5, .hidden = true}, false},
        {"roof 10 above", {.z = 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsLightCovered(lamp, {c.item}), c.covered);
    }
}

// The light files written to a data folder of the test's own.
class LightFilesTest : public ::testing::Test {
public:
    // The fields of one index record. On disk they take 12 bytes: two of 4 bytes, then two of 2.
    struct Entry {
        uint32_t offset, length;
        uint16_t width, height;
    };
    // The current folder and the arguments are set before the file manager is started again, so
    // that it starts in the test's own folder. The shutdown comes first because an earlier test
    // may have left it running.
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
    }
    // Lights are unloaded and the hooks reset before the file manager goes. The old folder is
    // restored last, and still ahead of the destruction of dir_, so the process isn't inside the
    // folder when its owner goes away.
    void TearDown() override {
        UnloadLights();
        GetRenderBoundary().Reset();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }
    // Writes the pair of files and loads them at once. It's public because WriteSceneLights,
    // outside the fixture, calls it too.
    void WriteLights(const std::vector<Entry>& entries, const std::string& data) {
        std::string index;
        for (const Entry& e : entries) {
            char bytes[12];
            // Fields are copied one at a time, so the record is packed whatever padding the struct
            // has.
            std::memcpy(bytes, &e.offset, 4);
            std::memcpy(bytes + 4, &e.length, 4);
            std::memcpy(bytes + 8, &e.width, 2);
            std::memcpy(bytes + 10, &e.height, 2);
            index.append(bytes, 12);
        }
        dir_.WriteFile("lightidx.mul", index);
        dir_.WriteFile("light.mul", data);
        // Loading must wait until both files are written.
        LoadLights();
    }

protected:
    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(LightFilesTest, EntriesAreUsedOnlyInsideTheirLengthAndTheFile) {
    // The data is 8 bytes long. Entry 0 needs 3 x 2 = 6 and has them; entry 2 would run from 4 to
    // 14. In entry 4, 0xFFFFFFF0 + 0x20 comes to 0x10 in 32 bits, so a check on the wrapped sum
    // sees a small end although the start is far outside.
    WriteLights({{0, 6, 3, 2}, {2, 4, 3, 2}, {4, 10, 1, 1}, {0, 6, 0, 2}, {0xFFFFFFF0u, 0x20, 1, 1}},
                std::string("\x01\x02\x03\x04\x05\xFF\x07\x08", 8));
    LightImage image;
    // An assertion, because the lines below read the image.
    ASSERT_TRUE(GetLightImage(0, &image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.strengths[5], -1) << "strengths are signed";
    EXPECT_FALSE(GetLightImage(1, &image)) << "3 x 2 does not fit a length of 4";
    EXPECT_FALSE(GetLightImage(2, &image)) << "the bytes run past light.mul";
    EXPECT_FALSE(GetLightImage(3, &image)) << "an empty image";
    EXPECT_FALSE(GetLightImage(4, &image)) << "offset + length wraps";
    EXPECT_FALSE(GetLightImage(5, &image)) << "past the index";
    EXPECT_FALSE(GetLightImage(-1, &image));
}

// Shared by the lighting hook and the reference, so both work through the same lights in the same
// order.
std::vector<LightSourceView> g_lights;
// The answer of the ghost hook; a ghost sees without darkness.
bool g_ghost = false;

// The reference: every pixel on its own, lights in list order.
uint16_t ReferencePixel(uint16_t p, int32_t x, int32_t y, bool coloured, int32_t ambient, bool use565) {
    // Darkness of red, green and blue, starting from the ambient value and changed by each light
    // that covers the pixel.
    uint8_t d[3] = {static_cast<uint8_t>(ambient), static_cast<uint8_t>(ambient),
                    static_cast<uint8_t>(ambient)};
    for (const LightSourceView& light : g_lights) {
        int32_t id = -1, colour = 666;
        bool raised = false;
        if (coloured) {
            // An unlit source is left out altogether; its id and colour must not be used.
            if (!ColoredLightRule(light, &id, &colour, &raised)) continue;
        } else {
            id = PlainLightId(light, false);
        }
        LightImage image;
        // A plain id of -1 means no light, and an id without a usable image adds nothing either.
        if (id < 0 || !GetLightImage(id, &image)) continue;
        const ClipRect r = LightImageRect(light, image.width, image.height, raised);
        // Right and bottom are exclusive, so the index below stays inside the image.
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        // Strengths are stored row by row and are signed: a positive one takes darkness away, a
        // negative one adds it.
        const int8_t l = image.strengths[(y - r.top) * image.width + (x - r.left)];
        if (coloured) {
            ApplyLightColour(colour, l, &d[0], &d[1], &d[2]);
        } else {
            // Clamped after each light, so order matters. From darkness 10, strengths 20 then -8
            // give 0 and then 8, while -8 then 20 give 18 and then 0. The three channels are equal
            // in the plain pass, so the first stands for all.
            d[0] = d[1] = d[2] = static_cast<uint8_t>(std::clamp(d[0] - l, 0, 31));
        }
    }
    const int red = kShadeTable[d[0]][(p >> 10) & 31];
    const int green = kShadeTable[d[1]][(p >> 5) & 31];
    const int blue = kShadeTable[d[2]][p & 31];
    // The source is read as 555 in both formats; use565 changes just the packing. Green keeps its
    // 5 bits and moves up one place, leaving bit 5 clear, so white is 0xFFDF in 565 and 0x7FFF in
    // 555.
    return static_cast<uint16_t>(use565 ? (red << 11 | green << 6 | blue) : (red << 10 | green << 5 | blue));
}

/// Lights a copy of a width x height view inside `rect` and counts the pixels that differ from the
/// reference (inside) or from the source (outside); the first few are reported.
int LitMismatches(const std::vector<uint16_t>& source, int32_t width, int32_t height, const ClipRect& rect,
                  bool coloured, int32_t ambient, bool use565) {
    // The pass draws into this copy, since the untouched source is needed for the reference and
    // for the pixels outside.
    std::vector<uint16_t> pixels = source;
    SetDrawTarget(pixels.data(), width);
    if (coloured) {
        ApplyColoredLighting(rect);
    } else {
        ApplyPlainLighting(rect);
    }
    int mismatches = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            // Pixels outside the rectangle must equal the source bit for bit, which catches a pass
            // that writes past its edges.
            const uint16_t expected = inside ? ReferencePixel(source[i], x, y, coloured, ambient, use565) : source[i];
            // The count goes up only for a differing pixel, because the right side isn't evaluated
            // otherwise. The first four are reported and the rest just counted.
            if (pixels[i] != expected && ++mismatches < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " of rect " << rect.left << "," << rect.top << "-"
                              << rect.right << "," << rect.bottom;
        }
    }
    // The target points into the local copy, which is gone once the function returns.
    SetDrawTarget(nullptr, 0);
    return mismatches;
}

/// Three light images of strengths -8..40 and a list of lamps and mobiles scattered over a 300 x 200 view
/// (facet width 10, the view corner at 0, 0); the lighting hooks answer them.
void WriteSceneLights(LightFilesTest& test, std::mt19937& random) {
    std::string data;
    std::vector<LightFilesTest::Entry> entries;
    for (int i = 0; i < 3; ++i) {
        // The images are 30 x 20, 50 x 35 and 70 x 50.
        const uint16_t w = static_cast<uint16_t>(30 + 20 * i), h = static_cast<uint16_t>(20 + 15 * i);
        // The offset is the data's size before this image's bytes are added, so the images lie end
        // to end.
        entries.push_back({static_cast<uint32_t>(data.size()), static_cast<uint32_t>(w * h), w, h});
        for (int k = 0; k < w * h; ++k)
            data.push_back(static_cast<char>(static_cast<int>(random() % 49) - 8));
    }
    test.WriteLights(entries, data);
    // Both globals are changed here and not put back; the calling test must save them first and
    // restore them.
    FacetExtent = 10;
    ViewCorner = {0, 0};
    g_lights.clear();
    const uint16_t graphics[] = {100, 14740, 42490, 3629, 3676, 2188, 7885, 16641};
    for (int i = 0; i < 12; ++i) {
        LightSourceView light;
        light.graphic = graphics[i % 8];
        // Two lights out of three take byte 0 or 1, each the id of an image written above. The
        // third kind starts from 200, where the coloured rule reads a colour: light 2 gets 200 +
        // 14 = 214.
        light.lightByte = static_cast<uint8_t>(i % 3 == 2 ? 200 + (i * 7) % 70 : i % 3);
        light.x = static_cast<int32_t>(random() % 8);
        light.y = static_cast<int32_t>(random() % 8);
        light.z = static_cast<int32_t>(random() % 10);
        // Lights 0, 4 and 8 are held by a mobile, so both ways of placing an image occur in the
        // scene.
        light.holderIsMobile = i % 4 == 0;
        g_lights.push_back(light);
    }
    // The hook copies g_lights when it is called, so a test can clear or change the list later
    // without installing it again. The fixture's TearDown removes it.
    GetRenderBoundary().collectLightSources.StandIn(
        [](std::vector<LightSourceView>* out) { *out = g_lights; });
    GetRenderBoundary().isPlayerGhost.StandIn([] { return g_ghost; });
}

TEST_F(LightFilesTest, BothPassesMatchThePerPixelReference) {
    std::mt19937 random(20);
    const int32_t savedK = FacetExtent;
    const WorldPoint savedCorner = ViewCorner;
    WriteSceneLights(*this, random);

    constexpr int kW = 300, kH = 200;
    std::vector<uint16_t> source(kW * kH);
    for (uint16_t& p : source)
        p = static_cast<uint16_t>(random() & 0x7FFF);
    const bool savedDarkNights = DarkNights;
    // Both passes, both pixel formats, three levels and six rectangles each make 72 comparisons.
    for (const bool coloured : {false, true}) {
        for (const bool use565 : {false, true}) {
            for (const int32_t level : {0, 16, 31}) {
                SCOPED_TRACE(testing::Message()
                             << "coloured " << coloured << " 565 " << use565 << " level " << level);
                SetUse565(use565);
                SetGlobalLightLevel(level);
                // Dark nights are on for the middle level alone, so the ambient value comes from
                // both forms of the rule.
                DarkNights = level == 16;
                // Taken from the same rules that the ambient test checks with fixed numbers, so a
                // difference here points at the light images or the shading.
                const int32_t ambient = coloured ? ColoredAmbientDarkness(level, 0, DarkNights, false)
                                                 : PlainAmbientDarkness(level, 0, DarkNights, false);
                for (int trial = 0; trial < 6; ++trial) {
                    const int32_t left = static_cast<int32_t>(random() % 200),
                                  top = static_cast<int32_t>(random() % 120);
                    // Left is at most 199 and the width runs from 1 to 300 - left, so the
                    // rectangle has at least one column and ends inside the view. Top and height
                    // work the same way.
                    const ClipRect rect{left, top, left + 1 + static_cast<int32_t>(random() % (kW - left)),
                                        top + 1 + static_cast<int32_t>(random() % (kH - top))};
                    EXPECT_EQ(LitMismatches(source, kW, kH, rect, coloured, ambient, use565), 0);
                }
            }
        }
    }
    // Level 0 without lights changes nothing; a ghost sees full brightness at level 31.
    g_lights.clear();
    SetUse565(false);
    SetGlobalLightLevel(0);
    // One buffer serves the three passes below. The first two must leave it as it is, so the last
    // still starts from the source.
    std::vector<uint16_t> pixels = source;
    SetDrawTarget(pixels.data(), kW);
    ApplyColoredLighting({0, 0, kW, kH});
    EXPECT_EQ(pixels, source);
    SetGlobalLightLevel(31);
    // At level 31 the picture would turn black, so an unchanged one shows that the ghost answer
    // overrides the level.
    g_ghost = true;
    ApplyPlainLighting({0, 0, kW, kH});
    EXPECT_EQ(pixels, source);
    g_ghost = false;
    ApplyPlainLighting({0, 0, kW, kH});
    // Darkness 31 keeps 1/32 of a channel, and even 31 x 1 / 32 rounds down to 0.
    EXPECT_EQ(pixels, std::vector<uint16_t>(source.size(), 0)) << "level 31 turns unlit pixels black";

    // Levels, options and the draw target are global. They are put back here, since the fixture
    // restores only its files, hooks and folder.
    ResetLightLevels();
    DarkNights = savedDarkNights;
    FacetExtent = savedK;
    ViewCorner = savedCorner;
    SetDrawTarget(nullptr, 0);
}

TEST_F(LightFilesTest, EveryColourAndRectangleWidthMatchesThePerPixelReference) {
    // Strengths over the whole signed byte, a light of every colour code, and rectangles 1 to 70 pixels
    // wide at random places, so that every part of a block and of a light's overlap comes out.
    std::mt19937 random(79);
    const int32_t savedK = FacetExtent;
    const WorldPoint savedCorner = ViewCorner;
    std::string data;
    std::vector<Entry> entries;
    for (int i = 0; i < 3; ++i) {
        // The images are 40 x 30, 70 x 40 and 100 x 50, so the narrow rectangles can lie wholly
        // inside one and the wide ones can reach over its edge.
        const uint16_t w = static_cast<uint16_t>(40 + 30 * i), h = static_cast<uint16_t>(30 + 10 * i);
        entries.push_back({static_cast<uint32_t>(data.size()), static_cast<uint32_t>(w * h), w, h});
        for (int k = 0; k < w * h; ++k)
            data.push_back(static_cast<char>(random()));
    }
    WriteLights(entries, data);
    FacetExtent = 10;
    ViewCorner = {0, 0};
    // Codes by the light byte (200 + code) on a plain graphic, and by graphic for 30 and 60-63.
    g_lights.clear();
    // Added to 200 these stay within a byte: the largest is 200 + 50 = 250.
    const uint8_t byteCodes[] = {1, 2, 6, 10, 20, 31, 32, 40, 50};
    const uint16_t graphics[] = {100, 4012, 4017, 5703, 3629, 42490};
    for (int i = 0; i < 16; ++i) {
        LightSourceView light;
        // Lights 0 to 8 take their colour from the byte. Lights 9 to 14 go through the six
        // graphics with bytes 0 to 2, and light 15 falls back to graphic 100.
        if (i < 9) {
            light.graphic = 100;
            light.lightByte = static_cast<uint8_t>(200 + byteCodes[i]);
        } else {
            light.graphic = graphics[i - 9 < 6 ? i - 9 : 0];
            light.lightByte = static_cast<uint8_t>(i % 3);
        }
        light.x = static_cast<int32_t>(random() % 6);
        light.y = static_cast<int32_t>(random() % 6);
        light.z = static_cast<int32_t>(random() % 10);
        g_lights.push_back(light);
    }
    GetRenderBoundary().collectLightSources.StandIn(
        [](std::vector<LightSourceView>* out) { *out = g_lights; });

    constexpr int kW = 400, kH = 300;
    std::vector<uint16_t> source(kW * kH);
    // The top bits are left random here, unlike in the test before, so the passes must also drop a
    // bit that was set.
    for (uint16_t& p : source)
        p = static_cast<uint16_t>(random());
    for (const bool coloured : {false, true}) {
        for (const bool use565 : {false, true}) {
            SetUse565(use565);
            for (int32_t trial = 0; trial < 3 * 70; ++trial) {
                // Three trials per width: trials 0 to 2 are 1 pixel wide and trials 207 to 209 are
                // 70 wide.
                const int32_t width = 1 + trial / 3;
                const int32_t level = static_cast<int32_t>(random() % 32);
                SCOPED_TRACE(testing::Message() << "coloured " << coloured << " 565 " << use565 << " width "
                                                << width << " level " << level);
                SetGlobalLightLevel(level);
                const int32_t ambient = coloured ? ColoredAmbientDarkness(level, 0, DarkNights, false)
                                                 : PlainAmbientDarkness(level, 0, DarkNights, false);
                // Around a point of one of the lights in turn, inside the view.
                const LightSourceView& light = g_lights[static_cast<size_t>(trial) % g_lights.size()];
                // Preset to an image that exists; the rule then writes the id it finds. The image
                // is needed here for its size and place alone.
                int32_t id = 1, colour = 0;
                bool raised = false;
                ColoredLightRule(light, &id, &colour, &raised);
                LightImage image;
                ASSERT_TRUE(GetLightImage(id, &image));
                const ClipRect around = LightImageRect(light, image.width, image.height, raised);
                const int32_t height = 1 + static_cast<int32_t>(random() % 50);
                const int32_t left =
                    std::clamp(around.left + static_cast<int32_t>(random() % 70) - width / 2, 0, kW - width);
                const int32_t top =
                    std::clamp(around.top + static_cast<int32_t>(random() % 40) - height / 2, 0, kH - height);
                const ClipRect rect{left, top, left + width, top + height};
                // An assertion, so one bad rectangle ends the test with its width and level in the
                // trace.
                ASSERT_EQ(LitMismatches(source, kW, kH, rect, coloured, ambient, use565), 0);
            }
        }
    }
    // In daylight with no light over it, a 555 rectangle of any width only loses its pixels' top bits.
    SetUse565(false);
    SetGlobalLightLevel(0);
    // The installed hook copies this list on each call, so from here it hands over no lights.
    g_lights.clear();
    for (int32_t width = 1; width <= 70; ++width) {
        SCOPED_TRACE(testing::Message() << "daylight width " << width);
        const int32_t left = static_cast<int32_t>(random() % (kW - width + 1));
        const int32_t top = static_cast<int32_t>(random() % (kH - 60));
        // Top is at most 239 and the height at most 60, so the bottom can't pass 299 in a view of
        // 300 rows.
        const ClipRect rect{left, top, left + width, top + 1 + static_cast<int32_t>(random() % 60)};
        std::vector<uint16_t> pixels = source;
        SetDrawTarget(pixels.data(), kW);
        ApplyColoredLighting(rect);
        std::vector<uint16_t> expected = source;
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x)
                expected[y * kW + x] &= 0x7FFF;
        ASSERT_EQ(pixels, expected);
    }
    ResetLightLevels();
    FacetExtent = savedK;
    ViewCorner = savedCorner;
    SetDrawTarget(nullptr, 0);
}

TEST_F(LightFilesTest, ADirtyRectangleAcrossTheRingsWrapIsLitLikeThePerPixelReference) {
    // A 640 x 480 view in the back buffer, its ring starting so that the wrap falls at view row 100, column
    // 150; the rectangle crosses it and is redrawn piece by piece through the frame's pass.
    std::mt19937 random(21);
    const int32_t savedK = FacetExtent;
    const WorldPoint savedCorner = ViewCorner;
    const bool savedColoured = ColoredLighting;
    WriteSceneLights(*this, random);
    constexpr int kW = 640, kH = 480;
    constexpr int64_t kN = int64_t{kW} * kH;
    SetScreenSize(kW, kH);
    GameViewPos = GameViewPoint{0, 0};
    SetGameViewSize(kW, kH);
    // The ring arithmetic below takes its positions modulo kN, so it holds only if the back buffer
    // has exactly that many pixels.
    ASSERT_EQ(GetBackBufferPixelCount(), static_cast<size_t>(kN));
    DrawWorldDirtyRects();  // an empty list
    // It spans rows 40 to 159 and columns 50 to 249, so both row 100 and column 150, where the
    // ring wraps, lie inside.
    const ClipRect rect{50, 40, 250, 160};
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "coloured" : "plain");
        // Chooses which of the two passes the frame's redraw runs.
        ColoredLighting = coloured;
        SetGlobalLightLevel(16);
        // This is 307200 - 64150 = 243050. View pixel (150, 100) is 100 x 640 + 150 = 64150
        // further on, which lands on ring index 0.
        WorldViewStart = static_cast<int32_t>(kN - (100 * kW + 150));
        uint16_t* const ring = GetBackBufferBits();
        // Turns a view position into its place in the ring. Pixels from the wrap on continue at
        // the start of the buffer.
        const auto at = [ring](int x, int y) -> uint16_t& { return ring[(WorldViewStart + int64_t{y} * kW + x) % kN]; };
        std::vector<uint16_t> source(static_cast<size_t>(kN));
        for (uint16_t& p : source) p = static_cast<uint16_t>(random() & 0x7FFF);
        // Filled by view position, so the source stays an unwrapped picture that the reference can
        // read directly.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) at(x, y) = source[static_cast<size_t>(y) * kW + x];
        AddDirtyRect(rect);
        // More than one piece shows that the wrap is really crossed; an uncut rectangle would test
        // nothing beyond the earlier cases.
        ASSERT_GT(GetDirtyRectCount(), 1) << "the rectangle is cut at the wrap";
        DrawWorldDirtyRects();
        // The personal level is 0 and the ghost hook answers false, so the same arguments are
        // given here.
        const int32_t ambient = coloured ? ColoredAmbientDarkness(16, 0, DarkNights, false)
                                         : PlainAmbientDarkness(16, 0, DarkNights, false);
        int mismatches = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint16_t before = source[static_cast<size_t>(y) * kW + x];
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                // Compares the joined result with one unbroken picture, so a light shifted or left
                // out in one piece shows up at the seam.
                const uint16_t expected = inside ? ReferencePixel(before, x, y, coloured, ambient, false) : before;
                if (at(x, y) != expected && ++mismatches < 5) ADD_FAILURE() << "view pixel " << x << "," << y;
            }
        EXPECT_EQ(mismatches, 0);
    }
    ResetLightLevels();
    ColoredLighting = savedColoured;
    SetGameViewSize(640, 480);
    FreeBackBufferDib();
    // Back to an unwrapped ring, so later tests find view pixel 0 at buffer index 0.
    WorldViewStart = 0;
    FacetExtent = savedK;
    ViewCorner = savedCorner;
}

}  // namespace
