// Tests of the world's links to the renderer and the alias tables: what drawing asks through its seams once
// start-up has connected them, and the light levels at a world reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "assets/legacy/body_types.h"
#include "assets/legacy/def_tables.h"
#include "frame/boundary_wiring.h"
#include "render/circle_trans.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/light_level.h"
#include "render/lighting.h"
#include "render/render_boundary.h"
#include "render/seasons.h"
#include "world/player.h"
#include "world/render_links.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using WorldTest::WorldFixture;

class RenderLinksTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GetWorldBoundary().Reset();
    }
    void TearDown() override {
        GetWorldBoundary().Reset();
        GetRenderBoundary().Reset();
        DefTables = {};
        ResetLightLevels();
        WorldFixture::TearDown();
    }
};

TEST_F(RenderLinksTest, DrawingAsksTheAliasTablesOfEachKindWithSeedZero) {
    ArtTable_Body body("no-such-body.def");
    ArtTable_Body corpse("no-such-corpse.def");
    ArtTable anim1, anim2, anim3, anim4, texterr;
    // Seed 0 draws 38: a list of three gives its third alias.
    body.Store(3000, {{3001, 3002, 3003}, 7});
    corpse.Store(3000, {{3100}, 9});
    anim1.Store(5, {{11}, 0});
    anim2.Store(5, {{12}, 0});
    anim3.Store(5, {{13}, 0});
    anim4.Store(5, {{14}, 0});
    texterr.Store(600, {{601}, 0});
    DefTables.body = &body;
    DefTables.corpse = &corpse;
    DefTables.anim1 = &anim1;
    DefTables.anim2 = &anim2;
    DefTables.anim3 = &anim3;
    DefTables.anim4 = &anim4;
    DefTables.texterr = &texterr;

    int32_t alias = 0;
    uint16_t hue = 0;
    EXPECT_FALSE(LookupDrawBodyAlias(3000, &alias, &hue)) << "not connected yet";
    WireWorldAliasTables();

    EXPECT_TRUE(LookupDrawBodyAlias(3000, &alias, &hue));
    EXPECT_EQ(alias, 3003);
    EXPECT_EQ(hue, 7);
    EXPECT_TRUE(LookupCorpseAlias(3000, &alias, &hue));
    EXPECT_EQ(alias, 3100);
    EXPECT_EQ(hue, 9);
    EXPECT_FALSE(LookupDrawBodyAlias(3001, &alias, &hue));
    EXPECT_EQ(alias, 3001);
    EXPECT_TRUE(LookupTextureAlias(600, &alias));
    EXPECT_EQ(alias, 601);
    EXPECT_FALSE(LookupTextureAlias(601, &alias));

    // Each body type asks its own action table.
    const struct {
        int32_t type;
        int32_t alias;
    } actions[] = {{kMobMonster, 13}, {kMobSeaMonster, 14}, {kMobAnimal, 11}, {kMobHuman, 12}, {kMobEquipment, 12}};
    for (const auto& action : actions) {
        SCOPED_TRACE(action.type);
        ASSERT_TRUE(LookupActionAlias(action.type, 5, &alias));
        EXPECT_EQ(alias, action.alias);
        EXPECT_FALSE(LookupActionAlias(action.type, 6, &alias));
    }

    // A missing table aliases nothing.
    DefTables.corpse = nullptr;
    EXPECT_FALSE(LookupCorpseAlias(3000, &alias, &hue));
    EXPECT_EQ(alias, 3000);
}

TEST_F(RenderLinksTest, TheCircleOfTransparencyTestsTheObjectAgainstThePlayer) {
    SetTile(0x0100, 0, 20);
    SetTile(6040, 0, 20);
    SetTile(0x0101, 0, 5);
    const CCircleTrans& circle = GetCircleTrans();
    // A rectangle over the circle's centre, in world pixels.
    const int32_t cx = circle.centreX + ViewCorner.x;
    const int32_t cy = circle.centreY + ViewCorner.y;
    const auto Static = [&](uint16_t graphic, int32_t dx) {
        auto object = std::make_unique<CObj>();
        object->graphic = graphic;
        object->z = 0;
        object->screenRect = {cx - 10 + dx, cy - 10, cx + 10 + dx, cy + 10};
        return object;
    };
    const auto tall = Static(0x0100, 0);
    EXPECT_FALSE(IsInTransparencyCircle(*tall)) << "not connected yet";
    WireWorldLighting();

    EXPECT_TRUE(IsInTransparencyCircle(*tall));
    EXPECT_FALSE(IsInTransparencyCircle(*Static(6040, 0))) << "an exempt graphic";
    EXPECT_FALSE(IsInTransparencyCircle(*Static(0x0101, 0))) << "its top is not above the player's z + 5";
    EXPECT_FALSE(IsInTransparencyCircle(*Static(0x0100, 1000))) << "away from the circle";
    PutPlayerAt(1000, 1000, 15);
    EXPECT_FALSE(IsInTransparencyCircle(*tall)) << "the player stands as high";
}

TEST_F(RenderLinksTest, TheLandGraphicOfAMapCellFollowsTheSeason) {
    // The world's land lookup reaches the renderer's season table through its boundary, once and only once:
    // a claim that called back into the slot would never return.
    WireWorldLighting();
    SetSeason(3);
    EXPECT_EQ(GetWorldBoundary().seasonLandTile(199), 285);
    EXPECT_EQ(GetWorldBoundary().seasonLandTile(810), 810);
    SetSeason(1);
    EXPECT_EQ(GetWorldBoundary().seasonLandTile(199), 199);
}

TEST_F(RenderLinksTest, AWorldResetPutsBothLightLevelsBackToZero) {
    SetGlobalLightLevel(20);
    AddToPersonalLightLevel(6);
    ResetWorldState();
    EXPECT_EQ(GetGlobalLightLevel(), 0);
    EXPECT_EQ(GetPersonalLightLevel(), 0);
}

}  // namespace
