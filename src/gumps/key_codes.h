// The key codes a window's `OnKey` receives: characters as themselves, the editing keys from 0xE000 up.
#pragma once

#include <cstdint>

namespace KeyCode {

inline constexpr uint32_t kBackspace = 8;
inline constexpr uint32_t kTab = 9;
inline constexpr uint32_t kEnter = 13;
inline constexpr uint32_t kEscape = 27;
inline constexpr uint32_t kEnd = 0xE023;
inline constexpr uint32_t kHome = 0xE024;
inline constexpr uint32_t kLeft = 0xE025;
inline constexpr uint32_t kUp = 0xE026;
inline constexpr uint32_t kRight = 0xE027;
inline constexpr uint32_t kDown = 0xE028;
inline constexpr uint32_t kInsert = 0xE02D;
inline constexpr uint32_t kDelete = 0xE02E;

}  // namespace KeyCode
