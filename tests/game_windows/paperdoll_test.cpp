// The paperdoll's body table: which body art, item variant, female step, ghost mark and hue mode each body
// number gets, and the race rows for bodies the table does not list.
#include "game_windows/paperdoll_gump.h"

#include <gtest/gtest.h>

namespace {

TEST(PaperdollBody, ListedBodiesAndRaceRowsGiveArtVariantHueAndGhost) {
    struct Case {
        uint16_t graphic;
        uint16_t hue;
        uint8_t status;
        int32_t race;
        bool displayOverride;
        PaperdollBody want;
    };
    const Case cases[] = {
        // body, art, variant, female, ghost, partial hue, hue
        {400, 33, 0, 1, false, {400, 12, 400, false, false, true, 33}},
        {744, 33, 0, 1, false, {744, 12, 400, false, false, true, 33}},
        {402, 0, 0, 1, false, {402, 12, 400, false, true, true, 0}},
        {403, 0, 2, 1, false, {403, 13, 401, true, true, true, 0}},
        {745, 5, 0, 1, false, {745, 13, 401, true, false, true, 5}},
        {607, 0, 0, 2, false, {607, 14, 605, false, true, true, 0}},
        {608, 0, 0, 2, false, {608, 15, 606, true, true, true, 0}},
        {694, 0, 0, 3, false, {694, 666, 666, false, true, true, 0}},
        {695, 0, 0, 3, false, {695, 665, 667, true, true, true, 0}},
        {1253, 7, 0, 0, false, {1253, 51253, 1253, false, false, true, 7}},
        // Body 987 takes its female flag from the status and is always drawn in hue 1002.
        {987, 40, 2, 0, false, {987, 13, 401, true, false, true, 1002}},
        {987, 0, 0, 0, false, {987, 12, 400, false, false, true, 1002}},
        // Unlisted bodies: the race decides, the whole picture takes the hue.
        {300, 9, 2, 3, false, {300, 665, 667, true, false, false, 9}},
        {300, 9, 0, 3, false, {300, 666, 666, false, false, false, 9}},
        {300, 9, 2, 2, false, {300, 15, 606, true, false, false, 9}},
        {300, 9, 2, 1, false, {300, 13, 401, true, false, false, 9}},
        {300, 9, 2, 0, false, {300, 12, 400, true, false, false, 9}},
        // The display override turns the partial hue off.
        {400, 33, 0, 1, true, {400, 12, 400, false, false, false, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.graphic << " status " << int{c.status} << " race " << c.race);
        const PaperdollBody got = ResolvePaperdollBody(c.graphic, c.hue, c.status, c.race, c.displayOverride);
        EXPECT_EQ(got.body, c.want.body);
        EXPECT_EQ(got.art, c.want.art);
        EXPECT_EQ(got.variant, c.want.variant);
        EXPECT_EQ(got.female, c.want.female);
        EXPECT_EQ(got.ghost, c.want.ghost);
        EXPECT_EQ(got.partialHue, c.want.partialHue);
        EXPECT_EQ(got.hue, c.want.hue);
    }
}

}  // namespace
