// The speech input line's key-down: walking keys and the history keys.
#include "chat/input_window_keys.h"

#include "chat/input_window.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/login_flow.h"
#include "world/walking.h"

namespace {

// Virtual key codes.
constexpr uint32_t kTab = 0x09;
constexpr uint32_t kControl = 0x11;
constexpr uint32_t kAlt = 0x12;
constexpr uint32_t kPageUp = 0x21;
constexpr uint32_t kPageDown = 0x22;
constexpr uint32_t kEnd = 0x23;
constexpr uint32_t kHome = 0x24;
constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kKeyQ = 'Q';
constexpr uint32_t kKeyV = 'V';
constexpr uint32_t kKeyW = 'W';
constexpr uint32_t kF4 = 0x73;

bool KeyHeld(uint32_t key) {
    const GumpBoundary& boundary = GetGumpBoundary();
    return boundary.isKeyDown(key);
}

/// The screen direction of a walking key, or -1.
int32_t WalkDirectionOf(uint32_t virtualKey) {
    switch (virtualKey) {
        case kUp: return 0;
        case kPageUp: return 1;
        case kRight: return 2;
        case kPageDown: return 3;
        case kDown: return 4;
        case kEnd: return 5;
        case kLeft: return 6;
        case kHome: return 7;
        default: return -1;
    }
}

}  // namespace

bool InputWindowHandleKeyDown(uint32_t virtualKey, uint32_t flags) {
    // 1. Alt with F4 or Tab is the system's.
    if (KeyHeld(kAlt) && (virtualKey == kF4 || virtualKey == kTab)) return false;
    // 2. Outside the world or under the waiting box every key is taken and does nothing.
    if (!GetLoginFlow().inWorld || (ModalGump != nullptr && ModalGump->IsWaitingGump())) return true;
    // 3. The arrow and page keys walk.
    if (const int32_t direction = WalkDirectionOf(virtualKey); direction >= 0) {
        WalkCommand(direction, flags);
        return true;
    }
    // 4. Ctrl+Q and Ctrl+W recall the history; Q and W are taken either way.
    if (virtualKey == kKeyQ || virtualKey == kKeyW) {
        if (KeyHeld(kControl)) {
            if (virtualKey == kKeyQ) {
                InputWindowRecallPrevious();
            } else {
                InputWindowRecallNext();
            }
        }
        return true;
    }
    // 5.-6. V is taken (a typed letter arrives as a character); any other key is not.
    return virtualKey == kKeyV;
}
