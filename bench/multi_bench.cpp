// Benchmarks of the property-list request pass and of a moving multi's advance.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/definitions/multi_collection.h"
#include "bench_world.h"
#include "base/time_source.h"
#include "net/facet_table.h"
#include "net/login_flow.h"
#include "net/packet_codec.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/multi_move.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/property_cache.h"
#include "world/property_requests.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace {

struct Discard : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};

uint32_t g_now = 1;

// 200 queued serials of items beside the player with 15 outstanding: each pass walks the map, counts the
// outstanding requests and sends nothing more (the answers are what frees places).
void BM_PropertyRequestPass(benchmark::State& state) {
    StartBenchWorld();
    Discard discard;
    SetMainPacketTarget(&discard);
    const TimeSourceFn savedTime = g_timeSource;
    g_timeSource = [] { return g_now; };
    GetLoginFlow().inWorld = true;
    GetPropertyRequestQueue() = PropertyRequestQueue();
    GetPropertyRequestQueue().reset = false;
    GetPropertyRequestQueue().batch = true;
    for (uint32_t i = 0; i < 200; ++i) {
        const uint32_t serial = 0x40000100 + i;
        UpdateWorldObject(serial, 0x0F00, 0, 1, 990 + static_cast<int32_t>(i % 20), 990 + static_cast<int32_t>(i / 20),
                          0, 0, 0, 0, 0, 0, 0);
        QueuePropertyListRequest(serial);
    }
    BuildPropertyListRequests();  // the first 15 go out
    int64_t passes = 0;
    for (auto _ : state) {
        BuildPropertyListRequests();
        ++passes;
    }
    state.counters["passes_per_second"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
    GetPropertyRequestQueue() = PropertyRequestQueue();
    GetPropertyCache().Clear();
    GetLoginFlow().inWorld = false;
    g_timeSource = savedTime;
    SetMainPacketTarget(nullptr);
    EndBenchWorld();
}
BENCHMARK(BM_PropertyRequestPass);

// A boat of 40 components carrying 10 objects, advancing through its steps east at speed 4 (250 ms a
// step, 76 ms a tick): each advance sets the offsets of the boat, its components and its load.
void BM_MultiMoveAdvance(benchmark::State& state) {
    StartBenchWorld();
    constexpr uint32_t kBoat = 0x40000B00;
    constexpr uint16_t kNumber = 0x30;
    auto boat = std::make_shared<KZMultiCollection>(kNumber, 41);
    boat->SetComponent(0, 0x3E4E, 0, 0, 0, false, false, {}, nullptr);
    for (uint32_t i = 1; i <= 40; ++i)
        boat->SetComponent(i, static_cast<uint16_t>(0x3E50 + i % 8), static_cast<int16_t>(i % 8 - 4),
                           static_cast<int16_t>(i / 8 - 2), 0, false, false, {}, nullptr);
    AddMultiDefinition(kNumber, boat);
    UpdateWorldObject(kBoat, kNumber, 0, 1, 1002, 1002, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
    std::vector<CarriedObject> load;
    for (uint32_t i = 0; i < 10; ++i) {
        const uint32_t serial = 0x40000200 + i;
        UpdateWorldObject(serial, 0x0F00, 0, 1, 1000 + static_cast<int32_t>(i % 5), 1001 + static_cast<int32_t>(i / 5),
                          0, 0, 0, 0, 0, 0, 0);
        load.push_back({serial, static_cast<uint16_t>(1000 + i % 5), static_cast<uint16_t>(1001 + i / 5), 0});
    }
    CMultiMoveManagerClientLegacy& manager = GetMultiMoveManager();
    int64_t advances = 0;
    int32_t x = 1002;
    for (auto _ : state) {
        CMultiMoveClientLegacy* record = manager.Find(kBoat);
        if (record == nullptr || record->speed == 0) {
            // The next step: back and forth over a few tiles, so that the view stays put.
            x = x >= 1004 ? 1001 : x + 1;
            for (CarriedObject& carried : load) carried.x = static_cast<uint16_t>(carried.x >= 1006 ? 1000 : carried.x + 1);
            manager.OnMultiMovePacket(kBoat, 4, 2, 2, x, 1002, 0, load);
        }
        manager.MultiMoveUpdateAll(76);
        ++advances;
    }
    state.counters["advances_per_second"] =
        benchmark::Counter(static_cast<double>(advances), benchmark::Counter::kIsRate);
    EndBenchWorld();
}
BENCHMARK(BM_MultiMoveAdvance);

}  // namespace
