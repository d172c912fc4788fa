// The calls the renderer makes up into the gump framework and the game windows, through their hooks.
#include "render/window_hooks.h"

#include "render/back_buffer.h"

namespace {
// Program lifetime: set at start-up by the floors above.
GumpPassHooks g_gumpHooks;
GameWindowHooks g_gameWindowHooks;
}  // namespace

void SetGumpPassHooks(const GumpPassHooks& hooks) { g_gumpHooks = hooks; }
void SetGameWindowHooks(const GameWindowHooks& hooks) { g_gameWindowHooks = hooks; }

void CallDrawGumpLayer(const GumpRect& rect, bool present) {
    if (g_gumpHooks.drawGumpLayer != nullptr) {
        g_gumpHooks.drawGumpLayer(rect, present);
        return;
    }
    // No gumps to draw: the frame is presented as it is.
    if (present) PresentFrame();
}

void CallResetGumpDC() {
    if (g_gumpHooks.resetGumpDC != nullptr) {
        g_gumpHooks.resetGumpDC();
        return;
    }
    // The renderer's own part of the reset: free the old back buffer, build the new one.
    FreeBackBufferDib();
    CreateBackBuffer();
}

void CallRefreshSpeechInputText() {
    if (g_gameWindowHooks.refreshSpeechInputText != nullptr) g_gameWindowHooks.refreshSpeechInputText();
}

void CallShowBarkLabelCentredAt(const char* text, int32_t hue, int32_t font, int32_t x, int32_t y) {
    if (g_gameWindowHooks.showBarkLabelCentredAt != nullptr)
        g_gameWindowHooks.showBarkLabelCentredAt(text, hue, font, x, y);
}
