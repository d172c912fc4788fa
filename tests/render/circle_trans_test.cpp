// Tests of the circle of transparency: its settings, the blend, which objects qualify, and drawing through
// it.
#include "render/circle_trans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/frame_drawing.h"
#include "render/game_view.h"

namespace {

// Checks how drawn pixels fade into the target around a centre, from the circle's settings up to a
// whole row of art. The tests share the one circle that GetCircleTrans returns;
// IsInTransparencyCircle and DrawArtThroughTransparencyCircle take no circle argument and follow
// whatever was last set on it. SetCentre holds the centre inside the current view, so the fixture
// fixes the view at 800 x 600 with its corner at 0, 0 before each test and restores the saved view
// afterwards.
class CircleTransTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWidth_ = GetGameViewWidth();
        savedHeight_ = GetGameViewHeight();
        savedCorner_ = ViewCorner;
        SetGameViewSize(800, 600);
        ViewCorner = {0, 0};
    }
    void TearDown() override {
        CCircleTrans& circle = GetCircleTrans();
        // The circle is put back while the view is still 800 x 600: SetCentre clamps to the view
        // size, so restoring a smaller saved view first could move 400, 300.
        circle.SetRadius(64);
        circle.SetCentre(400, 300);
        SetGameViewSize(savedWidth_, savedHeight_);
        ViewCorner = savedCorner_;
        // The drawing test's target is a local vector that is already destroyed here, so the
        // pointer to it must not stay set.
        SetDrawTarget(nullptr, 0);
    }
    int savedWidth_ = 0;
    int savedHeight_ = 0;
    WorldPoint savedCorner_;
};

TEST_F(CircleTransTest, RadiusAndCentreAreHeldAndChooseTheBlend) {
    CCircleTrans& circle = GetCircleTrans();
    // The radius is held to 2..256. When its square is a power of two the blend can shift instead
    // of divide: 64 x 64 = 4096 = 1 << 12, while 100 and 3 give squares with no such shift and
    // leave it at 0.
    const struct {
        int32_t asked, radius, square, shift;
        bool shiftBlend;
    } cases[] = {{64, 64, 4096, 12, true},
                 {100, 100, 10000, 0, false},
                 {1, 2, 4, 2, true},
                 {300, 256, 65536, 16, true},
                 {3, 3, 9, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        circle.SetRadius(c.asked);
        EXPECT_EQ(circle.radius, c.radius);
        EXPECT_EQ(circle.radiusSquared, c.square);
        EXPECT_EQ(circle.shift, c.shift);
        EXPECT_EQ(circle.shiftBlend, c.shiftBlend);
    }
    circle.SetRadius(10);
    circle.SetCentre(-3, 900);
    EXPECT_EQ(circle.centreX, 0);
    EXPECT_EQ(circle.centreY, 599);
    // The box reaches one pixel beyond the radius on each side: 0 - 10 - 1 = -11 and 599 + 10 + 1
    // = 610.
    EXPECT_EQ(circle.left, -11);
    EXPECT_EQ(circle.bottom, 610);
    circle.SetCentre(800, 5);
    EXPECT_EQ(circle.centreX, 799);
}

TEST_F(CircleTransTest, BlendRunsFromTheTargetAtTheCentreToTheDrawnPixelAtTheRim) {
    CCircleTrans& circle = GetCircleTrans();
    circle.SetRadius(64);
    // The third argument is the squared distance from the centre: 1024 x 31 / 4096 = 7.75, cut to
    // 7.
    EXPECT_EQ(circle.Blend(31, 0, 1024), 7);
    EXPECT_EQ(circle.Blend(0x7FFF, 0x1234, 0), 0x1234);
    EXPECT_EQ(circle.Blend(0x7FFF, 0x1234, 4096), 0x7FFF);
    circle.SetRadius(100);
    EXPECT_EQ(circle.Blend(31 << 10, 0, 5000), 15 << 10);  // (5000 x 31) / 10000
    EXPECT_EQ(circle.Blend(0x7FFF, 0x1234, 0), 0x1234);
    EXPECT_EQ(circle.Blend(0x7FFF, 0x1234, 10000), 0x7FFF);
}

TEST_F(CircleTransTest, WhichObjectsQualify) {
    CCircleTrans& circle = GetCircleTrans();
    circle.SetRadius(64);
    circle.SetCentre(400, 300);
    // With radius 64 the box starts at 335, 235, so this rectangle lies well inside it and only
    // the other columns decide its cases. A right and bottom edge of 335, 235 still misses the
    // box; 336, 236 meets it.
    const ClipRect near{380, 280, 420, 320};
    const struct {
        const char* what;
        bool dynamic;
        uint16_t graphic;
        int32_t topZ;
        ClipRect rect;
        bool inside;
    } cases[] = {
        {"a tall static near the centre", false, 1000, 20, near, true},
        {"dynamic", true, 1000, 20, near, false},
        {"graphic 6040", false, 6040, 20, near, false},
        {"graphic 6067", false, 6067, 20, near, true},
        {"top at player z + 5", false, 1000, 15, near, false},
        {"rect outside the box", false, 1000, 20, {0, 0, 335, 235}, false},
        {"rect touching the box", false, 1000, 20, {0, 0, 336, 236}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsInTransparencyCircle(c.dynamic, c.graphic, c.topZ, 10, c.rect), c.inside);
    }
    // The same rectangle no longer qualifies once the view's corner moves, since its coordinates
    // are not relative to the corner.
    ViewCorner = {1000, 0};
    EXPECT_FALSE(IsInTransparencyCircle(false, 1000, 20, 10, near)) << "the rectangle is taken in the view";
}

/// An item-art record of one row: one run of `width` pixels of one colour.
std::string OneRowArt(int width, uint16_t colour) {
    std::string out;
    auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    // Header words: two zeros, the width, a height of 1, and the start of row 0, counted from the
    // end of the row table.
    put16(0), put16(0), put16(static_cast<uint32_t>(width)), put16(1), put16(0);
    put16(0), put16(static_cast<uint32_t>(width));
    for (int i = 0; i < width; ++i)
        put16(colour);
    // A run with skip 0 and count 0 ends the row.
    put16(0), put16(0);
    return out;
}

TEST_F(CircleTransTest, ArtDrawnThroughTheCircleFadesInsideIt) {
    CCircleTrans& circle = GetCircleTrans();
    circle.SetRadius(8);
    circle.SetCentre(20, 10);
    std::vector<uint16_t> pixels(40 * 30, 0);
    SetDrawTarget(pixels.data(), 40);
    const std::string art = OneRowArt(40, 0x7FFF);
    const ArtImage image(reinterpret_cast<const uint8_t*>(art.data()), art.size());
    DrawArtThroughTransparencyCircle(CopySpan, image, {0, 0, 40, 30}, 0, 10);  // through the centre
    EXPECT_EQ(pixels[10 * 40 + 20], 0) << "the centre keeps the target";
    EXPECT_EQ(pixels[10 * 40 + 28], 0x7FFF) << "the rim draws the pixel";
    EXPECT_EQ(pixels[10 * 40 + 0], 0x7FFF) << "outside the circle";
    // Four pixels from the centre the squared distance is 16 of 64, so each channel of white over
    // black becomes 16 x 31 / 64 = 7.
    EXPECT_EQ(pixels[10 * 40 + 24], circle.Blend(0x7FFF, 0, 16));
    // Row 25 is 15 rows below the centre, beyond the radius of 8, so the whole row is drawn
    // unblended.
    DrawArtThroughTransparencyCircle(CopySpan, image, {0, 0, 40, 30}, 0, 25);  // a row outside
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(pixels[25 * 40 + x], 0x7FFF);
    // Another span: its result on a copy of the target is what fades in.
    pixels.assign(pixels.size(), 0x0421);
    // Assigning the same size leaves the vector's storage in place, so the draw target set above
    // still points at these pixels.
    SetSpanHueIndex(0);
    DrawArtThroughTransparencyCircle(NullSpan, image, {0, 0, 40, 30}, 0, 10);
    EXPECT_EQ(pixels[10 * 40 + 24], 0x0421);
}

}  // namespace
