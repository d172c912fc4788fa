// The container art tables: the art a container item opens with, with and without the larger-art option,
// and the item area of an art.
#include "gumps/container_art.h"

#include <gtest/gtest.h>

namespace {

TEST(ContainerArt, TheGraphicChoosesTheArtAndTheOptionItsAlternative) {
    const struct {
        uint16_t graphic;
        int32_t plain;
        int32_t alternative;
    } cases[] = {
        {2473, 68, 40163},                 // the first graphic of a row with an alternative
        {3646, 68, 40163},                 // inside a range
        {3612, 2350, 2350},                // no alternative: the same art whatever the option
        {3701, 60, 60},                    // the backpack
        {40580, 72, 72},                   // art 72's row without an alternative...
        {2608, 72, 1768},                  // ...and its row with one
        {38849, 76, 76},                   // the last of a long list
        {42815, 40276, 40285}, {1, 9, 9},  // not listed
        {3700, 9, 9},                      // just below a listed graphic
        {65535, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graphic);
        EXPECT_EQ(ContainerGumpArtForItem(c.graphic, false), c.plain);
        EXPECT_EQ(ContainerGumpArtForItem(c.graphic, true), c.alternative);
    }
}

TEST(ContainerArt, TheArtChoosesTheItemArea) {
    const struct {
        int32_t art;
        GumpRect area;
    } cases[] = {
        {9, {20, 85, 124, 196}},   {60, {44, 65, 186, 159}},   {40165, {44, 65, 186, 159}},
        {265, {10, 10, 160, 105}}, {1749, {10, 65, 125, 160}}, {40163, {50, 60, 548, 308}},
        {2330, {0, 0, 282, 230}},  {5000, {0, 0, 200, 200}},   {0, {0, 0, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.art);
        const GumpRect area = GetContainerItemArea(c.art);
        EXPECT_EQ(area.left, c.area.left);
        EXPECT_EQ(area.top, c.area.top);
        EXPECT_EQ(area.right, c.area.right);
        EXPECT_EQ(area.bottom, c.area.bottom);
    }
}

}  // namespace
