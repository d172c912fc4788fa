// The name plate and border tests' screen.
#include "plate_fixture.h"

#include <memory>

#include "frame/boundary_wiring.h"
#include "game_windows/object_handle_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "gumps/object_handles.h"
#include "net/game_connection.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_font.h"
#include "support/sample_install.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace PlateTest {

namespace {

// Lives for the whole suite, unlike the state below it, which SetUp puts back to known values
// before each test. All of it stands at file scope because the clock, key and report hooks are
// given plain functions, which carry no object pointer.
std::unique_ptr<TestSupport::SampleInstallSession> g_install;
bool g_ctrl = false;
bool g_shift = false;
uint32_t g_now = 100000;
std::vector<CallReport> g_calls;

uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};
// 0x11 and 0x10 are the Windows virtual-key codes of Ctrl and Shift; any other key reads as up.
bool KeyDown(uint32_t key) { return (key == 0x11 && g_ctrl) || (key == 0x10 && g_shift); }
void Record(const CallReport& call) { g_calls.push_back(call); }
CursorGameState Connected() {
    CursorGameState state;
    state.connected = true;
    state.viewWidth = 640;
    state.viewHeight = 480;
    return state;
}

}  // namespace

// The install opens first because the fonts come from it; a failed open returns at once and leaves
// them unloaded.
void PlateScreen::SetUpTestSuite() {
    g_install = std::make_unique<TestSupport::SampleInstallSession>();
    ASSERT_TRUE(g_install->Open());
    InitFonts();
    LoadUnicodeFonts();
}

void PlateScreen::TearDownTestSuite() {
    FreeUnicodeFonts();
    FreeFonts();
    g_install.reset();
}

void PlateScreen::SetUp() {
    savedHandles_ = ObjectHandles;
    savedMenubar_ = DisableMenubar;
    savedTips_ = UseToolTips;
    ObjectHandles = true;
    DisableMenubar = true;
    UseToolTips = false;
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    ResetMouseInputState();
    ResetGumpManagerForTests();
    InitCursorTable();
    InitGumpSystem();
    WireGumpPass();
    ASSERT_TRUE(view_.Open("name plates"));
    WireObjectHandles();
    GetGumpBoundary().isKeyDown.StandIn(KeyDown);
    AllocTileData();
    g_ctrl = g_shift = false;
    g_now = 100000;
    Platform::SetClockOverride(&kTestClock);
    GetRenderBoundary().cursorGameState.StandIn(Connected);
    SetMainPacketTarget(&packets_);
    g_worldEntered = true;
    g_calls.clear();
    // The observer goes in last, so reports raised while the screen is being built do not reach
    // the test's list.
    SetCallReportObserver(Record);
}

void PlateScreen::TearDown() {
    SetCallReportObserver(nullptr);
    UpdateObjectHandles(false, false);
    while (TopGumpList != nullptr) delete TopGumpList;
    // The loop above ends only because a gump's destructor unlinks it from TopGumpList. World
    // objects go after the gumps, and the tile data after both.
    ClearObjectHandleRegistry();
    for (CObj* object : objects_) delete object;
    objects_.clear();
    g_worldEntered = false;
    SetMainPacketTarget(nullptr);
    SetCursorType(0);
    GetRenderBoundary().cursorGameState.Reset();
    Platform::SetClockOverride(nullptr);
    FreeTileData();
    ShutdownGumpSystem();
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
    view_.Close();
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    ResetMouseInputState();
    ResetGumpManagerForTests();
    ObjectHandles = savedHandles_;
    DisableMenubar = savedMenubar_;
    UseToolTips = savedTips_;
}

// The rectangle is set directly, so no layout has to run to place the item. The fixture owns the
// item: TearDown deletes whatever is still in objects_.
CItem* PlateScreen::AddItem(uint32_t serial, uint16_t graphic, int left, int top, int right, int bottom) {
    auto* item = new CItem(serial, graphic, 0);
    item->screenRect = WorldRect{left, top, right, bottom};
    objects_.push_back(item);
    return item;
}

CMobile* PlateScreen::AddMobile(uint32_t serial, uint16_t body, int32_t notoriety, int left, int top, int right,
                                int bottom) {
    auto* mobile = new CMobile(serial, body, 0);
    mobile->notoriety = notoriety;
    mobile->screenRect = WorldRect{left, top, right, bottom};
    objects_.push_back(mobile);
    return mobile;
}

// The pointer leaves objects_ before the delete, or TearDown would delete the object a second
// time.
void PlateScreen::Remove(CObj* object) {
    std::erase(objects_, object);
    delete object;
}

void PlateScreen::HoldKeys(bool ctrl, bool shift) {
    g_ctrl = ctrl;
    g_shift = shift;
}

// Time stands still at 100000 until a test moves it here.
void PlateScreen::SetNow(uint32_t now) { g_now = now; }
uint32_t PlateScreen::Now() { return g_now; }

void PlateScreen::ShowTargetCursor(bool shown) {
    SetCursorType(shown ? 19 : 0);
    UpdateCursorType();
}

// The cast is unchecked and relies on the registry holding plates; a null result stays null.
CObjectHandleGump* PlateScreen::PlateOf(uint32_t serial) {
    return static_cast<CObjectHandleGump*>(FindObjectHandleGump(serial));
}

// Swapping hands the list over without copying it and leaves g_calls empty for the next stretch of
// the test.
std::vector<CallReport> PlateScreen::TakeCalls() {
    std::vector<CallReport> calls;
    calls.swap(g_calls);
    return calls;
}

std::vector<std::string> PlateScreen::CallNames(const std::vector<CallReport>& calls) {
    std::vector<std::string> names;
    for (const CallReport& call : calls) names.push_back(call.name);
    return names;
}

}  // namespace PlateTest
