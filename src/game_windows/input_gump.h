// CInputGump: the line of speech the player is typing, shown at the bottom left of the game area.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// The speech input line builds the text (mode prefix, typed characters, caret) and hands it over whenever
// it changes; the gump renders it in 8-bit or UTF-16 form and raises itself. Its pixel buffer survives
// from one rendering to the next and only grows. Main thread only.
class CInputGump : public CGump {
public:
    /// x 0, one surface, attached at the head of the top-level list, and the text rendered.
    CInputGump(const char* text, uint16_t hue, uint16_t font, bool unicode);
    /// The UTF-16 form of the constructor.
    CInputGump(const char16_t* text, uint16_t hue, uint16_t font);
    ~CInputGump() override;

    // Clicks only release the mouse capture: the line never takes them.
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightDown(int px, int py) override;
    void OnRightUp(int px, int py) override;
    bool IsGameViewRelative() const override { return true; }
    bool IsInputGump() const override { return true; }
    bool CloseWithAll() const override { return false; }

    /// An 8-bit line; with `FrameCounter` on it begins with the frame rate ("%3d fps %s").
    void SetText(const char* text, uint16_t hue, uint16_t font);
    /// A UTF-16 line in the bark font, colour 30 of the hue, outlined; kept 25 pixels above the desktop's
    /// bottom when the view reaches it. The font argument is not used.
    void SetUnicodeText(const char16_t* text, uint16_t hue, uint16_t font);

    /// The buffer's capacity in bytes (width x height x 2 + 4 of the largest rendering so far).
    size_t BufferCapacity() const { return capacityBytes_; }

private:
    /// Makes the surface w x h over the shared buffer, every pixel 0.
    void PrepareBuffer(int32_t w, int32_t h);

    size_t capacityBytes_ = 0;
    int ascent_ = 0;
};

// Serves tests: the desktop height the UTF-16 line keeps clear of (null: the platform's desktop), and
// the time of the last 8-bit rendering forgotten.
void SetDesktopHeightSource(int32_t (*source)());
void ResetInputGumpFrameClock();
