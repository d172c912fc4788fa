// Tests of the message queue and of SDL events translated into our messages.
#include "platform/messages.h"

#include "platform/clock.h"
#include "platform/sdl2/virtual_keys.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

namespace {

using Platform::Message;
using Platform::MessageKind;

uint32_t FixedTick() { return 4242; }

std::vector<Message> Drain() {
    std::vector<Message> messages;
    Message message;
    while (Platform::PeekMessage(message)) messages.push_back(message);
    return messages;
}

TEST(MessagesTest, QueueKeepsArrivalOrderAndStampsTheTime) {
    static const Platform::ClockOverride clocks{FixedTick, nullptr, nullptr};
    Platform::SetClockOverride(&clocks);
    Platform::ClearMessageQueue();
    Platform::PostMessage({MessageKind::Timer, 7, 0, 0, 0, 0});
    Platform::PostMessage({MessageKind::Command, 40089, 0, 0, 0, 0});
    Platform::PostQuitMessage(3);
    Platform::SetClockOverride(nullptr);

    std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].kind, MessageKind::Timer);
    EXPECT_EQ(messages[0].wParam, 7u);
    EXPECT_EQ(messages[1].kind, MessageKind::Command);
    EXPECT_EQ(messages[2].kind, MessageKind::Quit);
    EXPECT_EQ(messages[2].wParam, 3u);
    for (const Message& m : messages) EXPECT_EQ(m.time, 4242u);

    Platform::PostQuitMessage(0);
    Platform::ClearMessageQueue();
    Message message;
    EXPECT_FALSE(Platform::PeekMessage(message));
}

TEST(MessagesTest, VirtualKeysFollowTheWindowsNumbers) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint32_t vk;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0x41},           {SDLK_z, SDL_SCANCODE_Z, 0x5A},
        {SDLK_0, SDL_SCANCODE_0, 0x30},           {SDLK_9, SDL_SCANCODE_9, 0x39},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},         {SDLK_F10, SDL_SCANCODE_F10, 0x79},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},       {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},       {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D}, {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},   {SDLK_RALT, SDL_SCANCODE_RALT, 0x12},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0x13},   {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0x14},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B}, {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21}, {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0x22},
        {SDLK_END, SDL_SCANCODE_END, 0x23},       {SDLK_HOME, SDL_SCANCODE_HOME, 0x24},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},     {SDLK_UP, SDL_SCANCODE_UP, 0x26},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},   {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 0x2D}, {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},     {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0x6E},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F}, {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0xBB}, {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},   {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},   {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
        // Letters follow the layout: the key at the US 'Q' position typing 'a' is A.
        {SDLK_a, SDL_SCANCODE_Q, 0x41},
        // A character of another layout falls back to the key's position.
        {0xE9, SDL_SCANCODE_2, 0x32},             {0xF6, SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},  {SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keycode " << c.key << " scancode " << c.scancode);
        EXPECT_EQ(Platform::VirtualKeyFromSdl(c.key, c.scancode), c.vk);
    }
}

// Pushes SDL events through the window system and reads what the queue makes of them.
class SdlEventsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Platform::InitWindowSystem(&error)) << error;
        Drain();
    }
    void TearDown() override {
        Platform::ClearMessageQueue();
        Platform::ShutdownWindowSystem();
    }

    static void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mods = 0, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mods;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void PushWindowEvent(Uint8 which, Sint32 data1 = 0, Sint32 data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
};

struct Expected {
    MessageKind kind;
    uint32_t wParam;
    int64_t lParam;
};

void ExpectMessages(const std::vector<Message>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].wParam, want[i].wParam);
        EXPECT_EQ(got[i].lParam, want[i].lParam);
    }
}

constexpr int64_t kRepeat = int64_t{1} << 30;
constexpr int64_t kUp = (int64_t{1} << 30) | (int64_t{1} << 31);

TEST_F(SdlEventsTest, KeysBecomeKeyMessagesWithControlCharacters) {
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, true);
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, true);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
    PushKey(SDL_KEYDOWN, SDLK_1, SDL_SCANCODE_1, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_1, SDL_SCANCODE_1, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10);
    PushKey(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT);
    PushKey(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT);
    PushKey(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN);
    ExpectMessages(Drain(), {
        {MessageKind::KeyDown, 0x41, 1},
        {MessageKind::KeyDown, 0x41, 1 | kRepeat},
        {MessageKind::KeyUp, 0x41, 1 | kUp},
        {MessageKind::KeyDown, 0x0D, 1},
        {MessageKind::Char, 13, 1},
        {MessageKind::KeyDown, 0x08, 1 | kRepeat},
        {MessageKind::Char, 8, 1 | kRepeat},
        {MessageKind::KeyDown, 0x1B, 1},
        {MessageKind::Char, 27, 1},
        {MessageKind::KeyDown, 0x56, 1},
        {MessageKind::Char, 0x16, 1},
        {MessageKind::SysKeyDown, 0x31, 1},
        {MessageKind::SysKeyUp, 0x31, 1 | kUp},
        {MessageKind::SysKeyDown, 0x79, 1},
        {MessageKind::SysKeyDown, 0x12, 1},
        {MessageKind::SysKeyUp, 0x12, 1 | kUp},
    });
}

TEST_F(SdlEventsTest, TextBecomesOneCharPerUtf16Unit) {
    PushText("a\xC3\xA9\xF0\x9F\x98\x80");         // a, e-acute, an emoji outside the basic plane
    PushText("\xC3\x28\xE2\x82\xED\xA0\x80\xFF");  // broken, cut short, a surrogate, a stray byte
    std::vector<Message> got = Drain();
    std::vector<uint32_t> units;
    for (const Message& m : got) {
        EXPECT_EQ(m.kind, MessageKind::Char);
        units.push_back(m.wParam);
    }
    EXPECT_EQ(units, (std::vector<uint32_t>{'a', 0xE9, 0xD83D, 0xDE00,              //
                                            0xFFFD, '(', 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST_F(SdlEventsTest, WindowQuitAndMouseEvents) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);

    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.clicks = 2;  // the window takes no double clicks: a second press is a press
    event.button.x = 12;
    event.button.y = -3;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 30;
    event.motion.y = 40;
    event.motion.state = SDL_BUTTON_LMASK;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    for (Sint32 notches : {2, -1}) {
        for (Uint32 direction : {Uint32{SDL_MOUSEWHEEL_NORMAL}, Uint32{SDL_MOUSEWHEEL_FLIPPED}}) {
            event = {};
            event.type = SDL_MOUSEWHEEL;
            event.wheel.y = notches;
            event.wheel.direction = direction;
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
    }

    std::vector<Message> got = Drain();
    ExpectMessages(got, {
        {MessageKind::Activate, 1, 0},
        {MessageKind::Size, 0, 0},
        {MessageKind::Paint, 0, 0},
        {MessageKind::Activate, 0, 0},
        {MessageKind::Close, 0, 0},
        {MessageKind::Close, 0, 0},
        {MessageKind::RButtonDown, 0, 0},
        {MessageKind::MouseMove, 0x0001, 0},
        {MessageKind::MouseWheel, 0, 240},
        {MessageKind::MouseWheel, 0, -240},
        {MessageKind::MouseWheel, 0, -120},
        {MessageKind::MouseWheel, 0, 120},
    });
    if (got.size() < 8) return;
    EXPECT_EQ(got[1].x, 800);
    EXPECT_EQ(got[1].y, 600);
    EXPECT_EQ(got[6].x, 12);
    EXPECT_EQ(got[6].y, -3);
    EXPECT_EQ(got[7].x, 30);
    EXPECT_EQ(got[7].y, 40);
}

}  // namespace
