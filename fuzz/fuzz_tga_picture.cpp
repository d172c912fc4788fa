// Fuzz target: any bytes as a TGA picture read into a 64 x 64 gump surface.
//
// Nothing may be read or written outside the bytes and the surface (the sanitizers watch both), a refused
// picture must leave the surface exactly as it was, and a loaded one keeps its size and has no 0 pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz_folder.h"
#include "gumps/gump_bitmaps.h"
#include "render/text/surface.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-tga");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that a read past the end shows.
    const std::vector<uint8_t> bytes(data, data + size);
    GumpSurface surface(64, 64, 0x2A2A);
    const std::vector<uint16_t> before = surface.pixels;
    const TgaResult result = DecodeTgaIntoSurface(std::span<const uint8_t>(bytes), surface);
    if (surface.width != 64 || surface.height != 64 || surface.pixels.size() != before.size()) std::abort();
    if (result != TgaResult::Loaded) {
        if (surface.pixels != before) std::abort();
        return 0;
    }
    for (uint16_t pixel : surface.pixels)
        if (pixel == 0) std::abort();
    return 0;
}
