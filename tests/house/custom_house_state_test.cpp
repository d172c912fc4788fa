// The house design state: start values, storeys, bounds, limits and view modes.
#include <gtest/gtest.h>

#include "house/custom_house_state.h"

namespace {

TEST(CustomHouseState, StartsWithDesignModeOff) {
    const CCustomHouseState state;
    EXPECT_EQ(state.toolMode, -1);
    EXPECT_EQ(state.selectedGraphic, -1);
    EXPECT_EQ(state.baseZ, -999);
    EXPECT_EQ(state.houseSerial, 0u);
}

}  // namespace
