// The names and virtual keys of the keyboard's scan codes, as a US keyboard names them.
#pragma once

#include <cstdint>

namespace Platform {

/// Scan codes 0 to 88 (set 1, the keys of a 101/102-key keyboard without the extended ones) have names.
inline constexpr uint32_t kNamedScanCodeCount = 89;

/// The name of the key with a set-1 scan code ("Esc", "F1", "Num 1"), or "" for a code without a key or
/// outside the table. Macro files store keys by these names, so they must never change.
const char* KeyNameOfScanCode(uint32_t scanCode);

/// The Windows virtual-key number of a scan code, left and right keys alike (Shift 0x10, Ctrl 0x11,
/// Alt 0x12); the keypad keys give the keys printed under them (Num 1 is End, 0x23). 0 without a key.
uint32_t VirtualKeyOfScanCode(uint32_t scanCode);

/// The scan code of a virtual key: the first code of the table that gives it (the keypad's digits and
/// point under Num Lock give their keypad keys), else 0. Key messages carry it in bits 16-23 of their
/// parameter.
uint32_t ScanCodeOfVirtualKey(uint32_t virtualKey);

}  // namespace Platform
