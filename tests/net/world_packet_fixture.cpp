// A world for the tests of the world packets.
#include "world_packet_fixture.h"

#include "base/boundary.h"
#include "frontend/login_windows.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/facet_table.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/packet_dispatch.h"
#include "render/light_level.h"
#include "support/world_list_check.h"
#include "world/cell_grid.h"
#include "world/drag_record.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace NetWorldTest {

namespace {

// One log for the whole process, in call order. The observer is a plain function that cannot carry
// a fixture pointer, so the log lives at file level, and SetUp empties it so that a test reads its
// own calls only.
std::vector<CallReport> g_calls;

void Record(const CallReport& call) { g_calls.push_back(call); }

// The same 18 that SetUp writes to the player's updateRange; change both together.
int32_t UpdateRange() { return 18; }

/// The container windows' opener, recorded: the object's serial and the art.
CGump* RecordContainerOpen(CObj* object, int32_t art) {
    // A null object is logged with serial 0. A call for serial 0x4000000A with art 60 leaves args
    // {0x4000000A, 60}, and no window is made.
    ReportCall("OpenContainerGump", {object != nullptr ? GetDrawItemSerial(*object) : 0, art});
    return nullptr;
}

// Hue and font go into args in that order and the words into text, which is where SystemLines
// picks them up.
void SeamSystemLine(uint16_t hue, uint16_t font, const char* text) {
    ReportCall("ShowSystemMessage", {hue, font}, text);
}

}  // namespace

void WorldPacketFixture::SetUp() {
    g_calls.clear();
    SetCallReportObserver(Record);
    ResetAllBoundaries();
    // No login in progress and no window open, whatever ran before.
    ClearLoginConnectionState();
    ClearConnectionLostWindow();
    while (TopGumpList != nullptr) delete TopGumpList;
    SetEffectiveUpdateRangeSource(UpdateRange);
    GetWorldBoundary().showSystemMessage.StandIn(SeamSystemLine);
    ResetCellGrid();
    ResetWorldLists();
    StoreCurrentFacet(0);
    InitMapState();
    AllocTileData();
    ResetMapBlockCheck();
    ClearDragRecord();
    ClearDeathTable();
    ResetLightLevels();
    CreatePlayerObject(kPlayerSerial);
    g_player->updateRange = 18;
    g_player->MoveToInWorld(1000, 1000, 0);
    SetViewCentre(1000, 1000, 0);
    SetMainPacketTarget(&packets_);
    GetGumpBoundary().openContainerGump.StandIn(RecordContainerOpen);
}

void WorldPacketFixture::TearDown() {
    // The windows a test's packets opened (a description, a shop) go with it, before the world they show.
    while (TopGumpList != nullptr) delete TopGumpList;
    GetGumpBoundary().openContainerGump.StandIn(nullptr);
    // Checked while the world still stands, as TearDownWorld follows. EXPECT rather than ASSERT
    // lets the rest of the teardown run after a failure.
    EXPECT_EQ(TestSupport::CheckWorldLists(), "");
    // The target is a member of this fixture, so the global pointer to it must not outlive the
    // test.
    SetMainPacketTarget(nullptr);
    TestSupport::TearDownWorld();
    FreeTileData();
    ClearDragRecord();
    ClearDeathTable();
    // Removed last, so calls reported during the teardown are still logged.
    SetCallReportObserver(nullptr);
    // Set by derived fixtures, not by this SetUp; cleared here for them.
    SetFrontEndObserver(nullptr);
}

// Runs the handler directly, picked by the first byte, so a test can check the effects on its next
// line. A failed ASSERT leaves only this function, not the calling test.
void WorldPacketFixture::Dispatch(const TestSupport::Bytes& bytes) {
    ASSERT_FALSE(bytes.empty());
    const PacketHandler handler = GetPacketDispatchEntry(bytes[0]).handler;
    // The braces to int make the id print as a number: 0x55 shows as 85, not as the letter U.
    ASSERT_NE(handler, nullptr) << "no handler for id " << int{bytes[0]};
    handler(TestSupport::View(bytes));
}

// Replaces flags and height outright instead of adding to them. The tile table must exist, so call
// it after the base SetUp.
void WorldPacketFixture::SetTile(uint32_t graphic, uint64_t flags, uint8_t height) {
    StaticTileRecord* record = EditStaticTileRecord(graphic);
    ASSERT_NE(record, nullptr);
    record->flags = flags;
    record->height = height;
}

std::vector<CallReport>& WorldPacketFixture::Calls() { return g_calls; }

int WorldPacketFixture::CountCalls(const std::string& name) {
    int n = 0;
    for (const CallReport& call : g_calls)
        n += call.name == name ? 1 : 0;
    return n;
}

// Searches from the newest call back; null when none has the name. The pointer leads into the log,
// so a later recorded call can invalidate it.
const CallReport* WorldPacketFixture::LastCall(const std::string& name) {
    for (auto it = g_calls.rbegin(); it != g_calls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::vector<std::string> WorldPacketFixture::SystemLines() {
    std::vector<std::string> lines;
    for (const CallReport& call : g_calls)
        if (call.name == "ShowSystemMessage") lines.push_back(call.text);
    return lines;
}

}  // namespace NetWorldTest
