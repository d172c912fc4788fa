// Tests of the world view gump: gesture scripts through the gump manager's mouse handlers with synthetic
// presses, a clock the test sets and the packets the main connection would send; path starts and path ticks
// over hand-built routes; the war-mode and notoriety rules; the hover record the world drawing reads.
#include "game_windows/map_gump.h"
#include "game_windows/target_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/call_report.h"
#include "frame/boundary_wiring.h"
#include "game_windows/game_area_edge_gump.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/menu_bar.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/radar_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/play_commands.h"
#include "net/target_cursor.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "render/cursor.h"
#include "render/render_boundary.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "support/test_peer.h"
#include "support/window_messages.h"
#include "world/corpse.h"
#include "world/drag_record.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/path_search.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "world_fixture.h"

namespace {

using WorldTest::kPlayerSerial;

// Set in the serial of each item made here and absent from those of the mobiles: item 0x10 is
// 0x40000010.
constexpr uint32_t kItemBit = 0x40000000;
// The Windows virtual-key codes of Alt and Ctrl, as KeyState looks them up in g_keys.
constexpr uint32_t kAlt = 0x12;
constexpr uint32_t kCtrl = 0x11;

// ---- The test's doubles ----

uint32_t g_now = 0;
// Time moves only when a test sets g_now, which lets the tests check a timeout to the millisecond.
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

std::set<uint32_t> g_keys;
bool KeyState(uint32_t key) { return g_keys.count(key) != 0; }

// Reports pile up in call order over a whole test. A test that checks a later phase by count
// clears the list first or looks at the last entry.
std::vector<CallReport> g_calls;
void Record(const CallReport& call) { g_calls.push_back(call); }
// A localised system line, recorded as its number: without a text table the line ends with the number.
void RecordLocalisedLine(const char16_t* text, uint16_t hue, uint16_t font, const char*) {
    // A null text counts as an empty line and is recorded as number 0, as is a line that does not
    // end in a digit.
    std::u16string line(text != nullptr ? text : u"");
    // The loop walks this index back to the first of the trailing digits, and the next loop reads
    // them from there: a line ending in 1158784 gives the number 1158784.
    size_t digits = line.size();
    while (digits > 0 && line[digits - 1] >= u'0' && line[digits - 1] <= u'9') --digits;
    int64_t number = 0;
    for (size_t i = digits; i < line.size(); ++i) number = number * 10 + (line[i] - u'0');
    CallReport call;
    // Filed under this name among the ordinary reports, so that CallsOf finds it with the number
    // as its first argument.
    call.name = "ShowClilocMessage";
    call.args = {number, hue, font};
    g_calls.push_back(call);
}

std::vector<std::vector<int64_t>> CallsOf(const std::string& name) {
    std::vector<std::vector<int64_t>> found;
    for (const CallReport& call : g_calls)
        if (call.name == name) found.push_back(call.args);
    return found;
}
std::vector<std::string> TextsOf(const std::string& name) {
    std::vector<std::string> found;
    for (const CallReport& call : g_calls)
        if (call.name == name) found.push_back(call.text);
    return found;
}

/// What lies where: the first spot whose rectangle holds the point.
struct Spot {
    // The right and bottom edges lie outside: a spot from 100 to 140 holds x = 139 but not x =
    // 140.
    int left, top, right, bottom;
    // Not owned. A test that goes on after its item has left the world must clear the spot before
    // the next pick, or the pointer dangles.
    CDrawItem* item;
};
std::vector<Spot> g_spots;
// Spots are tried in the order they were put, so the earlier of two overlapping ones wins. With
// noMapTiles a map tile's spot is passed over and the search goes on to the spots after it.
CDrawItem* FakePick(int32_t x, int32_t y, bool noMapTiles, bool) {
    for (const Spot& spot : g_spots)
        if (x >= spot.left && x < spot.right && y >= spot.top && y < spot.bottom &&
            !(noMapTiles && spot.item->IsMapTile()))
            return spot.item;
    return nullptr;
}
// The cast holds only for draw items that are objects, so anything else under the point counts as
// nothing.
CObj* FakePickObject(int32_t x, int32_t y, bool) {
    CDrawItem* item = FakePick(x, y, false, false);
    return item != nullptr && item->IsObj() ? static_cast<CObj*>(item) : nullptr;
}
uint32_t SerialOfItem(const CDrawItem& item) { return GetDrawItemSerial(item); }

// These two stand for the target cursor in the view's seams. They are separate from the real
// cursor state that BeginTargetCursor changes.
bool g_targetUp = false;
int g_targetType = 0;
bool TargetUp() { return g_targetUp; }
int TargetType() { return g_targetType; }
std::vector<CDrawItem*> g_answers;
void Answer(CDrawItem* item) { g_answers.push_back(item); }

// A question is recorded instead of shown. The test plays the user by calling yes or no itself, at
// a moment it chooses.
struct Box {
    std::string question;
    ButtonCallback yes;
    ButtonCallback no;
};
std::vector<Box> g_boxes;
void OpenBox(const char* question, ButtonCallback yes, ButtonCallback no) { g_boxes.push_back({question, yes, no}); }

// A route the search double hands back: nodes in order from the start, linked by their parents.
std::vector<PathNode> g_route;
// The start comes first (sx, sy, sz), then the goal (gx, gy, gz), then the limits given to the
// search.
struct SearchCall {
    int32_t sx, sy, sz, gx, gy, gz, expansions, range;
};
std::vector<SearchCall> g_searches;
bool g_searchFindsAtRange1Only = false;
bool g_searchFails = false;
PathNode* FakeFindPath(int32_t sx, int32_t sy, int32_t sz, int32_t gx, int32_t gy, int32_t gz, int32_t expansions,
                       int32_t range) {
    // Recorded before the search can fail, so that tests can count the failed attempts too.
    g_searches.push_back({sx, sy, sz, gx, gy, gz, expansions, range});
    if (g_searchFails || g_route.empty() || (g_searchFindsAtRange1Only && range == 0)) return nullptr;
    // The nodes are linked backwards, as a search leaves them, and the result is the last one.
    // pathNext and direction are cleared so that the values a test finds there later were filled
    // in by the code under test. The nodes live in g_route, which must not be resized while a path
    // uses them.
    for (size_t i = 0; i < g_route.size(); ++i) {
        g_route[i].parent = i == 0 ? nullptr : &g_route[i - 1];
        g_route[i].pathNext = nullptr;
        g_route[i].direction = 0;
    }
    return &g_route.back();
}

// The serial goes high byte first: id 0x09 with serial 0x40000010 gives 09 40 00 00 10.
std::vector<uint8_t> Packet(uint8_t id, uint32_t serial) {
    return {id, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
}
std::vector<uint8_t> StatusRequest(uint32_t serial) {
    // Ten bytes: a fixed head of six, then the serial with its high byte first.
    return {0x34, 0xED, 0xED, 0xED, 0xED, 4, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
}

// ---- The fixture ----

class MapGumpTest : public WorldTest::FacetFixture {
protected:
    // The doubles, the clock and the options go in before the view is created and shown, so the
    // view meets them from its first call. The globals are cleared first because earlier tests in
    // the same process may have left something in them.
    void SetUp() override {
        FacetFixture::SetUp();
        // The tests' coordinates rest on this size: the view centre is (320, 240) and the last
        // point inside is (639, 479).
        SetGameViewSize(640, 480);
        GameViewPos = GameViewPoint{};
        g_now = 1000;
        Platform::SetClockOverride(&kClock);
        g_keys.clear();
        g_calls.clear();
        g_spots.clear();
        g_answers.clear();
        g_boxes.clear();
        g_route.clear();
        g_searches.clear();
        g_searchFindsAtRange1Only = false;
        g_searchFails = false;
        g_targetUp = false;
        g_targetType = 0;
        SetCharacterListFlags(0);  // no property lists, no context menus: a single click is a click
        SetCallReportObserver(Record);
        popupHelp_ = PopupHelpEnabled;
        PopupHelpEnabled = false;  // the framework's hover help requests are not the world view's
        GetGumpBoundary().isKeyDown.StandIn(KeyState);
        GetRenderBoundary().showUnicodeBark.StandIn(RecordLocalisedLine);
        GetGumpSeams().pickDrawItem = FakePick;
        GetGumpSeams().serialOf = SerialOfItem;
        GetMapGumpSeams().pickDrawItem = FakePick;
        GetMapGumpSeams().pickObject = FakePickObject;
        GetMapGumpSeams().findPath = FakeFindPath;
        GetMapGumpSeams().targetCursorUp = TargetUp;
        GetMapGumpSeams().targetCursorType = TargetType;
        GetMapGumpSeams().answerTarget = Answer;
        GetGameWindowBoundary().openYesNoBox.StandIn(OpenBox);
        WireWorldView();
        CreateWorldViewGump();
        ShowWorldViewGump();
        view_ = GetWorldViewGump();
        ASSERT_NE(view_, nullptr);
        // A route or a queued step left over from another test would change what the next walk or
        // path step sends.
        GetPathState() = PathState{};
        GetWalkQueue() = WalkQueue{};
        g_player->warMode = 0;
        // Notoriety 1 with war mode off is the starting point. Tests that need an attack or a
        // different standing set these fields themselves.
        g_player->notoriety = 1;
        g_player->direction = 2;
        g_criminalWording = true;
    }

    // The gumps go first, while the doubles are still installed, and the seams, options and
    // walking state are reset after that. What a single test changes beyond this, such as the
    // piloted multi or the direct server, it has to undo itself.
    void TearDown() override {
        // Deleting the head gump must take it off the list, since that is what ends this loop.
        while (TopGumpList != nullptr)
            delete TopGumpList;
        GetWorldBoundary().Reset();
        ResetMouseInputState();
        ResetGumpSeams();
        GetGumpBoundary().isShiftDown.Reset();
        ResetMapGumpSeams();
        GetGameWindowBoundary().openYesNoBox.Reset();
        GetGameWindowBoundary().allowWindowResize.Reset();
        GetRenderBoundary().showUnicodeBark.Reset();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        SetCallReportObserver(nullptr);
        PopupHelpEnabled = popupHelp_;
        Platform::SetClockOverride(nullptr);
        SetCursorOverride(0);
        GetPathState() = PathState{};
        ResetWalkState();
        GetWalkQueue() = WalkQueue{};
        NotorietyQuery = false;
        BlockWarOnPets = BlockWarOnParty = BlockWarOnFriendly = BlockDismountOnWar = false;
        AllowPathfind = true;
        ClearDragRecord();
        FacetFixture::TearDown();
    }

    // Graphic 400 and a serial without the item bit make the world create a mobile. Notoriety is
    // set on the object afterwards; in the war-mode cases 1 is an innocent and 3 an attackable
    // one.
    CMobile* MakeMobile(uint32_t serial, int x, int y, int32_t notoriety = 1) {
        CItem* object = UpdateWorldObject(serial, 400, 0, 0, x, y, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(object != nullptr && object->IsMobile());
        auto* mobile = static_cast<CMobile*>(object);
        mobile->notoriety = notoriety;
        return mobile;
    }
    /// An item; an immovable one also has a heavy graphic (the tile data's weight 255).
    CItem* MakeItem(uint32_t serial, uint16_t graphic, int x, int y, int z, bool movable) {
        // The weight belongs to the graphic and not to the item, so other items of the same
        // graphic become heavy as well.
        if (!movable) EditStaticTileRecord(graphic)->weight = 255;
        CItem* item = UpdateWorldObject(serial, graphic, 0, 1, x, y, static_cast<int8_t>(z), 0, 0,
                                        movable ? CItem::kStatusMovable : 0, 0, 0, 0);
        EXPECT_NE(item, nullptr);
        return item;
    }
    static void Put(CDrawItem* item, int left, int top, int right, int bottom) {
        g_spots.push_back({left, top, right, bottom, item});
    }

    // The script's steps: each event at a clock value, then one drawn frame's hover pass.
    static void Frame(uint32_t at) {
        g_now = at;
        // The hover pass also does the timed work of a gesture, such as a click whose double-click
        // time is over or a button held down. A test has to run a frame after moving the clock for
        // these to happen.
        UpdateMouseHover();
    }
    static void MoveTo(uint32_t at, int x, int y) {
        // The position is set before the frame, because the hover pass takes it from there.
        SetMousePosition(x, y);
        Frame(at);
    }
    static void LeftDown(uint32_t at, int x, int y) {
        // The press goes straight to the handler with its own coordinates. The stored mouse
        // position that the hover pass uses stays as it was, so tests set that separately where it
        // matters.
        g_now = at;
        OnLeftMouseDown(x, y);
        UpdateMouseHover();
    }
    static void LeftUp(uint32_t at, int x, int y) {
        g_now = at;
        OnLeftMouseUp(x, y);
        UpdateMouseHover();
    }
    static void RightDown(uint32_t at, int x, int y) {
        g_now = at;
        OnRightMouseDown(x, y);
        UpdateMouseHover();
    }
    static void RightUp(uint32_t at, int x, int y) {
        g_now = at;
        OnRightMouseUp(x, y);
        UpdateMouseHover();
    }

    /// The walk requests (0x02) sent so far.
    std::vector<std::vector<uint8_t>> WalkRequests() const {
        std::vector<std::vector<uint8_t>> found;
        // Other packets may lie between the walk requests, so tests count these and not the whole
        // traffic.
        for (const auto& packet : sent_.packets)
            if (!packet.empty() && packet[0] == 0x02) found.push_back(packet);
        return found;
    }
    /// The world ticks show every queued step on screen.
    static void ShowQueuedSteps() {
        // A step can need several ticks. The limit of 100 turns a step that never finishes into a
        // failed assertion instead of an endless loop.
        for (int tick = 0; tick < 100 && GetWalkQueue().shownIndex < GetWalkQueue().count; ++tick)
            AdvancePlayerStep();
        ASSERT_EQ(GetWalkQueue().shownIndex, GetWalkQueue().count);
    }
    /// The server confirms the oldest queued step, and the world ticks show it: it leaves the queue.
    static void ConfirmAndShowOldestStep() {
        const int32_t before = GetWalkQueue().count;
        ASSERT_GT(before, 0);
        // steps[0] is the oldest entry, and the confirmation names it by its sequence. It leaves
        // the queue once it is both confirmed and shown, so the loop ticks until the count drops.
        ConfirmWalk(GetWalkQueue().steps[0].sequence);
        for (int tick = 0; tick < 100 && GetWalkQueue().count == before; ++tick)
            AdvancePlayerStep();
        ASSERT_EQ(GetWalkQueue().count, before - 1);
    }

    WorldTest::PacketCatcher sent_;
    // Not owned: the view is deleted through TopGumpList in TearDown.
    CMapGump* view_ = nullptr;
    bool popupHelp_ = false;
};

// ---- Left button ----

TEST_F(MapGumpTest, ASingleClickFiresOneDoubleClickTimeAfterThePressAtThePressPoint) {
    // Immovable, so that nothing in this gesture can pick it up.
    CItem* item = MakeItem(kItemBit | 0x10, 0x0EED, 1001, 1000, 0, false);
    Put(item, 100, 100, 140, 140);
    SetMousePosition(110, 120);
    LeftDown(1000, 110, 120);
    LeftUp(1100, 113, 122);  // a small slip is no drag
    // The time runs from the press at 1000 and not from the release at 1100: 1500 is exactly 500
    // ms later and still too early, 1501 is past it.
    Frame(1500);
    EXPECT_TRUE(sent_.packets.empty()) << "500 ms is not yet a timeout";
    Frame(1501);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], Packet(0x09, kItemBit | 0x10));
    Frame(3000);
    EXPECT_EQ(sent_.packets.size(), 1u) << "one click, once";
    EXPECT_EQ(view_->leftClickState, 0);
}

/// A window along the top that counts the presses it gets, where the menu bar lies.
class PressCounter : public CGump {
public:
    PressCounter() : CGump(0, 0, 0, nullptr, 0, 640, 27) {}
    void OnLeftDown(int, int) override { ++presses; }
    // The capture has to be given back here, or the check at the end of the test would still find
    // this gump holding the mouse.
    void OnLeftUp(int, int) override { ReleaseCaptureIfGump(this); }
    int presses = 0;
};

TEST_F(MapGumpTest, AfterTheMapButtonAClickOnTheWorldLooksAndLeavesTheMouseToTheNextClicks) {
    using K = Platform::MessageKind;
    using TestSupport::PostMouseMessage;
    auto* menuBar = new PressCounter();
    CGump::Attach(menuBar, nullptr);
    // The Map button opens the small radar over the world view, beside the item.
    GetGumpBoundary().createRadarGump.StandIn(CreateRadarGump);
    // The button reaches the radar through the boundary, so the real factory is plugged in for
    // this one call and taken out again right after it.
    OnMapButton(nullptr);
    GetGumpBoundary().createRadarGump.StandIn(nullptr);
    // The newest gump stands at the head of the list.
    CGump* radar = TopGumpList;
    ASSERT_NE(radar, nullptr);
    ASSERT_TRUE(radar->IsRadarGump());
    radar->x = 200;
    radar->y = 100;
    CItem* item = MakeItem(kItemBit | 0x10, 0x0EED, 1001, 1000, 0, false);
    Put(item, 300, 200, 340, 240);
    // A click on the item where the radar lies, press and release 80 ms apart with frames between: the
    // world view looks at the item once the double-click time is over.
    SetMousePosition(310, 210);
    g_now = 1000;
    // Real mouse messages instead of the fixture's direct handler calls, so that the choice of the
    // gump under the pointer is part of what is tested.
    PostMouseMessage(K::LButtonDown, 310, 210);
    Frame(1040);
    g_now = 1080;
    PostMouseMessage(K::LButtonUp, 310, 210);
    // 600 ms after the press, past the double-click time.
    Frame(1600);
    EXPECT_EQ(sent_.packets, (std::vector<std::vector<uint8_t>>{Packet(0x09, kItemBit | 0x10)}));
    // The right button still reaches the world view, and the menu bar takes its press.
    PostMouseMessage(K::RButtonDown, 310, 210);
    EXPECT_EQ(view_->rightDown, 1);
    PostMouseMessage(K::RButtonUp, 310, 210);
    PostMouseMessage(K::LButtonDown, 20, 10);
    PostMouseMessage(K::LButtonUp, 20, 10);
    // The point (20, 10) lies in the 27-pixel strip along the top, so the press belongs to the
    // counter and not to the world view.
    EXPECT_EQ(menuBar->presses, 1);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(MapGumpTest, TwoPressesInTimeOnAMobileUseItOnceAtTheSecondRelease) {
    CMobile* mobile = MakeMobile(0x20, 1002, 1000);
    Put(mobile, 200, 100, 240, 180);
    GetTargetSystemState().lists[4] = {{0x20, 2}};  // filed among the other mobiles
    SetMousePosition(210, 150);
    LeftDown(1000, 210, 150);
    LeftUp(1080, 210, 150);
    // 300 ms after the first press, so within the double-click time. The second press alone sends
    // nothing; the use goes out at its release.
    LeftDown(1300, 210, 150);
    EXPECT_TRUE(sent_.packets.empty());
    LeftUp(1380, 211, 150);
    // Late enough for a click left pending by either press to fire, which would show up as a 0x09
    // packet.
    Frame(2500);
    // The use goes out once (the new target's markers ask for its status beside it) and no look follows.
    int uses = 0;
    for (const auto& packet : sent_.packets) {
        EXPECT_NE(packet[0], 0x09) << "no look request follows the double click";
        if (packet[0] == 0x06) {
            EXPECT_EQ(packet, Packet(0x06, 0x20));
            ++uses;
        }
    }
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(CurrentTargetSerial(), 0x20U) << "a mobile becomes the current target";
    // The current target and its lists are global, and this fixture's TearDown does not reset
    // them.
    ResetTargetSystem();
}

TEST_F(MapGumpTest, DoubleClickOnACorpseOpensEveryCorpseAtTheSameSpot) {
    // The first two share x, y and z. The third differs by z 5 and the fourth by one tile, and
    // neither of those may be opened.
    CItem* lower = MakeItem(kItemBit | 0x31, CCorpse::kCorpseGraphic, 1001, 1001, 0, false);
    CItem* upper = MakeItem(kItemBit | 0x32, CCorpse::kCorpseGraphic, 1001, 1001, 0, false);
    CItem* higher = MakeItem(kItemBit | 0x33, CCorpse::kCorpseGraphic, 1001, 1001, 5, false);
    CItem* beside = MakeItem(kItemBit | 0x34, CCorpse::kCorpseGraphic, 1002, 1001, 0, false);
    ASSERT_TRUE(lower->IsCorpse() && upper->IsCorpse() && higher->IsCorpse() && beside->IsCorpse());
    Put(upper, 300, 300, 340, 330);
    SetMousePosition(310, 310);
    LeftDown(1000, 310, 310);
    LeftUp(1050, 310, 310);
    LeftDown(1100, 310, 310);
    LeftUp(1150, 310, 310);
    // A multiset leaves the order of the requests open but still shows a corpse that was used
    // twice, which a plain set would hide.
    std::multiset<std::vector<uint8_t>> used(sent_.packets.begin(), sent_.packets.end());
    EXPECT_EQ(used, (std::multiset<std::vector<uint8_t>>{Packet(0x06, kItemBit | 0x31), Packet(0x06, kItemBit | 0x32)}))
        << "each corpse once";
}

TEST_F(MapGumpTest, AMoveOfFivePixelsDragsAndOfFourDoesNot) {
    struct Case {
        int dx, dy;
        bool drags;
    };
    // The limit holds for each axis by itself: (4, 4) moves further than five pixels in a straight
    // line and still does not drag, while (-5, 2) does because of x alone.
    const Case cases[] = {{4, 0, false}, {0, -4, false}, {4, 4, false}, {5, 0, true}, {0, -5, true}, {-5, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        g_calls.clear();
        CItem* item = MakeItem(kItemBit | 0x40, 0x0EED, 1001, 1000, 0, true);
        g_spots.clear();
        Put(item, 100, 100, 160, 160);
        SetMousePosition(130, 130);
        LeftDown(1000, 130, 130);
        // Just 10 ms after the press, so the distance decides here and not the time the button is
        // held.
        MoveTo(1010, 130 + c.dx, 130 + c.dy);
        // A drag picks the item up whole: the request goes out and the item leaves the world.
        const std::vector<uint8_t> pickUp{0x07, 0x40, 0x00, 0x00, 0x40, 0x00, 0x01};
        EXPECT_EQ(sent_.packets.size(), c.drags ? 1u : 0u);
        if (c.drags && !sent_.packets.empty()) {
            EXPECT_EQ(sent_.packets[0], pickUp);
        }
        // Picking up takes the item out of the world at once, without waiting for an answer.
        EXPECT_EQ(FindObjBySerial(kItemBit | 0x40) == nullptr, c.drags);
        if (c.drags) g_spots.clear();  // the picked item is gone
        LeftUp(1020, 130 + c.dx, 130 + c.dy);
        // Lets the pending click of a press that did not drag fire now, so that it cannot reach
        // into the next case. The look it sends is thrown away with the packets below.
        Frame(5000);
        EXPECT_EQ(view_->dragging, 0);
        EXPECT_EQ(view_->leftClickState, 0);
        // After a drag the item is already gone and the pointer must not be used again. In the
        // other cases it still exists and is removed here so that the next case can reuse the
        // serial.
        if (!c.drags) item->Release();
        ClearDragRecord();
        sent_.packets.clear();
    }
}

TEST_F(MapGumpTest, WithATargetCursorTheReleaseAnswersAtOnce) {
    CMobile* mobile = MakeMobile(0x50, 1002, 1000, 3);
    Put(mobile, 200, 100, 240, 180);
    g_targetUp = true;
    MoveTo(1000, 210, 150);
    EXPECT_EQ(GetCursorOverride(), CMapGump::kTargetCursor);
    EXPECT_EQ(view_->highlightedMobile, mobile) << "targeting highlights the mobile under the pointer";
    LeftDown(1000, 210, 150);
    // 10 ms after the press: with a target cursor up, the release does not wait to see whether a
    // second click follows.
    LeftUp(1010, 210, 150);
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_EQ(g_answers[0], mobile);
    // Past the double-click time, when a leftover click would have sent a look or answered a
    // second time.
    Frame(2000);
    EXPECT_EQ(g_answers.size(), 1u);
    EXPECT_TRUE(sent_.packets.empty());
}

TEST_F(MapGumpTest, HoldingStillOnAMobilePullsItsStatusBarAndOnAnImmovableItemWaitsForTheRelease) {
    CMobile* mobile = MakeMobile(0x60, 1002, 1000);
    CItem* anvil = MakeItem(kItemBit | 0x61, 0x0FAF, 1003, 1000, 0, false);
    Put(mobile, 200, 100, 240, 180);
    Put(anvil, 400, 100, 440, 140);

    SetMousePosition(210, 150);
    LeftDown(1000, 210, 150);
    // 500 ms of holding is not enough; the frame at 1501 is the first past the limit and pulls the
    // bar.
    Frame(1500);
    EXPECT_TRUE(sent_.packets.empty());
    Frame(1501);
    // The new bar asks as it binds its mobile, and the pull asks again.
    ASSERT_EQ(sent_.packets.size(), 2u);
    EXPECT_EQ(sent_.packets[0], StatusRequest(0x60));
    EXPECT_EQ(sent_.packets[1], StatusRequest(0x60));
    CGump* bar = GetMouseCaptureGump();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsStatusGump());
    EXPECT_EQ(bar->ownerSerial, mobile->serial) << "the bar knows its mobile by serial";
    EXPECT_EQ(view_->pulledStatus.Get(), bar);
    // The bar takes the gesture: the world view's press is over, and the release fires no click.
    EXPECT_EQ(view_->dragging, 0);
    EXPECT_EQ(view_->leftClickState, 0);
    // Released off the mobile's spot, as the bar now follows the pointer.
    LeftUp(1600, 260, 200);
    Frame(3000);
    EXPECT_EQ(sent_.packets.size(), 2u);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);

    // The next gesture on the world view is whole again: a press and release on the mobile looks at it.
    LeftDown(4000, 210, 150);
    LeftUp(4010, 210, 150);
    Frame(4600);
    ASSERT_EQ(sent_.packets.size(), 3u);
    EXPECT_EQ(sent_.packets[2], Packet(0x09, 0x60));

    // An immovable item: nothing while held, nothing at the release either (it was a drag).
    sent_.packets.clear();
    SetMousePosition(410, 120);
    LeftDown(6000, 410, 120);
    // Held for 600 ms, so the press has become a drag although the pointer never moved. That is
    // why the release below is no click.
    Frame(6600);
    EXPECT_EQ(view_->dragging, 1);
    EXPECT_TRUE(CallsOf("PickUpObject").empty());
    LeftUp(6700, 410, 120);
    Frame(7500);
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_EQ(view_->dragging, 0);
}

TEST_F(MapGumpTest, AltClickFollowsAndUnfollows) {
    // The follow offset is the player's position minus the other's: 100 - 103 = -3 and 100 - 98 =
    // 2, as checked below.
    PutPlayerAt(100, 100);
    CMobile* other = MakeMobile(0x70, 103, 98);
    Put(other, 200, 100, 240, 180);
    Put(g_player, 300, 200, 340, 280);
    auto click = [](int x, int y, uint32_t at) {
        LeftDown(at, x, y);
        LeftUp(at + 10, x, y);
        // 600 ms after the press, so the click has fired by the time the lambda returns. Calls
        // 1000 ms apart cannot run together into a double click.
        Frame(at + 600);
    };
    g_keys = {kAlt};
    // Alt with a click on the player turns following off. Nobody is followed yet, so it just says
    // so.
    click(310, 250, 1000);
    EXPECT_EQ(TextsOf("ShowObjectOverheadText"), (std::vector<std::string>{"Not following."}));
    click(210, 150, 2000);
    EXPECT_EQ(TextsOf("ShowObjectOverheadText").back(), "Now following.");
    EXPECT_EQ(CallsOf("ShowObjectOverheadText").back(), (std::vector<int64_t>{kPlayerSerial, 0, 3}));
    EXPECT_EQ(g_player->followState[CPlayer::kFollowFlag], 1);
    EXPECT_EQ(static_cast<uint32_t>(g_player->followState[CPlayer::kFollowedSerial]), 0x70u);
    EXPECT_EQ(g_player->followState[CPlayer::kFollowOffsetX], -3);
    EXPECT_EQ(g_player->followState[CPlayer::kFollowOffsetY], 2);
    // Set by hand to stand for a running route, so that the check below can see it dropped.
    GetPathState().active = 1;
    click(310, 250, 3000);
    EXPECT_EQ(TextsOf("ShowObjectOverheadText").back(), "Stopped following.");
    EXPECT_EQ(g_player->followState[CPlayer::kFollowFlag], 0);
    EXPECT_EQ(GetPathState().active, 0) << "following off drops the route";
    EXPECT_TRUE(sent_.packets.empty());

    // Alt with Ctrl is a plain click: the look request.
    g_keys = {kAlt, kCtrl};
    click(210, 150, 4000);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], Packet(0x09, 0x70));
    EXPECT_EQ(g_player->followState[CPlayer::kFollowFlag], 0);
}

TEST_F(MapGumpTest, ContextMenusFollowTheShiftRuleAndAStaticSaysItsNameLocally) {
    CItem* chest = MakeItem(kItemBit | 0x80, 0x0E40, 1001, 1000, 0, false);
    Put(chest, 100, 100, 140, 140);
    // Turns on the context menus, which SetUp leaves off.
    SetCharacterListFlags(0x08);
    for (const bool shiftForContext : {false, true}) {
        SCOPED_TRACE(shiftForContext);
        g_calls.clear();
        ShiftForContext = shiftForContext;
        LeftDown(1000, 110, 110);
        LeftUp(1010, 110, 110);  // Shift is up at the release (the default key reader says so)
        Frame(1600);
        size_t menuRequests = 0;
        // The packets are not cleared between the two rounds, so the count stays at 1: the first
        // round adds the request and the second, with the Shift rule on and Shift up, adds none.
        for (const auto& packet : sent_.packets)
            if (packet.size() == 9 && packet[0] == 0xBF && packet[4] == 0x13) ++menuRequests;
        EXPECT_EQ(menuRequests, 1u) << "only the click without the Shift rule asks";
    }
    ShiftForContext = false;
    SetCharacterListFlags(0);
    // Two looks, one from each round, and the single menu request.
    EXPECT_EQ(sent_.packets.size(), 3u) << "each click also looks";

    // A static has no serial: its name shows over it as its own overhead text (the tile-data name, as
    // this install has no localised one), nothing is sent.
    struct Label {
        CObj* object;
        std::u16string text;
        uint16_t hue, font;
    };
    static std::vector<Label> labels;
    labels.clear();
    GetWorldBoundary().makeLabelW.StandIn(
        [](CObj* object, const char16_t* text, uint16_t hue, uint16_t font, const char*, CGump*) -> CGump* {
            labels.push_back({object, text, hue, font});
            return nullptr;
        });
    std::strncpy(EditStaticTileRecord(0x0B40)->name, "fence", sizeof(StaticTileRecord::name));
    CObj* fence = AllocStaticObj(0x0B40);
    ASSERT_FALSE(fence->IsDynamic());
    g_spots.clear();
    Put(fence, 100, 100, 140, 140);
    LeftDown(2000, 110, 110);
    LeftUp(2010, 110, 110);
    Frame(2600);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].object, fence);
    EXPECT_EQ(labels[0].text, u"fence");
    EXPECT_EQ(labels[0].hue, 995);
    EXPECT_EQ(labels[0].font, 3);
    // Still the three packets from before, so the static sent nothing.
    EXPECT_EQ(sent_.packets.size(), 3u);
    // The spot must go before the object does, since it points to it.
    g_spots.clear();
    fence->Release();
}

TEST_F(MapGumpTest, AGestureScriptReachesTheServerAsItsRequests) {
    // Over a real link: a look, a use, a status bar pulled off, and an attack in war mode, in that order.
    using TestSupport::TestPeer;
    CItem* item = MakeItem(kItemBit | 0x11, 0x0EED, 1001, 1000, 0, false);
    CMobile* mobile = MakeMobile(0x12, 1002, 1000, 3);
    Put(item, 100, 100, 140, 140);
    Put(mobile, 200, 100, 240, 180);
    SetDirectServer(Platform::kLoopbackAddress, 1);
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    // The peer expects these packets in this order. The status request comes twice, once when the
    // new bar binds its mobile and once from the pull itself.
    peer.Accept()
        .Expect(Packet(0x09, kItemBit | 0x11))
        .Expect(Packet(0x06, 0x12))
        .Expect(StatusRequest(0x12))
        .Expect(StatusRequest(0x12))
        .Expect(Packet(0x05, 0x12));
    peer.Start();
    EnsureClientSocket();
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));

    // The four gestures lie far enough apart not to mix: a click at 1000, a double click at 2000
    // and 2100, a hold from 3000 to 3501, and a double click at 4000 and 4100. The last one
    // attacks instead of using because war mode went on before it.
    LeftDown(1000, 110, 110);
    LeftUp(1010, 110, 110);
    Frame(1600);
    LeftDown(2000, 210, 150);
    LeftUp(2010, 210, 150);
    LeftDown(2100, 210, 150);
    LeftUp(2110, 210, 150);
    LeftDown(3000, 210, 150);
    Frame(3501);
    LeftUp(3600, 210, 150);
    g_player->warMode = 1;
    LeftDown(4000, 210, 150);
    LeftUp(4010, 210, 150);
    LeftDown(4100, 210, 150);
    LeftUp(4110, 210, 150);
    // Pushes out what is still queued before the wait for the peer begins.
    GetMainConnection()->FlushAll();
    EXPECT_TRUE(peer.Wait(5000));
    EXPECT_EQ(peer.Failure(), "");
    ShutdownClientSocket();
    ClearDirectServer();
}

// ---- Right button and paths ----

TEST_F(MapGumpTest, HoldingTheRightButtonWalksEveryFrameTowardThePointer) {
    // The pointer right of the view centre points north-east (world direction 1); far from the centre the
    // steps run, near it they walk.
    struct Case {
        int x;
        uint8_t runBit;
    };
    // The centre is at x = 320: 600 lies 280 pixels away and runs, 340 lies 20 pixels away and
    // walks.
    const Case cases[] = {{600, 0x80}, {340, 0x00}};
    RefreshCursorGameState();  // the pointer's directions are taken against the 640 x 480 view
    StandOnGrass();
    g_player->stamina = g_player->maxStamina = 50;
    uint32_t at = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Starts the sequence over, since the expected request has sequence 0 in its third byte in
        // both rounds.
        ResetWalkState();
        sent_.packets.clear();
        // The direction sits in the low bits and running is bit 0x80, so the second byte is 0x81
        // for the far pointer and 0x01 for the near one.
        const std::vector<uint8_t> step = {0x02, static_cast<uint8_t>(0x01 | c.runBit), 0, 0, 0, 0, 0};
        GetPathState().active = 1;
        SetMousePosition(c.x, 240);
        RightDown(at, c.x, 240);
        ASSERT_EQ(WalkRequests().size(), 1u);
        EXPECT_EQ(WalkRequests()[0], step);
        EXPECT_EQ(GetPathState().active, 0) << "walking drops the route";
        Frame(at + 33);
        EXPECT_EQ(WalkRequests().size(), 1u) << "the next step waits until this one is shown";
        ShowQueuedSteps();
        Frame(at + 66);
        ASSERT_EQ(WalkRequests().size(), 2u) << "still held: the next frame walks on";
        // Just the direction byte is compared, because the sequence has moved on by now.
        EXPECT_EQ(WalkRequests()[1][1], step[1]);
        RightUp(at + 600, c.x, 240);
        ShowQueuedSteps();
        Frame(at + 700);
        EXPECT_EQ(WalkRequests().size(), 2u) << "the release stops the walk";
        // Keeps the next round's press well clear of this one; two right presses close together
        // would start a path search.
        at += 5000;
    }
}

TEST_F(MapGumpTest, ReleasingTheRightButtonStopsThePilotedMulti) {
    // The pointer far right of the view centre steers north-east, running; the release sends the stop in
    // the same direction with speed 0. Steering takes the place of walking.
    RefreshCursorGameState();
    // A serial other than 0 here makes the right button steer this multi.
    PilotedMultiSerial = kItemBit | 0x0B0A;
    SetMousePosition(600, 240);
    RightDown(1000, 600, 240);
    Frame(1033);
    RightUp(1600, 600, 240);
    Frame(1633);
    std::vector<std::vector<uint8_t>> steering;
    for (const auto& packet : sent_.packets)
        if (packet.size() == 12 && packet[0] == 0xBF && packet[3] == 0x00 && packet[4] == 0x33)
            steering.push_back({packet[9], packet[10], packet[11]});
    // Direction 1 in the first two bytes, then the speed: 2 while held, 0 at the release. The
    // frame at 1033 adds no packet, as nothing about the steering has changed.
    EXPECT_EQ(steering, (std::vector<std::vector<uint8_t>>{{1, 1, 2}, {1, 1, 0}}));
    EXPECT_TRUE(WalkRequests().empty());
    // A global that TearDown leaves alone, and later walking tests would steer instead of walk.
    PilotedMultiSerial = 0;
}

TEST_F(MapGumpTest, ARightDoubleClickStartsAPathFromWhereTheQueuedMovesLead) {
    // The confirmed position (50, 50, 0); queued: a turn east, a move east up to z 1, and a move south
    // the server already confirmed (it is in the confirmed position already).
    PutPlayerAt(50, 50);
    WalkQueue& queue = GetWalkQueue();
    // The search must start at (51, 50, 1). The turn leaves the tile as it is, the move east gives
    // x 51 and z 1, and the confirmed move south is passed over; counting it again would give y
    // 51.
    queue.steps[0] = WalkStep{2, 0, 1, 0, 0, 0, 50, 50, 0};
    queue.steps[1] = WalkStep{2, 2, 2, 0, 0, 0, 51, 50, 1};
    queue.steps[2] = WalkStep{4, 4, 3, 1, 0, 0, 51, 51, 1};
    queue.count = 3;
    queue.shownIndex = 3;
    CItem* goal = MakeItem(kItemBit | 0x90, 0x0EED, 55, 48, 7, false);
    Put(goal, 500, 50, 540, 90);
    g_route = {PathNode{}, PathNode{}};
    // The first node is the start itself, so the first real step leads from (51, 50) to (52, 50),
    // which is east, direction 2.
    g_route[0].x = 51, g_route[0].y = 50, g_route[0].z = 1;
    g_route[1].x = 52, g_route[1].y = 50, g_route[1].z = 1;

    RightDown(1000, 510, 60);
    RightUp(1010, 510, 60);
    // 200 ms after the first press, so the two make a double click.
    RightDown(1200, 510, 60);
    RightUp(1210, 510, 60);
    ASSERT_EQ(g_searches.size(), 1u);
    const SearchCall& search = g_searches[0];
    EXPECT_EQ((std::vector<int32_t>{search.sx, search.sy, search.sz}), (std::vector<int32_t>{51, 50, 1}));
    // The goal is the item's own tile and height, and range 0 asks for a route that ends right on
    // it.
    EXPECT_EQ((std::vector<int32_t>{search.gx, search.gy, search.gz, search.expansions, search.range}),
              (std::vector<int32_t>{55, 48, 7, 500, 0}));
    const PathState& path = GetPathState();
    EXPECT_EQ(path.active, 1);
    EXPECT_EQ(path.currentNode, &g_route[0]);
    EXPECT_EQ(path.startNode, &g_route[0]);
    // The double links the nodes by parent alone, so this forward link was made when the path was
    // set up.
    EXPECT_EQ(g_route[0].pathNext, &g_route[1]);
    EXPECT_EQ(path.direction, 2);
    EXPECT_EQ(g_route[0].direction, 2);
    EXPECT_EQ(TextsOf("ShowObjectOverheadText"), (std::vector<std::string>{"Pathfinding!"}));
    EXPECT_EQ(CallsOf("ShowObjectOverheadText")[0], (std::vector<int64_t>{kPlayerSerial, 0, 3}));
}

TEST_F(MapGumpTest, ASearchTriesTheGoalThenBesideItThenGivesUp) {
    CItem* goal = MakeItem(kItemBit | 0x91, 0x0EED, 1004, 1000, 0, false);
    Put(goal, 500, 50, 540, 90);
    g_route = {PathNode{}, PathNode{}};
    g_route[0].x = 1000, g_route[0].y = 1000;
    g_route[1].x = 1001, g_route[1].y = 1000;
    // The double now fails at range 0, so the second search has to be the one at range 1 that
    // accepts a tile beside the goal.
    g_searchFindsAtRange1Only = true;
    view_->PathfindToPoint(510, 60);
    ASSERT_EQ(g_searches.size(), 2u);
    EXPECT_EQ(g_searches[1].range, 1);
    EXPECT_EQ(GetPathState().active, 1);

    g_searches.clear();
    g_calls.clear();
    // The route from the first part is still active here. A new search that fails at both ranges
    // must drop it, not walk on along it.
    g_searchFails = true;
    view_->PathfindToPoint(510, 60);
    EXPECT_EQ(g_searches.size(), 2u);
    EXPECT_EQ(GetPathState().active, 0);
    EXPECT_EQ(TextsOf("ShowObjectOverheadText"), (std::vector<std::string>{"Can't get there"}));

    g_searches.clear();
    // With the option off no search is tried at all.
    AllowPathfind = false;
    view_->PathfindToPoint(510, 60);
    EXPECT_TRUE(g_searches.empty());
}

TEST_F(MapGumpTest, ThePathStepTurnsThenMovesAndWaitsWhileThreeRequestsAreQueued) {
    PutPlayerAt(10, 10);
    StandOnGrass();
    g_player->direction = 2;  // east
    SetMousePosition(320, 240);  // at the view centre: the steps walk
    CItem* goal = MakeItem(kItemBit | 0x92, 0x0EED, 11, 8, 0, false);
    Put(goal, 500, 50, 540, 90);
    // From (10, 10) north to (10, 9), then north-east to (11, 8). The player faces east, so both
    // steps need a turn first, which makes four requests in all.
    g_route = {PathNode{}, PathNode{}, PathNode{}};
    g_route[0].x = 10, g_route[0].y = 10;
    g_route[1].x = 10, g_route[1].y = 9;
    g_route[2].x = 11, g_route[2].y = 8;
    view_->PathfindToPoint(510, 60);
    ASSERT_EQ(GetPathState().active, 1);

    // Each tick's request as the walk queue holds it: its direction, the facing before it (the same for a
    // move) and the tile it leads to.
    struct Request {
        uint8_t direction, facingBefore;
        int16_t x, y;
    };
    // A turn shows as a direction that differs from the facing before it, with the tile unchanged.
    // {0, 2, 10, 10} turns from east to north in place, and {0, 0, 10, 9} then makes the move.
    const Request expected[4] = {{0, 2, 10, 10}, {0, 0, 10, 9}, {1, 0, 10, 9}, {1, 1, 11, 8}};
    auto expectNewest = [](const Request& r) {
        const WalkQueue& queue = GetWalkQueue();
        ASSERT_GT(queue.count, 0);
        const WalkStep& step = queue.steps[queue.count - 1];
        EXPECT_EQ((std::vector<int>{step.direction, step.facingBefore, step.x, step.y}),
                  (std::vector<int>{r.direction, r.facingBefore, r.x, r.y}));
    };
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick + 1);
        IssuePathStep();
        expectNewest(expected[tick]);
    }
    ASSERT_EQ(GetWalkQueue().count, 3);
    // The queue already holds three requests, so this call sends nothing and the route stays where
    // it is.
    IssuePathStep();
    EXPECT_EQ(WalkRequests().size(), 3u) << "three requests wait";
    // Makes room for one more request: the fourth can go out after this, and the next call after
    // that finds the route at its end.
    ConfirmAndShowOldestStep();
    IssuePathStep();
    expectNewest(expected[3]);
    EXPECT_EQ(GetPathState().active, 1);
    ConfirmAndShowOldestStep();
    IssuePathStep();
    EXPECT_EQ(GetPathState().active, 0) << "the fifth tick ends the path";
    // The end tile stays readable after the path is over.
    EXPECT_EQ(GetPathState().x, 11);
    EXPECT_EQ(GetPathState().y, 8);
    const std::vector<std::vector<uint8_t>> sent = WalkRequests();
    ASSERT_EQ(sent.size(), 4u);
    const uint8_t directions[4] = {0, 0, 1, 1};  // turn north, move, turn north-east, move
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i][1], directions[i]) << "request " << i + 1;
}

// ---- War mode and notoriety ----

TEST_F(MapGumpTest, DoubleClickInWarModeFollowsTheBlockingOptions) {
    struct Case {
        const char* name;
        int32_t notoriety;
        bool pets, friendly, query, follower;
        int facet;
        std::vector<std::vector<uint8_t>> packets;
        // The expected message numbers, each taken from the first argument of the recorded line.
        std::vector<int64_t> clilocs;
        size_t boxes;
    };
    constexpr uint32_t kTarget = 0xA0;
    // With the query on, an innocent on facet 0 brings up the question and sends nothing yet,
    // while the same attack on facet 1 goes straight out. The friendly option stops the attack on
    // notoriety 1 with a message but lets 3 through.
    const Case cases[] = {
        {"plain attack", 1, false, false, false, false, 0, {Packet(0x05, kTarget)}, {}, 0},
        {"friendly innocent", 1, false, true, false, false, 0, {}, {1158784}, 0},
        {"friendly attackable", 3, false, true, false, false, 0, {Packet(0x05, kTarget)}, {}, 0},
        {"innocent on the flagged facet", 1, false, false, true, false, 0, {}, {}, 1},
        {"innocent elsewhere", 1, false, false, true, false, 1, {Packet(0x05, kTarget)}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent_.packets.clear();
        g_calls.clear();
        g_boxes.clear();
        BlockWarOnPets = c.pets;
        BlockWarOnFriendly = c.friendly;
        NotorietyQuery = c.query;
        StoreCurrentFacet(c.facet);
        g_player->warMode = 1;
        CMobile* mobile = MakeMobile(kTarget, 1001, 1000, c.notoriety);
        DoubleClickWorldObject(mobile);
        EXPECT_EQ(sent_.packets, c.packets);
        std::vector<int64_t> clilocs;
        for (const auto& args : CallsOf("ShowClilocMessage"))
            clilocs.push_back(args[0]);
        EXPECT_EQ(clilocs, c.clilocs);
        EXPECT_EQ(g_boxes.size(), c.boxes);
        // Removed so that the next case can make a mobile with the same serial and its own
        // notoriety.
        mobile->Release();
    }
    StoreCurrentFacet(0);
}

TEST_F(MapGumpTest, DoubleClickOnOneselfMountedInWarModeMayBeBlocked) {
    CItem* horse = AllocItem(kItemBit | 0xB1, 16031, 0, 0);
    // The player counts as mounted through the item on this layer.
    ASSERT_TRUE(CMobile::Equip(horse, g_player, CMobile::kMountLayer));
    g_player->warMode = 1;
    BlockDismountOnWar = true;
    DoubleClickWorldObject(g_player);
    EXPECT_TRUE(sent_.packets.empty());
    ASSERT_EQ(CallsOf("ShowClilocMessage").size(), 1u);
    EXPECT_EQ(CallsOf("ShowClilocMessage")[0], (std::vector<int64_t>{1158783, 995, 3}));
    BlockDismountOnWar = false;
    DoubleClickWorldObject(g_player);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], Packet(0x06, kPlayerSerial)) << "the use request dismounts";
    g_player->warMode = 0;
    // With the horse gone and war mode off, the same double click asks for the paperdoll instead
    // of dismounting.
    horse->Release();
    DoubleClickWorldObject(g_player);
    ASSERT_EQ(sent_.packets.size(), 2u) << "the player's own paperdoll is asked for";
    // The high bit of the serial tells the paperdoll request apart from the plain use above.
    EXPECT_EQ(sent_.packets[1], Packet(0x06, kPlayerSerial | 0x80000000U));
}

TEST_F(MapGumpTest, TheAttackWarningSendsOnlyOnYes) {
    NotorietyQuery = true;
    g_player->warMode = 1;
    CMobile* mobile = MakeMobile(0xC0, 1001, 1000, 1);
    DoubleClickWorldObject(mobile);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].question, "This may flag you criminal!");
    // The callbacks take the place of the box's buttons. No leaves war mode and the mobile
    // untouched, so the same double click can ask again below.
    g_boxes[0].no(nullptr);
    EXPECT_TRUE(sent_.packets.empty()) << "no sends nothing";
    // Switches the question to its other wording; SetUp sets this back for each test.
    g_criminalWording = false;
    DoubleClickWorldObject(mobile);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[1].question, "This will lower notoriety !");
    g_boxes[1].yes(nullptr);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], Packet(0x05, 0xC0));
}

TEST_F(MapGumpTest, TargetingAMobileAsksFirstWhenItMayBeCriminal) {
    struct Case {
        int type;
        int32_t notoriety;
        int32_t own;
        bool asks;
    };
    // Type 1 asks for a target of notoriety 1, type 2 for 4 and 6, and type 0 does not ask. A
    // player whose own notoriety is 4 is not asked either.
    const Case cases[] = {{1, 1, 1, true},  {1, 1, 4, false}, {1, 3, 1, false}, {2, 4, 1, true},
                          {2, 6, 1, true},  {2, 1, 1, false}, {0, 1, 1, false}};
    NotorietyQuery = true;
    g_targetUp = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " notoriety " << c.notoriety << " own " << c.own);
        g_answers.clear();
        g_boxes.clear();
        g_calls.clear();
        g_targetType = c.type;
        g_player->notoriety = c.own;
        CMobile* mobile = MakeMobile(0xD0, 1001, 1000, c.notoriety);
        TargetWithNotorietyCheck(mobile);
        if (c.asks) {
            EXPECT_TRUE(g_answers.empty());
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0].question, "This may flag you criminal!");
            // Nothing was answered while the question stood open; the answer comes from this call.
            g_boxes[0].yes(nullptr);
            ASSERT_EQ(g_answers.size(), 1u) << "yes answers with the object, looked up again";
            EXPECT_EQ(g_answers[0], mobile);
        } else {
            EXPECT_TRUE(g_boxes.empty());
            ASSERT_EQ(g_answers.size(), 1u);
        }
        mobile->Release();
    }
    // The answer after the object went: nothing; no cancels the cursor.
    g_targetType = 1;
    g_player->notoriety = 1;
    g_answers.clear();
    g_boxes.clear();
    CMobile* gone = MakeMobile(0xD1, 1001, 1000, 1);
    TargetWithNotorietyCheck(gone);
    // The mobile goes while its question is still open. The callback has to look the object up
    // again at this point, as a kept pointer would dangle.
    gone->Release();
    ASSERT_EQ(g_boxes.size(), 1u);
    g_boxes[0].yes(nullptr);
    EXPECT_TRUE(g_answers.empty());
    // The double's g_targetUp cannot show a cancel, so the real cursor is started here for the no
    // button to end.
    BeginTargetCursor(1, nullptr);
    g_boxes[0].no(nullptr);
    EXPECT_FALSE(IsTargetCursorActive()) << "no cancels the cursor";
}

// ---- Hover ----

TEST_F(MapGumpTest, TheHoverRecordHighlightsWhatThePointerIsOverAndRedrawsIt) {
    CMobile* mobile = MakeMobile(0xE0, 1002, 1000);
    CItem* coins = MakeItem(kItemBit | 0xE1, 0x0EED, 1001, 1000, 0, true);
    CItem* anvil = MakeItem(kItemBit | 0xE2, 0x0FAF, 1003, 1000, 0, false);
    Put(mobile, 200, 100, 240, 180);
    Put(coins, 100, 100, 140, 140);
    Put(anvil, 400, 100, 440, 140);
    Put(g_player, 300, 200, 340, 280);
    mobile->screenRect = WorldRect{0, 0, 0, 0};

    // Out of war mode the mobile is not highlighted; the movable item is. With property lists on, the
    // hovered object's properties are waited for.
    ResetItemPropState();
    // 0x20 switches the property lists on and 0x08 the context menus.
    SetCharacterListFlags(0x28);
    MoveTo(1000, 210, 150);
    EXPECT_EQ(view_->highlightedMobile, nullptr);
    uint32_t shown = 0;
    uint32_t preparing = 0;
    GetItemPropSerials(&shown, &preparing);
    EXPECT_EQ(preparing, 0xE0u) << "the mobile's properties are waited for";
    MoveTo(1033, 110, 110);
    EXPECT_EQ(view_->hoveredObject, coins);
    EXPECT_EQ(GetHoverObject(), coins) << "the drawing reads the world view's record";
    MoveTo(1066, 410, 110);
    EXPECT_EQ(view_->hoveredObject, nullptr) << "an immovable item is not highlighted";
    EXPECT_EQ(GetHoverObject(), nullptr);

    // In war mode the mobile under the pointer is, never the player.
    g_player->warMode = 1;
    MoveTo(1100, 210, 150);
    EXPECT_EQ(view_->highlightedMobile, mobile);
    EXPECT_EQ(GetHoverMobile(), mobile);
    // The player is passed over even in war mode, and moving onto it also ends the highlight of
    // the mobile before.
    MoveTo(1133, 310, 250);
    EXPECT_EQ(view_->highlightedMobile, nullptr);
    MoveTo(1166, 210, 150);
    EXPECT_EQ(view_->highlightedMobile, mobile);
    // A highlighted mobile that goes is forgotten, not used.
    mobile->Release();
    // Already empty before the next frame runs, so a drawing between the two does not reach a
    // deleted mobile.
    EXPECT_EQ(GetHoverMobile(), nullptr);
    MoveTo(1200, 600, 400);
    EXPECT_EQ(view_->highlightedMobile, nullptr);
}

TEST_F(MapGumpTest, TheHoverWaitsForThePropertiesOfImmovableItemsOnlyWhenTheirGraphicHasThem) {
    // An immovable item counts for the property window when its graphic is one of the listed kinds.
    struct Case {
        const char* what;
        uint16_t graphic;
        bool waits;
    };
    const Case cases[] = {
        {"a sign (0x0BD2)", 0x0BD2, true},
        {"the last of the 0x3E4A-0x3E55 run", 0x3E55, true},
        {"0x1F29", 0x1F29, true},
        {"an anvil (0x0FAF)", 0x0FAF, false},
        {"just past the 0x0BA3-0x0C0E run", 0x0C0F, false},
    };
    SetCharacterListFlags(0x28);
    uint32_t serial = kItemBit | 0xD0;
    uint32_t at = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raised before use, so that each case has its own serial and the waiting serial shows
        // which item it belongs to.
        ++serial;
        CItem* item = MakeItem(serial, c.graphic, 1001, 1000, 0, false);
        g_spots.clear();
        Put(item, 100, 100, 140, 140);
        ResetItemPropState();
        // Off the spot first, so that the next move enters the item afresh.
        MoveTo(at += 33, 600, 400);
        MoveTo(at += 33, 110, 110);
        uint32_t shown = 0;
        uint32_t preparing = 0;
        GetItemPropSerials(&shown, &preparing);
        EXPECT_EQ(preparing, c.waits ? serial : 0u);
        EXPECT_EQ(view_->hoveredObject, nullptr) << "an immovable item is never highlighted";
    }
    g_spots.clear();
    ResetItemPropState();
    SetCharacterListFlags(0);
}

TEST_F(MapGumpTest, AWarModeRequestDropsTheHighlightedMobileAndRedrawsIt) {
    CMobile* mobile = MakeMobile(0xE8, 1002, 1000);
    Put(mobile, 200, 100, 240, 180);
    // Screen rectangles are kept in world view coordinates with ViewCorner added. The dirty
    // rectangle below has it taken off again, which gives left 200 and top 100.
    mobile->screenRect = WorldRect{ViewCorner.x + 200, ViewCorner.y + 100, ViewCorner.x + 240,
                                   ViewCorner.y + 180};
    g_player->warMode = 1;
    MoveTo(1000, 210, 150);
    ASSERT_EQ(view_->highlightedMobile, mobile);
    // Empties the list that the highlighting itself filled, so the one rectangle counted later
    // comes from SetWarMode.
    DrawWorldDirtyRects();
    ASSERT_EQ(GetDirtyRectCount(), 0);
    SetWarMode(0);
    EXPECT_EQ(view_->highlightedMobile, nullptr);
    EXPECT_EQ(GetHoverMobile(), nullptr);
    ASSERT_EQ(GetDirtyRectCount(), 1) << "the mobile is drawn again in its own hue";
    EXPECT_EQ(GetDirtyRect(0).left, 200);
    EXPECT_EQ(GetDirtyRect(0).top, 100);
    // A highlighted mobile that is gone is only forgotten.
    MoveTo(1100, 210, 150);
    // The highlight is back although war mode was asked to end: SetWarMode sends a request, and
    // the player's own warMode is still set here.
    ASSERT_EQ(view_->highlightedMobile, mobile);
    mobile->Release();
    SetWarMode(1);
    EXPECT_EQ(view_->highlightedMobile, nullptr);
    ResetWarModeState();
}

TEST_F(MapGumpTest, AChangeOfHighlightListsTheOldAndTheNewObjectForRedrawing) {
    CItem* coins = MakeItem(kItemBit | 0xF1, 0x0EED, 1001, 1000, 0, true);
    CItem* gem = MakeItem(kItemBit | 0xF2, 0x0F10, 1002, 1000, 0, true);
    ASSERT_TRUE(coins->placed != 0 && gem->placed != 0);
    Put(coins, 100, 100, 140, 140);
    Put(gem, 200, 100, 240, 140);
    // Tests the item's top left corner, moved from world view to screen coordinates, against each
    // dirty rectangle. The right and bottom edges count as outside.
    auto dirtyCovers = [](const CDrawItem& item) {
        int32_t left = item.screenRect.left - ViewCorner.x;
        int32_t top = item.screenRect.top - ViewCorner.y;
        for (int i = 0; i < GetDirtyRectCount(); ++i) {
            const ClipRect r = GetDirtyRect(i);
            if (r.left <= left && r.top <= top && r.right > left && r.bottom > top) return true;
        }
        return false;
    };
    coins->screenRect = WorldRect{ViewCorner.x + 10, ViewCorner.y + 10, ViewCorner.x + 30,
                                  ViewCorner.y + 30};
    gem->screenRect = WorldRect{ViewCorner.x + 300, ViewCorner.y + 200, ViewCorner.x + 320,
                                ViewCorner.y + 230};
    MoveTo(1000, 110, 110);
    // Clears what the first highlight listed. The two checks after it make sure that the next move
    // starts with no rectangle and no full redraw pending.
    DrawWorldDirtyRects();
    ASSERT_EQ(GetDirtyRectCount(), 0);
    ASSERT_FALSE(IsWorldViewInvalidated());
    // One move takes the highlight from the coins to the gem, so both places have to be drawn
    // again: the old one in its own hue, the new one highlighted.
    MoveTo(1033, 210, 110);
    EXPECT_TRUE(dirtyCovers(*coins));
    EXPECT_TRUE(dirtyCovers(*gem));
}

TEST_F(MapGumpTest, TheWorldViewIsHitOnlyBetweenWorldEntryAndLogout) {
    EXPECT_STREQ(view_->kindName, "map gump");
    EXPECT_TRUE(view_->HitTest(0, 0));
    EXPECT_TRUE(view_->HitTest(639, 479));
    EXPECT_FALSE(view_->HitTest(640, 10));
    EXPECT_FALSE(view_->HitTest(-1, 10));
    HideWorldViewGump();
    EXPECT_FALSE(view_->HitTest(10, 10));
    CItem* item = MakeItem(kItemBit | 0x99, 0x0EED, 1001, 1000, 0, false);
    // The item fills the whole view, so a press that still reached the hidden view would find it
    // and send a look.
    Put(item, 0, 0, 640, 480);
    LeftDown(1000, 10, 10);
    LeftUp(1010, 10, 10);
    Frame(2000);
    EXPECT_TRUE(sent_.packets.empty());
    ShowWorldViewGump();
    EXPECT_TRUE(view_->HitTest(10, 10));
    EXPECT_FALSE(view_->CloseWithAll());
}

TEST_F(MapGumpTest, TheGameAreaBordersComeWithTheWorldViewOnlyWhileTheWindowMayBeResized) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // The borders are made together with the view, so the fixture's view is deleted and a new
        // one created under each answer. view_ points to a deleted gump from here on and must not
        // be used in this test.
        while (TopGumpList != nullptr)
            delete TopGumpList;
        GetGameWindowBoundary().allowWindowResize.StandIn(allowed ? [] { return true; }
                                                                  : [] { return false; });
        CreateWorldViewGump();
        ASSERT_NE(GetWorldViewGump(), nullptr);
        // In the first round each entry must be null, in the second each must hold a border.
        for (GameAreaEdgeGump* edge : GameAreaEdges)
            EXPECT_EQ(edge != nullptr, allowed);
    }
}

}  // namespace
