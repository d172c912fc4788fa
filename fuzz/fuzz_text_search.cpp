// Fuzz target: the case-insensitive searches against a plain search, on 8-bit and UTF-16 texts.
//
// Input: byte 0 the pattern's length in bytes (0-255), then the pattern, then the text; the same bytes are
// searched as 8-bit text and, two bytes to a unit (low byte first), as UTF-16 text. Zero bytes and units end
// a text early, as they end a C string. Both answers must equal a search that tries every offset.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text_search.h"
#include "base/wide_text.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"

namespace {

/// The first offset at which the folded pattern equals the folded text, by trying each offset.
template <typename Unit, typename Fold>
int32_t PlainSearch(const std::vector<Unit>& pattern, const std::vector<Unit>& text, Fold fold) {
    const size_t m = std::char_traits<Unit>::length(pattern.data());
    const size_t n = std::char_traits<Unit>::length(text.data());
    for (size_t at = 0; at + m <= n; ++at) {
        size_t k = 0;
        while (k < m && fold(text[at + k]) == fold(pattern[k])) ++k;
        if (k == m) return static_cast<int32_t>(at);
    }
    return -1;
}

template <typename Unit>
std::vector<Unit> Terminated(const std::vector<uint8_t>& bytes) {
    std::vector<Unit> units;
    for (size_t i = 0; i + sizeof(Unit) <= bytes.size(); i += sizeof(Unit)) {
        Unit unit = bytes[i];
        if (sizeof(Unit) == 2) unit = static_cast<Unit>(unit | bytes[i + 1] << 8);
        units.push_back(unit);
    }
    units.push_back(0);
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-text-search");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t patternBytes = input.U8();
    const std::vector<uint8_t> pattern = input.Take(patternBytes);
    const std::vector<uint8_t> text = input.Take(size);

    const std::vector<char> narrowPattern = Terminated<char>(pattern);
    const std::vector<char> narrowText = Terminated<char>(text);
    auto foldByte = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    if (FindTextNoCase(narrowPattern.data(), narrowText.data()) != PlainSearch(narrowPattern, narrowText, foldByte))
        std::abort();

    const std::vector<char16_t> widePattern = Terminated<char16_t>(pattern);
    const std::vector<char16_t> wideText = Terminated<char16_t>(text);
    if (FindWideTextNoCase(widePattern.data(), wideText.data()) != PlainSearch(widePattern, wideText, WideCharToLower))
        std::abort();
    return 0;
}
