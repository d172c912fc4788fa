// The container window over the sample install's art: its surfaces and sounds, picking items by pixel,
// the pictures it draws, the click and drag timing on an injected clock, drops and the item area, the
// content list, closing (backpack, corpse, bank box), released objects, art 9's light and the opener.
#include "server_windows/container_gump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/call_report.h"
#include "container_data.h"
#include "frame/boundary_wiring.h"
#include "gump_fixture.h"
#include "game_windows/radar_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "net/handlers/mobile_handlers.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "render/text/gump_art.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/cell_grid.h"
#include "world/container.h"
#include "world/drag_record.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace {

using namespace GumpTest;
using TestSupport::Bytes;

// The player's serial lacks the 0x40000000 bit that the item serials below carry; that bit is what
// tells an item from a mobile.
constexpr uint32_t kPlayer = 0x00000ABC;
constexpr uint32_t kPack = 0x40000100;
constexpr uint16_t kPackGraphic = 0x0E75;
constexpr uint16_t kPouch = SampleData::kPouchGraphic;
constexpr uint16_t kStone = 0x12;  // stackable, 20 x 30
constexpr uint16_t kCoins = 3821;
constexpr uint16_t kPost = 0x11;  // 64 x 96

/// The picture hashes that were looked at (FNV-1a over the frame's pixels, low byte first).
constexpr uint64_t kExpectedPackHash = 0x43E5CA97DAA3B5E9ULL;
// Each hash covers the whole frame, so a change of a single pixel anywhere in it fails the test.
// The pixel checks made before it help to tell which picture changed.
constexpr uint64_t kExpectedBoardHash = 0xA031D959CF3DE21FULL;

// SetUp puts this back to 0, so tests can write absolute times in milliseconds.
uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

std::vector<CallReport> g_calls;
void Record(const CallReport& call) { g_calls.push_back(call); }
std::vector<int32_t> g_sounds;

// Takes the place of the connection: whatever the windows send is kept here for the tests to read.
class Catcher : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    // The bytes are copied, because the sender's buffer need not outlive the call. Each call
    // counts as one packet, so its first byte can be read as the id. True tells the sender that
    // the bytes were accepted.
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

/// The picture of the item in hand, as the drag gump is to the container window.
class CarriedPicture : public CGump {
public:
    CarriedPicture(int w, int h) : CGump(0, 0, 0, nullptr, 0, w, h) {}
    bool IsDragGump() const override { return true; }
};

// Builds the expected 15-byte drop request: id, item, x, y, z, a fixed 0xFF and the target. The
// target is a container's serial, or a stack's when the item is to join it.
Bytes DropBytes(uint32_t item, uint16_t x, uint16_t y, int8_t z, uint32_t target) {
    Bytes b = {0x08};
    TestSupport::Put32(b, item);
    TestSupport::Put16(b, x);
    TestSupport::Put16(b, y);
    b.push_back(static_cast<uint8_t>(z));
    b.push_back(0xFF);
    TestSupport::Put32(b, target);
    return b;
}

// Each test gets a fresh world with a player wearing a backpack. Time, sounds and outgoing packets
// are all led into globals or members the tests can read, and TearDown puts the shared settings
// back for the next suite.
class ContainerGump : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("container gump"));
        g_calls.clear();
        g_sounds.clear();
        g_now = 0;
        SetCallReportObserver(Record);
        Platform::SetClockOverride(&kClock);
        // The old target is kept for TearDown, since packets_ dies with the fixture and the global
        // pointer must not outlast it.
        savedTarget_ = GetMainPacketTarget();
        SetMainPacketTarget(&packets_);
        GetWorldBoundary().Reset();
        SetEffectiveUpdateRangeSource(nullptr);
        ResetCellGrid();
        ResetWorldLists();
        // The tile records have to exist before Tile edits them; it stops with a failure when a
        // record is missing.
        AllocTileData();
        ClearDragRecord();
        Tile(kPackGraphic, kTileFlagContainer);
        Tile(kPouch, kTileFlagContainer);
        Tile(kStone, kTileFlagStackable);
        Tile(kCoins, kTileFlagStackable);
        // The player comes first because the backpack is then equipped on g_player. Layer 21 is
        // what makes it the player's own backpack.
        CreatePlayerObject(kPlayer);
        CItem* pack = CreateWornItem(kPack, kPackGraphic, 0);
        ASSERT_TRUE(CMobile::Equip(pack, g_player, 21));
        WireContainerWindows();
        // The sound number is written down instead of being played, so a test can check which
        // sounds came and in what order.
        GetGumpBoundary().playSoundEffect.StandIn([](int32_t sound) { g_sounds.push_back(sound); });
        // The flicker threshold is shared by all container windows and outlives them, so a test
        // that changed it would otherwise shift the ticks of a later one.
        CContainerGump::ResetAnimationThreshold();
        // Without cascading, the opener puts a window at its fixed place, which a test can state
        // outright. The cascade is switched on only where it is tested.
        OffsetGumps = false;
    }
    void TearDown() override {
        screen_.Close();
        // The lists are checked while the test's objects are still in them; after the world is
        // torn down there would be nothing left to check.
        EXPECT_EQ(TestSupport::CheckWorldLists(), "");
        TestSupport::TearDownWorld();
        FreeTileData();
        ClearDragRecord();
        SetMainPacketTarget(savedTarget_);
        Platform::SetClockOverride(nullptr);
        SetCallReportObserver(nullptr);
        CContainerGump::SetAnimationRandom(nullptr);
        OffsetGumps = true;
        BackpackStyle = 0;
    }
    // Replaces the flags and the layer whole, so a second call for the same graphic drops the
    // flags set earlier. A test that changes one flag has to pass the others again.
    static void Tile(uint16_t graphic, uint64_t flags, uint8_t layer = 0) {
        StaticTileRecord* record = EditStaticTileRecord(graphic);
        ASSERT_NE(record, nullptr);
        record->flags = flags;
        record->layer = layer;
    }
    // Goes the way an item added to a container goes, so a window already open on the container
    // redraws, and may move the item inside its area. Tests that need exact positions therefore
    // put their items in before opening the window.
    static CItem* Put(uint32_t serial, uint16_t graphic, int16_t x, int16_t y, uint16_t amount = 1,
                      uint16_t hue = 0, uint32_t container = kPack) {
        CItem* item = AddObjectToContainer(serial, graphic, 0, amount, x, y, container, hue);
        EXPECT_NE(item, nullptr);
        return item;
    }
    // Looked up by serial on each call, so no test holds a pointer to a backpack that has gone.
    // The cast relies on the object with this serial being a container, which SetUp provides.
    static CContainer* Pack() { return static_cast<CContainer*>(FindObjBySerial(kPack)); }
    /// The backpack's window at (100, 50), attached on top.
    CContainerGump* Open(int32_t art = SampleData::kBackpackArt, uint32_t container = kPack) {
        int w = 0;
        int h = 0;
        // The window takes the size of its art. It is built directly and not through the opener,
        // so its place is known and neither the cascade nor the backpack style has a say.
        GetGumpArtSize(art, &w, &h);
        auto* window = new CContainerGump(100, 50, nullptr, FindObjBySerial(container), 1, w, h, art, false);
        CGump::Attach(window, nullptr);
        return window;
    }
    // Fills in the drag record only and makes no picture gump. A drop then reckons with a 40 x 40
    // item unless a test attaches a CarriedPicture as well.
    void Carry(uint32_t serial, uint16_t graphic, uint16_t hue = 0) {
        g_dragRecord.active = true;
        g_dragRecord.serial = serial;
        g_dragRecord.graphic = graphic;
        g_dragRecord.hue = hue;
    }
    std::vector<uint16_t> Frame() {
        // The frame must be drawn before it is read, or the picture would be that of an earlier
        // state.
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }

    /// The number of requests of one id that went out.
    int SentWithId(uint8_t id) const {
        int n = 0;
        // An empty packet is ruled out before its first byte is read.
        for (const auto& packet : packets_.packets) n += !packet.empty() && packet[0] == id ? 1 : 0;
        return n;
    }

    Screen screen_;
    Catcher packets_;
    PacketSendTarget* savedTarget_ = nullptr;
};

TEST_F(ContainerGump, TheBackpackWindowHasItsPicturesButtonAndSounds) {
    CContainerGump* window = Open();
    EXPECT_STREQ(window->kindName, "container gump");
    EXPECT_TRUE(window->IsContainerGump());
    EXPECT_TRUE(window->AcceptsObjects());
    EXPECT_EQ(window->ContainerSerial(), kPack);
    EXPECT_EQ(Pack()->openWindow, window);
    // One surface holds the full picture and the other the small one shown when minimised. The
    // board further down has no small picture, and so has only one.
    ASSERT_EQ(window->surfaces.size(), 2u);
    EXPECT_EQ(window->height, SampleData::kBackpackHeight);
    EXPECT_EQ(window->minimizedWidth, SampleData::kBackpackMinimizedSize);
    ASSERT_NE(window->firstChild, nullptr) << "the minimise button";
    EXPECT_EQ(window->firstChild->x, 103);
    EXPECT_EQ(window->firstChild->y, 161);
    EXPECT_EQ(window->firstChild->width, 20);
    EXPECT_EQ(window->firstChild->height, 19);
    // Opening makes exactly one sound. The second number is added only when the window is deleted,
    // and it comes even though the window is minimised by then.
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{72}));
    // The hit test follows the picture: a cut corner misses, the leather hits.
    EXPECT_FALSE(window->HitTest(1, 1));
    EXPECT_TRUE(window->HitTest(100, 100));
    // The width itself is the first column outside, since columns run from 0 to width - 1.
    EXPECT_FALSE(window->HitTest(SampleData::kBackpackWidth, 100));
    // The button minimises: the small picture alone then takes the pointer.
    window->firstChild->OnLeftDown(2, 2);
    // Both points are in the button's own coordinates. It acts on the release, and the window must
    // survive that, which is checked before its fields are read.
    window->firstChild->OnLeftUp(2, 2);
    ASSERT_TRUE(IsValidObject(window));
    EXPECT_NE(window->minimized, 0);
    EXPECT_TRUE(window->HitTest(20, 20));
    EXPECT_FALSE(window->HitTest(100, 100));
    delete window;
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{72, 88}));

    // Art 2330 stands 20 lower in a window 20 higher; a board has no minimise button.
    auto* board = new CContainerGump(0, 0, nullptr, Pack(), 1, 282, 230, SampleData::kCheckerBoardArt, false);
    EXPECT_EQ(board->backgroundOffset, 20);
    // The height passed in is 230, and the 20 pixels by which the art is lowered are added to it:
    // 250.
    EXPECT_EQ(board->height, 250);
    EXPECT_EQ(board->surfaces.size(), 1u);
    EXPECT_EQ(board->firstChild, nullptr);
    delete board;
}

TEST_F(ContainerGump, EachBackgroundPlaysItsOpeningAndClosingSound) {
    // A 0 stands for no sound. The art 9 window below shows that such a number is not passed on to
    // the player of sounds at all.
    const struct {
        int32_t art;
        int32_t open;
        int32_t close;
    } cases[] = {{60, 72, 88},  {259, 72, 88}, {63, 79, 88}, {62, 47, 46},      {261, 47, 46},
                 {270, 47, 46}, {66, 45, 44},  {79, 45, 44}, {10851, 391, 457}, {9, 0, 0},
                 {264, 79, 88}, {267, 45, 44}, {80, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.art);
        EXPECT_EQ(ContainerOpenSound(c.art), c.open);
        EXPECT_EQ(ContainerCloseSound(c.art), c.close);
    }
    g_sounds.clear();
    // Opens and closes in one line, so both the opening and the closing sound would have been
    // recorded.
    delete Open(SampleData::kPlainBoxArt);
    EXPECT_TRUE(g_sounds.empty()) << "art 9 is silent";
}

TEST_F(ContainerGump, ItemsArePickedByTheirPixelsTopmostFirstAndAPilesCopyCounts) {
    // The stone (20 x 30 with a sloping transparent left edge and holes) under the pouch (30 x 24).
    Tile(kPost, 0x400000, 11);  // worn on layer 11: not shown, not hit
    Put(0x40000204, kPost, 150, 100);
    CItem* stone = Put(0x40000201, kStone, 60, 80);
    CItem* pouch = Put(0x40000202, kPouch, 70, 90);  // newer: before the stone in the list, on top
    // An amount above 1 on a stackable tile makes this a pile, drawn and hit as two copies 5
    // pixels apart.
    CItem* pile = Put(0x40000203, kStone, 120, 80, 5);
    CContainerGump* window = Open();
    // New items go to the front of the list, and picking walks it from there, so the item put in
    // last is on top.
    ASSERT_EQ(Pack()->firstContent, pile);
    // Points are in window coordinates. (135, 112) lies 32 rows below the pile's top, past its
    // 30-pixel picture, but the second copy starts at (125, 85) and is hit at (10, 27). (76, 100)
    // lies inside both pouch and stone, so only the order decides.
    const struct {
        int x, y;
        CItem* item;
        const char* why;
    } cases[] = {
        {76, 100, pouch, "the overlap goes to the pouch, the first in the list"},
        {77, 82, stone, "the stone above the pouch"},
        {60, 100, nullptr, "the stone's transparent edge"},
        {60 + 10, 80 + 5, nullptr, "a zero pixel inside the stone's runs"},
        {60 + 10, 80 + 6, stone, "beside it"},
        {135, 112, pile, "the pile's second copy, 5 right and down"},
        {121 + 10, 81, pile, "the pile's own picture"},
        {150 + 5, 100 + 25, nullptr, "a worn-only picture never shows"},
        {-1, 90, nullptr, "outside the window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(window->ItemAt(c.x, c.y), c.item);
    }
}

TEST_F(ContainerGump, TheBackpackAndTheBoardDrawTheirItemsAsTheyWereSeen) {
    Put(0x40000201, kStone, 60, 80);
    Put(0x40000202, kPouch, 70, 90, 1, 90);  // hue 90: hue row 89
    Put(0x40000203, kStone, 120, 80, 5);     // a pile
    Put(0x40000204, kCoins, 60, 140, 1);     // coins by amount: 1, 3, 6
    Put(0x40000205, kCoins, 90, 140, 3);
    Put(0x40000206, kCoins, 130, 140, 6);
    Put(0x40000207, kPouch, 140, 70)->drawHue = 60001;   // above 60000: hue row 1
    CItem* hovered = Put(0x40000208, kPouch, 150, 105);  // the highlight: hue row 53
    CContainerGump* window = Open();
    CGump::MoveTo(window, 40, 30, true, nullptr, false);
    // The pointer is given in window coordinates, so moving the window beforehand makes no
    // difference. Offset (15, 14) is an opaque spot of the pouch.
    window->OnMouseOver(hovered->x + 15, hovered->y + 14);
    ASSERT_EQ(window->HoveredItem(), hovered);

    const std::vector<uint16_t> frame = Frame();
    WorldTest::SaveFramePpm(frame, "KZ_CONTAINER_PPM");
    // Adds the window's place to the point, so the checks below can use the items' own coordinates
    // in the window.
    const auto at = [&frame, window](int x, int y) {
        return frame[static_cast<size_t>(window->y + y) * kW + window->x + x];
    };
    EXPECT_EQ(at(100, 100), SampleData::kBackpackLeather);
    // The pouch's grey picture through its hue row at the grey's level (its red channel).
    const auto level = [](int x, int y) { return 10 + (x + y) % 12; };
    // At (15, 14) the grey level is 10 + 29 % 12 = 15, so hue 90 gives the colour at place 15 of
    // row 89.
    EXPECT_EQ(at(70 + 15, 90 + 14), GetHueColor(89, level(15, 14)));
    EXPECT_EQ(at(140 + 15, 70 + 14), GetHueColor(1, level(15, 14)));
    // This pouch has no hue of its own, so row 53 can only come from the pointer being over it.
    EXPECT_EQ(at(150 + 15, 105 + 14), GetHueColor(53, level(15, 14)));
    // Coins by amount: the sixth coin of six, where one and three show none; the third of three.
    const uint16_t gold = SampleData::ContainerRgb(31, 23, 2);
    // All three lie on the same row, so the same offset can be compared: x + 25 is gold for six
    // coins and leather for one and three, while three coins do reach x + 13.
    EXPECT_EQ(at(130 + 25, 140 + 8), gold);
    EXPECT_EQ(at(60 + 25, 140 + 8), SampleData::kBackpackLeather);
    EXPECT_EQ(at(90 + 25, 140 + 8), SampleData::kBackpackLeather);
    EXPECT_EQ(at(90 + 13, 140 + 8), gold);
    const uint64_t hash = HashFrame(frame);
    // A failure prints the new hash in hexadecimal, ready to be compared with the constant once
    // the picture has been looked at.
    EXPECT_EQ(hash, kExpectedPackHash) << "backpack hash 0x" << std::hex << hash;
    // Closing the window also empties the backpack, so the board starts without the pouches,
    // stones and coins above.
    delete window;

    // The board: items as gump art (graphic - 11369), the board 20 pixels down.
    Put(0x40000301, SampleData::kBoardPieceGraphic, 30, 40);
    auto* board =
        new CContainerGump(300, 200, nullptr, Pack(), 1, 282, 230, SampleData::kCheckerBoardArt, false);
    CGump::Attach(board, nullptr);
    const std::vector<uint16_t> boardFrame = Frame();
    WorldTest::SaveFramePpm(boardFrame, "KZ_CONTAINER_BOARD_PPM");
    const auto atBoard = [&boardFrame](int x, int y) {
        return boardFrame[static_cast<size_t>(200 + y) * kW + 300 + x];
    };
    // Row 25 is five pixels into the board, whose picture starts at 20; 30 pixels lower the next
    // square has the other colour.
    EXPECT_EQ(atBoard(5, 25), SampleData::kBoardLight);
    EXPECT_EQ(atBoard(5, 55), SampleData::kBoardDark);
    // The 20 pixels shift the board's picture only. The piece stands at its own (30, 40) in the
    // window, and picking uses that same place.
    EXPECT_EQ(atBoard(30 + 10, 40 + 5), SampleData::kBoardPieceColour);
    EXPECT_EQ(board->ItemAt(30 + 10, 40 + 5), FindObjBySerial(0x40000301));
    EXPECT_EQ(board->ItemAt(30, 40), nullptr) << "the piece's transparent corner";
    const uint64_t boardHash = HashFrame(boardFrame);
    EXPECT_EQ(boardHash, kExpectedBoardHash) << "board hash 0x" << std::hex << boardHash;
}

TEST_F(ContainerGump, HueRowsFollowTheHueAndTheItemsTile) {
    const struct {
        bool partial;  // the pouch's tile data has the partial-hue flag
        uint16_t drawHue;
        int row;
        const char* why;
    } cases[] = {
        {false, 33, 32, "hue - 1"},
        {false, 60001, 1, "above 60000"},
        {true, 0x8022, 33, "a partial hue keeps the hue number only"},
        {false, 0x8022, 0, "a full hue takes the whole word: past the table, its first row"},
    };
    // For the partial hue, 0x8022 is cut to 0x22 = 34, and 34 - 1 gives row 33. Taken whole it is
    // 32802, which is past the table but not above 60000, so it falls to row 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Tile(kPouch, kTileFlagContainer | (c.partial ? kTileFlagPartialHue : 0));
        // The hue is set while no window is open, so the window opened next paints with it from
        // the start. The serial can be used again in each case because closing the window releases
        // the pouch.
        Put(0x40000401, kPouch, 60, 80)->drawHue = c.drawHue;
        CContainerGump* window = Open();
        // The pouch is grey (red level 10 + (x + y) % 12): partial and full hues both colour it.
        EXPECT_EQ(window->surfaces[0].surface->At(60 + 15, 80 + 14), GetHueColor(c.row, 10 + (15 + 14) % 12));
        delete window;  // and the pouch with the backpack's contents
    }
}

TEST_F(ContainerGump, AMobileWithHueBit4000IsDrawnPlainEvenWhenHovered) {
    // On the board, where pieces are gump art: a mobile (a serial without the item bit) as a piece, its hue
    // marked to stay plain.
    Put(0x00000301, SampleData::kBoardPieceGraphic, 30, 40)->drawHue = 0x4000 | 33;
    auto* board = new CContainerGump(300, 200, nullptr, Pack(), 1, SampleData::kBoardWidth, 230,
                                     SampleData::kCheckerBoardArt, false);
    CGump::Attach(board, nullptr);
    // Under the mark lies the ordinary hue 33, which would have recoloured the piece, so an
    // unchanged colour shows that the mark wins.
    EXPECT_EQ(board->surfaces[0].surface->At(30 + 10, 40 + 5), SampleData::kBoardPieceColour);
    board->OnMouseOver(30 + 10, 40 + 5);
    // Without this check the last comparison could pass merely because the pointer had missed the
    // piece.
    ASSERT_NE(board->HoveredItem(), nullptr);
    EXPECT_EQ(board->surfaces[0].surface->At(30 + 10, 40 + 5), SampleData::kBoardPieceColour)
        << "no highlight either";
    delete board;
}

// ---- Clicks on the injected clock ----

struct ClickStep {
    char kind;  // d down, u up, m move by (dx, 0), h the click timer, l mouse leave
    // An absolute time on the injected clock, in milliseconds, set before the step's event is
    // sent. Each case starts again near 0 with a new window.
    uint32_t at;
    int dx = 0;
};

TEST_F(ContainerGump, ClicksWaitForTheDoubleClickTimeAndHeldPressesDrag) {
    // The limit is passed only above 500, so 500 does nothing and 501 acts. A second press within
    // it turns the pending look into a use: pressed at 0 and 300, the hover at 900 finds no click
    // left. A held press becomes a pick-up by time, by distance, or by leaving the window.
    const struct {
        const char* name;
        std::vector<ClickStep> steps;
        int looks;
        int uses;
        int pickUps;
    } cases[] = {
        {"a click looks once the time has passed", {{'d', 0}, {'u', 0}, {'h', 500}}, 0, 0, 0},
        {"...at 501", {{'d', 0}, {'u', 0}, {'h', 500}, {'h', 501}}, 1, 0, 0},
        {"a second press within the time uses",
         {{'d', 0}, {'u', 10}, {'d', 300}, {'u', 310}, {'h', 900}},
         0,
         1,
         0},
        {"held still: the pick-up at 501", {{'d', 0}, {'h', 500}}, 0, 0, 0},
        {"...held to 501", {{'d', 0}, {'h', 500}, {'h', 501}, {'u', 600}, {'h', 1200}}, 0, 0, 1},
        {"a 5-pixel move drags at once", {{'d', 0}, {'m', 10, 5}, {'u', 20}, {'h', 900}}, 0, 0, 1},
        {"a 4-pixel move does not", {{'d', 0}, {'m', 10, 4}, {'u', 20}}, 0, 0, 0},
        {"...and looks later", {{'d', 0}, {'m', 10, 4}, {'u', 20}, {'h', 501}}, 1, 0, 0},
        {"leaving with a pending click looks at once", {{'d', 0}, {'u', 10}, {'l', 20}, {'h', 900}}, 1, 0, 0},
        {"leaving while held picks up", {{'d', 0}, {'l', 20}}, 0, 0, 1},
    };
    const int px = 70 + 15;
    const int py = 90 + 14;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        packets_.packets.clear();
        ClearDragRecord();  // the case before may have picked the pouch up
        Put(0x40000501, kPouch, 70, 90);  // closing the last window forgot the contents
        CContainerGump* window = Open();
        // The pointer has to be over the pouch first, as it would be in play, so that the press
        // has an item to act on.
        window->OnMouseOver(px, py);
        for (const ClickStep& step : c.steps) {
            g_now = step.at;
            switch (step.kind) {
                case 'd':
                    window->OnLeftDown(px, py);
                    break;
                case 'u':
                    window->OnLeftUp(px, py);
                    break;
                case 'm':
                    // The distance is taken from the press point, not from the last step. 5 pixels
                    // start a drag, 4 leave the press a click.
                    window->OnMouseMove(px + step.dx, py);
                    break;
                case 'h':
                    window->OnHover();
                    break;
                case 'l':
                    window->OnMouseLeave();
                    break;
            }
        }
        int looks = 0;
        // Looks are compared byte for byte, id 0x09 and then the pouch's serial, so a look at
        // another object would not be counted. Uses and pick-ups are counted by id alone.
        for (const Bytes& p : packets_.packets)
            if (p == Bytes{0x09, 0x40, 0x00, 0x05, 0x01}) ++looks;
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(SentWithId(0x06), c.uses);
        EXPECT_EQ(SentWithId(0x07), c.pickUps);
        delete window;
    }
}

TEST_F(ContainerGump, AnEmptySpotMovesTheWindowAndDeadPlayersNeitherUseNorLift) {
    CItem* pouch = Put(0x40000501, kPouch, 70, 90);
    CContainerGump* window = Open();
    // A press on bare leather has no item to lift, so the move drags the window: 10 right and 10
    // down, from (100, 50) to (110, 60).
    window->OnLeftDown(100, 60);
    window->OnMouseMove(110, 70);
    EXPECT_EQ(window->x, 110);
    EXPECT_EQ(window->y, 60);
    // The window has followed the pointer, so the release falls on the same window coordinates as
    // the press.
    window->OnLeftUp(100, 60);
    g_now = 600;
    window->OnHover();  // the click on nothing passes
    EXPECT_TRUE(packets_.packets.empty()) << "no pick-up";

    // The player is turned into a ghost only now, and the next line makes sure the graphic is
    // taken as one; otherwise the checks below would be about a living player.
    g_player->graphic = 402;  // a ghost
    ASSERT_TRUE(g_player->IsGhost());
    g_calls.clear();
    // Far beyond the earlier click, so the presses that follow cannot pair with it.
    g_now = 5000;
    window->OnLeftDown(pouch->x + 15, pouch->y + 14);
    window->OnLeftUp(pouch->x + 15, pouch->y + 14);
    window->OnLeftDown(pouch->x + 15, pouch->y + 14);
    window->OnLeftUp(pouch->x + 15, pouch->y + 14);
    // The double click above would be a use, and this press with its 10-pixel move a pick-up. Only
    // those two requests are ruled out; a look is not checked.
    window->OnLeftDown(pouch->x + 15, pouch->y + 14);
    window->OnMouseMove(pouch->x + 25, pouch->y + 14);
    EXPECT_EQ(SentWithId(0x06), 0) << "no use";
    EXPECT_EQ(SentWithId(0x07), 0) << "no pick-up";
}

TEST_F(ContainerGump, ABodyDragFollowsThePointerUntilTheReleaseAtAnySpeed) {
    // The pointer script goes through the pointer routing: a press on the leather, ten moves of 30 pixels
    // one frame apart (the window follows at the next frame's hover pass), then the release.
    const struct {
        const char* name;
        uint32_t frameMs;
    } cases[] = {
        {"a flick, 10 ms a frame", 10},
        {"a person's pace, 60 ms a frame (past the double-click time)", 60},
        {"a slow drag, 200 ms a frame", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Capture and button state live outside the windows, so they are cleared before each case
        // lest one case's press reach the next.
        ResetMouseInputState();
        CContainerGump* window = Open();
        ASSERT_TRUE(window->HitTest(100, 60));
        const int startX = window->x;
        const int startY = window->y;
        // The routing works in screen coordinates, so the press point is the window's place plus
        // (100, 60).
        int px = startX + 100;
        const int py = startY + 60;
        g_now = 1000;
        SetMousePosition(px, py);
        OnLeftMouseDown(px, py);
        for (int frame = 0; frame < 10; ++frame) {
            px += 30;
            SetMousePosition(px, py);
            g_now += c.frameMs;
            // The window moves in this pass and not when the position is set. Ten passes of 30
            // pixels give the 300 checked below, so the last move must not wait for the release.
            UpdateMouseHover();
        }
        OnLeftMouseUp(px, py);
        EXPECT_EQ(window->x, startX + 300);
        EXPECT_EQ(window->y, startY);
        // The release must give the capture back, or later pointer events would still go to this
        // window.
        EXPECT_EQ(GetMouseCaptureGump(), nullptr);
        EXPECT_TRUE(packets_.packets.empty()) << "nothing lifted, looked at or used";
        delete window;
    }
    ResetMouseInputState();
}

TEST_F(ContainerGump, TheBackpackMovesFromItsLidAndItsBodyWithTheRadarOpenOverIt) {
    // The Map button's small radar lies over the backpack's top-left corner; it must not take the presses
    // meant for the backpack beside it. A person's drag: 30 pixels a frame, 60 ms apart.
    const struct {
        const char* name;
        int x, y;  // the press, in the window
    } cases[] = {{"the lid", 115, 12}, {"the body", 60, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMouseInputState();
        CContainerGump* window = Open();
        // The opener reaches the radar through the boundary, so the real maker is connected for
        // this one call and taken away again straight after.
        GetGumpBoundary().createRadarGump.StandIn(CreateRadarGump);
        OpenGumpByArtId(5010);
        GetGumpBoundary().createRadarGump.StandIn(nullptr);
        CGump* radar = TopGumpList;
        ASSERT_NE(radar, nullptr);
        ASSERT_TRUE(radar->IsRadarGump());
        // The radar stays on top while it is laid over the backpack's corner, so the routing has
        // to ask it first and then pass the press on.
        radar->x = window->x;
        radar->y = window->y;
        ASSERT_TRUE(window->HitTest(c.x, c.y));
        const int startX = window->x;
        const int startY = window->y;
        int px = startX + c.x;
        int py = startY + c.y;
        g_now = 1000;
        SetMousePosition(px, py);
        OnLeftMouseDown(px, py);
        for (int frame = 0; frame < 5; ++frame) {
            px += 30;
            py += 10;
            SetMousePosition(px, py);
            g_now += 60;
            UpdateMouseHover();
        }
        OnLeftMouseUp(px, py);
        // Five frames of 30 right and 10 down: 150 and 50.
        EXPECT_EQ(window->x, startX + 150);
        EXPECT_EQ(window->y, startY + 50);
        EXPECT_EQ(GetMouseCaptureGump(), nullptr);
        delete radar;
        delete window;
    }
    ResetMouseInputState();
}

// ---- Drops and the item area ----

TEST_F(ContainerGump, DropsLandInsideTheItemAreaOrIntoAContainerOrOntoAStack) {
    CItem* pouch = Put(0x40000601, kPouch, 100, 120);
    CItem* stack = Put(0x40000602, kCoins, 60, 80, 10, 0);
    CContainerGump* window = Open();
    // The item area runs from (44, 65) to (186, 159), and the carried picture is centred on the
    // pointer. At (180, 60) a 40 x 40 picture would start at (160, 40); it is held to 186 - 40 =
    // 146 and to 65. At (65, 92) it fits as it is and starts at (45, 72).
    const struct {
        const char* name;
        uint16_t graphic;
        int w, h;  // the carried picture; 0: no picture (40 x 40)
        int x, y;
        bool sent;
        // A drop into the pouch sends 0xFFFF for both coordinates, as no place inside is chosen. A
        // drop onto the stack sends the stack's own position and serial.
        Bytes packet;
    } cases[] = {
        {"near the right edge: ends at the area's right edge, top raised to the area", kStone, 0, 0, 180, 60,
         true, DropBytes(0x40000700, 146, 65, 0, kPack)},
        {"far left and low: the area's left edge and bottom", kStone, 0, 0, 0, 300, true,
         DropBytes(0x40000700, 44, 159 - 40, 0, kPack)},
        {"on the pouch: into it", kStone, 40, 40, 115, 134, true,
         DropBytes(0x40000700, 0xFFFF, 0xFFFF, 0, pouch->serial)},
        {"on the pouch, too high for its 94-pixel area", kStone, 40, 100, 115, 134, false, {}},
        {"on coins with coins: onto the stack", kCoins, 0, 0, 65, 92, true,
         DropBytes(0x40000700, 60, 80, 0, stack->serial)},
        {"on coins with another graphic: beside them", kStone, 0, 0, 65, 92, true,
         DropBytes(0x40000700, 45, 72, 0, kPack)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        packets_.packets.clear();
        CarriedPicture* picture = nullptr;
        if (c.w != 0) {
            // The picture is attached before the drop, as the window takes the carried item's size
            // from it. At 100 high it exceeds the area's 159 - 65 = 94, and the drop is refused
            // even over the pouch.
            picture = new CarriedPicture(c.w, c.h);
            CGump::Attach(picture, nullptr);
        }
        Carry(0x40000700, c.graphic);
        // The result has to agree with what went out: true with exactly one packet, false with
        // none.
        EXPECT_EQ(window->DropDragged(c.x, c.y), c.sent);
        if (c.sent) {
            ASSERT_EQ(packets_.packets.size(), 1u);
            EXPECT_EQ(packets_.packets[0], c.packet);
        } else {
            EXPECT_TRUE(packets_.packets.empty());
        }
        // For the cases without a picture this is a null pointer, which delete accepts.
        delete picture;
    }
    // Nothing in hand: nothing sent. The other party's trade view takes nothing.
    packets_.packets.clear();
    ClearDragRecord();
    EXPECT_FALSE(window->DropDragged(100, 100));
    // The hand is filled again, so the refusal that follows can only come from the partner view.
    Carry(0x40000700, kStone);
    auto* owner = new SolidGump(0, 0, 10, 10, 1);
    CGump::Attach(owner, nullptr);
    window->SetOwningWindow(owner);
    window->SetPartnerView(true);
    EXPECT_FALSE(window->DropDragged(100, 100));
    EXPECT_TRUE(packets_.packets.empty());
}

TEST_F(ContainerGump, AnItemThatComesInIsMovedInsideTheItemArea) {
    CContainerGump* window = Open();
    // An item that comes in must lie strictly inside the area, so the edges count as outside: x
    // from 45 up to a right end of 185, y from 66 down to a bottom end of 158. A 30-pixel pouch at
    // 160 is therefore put at 185 - 30 = 155.
    const struct {
        int16_t x, y;
        int16_t placedX, placedY;
    } cases[] = {
        {44, 100, 45, 100},    // at the left edge: one inside
        {160, 100, 155, 100},  // 30 wide at 160 reaches 186: ends at 185
        {100, 65, 100, 66},    // at the top edge
        {100, 140, 100, 134},  // 24 high at 140 reaches 159: ends at 158
        {100, 100, 100, 100},  // inside: stays
    };
    // Each case needs a serial of its own, because the earlier pouches stay in the backpack.
    int serial = 0x40000801;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        const int before = window->redrawCount;
        CItem* item = Put(serial++, kPouch, c.x, c.y);
        EXPECT_EQ(item->x, c.placedX);
        EXPECT_EQ(item->y, c.placedY);
        // Moving the item must not cost a second redraw, so the count rises by one for corrected
        // and uncorrected items alike.
        EXPECT_EQ(window->redrawCount, before + 1);
    }
}

TEST_F(ContainerGump, AContentListRedrawsTheWindowOnce) {
    CContainerGump* window = Open();
    Put(0x40000901, kPouch, 100, 100);
    // Taken after the single pouch was added, since that already caused a redraw of its own.
    const int before = window->redrawCount;
    std::vector<TestSupport::ContentFields> records;
    for (uint32_t i = 0; i < 12; ++i)
        records.push_back({0x40000910 + i, kStone, 0, 1, static_cast<uint16_t>(50 + i * 5), 80, kPack, 0});
    const Bytes packet = TestSupport::ContainerContentsPacket(records);
    // The handler is found by the packet's first byte, as for a packet from the server, so the
    // test covers the registration too.
    GetPacketDispatchEntry(packet[0]).handler(TestSupport::View(packet));
    // One old item goes and twelve come in, yet the window is painted once, after the whole list.
    EXPECT_EQ(window->redrawCount, before + 1);
    EXPECT_EQ(Pack()->CountContents(), 12);
    EXPECT_EQ(FindObjBySerial(0x40000901), nullptr) << "the list replaces the contents";
}

// ---- Closing ----

TEST_F(ContainerGump, ClosingForgetsABackpacksContentsButKeepsACorpses) {
    Put(0x40000A01, kPouch, 100, 100);
    Put(0x40000A02, kStone, 60, 80, 3);
    CContainerGump* window = Open();
    // The right button's release closes and deletes the window, so the pointer is not used after
    // this line; the checks ask the gump list and the world instead.
    window->OnRightUp(10, 10);
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_EQ(Pack()->firstContent, nullptr);
    // A lookup that finds nothing shows that the pouch was released, not merely taken out of the
    // backpack.
    EXPECT_EQ(FindObjBySerial(0x40000A01), nullptr);
    EXPECT_EQ(Pack()->openWindow, nullptr);

    CItem* corpse = CreateObjectOfGraphic(0x40000B00, 0x2006, 0, 400);
    ASSERT_TRUE(corpse->IsCorpse());
    Put(0x40000B01, kPouch, 100, 100, 1, 0, corpse->serial);
    CContainerGump* corpseWindow = Open(SampleData::kPlainBoxArt, corpse->serial);
    delete corpseWindow;
    // The corpse's window was closed in the same way, so the difference lies in the container and
    // not in how the window went.
    EXPECT_NE(FindObjBySerial(0x40000B01), nullptr);
}

TEST_F(ContainerGump, TheBankBoxIsForgottenWithItsWindow) {
    CItem* bank = CreateWornItem(0x40000C00, kPackGraphic, 0);
    ASSERT_TRUE(CMobile::Equip(bank, g_player, 29));
    Put(0x40000C01, kPouch, 100, 100, 1, 0, 0x40000C00);
    CContainerGump* window = Open(SampleData::kBackpackArt, 0x40000C00);
    EXPECT_EQ(GetBankBoxWindow(), window);
    CContainerGump* pack = Open();
    // Opening another container window must not take the bank box's place in the record of its
    // window.
    EXPECT_EQ(GetBankBoxWindow(), window);
    delete window;
    EXPECT_EQ(GetBankBoxWindow(), nullptr);
    // The box itself is released, not just its contents, and its layer 29 on the player is
    // emptied, so the box has to come anew before it can be opened again.
    EXPECT_EQ(FindObjBySerial(0x40000C00), nullptr);
    EXPECT_EQ(g_player->GetEquipment(29), nullptr);
    EXPECT_TRUE(IsValidObject(pack));
}

TEST_F(ContainerGump, StepsAndThePlayersUpdateCloseTheBankBoxAndWindowsOutOfSight) {
    g_player->MoveTo(10, 10, 0);
    // Both pouches lie well within 18 tiles, so the farther window closes through the check made
    // on containers and not because its pouch left the world.
    g_player->updateRange = 18;
    SetViewCentre(10, 10, 0);
    CItem* bank = CreateWornItem(0x40000C00, kPackGraphic, 0);
    ASSERT_TRUE(CMobile::Equip(bank, g_player, 29));
    // The player stands at (10, 10), so this pouch is one tile away and the next one four.
    CItem* near = UpdateWorldObject(0x40000D00, kPouch, 0, 1, 11, 10, 0, 0, 0, 0, 0, 0, 0);
    CItem* far = UpdateWorldObject(0x40000D01, kPouch, 0, 1, 14, 10, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    CContainerGump* bankWindow = Open(SampleData::kBackpackArt, bank->serial);
    CContainerGump* pack = Open();
    CContainerGump* nearWindow = Open(SampleData::kBackpackArt, near->serial);
    CContainerGump* farWindow = Open(SampleData::kBackpackArt, far->serial);

    // A step that keeps the bank box: only the window of the pouch four tiles away goes.
    CloseUnseenContainerWindows(false);
    EXPECT_FALSE(IsValidObject(farWindow));
    EXPECT_TRUE(IsValidObject(nearWindow));
    EXPECT_TRUE(IsValidObject(pack)) << "the player's own backpack is always in sight";
    EXPECT_EQ(GetBankBoxWindow(), bankWindow);
    // A walk request closes the bank box first.
    CloseUnseenContainerWindows(true);
    EXPECT_EQ(GetBankBoxWindow(), nullptr);
    // Closing the bank box must not take along a window still within reach.
    EXPECT_TRUE(IsValidObject(nearWindow));

    // The player's update from the server closes a bank box opened again.
    bank = CreateWornItem(0x40000C02, kPackGraphic, 0);
    // The earlier box was released together with its window, so a new one is worn under a new
    // serial.
    ASSERT_TRUE(CMobile::Equip(bank, g_player, 29));
    Open(SampleData::kBackpackArt, bank->serial);
    ASSERT_NE(GetBankBoxWindow(), nullptr);
    // The position is unchanged, so it is the update itself that closes the bank box and not a
    // step away from it.
    UpdatePlayerFromServer(kPlayer, 400, 0, 0, 0, 10, 10, 0, 0, 0);
    EXPECT_EQ(GetBankBoxWindow(), nullptr);
    EXPECT_TRUE(IsValidObject(pack));
    // The world's step check reaches the windows through its boundary.
    ASSERT_NE(GetWorldBoundary().closeUnseenContainers.Owner(), nullptr);
}

TEST_F(ContainerGump, ReleasedObjectsAreNeverUsed) {
    CItem* pouch = Put(0x40000D01, kPouch, 70, 90);
    CContainerGump* window = Open();
    window->OnMouseOver(85, 104);
    window->OnLeftDown(85, 104);
    ASSERT_EQ(window->HoveredItem(), pouch);
    // The pouch goes in mid-press, with the pointer over it. The release and the hover pass after
    // the click time must then find no item and send nothing.
    pouch->Release();  // as a delete packet does
    EXPECT_EQ(window->HoveredItem(), nullptr);
    window->OnLeftUp(85, 104);
    g_now = 600;
    window->OnHover();
    window->OnMouseOver(85, 104);
    EXPECT_TRUE(packets_.packets.empty()) << "neither used nor picked up";
    // A window whose container is released closes with it.
    CItem* bag = Put(0x40000D02, kPouch, 100, 120);
    CContainerGump* bagWindow = Open(60, bag->serial);
    // The outer window has the bag under its pointer when the bag is released. It has to forget
    // the bag and stay open, while the bag's own window closes.
    window->OnMouseOver(115, 134);
    bag->Release();
    EXPECT_FALSE(IsValidObject(bagWindow));
    EXPECT_TRUE(IsValidObject(window));
}

TEST_F(ContainerGump, ThePlainBoxsLightFlickersAtTheSharedThreshold) {
    // The source of chance is fixed, so the next threshold is known beforehand. It is put back in
    // TearDown, because it is shared by all container windows.
    CContainerGump::SetAnimationRandom([] { return 27; });  // 5 + 27 % 20 = 12
    CContainerGump* window = Open(SampleData::kPlainBoxArt);
    const GumpSurface& surface = *window->surfaces[0].surface;
    EXPECT_EQ(surface.At(45 + 6, 30 + 15), SampleData::kFlameColours[0]) << "frame 0 from the start";
    // The first threshold is 20, so 19 ticks change nothing and the twentieth shows the next
    // frame. Only then is the new threshold of 12 drawn.
    for (int i = 0; i < 19; ++i)
        window->Tick();
    EXPECT_EQ(window->animationFrame, 0);
    window->Tick();
    EXPECT_EQ(window->animationFrame, 1);
    EXPECT_EQ(surface.At(45 + 6, 30 + 15), SampleData::kFlameColours[1]);
    EXPECT_EQ(CContainerGump::AnimationThreshold(), 12);
    // Twelve ticks reach the new threshold, and the frame goes from 1 back to 0: the light has two
    // frames.
    for (int i = 0; i < 12; ++i)
        window->Tick();
    EXPECT_EQ(window->animationFrame, 0);
    // Other arts have no light.
    CContainerGump* pack = Open();
    // Forty ticks are more than both thresholds used above, so a light on this art would have
    // changed its frame.
    for (int i = 0; i < 40; ++i)
        pack->Tick();
    EXPECT_EQ(pack->animationFrame, 0);
}

TEST_F(ContainerGump, TheOpenerPlacesRaisesAndStylesTheWindow) {
    CGump* first = OpenGumpByArtId(Pack(), 60, 0, 1, 0);
    ASSERT_NE(first, nullptr);
    // With the cascade off, the window is set 10 pixels from the screen's right edge and 10 from
    // its top.
    EXPECT_EQ(first->x, kW - SampleData::kBackpackWidth - 10);
    EXPECT_EQ(first->y, 10);
    EXPECT_EQ(TopGumpList, first);
    // Asked again: the same window, restored and on top.
    auto* other = new SolidGump(0, 0, 10, 10, 1);
    CGump::Attach(other, nullptr);
    first->Minimize();
    // An object has one container window at a time, so a second request returns the first window,
    // brought up over the other gump and no longer minimised.
    EXPECT_EQ(OpenGumpByArtId(Pack(), 60, 0, 1, 0), first);
    EXPECT_EQ(TopGumpList, first);
    EXPECT_EQ(first->minimized, 0);
    delete first;
    // Cascaded: 16 right and down of the last one each time.
    OffsetGumps = true;
    // Two separate containers are needed, since asking twice for one of them would only bring up
    // its first window.
    CItem* a = Put(0x40000E01, kPouch, 50, 70);
    CItem* b = Put(0x40000E02, kPouch, 90, 70);
    CGump* cascadedA = OpenGumpByArtId(a, 60, 0, 1, 0);
    CGump* cascadedB = OpenGumpByArtId(b, 60, 0, 1, 0);
    ASSERT_TRUE(cascadedA != nullptr && cascadedB != nullptr);
    // Only the distance between the two is checked, as the cascade goes on from wherever the last
    // window was placed.
    EXPECT_EQ(cascadedB->x - cascadedA->x, 16);
    EXPECT_EQ(cascadedB->y - cascadedA->y, 16);
    // The player's backpack in the chosen style.
    BackpackStyle = 2;
    // The first window was deleted above; had it stayed open it would have been returned
    // unchanged. Art 60 is asked for, and the style replaces it with 30560.
    CGump* styled = OpenGumpByArtId(Pack(), 60, 0, 1, 0);
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->artId, 30560);
    // Without the container flag an object's open window comes up; an object without one gets a plain
    // window, not a container window.
    EXPECT_EQ(OpenGumpByArtId(a, 62, 0, 0, 0), cascadedA);
    // A third pouch is used because the other two have windows already, which would be brought up
    // in place of a plain one.
    CItem* c = Put(0x40000E03, kPouch, 60, 70);
    CGump* plain = OpenGumpByArtId(c, 62, 0, 0, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsContainerGump());
    delete plain;
}

}  // namespace
