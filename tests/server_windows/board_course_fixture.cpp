// Shared pieces of the bulletin board and course map tests.
#include "board_course_fixture.h"

#include <filesystem>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "base/boundary.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/mouse_input.h"
#include "net/packet_codec.h"
#include "platform/clock.h"
#include "server_windows/bb_gump.h"
#include "support/flat_file_writer.h"
#include "support/world_list_check.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"

namespace BoardCourseTest {

namespace {

// Each row gives a first and last art number, then a width and height, so {55, 56, 10, 10} covers
// both fold marks.
constexpr SmallWindowsTest::SolidArts kArts[] = {
    {2170, 2170, 400, 360},  {5411, 5411, 12, 12},   {5401, 5401, 14, 14},   {55, 56, 10, 10},
    {2088, 2088, 14, 16},    {2080, 2080, 250, 60},  {2081, 2082, 250, 20},  {2083, 2083, 250, 40},
    {2091, 2091, 200, 3},    {2094, 2095, 24, 16},   {2084, 2085, 16, 14},   {2101, 2101, 20, 4},
    {2179, 2179, 40, 20},    {2180, 2180, 60, 20},   {2182, 2182, 60, 20},   {5016, 5017, 140, 20},
    {5018, 5018, 110, 20},   {5020, 5020, 8, 8},     {5170, 5178, 10, 10},
};

// Milliseconds; the value outlives a test, so SetUp puts it back to 1000.
uint32_t g_now = 1000;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

/// 65 rows of two runs: 32 pixels west, 33 east.
std::string FacetImage() {
    std::string bytes(4, '\0');
    for (int row = 0; row < 65; ++row) {
        // The 6 equals the bytes of the two runs that follow, three for each run.
        bytes += std::string{6, 0, 0, 0};
        for (auto [length, colour] : {std::pair<int, uint16_t>{32, kWestColour}, {33, kEastColour}}) {
            bytes += static_cast<char>(length);
            // Low byte first: the west run of colour 0x1234 is written as 32, 0x34, 0x12.
            bytes += static_cast<char>(colour & 0xFF);
            bytes += static_cast<char>(colour >> 8);
        }
    }
    return bytes;
}

bool WriteBoardArt(const std::filesystem::path& folder) {
    if (!SmallWindowsTest::WriteSolidArts(folder, kArts)) return false;
    TestSupport::FlatFileWriter image(1);
    image.AppendBytes(FacetImage());
    return image.Write(folder / GetDataFileDesc(kFacetImageRow)->fileName);
}

// Replaces all the flags of the record instead of adding to them; a graphic without a record is
// skipped silently.
void Tile(uint16_t graphic, uint64_t flags) {
    StaticTileRecord* record = EditStaticTileRecord(graphic);
    if (record != nullptr) record->flags = flags;
}

}  // namespace

uint16_t ArtColour(int32_t art) { return SmallWindowsTest::ArtColour(art); }

bool BoardArtInstall::Open() { return OpenWith(WriteBoardArt, true); }

void BoardCourse::SetUpTestSuite() { ASSERT_TRUE(BoardArtInstall::Open()); }
void BoardCourse::TearDownTestSuite() { BoardArtInstall::Close(); }

// A failed ASSERT ends this method at once; GoogleTest then skips the test body but still runs
// TearDown.
void BoardCourse::SetUp() {
    ASSERT_TRUE(screen_.Open("boards and course maps"));
    g_now = 1000;
    Platform::SetClockOverride(&kClock);
    SetMainPacketTarget(&capture_);
    GetWorldBoundary().Reset();
    ResetWorldLists();
    AllocTileData();
    // Both graphics get their flags before the objects are created from them.
    Tile(kBoardGraphic, kTileFlagContainer);
    Tile(kMapGraphic, kTileFlagMap);
    CreatePlayerObject(kPlayer);
    ASSERT_NE(CreateObjectOfGraphic(kBoard, kBoardGraphic, 0, 1), nullptr);
    ASSERT_NE(CreateObjectOfGraphic(kMap, kMapGraphic, 0, 1), nullptr);
    WireBoardAndCourseWindows();
    // The pending state is global, and a request left by an earlier test would hold back this
    // test's requests.
    ClearBulletinRequest();
    OffsetGumps = false;
}

void BoardCourse::TearDown() {
    screen_.Close();
    TestSupport::TearDownWorld();
    FreeTileData();
    // The capture is a member of the fixture and dies with it, so the global target must let go of
    // it here.
    SetMainPacketTarget(nullptr);
    Platform::SetClockOverride(nullptr);
    ResetAllBoundaries();
    OffsetGumps = true;
}

// The clock stands still during a click, so two calls in a row make a double click; tests call
// Advance between clicks meant to be separate.
void BoardCourse::Click(int x, int y) {
    OnLeftMouseDown(x, y);
    OnLeftMouseUp(x, y);
}

void BoardCourse::Advance(uint32_t ms) { g_now += ms; }

// With the board's window open, adding the message also sends a summary request, which the next
// Take returns.
CItem* BoardCourse::AddMessage(uint32_t serial) {
    return AddObjectToContainer(serial, kMessageGraphic, 0, 1, 10, 10, kBoard, 0);
}

// Emptying the capture means that each call returns just the packets sent since the one before.
std::vector<Bytes> BoardCourse::Take() {
    std::vector<Bytes> sent = capture_.packets;
    capture_.packets.clear();
    return sent;
}

}  // namespace BoardCourseTest
