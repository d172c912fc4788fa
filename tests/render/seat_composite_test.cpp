// Tests of the seated composition: its pose tables, the facing a seat allows, the frames composed into the
// buffer with their hues, and the resample into the draw target.
#include "render/seat_composite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/frame_drawing.h"
#include "render/hues/hues.h"

namespace {

// Writes the low byte first whatever the host's byte order, so 0x12345678 goes out as 78 56 34 12.
void Put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// One run: x and y offsets (signed 10 bits) and its palette indices.
struct Run {
    int x;
    int y;
    std::vector<uint8_t> indices;
};
// Encodes a frame: for each run a header word, then one byte per pixel, and at the end the end
// word. The header holds the length from bit 0, y in bits 12-21 and x in bits 22-31. Masking with
// 0x3FF keeps a negative offset inside its field: -80 becomes 944. The length is not masked, so a
// run must stay under 4096 indices.
std::string Runs(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& run : runs) {
        Put32(out, static_cast<uint32_t>(run.indices.size()) | (static_cast<uint32_t>(run.y) & 0x3FF) << 12 |
                       (static_cast<uint32_t>(run.x) & 0x3FF) << 22);
        out.append(run.indices.begin(), run.indices.end());
    }
    Put32(out, kRleFrameEnd);
    return out;
}

// Reads the shared composite by buffer position without a range check. The anchor, offset (0, 0)
// of a run, is row 80, column 32.
uint16_t Pixel(int row, int column) { return GetSeatComposite().pixels[row * kSeatCompositeWidth + column]; }

// The hue table and ViewCorner are globals, so the fixture saves both and puts them back. Entries
// 0 and 4 get separate value ranges, so that one result tells both the entry and the level used:
// 0x410 is entry 4 at level 16, 0x110 is entry 0 at level 16.
class SeatComposition : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(savedHues_, g_hueTable, sizeof savedHues_);
        savedCorner_ = ViewCorner;
        ViewCorner = {0, 0};
        // Index 0 keeps colour 0, which the tests read as an unwritten pixel; indices 1 and 2 get
        // a grey and a pure red, to tell partial hues from whole ones.
        for (uint16_t i = 0; i < 256; ++i) palette_[i] = i;
        palette_[1] = 0x4210;  // grey: red, green and blue 16
        palette_[2] = 0x7C00;  // red
        for (int level = 0; level < 32; ++level) {
            g_hueTable[0].colours[level] = static_cast<uint16_t>(0x100 + level);
            g_hueTable[4].colours[level] = static_cast<uint16_t>(0x400 + level);
        }
    }
    void TearDown() override {
        std::memcpy(g_hueTable, savedHues_, sizeof savedHues_);
        ViewCorner = savedCorner_;
    }
    // Begins a new composite at anchor (100, 200) with facing 2 and draws one frame into it. Tests
    // that count pixels or call this in a loop depend on the begin leaving nothing of the
    // composite before. The frame points into the bytes of runs, which must stay alive during the
    // call.
    void Compose(uint16_t hue, bool mirror, const std::string& runs) {
        BeginSeatComposite(clip_, mirror, 100, 200, 2);
        CompositeAnimFrame(hue, palette_, RleFrame{reinterpret_cast<const uint8_t*>(runs.data()), runs.size()});
    }

    HueEntry savedHues_[kHueCount];
    decltype(ViewCorner) savedCorner_;
    uint16_t palette_[256] = {};
    ClipRect clip_{0, 0, 640, 480};
};

TEST(SeatPoseTables, RowsAndColumnsOfTheFourPoses) {
    const SeatPoseTables& tables = GetSeatPoseTables();
    // A table entry is a flat buffer index; this splits it back into source row and column, so 49
    // * 64 + 8 becomes (49, 8).
    const auto source = [&](int t, int r, int c) {
        const uint32_t i = tables.index[t][r][c];
        return std::make_pair(static_cast<int>(i / kSeatCompositeWidth), static_cast<int>(i % kSeatCompositeWidth));
    };
    // Poses 1 and 2 shift columns in opposite directions: for row 60, column 10 both read row 49,
    // but column 8 against 12. Poses 0 and 3 do the same with 7 and 13.
    EXPECT_EQ(source(1, 60, 10), std::make_pair(49, 8));
    EXPECT_EQ(source(2, 60, 10), std::make_pair(49, 12));
    EXPECT_EQ(source(0, 40, 10), std::make_pair(14, 7));
    EXPECT_EQ(source(3, 40, 10), std::make_pair(14, 13));
    EXPECT_EQ(source(1, 100, 20), std::make_pair(92, 12));
    EXPECT_EQ(source(2, 100, 60), std::make_pair(92, 63)) << "columns clamp at 63";
    EXPECT_EQ(source(0, 10, 30), std::make_pair(0, 0)) << "a source row above the buffer names pixel 0";
    EXPECT_EQ(source(1, 20, 0), std::make_pair(8, 0));
}

TEST(SeatPoseTables, NearestAllowedFacing) {
    // Bit n of the mask allows facing n. The tries go outward from the wanted facing, one step up
    // before one step down, and wrap at 8.
    const uint32_t twoAndThree = 1u << 2 | 1u << 3;
    EXPECT_EQ(ChooseSeatFacing(twoAndThree, 1), 2);
    EXPECT_EQ(ChooseSeatFacing(twoAndThree, 6), 3) << "6, 7, 5, 0, 4, 1 tried before 3";
    // Only the low three bits of the wanted facing count: 0x83 is facing 3, which the mask allows
    // at once.
    EXPECT_EQ(ChooseSeatFacing(twoAndThree, 0x83), 3);
    EXPECT_EQ(ChooseSeatFacing(1u << 4, 5), 4);
    EXPECT_EQ(ChooseSeatFacing(1u << 4, 0), 4) << "none of the seven tries: the opposite facing, untested";
    // With an empty mask the result is still a facing, 1 + 4 = 5, so a caller can't tell from it
    // that nothing was allowed.
    EXPECT_EQ(ChooseSeatFacing(0, 1), 5);
}

TEST_F(SeatComposition, RunsOutsideTheBufferAreCut) {
    // Offset -81 falls one row above the buffer. The run at x 30 covers columns 62 to 65 and keeps
    // two pixels; the one at x -40 covers -8 to 1 and keeps two. The last run would fit at row
    // 126, so its absence shows that the run before it ended the frame.
    Compose(0, false, Runs({{0, -81, {2}}, {0, -80, {2}}, {30, 0, {2, 2, 2, 2}}, {-40, 1, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
                            {0, 47, {2}}, {0, 48, {2}}, {1, 46, {2}}}));
    EXPECT_EQ(Pixel(0, 32), 0x7C00) << "row -80 is the buffer's first";
    for (int c = 62; c < 64; ++c) EXPECT_EQ(Pixel(80, c), 0x7C00);
    // A pixel at x offset 32 ends its run; negative columns are skipped.
    EXPECT_EQ(Pixel(81, 0), 0x7C00);
    EXPECT_EQ(Pixel(81, 1), 0x7C00);
    EXPECT_EQ(Pixel(81, 2), 0);
    EXPECT_EQ(Pixel(127, 32), 0x7C00);
    EXPECT_EQ(Pixel(126, 33), 0) << "a run at y offset 48 ends the frame";
    int written = 0;
    for (uint16_t p : GetSeatComposite().pixels) written += p != 0 ? 1 : 0;
    EXPECT_EQ(written, 1 + 2 + 2 + 1);
}

TEST_F(SeatComposition, MirroredRunsLandLeftOfTheAnchorLastByteFirst) {
    palette_[3] = 0x001F;
    // Unmirrored, this run would fill columns 34 and 35. Mirrored, its first index lands at 32 - 2
    // - 1 = 29 and the second one column further left, at 28.
    Compose(0, true, Runs({{2, 0, {2, 3}}}));
    EXPECT_EQ(Pixel(80, 28), 0x001F);
    EXPECT_EQ(Pixel(80, 29), 0x7C00);
    EXPECT_EQ(Pixel(80, 30), 0);
}

TEST_F(SeatComposition, HuesOfTheComposedPixels) {
    const struct {
        const char* name;
        uint16_t hue;
        uint16_t grey;
        uint16_t red;
    } cases[] = {
        {"no hue", 0, 0x4210, 0x7C00},
        {"partial 0x8005: grey pixels through entry 4", 0x8005, 0x400 + 16, 0x7C00},
        {"whole 5: every pixel through entry 4", 5, 0x400 + 16, 0x400 + 31},
        {"0x4005 names entry 0x4004, past the table: entry 0", 0x4005, 0x100 + 16, 0x100 + 31},
        {"a partial hue past the table: entry 0", 0xBFFF, 0x100 + 16, 0x7C00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is the pixel's red channel, 16 for the grey and 31 for the red. The entry is
        // the hue number less one once bit 15, the partial flag, is taken off: 0x8005 gives entry
        // 4.
        Compose(c.hue, false, Runs({{0, 0, {1, 2}}}));
        EXPECT_EQ(Pixel(80, 32), c.grey);
        EXPECT_EQ(Pixel(80, 33), c.red);
    }
}

TEST_F(SeatComposition, ResampledIntoTheTargetInsideTheClipAndPickedBack) {
    std::vector<uint16_t> target(640 * 480, 0);
    SetDrawTarget(target.data(), 640);
    ViewCorner = {10, 20};
    clip_ = {0, 0, 300, 300};
    BeginSeatComposite(clip_, false, 110, 220, 0);  // buffer at view (100 - 32, 200 - 80)
    const std::string runs = Runs({{0, 0, {2}}});
    CompositeAnimFrame(0, palette_, RleFrame{reinterpret_cast<const uint8_t*>(runs.data()), runs.size()});
    // Facing 0 lowers the body 26 rows and shifts it 3 columns: source (80, 32) shows at (106, 35); the seat
    // offset lowers it 4 more.
    DrawSeatCompositePixels(4);
    // View position of the one drawn pixel: the buffer's corner (68, 120), plus column 35 and row
    // 106, plus the seat offset of 4, which gives (103, 230).
    const int vx = 68 + 35;
    const int vy = 120 + 106 + 4;
    EXPECT_EQ(target[vy * 640 + vx], 0x7C00);
    int written = 0;
    for (uint16_t p : target) written += p != 0 ? 1 : 0;
    // Exactly one pixel, so the resample neither repeats the source pixel nor writes the empty
    // ones around it.
    EXPECT_EQ(written, 1);
    // The pick takes positions with ViewCorner still in them, hence + 10 and + 20, and needs the
    // same seat offset as the draw.
    EXPECT_EQ(SeatCompositePixelAt(vx + 10, vy + 20, 4), 0x7C00);
    EXPECT_EQ(SeatCompositePixelAt(vx + 11, vy + 20, 4), 0);
    EXPECT_EQ(SeatCompositePixelAt(0, 0, 4), 0);
    // A clip that stops short of the pixel keeps the target.
    std::fill(target.begin(), target.end(), 0);
    // The right edge is exclusive, so a clip ending at vx leaves out column vx. There is no new
    // BeginSeatComposite here: the draw is expected to follow clip_ as it now stands.
    clip_ = {0, 0, vx, 300};
    DrawSeatCompositePixels(4);
    EXPECT_EQ(target[vy * 640 + vx], 0);
    // The target is a local vector, so the global draw target must let go of it before the test
    // returns.
    SetDrawTarget(nullptr, 0);
}

}  // namespace
