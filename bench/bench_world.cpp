// The world the world model's benchmarks run in.
#include "bench_world.h"

#include <cstdint>

#include "net/facet_table.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/multi_move.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"

// Sets up and tears down one world held in global state: the start empties the grid and lists
// before it creates and places the player, and the end releases the objects before it frees the
// tile data.
void StartBenchWorld() {
    SetEffectiveUpdateRangeSource([] { return int32_t{18}; });
    ResetCellGrid();
    ResetWorldLists();
    StoreCurrentFacet(0);
    InitMapState();
    AllocTileData();
    CreatePlayerObject(0xABC);
    // Matches the 18 returned by the range source set above.
    g_player->updateRange = 18;
    g_player->MoveToInWorld(1000, 1000, 0);
    SetViewCentre(1000, 1000, 0);
}

void EndBenchWorld() {
    GetMultiMoveManager().Clear();
    ClearWorld();
    // The loop below ends only once its releases have brought the list head to null.
    DeletePlayerObject();
    while (ObjectListHead != nullptr) ObjectListHead->Release();
    ResetMapCaches();
    ResetCellGrid();
    FreeTileData();
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    ClearMultiDefinitions();
}
