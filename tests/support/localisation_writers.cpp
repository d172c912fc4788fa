// Test fixture writers of the localisation files and the Unicode font files.
#include "support/localisation_writers.h"

namespace TestSupport {

namespace {

// Serialises plain structs into the byte strings of text tables, IFF files and Unicode fonts.
// Values go through the small Put helpers, little-endian except for IFF element sizes, which are
// big-endian. IFF files are built from the inside out: chunk data is assembled first, IffChunk
// wraps it, and nested IffForm calls wrap the result, so each size is known when its header is
// written. Font files put a fixed offset table ahead of the glyph data it points into.
void Put8(std::string& out, uint32_t value) { out.push_back(static_cast<char>(value & 0xFF)); }
void Put16(std::string& out, uint32_t value) {
    Put8(out, value);
    Put8(out, value >> 8);
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}
void Put32BigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) Put8(out, value >> shift);
}

// One 4-byte offset for each 16-bit code unit, 262144 bytes in all, which is also where the first
// glyph starts.
constexpr uint32_t kFontTableBytes = 65536 * 4;

}  // namespace

std::string ClilocFile(const std::vector<ClilocRecord>& records) {
    std::string out;
    Put32(out, 2);
    Put16(out, 1);
    for (const ClilocRecord& record : records) {
        Put32(out, record.number);
        Put8(out, record.flag);
        // The length counts bytes, not characters, and has 16 bits, so a text must stay within
        // 65535 bytes.
        Put16(out, static_cast<uint32_t>(record.text.size()));
        out += record.text;
    }
    return out;
}

// The tag array has five elements because a four-letter literal carries a terminator, which is not
// copied.
std::string IffChunk(const char (&tag)[5], const std::string& data) {
    std::string out(tag, 4);
    Put32BigEndian(out, static_cast<uint32_t>(data.size()));
    out += data;
    // The pad byte is left out of the size: 3 bytes of data give size 3 but occupy 4 bytes after
    // the 8-byte head.
    if (data.size() % 2 != 0) out.push_back('\0');
    return out;
}

std::string IffForm(const char (&type)[5], const std::string& children) {
    std::string out("FORM");
    // The extra 4 counts the form type, which lies inside the sized part.
    Put32BigEndian(out, static_cast<uint32_t>(children.size() + 4));
    out.append(type, 4);
    return out + children;
}

std::string IffU32(uint32_t value) {
    std::string out;
    Put32(out, value);
    return out;
}

// The terminator is added as a one-character string because appending a literal "\0" would add
// nothing.
std::string IffText(const std::string& text) { return text + std::string(1, '\0'); }

std::string StringTableFile(const StringTableContents& contents) {
    std::string info = IffText(contents.language) + IffU32(contents.characterSize) + IffU32(7) + IffText(contents.tableName) +
                       IffU32(9) + IffU32(static_cast<uint32_t>(contents.texts.size()));
    std::string body = IffChunk("INFO", info);
    std::string texts;
    // Texts have no index or length of their own; their order and the terminator after each one
    // tell them apart.
    for (const std::u16string& text : contents.texts) {
        for (char16_t unit : text) {
            // Size 2 writes whole 16-bit units; with another size only the low byte of each unit
            // is kept.
            if (contents.characterSize == 2) {
                Put16(texts, unit);
            } else {
                Put8(texts, unit);
            }
        }
        if (contents.characterSize == 2) {
            Put16(texts, 0);
        } else {
            Put8(texts, 0);
        }
    }
    body += IffChunk("TEXT", texts);
    if (!contents.colours.empty()) {
        std::string data;
        // Each part takes a full 32-bit value, so 0x102030 becomes 0x10, 0x20, 0x30 in 12 bytes.
        for (uint32_t c : contents.colours) data += IffU32(c >> 16) + IffU32((c >> 8) & 0xFF) + IffU32(c & 0xFF);
        body += IffChunk("COLR", data);
    }
    if (!contents.fonts.empty()) {
        std::string data;
        for (uint32_t f : contents.fonts) data += IffU32(f);
        body += IffChunk("FONT", data);
    }
    if (!contents.positions.empty()) {
        std::string data;
        for (const auto& [x, y] : contents.positions) data += IffU32(x) + IffU32(y);
        body += IffChunk("POSN", data);
    }
    if (!contents.times.empty()) {
        std::string data;
        for (const auto& [start, end] : contents.times) data += IffU32(start) + IffU32(end);
        body += IffChunk("TIME", data);
    }
    if (!contents.keys.empty()) {
        std::string data;
        for (const auto& [index, keys] : contents.keys) {
            // The key count comes before the keys because their number varies: index 2 with keys
            // 65 and 66 is written as 2, 2, 65, 66.
            data += IffU32(index) + IffU32(static_cast<uint32_t>(keys.size()));
            for (uint32_t key : keys) data += IffU32(key);
        }
        body += IffChunk("TKEY", data);
    }
    body += contents.extra;
    return IffForm("DATA", IffForm("LANG", body));
}

std::string LangCodeFile(const std::vector<LanguageSpec>& languages) {
    std::string chunks;
    for (const LanguageSpec& language : languages) {
        chunks += IffChunk("CODE", IffText(language.code) + IffU32(language.id) + IffText(language.name) +
                                       IffText(language.country));
    }
    return IffForm("DATA", IffForm("LANG", IffForm("WIN3", chunks)));
}

std::string UnicodeGlyphBytes(const UnicodeGlyphSpec& glyph) {
    // The first row sets the width for the whole glyph; without rows, only the 4-byte header with
    // zero width and height is written.
    const size_t width = glyph.rows.empty() ? 0 : glyph.rows[0].size();
    std::string out;
    Put8(out, static_cast<uint8_t>(glyph.xOffset));
    Put8(out, static_cast<uint8_t>(glyph.yOffset));
    Put8(out, static_cast<uint32_t>(width));
    Put8(out, static_cast<uint32_t>(glyph.rows.size()));
    for (const std::string& row : glyph.rows) {
        // Rows are padded to whole bytes, so a width of 10 takes 2 bytes.
        std::string bytes((width + 7) / 8, '\0');
        // A row shorter than the first ends in unlit pixels, and a longer one is cut.
        for (size_t x = 0; x < width && x < row.size(); ++x) {
            // Pixel 9 lands in byte 1 with mask 0x80 >> 1 = 0x40.
            if (row[x] == '#') bytes[x / 8] = static_cast<char>(bytes[x / 8] | (0x80 >> (x % 8)));
        }
        out += bytes;
    }
    return out;
}

std::string BoxGlyphUnicodeFontFile(int width, int stride, int8_t yOffset) {
    std::map<char16_t, UnicodeGlyphSpec> glyphs;
    for (int c = 33; c < 127; ++c) {
        UnicodeGlyphSpec glyph;
        glyph.yOffset = yOffset;
        for (int y = 0; y < 10; ++y) {
            std::string row(static_cast<size_t>(width), '.');
            // Including c shifts the stroke from one character to the next, so neighbouring glyphs
            // differ when stride is above 1. A stride of 0 would divide by zero.
            for (int x = 0; x < width; ++x)
                if (x == 0 || y == 0 || y == 9 || (x + y + c) % stride == 0)
                    row[static_cast<size_t>(x)] = '#';
            glyph.rows.push_back(row);
        }
        glyphs[static_cast<char16_t>(c)] = glyph;
    }
    return UnicodeFontFile(glyphs);
}

std::string UnicodeFontFile(const std::map<char16_t, UnicodeGlyphSpec>& glyphs) {
    std::string table(kFontTableBytes, '\0');
    std::string data;
    for (const auto& [unit, glyph] : glyphs) {
        // Offsets count from the start of the file, hence the table size in the sum. Characters
        // without a glyph keep offset 0.
        const uint32_t offset = kFontTableBytes + static_cast<uint32_t>(data.size());
        for (int i = 0; i < 4; ++i) table[unit * 4u + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        data += UnicodeGlyphBytes(glyph);
    }
    return table + data;
}

}  // namespace TestSupport
