// The sample install's interface data, drawn by code: fonts, splash, frames, buttons and cursor art.
#include "interface_data.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "glyph_pattern.h"
#include "support/index_file_writer.h"

namespace SampleData {

namespace {

using TestSupport::FontSpec;
using TestSupport::GlyphSpec;
using TestSupport::KzpEntry;

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
constexpr uint16_t Grey(int level) { return Rgb(level, level, level); }

// 'e' with an acute accent, for the byte 0xE9.
constexpr uint8_t kEAcute[5] = {0x38, 0x54, 0x56, 0x55, 0x18};

/// How a sample font draws the pattern. A glyph's cell holds the line's spacing as a font's glyphs do: blank
/// rows above the letter (two per scaled pattern row), so that lines one "Aq" height apart do not touch.
enum class Decoration { None, Shadow, Outline };
struct FontStyle {
    int font;
    int scaleX;
    int scaleY;
    Decoration decoration;
    uint16_t decorationColour;
    uint8_t descent;
    /// The body colour of glyph row y (rows of the scaled pattern).
    uint16_t (*body)(int y);
};

// Font 6 (the small text of tips and lists) is drawn at the pattern's own size: its lines step by 14 pixels.
// Fonts 2 and 5 (titles and dialog texts; names, fields and lists) have a near-black outline, so that light
// and dark hues alike read on the light field, list and dialog arts and on the stone: font 5's hue takes
// every pixel, and the outline's low level stays dark in every hue; font 2's hue takes only grey pixels,
// and its outline is not grey.
// Font 9 (labels, fields, lists and panels of the windows, set in tight rows: a label stands 14 pixels
// above its field, list rows are 14 high) is one line of 10 pixels with a dark shadow that stays dark in
// every hue, so that light hues read on dark frames and dark ones on the light fields.
const FontStyle kStyles[] = {
    {0, 1, 1, Decoration::None, 0, 0, [](int) { return Grey(28); }},
    {1, 1, 1, Decoration::Shadow, Rgb(10, 4, 4), 1, [](int) { return Grey(31); }},
    {2, 1, 1, Decoration::Outline, Rgb(3, 2, 1), 1, [](int) { return Grey(31); }},
    {3, 1, 2, Decoration::None, 0, 0, [](int y) { return Grey(31 - y); }},
    {5, 1, 1, Decoration::Outline, Grey(3), 0, [](int) { return Rgb(31, 31, 0); }},
    {6, 1, 1, Decoration::Outline, Rgb(0, 0, 31), 1, [](int) { return Grey(26); }},
    {7, 1, 1, Decoration::None, 0, 0, [](int) { return Grey(24); }},
    {8, 1, 1, Decoration::None, 0, 0, [](int) { return Grey(20); }},
    {9, 1, 1, Decoration::Shadow, Grey(2), 1, [](int) { return Grey(30); }},
};

/// Blank rows above every letter of a font. An outlined font's outline fills two of them, so it gets two more:
/// list rows one line apart stay visibly apart.
int Leading(const FontStyle& style) {
    return 2 * style.scaleY + (style.decoration == Decoration::Outline ? 2 : 0);
}

GlyphSpec MakeGlyph(const uint8_t columns[5], const FontStyle& style) {
    const int bodyWidth = 5 * style.scaleX;
    const int bodyHeight = 7 * style.scaleY;
    const int margin = style.decoration == Decoration::Outline ? 1 : 0;
    const int extra = style.decoration == Decoration::None ? 0 : 1;
    const int leading = Leading(style);
    GlyphSpec glyph;
    glyph.width = static_cast<uint8_t>(bodyWidth + 2 * margin + extra + 1);  // one blank column after
    glyph.height = static_cast<uint8_t>(leading + bodyHeight + 2 * margin +
                                        (style.decoration == Decoration::Shadow ? 1 : 0));
    glyph.descent = style.descent;
    const auto on = [&](int x, int y) {
        x -= margin;
        y -= margin;
        if (x < 0 || y < 0 || x >= bodyWidth || y >= bodyHeight) return false;
        return ((columns[x / style.scaleX] >> (y / style.scaleY)) & 1) != 0;
    };
    glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int row = leading; row < glyph.height; ++row) {
        const int y = row - leading;
        for (int x = 0; x < glyph.width; ++x) {
            uint16_t colour = 0;
            if (on(x, y)) {
                colour = style.body(y - margin);
            } else if (style.decoration == Decoration::Shadow && on(x - 1, y - 1)) {
                colour = style.decorationColour;
            } else if (style.decoration == Decoration::Outline) {
                for (int dy = -1; dy <= 1 && colour == 0; ++dy)
                    for (int dx = -1; dx <= 1 && colour == 0; ++dx)
                        if (on(x + dx, y + dy)) colour = style.decorationColour;
            }
            glyph.pixels[static_cast<size_t>(row) * glyph.width + x] = colour;
        }
    }
    return glyph;
}

std::string PackedName(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

// ---- Gump art ----

uint16_t BevelPixel(int x, int y, int width, int height) {
    if (x < 3 || y < 3) return kFrameLight;
    if (x >= width - 3 || y >= height - 3) return kFrameDark;
    return kFrameFill;
}

uint16_t DoubleFramePixel(int x, int y) {
    const int edge = std::min(std::min(x, y), std::min(199 - x, 119 - y));
    if (edge < 2) return kFrameDark;
    if (edge < 4) return kFrameLight;
    if (edge < 6) return kFrameDark;
    return kFrameFill;
}

uint16_t ButtonPixel(int x, int y, bool pressed) {
    const bool lightEdge = x < 2 || y < 2;
    const bool darkEdge = x >= 62 || y >= 18;
    if (lightEdge || darkEdge) return (lightEdge != pressed) ? kFrameLight : kFrameDark;
    return pressed ? Rgb(15, 6, 8) : kButtonFace;
}

uint16_t RadioPixel(int x, int y) {
    const double dx = x - 5.5;
    const double dy = y - 5.5;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > 6.0) return 0;
    if (d > 4.5) return kFrameDark;
    return d < 2.0 ? Rgb(4, 26, 4) : kFrameFill;
}

// ---- Cursor art ----

constexpr int kCursorSide = 32;
constexpr uint16_t kMarker = 0x03E0;
constexpr uint16_t kOutline = 0x0421;
constexpr uint16_t kWarFill = Rgb(31, 16, 0);
constexpr uint16_t kPeaceFill = Grey(24);

/// A picture of the cursor canvas: 0 nothing, else the colour.
using Canvas = std::array<std::array<uint16_t, kCursorSide>, kCursorSide>;

/// Fills the canvas where `inside` holds, and outlines the filled shape.
template <typename Inside>
Canvas Shape(uint16_t fill, Inside inside) {
    Canvas canvas{};
    for (int y = 1; y < kCursorSide - 1; ++y)
        for (int x = 1; x < kCursorSide - 1; ++x)
            if (inside(x, y)) canvas[static_cast<size_t>(y)][static_cast<size_t>(x)] = fill;
    Canvas outlined = canvas;
    for (int y = 1; y < kCursorSide - 1; ++y) {
        for (int x = 1; x < kCursorSide - 2; ++x) {
            if (canvas[static_cast<size_t>(y)][static_cast<size_t>(x)] != 0) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (canvas[static_cast<size_t>(y + dy)][static_cast<size_t>(x + dx)] != 0 && dy + y >= 1)
                        outlined[static_cast<size_t>(y)][static_cast<size_t>(x)] = kOutline;
        }
    }
    return outlined;
}

/// An arrow from the centre toward direction 0-7 (north first, clockwise), its tip at the returned point.
Canvas Arrow(int direction, uint16_t fill, int& tipX, int& tipY) {
    static const int kDirections[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    const double length = std::hypot(kDirections[direction][0], kDirections[direction][1]);
    const double ux = kDirections[direction][0] / length;
    const double uy = kDirections[direction][1] / length;
    const double reach = 12.0;
    tipX = static_cast<int>(std::lround(15.5 + ux * reach));
    tipY = static_cast<int>(std::lround(15.5 + uy * reach));
    return Shape(fill, [&](int x, int y) {
        // Along the arrow from its tip backwards (t) and across it (s).
        const double px = x - tipX;
        const double py = y - tipY;
        const double t = -(px * ux + py * uy);
        const double s = std::abs(px * uy - py * ux);
        if (t < -0.5 || t > 20.0) return false;
        if (t <= 8.0) return s <= t * 0.55 + 0.5;  // the head
        return s <= 1.2;                          // the shaft
    });
}

/// The plain pointer: an arrow leaning left, tip at (2, 2).
Canvas Pointer(uint16_t fill) {
    return Shape(fill, [](int x, int y) {
        if (y < 2 || x < 2) return false;
        const int row = y - 2;
        if (row <= 14) return x - 2 <= row * 2 / 3;
        return row <= 20 && x >= 5 + (row - 14) / 2 && x <= 7 + (row - 14) / 2;
    });
}

Canvas Crosshair(uint16_t fill) {
    return Shape(fill, [](int x, int y) {
        const int dx = std::abs(x - 16);
        const int dy = std::abs(y - 16);
        const int ring = dx * dx + dy * dy;
        return (ring >= 64 && ring <= 100) || (dx <= 0 && dy >= 4 && dy <= 13) || (dy <= 0 && dx >= 4 && dx <= 13);
    });
}

Canvas Hourglass(uint16_t fill) {
    return Shape(fill, [](int x, int y) {
        if (y < 4 || y > 28) return false;
        const int half = std::abs(y - 16);
        return std::abs(x - 16) <= half * 3 / 4 + 1 || y == 4 || y == 28;
    });
}

Canvas Diamond(uint16_t fill) {
    return Shape(fill, [](int x, int y) { return std::abs(x - 16) + std::abs(y - 16) <= 9; });
}

/// Cursor art: the canvas with the hot-spot markers in row 0 (column hx) and column 0 (row hy); the rest of
/// row 0 is a run of zeros, the rest of column 0 a gap. `width` may be odd (then its last column is lost).
std::string CursorArt(const Canvas& canvas, int hx, int hy, int width) {
    return TestSupport::BuildItemArt(width, kCursorSide, [&](int x, int y) {
        if (y == 0) return x == hx ? static_cast<int>(kMarker) : 0;
        if (x == 0) return y == hy ? static_cast<int>(kMarker) : -1;
        const uint16_t colour = canvas[static_cast<size_t>(y)][static_cast<size_t>(x)];
        return colour != 0 ? static_cast<int>(colour) : -1;
    });
}

/// Cursor art of one set: index 0-22 from its first art id (24659 or 24682).
std::string CursorOfSet(int index, bool war) {
    const uint16_t fill = war ? kWarFill : kPeaceFill;
    int hx = 16;
    int hy = 16;
    if (index < 8) {
        int tipX = 0;
        int tipY = 0;
        const Canvas arrow = Arrow(index, fill, tipX, tipY);
        return CursorArt(arrow, tipX, tipY, kCursorSide);
    }
    switch (index) {
        case 8: return CursorArt(Crosshair(fill), hx, hy, kCursorSide);
        case 9:
        case 10: return CursorArt(Pointer(index == 9 ? fill : Grey(31)), 2, 2, kCursorSide - 1);
        case 13: return CursorArt(Hourglass(fill), hx, hy, kCursorSide);
        default: return CursorArt(Diamond(static_cast<uint16_t>(fill ^ (index * 0x0421 & 0x3DEF))), hx, hy, kCursorSide);
    }
}

}  // namespace

uint16_t SplashPixel(int art, int x, int y) {
    if (x < 4 || y < 4 || x >= 636 || y >= 476) return kFrameLight;
    // The title in the middle of the band.
    if (PatternTextPixel(kProductTitle, kSplashTitleLeft, kSplashTitleTop, kSplashTitleScale, x, y))
        return Rgb(31, 31, 31);
    if (y >= 200 && y < 280) return kSplashBand;
    const int blue = 8 + y / 24;
    return art == kSplashArtJapanese ? Rgb(6, 2, blue) : Rgb(2, 4, blue);
}

uint16_t CheckerPixel(int x, int y) { return ((x / 8 + y / 8) % 2 == 0) ? kCheckA : kCheckB; }

std::vector<FontSpec> SampleFonts() {
    std::vector<FontSpec> fonts(static_cast<size_t>(TestSupport::kFontFileFonts));
    for (const FontStyle& style : kStyles) {
        FontSpec& font = fonts[static_cast<size_t>(style.font)];
        font.present = true;
        font.glyphs.resize(224);
        for (int c = 32; c <= 126; ++c) font.glyphs[static_cast<size_t>(c - 32)] = MakeGlyph(kGlyphPattern5x7[c - 32], style);
        font.glyphs[0xE9 - 32] = MakeGlyph(kEAcute, style);
    }
    return fonts;
}

bool WriteSampleFonts(const std::filesystem::path& folder) {
    if (TestSupport::WriteBytesToFile(folder / "fonts.mul", TestSupport::BuildFontsFile(SampleFonts()))) return true;
    std::fprintf(stderr, "sample_data_writer: cannot write fonts.mul\n");
    return false;
}

void AddInterfaceGumpArt(std::vector<KzpEntry>& gumps) {
    gumps.push_back({PackedName(kGumpArtRow, kZeroArt), TestSupport::BuildGumpArt(8, 8, [](int, int) { return kFrameFill; })});
    for (int art : {kSplashArt, kSplashArtJapanese}) {
        gumps.push_back({PackedName(kGumpArtRow, art),
                         TestSupport::BuildGumpArt(640, 480, [art](int x, int y) { return SplashPixel(art, x, y); })});
    }
    gumps.push_back({PackedName(kGumpArtRow, kBevelFrameArt),
                     TestSupport::BuildGumpArt(120, 80, [](int x, int y) { return BevelPixel(x, y, 120, 80); })});
    gumps.push_back({PackedName(kGumpArtRow, kDoubleFrameArt), TestSupport::BuildGumpArt(200, 120, DoubleFramePixel)});
    gumps.push_back({PackedName(kGumpArtRow, kCheckerPanelArt), TestSupport::BuildGumpArt(300, 200, CheckerPixel)});
    for (bool pressed : {false, true}) {
        gumps.push_back({PackedName(kGumpArtRow, pressed ? kButtonPressedArt : kButtonArt),
                         TestSupport::BuildGumpArt(64, 20, [pressed](int x, int y) { return ButtonPixel(x, y, pressed); })});
    }
    gumps.push_back({PackedName(kGumpArtRow, kRadioArt), TestSupport::BuildGumpArt(12, 12, RadioPixel)});
}

void AddCursorArt(std::vector<KzpEntry>& art) {
    // 24659-24681 are the war set's art (0-22), 24682-24697 the peace set's (0-15 of the same shapes).
    for (int artId = 24659; artId <= 24697; ++artId) {
        const bool war = artId <= 24681;
        const int index = war ? artId - 24659 : artId - 24682;
        art.push_back({PackedName(kArtRow, artId), CursorOfSet(index, war)});
    }
}

}  // namespace SampleData
