// Benchmark of the player's step: the walk request, the server's acknowledgement and the ticks that show it.
#include <benchmark/benchmark.h>

#include "net/facet_table.h"
#include "net/packet_codec.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace {

/// What the client sends goes nowhere.
struct Discard : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};

// A step north over flat land (facet 0 without map files), 4 walk ticks per step: each cycle asks for the
// step, ticks until it is shown and confirms it, which moves the view and loads a row of land tiles.
void BM_WalkStepCycle(benchmark::State& state) {
    SetEffectiveUpdateRangeSource([] { return int32_t{18}; });
    ResetCellGrid();
    ResetWorldLists();
    StoreCurrentFacet(0);
    InitMapState();
    AllocTileData();
    CreatePlayerObject(0xABC);
    g_player->updateRange = 18;
    g_player->SetBody(400);
    g_player->stamina = g_player->maxStamina = 10;
    g_player->MoveToInWorld(1000, 4000, 0);
    SetViewCentre(1000, 4000, 0);
    Discard discard;
    SetMainPacketTarget(&discard);
    ResetWalkState();
    int64_t steps = 0;
    for (auto _ : state) {
        WalkQueue& queue = GetWalkQueue();
        RequestWalk(1, 0, 1);
        const uint8_t sequence = queue.steps[queue.count - 1].sequence;
        while (queue.shownIndex < queue.count) AdvancePlayerStep();
        ConfirmWalk(sequence);
        ++steps;
    }
    state.SetItemsProcessed(steps);
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    SetMainPacketTarget(nullptr);
    ResetWalkState();
    ClearWorld();
    DeletePlayerObject();
    while (ObjectListHead != nullptr) ObjectListHead->Release();
    ResetMapCaches();
    ResetCellGrid();
    FreeTileData();
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
}
BENCHMARK(BM_WalkStepCycle);

}  // namespace
