// The scan-code table of a US keyboard: names and virtual keys.
#include "platform/key_names.h"

namespace Platform {

namespace {

// Translates between set-1 scan codes, key names and Windows virtual-key numbers through one
// constant table indexed by scan code. Going from a code is a bounds-checked index; going back is
// a search of the same table, after the keypad numbers it does not hold. Nothing here changes at
// run time, so calls need no order.
struct ScanKey {
    // Empty rather than null where a code has no key, so callers can always read it as a string.
    const char* name;
    // Letters and digits use their upper-case ASCII value; 0 marks a code without a key.
    uint32_t virtualKey;
};

// Index = set-1 scan code. Codes 0, 85 and 86 have no key of their own on this layout.
constexpr ScanKey kScanKeys[kNamedScanCodeCount] = {
    {"", 0},              {"Esc", 0x1B},        {"1", '1'},           {"2", '2'},
    {"3", '3'},           {"4", '4'},           {"5", '5'},           {"6", '6'},
    {"7", '7'},           {"8", '8'},           {"9", '9'},           {"0", '0'},
    {"-", 0xBD},          {"=", 0xBB},          {"Backspace", 0x08},  {"Tab", 0x09},
    {"Q", 'Q'},           {"W", 'W'},           {"E", 'E'},           {"R", 'R'},
    {"T", 'T'},           {"Y", 'Y'},           {"U", 'U'},           {"I", 'I'},
    {"O", 'O'},           {"P", 'P'},           {"[", 0xDB},          {"]", 0xDD},
    {"Enter", 0x0D},      {"Ctrl", 0x11},       {"A", 'A'},           {"S", 'S'},
    {"D", 'D'},           {"F", 'F'},           {"G", 'G'},           {"H", 'H'},
    {"J", 'J'},           {"K", 'K'},           {"L", 'L'},           {";", 0xBA},
    {"'", 0xDE},          {"`", 0xC0},          {"Shift", 0x10},      {"\\", 0xDC},
    {"Z", 'Z'},           {"X", 'X'},           {"C", 'C'},           {"V", 'V'},
    {"B", 'B'},           {"N", 'N'},           {"M", 'M'},           {",", 0xBC},
    {".", 0xBE},          {"/", 0xBF},          {"Right Shift", 0x10}, {"Num *", 0x6A},
    {"Alt", 0x12},        {"Space", 0x20},      {"Caps Lock", 0x14},  {"F1", 0x70},
    {"F2", 0x71},         {"F3", 0x72},         {"F4", 0x73},         {"F5", 0x74},
    {"F6", 0x75},         {"F7", 0x76},         {"F8", 0x77},         {"F9", 0x78},
    {"F10", 0x79},        {"Num Lock", 0x90},   {"Scroll Lock", 0x91}, {"Num 7", 0x24},
    {"Num 8", 0x26},      {"Num 9", 0x21},      {"Num -", 0x6D},      {"Num 4", 0x25},
    {"Num 5", 0x0C},      {"Num 6", 0x27},      {"Num +", 0x6B},      {"Num 1", 0x23},
    {"Num 2", 0x28},      {"Num 3", 0x22},      {"Num 0", 0x2D},      {"Num Del", 0x2E},
    {"Sys Req", 0x2C},    {"", 0},              {"", 0},              {"F11", 0x7A},
    {"F12", 0x7B},
};

}  // namespace

const char* KeyNameOfScanCode(uint32_t scanCode) {
    // The unsigned bound covers every bad input: 88 gives "F12", 89 and above give "".
    return scanCode < kNamedScanCodeCount ? kScanKeys[scanCode].name : "";
}

uint32_t VirtualKeyOfScanCode(uint32_t scanCode) {
    // Code 79 gives 0x23, never the keypad digit 0x61.
    return scanCode < kNamedScanCodeCount ? kScanKeys[scanCode].virtualKey : 0;
}

uint32_t ScanCodeOfVirtualKey(uint32_t virtualKey) {
    if (virtualKey == 0) return 0;
    // The keypad's digits and point under Num Lock: the same keys as Num 0-9 and Num Del.
    constexpr uint32_t kKeypadDigitCodes[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
    // These numbers are not in the table, so the search would miss them: 0x61 takes index 1, code
    // 79 (Num 1).
    if (virtualKey >= 0x60 && virtualKey <= 0x69) return kKeypadDigitCodes[virtualKey - 0x60];
    if (virtualKey == 0x6E) return 83;
    // Ascending order decides shared numbers: 0x10 stands at 42 and 54, so Right Shift comes back
    // as 42.
    for (uint32_t code = 0; code < kNamedScanCodeCount; ++code) {
        if (kScanKeys[code].virtualKey == virtualKey) return code;
    }
    return 0;
}

}  // namespace Platform
