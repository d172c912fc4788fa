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

// A constant tick makes the time stamped on a message predictable.
uint32_t FixedTick() { return 4242; }

// Takes messages out until none is left, so a second call returns only what arrived since. The SDL
// tests also rely on it to have their pushed events translated.
std::vector<Message> Drain() {
    std::vector<Message> messages;
    Message message;
    while (Platform::PeekMessage(message)) messages.push_back(message);
    return messages;
}

// The override is gone before the messages are read, so finding 4242 in them shows that the time
// is stamped when a message is posted, not when it is taken out.
TEST(MessagesTest, QueueKeepsArrivalOrderAndStampsTheTime) {
    // Handed over by pointer, so it is static to outlive its use. Only the tick is replaced; the
    // null members leave the other clocks real.
    static const Platform::ClockOverride clocks{FixedTick, nullptr, nullptr};
    Platform::SetClockOverride(&clocks);
    Platform::ClearMessageQueue();
    Platform::PostMessage({MessageKind::Timer, 7, 0, 0, 0, 0});
    Platform::PostMessage({MessageKind::Command, 40089, 0, 0, 0, 0});
    Platform::PostQuitMessage(3);
    Platform::SetClockOverride(nullptr);

    std::vector<Message> messages = Drain();
    // Stops the test here on a wrong count, since the lines below index three messages.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].kind, MessageKind::Timer);
    EXPECT_EQ(messages[0].wParam, 7u);
    EXPECT_EQ(messages[1].kind, MessageKind::Command);
    EXPECT_EQ(messages[2].kind, MessageKind::Quit);
    // The exit code given to PostQuitMessage arrives in wParam.
    EXPECT_EQ(messages[2].wParam, 3u);
    for (const Message& m : messages) EXPECT_EQ(m.time, 4242u);

    // Clearing must drop a pending quit as well as ordinary messages.
    Platform::PostQuitMessage(0);
    Platform::ClearMessageQueue();
    Message message;
    EXPECT_FALSE(Platform::PeekMessage(message));
}

// The virtual-key numbers as the system's documentation lists them, for every key the client names.
struct VirtualKeyListing {
    // Used only to label a failure.
    const char* name;
    // The lookup takes both the character the key types and its physical position, so each row
    // gives the pair that a US layout would send.
    SDL_Keycode key;
    SDL_Scancode scancode;
    uint32_t vk;
};
// The numbers are written out, not taken from the platform's constants, so an error in those
// cannot hide. Left and right Shift, Ctrl and Alt share one number each, as do the two Enter keys,
// while the two Windows keys differ. Letters use the capital's ASCII code: SDLK_a is 0x61, but the
// expected number is 0x41.
const VirtualKeyListing kVirtualKeyListing[] = {
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
    {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
    {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
    {"left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},
    {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
    {"left Alt", SDLK_LALT, SDL_SCANCODE_LALT, 0x12},
    {"right Alt", SDLK_RALT, SDL_SCANCODE_RALT, 0x12},
    {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0x13},
    {"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0x14},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
    {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},
    {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0x22},
    {"End", SDLK_END, SDL_SCANCODE_END, 0x23},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0x24},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, 0x26},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
    {"Print Screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0x2D},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
    {"0", SDLK_0, SDL_SCANCODE_0, 0x30},
    {"1", SDLK_1, SDL_SCANCODE_1, 0x31},
    {"2", SDLK_2, SDL_SCANCODE_2, 0x32},
    {"3", SDLK_3, SDL_SCANCODE_3, 0x33},
    {"4", SDLK_4, SDL_SCANCODE_4, 0x34},
    {"5", SDLK_5, SDL_SCANCODE_5, 0x35},
    {"6", SDLK_6, SDL_SCANCODE_6, 0x36},
    {"7", SDLK_7, SDL_SCANCODE_7, 0x37},
    {"8", SDLK_8, SDL_SCANCODE_8, 0x38},
    {"9", SDLK_9, SDL_SCANCODE_9, 0x39},
    {"A", SDLK_a, SDL_SCANCODE_A, 0x41},
    {"B", SDLK_b, SDL_SCANCODE_B, 0x42},
    {"C", SDLK_c, SDL_SCANCODE_C, 0x43},
    {"D", SDLK_d, SDL_SCANCODE_D, 0x44},
    {"E", SDLK_e, SDL_SCANCODE_E, 0x45},
    {"F", SDLK_f, SDL_SCANCODE_F, 0x46},
    {"G", SDLK_g, SDL_SCANCODE_G, 0x47},
    {"H", SDLK_h, SDL_SCANCODE_H, 0x48},
    {"I", SDLK_i, SDL_SCANCODE_I, 0x49},
    {"J", SDLK_j, SDL_SCANCODE_J, 0x4A},
    {"K", SDLK_k, SDL_SCANCODE_K, 0x4B},
    {"L", SDLK_l, SDL_SCANCODE_L, 0x4C},
    {"M", SDLK_m, SDL_SCANCODE_M, 0x4D},
    {"N", SDLK_n, SDL_SCANCODE_N, 0x4E},
    {"O", SDLK_o, SDL_SCANCODE_O, 0x4F},
    {"P", SDLK_p, SDL_SCANCODE_P, 0x50},
    {"Q", SDLK_q, SDL_SCANCODE_Q, 0x51},
    {"R", SDLK_r, SDL_SCANCODE_R, 0x52},
    {"S", SDLK_s, SDL_SCANCODE_S, 0x53},
    {"T", SDLK_t, SDL_SCANCODE_T, 0x54},
    {"U", SDLK_u, SDL_SCANCODE_U, 0x55},
    {"V", SDLK_v, SDL_SCANCODE_V, 0x56},
    {"W", SDLK_w, SDL_SCANCODE_W, 0x57},
    {"X", SDLK_x, SDL_SCANCODE_X, 0x58},
    {"Y", SDLK_y, SDL_SCANCODE_Y, 0x59},
    {"Z", SDLK_z, SDL_SCANCODE_Z, 0x5A},
    {"left Windows", SDLK_LGUI, SDL_SCANCODE_LGUI, 0x5B},
    {"right Windows", SDLK_RGUI, SDL_SCANCODE_RGUI, 0x5C},
    {"Applications", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0x5D},
    {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
    {"keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},
    {"keypad 2", SDLK_KP_2, SDL_SCANCODE_KP_2, 0x62},
    {"keypad 3", SDLK_KP_3, SDL_SCANCODE_KP_3, 0x63},
    {"keypad 4", SDLK_KP_4, SDL_SCANCODE_KP_4, 0x64},
    {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
    {"keypad 6", SDLK_KP_6, SDL_SCANCODE_KP_6, 0x66},
    {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
    {"keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, 0x68},
    {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
    {"keypad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
    {"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0x6D},
    {"keypad .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0x6E},
    {"keypad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, 0x70},
    {"F2", SDLK_F2, SDL_SCANCODE_F2, 0x71},
    {"F3", SDLK_F3, SDL_SCANCODE_F3, 0x72},
    {"F4", SDLK_F4, SDL_SCANCODE_F4, 0x73},
    {"F5", SDLK_F5, SDL_SCANCODE_F5, 0x74},
    {"F6", SDLK_F6, SDL_SCANCODE_F6, 0x75},
    {"F7", SDLK_F7, SDL_SCANCODE_F7, 0x76},
    {"F8", SDLK_F8, SDL_SCANCODE_F8, 0x77},
    {"F9", SDLK_F9, SDL_SCANCODE_F9, 0x78},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, 0x79},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, 0x7A},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, 0x7B},
    {"Num Lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {"Scroll Lock", SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0x91},
    {"; :", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0xBA},
    {"= +", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0xBB},
    {", <", SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
    {"- _", SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
    {". >", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE},
    {"/ ?", SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
    {"` ~", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0},
    {"[ {", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {"\\ |", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
    {"] }", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {"' \"", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
};

TEST(MessagesTest, VirtualKeysFollowTheDocumentedListing) {
    for (const VirtualKeyListing& key : kVirtualKeyListing) {
        SCOPED_TRACE(key.name);
        EXPECT_EQ(Platform::VirtualKeyFromSdl(key.key, key.scancode), key.vk);
    }
    // The platform's own names for the keys it treats apart.
    EXPECT_EQ(Platform::kVkMenu, 0x12u);
    EXPECT_EQ(Platform::kVkF10, 0x79u);

    struct Case {
        const char* name;
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint32_t vk;
    };
    // Rows where key and position disagree, or where one of them has no number. The key is tried
    // first, so 'a' at the Q position gives 0x41. 0xE9 has no number of its own, so the position
    // of the 2 key decides and gives 0x32. When neither leads to a number the result is 0.
    const Case layouts[] = {
        // Letters follow the layout: the key at the US 'Q' position typing 'a' is A.
        {"a at the Q position", SDLK_a, SDL_SCANCODE_Q, 0x41},
        // A character of another layout falls back to the key's position.
        {"e-acute at the 2 position", 0xE9, SDL_SCANCODE_2, 0x32},
        {"o-umlaut at the ; position", 0xF6, SDL_SCANCODE_SEMICOLON, 0xBA},
        {"the key left of Z on other keyboards", 0x3C, SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
        {"no key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
        {"keypad =, which has no number", SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, 0},
    };
    for (const Case& c : layouts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Platform::VirtualKeyFromSdl(c.key, c.scancode), c.vk);
    }
}

// Pushes SDL events through the window system and reads what the queue makes of them.
class SdlEventsTest : public testing::Test {
protected:
    // Each test starts the window system afresh. A failed start is a fatal failure, so the test
    // body does not run.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Platform::InitWindowSystem(&error)) << error;
        // Throws away whatever the start itself queued, so that a test counts only the events it
        // pushes.
        Drain();
    }
    void TearDown() override {
        Platform::ClearMessageQueue();
        Platform::ShutdownWindowSystem();
    }

    // Queues a key event directly, without touching SDL's own keyboard state. The modifiers and
    // the repeat flag therefore reach the translation only through the event's fields, and a key
    // can be released or repeated without a press before it.
    static void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mods = 0, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mods;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Takes raw bytes, so broken UTF-8 can be sent too. The event's buffer is fixed in size, and
    // longer text would be cut.
    static void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // The meaning of the two data values depends on the window event; for a size change they are
    // the width and height.
    static void PushWindowEvent(Uint8 which, Sint32 data1 = 0, Sint32 data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
};

// The fields compared for every message. Time and position are left out, and a test that cares
// about position checks it separately.
struct Expected {
    MessageKind kind;
    uint32_t wParam;
    int64_t lParam;
};

void ExpectMessages(const std::vector<Message>& got, const std::vector<Expected>& want) {
    // A fatal failure here leaves only this function; the calling test goes on, so a caller that
    // indexes the messages afterwards must check the count itself.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].wParam, want[i].wParam);
        EXPECT_EQ(got[i].lParam, want[i].lParam);
    }
}

// Bit 30 marks a key that was already down. A repeated A thus carries 1 | 0x40000000 | 30 << 16,
// which is 0x401E0001.
constexpr int64_t kRepeat = int64_t{1} << 30;
// A release sets bit 30, as the key was down, and bit 31 for the release itself. The 64-bit type
// keeps bit 31 from becoming a sign: releasing A gives the positive value 0xC01E0001.
constexpr int64_t kUp = (int64_t{1} << 30) | (int64_t{1} << 31);

// Thirteen key events give sixteen messages. Twelve give one key message each; Enter, Backspace,
// Escape and Ctrl+V add a character message right after theirs; the unknown key gives nothing. A
// plain A adds no character, because typed text comes through SDL's separate text event.
TEST_F(SdlEventsTest, KeysBecomeKeyMessagesWithControlCharacters) {
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, true);
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
    // A repeat with no first press in the test; both the key message and its character must carry
    // the repeat bit.
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, true);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // Ctrl with a letter types a control character, the low five bits of the letter: V is 0x56, so
    // the character is 0x16.
    PushKey(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
    // With Alt held, press and release both become the Sys kinds, and no character follows.
    PushKey(SDL_KEYDOWN, SDLK_1, SDL_SCANCODE_1, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_1, SDL_SCANCODE_1, KMOD_LALT);
    // F10 is a system key even without Alt.
    PushKey(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10);
    // The event names no modifier, so Alt must count as a system key by itself, on release as well
    // as on press.
    PushKey(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT);
    PushKey(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT);
    PushKey(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN);
    // Key messages carry the key's set-1 scan code in bits 16-23 (A 30, Enter 28, Backspace 14, Esc 1, V 47,
    // 1 2, F10 68, Alt 56), character messages the scan code of the key that typed them.
    auto scan = [](int64_t code) { return code << 16; };
    ExpectMessages(Drain(), {
        {MessageKind::KeyDown, 0x41, 1 | scan(30)},
        {MessageKind::KeyDown, 0x41, 1 | kRepeat | scan(30)},
        {MessageKind::KeyUp, 0x41, 1 | kUp | scan(30)},
        {MessageKind::KeyDown, 0x0D, 1 | scan(28)},
        {MessageKind::Char, 13, 1 | scan(28)},
        {MessageKind::KeyDown, 0x08, 1 | kRepeat | scan(14)},
        {MessageKind::Char, 8, 1 | kRepeat | scan(14)},
        {MessageKind::KeyDown, 0x1B, 1 | scan(1)},
        {MessageKind::Char, 27, 1 | scan(1)},
        {MessageKind::KeyDown, 0x56, 1 | scan(47)},
        {MessageKind::Char, 0x16, 1 | scan(47)},
        {MessageKind::SysKeyDown, 0x31, 1 | scan(2)},
        {MessageKind::SysKeyUp, 0x31, 1 | kUp | scan(2)},
        {MessageKind::SysKeyDown, 0x79, 1 | scan(68)},
        {MessageKind::SysKeyDown, 0x12, 1 | scan(56)},
        {MessageKind::SysKeyUp, 0x12, 1 | kUp | scan(56)},
    });
}

// The same keypad key means a digit or a movement key depending on the Num Lock flag in the event:
// keypad 7 is Home, 0x24, without it and 0x67 with it.
TEST_F(SdlEventsTest, KeypadDigitsAreTheNavigationKeysWithNumLockOff) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint32_t numLockOff;
        uint32_t numLockOn;
    };
    const Case cases[] = {
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 0x24, 0x67}, {SDLK_KP_8, SDL_SCANCODE_KP_8, 0x26, 0x68},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x21, 0x69}, {SDLK_KP_4, SDL_SCANCODE_KP_4, 0x25, 0x64},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x0C, 0x65}, {SDLK_KP_6, SDL_SCANCODE_KP_6, 0x27, 0x66},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x23, 0x61}, {SDLK_KP_2, SDL_SCANCODE_KP_2, 0x28, 0x62},
        {SDLK_KP_3, SDL_SCANCODE_KP_3, 0x22, 0x63}, {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x2D, 0x60},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0x2E, 0x6E},
        // Keys that Num Lock does not change.
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B, 0x6B}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D, 0x0D},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21, 0x21}, {SDLK_a, SDL_SCANCODE_A, 0x41, 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numLockOn);
        // The press without Num Lock goes first, and the expected pair below relies on that order.
        PushKey(SDL_KEYDOWN, c.key, c.scancode);
        PushKey(SDL_KEYDOWN, c.key, c.scancode, KMOD_NUM);
        const std::vector<Message> got = Drain();
        std::vector<uint32_t> keys;
        // Keypad Enter also produces a character message, so only the key messages are collected.
        for (const Message& m : got)
            if (m.kind == MessageKind::KeyDown) keys.push_back(m.wParam);
        EXPECT_EQ(keys, (std::vector<uint32_t>{c.numLockOff, c.numLockOn}));
    }
}

// A character outside the basic plane needs two messages. The emoji is U+1F600; less 0x10000 that
// leaves 0xF600, whose upper ten bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
TEST_F(SdlEventsTest, TextBecomesOneCharPerUtf16Unit) {
    PushText("a\xC3\xA9\xF0\x9F\x98\x80");         // a, e-acute, an emoji outside the basic plane
    // Each broken sequence becomes one 0xFFFD, however many bytes it took: C3 alone, E2 82
    // together, ED A0 80 together, and FF. The 28 after C3 is not swallowed, since it is a valid
    // '(' in its own right.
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

// The pushes are expected back in the same order, one message for each.
TEST_F(SdlEventsTest, WindowQuitAndMouseEvents) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Closing the window and SDL's application-wide quit both turn into Close, hence two of them
    // in the expected list.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);

    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.clicks = 2;  // the window takes no double clicks: a second press is a press
    event.button.x = 12;
    // A negative coordinate must come through with its sign.
    event.button.y = -3;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 30;
    event.motion.y = 40;
    event.motion.state = SDL_BUTTON_LMASK;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    // One notch counts 120, so two notches give 240. A flipped wheel reports the opposite sign and
    // is turned back, which makes the four results 240, -240, -120 and 120.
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
    // ExpectMessages cannot end this test when the count is wrong, and the checks below read up to
    // index 7.
    if (got.size() < 8) return;
    // A Size message carries the new width and height in x and y.
    EXPECT_EQ(got[1].x, 800);
    EXPECT_EQ(got[1].y, 600);
    EXPECT_EQ(got[6].x, 12);
    EXPECT_EQ(got[6].y, -3);
    EXPECT_EQ(got[7].x, 30);
    EXPECT_EQ(got[7].y, 40);
}

// The button and modifier flags of mouse messages, as the system's documentation lists them.
TEST_F(SdlEventsTest, MouseFlagsFollowTheDocumentedListing) {
    constexpr uint32_t kLeft = 0x0001, kRight = 0x0002, kShift = 0x0004, kControl = 0x0008, kMiddle = 0x0010;
    const struct {
        const char* name;
        // SDL orders its button bits differently from the message flags: its right button is 0x4
        // and its middle one 0x2, while the flags expected here are 0x2 and 0x10. Passing the mask
        // straight through would swap or lose buttons.
        Uint32 buttons;
        SDL_Keymod mods;
        uint32_t flags;
    } cases[] = {
        {"left", SDL_BUTTON_LMASK, KMOD_NONE, kLeft},
        {"right", SDL_BUTTON_RMASK, KMOD_NONE, kRight},
        {"middle", SDL_BUTTON_MMASK, KMOD_NONE, kMiddle},
        {"shift", 0, KMOD_LSHIFT, kShift},
        {"right shift", 0, KMOD_RSHIFT, kShift},
        {"control", 0, KMOD_LCTRL, kControl},
        {"right control", 0, KMOD_RCTRL, kControl},
        {"alt has no flag", 0, KMOD_LALT, 0},
        {"everything", SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK,
         SDL_Keymod(KMOD_LSHIFT | KMOD_LCTRL), kLeft | kRight | kShift | kControl | kMiddle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SDL's motion event has no modifier field, so Shift and Ctrl can come only from SDL's
        // global modifier state. It is set before the push and stays in place until Drain has
        // translated the event.
        SDL_SetModState(c.mods);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.state = c.buttons;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        const std::vector<Message> got = Drain();
        // The next lines read the first message, so the test must stop if there is none.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, MessageKind::MouseMove);
        EXPECT_EQ(got[0].wParam, c.flags);
    }
    // The modifier state belongs to SDL as a whole, and a flag left set could show up in the mouse
    // messages of a later test.
    SDL_SetModState(KMOD_NONE);
}

}  // namespace
