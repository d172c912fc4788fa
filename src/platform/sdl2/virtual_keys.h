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

}  // namespace Platform
