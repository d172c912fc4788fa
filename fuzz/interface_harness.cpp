// The interface data's fuzz harness: every call of the drawers and text calls on hostile records.
#include "interface_harness.h"

#include <vector>

#include "render/art.h"
#include "render/colors.h"
#include "render/cursor_images.h"
#include "render/gump_rect.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"

namespace Fuzz {

namespace {

// Drives the loaders and drawers of gump art, fonts and cursor pictures with arbitrary records.
// The three entry points are independent and compare no results: a fault shows as a crash or a bad
// memory access. Drawing goes to a heap buffer of exactly 64 x 48 pixels, and the global drawing
// switches are put back to false at the end of a run.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

}  // namespace

void RunGumpArt(const uint8_t* data, size_t size) {
    const GumpArtImage image = GumpArtImageFromRecord(data, size);
    // A refused record ends here; the drawers are called only with an image that passed the size
    // checks.
    if (!image.IsValid()) return;
    std::vector<uint16_t> target(static_cast<size_t>(kWidth) * kHeight, 0x1111);
    const GumpRect all{0, 0, kWidth, kHeight};
    // The places are the origin, hanging over the top left, two columns and one row left at the
    // bottom right, only the last column showing (x = -19 for a width of 20), and only the last
    // two rows showing.
    const int places[][2] = {{0, 0}, {-3, -2}, {kWidth - 2, kHeight - 1}, {-image.width + 1, 5}, {7, -image.height + 2}};
    // The second clip is larger than the target, so the drawers must also clamp to its width and
    // height; the last lies wholly to its right.
    const GumpRect clips[] = {all, {-20, -20, 200, 200}, {5, 6, 7, 9}, {kWidth, 0, kWidth + 5, 3}};
    // The parity of the size picks the pixel format, so both are reached and a kept input replays
    // with the same one.
    g_use565 = (size & 1) != 0;
    for (const auto& place : places) {
        for (const GumpRect& clip : clips) {
            DrawGumpArtImageClipped(CopySpanTransparent, image, clip, place[0], place[1], target.data(), kWidth, kHeight);
            for (int orientation = 0; orientation < 4; ++orientation) {
                DrawGumpArtImageOriented(CopySpan, image, clip, place[0], place[1], target.data(), kWidth, kHeight,
                                         orientation);
            }
        }
    }
    g_use565 = false;
    const GumpRect rects[] = {{0, 0, image.width, image.height}, {0, 0, 1, 1}, {image.width / 2, 0, image.width, 2}};
    for (const GumpRect& rect : rects) CopyGumpArtImageRect(CopySpan, image, rect, target.data(), kWidth, kHeight);
    // The columns just outside both edges and the row above the image are asked for on purpose.
    for (int y = -1; y <= 2; ++y)
        for (int x : {-1, 0, image.width / 2, image.width - 1, image.width}) GetGumpArtImagePixel(image, x, y);
    GetGumpArtImagePixel(image, 0, image.height - 1);
}

void RunFonts(const uint8_t* data, size_t size) {
    FreeFonts();
    LoadFontsFromBytes(data, size);
    // Every byte value once, with spaces among them for the wrapping.
    char text[300];
    int length = 0;
    // 255 values and 36 spaces make 291 characters, which with the terminator fit the 300. Values
    // above 127 are negative where char is signed, so glyph lookup has to cope with them.
    for (int c = 1; c < 256; ++c) {
        text[length++] = static_cast<char>(c);
        if (c % 7 == 0) text[length++] = ' ';
    }
    text[length] = '\0';
    char16_t wide[300];
    // The units run from 1 to 895, past the 8-bit range and without a zero that would end the text
    // early.
    for (int i = 0; i < 299; ++i) wide[i] = static_cast<char16_t>(i * 3 + 1);
    wide[299] = 0;

    std::vector<uint16_t> target(static_cast<size_t>(kWidth) * kHeight, 0);
    const GumpRect clip{0, 0, kWidth, kHeight};
    for (int font = 0; font < kFontSlots; ++font) {
        if (!IsFontLoaded(font)) continue;
        ShadedFonts = (font & 1) != 0;
        const int hue = font % 3;
        DrawText(1, 20, font, hue, text, target.data(), kWidth, clip);
        DrawText(1, 20, font, hue, text + 100, target.data(), kWidth, clip);
        DrawTextEllipsis(2, 30, font, hue, text, target.data(), kWidth, clip);
        DrawTextEllipsisW(2, 30, font, hue, wide, target.data(), kWidth, clip);
        DrawTextWrapped(0, 0, font, hue, text, 40, target.data(), kWidth, clip, 3, 0, (font & 2) != 0);
        // With a wrap width of 2 hardly anything fits on a line, yet the wrapping must still
        // advance.
        DrawTextWrapped(0, 0, font, hue, text + 50, 2, target.data(), kWidth, clip, 300, 1, false);
        int width = 0, height = 0, ascent = 0;
        MeasureText(font, text, &width, &height, &ascent);
        MeasureTextWrapped(font, text, 30, &width, &height, &ascent, 2);
        MeasureTextN(font, 40, text);
        CountCharsFittingWidth(font, text, 50);
        FindTextWrapPoint(font, text, 25);
        GetWrappedTextCaretPos(font, 60, text, 40, &width, &height);
        FitWrappedTextToBox(font, text + 200, 20, 30, 20);
    }
    ShadedFonts = false;
    FreeFonts();
}

void RunCursorArt(const uint8_t* data, size_t size) {
    const ArtImage art(data, size);
    FindCursorHotSpot(art);
    CursorImage image = BuildCursorImage(art);
    // Copied before the tint, so both changes start from the same picture.
    CursorImage hued = image;
    TintCursorImage(image, static_cast<uint16_t>(size * 0x0421));
    HueCursorImage(hued, kPeaceSetHueIndex);
}

}  // namespace Fuzz
