// The calls the renderer makes up into the window floors above it (the gump framework and the game
// windows), through functions those floors register at start-up.
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

// Main thread only. Registering replaces every hook of the set; a hook left null does nothing, except
// as said below.

/// What frame drawing and the size changes ask of the gump framework.
struct GumpPassHooks {
    /// The gump pass over a screen rectangle: draws every gump there and presents the frame when asked.
    /// Without it the renderer presents the frame itself when asked.
    void (*drawGumpLayer)(const GumpRect& rect, bool present) = nullptr;
    /// `ResetGumpDC`: rebuilds the gump framework's drawing context and the back buffer. Without it the
    /// renderer rebuilds the back buffer alone.
    void (*resetGumpDC)() = nullptr;
};
void SetGumpPassHooks(const GumpPassHooks& hooks);

/// What frame drawing and the screen effects ask of the game windows.
struct GameWindowHooks {
    /// Has the speech input line render its text again (it carries the frame rate while the counter is on).
    void (*refreshSpeechInputText)() = nullptr;
    /// An overhead text label without speaker, centred on a screen point.
    void (*showBarkLabelCentredAt)(const char* text, int32_t hue, int32_t font, int32_t x, int32_t y) = nullptr;
};
void SetGameWindowHooks(const GameWindowHooks& hooks);

// The renderer's calls through the hooks.
void CallDrawGumpLayer(const GumpRect& rect, bool present);
void CallResetGumpDC();
void CallRefreshSpeechInputText();
void CallShowBarkLabelCentredAt(const char* text, int32_t hue, int32_t font, int32_t x, int32_t y);
