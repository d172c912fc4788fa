// The house design in progress (see custom_house_state.h).
#include "house/custom_house_state.h"

#include <algorithm>
#include <array>

namespace {
CCustomHouseState* g_customHouse = nullptr;
}  // namespace

CCustomHouseState::CCustomHouseState() = default;
CCustomHouseState::~CCustomHouseState() = default;

bool CCustomHouseState::IsThreeUnitOffsetTile(uint16_t graphic) {
    static constexpr std::array<uint16_t, 9> kGraphics = {1436, 1454, 1466, 1481, 1527, 9953, 9983, 10425, 10447};
    return std::find(kGraphics.begin(), kGraphics.end(), graphic) != kGraphics.end();
}

CCustomHouseState& GetCustomHouseState() {
    if (g_customHouse == nullptr) g_customHouse = new CCustomHouseState();
    return *g_customHouse;
}
