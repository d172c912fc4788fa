// The house design in progress: `CCustomHouseState`, the one global object that knows which house is being
// designed, the active tool, the storeys and their view modes, the component counts and limits, the design
// grid and the placeholder floors. The server's design messages, the design tools and the world model
// (drawing and walking) all ask it; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "house/fwd.h"

class CObj;
class CItem;

/// One component as added or removed: the graphic, its hue and the position relative to the house object.
struct DesignComponentRecord {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

/// A hover highlight: a component at an absolute position drawn in a state hue.
struct PreviewStateRecord {
    uint16_t graphic = 0;
    uint16_t stateHue = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

/// Design bounds in absolute world coordinates; all four 0 means not yet computed.
struct DesignBounds {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};

/// The tile-data flag of roof tiles; they are cut off and placed three units (or six) lower.
inline constexpr uint64_t kHouseRoofFlag = 0x10000000;
/// `baseZ` before it is taken from the house object.
inline constexpr int32_t kUnknownBaseZ = -999;

class CCustomHouseState {
public:
    CCustomHouseState();
    ~CCustomHouseState();
    CCustomHouseState(const CCustomHouseState&) = delete;
    CCustomHouseState& operator=(const CCustomHouseState&) = delete;

    /// The nine roof graphics whose cut-off height is z + 6 instead of z + 3.
    static bool IsThreeUnitOffsetTile(uint16_t graphic);

    uint32_t houseSerial = 0;
    int32_t toolMode = -1;
    int32_t selectedGraphic = -1;
    int32_t baseZ = kUnknownBaseZ;
};

/// The program's one design state (created at start-up, freed at exit).
CCustomHouseState& GetCustomHouseState();
