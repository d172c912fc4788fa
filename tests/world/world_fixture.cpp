// Test fixtures of the world model.
#include "world_fixture.h"

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/boundary.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "net/facet_table.h"
#include "render/frame_drawing.h"
#include "support/world_list_check.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"


namespace WorldTest {

// Builds a fresh world before a test and takes it apart afterwards. SetUp empties the grid and the
// object lists before it makes the player and places it together with the view, and TearDown
// checks the lists before the world is released. FacetFixture adds data files: OpenFacet opens
// them before it makes the facet current, and they close only after the world is gone. The update
// range is static so that a source without captures can read it.
int32_t WorldFixture::s_updateRange = 18;

void WorldFixture::SetUp() {
    s_updateRange = 18;
    ResetAllBoundaries();
    SetEffectiveUpdateRangeSource([] { return s_updateRange; });
    ResetCellGrid();
    ResetWorldLists();
    StoreCurrentFacet(0);
    InitMapState();
    AllocTileData();
    ResetMapBlockCheck();
    PublicHousingRequestFlag = false;
    CreatePlayerObject(kPlayerSerial);
    g_player->updateRange = 18;
    PutPlayerAt(1000, 1000);
}

void WorldFixture::TearDown() {
    EXPECT_EQ(TestSupport::CheckWorldLists(), "");
    TestSupport::TearDownWorld();
    FreeTileData();
    ResetMapBlockCheck();
    FacetExtent = 0;
}

void WorldFixture::PutPlayerAt(int32_t x, int32_t y, int32_t z) {
    g_player->MoveToInWorld(x, y, z);
    SetViewCentre(x, y, z);  // the view follows the player
}

void WorldFixture::SetTile(uint32_t graphic, uint64_t flags, uint8_t height) {
    StaticTileRecord* record = EditStaticTileRecord(graphic);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(record, nullptr);
    record->flags = flags;
    record->height = height;
}

void FacetFixture::TearDown() {
    WorldFixture::TearDown();
    files_.Close();
}

void FacetFixture::OpenFacet(int facet, const TestSupport::MapPackageWriter& map,
                             const TestSupport::IndexFileWriter& statics,
                             const TestSupport::TileDataWriter* tiles,
                             std::map<std::string, std::string> extraFiles) {
    ASSERT_TRUE(files_.Open(facet, map, statics, tiles, std::move(extraFiles)));
    // Without a tile data writer the records stay as they are, including changes made with
    // SetTile.
    if (tiles != nullptr) LoadTileData();
    ASSERT_TRUE(StoreCurrentFacet(facet));
    // A new facet empties the grid; on the same one, what was loaded without the files goes.
    if (SetCurrentFacet(facet) == 0) ResetMapCaches();
}

void FacetFixture::StandOnGrass() {
    // The place comes from the player, so it must already exist and stand where the test begins.
    OpenFacet(0, TestSupport::UniformLandAround(0, g_player->x, g_player->y, TestSupport::kGrassLand),
              TestSupport::IndexFileWriter());
    PutPlayerAt(g_player->x, g_player->y, g_player->z);
}

}  // namespace WorldTest
