// What the framework knows of the pointer arrow (`PointGump`, drawn by the window subsystems): the arrow
// pool of gumps/label_cache.h keeps, shows, moves and hides arrows through it. The effect windows are
// gumps/missile_gump.h.
#pragma once

#include <cstdint>

#include "gumps/dumb_gump.h"
#include "gumps/missile_gump.h"

/// A pointer arrow as the pool sees it: the world tile it points at, the art index (the server's active
/// byte) and the id the server names it by. The arrow itself places and draws itself every frame.
class PointArrowBase : public CGump {
public:
    PointArrowBase(int32_t tx, int32_t ty, int32_t index, uint32_t arrowId)
        : targetX(tx), targetY(ty), artIndex(index), id(arrowId) {}
    bool IsPointGump() const override { return true; }
    bool CloseWithAll() const override { return false; }

    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t artIndex = 0;
    uint32_t id = 0;
};
