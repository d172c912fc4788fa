// The texts gumps draw and look up, standing in for the Unicode fonts and string tables (see the header).
#include "gumps/gump_text.h"

#include <algorithm>
#include <string>

#include "assets/pending_assets.h"
#include "base/wide_string.h"
#include "render/text/bitmap_text.h"
#include "render/text/surface.h"

namespace GumpText {

namespace {

// The bitmap font that stands in for every Unicode font, and the line height of Unicode fonts 0-2.
constexpr int kStandInFont = 1;
constexpr int kLineHeight = 18;

// Program lifetime: the remembered settings and the table source.
int g_unicodeFont = 1;
int g_spaceWidth = 6;
bool g_compact = false;
StringTableSource g_tableSource = nullptr;

std::string Narrow(const char16_t* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char16_t* p = text; *p != 0; ++p) out.push_back(*p < 256 ? static_cast<char>(*p) : '?');
    return out;
}

/// Copies the drawn pixels of a scratch image to the destination in the colour, inside the clip.
void Stamp(const GumpSurface& scratch, int x, int y, uint16_t colour, uint16_t* destination, int pitch,
           const GumpRect& clip) {
    for (int row = 0; row < scratch.height; ++row) {
        const int ty = y + row;
        if (ty < clip.top || ty >= clip.bottom) continue;
        for (int column = 0; column < scratch.width; ++column) {
            const int tx = x + column;
            if (tx < clip.left || tx >= clip.right || scratch.At(column, row) == 0) continue;
            destination[static_cast<ptrdiff_t>(ty) * pitch + tx] = colour;
        }
    }
}

}  // namespace

int GetUnicodeFont() { return g_unicodeFont; }
void SetUnicodeFont(int font) { g_unicodeFont = font; }
int GetSpaceWidth() { return g_spaceWidth; }
void SetSpaceWidth(int width) { g_spaceWidth = width; }
bool GetUnicodeTextCompact() { return g_compact; }
void SetUnicodeTextCompact(bool compact) { g_compact = compact; }

int GetUnicodeTextWidth(const char16_t* text) {
    int width = 0;
    int height = 0;
    int ascent = 0;
    if (!MeasureText(kStandInFont, Narrow(text).c_str(), &width, &height, &ascent)) return 0;
    return width;
}

void DrawUnicodeText(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                     const GumpRect& clip) {
    if (destination == nullptr) return;
    const std::string narrow = Narrow(text);
    int width = 0;
    int height = 0;
    int ascent = 0;
    if (narrow.empty() || !MeasureText(kStandInFont, narrow.c_str(), &width, &height, &ascent)) return;
    GumpSurface scratch(width, std::max(height, kLineHeight), 0);
    DrawText(0, ascent, kStandInFont, 0, narrow.c_str(), scratch.Pixels(), scratch.width,
             GumpRect{0, 0, scratch.width, scratch.height});
    Stamp(scratch, x, y, colour, destination, pitch, clip);
}

void DrawUnicodeTextWrapped(uint16_t* destination, int wrapWidth, int pitch, const char16_t* text, int x, int y,
                            uint16_t colour, const GumpRect& clip, bool centre) {
    if (destination == nullptr || wrapWidth <= 0) return;
    const std::string narrow = Narrow(text);
    int width = 0;
    int height = 0;
    int ascent = 0;
    if (narrow.empty() || !MeasureTextWrapped(kStandInFont, narrow.c_str(), wrapWidth, &width, &height, &ascent, 0))
        return;
    GumpSurface scratch(std::max(width, wrapWidth), height, 0);
    DrawTextWrapped(0, 0, kStandInFont, 0, narrow.c_str(), wrapWidth, scratch.Pixels(), scratch.width,
                    GumpRect{0, 0, scratch.width, scratch.height}, 0, 0, centre);
    Stamp(scratch, x, y, colour, destination, pitch, clip);
}

void LocalisedText(uint32_t number, CWideString& out) { out = CliLocLookup(number); }

void SetStringTableSource(StringTableSource source) { g_tableSource = source; }

const CWideString* StringTableRow(const char* baseName, int32_t row, int32_t* rowCount) {
    if (rowCount != nullptr) *rowCount = -1;
    if (g_tableSource == nullptr || baseName == nullptr) return nullptr;
    return g_tableSource(baseName, row, rowCount);
}

const char* CurrentLanguageName() { return GetLanguageIndex() == 0 ? "english" : GetLanguageCode(); }

}  // namespace GumpText
