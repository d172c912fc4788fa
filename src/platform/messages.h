// The main thread's message queue: window, input and quit messages in arrival order.
#pragma once

#include <cstdint>

namespace Platform {

/// Our own message kinds. Key messages carry Windows virtual-key numbers in wParam, since files store them.
enum class MessageKind : uint16_t {
    None,
    Create,
    Destroy,
    Close,          // the user asked to close the window (title bar, window manager, SIGTERM/SIGINT)
    Quit,           // ends the main loop; wParam holds the exit code
    Activate,       // wParam: 1 active, 0 inactive
    Size,           // x, y: new client size
    Paint,          // the window needs its last frame presented again
    KeyDown,        // wParam: virtual key; lParam: repeat count in bits 0-15, scan code in bits 16-23,
                    // bit 30 previous state
    KeyUp,
    SysKeyDown,     // Alt held, or F10
    SysKeyUp,
    Char,           // wParam: one UTF-16 code unit
    MouseMove,      // x, y: the pointer in the presented frame's pixels (Window::ClientToFrame), as for
                    // every mouse message; wParam: button and modifier flags
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    MButtonDown,
    MButtonUp,
    MouseWheel,     // lParam: wheel delta (120 a notch, positive away from the user)
    Timer,          // wParam: timer id
    Command,        // wParam: command id (menus, accelerators)
    WindowLost,     // wParam: the WindowLoss (window.h); the window went away from outside the program
    MidiNotify,     // a MIDI piece played its last sample or was closed while playing
    User = 0x400,   // first number free for the program's own messages
};

struct Message {
    MessageKind kind = MessageKind::None;
    uint32_t wParam = 0;
    int64_t lParam = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t time = 0;  // TickMs() when queued
};

/// Removes the oldest message into out; false when the queue is empty. Pumps window-system events first.
bool PeekMessage(Message& out);

/// Appends a message to the queue (main thread).
void PostMessage(const Message& message);

/// Appends a quit message with the exit code; the main loop ends when it reads it.
void PostQuitMessage(int exitCode);

/// Serves tests: drops every queued message.
void ClearMessageQueue();

/// The pointer's position in the frame's pixels as the last mouse event pumped on the main thread gave it;
/// (0, 0) before any. Any thread: the cursor timer reads it while the main thread pumps.
void GetLastMousePosition(int32_t& x, int32_t& y);
/// Replaces the remembered position (tests, and the platform's own event pump).
void SetLastMousePosition(int32_t x, int32_t y);

}  // namespace Platform
