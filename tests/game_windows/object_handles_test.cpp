// Name plates: which objects get one, where they sit, their text and frame, the name reply, the mouse, and
// plates that outlive their objects or end in the middle of a walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game_windows/map_gump.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/object_handle_gump.h"
#include "gumps/context_menu.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/object_handles.h"
#include "net/feature_flags.h"
#include "net/handlers/world_object_handlers.h"
#include "net/packet_dispatch.h"
#include "plate_fixture.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "support/packet_bytes.h"
#include "world/container.h"
#include "world/drag_record.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world_frame_data.h"

namespace {

using PlateTest::PlateScreen;

// Both serials appear byte by byte in the expected packets below, high byte first: kItem as 40 00
// 01 00 and kMobile as 00 00 02 00. Changing either means changing those bytes too. Several tests
// also use the serials just after kItem.
constexpr uint32_t kItem = 0x40000100;
constexpr uint32_t kMobile = 0x00000200;

// The tests set up objects and the view, run ShowPlates, then look a plate up by serial with
// PlateOf. Objects, keys and view corner are only read when a pass runs, so a change to them shows
// after the next ObjectHandleTick.
class NamePlates : public PlateScreen {
protected:
    /// Holds Ctrl and Shift and runs the draw step's plate pass.
    void ShowPlates() {
        // The first argument is Ctrl and the second Shift; the two must be held together for
        // plates to appear.
        HoldKeys(true, true);
        ObjectHandleTick();
    }
    /// The plate's top-left corner in world view coordinates.
    static std::pair<int, int> ViewPosition(const CGump* plate) {
        // Plates keep screen coordinates. Taking off GameViewPos keeps the expected numbers free
        // of where the view sits: with the view at (80, 60), a plate at screen (239, 340) gives
        // (159, 280).
        return {plate->x - GameViewPos.x, plate->y - GameViewPos.y};
    }
    /// Screen point inside a plate.
    static std::pair<int, int> Inside(const CGump* plate) { return {plate->x + 20, plate->y + 10}; }
};

TEST_F(NamePlates, HoldingCtrlAndShiftMakesAtMostAHundredPlatesAndLettingGoRemovesThemAll) {
    // 150 objects are 50 more than the limit. Each rectangle is one pixel right of the last, from
    // 10..40 up to 159..189, so they all lie close together and only the limit can leave some out.
    for (uint32_t n = 0; n < 150; ++n)
        AddItem(kItem + n, 0x100, 10 + static_cast<int>(n), 100, 40 + static_cast<int>(n), 140);
    HoldKeys(true, false);
    ObjectHandleTick();
    EXPECT_EQ(GetObjectHandleCount(), 0u) << "Ctrl alone shows nothing";
    ShowPlates();
    EXPECT_EQ(GetObjectHandleCount(), 100u);
    int attached = 0;
    // Counts the plates in the gump list itself, so the handle counter is checked against what is
    // really attached.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) attached += gump->IsObjectHandleGump();
    EXPECT_EQ(attached, 100);
    // The gump tick's own pass finds nothing more to do.
    GumpTick();
    EXPECT_EQ(GetObjectHandleCount(), 100u);

    HoldKeys(true, false);
    ObjectHandleTick();
    EXPECT_EQ(GetObjectHandleCount(), 0u);
    EXPECT_EQ(TopGumpList, nullptr);
    // Covers all 150 items: those that had a plate must have lost their pointer to it, or they
    // would keep pointing at a deleted gump.
    for (CObj* object : objects_) EXPECT_EQ(static_cast<CItem*>(object)->namePlate, nullptr);
}

TEST_F(NamePlates, OnlyLooseVisibleDrawableObjectsInViewGetAPlate) {
    // The weight belongs to the tile record, so every item of graphic 0x200 becomes immovable.
    // Cases 2 and 3 share that graphic and differ only in the object flag.
    EditStaticTileRecord(0x200)->weight = 255;  // immovable
    struct Case {
        const char* what;
        uint32_t serial;
        bool plate;
    };
    std::vector<Case> cases;
    AddItem(kItem + 1, 0x100, 100, 100, 140, 140);
    cases.push_back({"a movable item", kItem + 1, true});
    AddItem(kItem + 2, 0x200, 150, 100, 190, 140);
    cases.push_back({"an immovable item", kItem + 2, false});
    AddItem(kItem + 3, 0x200, 200, 100, 240, 140)->objectFlags |= 0x20000000;
    cases.push_back({"an immovable item with the handle flag", kItem + 3, true});
    CItem* hidden = AddItem(kItem + 4, 0x100, 250, 100, 290, 140);
    hidden->statusFlags |= CItem::kStatusHidden;
    cases.push_back({"a hidden item", kItem + 4, false});
    CItem* inside = AddItem(kItem + 5, 0x100, 300, 100, 340, 140);
    // The container is the first item, which is itself in view and gets a plate; what is inside it
    // still gets none.
    inside->parent = static_cast<CItem*>(objects_.front());
    cases.push_back({"an item in a container", kItem + 5, false});
    AddItem(kItem + 6, 0, 350, 100, 390, 140);
    cases.push_back({"an item of graphic 0", kItem + 6, false});
    // Graphic 0 bars items only. The same graphic on a mobile still gives a plate.
    AddMobile(kMobile, 0, 1, 400, 100, 440, 180);
    cases.push_back({"a mobile of graphic 0", kMobile, true});
    AddItem(kItem + 7, 0x100, 700, 100, 740, 140);
    cases.push_back({"an item past the view's right edge", kItem + 7, false});
    // The rectangle ends exactly at x 640 and runs past y 480 in a 640 by 480 view. Partly visible
    // is enough, whereas the item before it starts at 700 and lies wholly outside.
    AddItem(kItem + 8, 0x100, 600, 460, 640, 500);
    cases.push_back({"an item touching the view's edges", kItem + 8, true});
    SetGameViewSize(640, 480);
    ShowPlates();
    for (const Case& c : cases) EXPECT_EQ(PlateOf(c.serial) != nullptr, c.plate) << c.what;
    // Only the item's own parent pointer was set, and the container was never told of it. The link
    // is taken back before the fixture tears the objects down.
    inside->parent = nullptr;
}

// The plate is centred on the rectangle and stands on its top edge. For 200..260 the centre is
// 230, less half of 142 gives x 159; the top 300 less the height 20 gives y 280.
TEST_F(NamePlates, APlateSitsCentredAboveItsObjectAndFollowsItemsEachFrame) {
    SetGameViewSize(640, 480);
    GameViewPos = GameViewPoint{80, 60};
    ViewCorner = WorldPoint{0, 0};
    CItem* item = AddItem(kItem, 0x100, 200, 300, 260, 380);
    ShowPlates();
    CObjectHandleGump* plate = PlateOf(kItem);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(ViewPosition(plate), std::make_pair(159, 280));
    EXPECT_EQ(plate->width, 142);
    EXPECT_EQ(plate->height, 20);
    EXPECT_EQ(item->namePlate, plate);

    // The view scrolls by (10, 4): the next frame moves the plate with the item.
    ViewCorner = WorldPoint{10, 4};
    ObjectHandleTick();
    EXPECT_EQ(ViewPosition(plate), std::make_pair(149, 276));

    // Under the pointer it stays where it is.
    const auto [px, py] = Inside(plate);
    // Moving the cursor is not enough: the tick goes by HoverGump, which UpdateMouseHover sets.
    // Without the hover, the corner going back to (0, 0) would return the plate to (159, 280).
    MoveCursorTo(px, py);
    UpdateMouseHover();
    ASSERT_EQ(HoverGump, plate);
    ViewCorner = WorldPoint{0, 0};
    ObjectHandleTick();
    EXPECT_EQ(ViewPosition(plate), std::make_pair(149, 276));
}

// Unlike an item's plate, a mobile's is not placed anew on each tick. Each step shifts the
// rectangle by 20 pixels, so a plate that follows goes from x 159 to 179 and then 199.
TEST_F(NamePlates, AMobilesPlateMovesWhenForcedOrWhenItsBodyChanges) {
    SetGameViewSize(640, 480);
    CMobile* mobile = AddMobile(kMobile, 400, 1, 200, 300, 260, 380);
    ShowPlates();
    CObjectHandleGump* plate = PlateOf(kMobile);
    ASSERT_NE(plate, nullptr);
    mobile->screenRect = WorldRect{220, 300, 280, 380};
    ObjectHandleTick();
    EXPECT_EQ(ViewPosition(plate), std::make_pair(159, 280)) << "not forced, same body";
    // The movement update forces it.
    GetWorldBoundary().placeNamePlate(*mobile, true);
    EXPECT_EQ(ViewPosition(plate), std::make_pair(179, 280));
    mobile->screenRect = WorldRect{240, 300, 300, 380};
    // Nothing forces the placing this time; the changed graphic alone makes the tick move the
    // plate.
    mobile->graphic = 401;
    ObjectHandleTick();
    EXPECT_EQ(ViewPosition(plate), std::make_pair(199, 280)) << "a new body";
}

TEST_F(NamePlates, AMobileIsAskedForItsNameAndTheReplyNamesItsPlate) {
    AddMobile(kMobile, 400, 6, 200, 300, 260, 380);
    AddItem(kItem, 0x100, 100, 300, 160, 380);
    ShowPlates();
    // Two plates were made but only one packet went out, so the item's plate asks for nothing. The
    // request is the id, the length 7 and the mobile's serial.
    ASSERT_EQ(packets_.packets.size(), 1u);
    EXPECT_EQ(packets_.packets[0], (std::vector<uint8_t>{0x98, 0x00, 0x07, 0x00, 0x00, 0x02, 0x00}));
    CObjectHandleGump* plate = PlateOf(kMobile);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->Text().empty());

    // The two zero bytes hold the place of the packet length, which Close fills in once the serial
    // and the 30-byte name field have been added.
    TestSupport::Bytes reply = {0x98, 0, 0};
    TestSupport::Put32(reply, kMobile);
    TestSupport::PutText(reply, "Orla", 30);
    HandleNameAnswerPacket(TestSupport::View(TestSupport::Close(reply)));
    EXPECT_EQ(plate->Text(), u"Orla");
    // A name for a serial without a plate changes nothing.
    TestSupport::Bytes other = {0x98, 0, 0};
    TestSupport::Put32(other, kMobile + 1);
    TestSupport::PutText(other, "Nobody", 30);
    HandleNameAnswerPacket(TestSupport::View(TestSupport::Close(other)));
    EXPECT_EQ(plate->Text(), u"Orla");

    // The mobile's frame is in its notoriety hue (6), the item's in hue 0: the sample's grey centre.
    const CObjectHandleGump* itemPlate = PlateOf(kItem);
    ASSERT_NE(itemPlate, nullptr);
    // The same frame pixel is compared on both plates. The mobile's must differ from the plain
    // band and must not be 0, so it was recoloured and not just left empty.
    const GumpSurface& plain = *itemPlate->surfaces[0].surface;
    const GumpSurface& hued = *plate->surfaces[0].surface;
    EXPECT_EQ(plain.At(5, 1), SampleData::kPlateBand);
    EXPECT_NE(hued.At(5, 1), SampleData::kPlateBand);
    EXPECT_NE(hued.At(5, 1), 0);
}

TEST_F(NamePlates, LongTextsAreCutWithThreeDotsWhileTooWideAndFiveCharactersOrMore) {
    AddItem(kItem, 0x100, 100, 300, 160, 380);
    ShowPlates();
    CObjectHandleGump* plate = PlateOf(kItem);
    ASSERT_NE(plate, nullptr);
    // The width is measured in the current font, which is global state, so font 1 is chosen for
    // the measurement and the former font put back.
    const auto widthInFont1 = [](const std::u16string& text) {
        const int saved = GetUnicodeFont();
        SetUnicodeFont(1);
        const int width = GetUnicodeTextWidth(text.c_str());
        SetUnicodeFont(saved);
        return width;
    };
    const std::u16string longName = u"Brother Aldous the Wandering Cartographer of the Northern Reaches";
    // Guards the test's own premise: a name that already fitted in 137 pixels, five less than the
    // plate's width of 142, would never be cut.
    ASSERT_GT(widthInFont1(longName), 137);
    plate->SetTextWide(longName);
    const std::u16string shown = plate->Text();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
    EXPECT_LE(widthInFont1(shown), 137);
    // The shown text is a kept part plus three dots, so size - 3 characters were kept and size - 2
    // is one more. For "A..." that is 1 kept and 2 tried. The longer try must be too wide, which
    // shows nothing was cut needlessly.
    const std::u16string oneLonger = longName.substr(0, shown.size() - 2) + u"...";
    EXPECT_GT(widthInFont1(oneLonger), 137) << "the longest text that fits is kept";
    EXPECT_EQ(shown.substr(0, shown.size() - 3), longName.substr(0, shown.size() - 3));

    const std::u16string fits = u"Orla";
    plate->SetTextWide(fits);
    EXPECT_EQ(plate->Text(), fits);

    // On a plate too narrow for anything, four characters stay whole and five become one and the dots.
    plate->width = 10;
    plate->SetTextWide(u"Abcd");
    EXPECT_EQ(plate->Text(), u"Abcd");
    plate->SetTextWide(u"Abcde");
    EXPECT_EQ(plate->Text(), u"A...");
    plate->width = CObjectHandleGump::kWidth;
}

// An item's name comes from the tile record of its graphic, so its plate has text without any
// reply. The record is filled before the plate is made.
TEST_F(NamePlates, ItemsShowTheirTileName) {
    std::snprintf(EditStaticTileRecord(0x100)->name, 20, "%s", "lantern");
    AddItem(kItem, 0x100, 100, 300, 160, 380);
    ShowPlates();
    ASSERT_NE(PlateOf(kItem), nullptr);
    EXPECT_EQ(PlateOf(kItem)->Text(), u"lantern");
}

// Mouse tests on the plate of one item. They set the clock or the cursor first and then call
// Frame, because timed clicks and drags are noticed there and not when the time or position is
// set.
class PlateMouse : public NamePlates {
protected:
    void SetUp() override {
        NamePlates::SetUp();
        AddItem(kItem, 0x100, 100, 300, 160, 380);
        ShowPlates();
        plate_ = PlateOf(kItem);
        ASSERT_NE(plate_, nullptr);
        std::tie(x_, y_) = Inside(plate_);
        // Throws away what making the plate recorded, so that a later TakeCalls shows only what
        // the mouse caused.
        TakeCalls();
    }
    void TearDown() override {
        NamePlates::TearDown();
        // The drag record, the map gump hooks and the boundary hooks are global and outlive the
        // fixture, so they are reset here to keep one test's settings out of the next.
        ClearDragRecord();
        ResetMapGumpSeams();
        GetGameWindowBoundary().openYesNoBox.Reset();
        GetGameWindowBoundary().allowWindowResize.Reset();
    }
    void Frame() { UpdateMouseHover(); }
    /// The packets of one kind the client sent.
    std::vector<std::vector<uint8_t>> Sent(uint8_t id) const {
        std::vector<std::vector<uint8_t>> found;
        for (const auto& packet : packets_.packets)
            if (!packet.empty() && packet[0] == id) found.push_back(packet);
        return found;
    }
    // The answer hook is given a plain static function, which has no fixture to write to, so the
    // list is static as well. It lives on between tests and must be cleared before use.
    static inline std::vector<CDrawItem*> answered_;
    static void Answer(CDrawItem* target) { answered_.push_back(target); }
    CObjectHandleGump* plate_ = nullptr;
    int x_ = 0;
    int y_ = 0;
};

/// Packets the context menu request queues, caught as the main connection would take them.
class MenuRequestCatcher : public PacketSendTarget {
public:
    // The catcher is the main packet target for as long as it lives. Its destructor sets the
    // target to null and not to an earlier one, so two catchers must not overlap.
    MenuRequestCatcher() { SetMainPacketTarget(this); }
    ~MenuRequestCatcher() override { SetMainPacketTarget(nullptr); }
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

// The click at 1000 has to wait, since a second press could still make it a double click. After
// exactly 500 it is still held back at 1500, and the frame at 1501 sends the request.
TEST_F(PlateMouse, AClickOpensTheContextMenuStrictlyAfterTheDoubleClickTime) {
    MenuRequestCatcher sent;
    SetCharacterListFlags(0x08);
    SetNow(1000);
    OnLeftMouseDown(x_, y_);
    OnLeftMouseUp(x_, y_);
    SetNow(1500);
    Frame();
    EXPECT_TRUE(TakeCalls().empty());
    SetNow(1501);
    Frame();
    SetCharacterListFlags(0);
    size_t requests = 0;
    for (const auto& packet : sent.packets) {
        // Keeps only the menu request: id BF, two length bytes, a two-byte subcommand ending in
        // 13, then the serial in bytes 5 to 8. Other packets on the connection are skipped.
        if (packet.size() != 9 || packet[0] != 0xBF || packet[4] != 0x13) continue;
        ++requests;
        EXPECT_EQ(static_cast<uint32_t>(packet[5] << 24 | packet[6] << 16 | packet[7] << 8 | packet[8]), kItem);
    }
    EXPECT_EQ(requests, 1u) << "the context menu is asked for";
    CloseContextMenu();
}

// No Frame call and no clock change follow the release, so the answer must come from the release
// itself. It carries the plate's object, not the plate.
TEST_F(PlateMouse, WithATargetCursorTheReleaseAnswersItAtOnce) {
    answered_.clear();
    GetMapGumpSeams().answerTarget = Answer;
    ShowTargetCursor(true);
    ASSERT_EQ(GetCurrentCursorType(), 19);
    SetNow(1000);
    OnLeftMouseDown(x_, y_);
    OnLeftMouseUp(x_, y_);
    EXPECT_EQ(answered_, std::vector<CDrawItem*>{objects_.front()});
    EXPECT_TRUE(TakeCalls().empty()) << "no context menu";
    ShowTargetCursor(false);
}

TEST_F(PlateMouse, TwoPressesInTimeDoubleClickOnceAtTheSecondRelease) {
    // A mobile's double click is its use request.
    AddMobile(kMobile, 400, 3, 300, 300, 360, 380);
    // Letting go and pressing again rebuilds the plates so that the new mobile gets one. This
    // deletes the plate that plate_ points at, so the test looks up its own plate and must not use
    // plate_ from here on.
    HoldKeys(false, false);
    ObjectHandleTick();
    ShowPlates();
    CObjectHandleGump* plate = PlateOf(kMobile);
    ASSERT_NE(plate, nullptr);
    const auto [x, y] = Inside(plate);
    TakeCalls();
    SetNow(1000);
    OnLeftMouseDown(x, y);
    OnLeftMouseUp(x, y);
    SetNow(1200);
    Frame();
    OnLeftMouseDown(x, y);
    // The second press comes 200 after the first and so counts as a double click, but the use
    // request waits for the release. Sent picks packets by id, which leaves out the name request
    // the mobile's plate made.
    EXPECT_TRUE(Sent(0x06).empty());
    OnLeftMouseUp(x, y);
    SetNow(2000);
    Frame();
    EXPECT_EQ(Sent(0x06), (std::vector<std::vector<uint8_t>>{{0x06, 0x00, 0x00, 0x02, 0x00}}));
    EXPECT_TRUE(TakeCalls().empty()) << "no single click";
}

TEST_F(PlateMouse, AMoveOfMoreThanFourPixelsDragsTheObject) {
    // The plate hands its object to the world view, which picks a movable item up.
    CreateWorldViewGump();
    CMapGump* view = GetWorldViewGump();
    ASSERT_NE(view, nullptr);
    TakeCalls();
    SetNow(1000);
    OnLeftMouseDown(x_, y_);
    // The limit holds for each axis on its own: (4, -4) is more than 5 pixels away in a straight
    // line and still no drag, while 5 along x alone starts one.
    MoveCursorTo(x_ + 4, y_ - 4);
    Frame();
    EXPECT_TRUE(TakeCalls().empty());
    CItem* item = FindObjBySerial(kItem);
    ASSERT_NE(item, nullptr);
    item->amount = 3;
    MoveCursorTo(x_ + 5, y_);
    Frame();
    // The pick-up request for the whole amount, and the item leaves the world.
    EXPECT_EQ(Sent(0x07), (std::vector<std::vector<uint8_t>>{{0x07, 0x40, 0x00, 0x01, 0x00, 0x00, 0x03}}));
    EXPECT_EQ(FindObjBySerial(kItem), nullptr);
    // The item has left the world but the fixture's list still has its pointer. It is taken out by
    // comparing pointers, without touching the item, so that the cleanup does not meet it again.
    std::erase(objects_, static_cast<CObj*>(item));
    EXPECT_EQ(view->dragging, 0);
    EXPECT_EQ(view->leftClickState, 0);
    OnLeftMouseUp(x_ + 5, y_);
    SetNow(3000);
    Frame();
    EXPECT_TRUE(TakeCalls().empty()) << "no click after a drag";
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

// A press held for 600 is too long for a click, and without movement it is no drag either. Neither
// the frame nor the late release records a call.
TEST_F(PlateMouse, HeldPastTheTimeNothingHappensUntilTheRelease) {
    SetNow(1000);
    OnLeftMouseDown(x_, y_);
    SetNow(1600);
    Frame();
    EXPECT_TRUE(TakeCalls().empty());
    OnLeftMouseUp(x_, y_);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(plate_->dragged, 0);
}

TEST_F(PlateMouse, ARightReleaseClosesThePlate) {
    OnRightMouseDown(x_, y_);
    OnRightMouseUp(x_, y_);
    // The plate is looked up by serial because plate_ no longer points at a live gump after the
    // release.
    EXPECT_EQ(PlateOf(kItem), nullptr);
    EXPECT_EQ(static_cast<CItem*>(objects_.front())->namePlate, nullptr);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

// ---- Plates and objects that go ----

TEST_F(NamePlates, AnObjectReleasedUnderItsPlateEndsThePlateAfterTheGumpPass) {
    CItem* first = AddItem(kItem, 0x100, 100, 300, 160, 380);
    AddItem(kItem + 1, 0x100, 200, 300, 260, 380);
    ShowPlates();
    ASSERT_NE(PlateOf(kItem), nullptr);
    ASSERT_EQ(first->namePlate, PlateOf(kItem));
    Remove(first);  // the plate outlives its object
    EXPECT_NE(PlateOf(kItem), nullptr);
    InvalidateWorldView();
    DrawFrame();  // the plate's drawing ends it at the end of the pass
    EXPECT_EQ(PlateOf(kItem), nullptr);
    EXPECT_NE(PlateOf(kItem + 1), nullptr);
}

TEST_F(NamePlates, PlatesWhoseObjectsLeftTheViewEndAtTheEndOfTheFramesWalk) {
    for (uint32_t n = 0; n < 4; ++n)
        AddItem(kItem + n, 0x100, 100 + 60 * static_cast<int>(n), 300, 150 + 60 * static_cast<int>(n), 380);
    ShowPlates();
    ASSERT_EQ(GetObjectHandleCount(), 4u);
    // Moves the view far from all four items, so every plate is due to end in a single walk. This
    // is the hardest case for a walk that steps from one gump to the next.
    ViewCorner = WorldPoint{5000, 5000};
    ObjectHandleTick();
    EXPECT_EQ(GetObjectHandleCount(), 0u);
    EXPECT_EQ(TopGumpList, nullptr);
    // The same after a view scroll's re-placing of the labels.
    ViewCorner = WorldPoint{0, 0};
    HoldKeys(false, false);
    ObjectHandleTick();
    ShowPlates();
    ASSERT_EQ(GetObjectHandleCount(), 4u);
    ViewCorner = WorldPoint{5000, 5000};
    // Called without a tick in between, so this pass has to end the plates by itself.
    RefreshTextGumps();
    EXPECT_EQ(GetObjectHandleCount(), 0u);
}

// Two plates share one serial here, the older one for an object already removed. Were the back
// reference cleared by serial alone, deleting the old plate would wipe the second object's pointer
// to its own live plate.
TEST_F(NamePlates, APlatesEndClearsTheBackReferenceOnlyOfItsOwnObject) {
    CItem* first = AddItem(kItem, 0x100, 100, 300, 160, 380);
    ShowPlates();
    CObjectHandleGump* plate = PlateOf(kItem);
    ASSERT_NE(plate, nullptr);
    Remove(first);
    // Another object takes the serial and has a plate of its own.
    CItem* second = AddItem(kItem, 0x100, 100, 300, 160, 380);
    auto* other = new CObjectHandleGump(second);
    CGump::Attach(other, nullptr);
    ASSERT_EQ(second->namePlate, other);
    delete plate;
    EXPECT_EQ(second->namePlate, other);
    delete other;
    EXPECT_EQ(second->namePlate, nullptr);
}

}  // namespace
