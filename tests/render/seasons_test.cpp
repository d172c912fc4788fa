// Tests of the season state and the land and static substitutions.
#include "render/render_boundary.h"
#include "render/seasons.h"

#include <gtest/gtest.h>

namespace {

// Read by a lambda that captures nothing, so it has to live at file scope; a test moves the player
// just by assigning to it.
int32_t g_playerX = 0;

class SeasonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetRenderBoundary().playerX.StandIn([] { return g_playerX; });
    }
    // The season and the x outlast the fixture object. Season 1 has to come back because the land
    // test expects it before its first SetSeason.
    void TearDown() override {
        GetRenderBoundary().playerX.Reset();
        SetSeason(1);
        g_playerX = 0;
    }
};

TEST_F(SeasonsTest, LandSubstitutionsBelongToSeasonThree) {
    EXPECT_EQ(GetSeason(), 1) << "season 1 at start";
    // 70000 does not fit 16 bits: an id cut to 16 bits would be looked up as 4464.
    const struct {
        int32_t season;
        uint32_t land, shown;
    } cases[] = {{3, 199, 285},     {0, 199, 199},     {3, 196, 282}, {3, 1540, 285},
                 {3, 206, 1472},    {3, 804, 913},     {3, 809, 918}, {3, 810, 810},
                 {3, 70000, 70000}, {3, 65500, 65500}, {2, 199, 199}, {4, 199, 199}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.land);
        SetSeason(c.season);
        EXPECT_EQ(SeasonLandTile(c.land), c.shown);
    }
    SetSeason(2);
    // Steps of 7 sample the ids and run on past 65535.
    for (uint32_t id = 0; id < 66000; id += 7)
        ASSERT_EQ(SeasonLandTile(id), id);
}

TEST_F(SeasonsTest, StaticSubstitutionsAndSeasonFourWestOfTheLimit) {
    // The limit is exclusive: x 6143 still substitutes 3245, x 6144 shows it unchanged.
    const struct {
        int32_t season;
        int32_t x;
        uint32_t graphic, shown;
    } cases[] = {{4, 6143, 3245, 6881}, {4, 6144, 3245, 3245}, {4, 0, 3233, 7086}, {4, 0, 3260, 7053},
                 {4, 0, 7038, 7732},    {4, 0, 3100, 3100},    {0, 0, 3246, 3146}, {0, 0, 3347, 3375},
                 {2, 0, 3213, 3270},    {2, 0, 3481, 3483},    {2, 0, 3245, 6944}, {1, 0, 3245, 3245},
                 {3, 0, 3245, 3245}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.season << " " << c.graphic);
        SetSeason(c.season);
        g_playerX = c.x;
        EXPECT_EQ(SeasonStaticTile(c.graphic), c.shown);
    }
    SetSeason(4);
    g_playerX = 6143;
    EXPECT_EQ(GetEffectiveSeason(), 4);
    g_playerX = 6144;
    EXPECT_EQ(GetEffectiveSeason(), 1);
    // The stored season is still 4 here although the effective one is 1, so the position never
    // rewrites what SetSeason kept.
    SetSeason(7);
    EXPECT_EQ(GetSeason(), 4) << "an unknown season is ignored";
}

}  // namespace
