// Tests of the window under SDL's dummy driver: presenting 555 frames and reading them back, and pointer
// positions taken to the frame's pixels as the picture is scaled.
#include "platform/window.h"

#include "platform/messages.h"

#include <gtest/gtest.h>

#include <SDL.h>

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

// The picture fills the client area, stretched on each axis (no bars beside or above it), so a client point
// maps to a frame pixel by the two ratios alone, rounded down.
TEST(ClientPointToFrame, ScalesAsThePictureIsScaled) {
    struct Case {
        const char* name;
        int clientWidth, clientHeight, frameWidth, frameHeight;
        int x, y;
        int frameX, frameY;
    };
    const Case cases[] = {
        {"a window of the frame's size", 1024, 768, 1024, 768, 513, 377, 513, 377},
        {"an 800 x 600 desktop's window: the top-left corner", 800, 600, 1024, 768, 0, 0, 0, 0},
        {"... its centre", 800, 600, 1024, 768, 400, 300, 512, 384},
        {"... a button drawn at 360, 284 lies at 460, 363 in the frame", 800, 600, 1024, 768, 360, 284, 460, 363},
        {"... its last pixel is the frame's last but one", 800, 600, 1024, 768, 799, 599, 1022, 766},
        {"a window shorter than its width asks, each axis its own ratio", 800, 573, 1024, 768, 400, 286, 512, 383},
        {"full screen on a larger desktop", 1280, 960, 640, 480, 1279, 959, 639, 479},
        {"a held drag left of and above the window", 800, 600, 1024, 768, -1, -10, -2, -13},
        {"a held drag right of and below it", 800, 600, 1024, 768, 810, 610, 1036, 780},
        {"nothing presented yet", 800, 600, 0, 0, 360, 284, 360, 284},
        {"a window of no size (minimised)", 0, 0, 1024, 768, 360, 284, 360, 284},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = c.x;
        int y = c.y;
        Platform::ClientPointToFrame(x, y, c.clientWidth, c.clientHeight, c.frameWidth, c.frameHeight);
        EXPECT_EQ(x, c.frameX);
        EXPECT_EQ(y, c.frameY);
    }
}

// A frame shown in a window twice its size: every pointer message, and the positions the window and the
// message queue report, name the frame pixel drawn under the pointer.
TEST_F(WindowTest, PointerPositionsArriveInTheScaledFramesPixels) {
    int32_t keptX = 0, keptY = 0;  // the remembered position is the program's: put back at the end
    Platform::GetLastMousePosition(keptX, keptY);
    ASSERT_TRUE(window_.Create("test", kWidth, kHeight, true));
    int x = 5, y = 3;
    window_.ClientToFrame(x, y);  // nothing presented: the window's own pixels
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    std::vector<uint16_t> frame = Frame(kWidth, 1);
    window_.Present(frame.data(), kWidth, kHeight, kWidth);
    window_.SetClientSize(kWidth * 2, kHeight * 2);
    Platform::ClearMessageQueue();

    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window_.NativeHandle());
    const Uint32 id = SDL_GetWindowID(sdlWindow);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = id;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 11;
    event.button.y = 6;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.x = 15;
    event.button.y = 11;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = id;
    event.motion.x = -3;  // a held drag past the window's left edge
    event.motion.y = 9;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = {};
    event.type = SDL_MOUSEMOTION;  // no window of ours: as it came
    event.motion.windowID = 0;
    event.motion.x = 9;
    event.motion.y = 9;
    ASSERT_EQ(SDL_PushEvent(&event), 1);

    struct Expected {
        Platform::MessageKind kind;
        int x, y;
    };
    const Expected expected[] = {
        {Platform::MessageKind::LButtonDown, 5, 3},
        {Platform::MessageKind::LButtonUp, 7, 5},
        {Platform::MessageKind::MouseMove, -2, 4},
        {Platform::MessageKind::MouseMove, 9, 9},
    };
    std::vector<Platform::Message> got;
    Platform::Message message;
    while (Platform::PeekMessage(message)) {
        if (message.kind == Platform::MessageKind::LButtonDown || message.kind == Platform::MessageKind::LButtonUp ||
            message.kind == Platform::MessageKind::MouseMove)
            got.push_back(message);
    }
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_EQ(got[i].x, expected[i].x);
        EXPECT_EQ(got[i].y, expected[i].y);
    }

    // The pointer held over the window: the wheel's message and the remembered position take the picture's
    // scale too.
    SDL_WarpMouseInWindow(sdlWindow, 13, 9);
    Platform::ClearMessageQueue();
    event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = id;
    event.wheel.y = 1;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    bool wheeled = false;
    while (Platform::PeekMessage(message)) {
        if (message.kind != Platform::MessageKind::MouseWheel) continue;
        wheeled = true;
        EXPECT_EQ(message.x, 6);
        EXPECT_EQ(message.y, 4);
    }
    EXPECT_TRUE(wheeled);
    int32_t lastX = 0, lastY = 0;
    Platform::GetLastMousePosition(lastX, lastY);
    EXPECT_EQ(lastX, 6);
    EXPECT_EQ(lastY, 4);
    Platform::SetLastMousePosition(keptX, keptY);
}

}  // namespace
