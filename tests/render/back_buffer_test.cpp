// Tests of the back buffer ring: its size rules, presentation in screen order, bitmap comparison, full screen.
#include "render/back_buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/main_window.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "support/test_support.h"

namespace {

// Replays the returned copies pixel by pixel and checks the picture they give. With width 8,
// height 6 and start 21, screen pixel 0 must show ring pixel 21, pixel 3 must show 24 (the next
// ring row) and pixel 47 must show (21 + 47) % 48 = 20.
TEST(RingRasterCopies, ShowEveryRingPixelOnceInScreenOrder) {
    struct Case {
        int width, height;
        int32_t start;
        int copies;
    } const cases[] = {
        {8, 6, 0, 1},           // one copy of the whole buffer
        {8, 6, 3, 3},           // xa > 0, ya = 0: the last row's right piece comes from the fourth copy
        {8, 6, 16, 2},          // xa = 0, ya > 0
        {8, 6, 8 * 2 + 5, 4},   // both
        {8, 6, 8 * 5 + 1, 3},   // last row: the second copy has no rows
        {8, 6, 8 * 6 - 1, 3},   // the last ring pixel comes first
        {7, 5, 9, 4},           // odd sizes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " start " << c.start);
        RasterCopy copies[4];
        const int count = GetRingRasterCopies(c.start, c.width, c.height, copies);
        EXPECT_EQ(count, c.copies);
        const size_t n = static_cast<size_t>(c.width) * c.height;
        // No ring index is -1, so the mark detects a pixel written twice, and in the last loop
        // also one that no copy reached.
        std::vector<int> shownFrom(n, -1);
        for (int i = 0; i < count; ++i) {
            const RasterCopy& copy = copies[i];
            for (int y = 0; y < copy.height; ++y)
                for (int x = 0; x < copy.width; ++x) {
                    const size_t screen = static_cast<size_t>(copy.y + y) * c.width + copy.x + x;
                    // Must come before the indexing below: a copy that runs past the buffer ends
                    // the test here instead of writing outside shownFrom.
                    ASSERT_LT(screen, n);
                    ASSERT_EQ(shownFrom[screen], -1) << "screen pixel " << screen << " written twice";
                    shownFrom[screen] = (copy.sourceY + y) * c.width + copy.sourceX + x;
                }
        }
        for (size_t screen = 0; screen < n; ++screen)
            ASSERT_EQ(shownFrom[screen], static_cast<int>((c.start + screen) % n)) << "screen pixel " << screen;
    }
}

/// A headless main window and a fresh back buffer for every test; sizes and flags put back afterwards.
class BackBufferTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads the variable when video starts, so it has to be set before InitWindowSystem.
        // The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(Platform::InitWindowSystem(&error)) << error;
        ASSERT_TRUE(window_.Create("back buffer", 640, 480, false));
        g_mainWindow = &window_;
        // View, full-screen and screen size all agree, so each test starts from a 640 x 480 ring
        // and can use 640 as the row length in its literals.
        SetGameViewSize(640, 480);
        SelectFullScreenSize(640, 480);
        SetScreenSize(640, 480);
        GameViewPos = GameViewPoint{0, 0};
        Rebuild();
    }
    void TearDown() override {
        // Full screen is left while g_mainWindow still points to a live window, and the pointer is
        // cleared before Destroy so that it never refers to a destroyed one.
        ReleaseFullScreenIfActive();
        SetUse565(false);
        g_gdiFullScreenOption = false;
        GameViewPos = GameViewPoint{0, 0};
        FreeBackBufferDib();
        g_mainWindow = nullptr;
        window_.Destroy();
        Platform::ClearMessageQueue();
        Platform::ShutdownWindowSystem();
    }

    // A new screen size or pixel format reaches the buffer only when it is built again, so tests
    // call this after changing either.
    static void Rebuild() {
        FreeBackBufferDib();
        CreateBackBuffer();
    }
    static int Width() { return GetBackBufferDib()->width; }
    static int Height() { return GetBackBufferDib()->height; }

    /// Fills the ring with a pattern in which every pixel differs from its neighbours in all channels.
    static void DrawPattern() {
        uint16_t* bits = GetBackBufferBits();
        const size_t n = GetBackBufferPixelCount();
        // The odd step makes any 32768 consecutive pixels differ, so a picture shifted by one
        // pixel or one row cannot pass. Pixel 0 is 0x123 and pixel 1 is 0x3C8; the mask keeps
        // values to 15 bits.
        for (size_t i = 0; i < n; ++i) bits[i] = static_cast<uint16_t>((i * 0x2A5 + 0x123) & 0x7FFF);
    }

    /// Presents and checks that screen pixel (x, y) shows ring pixel (S + y W + x) mod N, through `shown`.
    template <typename Shown>
    void ExpectScreenOrder(int32_t screenStart, Shown shown) {
        // The caller passes the start it expects, and `shown` turns a ring value into the 555
        // value the window should hold. A failed ASSERT leaves only this helper; the calling test
        // goes on.
        PresentFrame();
        const int width = Width();
        const int height = Height();
        const size_t n = GetBackBufferPixelCount();
        // The pattern never has the top bit set, so a pixel that ReadBack leaves untouched fails
        // the comparison.
        std::vector<uint16_t> screen(n, 0xFFFF);
        ASSERT_TRUE(window_.ReadBack(screen.data(), width, height));
        const uint16_t* ring = GetBackBufferBits();
        // The sum is taken in size_t, so screenStart must not be negative; GetScreenStart
        // guarantees this by adding N.
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(screen[i], shown(ring[(screenStart + i) % n])) << "screen pixel " << i % width << "," << i / width;
    }

    Platform::Window window_;
};

TEST_F(BackBufferTest, BufferIsAtLeastTheGameViewAndStartsCleared) {
    // Smaller than the 640 x 480 game view, so the view decides the buffer's size.
    SetScreenSize(320, 200);
    Rebuild();
    EXPECT_EQ(Width(), 640);
    EXPECT_EQ(Height(), 480);
    EXPECT_EQ(GetScreenWidth(), 640) << "the screen size follows the buffer";
    const size_t n = 640u * 480u;
    EXPECT_EQ(GetBackBufferPixelCount(), n);
    EXPECT_EQ(GetBackBufferEnd(), GetBackBufferBits() + n);
    EXPECT_GE(ScreenSaveBuffer.size(), n);

    SetScreenSize(1000, 800);
    Rebuild();
    EXPECT_EQ(Width(), 1000);
    EXPECT_EQ(Height(), 800);
    EXPECT_GE(ScreenSaveBuffer.size(), 1000u * 800u);

    // A smaller buffer keeps the save block; a rebuild clears the ring and puts its start back to 0.
    const uint16_t* saveBlock = ScreenSaveBuffer.data();
    // The ring and its start are made non-zero first; otherwise the checks for a cleared ring and
    // a zero start would pass without a reset.
    DrawPattern();
    WorldViewStart = 1234;
    SetScreenSize(640, 480);
    Rebuild();
    // The same address shows that the block was kept and not allocated again for the smaller size.
    EXPECT_EQ(ScreenSaveBuffer.data(), saveBlock);
    EXPECT_EQ(WorldViewStart, 0);
    for (const uint16_t* p = GetBackBufferBits(); p != GetBackBufferEnd(); ++p) ASSERT_EQ(*p, 0);
}

// The screen begins y rows and x pixels before the view: start = viewStart - y * 640 - x, wrapped
// into the ring. At (10, 1), 1000 gives 350, while 100 gives -550 + 307200 = 306650.
TEST_F(BackBufferTest, ScreenStartFollowsTheViewStartAndPosition) {
    const int32_t n = 640 * 480;
    struct Case {
        int32_t viewStart;
        int x, y;
        int32_t expected;
    } const cases[] = {
        {0, 0, 0, 0},
        {1000, 0, 0, 1000},
        {1000, 10, 1, 1000 - 640 - 10},
        {100, 10, 1, 100 - 640 - 10 + n},  // negative: plus N
        {n - 1, 0, 0, n - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewStart << " at " << c.x << "," << c.y);
        WorldViewStart = c.viewStart;
        GameViewPos = GameViewPoint{c.x, c.y};
        EXPECT_EQ(GetScreenStart(), c.expected);
    }
}

// The ring drawn with a non-zero start presents in screen order, through the window path (raster
// copies) and through both full-screen paths.
TEST_F(BackBufferTest, PresentUnrollsTheRingInScreenOrder) {
    enum class Path { Window, FullScreenLocked, FullScreenGdi };
    for (Path path : {Path::Window, Path::FullScreenLocked, Path::FullScreenGdi}) {
        SCOPED_TRACE(static_cast<int>(path));
        if (path != Path::Window) {
            g_gdiFullScreenOption = path == Path::FullScreenGdi;
            // The surface made for the locked path stays active for the GDI path, where only the
            // option flag changes.
            if (!IsFullScreenActive()) CreateFullScreenSurface();
            ASSERT_TRUE(IsFullScreenActive());
        }
        // Drawn after the switch, because entering full screen can replace the buffer.
        DrawPattern();
        // The starts cover a ring shown whole, split by rows and columns, by columns only and by
        // rows only. The last one wraps below zero: 1289 - 4 * 640 - 17 = -1288, so the screen
        // starts at 305912.
        struct Start {
            int32_t viewStart;
            int x, y;
        } const starts[] = {{0, 0, 0}, {640 * 7 + 13, 0, 0}, {5, 0, 0}, {640 * 3, 0, 0}, {640 * 2 + 9, 17, 4}};
        for (const Start& s : starts) {
            SCOPED_TRACE(testing::Message() << "view start " << s.viewStart << " at " << s.x << "," << s.y);
            WorldViewStart = s.viewStart;
            GameViewPos = GameViewPoint{s.x, s.y};
            ExpectScreenOrder(GetScreenStart(), [](uint16_t v) { return v; });
        }
    }
}

TEST_F(BackBufferTest, A565RingIsShownIn555) {
    // Set before Rebuild so that the buffer is created with the flag on; TearDown turns it off
    // again.
    SetUse565(true);
    Rebuild();
    uint16_t* bits = GetBackBufferBits();
    const size_t n = GetBackBufferPixelCount();
    for (size_t i = 0; i < n; ++i) bits[i] = ConvertColor555To565(static_cast<uint16_t>((i * 0x2A5 + 7) & 0x7FFF));
    // An odd start makes the ring go out in several pieces; the second pass with start 0 presents
    // it as one.
    WorldViewStart = 640 * 100 + 1;
    ExpectScreenOrder(GetScreenStart(), [](uint16_t v) { return ConvertColor565To555(v); });
    WorldViewStart = 0;
    ExpectScreenOrder(0, [](uint16_t v) { return ConvertColor565To555(v); });
}

TEST_F(BackBufferTest, PresentWithoutABackBufferShowsNothing) {
    // SetUp has already built a buffer but presented nothing, so the window has no earlier frame
    // that ReadBack could return.
    FreeBackBufferDib();
    EXPECT_EQ(GetBackBufferBits(), nullptr);
    PresentFrame();
    std::vector<uint16_t> screen(640 * 480);
    EXPECT_FALSE(window_.ReadBack(screen.data(), 640, 480)) << "nothing was presented";
}

TEST_F(BackBufferTest, FullScreenTakesThe640ModeOutsideTheGameAndLimitsTheBuffer) {
    SetScreenSize(900, 700);
    g_fullScreenRes = "800x600";  // read only while connected to a game server
    CreateFullScreenSurface();
    ASSERT_TRUE(IsFullScreenActive());
    EXPECT_TRUE(window_.IsFullScreen());
    EXPECT_EQ(Width(), 640);
    EXPECT_EQ(Height(), 480);
    EXPECT_EQ(GameViewPos.x, 0);
    EXPECT_EQ(GameViewPos.y, 0);

    // In full screen a rebuild never exceeds the full-screen size.
    SelectFullScreenSize(800, 600);
    SetScreenSize(1000, 900);
    Rebuild();
    EXPECT_EQ(Width(), 800);
    EXPECT_EQ(Height(), 600);

    ReleaseFullScreenIfActive();
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_FALSE(window_.IsFullScreen());
    // TearDown relies on this, since it releases after every test whether or not full screen is
    // active.
    ReleaseFullScreenIfActive();  // a second release changes nothing

    InitFullScreenFlags();
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_TRUE(LeavesFullScreenOnOutOfMemory());
}

/// Writes a 24-bit bitmap of the back buffer (fileWidth columns, bottom-up), with an optional edit.
class BitmapCompareTest : public BackBufferTest {
protected:
    // Rows are taken from ring index 0, ignoring the view start, and written back to back without
    // filler bytes. Every call overwrites the same frame.bmp, so a file must be compared before
    // the next is written. keepBytes cuts the finished file short; the default keeps it whole.
    std::string WriteBitmap(int fileWidth, int fileHeight, size_t keepBytes = std::string::npos) {
        const int width = Width();
        const uint16_t* bits = GetBackBufferBits();
        std::string pixels;
        for (int row = fileHeight - 1; row >= 0; --row) {
            for (int x = 0; x < fileWidth; ++x) {
                // Columns and rows outside the buffer become black, which the comparison accepts
                // against any pixel.
                uint16_t v = (x < width && row < Height()) ? bits[static_cast<size_t>(row) * width + x] : 0;
                // Each 5-bit channel is scaled by 8, so 31 becomes 248; the bytes go blue, green,
                // red.
                pixels += static_cast<char>((v & 0x1F) * 8);
                pixels += static_cast<char>(((v >> 5) & 0x1F) * 8);
                pixels += static_cast<char>(((v >> 10) & 0x1F) * 8);
            }
        }
        std::string file(54, '\0');
        file[0] = 'B';
        file[1] = 'M';
        // Stores the low byte first, as the bitmap header requires: 640 becomes 80 02 00 00 in
        // hex.
        auto put32 = [&file](size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        put32(2, static_cast<uint32_t>(54 + pixels.size()));
        // Pixels follow the 14-byte file header and the 40-byte info header. The positive height
        // stored below marks the rows as bottom-up.
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<uint32_t>(fileWidth));
        put32(22, static_cast<uint32_t>(fileHeight));
        file[26] = 1;
        file[28] = 24;
        file += pixels;
        if (keepBytes < file.size()) file.resize(keepBytes);
        return dir_.WriteFile("frame.bmp", file).string();
    }

    /// Exclusive-ors byte k of pixel (x, y) (k: 0 blue, 1 green, 2 red) of a written file with a mask;
    /// a null mask clears the byte.
    void EditPixel(const std::string& path, int fileWidth, int x, int y, int k, uint8_t mask) {
        std::string file = TestSupport::ReadFile(path);
        // The file must be as tall as the buffer, because y counts from the top and rows from the
        // bottom. For (100, 7), k = 1 and width 640 the offset is 54 + (472 * 640 + 100) * 3 + 1 =
        // 906595.
        char& byte = file[54 + (static_cast<size_t>(Height() - 1 - y) * fileWidth + x) * 3 + k];
        byte = mask == 0 ? '\0' : static_cast<char>(byte ^ mask);
        dir_.WriteFile("frame.bmp", file);
    }

    TestSupport::TempDir dir_;
};

TEST_F(BitmapCompareTest, MatchesItsOwnPictureAndFindsADifference) {
    DrawPattern();
    WorldViewStart = 640 * 5 + 3;  // not applied by the comparison
    const std::string path = WriteBitmap(640, 480);
    EXPECT_TRUE(CompareBackBufferWithBitmap(path.c_str()));

    // 0x08 flips the lowest bit that survives the scaling, the smallest difference a channel can
    // have: green goes from 8 to 9, stored as 64 and 72.
    EditPixel(path, 640, 100, 7, 1, 0x08);
    EXPECT_FALSE(CompareBackBufferWithBitmap(path.c_str())) << "one changed channel";
}

TEST_F(BitmapCompareTest, BlackFilePixelsMatchAnything) {
    DrawPattern();
    const std::string path = WriteBitmap(640, 480);
    for (int k = 0; k < 3; ++k) EditPixel(path, 640, 33, 44, k, 0);
    // White in the ring against black in the file is the largest possible difference, and it must
    // still match.
    GetBackBufferBits()[44 * 640 + 33] = 0x7FFF;
    EXPECT_TRUE(CompareBackBufferWithBitmap(path.c_str()));
}

TEST_F(BitmapCompareTest, SizeAndLengthMismatchesFail) {
    DrawPattern();
    EXPECT_FALSE(CompareBackBufferWithBitmap(WriteBitmap(640, 479).c_str())) << "height differs";
    EXPECT_FALSE(CompareBackBufferWithBitmap(WriteBitmap(644, 480).c_str())) << "640 needs no padding";
    // The header promises 480 rows but the data ends after 479; the next case stops inside the
    // 54-byte header.
    EXPECT_FALSE(CompareBackBufferWithBitmap(WriteBitmap(640, 480, 54 + 640 * 3 * 479).c_str())) << "short file";
    EXPECT_FALSE(CompareBackBufferWithBitmap(WriteBitmap(640, 480, 20).c_str())) << "short header";

    // Captured so that a message about the missing file stays out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CompareBackBufferWithBitmap((dir_.Path() / "missing.bmp").c_str()));
    testing::internal::GetCapturedStderr();
}

TEST_F(BitmapCompareTest, AWidthOffTheFourPixelStepMayBePadded) {
    SetScreenSize(642, 480);
    Rebuild();
    ASSERT_EQ(Width(), 642);
    DrawPattern();
    // 642 rounds up to 644, and the two extra columns are black. 648 is a whole step too wide and
    // fails.
    EXPECT_TRUE(CompareBackBufferWithBitmap(WriteBitmap(644, 480).c_str()));
    EXPECT_TRUE(CompareBackBufferWithBitmap(WriteBitmap(642, 480).c_str()));
    EXPECT_FALSE(CompareBackBufferWithBitmap(WriteBitmap(648, 480).c_str()));
}

}  // namespace
