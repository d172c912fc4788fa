// Keyboard input of the main window: the routing of key presses, typed characters and clipboard pasting.
#include "frame/key_routing.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "frame/client_config.h"
#include "frame/window_seams.h"
#include "platform/window.h"

KeyCapturePair g_keyCapture;
ModifierStates g_keyModifiers;

namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';

// The key state of the window's queue, indexed by virtual key.
std::bitset<256> g_keysDown;
// Set when a macro started with Alt down: the system character that follows is not typed.
bool g_swallowNextCharacter = false;

bool IsNavigationKey(uint32_t virtualKey) {
    return (virtualKey >= VirtualKey::kPageUp && virtualKey <= VirtualKey::kDown) ||
           virtualKey == VirtualKey::kInsert || virtualKey == VirtualKey::kDelete;
}

// 1. Tab while connected: holding it means war; without the option a first press toggles.
void RouteTab(uint32_t flags) {
    WindowSeams& seams = GetWindowSeams();
    if (!seams.isGameConnectionUp()) return;
    if (HoldTabForCombat) {
        if (!seams.isWarModeOn()) seams.setWarMode(1);
    } else if ((flags & kKeyPreviousStateFlag) == 0) {
        seams.setWarMode(-1);
    }
}

// Decodes one UTF-8 sequence at pos; the code point, or nothing when the bytes are not UTF-8.
std::optional<uint32_t> DecodeUtf8At(std::string_view bytes, size_t& pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    size_t length = 0;
    uint32_t code = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; minimum = 0x10000; }
    else return std::nullopt;
    if (length > bytes.size() - pos) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[pos + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    pos += length;
    return code;
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes) {
    std::u16string units;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const std::optional<uint32_t> code = DecodeUtf8At(bytes, pos);
        if (!code) return std::nullopt;
        if (*code >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((*code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((*code - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(*code);
        }
    }
    return units;
}

// A lone LF or a lone CR becomes CR LF; CR LF stays.
std::u16string NormaliseLineEnds(const std::u16string& units) {
    std::u16string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit == kCarriageReturn) {
            out += u"\r\n";
            if (i + 1 < units.size() && units[i + 1] == kLineFeed) ++i;
        } else if (unit == kLineFeed) {
            out += u"\r\n";
        } else {
            out += unit;
        }
    }
    return out;
}

}  // namespace

void TrackKeyMessage(const Platform::Message& message) {
    const uint32_t key = message.wParam & 0xFF;
    switch (message.kind) {
        case Platform::MessageKind::KeyDown:
        case Platform::MessageKind::SysKeyDown: g_keysDown.set(key); break;
        case Platform::MessageKind::KeyUp:
        case Platform::MessageKind::SysKeyUp: g_keysDown.reset(key); break;
        default: break;
    }
}

bool IsKeyDown(uint32_t virtualKey) { return virtualKey < g_keysDown.size() && g_keysDown.test(virtualKey); }

void ReleaseAllKeys() { g_keysDown.reset(); }

void RouteKeyDown(uint32_t virtualKey, uint32_t flags) {
    WindowSeams& seams = GetWindowSeams();
    // 1. Tab and war mode; the key goes on.
    if (virtualKey == VirtualKey::kTab) RouteTab(flags);
    // 2. An options window capturing a key for a binding takes it whole.
    if (seams.focusIsKeyCaptureField()) {
        g_keyCapture = KeyCapturePair{virtualKey, flags};
        seams.runKeyCapture();
        return;
    }
    // 3. The modifier states of this press.
    g_keyModifiers = ModifierStates{IsKeyDown(VirtualKey::kControl), IsKeyDown(VirtualKey::kShift),
                                    IsKeyDown(VirtualKey::kAlt)};
    const ModifierStates mods = g_keyModifiers;
    // 4. Macro key bindings, the first match in list order.
    const int macro = seams.findMacroForKey(virtualKey, mods.ctrl, mods.alt, mods.shift);
    if (macro >= 0) {
        seams.startMacro(macro);
        if (mods.alt) g_swallowNextCharacter = true;
        return;
    }
    // 5. F1 alone: context help.
    if (virtualKey == VirtualKey::kF1 && !mods.ctrl && !mods.shift && !mods.alt) {
        seams.showContextHelp();
        return;
    }
    // 6. Ctrl+V: paste.
    if (virtualKey == VirtualKey::kV && mods.ctrl && !mods.shift && !mods.alt) {
        PasteFromClipboard();
        return;
    }
    // 7. A focused control takes the navigation keys; without one the speech line may take the key.
    if (seams.hasFocusGump()) {
        if (IsNavigationKey(virtualKey)) {
            seams.sendKeyToFocusGump(kNavigationKeyBase + virtualKey);
            return;
        }
    } else if (seams.speechLineKeyDown(virtualKey, flags)) {
        return;
    }
    // 8. Alt and F10 end here, so no menu bar is activated; no other key has a default action here.
}

void RouteKeyUp(uint32_t virtualKey) {
    WindowSeams& seams = GetWindowSeams();
    if (virtualKey == VirtualKey::kTab && HoldTabForCombat && seams.isGameConnectionUp() &&
        seams.isWarModeOn()) {
        seams.setWarMode(0);
    }
}

void RouteCharacter(uint32_t unit) { GetWindowSeams().handleKeyCommand(static_cast<int>(unit & 0xFFFF)); }

bool TakeSwallowNextCharacter() {
    const bool swallow = g_swallowNextCharacter;
    g_swallowNextCharacter = false;
    return swallow;
}

void RouteTypedKey(uint32_t virtualKey, uint32_t flags) {
    WindowSeams& seams = GetWindowSeams();
    if (virtualKey == VirtualKey::kEscape) {
        seams.closeClosableGumps();
    } else {
        seams.speechLineKeyDown(virtualKey, flags);
    }
}

std::u16string DecodeClipboardText(std::string_view bytes) {
    std::optional<std::u16string> units = DecodeUtf8(bytes);
    if (!units) {
        // Not UTF-8: 8-bit text, each byte its own code (0xFF is U+00FF, never a negative code).
        units.emplace();
        for (char byte : bytes) units->push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    return NormaliseLineEnds(*units);
}

void PasteText(const std::u16string& units) {
    WindowSeams& seams = GetWindowSeams();
    size_t limit = kPasteLimitSpeech;
    bool stopAtCr = true;
    if (seams.hasFocusGump()) {
        if (seams.focusIsSingleLineInput()) {
            limit = kPasteLimitSingleLine;
        } else {
            limit = kPasteLimitControl;
            stopAtCr = false;
        }
    }
    const size_t count = std::min(units.size(), limit);
    for (size_t i = 0; i < count; ++i) {
        if (stopAtCr && units[i] == kCarriageReturn) break;
        seams.handleKeyCommand(static_cast<int>(units[i]));
    }
}

void PasteFromClipboard() {
    const std::optional<std::string> text = Platform::GetClipboardText();
    if (text) PasteText(DecodeClipboardText(*text));
}
