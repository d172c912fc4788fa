// The bitmap font table: loading "fonts.mul" within its bounds, and drawing one glyph.
#include "render/text/bitmap_font.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "base/files/file_manager.h"
#include "base/log.h"
#include "platform/message_box.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/render_options.h"
#include "render/spans.h"

namespace {

constexpr const char* kFontFileName = "fonts.mul";
constexpr int kGlyphHeaderBytes = 3;
// Grey-only-hue flags of fonts 0-8 after start-up; the others keep 0.
constexpr uint32_t kGreyOnlyFlags[] = {1, 1, 1, 1, 0, 0, 0, 1, 0};
constexpr uint16_t kReplaceBlack = 0x0421;
constexpr uint16_t kReplaceWhite = 0x7FFF;
constexpr uint16_t kReplaceMagenta = 0x5415;

// Program lifetime: the table, and which missing fonts were already reported.
std::array<std::unique_ptr<CBitmapFont>, kFontSlots> g_fonts;
std::array<bool, kFontSlots> g_missingReported{};
bool g_outOfRangeReported = false;

/// A bounded reader of the font file's bytes.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t position = 0;

    bool Has(size_t n) const { return n <= size - position; }
    uint8_t Byte() { return data[position++]; }
};

/// Reads one present font's 224 glyphs; false (and nothing kept) when the bytes end inside it.
std::unique_ptr<CBitmapFont> ReadFont(ByteReader& reader) {
    auto font = std::make_unique<CBitmapFont>();
    for (int slot = 0; slot < kGlyphCount; ++slot) {
        if (!reader.Has(kGlyphHeaderBytes)) return nullptr;
        auto glyph = std::make_unique<GlyphImage>();
        glyph->width = reader.Byte();
        glyph->height = reader.Byte();
        font->descents[static_cast<size_t>(slot)] = reader.Byte();
        const size_t count = static_cast<size_t>(glyph->width) * glyph->height;
        if (!reader.Has(2 * count)) return nullptr;
        glyph->pixels.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t low = reader.Byte();
            const uint8_t high = reader.Byte();
            glyph->pixels[i] = static_cast<uint16_t>(low | high << 8);
        }
        font->glyphs[static_cast<size_t>(slot)] = std::move(glyph);
    }
    return font;
}

/// The hue table's entry of a hue number (hue 1 is entry 0). A server names any number; the lowest has no
/// number below it and stays itself, which the table's clamp takes like any other out of range.
int HueEntryOf(int hue) { return hue == std::numeric_limits<int>::min() ? hue : hue - 1; }

void To565(uint16_t& p) { p = static_cast<uint16_t>(((p & 0xFFE0) << 1) | (p & 0x1F)); }

/// One glyph row drawn by the drawer itself with shading `darkening`: every channel of a non-zero pixel
/// lowered by it, to no less than 1; with a hue, coloured as the font's flag says.
void DrawShadedRow(uint16_t* target, const uint16_t* source, int count, int darkening, int hue, bool greyOnly) {
    for (int i = 0; i < count; ++i) {
        const uint16_t s = source[i];
        if (s == 0) continue;
        const int red = std::max(1, ((s >> 10) & 31) - darkening);
        const int green = std::max(1, ((s >> 5) & 31) - darkening);
        const int blue = std::max(1, (s & 31) - darkening);
        uint16_t result = static_cast<uint16_t>(red << 10 | green << 5 | blue);
        if (hue != 0 && (!greyOnly || (red == green && green == blue))) result = GetHueColor(HueEntryOf(hue), red);
        target[i] = result;
    }
}

}  // namespace

const GlyphImage* CBitmapFont::Glyph(int character) const {
    if (character < kFirstGlyphCharacter || character >= kFirstGlyphCharacter + kGlyphCount) return nullptr;
    return glyphs[static_cast<size_t>(character - kFirstGlyphCharacter)].get();
}

int CBitmapFont::GlyphWidth(int character) const {
    const GlyphImage* glyph = Glyph(character);
    return glyph != nullptr ? glyph->width : 0;
}

int CBitmapFont::GlyphHeight(int character) const {
    const GlyphImage* glyph = Glyph(character);
    return glyph != nullptr ? glyph->height : 0;
}

int CBitmapFont::DrawGlyph(int x, int y, int hue, uint8_t character, uint16_t* destination, int pitch,
                           const GumpRect& clip) const {
    // 1. No glyph: nothing drawn.
    const GlyphImage* glyph = Glyph(character);
    if (glyph == nullptr || glyph->width == 0 || destination == nullptr) return 0;
    const int width = glyph->width;
    const int height = glyph->height;
    // 2. The top row lies height - 1 rows above the bottom row, which lies descent rows below the baseline.
    const int top = y + descents[static_cast<size_t>(character - kFirstGlyphCharacter)] - height + 1;
    // 3. Whole or not at all, horizontally.
    if (x < clip.left || x + width - 1 >= clip.right) return 0;
    // 4. The rows inside the clip.
    const int first = top < clip.top ? clip.top - top : 0;
    const int last = top + height >= clip.bottom ? clip.bottom - top - 1 : height - 1;
    const bool greyOnly = greyOnlyHue != 0;
    SpanFunction span = CopySpanTransparent;
    if (hue != 0) {
        SetSpanHueIndex(HueEntryOf(hue));
        span = greyOnly ? PartialHueTransparentSpan : HueTransparentSpan;
    }
    const bool convert = g_use565;
    for (int i = first; i <= last; ++i) {
        uint16_t* target = destination + static_cast<ptrdiff_t>(top + i) * pitch + x;
        const uint16_t* source = glyph->pixels.data() + static_cast<size_t>(i) * width;
        if (ShadedFonts) {
            // 6. Each row two darker than the one two above it, the first drawn row unchanged.
            DrawShadedRow(target, source, width, (i - first + 1) >> 1, hue, greyOnly);
        } else {
            // 5. The span that the hue and the font's flag call for.
            span(target, source, width);
        }
        // 7. The drawn pixels in 565 form.
        if (convert) {
            for (int k = 0; k < width; ++k)
                if (source[k] != 0) To565(target[k]);
        }
    }
    return width;
}

void CBitmapFont::Clear() {
    greyOnlyHue = 0;
    for (auto& glyph : glyphs) glyph.reset();
    descents.fill(0);
}

void CBitmapFont::ReplaceGlyph(int slot, int x, int y, int width, int height, const uint16_t* source,
                               int sourcePitch) {
    if (slot < 0 || slot >= kGlyphCount || source == nullptr || width < 0 || height < 0 || width > 0xFF ||
        height > 0xFF)
        return;
    auto glyph = std::make_unique<GlyphImage>();
    glyph->width = static_cast<uint16_t>(width);
    glyph->height = static_cast<uint16_t>(height);
    glyph->pixels.resize(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            uint16_t p = source[static_cast<ptrdiff_t>(y + row) * sourcePitch + x + column];
            if (p == 0) {
                p = kReplaceBlack;
            } else if (p == kReplaceWhite || p == kReplaceMagenta) {
                p = 0;
            }
            glyph->pixels[static_cast<size_t>(row) * width + column] = p;
        }
    }
    glyphs[static_cast<size_t>(slot)] = std::move(glyph);
}

bool LoadFontsFromBytes(const uint8_t* data, size_t size) {
    ByteReader reader{data, data != nullptr ? size : 0};
    for (int font = 0; font < kFontsInFile; ++font) {
        if (!reader.Has(1)) {
            LogError("%s ends before font %d (offset %zu)", kFontFileName, font, reader.position);
            return false;
        }
        const size_t start = reader.position;
        if (reader.Byte() == 0) continue;  // absent: its block is the present byte alone
        std::unique_ptr<CBitmapFont> loaded = ReadFont(reader);
        if (loaded == nullptr) {
            LogError("%s ends inside font %d (block at offset %zu)", kFontFileName, font, start);
            return false;
        }
        g_fonts[static_cast<size_t>(font)] = std::move(loaded);
    }
    return true;
}

bool LoadFonts() {
    std::FILE* file = FileManager::open(kFontFileName, "rb");
    if (file == nullptr) LogFatal("Cannot open '%s'.\n", kFontFileName);
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        const size_t got = FileManager::read(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    FileManager::close(file);
    return LoadFontsFromBytes(bytes.data(), bytes.size());
}

void FreeFonts() {
    for (auto& font : g_fonts) font.reset();
}

void InitFonts() {
    FreeFonts();
    g_missingReported.fill(false);
    g_outOfRangeReported = false;
    LoadFonts();
    for (size_t font = 0; font < std::size(kGreyOnlyFlags); ++font) {
        if (g_fonts[font] != nullptr) g_fonts[font]->greyOnlyHue = kGreyOnlyFlags[font];
    }
}

CBitmapFont* GetBitmapFont(int font) {
    if (font < 0 || font >= kFontSlots) return nullptr;
    return g_fonts[static_cast<size_t>(font)].get();
}

bool IsFontLoaded(int font) { return GetBitmapFont(font) != nullptr; }

bool HasGlyph(int font, int character) { return GetGlyphWidth(font, character) != 0; }

int GetGlyphWidth(int font, int character) {
    const CBitmapFont* table = GetBitmapFont(font);
    return table != nullptr ? table->GlyphWidth(character) : 0;
}

int GetGlyphHeight(int font, int character) {
    const CBitmapFont* table = GetBitmapFont(font);
    return table != nullptr ? table->GlyphHeight(character) : 0;
}

void ReportMissingFont(int font) {
    bool& reported = (font >= 0 && font < kFontSlots) ? g_missingReported[static_cast<size_t>(font)]
                                                       : g_outOfRangeReported;
    if (reported) return;
    reported = true;
    Platform::MessageBox("Error", "Missing Font!", Platform::MessageBoxButtons::Ok);
}
