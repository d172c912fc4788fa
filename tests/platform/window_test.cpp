// Tests of the window under SDL's dummy driver: presenting 555 frames and reading them back.
#include "platform/window.h"

#include "platform/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class WindowTest : public testing::Test {
protected:
    static constexpr int kWidth = 8;
    static constexpr int kHeight = 6;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(Platform::InitWindowSystem(&error)) << error;
        Platform::ClearMessageQueue();
    }
    void TearDown() override {
        window_.Destroy();
        Platform::ClearMessageQueue();
        Platform::ShutdownWindowSystem();
    }

    // A frame whose every pixel differs, all five bits of each channel in use; pitch wider than the frame.
    static std::vector<uint16_t> Frame(int pitch, uint16_t salt) {
        std::vector<uint16_t> pixels(static_cast<size_t>(pitch) * kHeight, 0x7FFF);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[static_cast<size_t>(y) * pitch + x] =
                    static_cast<uint16_t>(((x * 4 + salt) & 31) << 10 | ((y * 5 + salt) & 31) << 5 | ((x + y + salt) & 31));
        return pixels;
    }
    std::vector<uint16_t> ReadBack() {
        std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xFFFF);
        EXPECT_TRUE(window_.ReadBack(pixels.data(), kWidth, kHeight));
        return pixels;
    }

    Platform::Window window_;
};

TEST_F(WindowTest, CreationAnnouncesItselfAndTheHeadlessDesktopIsReported) {
    EXPECT_TRUE(Platform::IsHeadless());
    ASSERT_TRUE(window_.Create("test", kWidth, kHeight, false));
    EXPECT_TRUE(window_.IsOpen());
    int width = 0, height = 0;
    window_.GetClientSize(width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);

    Platform::Message message;
    ASSERT_TRUE(Platform::PeekMessage(message));
    EXPECT_EQ(message.kind, Platform::MessageKind::Create);
    ASSERT_TRUE(Platform::PeekMessage(message));
    EXPECT_EQ(message.kind, Platform::MessageKind::Size);
    EXPECT_EQ(message.x, kWidth);
    EXPECT_EQ(message.y, kHeight);

    unsetenv("KZ_DESKTOP_BPP");
    Platform::DesktopInfo desktop = Platform::GetDesktopInfo();
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_GE(desktop.bitsPerPixel, 16);
    setenv("KZ_DESKTOP_BPP", "15", 1);
    EXPECT_EQ(Platform::GetDesktopInfo().bitsPerPixel, 15);
    setenv("KZ_DESKTOP_BPP", "lots", 1);
    EXPECT_EQ(Platform::GetDesktopInfo().bitsPerPixel, desktop.bitsPerPixel);
    unsetenv("KZ_DESKTOP_BPP");

    window_.Destroy();
    EXPECT_FALSE(window_.IsOpen());
    Platform::ClearMessageQueue();
}

TEST_F(WindowTest, PresentedFrameReadsBackAndDirtyRectanglesUpdateOnlyThemselves) {
    ASSERT_TRUE(window_.Create("test", kWidth, kHeight, true));
    std::vector<uint16_t> unused(static_cast<size_t>(kWidth) * kHeight);
    EXPECT_FALSE(window_.ReadBack(unused.data(), kWidth, kHeight));  // nothing presented yet

    constexpr int kPitch = kWidth + 3;
    std::vector<uint16_t> first = Frame(kPitch, 0);
    window_.Present(first.data(), kWidth, kHeight, kPitch);
    std::vector<uint16_t> shown = ReadBack();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(shown[static_cast<size_t>(y) * kWidth + x], first[static_cast<size_t>(y) * kPitch + x])
                << x << "," << y;

    // One rectangle inside, one hanging off the edge, one empty: only their pixels change.
    std::vector<uint16_t> second = Frame(kPitch, 9);
    const Platform::Window::Rect rects[] = {{1, 1, 3, 2}, {6, 4, 20, 20}, {5, 5, 5, 6}};
    window_.Present(second.data(), kWidth, kHeight, kPitch, rects, 3);
    shown = ReadBack();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool dirty = (x >= 1 && x < 3 && y == 1) || (x >= 6 && y >= 4);
            const std::vector<uint16_t>& source = dirty ? second : first;
            ASSERT_EQ(shown[static_cast<size_t>(y) * kWidth + x], source[static_cast<size_t>(y) * kPitch + x])
                << x << "," << y;
        }
    }

    // Scaled to a larger client area, the frame still reads back as presented.
    window_.SetClientSize(kWidth * 2, kHeight * 2);
    window_.RepresentLast();
    std::vector<uint16_t> scaled = ReadBack();
    EXPECT_EQ(scaled, shown);
    EXPECT_FALSE(window_.ReadBack(unused.data(), kWidth - 1, kHeight));

    // Back at its own size the window has a new image: a frame that changes one rectangle is shown whole
    // on it, not just that rectangle over an empty image.
    window_.SetClientSize(kWidth, kHeight);
    std::vector<uint16_t> third = Frame(kPitch, 17);
    const Platform::Window::Rect corner{0, 0, 2, 2};
    window_.Present(third.data(), kWidth, kHeight, kPitch, &corner, 1);
    shown = ReadBack();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool dirty = (x >= 1 && x < 3 && y == 1) || (x >= 6 && y >= 4);
            const std::vector<uint16_t>& source = x < 2 && y < 2 ? third : dirty ? second : first;
            ASSERT_EQ(shown[static_cast<size_t>(y) * kWidth + x], source[static_cast<size_t>(y) * kPitch + x])
                << x << "," << y;
        }
    }
}

TEST_F(WindowTest, AnUnchangedFrameIsNotShownAgainButAnyChangeOrResizeIs) {
    ASSERT_TRUE(window_.Create("test", kWidth, kHeight, true));
    constexpr int kPitch = kWidth + 3;
    std::vector<uint16_t> black(static_cast<size_t>(kPitch) * kHeight, 0);
    window_.Present(black.data(), kWidth, kHeight, kPitch);  // a new texture is filled whole, even with zeros
    EXPECT_EQ(window_.Showings(), 1u);
    EXPECT_EQ(ReadBack(), std::vector<uint16_t>(static_cast<size_t>(kWidth) * kHeight, 0));

    std::vector<uint16_t> frame = Frame(kPitch, 3);
    window_.Present(frame.data(), kWidth, kHeight, kPitch);
    EXPECT_EQ(window_.Showings(), 2u);
    window_.Present(frame.data(), kWidth, kHeight, kPitch);
    EXPECT_EQ(window_.Showings(), 2u);

    // One pixel of the last row, and one outside the frame's width (in the pitch) that is never shown.
    frame[static_cast<size_t>(kHeight - 1) * kPitch + kWidth - 1] ^= 0x0421;
    frame[static_cast<size_t>(2) * kPitch + kWidth + 1] ^= 0x0421;
    window_.Present(frame.data(), kWidth, kHeight, kPitch);
    EXPECT_EQ(window_.Showings(), 3u);
    std::vector<uint16_t> shown = ReadBack();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(shown[static_cast<size_t>(y) * kWidth + x], frame[static_cast<size_t>(y) * kPitch + x])
                << x << "," << y;

    // A changed pixel outside the given rectangles is not part of this presentation.
    frame[0] ^= 0x7FFF;
    const Platform::Window::Rect elsewhere{4, 3, 8, 6};
    window_.Present(frame.data(), kWidth, kHeight, kPitch, &elsewhere, 1);
    EXPECT_EQ(window_.Showings(), 3u);

    // Another thread's screen change, and a resized window, show the same frame again.
    const uint16_t dot = 0x001F;
    ASSERT_TRUE(window_.WriteScreenRect(2, 2, 1, 1, &dot));
    frame[static_cast<size_t>(2) * kPitch + 2] = dot;
    window_.Present(frame.data(), kWidth, kHeight, kPitch, &elsewhere, 1);
    EXPECT_EQ(window_.Showings(), 4u);
    EXPECT_EQ(ReadBack()[static_cast<size_t>(2) * kWidth + 2], dot);
    window_.SetClientSize(kWidth * 2, kHeight * 2);
    window_.Present(frame.data(), kWidth, kHeight, kPitch, &elsewhere, 1);
    EXPECT_EQ(window_.Showings(), 5u);
    window_.Present(frame.data(), kWidth, kHeight, kPitch, &elsewhere, 1);
    EXPECT_EQ(window_.Showings(), 5u);
}

TEST_F(WindowTest, FullScreenSwitchesBothWays) {
    ASSERT_TRUE(window_.Create("test", kWidth, kHeight, true));
    EXPECT_TRUE(window_.SetFullScreen(true));
    EXPECT_TRUE(window_.IsFullScreen());
    EXPECT_TRUE(window_.SetFullScreen(false));
    EXPECT_FALSE(window_.IsFullScreen());
    window_.SetTitle("another title");
    window_.SetResizable(false);
}

}  // namespace
