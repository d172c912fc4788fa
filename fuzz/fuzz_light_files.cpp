// Fuzz target: arbitrary bytes split into "lightidx.mul" and "light.mul", then both lighting passes with
// light sources of ids 0-255 spread over a small view.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_folder.h"
#include "render/art.h"
#include "render/frame_drawing.h"
#include "render/light_level.h"
#include "render/lighting.h"
#include "render/render_boundary.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

void WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) return;
    // An empty part still leaves an empty file, because opening with "wb" has already cut off what
    // the previous input wrote.
    if (size != 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// Spreads the ids with remainders, so x stays in 0-6, y in 0-4 and z in -5 to 5. Id 100, for
// example, gives graphic 6100 at x 2, y 4, z -4, not held by a mobile.
void CollectLights(std::vector<LightSourceView>* out) {
    for (int id = 0; id < 256; ++id) {
        LightSourceView light;
        light.graphic = static_cast<uint16_t>(id * 61);
        light.lightByte = static_cast<uint8_t>(id);
        light.x = id % 7;
        light.y = (id / 7) % 5;
        light.z = id % 11 - 5;
        light.holderIsMobile = id % 3 == 0;
        out->push_back(light);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-light-files");
    SetCommandLineArgs({"client"});
    FileManager::init();
    // Lights come from the fixed list above, so only the file bytes differ between inputs.
    GetRenderBoundary().collectLightSources.StandIn(CollectLights);
    FacetExtent = 4;
    ViewCorner = {0, 0};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes say where the index ends.
    if (size < 2) return 0;
    // The little-endian length is capped at the bytes that remain: 05 01 means 261, but an input
    // of 100 bytes splits at 98 and leaves "light.mul" empty.
    const size_t split = std::min<size_t>(size - 2, static_cast<size_t>(data[0] | data[1] << 8));
    WriteFile("lightidx.mul", data + 2, split);
    WriteFile("light.mul", data + 2 + split, size - 2 - split);
    // Must follow both writes, and the unload at the end lets the next input load its own files.
    LoadLights();
    static std::vector<uint16_t> pixels(kWidth * kHeight);
    SetDrawTarget(pixels.data(), kWidth);
    SetGlobalLightLevel(20);
    ApplyPlainLighting({0, 0, kWidth, kHeight});
    ApplyColoredLighting({3, 5, kWidth - 1, kHeight - 2});
    UnloadLights();
    return 0;
}
