// The translation of SDL keys to the Windows virtual-key numbers that our files and key bindings store.
#pragma once

#include <cstdint>

namespace Platform {

/// Virtual-key numbers the platform code itself needs.
inline constexpr uint32_t kVkMenu = 0x12;  // Alt
inline constexpr uint32_t kVkF10 = 0x79;

/// The virtual key of an SDL key: by its keycode (so letters follow the keyboard layout), else, for
/// keys whose keycode is a character of another layout, by the key's position (scancode).
/// 0 when the key has no virtual key.
uint32_t VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

/// A keypad key as the system reports it under the Num Lock state: with Num Lock off the digits and the
/// point are the keys printed under them (Home, Up, Page Up, Left, Clear, Right, End, Down, Page Down,
/// Insert, Delete), so the keypad walks like the arrow and page keys; with it on, and for any other key,
/// the key stays as it is.
uint32_t KeypadKeyUnderNumLock(uint32_t virtualKey, bool numLockOn);

}  // namespace Platform
