// Fuzz target: the texts the diagnostics read from the system. The first byte picks the text; the rest is
// the text itself. Each line is handed over in an allocation of exactly its own length, so a read past
// its end is caught at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frame/diagnostics/process_maps.h"
#include "fuzz_folder.h"

namespace {

/// Memory map lines: each parses within its own bytes, and a module scan over the whole text finds the
/// address only inside a mapping it was given.
void FuzzMapsLines(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    uintptr_t probe = 0;
    for (size_t i = 0; i < size && i < sizeof probe; ++i) probe = probe << 8 | data[i];
    Diagnostics::ModuleScanner scanner(probe);
    for (size_t at = 0; at < size;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(text + at, '\n', size - at));
        const size_t length = lineEnd != nullptr ? static_cast<size_t>(lineEnd - (text + at)) : size - at;
        std::unique_ptr<char[]> line(new char[length > 0 ? length : 1]);
        std::memcpy(line.get(), text + at, length);
        Diagnostics::MapsLine parsed;
        if (Diagnostics::ParseMapsLine(line.get(), length, parsed)) {
            if (parsed.end < parsed.start) std::abort();
            if (parsed.path < line.get() || parsed.path + parsed.pathLength != line.get() + length) std::abort();
            scanner.Feed(parsed);
        }
        at += length + 1;
    }
    const Diagnostics::ModuleHit& hit = scanner.Hit();
    if (hit.found && (hit.mappingNumber < 1 || probe < hit.mappingStart)) std::abort();
    if (std::strlen(hit.path) >= sizeof hit.path) std::abort();
    // The same text in one piece gives the same answer.
    Diagnostics::ModuleScanner whole(probe);
    std::unique_ptr<char[]> copy(new char[size > 0 ? size : 1]);
    std::memcpy(copy.get(), text, size);
    Diagnostics::ScanMapsText(copy.get(), size, whole);
    if (whole.Hit().found != hit.found || whole.Hit().base != hit.base ||
        whole.Hit().mappingNumber != hit.mappingNumber || std::strcmp(whole.Hit().path, hit.path) != 0)
        std::abort();
}

using TextFuzzer = void (*)(const uint8_t* data, size_t size);
constexpr TextFuzzer kTexts[] = {
    FuzzMapsLines,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-diagnostics-texts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t kind = data[0] % (sizeof kTexts / sizeof kTexts[0]);
    kTexts[kind](data + 1, size - 1);
    return 0;
}
