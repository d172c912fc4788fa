// CHueGump: the free-standing palette window of 200 swatches, a five-step shade slider and a preview, that
// serves the dye tub the server asks about and the colour rows of the options window.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CButtonGump;
class CThumbGump;
class CHueGump;

/// What a palette window that is not a dye window reports when it closes: its hue, or -1 when it was
/// cancelled. Called from the window's destruction; the window must not be touched by it.
using HuePickedCallback = void (*)(int32_t hue);

// A top-level window painted into one surface of its picture's size. The palette holds hues 2-1001: the
// swatch in row r and column c stands for 100 r + 5 c + shade + 2, so the five shades of a swatch are
// neighbouring hues. The result takes effect only when the window is destroyed (OK, a right click outside
// dye mode, or its owner closing it). Main thread only.
class CHueGump : public CGump {
public:
    static constexpr int32_t kPictureArt = 2310;
    static constexpr int32_t kOkArt = 2311;
    static constexpr int32_t kOkPressedArt = 2312;
    static constexpr int32_t kOkHoverArt = 2313;
    static constexpr int32_t kThumbArt = 2117;
    static constexpr int32_t kThumbHoverArt = 2118;
    static constexpr GumpRect kPalette{34, 34, 193, 113};  // inclusive edges
    static constexpr int kCell = 8;
    static constexpr uint16_t kMarkerColour = 0x7FFF;
    static constexpr int kMaxShade = 4;

    /// First form: a palette window at (x, y); with `textFlag` 1 the preview shows a copy of `sampleText`.
    CHueGump(int32_t gx, int32_t gy, int32_t pictureArt, int32_t textFlag, const char* sampleText, int32_t initialHue);
    /// Second form: a dye window centred on the screen for a dye tub, previewing the item graphic; hue 3,
    /// shade 1. It answers the request when it closes, cancelled or not.
    CHueGump(uint32_t serial, uint16_t echo, uint16_t itemGraphic);
    /// Applies the result (see the modes below), then frees the surface.
    ~CHueGump() override;

    /// Repaints the palette, the marker of the chosen hue and the preview.
    void DrawPalette();
    /// The shade buttons: one step down or up (nothing at either end), hue with it.
    void ShadeDown();
    void ShadeUp();
    /// The hue a palette point stands for at the current shade; -1 outside the palette.
    int32_t HueAt(int px, int py) const;

    /// Switches the preview to an item graphic and makes the window report to an options colour row.
    void ReportToOptionItem(uint16_t itemGraphic, HuePickedCallback callback);

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    bool IsHueGump() const override { return true; }

    int32_t plainMode = 0;
    int32_t textMode = 0;
    int32_t artMode = 0;
    int32_t dyeMode = 0;
    int32_t speechColourMode = 0;
    int32_t emoteColourMode = 0;
    uint8_t optionItemMode = 0;
    int32_t pressed = 0;
    int32_t pressPointX = 0;
    int32_t pressPointY = 0;
    uint32_t objectSerial = 0;
    uint16_t echoValue = 0;
    uint16_t graphic = 0;
    std::string text;
    uint16_t hue = 0;
    uint16_t shade = 0;
    CThumbGump* slider = nullptr;
    CButtonGump* shadeDownButton = nullptr;
    CButtonGump* shadeUpButton = nullptr;
    /// Speech, emote and option item modes: who hears the result.
    HuePickedCallback onPicked = nullptr;

    /// Set by a right click, cleared when any hue window is destroyed.
    static bool cancelled;
    /// The current press began on the palette.
    static bool paletteDrag;

private:
    void Build();
    void SelectAt(int px, int py);
    void DrawPreview(GumpSurface& surface);
    void DrawArtPreview(GumpSurface& surface);
    /// The thumb follows the shade and the window repaints.
    void ShadeChanged();
};

/// The shade buttons' actions (their parent is the hue window).
void OnHueShadeDown(CGump* window);
void OnHueShadeUp(CGump* window);

/// The dye request: a dye window for the tub, unless one for the same serial is open, which only comes back
/// inside the screen.
void OpenHueGump(uint32_t serial, uint16_t value, uint16_t graphic);
