// Fuzz target: the texts the diagnostics read from the system: memory map lines, the kernel's release, the
// memory and optical-drive tables, a graphics card's device events and the install's "verinfo" lines. The
// first byte picks the text; the rest is the text itself. Each map line, and each other text whole, is
// handed over in an allocation of exactly its own length, so a read past its end is caught at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "frame/diagnostics/process_maps.h"
#include "frame/diagnostics/survey_texts.h"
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

/// The survey's texts, each handed over whole in an allocation of exactly its length.
template <typename ReadFn>
void WithExactCopy(const uint8_t* data, size_t size, ReadFn read) {
    std::unique_ptr<char[]> copy(new char[size > 0 ? size : 1]);
    std::memcpy(copy.get(), data, size);
    read(std::string_view(copy.get(), size));
}

void FuzzKernelRelease(const uint8_t* data, size_t size) {
    WithExactCopy(data, size, [](std::string_view text) {
        const OsVersion version = ParseKernelRelease(text);
        if (version.major == 4 && (version.minor == 0 || version.minor == 10 || version.minor == 90) &&
            version.build > 0xFFFF)
            std::abort();
    });
}

void FuzzMemInfo(const uint8_t* data, size_t size) {
    WithExactCopy(data, size, [](std::string_view text) {
        if (const std::optional<uint64_t> bytes = ParseMemTotalBytes(text); bytes && *bytes % 1024 != 0) std::abort();
    });
}

void FuzzCdromInfo(const uint8_t* data, size_t size) {
    WithExactCopy(data, size, [](std::string_view text) { (void)CdromInfoHasDvd(text); });
}

void FuzzDeviceEvent(const uint8_t* data, size_t size) {
    WithExactCopy(data, size, [](std::string_view text) {
        const DeviceEvent event = ParseDeviceEvent(text);
        if (event.driver.size() > 63 || (!event.hasDriver && !event.driver.empty())) std::abort();
    });
}

void FuzzDistributionLines(const uint8_t* data, size_t size) {
    WithExactCopy(data, size, [](std::string_view text) {
        if (DistributionFromVerinfo(text) > 10) std::abort();
    });
}

using TextFuzzer = void (*)(const uint8_t* data, size_t size);
constexpr TextFuzzer kTexts[] = {
    FuzzMapsLines, FuzzKernelRelease, FuzzMemInfo, FuzzCdromInfo, FuzzDeviceEvent, FuzzDistributionLines,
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
