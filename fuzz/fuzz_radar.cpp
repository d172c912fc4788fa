// Fuzz target: the overview map over map blocks, statics, a colour table and labels from arbitrary bytes,
// with moves, light changes and frames. Nothing may be written outside its images (the sanitizers see to
// that), and a frame that finds nothing changed must not rebuild.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "base/time_source.h"
#include "game_windows/radar_gump.h"
#include "gumps/label_cache.h"
#include "net/facet_table.h"
#include "render/light_level.h"
#include "world/player.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "fuzz_input.h"
#include "world_fuzz_harness.h"

namespace {

uint32_t g_clock = 1000;
uint32_t FuzzClock() { return g_clock; }

/// The backgrounds, all window with a frame, and the waypoint mark.
std::string RadarGumpArt() {
    std::vector<TestSupport::KzpEntry> gumps;
    for (const auto& [art, size] : {std::pair{CRadarGump::kSmallArt, 100}, std::pair{CRadarGump::kLargeArt, 200}}) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        const int edge = size - 1;
        gumps.push_back({name, TestSupport::BuildGumpArt(size, size, [edge](int x, int y) -> uint16_t {
                             return x == 0 || y == 0 || x == edge || y == edge ? 0x7C00 : 0x421;
                         })});
    }
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, CRadarGump::kWaypointArt, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(11, 11, [](int, int) -> uint16_t { return 0x7C1F; })});
    return TestSupport::BuildKzp(gumps);
}

/// A due frame shows what changed; another half a second later, with nothing changed, must not rebuild.
void CheckIdleFrame(const CRadarGump& radar) {
    g_clock += CRadarGump::kRebuildIntervalMs;
    RadarTick();
    const uint32_t before = radar.rebuildCount;
    g_clock += CRadarGump::kRebuildIntervalMs;
    RadarTick();
    if (radar.rebuildCount != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-radar");
    g_timeSource = FuzzClock;
    return 0;
}

// Input: byte 0 the facet (bit 0: facet 0, else 4), the size (bit 1: large) and the region (bit 2: about the
// wrap seam); u16 x and y offsets; u16-length map package entry, statics index and statics data; a
// u16-length colour table; then operations to the end, a byte each with their values: a step, a label
// stored or forgotten, a light level, a frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint8_t choice = in.U8();
    const int facet = (choice & 1) != 0 ? 0 : 4;
    const int32_t art = (choice & 2) != 0 ? CRadarGump::kLargeArt : CRadarGump::kSmallArt;
    const bool nearSeam = (choice & 4) != 0;
    const int32_t offsetX = in.U16() % 96;
    const int32_t offsetY = in.U16() % 256;
    const std::string map = in.TakeText(in.U16());
    const std::string index = in.TakeText(in.U16());
    const std::string statics = in.TakeText(in.U16());
    const std::string colours = in.TakeText(in.U16());
    static const std::string gumpArt = RadarGumpArt();
    Fuzz::LoadFacetFiles(facet, map, index, statics, {{kGumpArtRow, gumpArt}});
    TestSupport::WriteBytesToFile("radarcol.mul", colours);

    const int32_t base = nearSeam ? GetFacetWrapWidth(facet) - 48 : -32;
    Fuzz::StartWorld(facet, base + offsetX, offsetY - 32, 4);
    ResetLightLevels();
    ClearObjectLabels();
    CGump* window = CreateRadarGump(art);
    auto* radar = static_cast<CRadarGump*>(window);
    CheckIdleFrame(*radar);
    for (int op = 0; op < 64 && in.More(); ++op) {
        const uint8_t kind = in.U8();
        switch (kind % 5) {
            case 0: {
                const uint8_t move = in.U8();
                Fuzz::Step(move % 3 - 1, (move / 3) % 3 - 1);
                break;
            }
            case 1: {
                ObjectLabel label;
                label.serial = in.U8();
                label.kind = kLabelMessageKind;
                label.values[2] = static_cast<uint16_t>(g_player != nullptr ? g_player->x + in.U8() - 128 : 0);
                label.values[1] = static_cast<uint16_t>(g_player != nullptr ? g_player->y + in.U8() - 128 : 0);
                label.values[3] = in.U8() % 6;
                StoreObjectLabel(label);
                RebuildRadarGump();
                break;
            }
            case 2:
                ForgetObjectLabel(in.U8());
                RebuildRadarGump();
                break;
            case 3:
                SetGlobalLightLevel(in.U8() % 32);
                break;
            default:
                g_clock += in.U8() * 8u;
                RadarTick();
                CheckIdleFrame(*radar);
                break;
        }
    }
    delete radar;
    ClearObjectLabels();
    ResetLightLevels();
    Fuzz::EndWorld();
    return 0;
}
