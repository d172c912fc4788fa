// Remembered server gump positions and their master ids.
#include "gumps/gump_positions.h"

#include <map>

namespace {

struct RememberedPosition {
    int16_t x = -1;
    int16_t y = -1;
};

// The map is built on first use, so other start-up code can call in here early.
std::map<uint32_t, uint32_t>& MasterIds() {
    static std::map<uint32_t, uint32_t> masters;
    return masters;
}

std::map<uint32_t, RememberedPosition>& Positions() {
    static std::map<uint32_t, RememberedPosition> positions;
    return positions;
}

}  // namespace

// Positions already stored under the old key stay there and are not moved to the new one.
void SetMasterGump(uint32_t gumpId, uint32_t masterId) { MasterIds()[gumpId] = masterId; }

// Masters are followed one step only: with 5 -> 7 and 7 -> 9 recorded, the key of 5 is 7.
uint32_t ServerGumpKey(uint32_t gumpId) {
    const auto found = MasterIds().find(gumpId);
    return found != MasterIds().end() ? found->second : gumpId;
}

// The casts keep the low 16 bits, so x = 40000 is stored as -25536.
void RememberGumpPosition(uint32_t gumpId, int32_t x, int32_t y) {
    Positions()[ServerGumpKey(gumpId)] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

bool LookupGumpPosition(uint32_t gumpId, int32_t* x, int32_t* y) {
    const auto found = Positions().find(ServerGumpKey(gumpId));
    const bool known = found != Positions().end();
    if (x != nullptr) *x = known ? found->second.x : -1;
    if (y != nullptr) *y = known ? found->second.y : -1;
    return known;
}

void ClearGumpPositions() {
    MasterIds().clear();
    Positions().clear();
}
