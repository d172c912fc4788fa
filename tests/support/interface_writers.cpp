// Fixture writers of gump art, item art and bitmap fonts.
#include "support/interface_writers.h"

namespace TestSupport {

namespace {

// Packs pictures and fonts into little-endian byte strings. Gump art and item art are run-length
// coded from a pixel callback, each with a table of row starts ahead of the runs, though the two
// count those starts in different units. BuildGumpArt only finds the runs and leaves the layout to
// BuildGumpArtRuns, which can also be given runs directly.
void Put8(std::string& out, uint32_t value) { out.push_back(static_cast<char>(value & 0xFF)); }
void Put16(std::string& out, uint32_t value) {
    Put8(out, value);
    Put8(out, value >> 8);
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}

}  // namespace

std::string BuildGumpArtRuns(uint32_t width, const std::vector<std::vector<GumpRun>>& rows) {
    std::string out;
    Put32(out, width);
    Put32(out, static_cast<uint32_t>(rows.size()));
    // Offsets count 32-bit words from the start of the table, so the first row begins right behind
    // it: with 2 rows and 3 runs in the first, they are 2 and 5.
    uint32_t offset = static_cast<uint32_t>(rows.size());
    for (const auto& row : rows) {
        Put32(out, offset);
        offset += static_cast<uint32_t>(row.size());
    }
    // A run is one word with the colour in the low half and the length in the high half, so the
    // colour's bytes come first.
    for (const auto& row : rows)
        for (const GumpRun& run : row) Put32(out, run.colour | static_cast<uint32_t>(static_cast<uint16_t>(run.length)) << 16);
    return out;
}

std::string BuildGumpArt(int width, int height, const std::function<uint16_t(int x, int y)>& pixelAt) {
    std::vector<std::vector<GumpRun>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            const uint16_t colour = pixelAt(x, y);
            // Run lengths are stored as int16_t, so a longer stretch of one colour is split at
            // 0x7FFF pixels.
            int length = 1;
            while (x + length < width && length < 0x7FFF && pixelAt(x + length, y) == colour) ++length;
            rows[static_cast<size_t>(y)].push_back({colour, static_cast<int16_t>(length)});
            x += length;
        }
    }
    return BuildGumpArtRuns(static_cast<uint32_t>(width), rows);
}

std::string BuildItemArt(int width, int height, const std::function<int(int x, int y)>& pixelAt) {
    std::string runs;
    std::vector<uint32_t> rowStarts;
    for (int y = 0; y < height; ++y) {
        // Row starts count 16-bit units from the first run: a row of 2 opaque pixels takes skip,
        // count, 2 pixels and two zeros, so the next row starts at 6.
        rowStarts.push_back(static_cast<uint32_t>(runs.size() / 2));
        int x = 0;
        while (x < width) {
            const int runStart = x;
            while (x < width && pixelAt(x, y) < 0) ++x;
            const int skip = x - runStart;
            std::vector<uint16_t> pixels;
            while (x < width && pixelAt(x, y) >= 0) pixels.push_back(static_cast<uint16_t>(pixelAt(x++, y)));
            // Transparent pixels at the end of a row need no run; the zero pair below closes the
            // row.
            if (pixels.empty()) break;
            Put16(runs, static_cast<uint32_t>(skip));
            Put16(runs, static_cast<uint32_t>(pixels.size()));
            for (uint16_t pixel : pixels) Put16(runs, pixel);
        }
        Put16(runs, 0);
        Put16(runs, 0);
    }
    std::string out;
    Put32(out, static_cast<uint32_t>(runs.size()));
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    for (uint32_t start : rowStarts) Put16(out, start);
    return out + runs;
}

FontSpec BoxGlyphFont(uint8_t width, uint8_t height) {
    FontSpec font;
    font.present = true;
    // Slot 0 is character 32, which gives the 224 glyphs that BuildFontsFile writes per font.
    for (int c = 32; c < 256; ++c) {
        GlyphSpec glyph;
        glyph.width = c == 32 ? uint8_t{3} : width;
        glyph.height = height;
        glyph.pixels.assign(static_cast<size_t>(glyph.width) * height, c == 32 ? 0 : 0x7FFF);
        font.glyphs.push_back(glyph);
    }
    return font;
}

std::string BuildFontsFile(const std::vector<FontSpec>& fonts) {
    std::string out;
    for (const FontSpec& font : fonts) {
        Put8(out, font.present ? 1 : 0);
        if (!font.present) continue;
        for (size_t slot = 0; slot < 224; ++slot) {
            const GlyphSpec empty;
            const GlyphSpec& glyph = slot < font.glyphs.size() ? font.glyphs[slot] : empty;
            Put8(out, glyph.width);
            Put8(out, glyph.height);
            Put8(out, glyph.descent);
            const size_t count = static_cast<size_t>(glyph.width) * glyph.height;
            // Missing pixels become 0 and surplus ones are dropped, so the data matches the
            // glyph's stated size.
            for (size_t i = 0; i < count; ++i) Put16(out, i < glyph.pixels.size() ? glyph.pixels[i] : 0);
        }
    }
    return out;
}

}  // namespace TestSupport
