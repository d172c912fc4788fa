// Fuzz target: the plain HTML view's tag dropping, layout and drawing, and the tooltip's text, on texts of
// any UTF-16 units.
//
// Input: byte 0 the layout width (0-255), byte 1 the tooltip font option, the rest UTF-16 units (low byte
// first; an odd last byte is left out). The text is given terminated, so a unit 0 ends it early.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_folder.h"
#include "game_windows/tool_tip_gump.h"
#include "gumps/gump_options.h"
#include "gumps/html_box.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-html-text");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int width = data[0];
    ToolTipFont = data[1] % 13;
    std::vector<char16_t> text;
    for (size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    text.push_back(0);
    size_t length = 0;
    while (text[length] != 0) ++length;

    // Dropping tags never makes a text longer.
    HtmlLayout layout(text.data(), 0, 1);
    if (layout.PlainText().size() > length) std::abort();
    int w = 0;
    int h = 0;
    layout.Measure(width, &w, &h);
    if (h < 0 || h % HtmlLayout::kLineHeight != 0 || w < 0) std::abort();
    // Drawing keeps inside the clip of a small surface (the sanitizers watch the pixels' edges).
    std::vector<uint16_t> pixels(64 * 40, 0);
    layout.Draw(pixels.data(), 64, 40, GumpRect{1, 2, 1 + width % 63, 2 + width % 38}, 0, -1, -1, false);

    // The tooltip's text stays within its buffer.
    const CWideString shown = BuildToolTipText(text.data());
    if (shown.Length() > 2047) std::abort();
    return 0;
}
