// The Unicode fonts: mapped glyph files, the current font and style, and single-character metrics.
#include "render/text/unicode_font.h"

#include <cstdio>
#include <memory>

#include "assets/legacy/localisation.h"
#include "base/files/data_paths.h"
#include "base/files/file_manager.h"
#include "base/files/mapped_file.h"
#include "platform/message_box.h"

// Keeps one font and one style current for the program and finds glyphs in font files mapped into
// memory. Choosing a font or style goes through one resolver that falls back to font 0 when the
// wanted file isn't mapped, so the files must be loaded before a choice can take effect. A glyph
// lookup loads them if needed but leaves the current font as it is. The rows it returns point into
// the mapping and last only until the fonts are freed.
int32_t g_unicodeColourEscapes = 0;

namespace {

// One 4-byte offset for each of the 65536 values of a char16_t, so once a file holds the whole
// table no character can index past it.
constexpr uint32_t kOffsetTableBytes = 65536 * 4;
constexpr uint32_t kGlyphHeader = 4;

struct MappedFont {
    std::unique_ptr<CMappedFile> file;
    const uint8_t* base = nullptr;
    uint32_t size = 0;
};

/// Program lifetime: the text state, zero at start.
struct UnicodeTextState {
    MappedFont fonts[kUnicodeFontCount];
    bool loaded = false;
    int font = 0;
    uint32_t style = 0;
    int savedFont = 0;
    uint32_t savedStyle = 0;
    int spaceWidth = kDefaultSpaceWidth;
    bool compact = false;
};
UnicodeTextState g_text;

void FileName(int font, char (&name)[32]) {
    if (font == 0) {
        std::snprintf(name, sizeof name, "unifont.mul");
    } else {
        std::snprintf(name, sizeof name, "unifont%d.mul", font);
    }
}

/// The language rule, then the fallback to font 0 for a font that is not mapped.
int ResolveFont(int font) {
    // The language rule comes first so that its replacement is checked for a mapping too. In
    // language 1, font 9 becomes 3, and then 0 if font 3 isn't mapped.
    const int language = GetLanguageIndex();
    if ((language == 1 || language == 2) && font > 2) font = language == 1 ? kKoreanUnicodeFont : kJapaneseUnicodeFont;
    if (font < 0 || font >= kUnicodeFontCount || g_text.fonts[font].base == nullptr) return 0;
    return font;
}

/// The font of a style: rows large, small, neither; columns no variant, variant 1, variant 2.
int StyleFont(uint32_t style) {
    static constexpr int kStyleFonts[3][3] = {{2, 7, 10}, {0, 9, 12}, {1, 8, 11}};
    // The nested tests rank the flags: style 0x20006 has both a large and a small bit, large wins,
    // and with variant 1 the table gives font 7.
    const int size = (style & kUnicodeLargeMask) != 0 ? 0 : ((style & kUnicodeSmallMask) != 0 ? 1 : 2);
    const int variant = (style & kUnicodeVariant1) != 0 ? 1 : ((style & kUnicodeVariant2) != 0 ? 2 : 0);
    return kStyleFonts[size][variant];
}

uint32_t ReadU32(const uint8_t* p) {
    // Built byte by byte, lowest first, so the address needs no alignment. The top byte is widened
    // first because 0x80 or more shifted by 24 doesn't fit a positive int.
    return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

void LoadUnicodeFonts() {
    for (int n = 0; n < kUnicodeFontCount; ++n) {
        MappedFont& font = g_text.fonts[n];
        if (font.base != nullptr) continue;
        char name[32];
        FileName(n, name);
        std::FILE* probe = FileManager::open(name, "rb");
        if (probe == nullptr) continue;
        FileManager::close(probe);
        font.file = std::make_unique<CMappedFile>(MakeDataFilePath(name));
        font.base = font.file->Open(true);
        font.size = font.base != nullptr ? static_cast<uint32_t>(font.file->GetSize()) : 0;
        if (font.base == nullptr) font.file.reset();
    }
    // Set even when no file was found, which keeps glyph lookups from probing for the files again
    // at every character.
    g_text.loaded = true;
}

void FreeUnicodeFonts() {
    for (MappedFont& font : g_text.fonts) font = MappedFont{};
    g_text.loaded = false;
}

bool AreUnicodeFontsLoaded() { return g_text.loaded; }

int GetUnicodeFont() { return g_text.font; }

void SetUnicodeFont(int font) { g_text.font = ResolveFont(font); }

void SetUnicodeTextStyle(uint32_t style) {
    g_text.savedFont = g_text.font;
    g_text.savedStyle = g_text.style;
    g_text.style = style;
    g_text.font = ResolveFont(StyleFont(style));
}

void RestoreUnicodeTextStyle() {
    // Resolved again, since the fonts may have been freed or the language changed since the save.
    g_text.font = ResolveFont(g_text.savedFont);
    g_text.style = g_text.savedStyle;
}

uint32_t GetUnicodeTextStyle() { return g_text.style; }
// The masks overlap, so one bit can switch several effects: 0x100 makes text bold and underlined,
// and selects the small size when the large bit is clear.
bool IsUnicodeTextBold() { return (g_text.style & kUnicodeBoldMask) != 0; }
bool IsUnicodeTextItalic() { return (g_text.style & kUnicodeItalicMask) != 0; }
bool IsUnicodeTextUnderlined() { return (g_text.style & kUnicodeUnderlineMask) != 0; }

int GetSpaceWidth() { return g_text.spaceWidth; }

void SetSpaceWidth(int width) {
    if (width < 1 || width > 20) {
        Platform::MessageBox("", "Unreasonable width of space character.", Platform::MessageBoxButtons::Ok);
    }
    g_text.spaceWidth = width;
}

bool GetUnicodeTextCompact() { return g_text.compact; }
void SetUnicodeTextCompact(bool compact) { g_text.compact = compact; }

const uint8_t* GetUnicodeGlyph(char16_t character, int* xOffset, int* yOffset, int* width, int* height) {
    int x = 0;
    int y = 0;
    int w = character == u' ' ? g_text.spaceWidth : 0;
    int h = 0;
    const uint8_t* rows = nullptr;
    if (character != u' ') {
        if (!g_text.loaded) LoadUnicodeFonts();
        const MappedFont& font = g_text.fonts[g_text.font];
        // Every read is checked against the file: the table, the glyph's header, then its rows.
        if (font.base != nullptr && font.size >= kOffsetTableBytes) {
            const uint32_t offset = ReadU32(font.base + static_cast<size_t>(character) * 4);
            // Compared by subtraction because offset + 4 could wrap around; the size is at least
            // 262144 here, so the subtraction can't.
            if (offset != 0 && offset <= font.size - kGlyphHeader) {
                const auto* header = reinterpret_cast<const int8_t*>(font.base + offset);
                // Rounds up to whole bytes: width 8 takes 1, width 9 takes 2. A negative width or
                // height is rejected below before the product is cast to unsigned.
                const int rowBytes = (header[2] + 7) / 8;
                if (header[2] >= 0 && header[3] >= 0 &&
                    static_cast<uint32_t>(header[3] * rowBytes) <= font.size - offset - kGlyphHeader) {
                    x = header[0];
                    y = header[1];
                    w = header[2];
                    h = header[3];
                    rows = font.base + offset + kGlyphHeader;
                }
            }
        }
    }
    if (xOffset != nullptr) *xOffset = x;
    if (yOffset != nullptr) *yOffset = y;
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return rows;
}

bool HasUnicodeGlyph(char16_t character) {
    return character == u' ' || GetUnicodeGlyph(character, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

int GetUnicodeCharWidth(char16_t character) {
    if (character == u' ') return g_text.spaceWidth;
    int xOffset = 0;
    int width = 0;
    GetUnicodeGlyph(character, &xOffset, nullptr, &width, nullptr);
    // With x offset 1 and width 7 the advance is 9; bold makes it 10, and compact with bold 9
    // again. The space has already returned, so it takes none of these extras.
    return xOffset + width + 1 - (g_text.compact ? 1 : 0) + (IsUnicodeTextBold() ? 1 : 0) +
           (IsUnicodeTextItalic() ? 1 : 0);
}

int GetUnicodeCharHeight(char16_t character) {
    if (character == u' ') return 0;
    int height = 0;
    GetUnicodeGlyph(character, nullptr, nullptr, nullptr, &height);
    // The y offset is left out: a glyph 9 high placed 3 down gives 10. A character without a glyph
    // gives 1.
    return height + 1;
}

namespace UnicodeFontInternal {
void ResetForTests() {
    // Freeing clears only the mappings and the loaded flag, so the rest is reset field by field.
    FreeUnicodeFonts();
    g_text.font = 0;
    g_text.style = 0;
    g_text.savedFont = 0;
    g_text.savedStyle = 0;
    g_text.spaceWidth = kDefaultSpaceWidth;
    g_text.compact = false;
    g_unicodeColourEscapes = 0;
}
}  // namespace UnicodeFontInternal
