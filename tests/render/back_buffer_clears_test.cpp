// Blanking the back buffer's ring: a band that runs past the ring's end goes on at its start, and the start
// moves one screen row per row, wrapping.
#include <gtest/gtest.h>

#include <vector>

#include "render/back_buffer_clears.h"

namespace {

constexpr uint16_t kFill = 0x1234;

TEST(BackBufferClears, ABandThatStartsTenPixelsBeforeTheEndGoesOnAtTheStart) {
    // A 20 x 4 ring; one row of 15 pixels from 10 before the end.
    std::vector<uint16_t> ring(20 * 4, kFill);
    ClearRingRows(ring.data(), 20, 4, 70, 1, 15);
    for (size_t i = 0; i < ring.size(); ++i) {
        const bool cleared = i >= 70 || i < 5;
        EXPECT_EQ(ring[i], cleared ? 0 : kFill) << i;
    }
}

TEST(BackBufferClears, EachRowStartsOneScreenRowLaterWrappingAtTheEnd) {
    // Three rows of 4 pixels from index 45 of a 20 x 3 ring: 45-48, then 65 - 60 = 5-8, then 25-28.
    std::vector<uint16_t> ring(20 * 3, kFill);
    ClearRingRows(ring.data(), 20, 3, 45, 3, 4);
    for (size_t i = 0; i < ring.size(); ++i) {
        const bool cleared = (i >= 45 && i < 49) || (i >= 5 && i < 9) || (i >= 25 && i < 29);
        EXPECT_EQ(ring[i], cleared ? 0 : kFill) << i;
    }
    // A count beyond the ring's size clears the ring once, and nothing outside it.
    std::vector<uint16_t> guarded(20 * 3 + 8, kFill);
    ClearRingRows(guarded.data(), 20, 3, 7, 2, 1000);
    for (size_t i = 0; i < guarded.size(); ++i) EXPECT_EQ(guarded[i], i < 60 ? 0 : kFill) << i;
}

}  // namespace
