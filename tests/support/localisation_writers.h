// Test fixture writers of the localisation files: localised text tables, IFF elements, string tables and
// the language list, and the one-bit Unicode font files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// ---- Localised text tables ("cliloc.<code>") ----

struct ClilocRecord {
    uint32_t number = 0;
    std::string text;  ///< UTF-8 bytes as stored
    uint8_t flag = 0;
};
/// The 6-byte header, then each record as {u32 number, u8 flag, u16 length, text}, little-endian.
std::string ClilocFile(const std::vector<ClilocRecord>& records);

// ---- IFF ----

/// A chunk: tag, big-endian size, the data and a pad byte after an odd size.
std::string IffChunk(const char (&tag)[5], const std::string& data);
/// A FORM: "FORM", big-endian size (children + 4), the form type, the children.
std::string IffForm(const char (&type)[5], const std::string& children);
/// A little-endian 32-bit value and a zero-terminated text, as chunk data holds them.
std::string IffU32(uint32_t value);
std::string IffText(const std::string& text);

/// One string table, in the layout the client reads.
struct StringTableContents {
    std::string language = "enu";
    std::string tableName;
    uint32_t characterSize = 1;
    std::vector<std::u16string> texts;
    std::vector<uint32_t> colours;  ///< written as the three bytes (c >> 16, c >> 8 & 255, c & 255)
    std::vector<uint32_t> fonts;
    std::vector<std::pair<uint32_t, uint32_t>> positions;
    std::vector<std::pair<uint32_t, uint32_t>> times;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> keys;  ///< string index, keys
    /// Elements put into the LANG form after the known chunks, as they are.
    std::string extra;
};
/// FORM DATA > FORM LANG > INFO (count = the number of texts), TEXT and the chunks that have entries.
std::string StringTableFile(const StringTableContents& contents);

struct LanguageSpec {
    std::string code;
    uint32_t id = 0;
    std::string name;
    std::string country;
};
/// "langcode.iff": FORM DATA > FORM LANG > FORM WIN3 > one CODE chunk per language.
std::string LangCodeFile(const std::vector<LanguageSpec>& languages);

// ---- Unicode fonts ----

/// One glyph: offsets, and rows drawn with "#" for a lit pixel and any other character for an unlit one
/// (all rows as long as the first).
struct UnicodeGlyphSpec {
    int8_t xOffset = 0;
    int8_t yOffset = 0;
    std::vector<std::string> rows;
};
/// The 65,536 offsets, then each glyph's four signed bytes and rows, most significant bit first.
std::string UnicodeFontFile(const std::map<char16_t, UnicodeGlyphSpec>& glyphs);
/// A font of boxes for the benchmarks: every printable ASCII character a `width` x 10 glyph, framed on its
/// left, top and bottom, with a diagonal stroke where (x + y + character) is a multiple of `stride`.
std::string BoxGlyphUnicodeFontFile(int width, int stride, int8_t yOffset);
/// A glyph's header and rows alone, for a file built by hand.
std::string UnicodeGlyphBytes(const UnicodeGlyphSpec& glyph);

}  // namespace TestSupport
