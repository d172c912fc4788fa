// The crash filter's stack walk and module lookup over the process's own memory map.
#include "frame/diagnostics/crash_diagnostics.h"

#include "frame/diagnostics/process_maps.h"
#include "platform/crash_io.h"

namespace Diagnostics {

namespace {

// The walk's own storage: the filter runs once per process, and the heap is not to be touched there.
constexpr int kWalkCapacity = 160;
void* g_walk[kWalkCapacity];

void CopyCut(char* out, size_t size, const char* text) {
    if (out == nullptr || size == 0) return;
    size_t n = 0;
    while (n + 1 < size && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

}  // namespace

void CollectCrashStack(const Platform::CrashInfo& info, uintptr_t* addresses, int capacity, int& count,
                       int& framesBeyond) {
    count = 0;
    framesBeyond = 0;
    const uintptr_t pc = info.instructionAddress;
    if (pc == 0 || capacity <= 0) return;
    addresses[count++] = pc;
    // The walk starts in the filter; the frames of the failing code begin after the faulting instruction
    // itself, which the walk meets where it crosses the signal frame.
    const int walked = Platform::CaptureBacktrace(g_walk, kWalkCapacity);
    int first = walked;
    for (int i = 0; i < walked; ++i) {
        if (reinterpret_cast<uintptr_t>(g_walk[i]) == pc) {
            first = i + 1;
            break;
        }
    }
    for (int i = first; i < walked; ++i) {
        if (count < capacity) {
            addresses[count++] = reinterpret_cast<uintptr_t>(g_walk[i]);
        } else if (++framesBeyond >= kMaxFramesBeyond) {
            break;
        }
    }
}

void GetFaultModule(const Platform::CrashInfo& info, uint32_t& exceptionCode, char* name, size_t size) {
    CopyCut(name, size, "");
    ModuleScanner scanner(info.instructionAddress);
    if (info.instructionAddress != 0 && ScanOwnMaps(&scanner, 1) && scanner.Hit().found)
        CopyCut(name, size, FileNameOf(scanner.Hit().path));
    exceptionCode = info.exceptionCode;
}

bool GetAddressSection(uintptr_t address, char* path, size_t pathSize, int& section, uintptr_t& offset) {
    section = 0;
    offset = 0;
    ModuleScanner scanner(address);
    if (!ScanOwnMaps(&scanner, 1) || !scanner.Hit().found) return false;
    const ModuleHit& hit = scanner.Hit();
    CopyCut(path, pathSize, hit.path);
    section = hit.mappingNumber;
    offset = address - hit.mappingStart;
    return true;
}

void MakeModuleOffsets(const uintptr_t* addresses, int count, uint32_t* words) {
    constexpr int kMost = 20;
    if (count > kMost) count = kMost;
    // A scanner is about a kilobyte: the filter's alternate stack holds twenty.
    ModuleScanner scanners[kMost];
    for (int i = 0; i < count; ++i) scanners[i] = ModuleScanner(addresses[i]);
    const bool scanned = ScanOwnMaps(scanners, static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        uintptr_t word = addresses[i];
        if (scanned && scanners[i].Hit().found) word -= scanners[i].Hit().base;
        words[i] = static_cast<uint32_t>(word);
    }
}

}  // namespace Diagnostics
