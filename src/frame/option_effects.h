// What setting an option does beyond its table row: the calls into the display, audio, the context help
// and the windows that the option store makes. One interface, so that tests record the calls.
#pragma once

#include <cstdint>

/// The store's calls outward. The real one calls the subsystems; a test stands a recorder in
/// (`SetOptionEffectsForTests`). Main thread only.
class OptionEffects {
public:
    virtual ~OptionEffects() = default;

    // The display and the game view.
    /// True while the display is full screen (the current state, not the option).
    virtual bool IsFullScreenNow() = 0;
    virtual void SetFullScreenMode(bool fullScreen) = 0;
    virtual void SelectFullScreenSize(int width, int height) = 0;
    /// `SetGameViewSize`, the circle of transparency to the view's centre (5 pixels up), the game area's
    /// edges laid out again, and the world view centred on the player.
    virtual void ApplyGameViewSize(int width, int height) = 0;

    // Audio.
    virtual void EnableSound(bool on) = 0;
    virtual void EnableMusic(bool on) = 0;
    virtual void SetSoundVolume(int32_t volume) = 0;
    virtual void SetMusicVolume(int32_t volume) = 0;

    // The world and the windows.
    virtual void SetTargetSystem(bool value) = 0;
    virtual void SetCircleTransRadius(int32_t radius) = 0;
    virtual void ShrinkMultiCacheToLimit() = 0;
    virtual void SetItemPropsMode(int32_t mode) = 0;
    /// The player's paperdolls redraw; when the style changed, the first open window of a container worn
    /// on the backpack layer closes.
    virtual void RefreshBackpackWindows(bool styleChanged) = 0;
};

/// The effects in use: the real ones unless a test stood in.
OptionEffects& GetOptionEffects();
// Serves tests.
/// A test's recorder in place of the real effects; null puts the real ones back.
void SetOptionEffectsForTests(OptionEffects* effects);
