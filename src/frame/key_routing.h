// Keyboard input of the main window: key routing, the key state, typed characters and clipboard pasting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/messages.h"

/// Windows virtual-key numbers that the routing names.
namespace VirtualKey {
inline constexpr uint32_t kTab = 0x09;
inline constexpr uint32_t kShift = 0x10;
inline constexpr uint32_t kControl = 0x11;
inline constexpr uint32_t kAlt = 0x12;
inline constexpr uint32_t kEscape = 0x1B;
inline constexpr uint32_t kPageUp = 0x21;
inline constexpr uint32_t kDown = 0x28;
inline constexpr uint32_t kInsert = 0x2D;
inline constexpr uint32_t kDelete = 0x2E;
inline constexpr uint32_t kV = 0x56;
inline constexpr uint32_t kF1 = 0x70;
inline constexpr uint32_t kF10 = 0x79;
}  // namespace VirtualKey

/// Key-message flag: the key was already down (an auto-repeat).
inline constexpr int64_t kKeyPreviousStateFlag = int64_t{1} << 30;

/// The code a focused control receives for a navigation key: 0xE000 plus the virtual key.
inline constexpr uint32_t kNavigationKeyBase = 0xE000;

/// The key capture pair: the last key code and its key-message flags handed to an options window.
struct KeyCapturePair {
    uint32_t key = 0;
    uint32_t flags = 0;
};
extern KeyCapturePair g_keyCapture;

/// The Ctrl, Shift and Alt states of the last key press, stored for other readers.
struct ModifierStates {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};
extern ModifierStates g_keyModifiers;

/// The key state as the window's messages tell it, the way the system keeps it for a window: a key is
/// down from its key-down message until its key-up message; leaving the window releases every key.
void TrackKeyMessage(const Platform::Message& message);
bool IsKeyDown(uint32_t virtualKey);
void ReleaseAllKeys();

/// Key-down and system-key-down routing, in order: Tab and war mode (the key goes on); key capture;
/// the modifier states; macro key bindings; F1; Ctrl+V; the focused control or the speech line; Alt and
/// F10 end there.
void RouteKeyDown(uint32_t virtualKey, uint32_t flags);
/// Key-up: with `HoldTabForCombat`, releasing Tab while connected leaves war mode.
void RouteKeyUp(uint32_t virtualKey);
/// A typed character (one UTF-16 code unit) goes to the common key command entry.
void RouteCharacter(uint32_t unit);
/// True when the next character message is a system character that a macro's Alt press produced;
/// the window procedure drops it. Any other message clears the mark.
bool TakeSwallowNextCharacter();

// The client never calls it: the window routes keys through its own key handlers.
/// Escape closes every gump that closes with all; any other key goes to the speech line.
void RouteTypedKey(uint32_t virtualKey, uint32_t flags);

// ---- Pasting ----

/// The receiver's limit: a single-line input control takes at most 80 characters and stops at the first
/// CR; another focused control at most 1000 with CRs passed on; the speech line (no focused control) at
/// most 240, stopping at the first CR.
inline constexpr size_t kPasteLimitSingleLine = 80;
inline constexpr size_t kPasteLimitControl = 1000;
inline constexpr size_t kPasteLimitSpeech = 240;

/// Clipboard text as the client pastes it: UTF-8 decoded to UTF-16 units; text that is not valid UTF-8
/// is taken as 8-bit text, each byte a code from 0 to 255. Line ends become CR LF, as the Windows
/// clipboard holds them, so the CR rules above apply to text from any desktop.
std::u16string DecodeClipboardText(std::string_view bytes);

/// Types the units through the common key command entry within the receiver's limit.
void PasteText(const std::u16string& units);
/// Pastes the clipboard's text as typed characters; nothing when it holds no text.
void PasteFromClipboard();
