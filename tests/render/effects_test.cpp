// Tests of the effects: rotation, the rotated drawers and the stepping of the animated-object list.
#include "render/effects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/time_source.h"
#include "render/back_buffer.h"
#include "render/blend_tables.h"

namespace {

TEST(Rotation, PointsAndRectanglesTurnAboutTheirCentre) {
    // A full turn is 256 steps, so 64 is a quarter turn, and results are fixed point with 65536
    // standing for 1.0.
    EXPECT_EQ(RotationSine(64), 65536);
    EXPECT_EQ(RotationCosine(0), 65536);
    EXPECT_EQ(RotationCosine(64), 0);
    // The exact value is about 46340.95, so rounding to nearest would give 46341.
    EXPECT_EQ(RotationSine(32), 46340);  // truncated
    // A quarter turn takes (10, 0) to (0, -10), which is upwards on a screen whose y grows
    // downwards. In the fourth case the offset from the centre (5, 5) is (10, 0), turns to (0,
    // -10) and lands on (5, -5). The last case shows that angles past 255 wrap.
    const struct {
        int angle;
        int32_t x, y, cx, cy, rx, ry;
    } cases[] = {{0, 10, 0, 0, 0, 10, 0},
                 {64, 10, 0, 0, 0, 0, -10},
                 {128, 10, 0, 0, 0, -10, 0},
                 {64, 15, 5, 5, 5, 5, -5},
                 {256 + 64, 10, 0, 0, 0, 0, -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        int32_t x = c.x, y = c.y;
        RotatePointAbout(&x, &y, c.cx, c.cy, c.angle);
        EXPECT_EQ(x, c.rx);
        EXPECT_EQ(y, c.ry);
    }
    // The centre is (20, 5) and the half sizes are 20 and 5. A quarter turn swaps them, giving x
    // from 20 - 5 to 20 + 5 and y from 5 - 20 to 5 + 20; the top may go negative because nothing
    // is clipped here.
    ClipRect rect{0, 0, 40, 10};
    RotateRectBounds(64, &rect);
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.right, 25);
    EXPECT_EQ(rect.top, -15);
    EXPECT_EQ(rect.bottom, 25);
}

/// An item-art record of `rows` rows of one full-width run each; pixel (x, y) is 0x0400 | y << 5 | x + 1.
std::string GradientArt(int width, int rows) {
    std::string out;
    auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    // The header is four 16-bit words, the last two being width and height. A table of row offsets
    // follows, counted in words from the end of that table: each row takes width + 4 words, so an
    // 8-wide image has offsets 0, 12, 24 and so on.
    put16(0), put16(0), put16(static_cast<uint32_t>(width)), put16(static_cast<uint32_t>(rows));
    for (int y = 0; y < rows; ++y)
        put16(static_cast<uint32_t>(y * (width + 4)));
    for (int y = 0; y < rows; ++y) {
        // A row is a gap of 0, a run length, the pixels, and then a 0, 0 pair that ends it. These
        // four extra words are the 4 in the row offsets.
        put16(0), put16(static_cast<uint32_t>(width));
        for (int x = 0; x < width; ++x)
            put16(static_cast<uint32_t>(0x0400 | y << 5 | (x + 1)));
        put16(0), put16(0);
    }
    return out;
}

// Gives each test a black 64 x 48 back buffer that is also the draw target, and takes both down
// again so the global target, buffer and blend mode don't carry over.
class RotatedDrawers : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenSize(64, 48);
        CreateBackBuffer();
        std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
        SetDrawTarget(GetBackBufferBits(), 64);
    }
    void TearDown() override {
        // The target points into the back buffer, so it is dropped before the buffer is freed.
        SetDrawTarget(nullptr, 0);
        FreeBackBufferDib();
        GetBlendTable(0);
    }
    uint16_t At(int x, int y) const { return GetBackBufferBits()[y * 64 + x]; }
};

TEST_F(RotatedDrawers, AngleZeroCopiesAndAQuarterTurnTurns) {
    const std::string bytes = GradientArt(8, 8);
    const ArtImage image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    DrawRotatedArt(image, {10, 10, 18, 18}, 0, {0, 0, 64, 48});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(At(10 + x, 10 + y), GetArtImagePixel(image, x, y)) << x << "," << y;
    DrawRotatedArt(image, {30, 10, 38, 18}, 64, {0, 0, 64, 48});
    // A quarter turn: target (x, y) of the placement takes source (y, 8 - x), so the image's left column
    // becomes its top row; column 0 of the target maps past the image's bottom and stays empty.
    EXPECT_EQ(At(30 + 1, 10 + 0), GetArtImagePixel(image, 0, 7));
    // With the rule above, target (4, 2) takes source column 2 and row 8 - 4 = 4.
    EXPECT_EQ(At(30 + 4, 10 + 2), GetArtImagePixel(image, 2, 4));
    EXPECT_EQ(At(30 + 7, 10 + 7), GetArtImagePixel(image, 7, 1));
    EXPECT_EQ(At(30 + 0, 10 + 3), 0);
    // The clip and the back buffer bound every write.
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
    // The clip ends at column 62 while the buffer goes on to 63, so an empty column 62 proves that
    // the clip, and not the buffer's edge, stopped the drawing.
    DrawRotatedArt(image, {60, 44, 68, 52}, 0, {0, 0, 62, 48});
    EXPECT_EQ(At(61, 44), GetArtImagePixel(image, 1, 0));
    EXPECT_EQ(At(62, 44), 0);
    // Here the clip reaches beyond the buffer, so the buffer's own edge has to stop the writes.
    // The placement starts at -4, which puts image pixel (4, 4) on (0, 0).
    DrawRotatedArt(image, {-4, -4, 4, 4}, 0, {-10, -10, 64, 48});
    EXPECT_EQ(At(0, 0), GetArtImagePixel(image, 4, 4));
}

TEST_F(RotatedDrawers, BlendedAndHuedVariants) {
    const std::string bytes = GradientArt(4, 4);
    const ArtImage image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0x7FFF});
    // The blended drawer takes no mode argument; the call is made for its side effect of choosing
    // the table that the next draw uses.
    GetBlendTable(6);  // max(d - s, 0)
    DrawRotatedArtBlended(image, {0, 0, 4, 4}, 0, {0, 0, 64, 48});
    // Pixel (2, 1) has channels (1, 1, 3), so subtracting it from white leaves (30, 30, 28).
    const uint16_t p = GetArtImagePixel(image, 2, 1);
    EXPECT_EQ(At(2, 1), static_cast<uint16_t>((31 - ((p >> 10) & 31)) << 10 | (31 - ((p >> 5) & 31)) << 5 |
                                              (31 - (p & 31))));
    GetBlendTable(2);
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
    DrawRotatedArtBlended(image, {0, 0, 4, 4}, 0, {0, 0, 64, 48});
    EXPECT_EQ(At(2, 1), p) << "mode 2 on black adds nothing to the source";
}

TEST_F(RotatedDrawers, IsInBackBufferFromItsFirstPixelToBeforeItsEnd) {
    uint16_t* const first = GetBackBufferBits();
    uint16_t* const end = GetBackBufferEnd();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(static_cast<size_t>(end - first), GetBackBufferPixelCount());
    const uint16_t elsewhere = 0;
    // The range is half open and compared by byte address, so an odd address inside a pixel counts
    // as inside while the end pointer does not. The address before the buffer is formed through an
    // integer, since pointer arithmetic before an array's start is undefined.
    const struct {
        const char* what;
        const void* address;
        bool inside;
    } cases[] = {
        {"the first pixel", first, true},
        {"a byte inside the first pixel", reinterpret_cast<const uint8_t*>(first) + 1, true},
        {"the last pixel", end - 1, true},
        {"the end pointer", end, false},
        {"one pixel before the first", reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(first) - 2),
         false},
        {"a variable elsewhere", &elsewhere, false},
        {"null", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsInBackBuffer(c.address), c.inside);
    }
    // The old address is now stale; it is passed for comparison and not read through.
    FreeBackBufferDib();
    EXPECT_FALSE(IsInBackBuffer(first)) << "without a back buffer nothing lies in it";
}

// A fake world object that records how its frames change.
struct FakeObject : AnimatedObject {
    // Unregistering another object from inside a callback lets a test change the list while
    // UpdateAnimatedObjects is walking it.
    FakeObject* endsWith = nullptr;  ///< an object its pending action's end takes off the list as well
    bool placed = true;
    bool pending = false;
    bool player = false;
    bool releases = false;
    int unplaced = 0;
    int cleared = 0;
    int released = 0;
    std::vector<int> frames;
    bool AnimIsPlacedInWorld() const override { return placed; }
    void AnimUnplaceObject() override { ++unplaced; }
    // The frame is noted at the moment of placing, so the list gives the order in which frames
    // became visible.
    void AnimPlaceObject() override { frames.push_back(animFrame); }
    void AnimClearActionFrame() override { ++cleared; }
    void AnimReleaseActionResource() override { ++released; }
    bool AnimIsPlayer() const override { return player; }
    bool AnimHasPendingServerAction() const override { return pending; }
    bool AnimEndPendingServerAction() override {
        pending = false;
        if (endsWith != nullptr) UnregisterAnimatedObject(endsWith);
        // UnregisterAnimatedObject hands this answer on to its caller, which is why a test can
        // choose it.
        return releases;
    }
};

// The clock the tests move by hand, in milliseconds. It has to be a global so that the lambda in
// SetUp needs no capture.
uint32_t g_now = 0;

class AnimatedList : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_timeSource;
        g_timeSource = [] { return g_now; };
        g_now = 1000;
    }
    void TearDown() override { g_timeSource = saved_; }
    TimeSourceFn saved_ = nullptr;
};

TEST_F(AnimatedList, BounceWithRepeatsPlaysForwardThenBackAndEnds) {
    FakeObject o;
    o.animFrameCount = 3;
    o.animRepeats = 2;
    o.animBounce = true;
    // With no wait limit and 100 ms added before each update, pacing stays out of the way and the
    // test sees the frame order alone. The limit of 40 updates keeps a list that never ends from
    // hanging the test.
    o.animWaitLimit = 0;
    RegisterAnimatedObject(&o);
    RegisterAnimatedObject(&o);
    EXPECT_EQ(GetAnimatedObjectCount(), 1) << "registered twice, listed once";
    for (int update = 0; update < 40 && o.animatedListMarker != -1; ++update) {
        g_now += 100;
        UpdateAnimatedObjects();
    }
    // The place after each change shows the frame; the last place is the one after the end.
    const std::vector<int> expected = {1, 2, 0, 1, 2, 1, 0, 2, 1, 0, 0};
    EXPECT_EQ(o.frames, expected);
    EXPECT_EQ(o.animatedListMarker, -1);
    EXPECT_EQ(o.cleared, 1);
    EXPECT_EQ(o.released, 1);
    EXPECT_TRUE(IsAnimationFinished());
    EXPECT_EQ(GetAnimatedObjectCount(), 0);
}

TEST_F(AnimatedList, WaitLimitAndIntervalPaceTheSteps) {
    FakeObject o;
    o.animFrameCount = 100;
    // The clock stands still in this loop and the interval is 0, so the wait counter alone sets
    // the pace. It must exceed the limit: it rises through 1, 2 and 3, and the fourth update
    // steps.
    o.animWaitLimit = 2;
    o.animInterval = 0.0F;
    RegisterAnimatedObject(&o);
    std::vector<int> stepsAt;
    for (int update = 1; update <= 12; ++update) {
        const size_t before = o.frames.size();
        UpdateAnimatedObjects();
        if (o.frames.size() != before) stepsAt.push_back(update);
    }
    EXPECT_EQ(stepsAt, (std::vector<int>{4, 8, 12})) << "after a step the next comes on the fourth update";

    o.animWaitLimit = 0;
    o.animInterval = 50.0F;
    o.animLastStep = g_now;
    // A counter of 5 is already past the limit of 0, so the interval is the one thing that can
    // hold the step back. It counts from animLastStep: 49 ms is too early, 50 ms is enough.
    o.animWait = 5;
    g_now += 49;
    UpdateAnimatedObjects();
    EXPECT_EQ(o.frames.size(), 3U) << "49 ms is below the animInterval";
    g_now += 1;
    UpdateAnimatedObjects();
    EXPECT_EQ(o.frames.size(), 4U);
    EXPECT_EQ(o.animLastStep, g_now);
    // The list keeps a pointer to a local object, so it must be taken off before the test returns.
    UnregisterAnimatedObject(&o);
}

TEST_F(AnimatedList, TheNextObjectIsTakenBeforeAStepThatTakesObjectsOffTheList) {
    // The middle object ends with this step, and the end of its action takes the first one off too: the
    // last one is still stepped in the same update.
    FakeObject first;
    FakeObject ending;
    FakeObject last;
    for (FakeObject* o : {&first, &ending, &last}) {
        o->animFrameCount = 5;
        o->animWaitLimit = 0;
        // A counter of 1 is above the limit of 0, which makes an object due in the very next
        // update.
        o->animWait = 1;
        RegisterAnimatedObject(o);
    }
    first.animWait = 0;  // waits this update
    // Frame 4 is the last of 5, so this step runs past the end, unregisters the object and so
    // calls AnimEndPendingServerAction, which removes first as well.
    ending.animFrame = 4;
    ending.pending = true;
    ending.endsWith = &first;
    UpdateAnimatedObjects();
    EXPECT_EQ(ending.animatedListMarker, -1);
    EXPECT_EQ(first.animatedListMarker, -1);
    // A single frame shows that last was neither skipped nor stepped twice after two entries left
    // the list.
    EXPECT_EQ(last.frames, (std::vector<int>{1}));
    EXPECT_EQ(GetAnimatedObjectCount(), 1);
    UnregisterAnimatedObject(&last);
}

TEST_F(AnimatedList, UnregisterEndsThePendingActionAndTellsWhetherItReleased) {
    FakeObject o;
    o.placed = false;
    o.pending = true;
    o.releases = true;
    RegisterAnimatedObject(&o);
    // The flag starts false so that both outcomes show: it stays false when the ended action
    // reports a release, and turns true for the player below, whose action is not ended.
    SetAnimationFinished(false);
    EXPECT_TRUE(UnregisterAnimatedObject(&o));
    EXPECT_EQ(o.unplaced, 0) << "not placed: only the frame is cleared";
    EXPECT_EQ(o.cleared, 1);
    EXPECT_FALSE(IsAnimationFinished());
    EXPECT_FALSE(UnregisterAnimatedObject(&o)) << "an unlisted object changes nothing";
    EXPECT_EQ(o.cleared, 1);

    FakeObject player;
    player.pending = true;
    player.player = true;
    RegisterAnimatedObject(&player);
    EXPECT_FALSE(UnregisterAnimatedObject(&player));
    EXPECT_TRUE(player.pending) << "the player's pending action stays";
    EXPECT_TRUE(IsAnimationFinished());
}

}  // namespace
