// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

#include <algorithm>

#include "render/back_buffer.h"

void InitCursorTable() {}
void ShutdownCursors() {}
void InitCursors() {}
void KillCursorTimer() {}
void EnableSoftwareCursor() {}
void UpdateMouseHover() {}
void LoadHues() {}
void FreeHues() {}
void InitFonts() {}
void FreeFonts() {}
void FreeUnicodeFonts() {}
void LoadLights() {}
void UnloadLights() {}
void DrawFrame() {}
void UpdateAnimatedObjects() {}

std::recursive_mutex& GetCursorDrawingLock() {
    static std::recursive_mutex lock;
    return lock;
}
void DrawCursorIntoBackBuffer() {}
void RestoreUnderCursor() {}
void ClearViewInvalidatedFlag() {}
void InvalidateWorldView() {
    uint16_t* bits = GetBackBufferBits();
    if (bits == nullptr) return;
    WorldViewStart = 0;
    std::fill(bits, GetBackBufferEnd(), uint16_t{0});
}
uint16_t GetHueColor(int, int) { return 0; }
const uint8_t* GetArtImage(int) { return nullptr; }
void SetDrawTarget(uint16_t*, int) {}
void DrawArtImage(SpanFunction, const uint8_t*, int, int) {}
void CopySpan(uint16_t* target, const uint16_t* source, int count) {
    for (int i = 0; i < count; ++i) target[i] = source[i];
}

void OnLeftMouseDown(int, int) {}
void OnLeftMouseUp(int, int) {}
void OnRightMouseDown(int, int) {}
void OnRightMouseUp(int, int) {}
void OnMouseWheel(int) {}
int SetCursorType(int type) { return type; }
uint32_t StartCursorTimer() { return 0; }
CursorTypeEntry CursorTypeTable[kCursorTypeCount];

#include <climits>
#include <cstdlib>

bool UseCircleTrans = false;
int32_t CircleTransRadius = 64;
bool ColoredLighting = true;
bool ShadedFonts = false;
bool DarkNights = false;
bool MouseThread = true;
namespace CCircleTrans {
void SetRadius(int32_t) {}
void SetCentre(int32_t, int32_t) {}
}  // namespace CCircleTrans
// The hue code's parse rule itself, so that colour options read right before the hue table exists.
int32_t ParseColorValue(const char* text) {
    if (text == nullptr) return 0;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    int channels[3] = {0, 0, 0};
    if (text[0] == '#') {
        const char* p = text + 1;
        for (int& channel : channels) {
            const int high = *p ? digit(*p++) : 0;
            const int low = *p ? digit(*p++) : 0;
            channel = high * 16 + low;
        }
    } else {
        const long long value = std::strtoll(text, nullptr, 10);
        if (text[0] == '-') return static_cast<int32_t>(std::max<long long>(value, INT_MIN));
        const uint32_t bits = static_cast<uint32_t>(value);
        channels[0] = (bits >> 16) & 0xFF;
        channels[1] = (bits >> 8) & 0xFF;
        channels[2] = bits & 0xFF;
    }
    return ((channels[0] >> 3) << 10) | ((channels[1] >> 3) << 5) | (channels[2] >> 3);
}
void SendSpeechLineW(const char16_t*, int32_t, int32_t) {}
