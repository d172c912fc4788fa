// The palette window: its two forms, the palette and preview painting, the shade steps, the pointer and
// the result it applies when it closes.
#include "gumps/hue_gump.h"

#include <algorithm>
#include <vector>

#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_handle.h"
#include "gumps/hue_control.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "net/packet_codec.h"
#include "net/window_requests.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "world/tile_data.h"

// Shared by all palette windows: `OnRightUp` sets it just before deleting its window, and the
// destructor reads and clears it.
bool CHueGump::cancelled = false;
// Decided once per press and then read by `OnMouseMove`: true picks hues, false moves the window.
bool CHueGump::paletteDrag = false;

namespace {

// A palette hue is 100 * row + 5 * column + shade + 2, so row 3, column 7, shade 2 is hue 339.
// `kHuesPerRow` must stay equal to `kColumns` * `kShades`, or rows would overlap or skip hues.
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kFirstHue = 2;
constexpr int kHuesPerRow = 100;
constexpr int kShades = 5;
/// The preview rectangle and the text preview's font and width.
constexpr GumpRect kPreview{200, 50, 254, 100};
constexpr int kPreviewFont = 3;
// Equal to the width of `kPreview`, 254 - 200, so text wraps inside the preview.
constexpr int kPreviewWrap = 54;
/// The shade slider: thumb at (38, 142) on a track to 186; the button areas either side (inclusive).
constexpr int kSliderX = 38;
constexpr int kSliderY = 142;
constexpr int kSliderEnd = 186;
constexpr GumpRect kShadeDownArea{26, 142, 39, 158};
constexpr GumpRect kShadeUpArea{184, 142, 197, 158};
constexpr int kOkX = 208;
constexpr int kOkY = 138;
/// The dye window's first hue, shade and the pointer of a window drag.
constexpr uint16_t kDyeHue = 3;
constexpr uint16_t kDyeShade = 1;
constexpr int kDragCursor = 17;
/// The art shown when the preview graphic has none.
constexpr int kFallbackArt = kItemArtIdBase;

/// The colour a swatch of a hue shows.
uint16_t SwatchOfHue(int32_t hueNumber) { return HueSwatchColour(hueNumber); }

// Deleting the window is what delivers the result, because the destructor reports the hue.
// `cancelled` is left alone, so this counts as acceptance.
void CloseHueWindow(CGump* window) { delete window; }

CButtonGump* ShadeArea(CGump* window, const GumpRect& area, ButtonCallback action) {
    auto* button = new CButtonGump(area.left, area.top, area.right, area.bottom, window, CButtonGump::kRepeat, 0,
                                   action, 0);
    CGump::Attach(button, window);
    return button;
}

}  // namespace

CHueGump::CHueGump(int32_t gx, int32_t gy, int32_t /*pictureArt*/, int32_t textFlag, const char* sampleText,
                   int32_t initialHue)
    : CGump(gx, gy, 0, nullptr, 1, GumpArtWidth(kPictureArt), GumpArtHeight(kPictureArt)) {
    // Flag 0 gives a plain window and 1 a text preview. Any other value sets neither mode.
    plainMode = textFlag == 0 ? 1 : 0;
    if (textFlag == 1) {
        textMode = 1;
        text = sampleText != nullptr ? sampleText : "";
    }
    // The shade below is the hue's place within its swatch: hue 339 gives 337 % 5 = 2. A negative
    // remainder is lifted back into 0 to 4, so hue 1 gives shade 4.
    hue = static_cast<uint16_t>(initialHue);
    // The shade of the first hue; a hue below the palette counts from its first shade.
    shade = static_cast<uint16_t>(((initialHue - kFirstHue) % kShades + kShades) % kShades);
    // `Build` paints the palette and preview at once, so the modes, text, hue and shade must be
    // set by now.
    Build();
}

CHueGump::CHueGump(uint32_t serial, uint16_t echo, uint16_t itemGraphic)
    : CGump(0, 0, 0, nullptr, 1, GumpArtWidth(kPictureArt), GumpArtHeight(kPictureArt)) {
    artMode = 1;
    dyeMode = 1;
    objectSerial = serial;
    echoValue = echo;
    graphic = itemGraphic;
    // Hue and shade have to agree: 3 - 2 leaves shade 1 on the first swatch.
    hue = kDyeHue;
    shade = kDyeShade;
    // The base constructor takes the size from the picture, so the centre can be worked out only
    // after it has run.
    x = restoreX = (GetScreenWidth() - width) / 2;
    y = restoreY = (GetScreenHeight() - height) / 2;
    Build();
}

// Shared by both constructors. The surface and the picture come before the palette, which paints
// over them, and the slider is made before its thumb can be placed at the current shade.
void CHueGump::Build() {
    kindName = "hue gump";
    artId = kPictureArt;
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, kPictureArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    DrawPalette();
    slider = new CThumbGump(kSliderX, kSliderY, false, kSliderEnd, this, kThumbArt);
    slider->hoverArt = kThumbHoverArt;
    Attach(slider, this);
    slider->SetPosition(shade, kMaxShade);
    shadeDownButton = ShadeArea(this, kShadeDownArea, OnHueShadeDown);
    shadeUpButton = ShadeArea(this, kShadeUpArea, OnHueShadeUp);
    AttachPushButton(this, kOkX, kOkY, kOkArt, kOkPressedArt, kOkHoverArt, CloseHueWindow);
}

CHueGump::~CHueGump() {
    // The result, in this order of tests; a cancel counts for every mode but the dye window.
    const bool wasCancelled = cancelled;
    // The dye window sends its current hue whichever way it is deleted, without looking at
    // `wasCancelled`.
    if (dyeMode != 0) {
        PacketBuffer<16> packet;
        BuildDyeChoicePacket(packet, objectSerial, echoValue, hue);
        SendPacket(packet);
    } else if ((speechColourMode != 0 || emoteColourMode != 0) && !wasCancelled) {
        // A cancelled speech or emote colour skips this branch and makes no call, unless
        // `optionItemMode` is set as well.
        if (onPicked != nullptr) onPicked(hue);
    } else if (optionItemMode != 0) {
        // Here the callback hears of a cancel too, as -1.
        if (onPicked != nullptr) onPicked(wasCancelled ? -1 : hue);
    }
    // The flag is shared, so leaving it set would make the next window to close look cancelled.
    cancelled = false;
}

// Turns a window that is already built into an item preview. `textMode` is cleared because
// `DrawPreview` tests it before `artMode`, and the repaint comes last so that it shows the new
// graphic.
void CHueGump::ReportToOptionItem(uint16_t itemGraphic, HuePickedCallback callback) {
    textMode = 0;
    artMode = 1;
    graphic = itemGraphic;
    optionItemMode = 1;
    onPicked = callback;
    DrawPalette();
}

// Turns a local point into a hue at the current shade, or -1 outside the palette. The edges of
// `kPalette` count as inside. The formula must match the one in `DrawPalette`, or a click would
// choose a colour other than the one shown.
int32_t CHueGump::HueAt(int px, int py) const {
    if (px < kPalette.left || px > kPalette.right || py < kPalette.top || py > kPalette.bottom) return -1;
    return kHuesPerRow * ((py - kPalette.top) / kCell) + kShades * ((px - kPalette.left) / kCell) + shade + kFirstHue;
}

void CHueGump::DrawPalette() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // Swatch and marker pixels pass through this bounds check, so a picture smaller than the
    // palette cannot cause writes outside the surface.
    const auto put = [&surface](int px, int py, uint16_t colour) {
        if (px >= 0 && py >= 0 && px < surface.width && py < surface.height) surface.At(px, py) = colour;
    };
    // 1. Every swatch at the current shade.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const uint16_t colour = SwatchOfHue(kHuesPerRow * r + kShades * c + shade + kFirstHue);
            for (int py = 0; py < kCell; ++py)
                for (int px = 0; px < kCell; ++px) put(kPalette.left + kCell * c + px, kPalette.top + kCell * r + py, colour);
        }
    }
    // 2. The marker: a small white cross on the chosen hue's swatch.
    if (hue >= kFirstHue) {
        // Undoes the hue formula: for 339, 337 % 100 = 37 and 37 / 5 gives column 7, while 337 /
        // 100 gives row 3. The division drops the shade, so the marker stays on its swatch as the
        // shade changes.
        const int column = ((hue - kFirstHue) % kHuesPerRow) / kShades;
        const int row = (hue - kFirstHue) / kHuesPerRow;
        const int left = kPalette.left + kCell * column;
        const int top = kPalette.top + kCell * row;
        // The two strokes cross at offset (4, 4), which makes five pixels in all.
        for (int i = 3; i <= 5; ++i) {
            put(left + i, top + 4, kMarkerColour);
            put(left + 4, top + i, kMarkerColour);
        }
    }
    // 3. The preview.
    DrawPreview(surface);
}

void CHueGump::DrawPreview(GumpSurface& surface) {
    // The picture under the preview comes back first, so that an earlier preview does not show through.
    const GumpRect area{kPreview.left, kPreview.top, std::min<int>(kPreview.right, surface.width),
                        std::min<int>(kPreview.bottom, surface.height)};
    // A picture that ends before the preview begins leaves an empty area, and the copy is skipped.
    if (!area.IsEmpty()) {
        CopyGumpArtRect(CopySpan, kPictureArt, area,
                        surface.Pixels() + static_cast<size_t>(area.top) * surface.width + area.left, surface.width,
                        area.bottom - area.top);
    }
    if (textMode != 0) {
        int w = 0;
        int h = 0;
        int ascent = 0;
        // Font and wrap width must match the draw call below, or the measured height would not
        // centre the text. A height of 20 in the 50-pixel preview gives top 50 + 15 = 65; taller
        // text starts above the preview.
        MeasureTextWrapped(kPreviewFont, text.c_str(), kPreviewWrap, &w, &h, &ascent, 0);
        const int top = kPreview.top + ((kPreview.bottom - kPreview.top) - h) / 2;
        const GumpRect clip{0, 0, surface.width, surface.height};
        DrawTextWrapped(kPreview.left, top, kPreviewFont, hue, text.c_str(), kPreviewWrap, surface.Pixels(), surface.width,
                        clip, 0, 0, false);
    } else if (artMode != 0) {
        DrawArtPreview(surface);
    }
}

// Draws the item in the chosen hue, centred on the window's height. A graphic without art falls
// back to `kFallbackArt`, and if that is absent too, nothing is drawn.
void CHueGump::DrawArtPreview(GumpSurface& surface) {
    int artId = graphic + kItemArtIdBase;
    const uint8_t* record = GetArtImage(artId);
    if (record == nullptr) {
        artId = kFallbackArt;
        record = GetArtImage(artId);
    }
    if (record == nullptr) return;
    const ArtImage image(record);
    const int artWidth = image.Width();
    const int artHeight = image.Height();
    // The span index is one below the hue number: hue 3 passes 2.
    SetSpanHueIndex(hue - 1);
    const int top = height / 2 - artHeight / 2;
    const struct ClipRect clip{0, 0, surface.width, surface.height};
    if (!g_use565) {
        // The flag is looked up by `graphic`, not by `artId`, so fallback art still follows the
        // flags of the requested item.
        const bool partial = (GetItemTileDataFlags(graphic) & kTileFlagPartialHue) != 0;
        // The span functions write to the current draw target, so it has to be set before the draw
        // call.
        SetDrawTarget(surface.Pixels(), surface.width);
        DrawArtImageClipped(partial ? PartialHueSpan : HueSpan, image, clip, (width - 193 - artWidth) / 2 + 183, top);
        return;
    }
    // The 565 screen: hued into a zeroed buffer, then the drawn pixels converted into the surface.
    std::vector<uint16_t> buffer(static_cast<size_t>(surface.width) * surface.height, 0);
    SetDrawTarget(buffer.data(), surface.width);
    DrawArtImageClipped(HueSpan, image, clip, (width - 193 - artWidth) / 2 + 193, top);
    // Zero means the art left the pixel alone, so the picture behind stays. The buffer has the
    // surface's width and height, which lets one index serve both.
    for (size_t i = 0; i < buffer.size(); ++i) {
        const uint16_t p = buffer[i];
        if (p != 0) surface.pixels[i] = static_cast<uint16_t>(((p & 0xFFE0) << 1) | (p & 0x1F));
    }
}

// Every shade change ends here, so palette, preview and thumb stay in step. After a drag this also
// snaps the thumb to the whole shade that was chosen.
void CHueGump::ShadeChanged() {
    DrawPalette();
    if (slider != nullptr) slider->SetPosition(shade, kMaxShade);
}

// Hue and shade move together, which keeps the choice on the same swatch: 339 at shade 2 becomes
// 338 at shade 1. Stopping at 0 prevents a step into the neighbouring swatch and an unsigned wrap
// of `shade`.
void CHueGump::ShadeDown() {
    if (shade == 0) return;
    --shade;
    --hue;
    ShadeChanged();
}

void CHueGump::ShadeUp() {
    // Going past the last shade would carry the hue into the next swatch.
    if (shade >= kMaxShade) return;
    ++shade;
    ++hue;
    ShadeChanged();
}

void OnHueShadeDown(CGump* window) {
    if (window != nullptr && window->IsHueGump()) static_cast<CHueGump*>(window)->ShadeDown();
}

void OnHueShadeUp(CGump* window) {
    if (window != nullptr && window->IsHueGump()) static_cast<CHueGump*>(window)->ShadeUp();
}

void CHueGump::OnThumbMoved(int position, int range, CGump*) {
    // The division rounds down, so the top shade needs the thumb at the very end of its range. An
    // empty range gives shade 0.
    const int newShade = range > 0 ? std::clamp(position * kMaxShade / range, 0, kMaxShade) : 0;
    // Uses the old shade, so it must come before `shade` is updated. Going from shade 2 to 0 turns
    // hue 339 into 337.
    hue = static_cast<uint16_t>(hue + (newShade - shade));
    shade = static_cast<uint16_t>(newShade);
    ShadeChanged();
}

// The whole rectangle takes the pointer, including places where the picture is transparent.
bool CHueGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CHueGump::SelectAt(int px, int py) {
    const int32_t chosen = HueAt(px, py);
    // A drag that leaves the palette keeps the last hue it touched.
    if (chosen < 0) return;
    hue = static_cast<uint16_t>(chosen);
    DrawPalette();
}

void CHueGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressed = 1;
    pressPointX = px;
    pressPointY = py;
    // Fixed for the whole press, so a drag that starts on the palette does not move the window,
    // even once the pointer has left the swatches.
    paletteDrag = HueAt(px, py) >= 0;
    if (paletteDrag) {
        SelectAt(px, py);
    } else {
        SetCursorType(kDragCursor);
    }
}

void CHueGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    if (paletteDrag) {
        SelectAt(px, py);
        return;
    }
    SetCursorType(kDragCursor);
    GumpRect area;
    // Points are local to the window, so the distance from the press point is the step still to
    // make. The press point stays unchanged because it moves along with the window.
    MoveClamped(this, px - pressPointX, py - pressPointY, true, &area, true);
}

void CHueGump::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
}

void CHueGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    // The dye window ignores the right button and stays open.
    if (dyeMode != 0) return;
    // Set before the delete because the destructor reads it. No member may be used after the
    // delete.
    cancelled = true;
    delete this;
}

void CHueGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

// Keeps one dye window per serial. If one is already open it is only brought back within the
// screen, and the new `value` and `graphic` are not applied to it.
void OpenHueGump(uint32_t serial, uint16_t value, uint16_t graphic) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump) || !gump->IsHueGump()) continue;
        auto* open = static_cast<CHueGump*>(gump);
        // Palette windows opened for other purposes are passed over, since only the dye
        // constructor sets `dyeMode` and the serial together.
        if (open->dyeMode != 0 && open->objectSerial == serial) {
            CGump::ClampToScreen(open);
            return;
        }
    }
    auto* window = new CHueGump(serial, value, graphic);
    // With no parent the window joins the top-level list, where the search above will find it next
    // time.
    CGump::Attach(window, nullptr);
}
