// The main thread's message queue, fed by SDL's events translated to our message kinds.
#include "platform/messages.h"

#include "platform/clock.h"
#include "platform/key_names.h"
#include "platform/quit_request.h"
#include "platform/sdl2/display_loss.h"
#include "platform/sdl2/virtual_keys.h"
#include "platform/sdl2/window_owner.h"

#include <SDL.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace Platform {

namespace {

std::mutex g_queueLock;
std::deque<Message> g_queue;
// The last pointer position, x in the high and y in the low 32 bits, so that both change at once.
std::atomic<uint64_t> g_lastMousePosition{0};

// Flags that mouse messages carry in wParam, as the Windows messages do.
constexpr uint32_t kMkLButton = 0x0001;
constexpr uint32_t kMkRButton = 0x0002;
constexpr uint32_t kMkShift = 0x0004;
constexpr uint32_t kMkControl = 0x0008;
constexpr uint32_t kMkMButton = 0x0010;

constexpr int64_t kKeyPreviousState = int64_t{1} << 30;
constexpr int64_t kKeyTransitionUp = int64_t{1} << 31;
constexpr int32_t kWheelDelta = 120;

constexpr uint32_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B;

void Queue(MessageKind kind, uint32_t wParam = 0, int64_t lParam = 0, int32_t x = 0, int32_t y = 0) {
    Message message;
    message.kind = kind;
    message.wParam = wParam;
    message.lParam = lParam;
    message.x = x;
    message.y = y;
    PostMessage(message);
}

uint32_t MouseFlags(uint32_t buttons) {
    uint32_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= kMkLButton;
    if (buttons & SDL_BUTTON_RMASK) flags |= kMkRButton;
    if (buttons & SDL_BUTTON_MMASK) flags |= kMkMButton;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT) flags |= kMkShift;
    if (mods & KMOD_CTRL) flags |= kMkControl;
    return flags;
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: Queue(MessageKind::Close); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Queue(MessageKind::Activate, 1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Queue(MessageKind::Activate, 0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: Queue(MessageKind::Size, 0, 0, event.data1, event.data2); break;
    case SDL_WINDOWEVENT_EXPOSED: Queue(MessageKind::Paint); break;
    default: break;
    }
}

// The characters that typing a control key produces, as the system's key translation gives them:
// SDL's text events carry printable text only.
uint32_t ControlCharacterFor(uint32_t virtualKey, uint16_t mods) {
    if (mods & KMOD_ALT) return 0;
    if (virtualKey == kVkBack || virtualKey == kVkTab || virtualKey == kVkReturn || virtualKey == kVkEscape)
        return (mods & KMOD_CTRL) ? 0 : virtualKey;
    if ((mods & KMOD_CTRL) && virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 1;
    return 0;
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event) {
    const uint32_t keyOnTop = VirtualKeyFromSdl(event.keysym.sym, event.keysym.scancode);
    const uint32_t virtualKey = KeypadKeyUnderNumLock(keyOnTop, (event.keysym.mod & KMOD_NUM) != 0);
    if (virtualKey == 0) return;
    bool down = event.type == SDL_KEYDOWN;
    bool system = (event.keysym.mod & KMOD_ALT) != 0 || virtualKey == kVkF10 || virtualKey == kVkMenu;
    int64_t lParam = 1;  // repeat count
    lParam |= static_cast<int64_t>(ScanCodeOfVirtualKey(virtualKey)) << 16;
    if (!down) lParam |= kKeyPreviousState | kKeyTransitionUp;
    else if (event.repeat) lParam |= kKeyPreviousState;
    MessageKind kind = down ? (system ? MessageKind::SysKeyDown : MessageKind::KeyDown)
                            : (system ? MessageKind::SysKeyUp : MessageKind::KeyUp);
    Queue(kind, virtualKey, lParam);
    if (down) {
        if (uint32_t character = ControlCharacterFor(virtualKey, event.keysym.mod); character != 0)
            Queue(MessageKind::Char, character, lParam);
    }
}

// Decodes UTF-8 text into UTF-16 code units, one Char message each; bad bytes become U+FFFD.
void TranslateText(const char* text) {
    // Alt with a key makes a system character, which the window does not read as typing.
    if (SDL_GetModState() & KMOD_LALT) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (bytes[i] != 0) {
        unsigned char lead = bytes[i];
        uint32_t codePoint = 0xFFFD;
        size_t length = 1;
        uint32_t minimum = 0;
        if (lead < 0x80) { codePoint = lead; }
        else if ((lead & 0xE0) == 0xC0) { length = 2; codePoint = lead & 0x1F; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { length = 3; codePoint = lead & 0x0F; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { length = 4; codePoint = lead & 0x07; minimum = 0x10000; }
        else { length = 0; }
        if (length > 1) {
            size_t k = 1;
            for (; k < length; ++k) {
                if ((bytes[i + k] & 0xC0) != 0x80) break;  // also stops at the terminating zero
                codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
            }
            if (k < length || codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
                codePoint = 0xFFFD;
                length = k;  // resume at the first byte that did not belong
            }
        }
        i += length == 0 ? 1 : length;
        if (length == 0) codePoint = 0xFFFD;
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            Queue(MessageKind::Char, 0xD800 + (codePoint >> 10), 1);
            Queue(MessageKind::Char, 0xDC00 + (codePoint & 0x3FF), 1);
        } else {
            Queue(MessageKind::Char, codePoint, 1);
        }
    }
}

void TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: Queue(MessageKind::Close); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKeyEvent(event.key); break;
    case SDL_TEXTINPUT: TranslateText(event.text.text); break;
    // Pointer positions leave here in the frame's pixels, as the picture under them is drawn: a window
    // smaller or larger than the frame shows it scaled, and the pointer takes the same scale.
    case SDL_MOUSEMOTION: {
        int x = event.motion.x, y = event.motion.y;
        WindowPointToFrame(event.motion.windowID, x, y);
        SetLastMousePosition(x, y);
        Queue(MessageKind::MouseMove, MouseFlags(event.motion.state), 0, x, y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        MessageKind kind;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: kind = down ? MessageKind::LButtonDown : MessageKind::LButtonUp; break;
        case SDL_BUTTON_RIGHT: kind = down ? MessageKind::RButtonDown : MessageKind::RButtonUp; break;
        case SDL_BUTTON_MIDDLE: kind = down ? MessageKind::MButtonDown : MessageKind::MButtonUp; break;
        default: return;
        }
        int x = event.button.x, y = event.button.y;
        WindowPointToFrame(event.button.windowID, x, y);
        SetLastMousePosition(x, y);
        Queue(kind, MouseFlags(SDL_GetMouseState(nullptr, nullptr)), 0, x, y);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int32_t notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) return;
        int x = 0, y = 0;
        uint32_t buttons = SDL_GetMouseState(&x, &y);
        WindowPointToFrame(event.wheel.windowID, x, y);
        SetLastMousePosition(x, y);
        Queue(MessageKind::MouseWheel, MouseFlags(buttons), int64_t{notches} * kWheelDelta, x, y);
        break;
    }
    default: break;
    }
}

void PumpWindowEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || DisplayLoss::DisplayGone()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) TranslateEvent(event);
}

}  // namespace

bool PeekMessage(Message& out) {
    PumpWindowEvents();
    // Signals that came since the last look close the window once, as the window manager's close does.
    if (TakeQuitRequest()) Queue(MessageKind::Close);
    if (const WindowLoss loss = DisplayLoss::TakeUnannouncedLoss(); loss != WindowLoss::Intact)
        Queue(MessageKind::WindowLost, static_cast<uint32_t>(loss));
    std::lock_guard<std::mutex> lock(g_queueLock);
    if (g_queue.empty()) return false;
    out = g_queue.front();
    g_queue.pop_front();
    return true;
}

void PostMessage(const Message& message) {
    Message queued = message;
    queued.time = TickMs();
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.push_back(queued);
}

void PostQuitMessage(int exitCode) {
    Message message;
    message.kind = MessageKind::Quit;
    message.wParam = static_cast<uint32_t>(exitCode);
    PostMessage(message);
}

void ClearMessageQueue() {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.clear();
}

void GetLastMousePosition(int32_t& x, int32_t& y) {
    const uint64_t packed = g_lastMousePosition.load(std::memory_order_acquire);
    x = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
    y = static_cast<int32_t>(static_cast<uint32_t>(packed));
}

void SetLastMousePosition(int32_t x, int32_t y) {
    const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    g_lastMousePosition.store(packed, std::memory_order_release);
}

}  // namespace Platform
