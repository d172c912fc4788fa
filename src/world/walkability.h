// The walkability test: whether the player can step onto a neighbouring tile, and at which altitude.
#pragma once

#include <cstdint>

#include "world/fwd.h"

// The test looks only at what the client holds: the land tiles and objects filed in the cell grid and the
// mobiles of the mobile list. The server decides in the end; the test keeps the client from asking for
// steps it would refuse and gives the altitude to show. Main thread only; the obstacle list lives on the
// caller's stack and is built anew for each tile tested.

// The walk flags of an obstacle entry.
inline constexpr uint64_t kWalkBlocks = 0x40;           ///< occupies its height range
inline constexpr uint64_t kWalkSurface = 0x200;         ///< a surface to stand on
inline constexpr uint64_t kWalkBridge = 0x400;          ///< a stair: can be stepped onto from below
inline constexpr uint64_t kWalkHoverSurface = 0x2000000;  ///< a surface for a flying walker
inline constexpr uint64_t kWalkDoor = 0x20000000;

/// One entry of the obstacle list of a tile.
struct TileObstacle {
    uint64_t flags = 0;
    int16_t z = 0;
    int16_t top = 0;
    int16_t height = 0;
    const CDrawItem* object = nullptr;  ///< null for mobiles and the ceiling
};

/// The list of one tile: at most 256 entries from the cell and its mobiles, and one more for the ceiling.
inline constexpr int kMaxTileObstacles = 256;
struct TileObstacleList {
    TileObstacle entries[kMaxTileObstacles + 1];
    int32_t count = 0;
};

/// How the walker treats what it meets.
enum class WalkerMode : int32_t {
    Walking = 0,
    Ghost = 1,       ///< doors, light items and a few graphics do not block
    AllSurfaces = 2,  ///< every entry is a surface (understood by the list, never chosen)
    Swimming = 3,    ///< only wet land and objects count
    Flying = 4,      ///< hover surfaces count
};

/// The walker mode of the player: ghost (or body 0x3DB) first, then a swimming mount, then flying.
WalkerMode GetWalkerMode();

/// Fills the list with the entries of tile (x, y): the cell's items from its top item backwards, then, on
/// facet 0, the mobiles standing on the tile. Returns the number of entries.
int32_t CollectTileObstacles(TileObstacleList& list, int32_t x, int32_t y, WalkerMode mode);

/// The floor and reach of the tile the walker leaves: (x, y) is the target tile, the tile examined is
/// (x, y) minus the direction's delta. Reach includes the 2 units a walker can step up.
void GetSourceFloor(int32_t x, int32_t y, int32_t z, int32_t direction, WalkerMode mode, int32_t* floor,
                    int32_t* reach);

/// The order of the list: z ascending, then height ascending (true when a goes before b).
bool CompareTileObstacles(const TileObstacle& a, const TileObstacle& b);

/// The result of a test of one tile.
struct WalkTargetResult {
    bool passes = false;
    int32_t newZ = -128;  ///< -128 when no surface is in reach
    bool doorNear = false;
};

/// Tests stepping onto tile (x, y) from altitude z in the direction.
WalkTargetResult CheckWalkTarget(int32_t x, int32_t y, int32_t z, int32_t direction);

/// Tests the player's next step in the direction from its predicted position (after the queued steps not
/// yet shown): a diagonal may slide to a side (the direction changes), a blocked straight step may become
/// a turn. With `check` off only a pure turn passes. The door flag collects the doors of every tile
/// tested.
bool CheckStepDirection(int32_t& direction, int32_t& newZ, bool check, bool& door, bool noTurn);

/// The altitude of a land tile toward a direction: a stretched tile's corner or the mean of two corners,
/// a flat tile's z.
int32_t GetLandZTowards(const CDrawItem& land, int32_t direction);

/// True while a land graphic is void (2, 430-437, 475): it gives no surface.
bool IsVoidLandGraphic(int32_t graphic);

/// The tile delta of a world direction (wrapped to 0-7).
void WalkDirectionDelta(int32_t direction, int32_t& dx, int32_t& dy);

/// The route search's step: `CheckWalkTarget` onto (x, y) from z in the direction, its altitude in `newZ`.
bool WalkabilityPathStep(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ);
