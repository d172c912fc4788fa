// Test fixtures of the world model.
#include "world_fixture.h"

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/boundary.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "net/facet_table.h"
#include "render/frame_drawing.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"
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

namespace fs = std::filesystem;

namespace WorldTest {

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
    ASSERT_NE(record, nullptr);
    record->flags = flags;
    record->height = height;
}

void FacetFixture::TearDown() {
    WorldFixture::TearDown();
    if (open_) {
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        open_ = false;
    }
}

void FacetFixture::OpenFacet(int facet, const TestSupport::MapPackageWriter& map,
                             const TestSupport::IndexFileWriter& statics,
                             const TestSupport::TileDataWriter* tiles,
                             std::map<std::string, std::string> extraFiles) {
    const int mapRow = GetFacetFileIdC(facet);
    extraFiles[GetDataFileDesc(mapRow)->fileName] =
        TestSupport::BuildKzp(map.Entries(GetPackageFolderName(mapRow)));
    // An empty pair would be an empty file, which does not map: one absent record stands in for none.
    TestSupport::IndexFileWriter noStatics;
    noStatics.AddAbsent(0);
    noStatics.AppendData(std::string(1, '\0'));
    const TestSupport::IndexFileWriter& pair = statics.RecordCount() != 0 ? statics : noStatics;
    extraFiles[GetDataFileDesc(GetFacetFileIdB(facet))->fileName] = pair.IndexBytes();
    extraFiles[GetDataFileDesc(GetFacetFileIdA(facet))->fileName] = pair.DataBytes();
    if (tiles != nullptr) extraFiles["tiledata.mul"] = tiles->Bytes();
    ASSERT_TRUE(TestSupport::WriteMinimalInstall(dir_.Path(), extraFiles));

    savedCwd_ = fs::current_path();
    fs::current_path(dir_.Path());
    SetCommandLineArgs({"client"});
    FileManager::shutdown();
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    open_ = true;
    if (tiles != nullptr) LoadTileData();
    ASSERT_TRUE(StoreCurrentFacet(facet));
    // A new facet empties the grid; on the same one, what was loaded without the files goes.
    if (SetCurrentFacet(facet) == 0) ResetMapCaches();
}

}  // namespace WorldTest
