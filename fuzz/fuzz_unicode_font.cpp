// Fuzz target: a Unicode font file whose glyphs come from arbitrary bytes, through measuring, wrapping and
// drawing.
//
// Input: byte 0 the style (bit 0 bold, 1 italic, 2 underline, 3 compact, 4 colour escapes, 5 565 output,
// 6 the file cut to 1000 bytes), byte 1 the space width, byte 2 the wrap width, then 16 u32 offsets
// (little-endian, counted from the file's start) of the characters in kSlots, a byte L and L UTF-16
// units of text, and the rest as glyph data placed right after the 65,536-entry offset table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_folder.h"
#include "render/colors.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "support/index_file_writer.h"

namespace {

constexpr char16_t kSlots[16] = {u'a',      u'b',      u'c',      u'.',      u'!',      u'^',      u'M',      u'n',
                                 u'L',      u'x',      u'\u4E00', u'\u4E8C', u'\u3002', u'\u300C', u'\uAC00', u'\uFF01'};
constexpr size_t kTableBytes = 65536 * 4;
constexpr int kW = 256;
constexpr int kH = 64;

uint32_t Take32(const uint8_t*& data, size_t& size) {
    if (size < 4) return 0;
    const uint32_t value = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    data += 4;
    size -= 4;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-unifont");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const int spaceWidth = 1 + data[1] % 20;
    const int wrapWidth = data[2];
    data += 3;
    size -= 3;
    // The file and the drawing area are kept from one input to the next (a fresh quarter megabyte per
    // input costs more than the fonts' work): only the slots' table entries are ever set, so clearing
    // them and cutting the file back to its table starts each input afresh.
    static std::string file(kTableBytes, '\0');
    static std::vector<uint16_t> pixels(kW * kH, 0);
    file.resize(kTableBytes);
    for (char16_t slot : kSlots) {
        const uint32_t offset = Take32(data, size);
        for (int i = 0; i < 4; ++i) file[slot * 4u + static_cast<unsigned>(i)] = static_cast<char>(offset >> (8 * i));
    }
    std::u16string text;
    if (size > 0) {
        const size_t length = data[0];
        ++data;
        --size;
        for (size_t i = 0; i < length && size >= 2; ++i, data += 2, size -= 2)
            text.push_back(static_cast<char16_t>(data[0] | data[1] << 8));
    }
    file.append(reinterpret_cast<const char*>(data), size);
    if ((flags & 64) != 0) file.resize(1000);

    FreeUnicodeFonts();
    TestSupport::WriteBytesToFile("unifont.mul", file);
    LoadUnicodeFonts();
    SetUnicodeTextStyle((flags & 1 ? 0x10u : 0u) | (flags & 2 ? 0x8u : 0u) | (flags & 4 ? 0x10000u : 0u) | 0x4u);
    SetUnicodeFont(0);
    SetUnicodeTextCompact((flags & 8) != 0);
    SetSpaceWidth(spaceWidth);
    g_use565 = (flags & 32) != 0;

    int width = 0;
    int height = 0;
    int top = 0;
    GetUnicodeTextWidth(text.c_str());
    CountUnicodeCharsFitting(text.c_str(), wrapWidth);
    MeasureUnicodeText(text.c_str(), &width, &height, &top);
    FindUnicodeWrapPoint(text.c_str(), wrapWidth);
    MeasureUnicodeTextWrapped(text.c_str(), wrapWidth, &width, &height, &top);
    GetUnicodeTextCaretPos(static_cast<int>(text.size() / 2), text.c_str(), wrapWidth, &width, &height);
    if (text.size() <= 48) FitUnicodeTextToBox(text.c_str(), wrapWidth, wrapWidth, 40);

    std::fill(pixels.begin(), pixels.end(), uint16_t{0});
    const GumpRect whole{0, 0, kW, kH};
    const GumpRect inner{7, 3, 200, 50};
    g_unicodeColourEscapes = (flags & 16) != 0 ? 1 : 0;
    DrawUnicodeText(pixels.data(), kW, text.c_str(), 3, 2, 0x7FFF, whole);
    DrawUnicodeText(pixels.data(), kW, text.c_str(), -20, -5, 0x1234, inner);
    g_unicodeColourEscapes = 0;
    DrawUnicodeTextSelected(pixels.data(), kW, text.c_str(), 0, 10, 0x7FFF, inner, 0x001F, 1, 4);
    DrawUnicodeTextEllipsis(pixels.data(), kW, text.c_str(), 5, 20, 0x7FFF, inner);
    DrawUnicodeTextWrapped(pixels.data(), wrapWidth, kW, text.c_str(), 0, 0, 0x7FFF, whole, (flags & 128) != 0);
    DrawUnicodeTextWrappedSelected(pixels.data(), wrapWidth, kW, text.c_str(), 2, 2, 0x7FFF, inner, 0x03E0, 0, 9);
    g_use565 = false;
    return 0;
}
