// The gump system of the chat fuzz targets: an 800 x 600 screen and a chat font whose printable characters
// are small boxes, so that texts measure, wrap and draw.
#pragma once

#include <fstream>
#include <map>

#include "gumps/gump_manager.h"
#include "render/back_buffer.h"
#include "render/text/unicode_font.h"
#include "support/localisation_writers.h"

namespace Fuzz {

/// Writes the font (font 1) into the working folder, then starts the gump system and loads the fonts.
inline void StartChatGumps() {
    std::map<char16_t, TestSupport::UnicodeGlyphSpec> glyphs;
    const TestSupport::UnicodeGlyphSpec box{0, 0, {"#####", "#...#", "#...#", "#####"}};
    for (char16_t c = u'!'; c <= u'~'; ++c)
        glyphs[c] = box;
    std::ofstream("unifont1.mul", std::ios::binary) << TestSupport::UnicodeFontFile(glyphs);
    SetScreenSize(800, 600);
    InitGumpSystem();
    LoadUnicodeFonts();
}

}  // namespace Fuzz
