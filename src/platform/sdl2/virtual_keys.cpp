// The SDL key to Windows virtual-key table.
#include "platform/sdl2/virtual_keys.h"

#include <SDL.h>

#include <iterator>

namespace Platform {

namespace {

// Turns an SDL key event into a Windows virtual-key code in two stateless steps over constant
// tables. The keycode is tried first, so the character on the user's layout decides; the physical
// position is used only when the keycode has no match. The result then goes through the Num Lock
// step, which can turn a keypad digit or point into a navigation key. TranslateKeyEvent calls them
// in that order, and 0, meaning no such key, passes through the second step unchanged.
struct KeyPair {
    // A keycode in kByKeycode but a scancode in kByScancode. The two numberings overlap: 59 is the
    // semicolon as a keycode and F2 as a scancode, so a row must stay in its own table.
    int32_t sdl;
    uint32_t vk;
};

// Keys named by their keycode: the same on every layout.
constexpr KeyPair kByKeycode[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},         {SDLK_RETURN, 0x0D},      {SDLK_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},      {SDLK_LCTRL, 0x11},       {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},        {SDLK_RALT, 0x12},        {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},      {SDLK_SPACE, 0x20},       {SDLK_PAGEUP, 0x21},      {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},         {SDLK_HOME, 0x24},        {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},       {SDLK_DOWN, 0x28},        {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},      {SDLK_LGUI, 0x5B},        {SDLK_RGUI, 0x5C},        {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_0, 0x60},        {SDLK_KP_1, 0x61},        {SDLK_KP_2, 0x62},        {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},        {SDLK_KP_5, 0x65},        {SDLK_KP_6, 0x66},        {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},        {SDLK_KP_9, 0x69},        {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},    {SDLK_KP_PERIOD, 0x6E},   {SDLK_KP_DIVIDE, 0x6F},   {SDLK_F1, 0x70},
    {SDLK_F2, 0x71},          {SDLK_F3, 0x72},          {SDLK_F4, 0x73},          {SDLK_F5, 0x74},
    {SDLK_F6, 0x75},          {SDLK_F7, 0x76},          {SDLK_F8, 0x77},          {SDLK_F9, 0x78},
    {SDLK_F10, 0x79},         {SDLK_F11, 0x7A},         {SDLK_F12, 0x7B},         {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},   {SDLK_EQUALS, 0xBB},      {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},      {SDLK_SLASH, 0xBF},       {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

// Character keys by their position on a US keyboard, for keycodes of other layouts.
constexpr KeyPair kByScancode[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA},   {SDL_SCANCODE_EQUALS, 0xBB},      {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},       {SDL_SCANCODE_PERIOD, 0xBE},      {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},       {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_NONUSHASH, 0xDC},
};

}  // namespace

uint32_t KeypadKeyUnderNumLock(uint32_t virtualKey, bool numLockOn) {
    // Keypad 0..9, then the point.
    constexpr uint32_t kKeypad0 = 0x60;
    constexpr uint32_t kKeypadPoint = 0x6E;
    // Indexed by the digit, so the order matters: keypad 7 is 0x67, index 7, and gives 0x24, the
    // code that SDLK_HOME has above.
    constexpr uint32_t kUnderDigit[] = {0x2D, 0x23, 0x28, 0x22, 0x25, 0x0C, 0x27, 0x24, 0x26, 0x21};
    constexpr uint32_t kUnderPoint = 0x2E;
    if (numLockOn) return virtualKey;
    // The bound follows the table's size and ends at 0x69, so keypad multiply, 0x6A, passes
    // through unchanged.
    if (virtualKey >= kKeypad0 && virtualKey < kKeypad0 + std::size(kUnderDigit))
        return kUnderDigit[virtualKey - kKeypad0];
    if (virtualKey == kKeypadPoint) return kUnderPoint;
    return virtualKey;
}

uint32_t VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
    // SDL names letters by their lower-case character while virtual keys use the upper-case one:
    // SDLK_c becomes 0x43.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 0x41u + static_cast<uint32_t>(sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return 0x30u + static_cast<uint32_t>(sdlKeycode - SDLK_0);
    for (const KeyPair& pair : kByKeycode)
        if (pair.sdl == sdlKeycode) return pair.vk;

    // Reached by layouts whose letters are not Latin: the key at the US A position on a Cyrillic
    // layout still gives 0x41.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
        return 0x41u + static_cast<uint32_t>(sdlScancode - SDL_SCANCODE_A);
    // Scancodes run from 1 to 9 with 0 after them, unlike the characters, so zero needs its own
    // test.
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
        return 0x31u + static_cast<uint32_t>(sdlScancode - SDL_SCANCODE_1);
    if (sdlScancode == SDL_SCANCODE_0) return 0x30u;
    for (const KeyPair& pair : kByScancode)
        if (pair.sdl == sdlScancode) return pair.vk;
    return 0;
}

}  // namespace Platform
