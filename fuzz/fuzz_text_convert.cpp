// Fuzz target: the UTF-8 and Shift-JIS converters on arbitrary bytes.
//
// Input: byte 0 the UTF-8 output size n (0-255), the rest the source text (given unterminated, then
// terminated by the harness). Shift-JIS reads a table file written once at start-up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/wide_text.h"
#include "fuzz_folder.h"
#include "support/index_file_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-convert");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    // A table that maps every index to a unit of its own (index + 1, so that only index 0xFFFF gives 0).
    std::string table;
    for (uint32_t i = 0; i < 65536; ++i) {
        const uint16_t unit = static_cast<uint16_t>(i + 1);
        table.push_back(static_cast<char>(unit & 0xFF));
        table.push_back(static_cast<char>(unit >> 8));
    }
    TestSupport::WriteBytesToFile("sjis2uni.mul", table);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t n = data[0];
    // An exact-size copy, so that reading past the terminator shows.
    std::vector<char> source(data + 1, data + size);
    source.push_back('\0');

    std::vector<char16_t> wide(static_cast<size_t>(n) + 1);
    Utf8ToWide(n == 0 ? nullptr : wide.data(), source.data(), n);
    std::vector<char16_t> whole(source.size() + 1);
    Utf8ToWide(whole.data(), source.data(), static_cast<int32_t>(whole.size()));

    std::vector<char> back(static_cast<size_t>(n) + 1);
    WideToUtf8(back.data(), whole.data(), n);
    const int32_t counted = WideToUtf8(nullptr, whole.data(), 0);
    std::vector<char> all(static_cast<size_t>(counted) + 1);
    if (WideToUtf8(all.data(), whole.data(), counted + 1) > counted) std::abort();

    std::vector<char16_t> japanese(source.size() + 1);
    ShiftJisToWide(japanese.data(), static_cast<int32_t>(japanese.size()), source.data());
    std::vector<char16_t> small(static_cast<size_t>(n % 8) + 1);
    ShiftJisToWide(small.data(), static_cast<int32_t>(small.size()), source.data());
    return 0;
}
