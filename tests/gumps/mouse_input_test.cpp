// Tests of pointer input to gumps: capture, popup and modal rules, the wheel, the hover pass and the popup
// help request, with recording test gumps.
#include "gumps/mouse_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "net/packet_codec.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "world/draw_item.h"

namespace {

/// A gump that writes down every call it gets.
class RecordingGump : public CGump {
public:
    RecordingGump(std::vector<std::string>& log, const char* name, int gx, int gy, int w, int h)
        : log_(log), name_(name) {
        x = gx;
        y = gy;
        width = w;
        height = h;
    }
    void OnLeftDown(int px, int py) override { Note("left down", px, py); }
    void OnLeftUp(int px, int py) override {
        Note("left up", px, py);
        if (captureOnRelease != nullptr) SetMouseCaptureGump(captureOnRelease);
    }
    void OnRightDown(int px, int py) override { Note("right down", px, py); }
    void OnRightUp(int px, int py) override { Note("right up", px, py); }
    void OnWheel(int px, int py, int notches) override { Note("wheel " + std::to_string(notches), px, py); }
    void OnMouseOver(int px, int py) override { Note("enter", px, py); }
    void OnMouseLeave() override { log_.push_back(std::string(name_) + " leave"); }
    void OnMouseMove(int px, int py) override { Note("move", px, py); }
    void OnHover() override { log_.push_back(std::string(name_) + " hover"); }
    int BringToFront(bool keepFocus) override {
        log_.push_back(std::string(name_) + " raised");
        return CGump::BringToFront(keepFocus);
    }
    // A server gump is told when the pointer left it; overhead texts let input through, item-property
    // labels excepted.
    bool IsGenericGump() const override { return serverGump; }
    bool IsBarkGump() const override { return overheadText; }
    bool IsItemPropGump() const override { return itemPropLabel; }

    bool serverGump = false;
    bool overheadText = false;
    bool itemPropLabel = false;
    /// The gump the release gives the capture to (a carried picture keeps it, a window it opens takes it).
    CGump* captureOnRelease = nullptr;

private:
    void Note(const std::string& what, int px, int py) {
        log_.push_back(std::string(name_) + " " + what + " " + std::to_string(px) + "," + std::to_string(py));
    }
    std::vector<std::string>& log_;
    const char* name_;
};

/// A world object under the pointer.
class TestObject : public CDrawItem {
public:
    void Draw(const ClipRect&) override {}
    void ComputeScreenRect() override {}
};

// The world the links show: one dynamic object at every point of the view, and whether it still exists.
TestObject* g_object = nullptr;
bool g_objectExists = true;
CDrawItem* PickTestObject(int32_t, int32_t, bool, bool) { return g_object; }
uint32_t SerialOfTestObject(const CDrawItem& item) { return &item == g_object ? 0x1234 : 0; }
bool TestObjectExists(uint32_t serial) { return serial == 0x1234 && g_objectExists; }

// The injected clock of the hover help.
uint32_t g_now = 10000;
uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};

/// Records what `SendPacket` queues.
class PacketRecorder : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

class MouseInput : public testing::Test {
protected:
    void SetUp() override {
        ResetMouseInputState();
        ResetGumpSeams();
        GetGumpBoundary().isShiftDown.Reset();
        InitCursorTable();  // no loaded types: positions pass through without a hot spot
        TopGumpList = ModalGump = PopupGump = nullptr;
        PopupGumpHeld = false;
        // The hover help settles the help switch from the language once per run; each test is a run.
        ResetGumpManagerForTests();
        savedHelpEnabled_ = PopupHelpEnabled;
        savedHelpChosen_ = PopupHelpChosenByUser;
        localisationWasUp_ = GetCurrentLanguage() != nullptr;
    }
    void TearDown() override {
        ResetGumpManagerForTests();
        PopupHelpEnabled = savedHelpEnabled_;
        PopupHelpChosenByUser = savedHelpChosen_;
        if (!localisationWasUp_) ShutdownLocalisation();
        while (TopGumpList != nullptr) delete TopGumpList;
        ResetMouseInputState();
        ResetGumpSeams();
        GetGumpBoundary().isShiftDown.Reset();
        Platform::SetClockOverride(nullptr);
        SetMainPacketTarget(nullptr);
        SetLanguageCode("");
        g_object = nullptr;
    }
    RecordingGump* Add(const char* name, int x, int y, int w, int h, CGump* parent = nullptr) {
        auto* gump = new RecordingGump(log_, name, x, y, w, h);
        CGump::Attach(gump, parent);
        return gump;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log_);
        return taken;
    }
    std::vector<std::string> log_;

private:
    bool savedHelpEnabled_ = true;
    bool savedHelpChosen_ = false;
    bool localisationWasUp_ = false;
};

using Log = std::vector<std::string>;

TEST_F(MouseInput, APressTakesTheCaptureWhichGetsTheReleaseAndEndsWithIt) {
    RecordingGump* window = Add("window", 100, 50, 200, 100);
    RecordingGump* button = Add("button", 10, 20, 30, 10, window);
    Add("top", 400, 400, 20, 20);
    OnLeftMouseDown(115, 75);
    EXPECT_EQ(Take(), (Log{"button left down 5,5"}));
    EXPECT_EQ(GetMouseCaptureGump(), button);
    int x = 0, y = 0;
    GetLastMouseDownPos(&x, &y);
    EXPECT_EQ(x, 115);
    EXPECT_EQ(y, 75);
    // The release far away still goes to the capture, in its local coordinates; the capture ends with it.
    OnLeftMouseUp(405, 405);
    EXPECT_EQ(Take(), (Log{"button left up 295,335"}));
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    OnLeftMouseDown(405, 405);
    EXPECT_EQ(Take(), (Log{"top left down 5,5"}));
    // Released outside every gump, the same: the right button's capture too.
    OnLeftMouseUp(600, 10);
    OnRightMouseDown(115, 75);
    OnRightMouseUp(600, 10);
    EXPECT_EQ(Take(), (Log{"top left up 200,-390", "button right down 5,5", "button right up 490,-60"}));
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(MouseInput, APlainGumpOverTheWorldViewLetsThePressAfterItsClickReachTheMenuBar) {
    // A gump with no handlers of its own (a short-lived number or effect over the world, say) takes a
    // click; the next press on the menu bar is the menu bar's.
    Add("world", 0, 0, 640, 480);
    Add("menu bar", 0, 0, 640, 27);
    auto* plain = new CGump(300, 200, 0, nullptr, 0, 40, 20);
    CGump::Attach(plain, nullptr);
    OnLeftMouseDown(310, 205);
    EXPECT_EQ(GetMouseCaptureGump(), plain);
    OnLeftMouseUp(310, 205);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    OnLeftMouseDown(20, 10);
    OnLeftMouseUp(20, 10);
    OnRightMouseDown(310, 205);
    OnRightMouseUp(310, 205);
    OnRightMouseDown(100, 300);
    EXPECT_EQ(Take(), (Log{"menu bar left down 20,10", "menu bar left up 20,10", "world right down 100,300"}));
}

TEST_F(MouseInput, TheCaptureOutlivesTheReleaseWhenTheHandlerGivesItOrAnotherButtonIsHeld) {
    RecordingGump* picture = Add("picture", 0, 0, 50, 50);
    RecordingGump* amount = Add("amount", 200, 200, 50, 50);
    RecordingGump* other = Add("other", 100, 100, 50, 50);
    // A carried picture gives the capture to itself again: the next press is its own.
    picture->captureOnRelease = picture;
    OnLeftMouseDown(10, 10);
    OnLeftMouseUp(110, 110);
    EXPECT_EQ(GetMouseCaptureGump(), picture);
    // A release that opens a window hands the capture to it.
    picture->captureOnRelease = amount;
    OnLeftMouseDown(110, 110);
    OnLeftMouseUp(110, 110);
    EXPECT_EQ(GetMouseCaptureGump(), amount);
    ReleaseCaptureIfGump(amount);
    // With the right button still down the left release leaves the capture to the right one's release.
    OnRightMouseDown(110, 110);
    OnLeftMouseDown(10, 10);
    OnLeftMouseUp(10, 10);
    EXPECT_EQ(GetMouseCaptureGump(), other);
    OnRightMouseUp(10, 10);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    EXPECT_EQ(Take(), (Log{"picture left down 10,10", "picture left up 110,110", "picture left down 110,110",
                           "picture left up 110,110", "other right down 10,10", "other left down -90,-90",
                           "other left up -90,-90", "other right up -90,-90"}));
}

TEST_F(MouseInput, AGumpOfThePopupGetsItsReleaseInScreenCoordinates) {
    RecordingGump* popup = Add("popup", 200, 100, 80, 60);
    Add("item", 5, 5, 70, 20, popup);
    PopupGump = popup;
    OnLeftMouseDown(210, 110);
    OnLeftMouseUp(212, 111);
    EXPECT_EQ(Take(), (Log{"item left down 5,5", "item left up 212,111"}));
}

TEST_F(MouseInput, ARightReleaseStrictlyInsideThePopupClosesIt) {
    struct Case {
        int x, y;
        bool closes;
    };
    const Case cases[] = {{250, 130, true}, {201, 101, true}, {200, 130, false}, {250, 100, false},
                          {280, 130, false}, {279, 159, true}, {250, 160, false}, {10, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PopupGump = Add("popup", 200, 100, 80, 60);
        OnRightMouseUp(c.x, c.y);
        EXPECT_EQ(PopupGump == nullptr, c.closes);
        while (TopGumpList != nullptr) delete TopGumpList;
        ResetMouseInputState();
    }
    // A capture inside the popup is released by the right release, not called.
    RecordingGump* popup = Add("popup", 200, 100, 80, 60);
    PopupGump = popup;
    SetMouseCaptureGump(popup);
    Take();
    OnRightMouseUp(10, 10);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(MouseInput, TheWheelGoesToTheCaptureOrTheGumpUnderThePointerAndClearsTheCapture) {
    RecordingGump* list = Add("list", 0, 0, 100, 100);
    Add("other", 300, 300, 50, 50);
    SetMouseCaptureGump(list);
    MoveCursorTo(310, 320);
    OnMouseWheel(-2);
    EXPECT_EQ(Take(), (Log{"list wheel -2 310,320"}));
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    OnMouseWheel(1);
    EXPECT_EQ(Take(), (Log{"other wheel 1 10,20"}));
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(MouseInput, ADestroyedCaptureIsDroppedInsteadOfCalled) {
    RecordingGump* window = Add("window", 0, 0, 100, 100);
    OnLeftMouseDown(10, 10);
    Take();
    delete window;
    OnLeftMouseUp(10, 10);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    OnRightMouseDown(10, 10);
    EXPECT_EQ(Take(), Log{});
    // A gump that fails the liveness test never becomes the capture.
    CGump* gone = Add("gone", 0, 0, 10, 10);
    delete gone;
    SetMouseCaptureGump(gone);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(MouseInput, TheModalGumpIsTheOnlyTargetAndHearsAboutMisses) {
    RecordingGump* below = Add("below", 0, 0, 300, 300);
    RecordingGump* modal = Add("modal", 100, 100, 50, 50);
    ModalGump = below;  // a miss raises the modal gump
    EXPECT_EQ(FindGumpAtPoint(400, 400), nullptr);
    EXPECT_EQ(Take(), (Log{"below raised"}));
    EXPECT_EQ(TopGumpList, below);
    ModalGump = modal;
    EXPECT_EQ(FindGumpAtPoint(10, 10), nullptr);
    EXPECT_EQ(Take(), (Log{"modal raised"}));
    EXPECT_EQ(FindGumpAtPoint(110, 110), modal);
    OnRightMouseDown(20, 20);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    ModalGump = nullptr;
    // Input passes through an overhead text, unless it is an item-property label.
    modal->overheadText = true;
    EXPECT_EQ(FindGumpAtPoint(110, 110), below);
    modal->itemPropLabel = true;
    EXPECT_EQ(FindGumpAtPoint(110, 110), modal);
    modal->visible = 0;
    EXPECT_EQ(FindGumpAtPoint(110, 110), below);
}

TEST_F(MouseInput, TheHoverPassMovesTheCaptureAndTellsGumpsAboutEnteringAndLeaving) {
    RecordingGump* a = Add("a", 0, 0, 100, 100);
    Add("b", 200, 0, 100, 100);
    a->serverGump = true;
    MoveCursorTo(10, 20);
    UpdateMouseHover();
    EXPECT_EQ(Take(), (Log{"a enter 10,20", "a hover"}));
    UpdateMouseHover();  // the pointer stays: the gump under it is told again
    EXPECT_EQ(Take(), (Log{"a enter 10,20", "a hover"}));
    MoveCursorTo(210, 30);
    UpdateMouseHover();
    EXPECT_EQ(Take(), (Log{"a enter -1,-1", "a leave", "b enter 10,30", "b hover"}));
    SetMouseCaptureGump(a);
    UpdateMouseHover();
    EXPECT_EQ(Take(), (Log{"a move 210,30", "b enter 10,30", "b hover", "a hover"}));
}

TEST_F(MouseInput, APopupClosesWhenThePointerLeavesItUnlessItIsHeld) {
    PopupGump = Add("popup", 100, 100, 50, 50);
    MoveCursorTo(120, 120);
    UpdateMouseHover();
    EXPECT_NE(PopupGump, nullptr);
    MoveCursorTo(10, 10);
    PopupGumpHeld = true;
    UpdateMouseHover();
    EXPECT_NE(PopupGump, nullptr);
    PopupGumpHeld = false;
    SetMouseCaptureGump(PopupGump);
    UpdateMouseHover();
    EXPECT_NE(PopupGump, nullptr);
    SetMouseCaptureGump(nullptr);
    UpdateMouseHover();
    EXPECT_EQ(PopupGump, nullptr);
}

TEST_F(MouseInput, PressesOnTheWorldRememberTheDynamicObjectUnderThem) {
    TestObject object;
    g_object = &object;
    GetGumpSeams().pickDrawItem = PickTestObject;
    GetGumpSeams().serialOf = SerialOfTestObject;
    OnLeftMouseDown(100, 100);
    EXPECT_EQ(GetMouseDownObject(), 0x1234u);
    Add("window", 0, 0, 200, 200);
    ResetMouseInputState();
    OnLeftMouseDown(100, 100);  // a gump takes the press: no world object
    EXPECT_EQ(GetMouseDownObject(), 0u);
    object.x = 7;
    object.y = 9;
    int tx = 0, ty = 0;
    GetWorldPosAtScreenPoint(5, 5, &tx, &ty);
    EXPECT_EQ(tx, 7);
    EXPECT_EQ(ty, 9);
    g_object = nullptr;
    GetWorldPosAtScreenPoint(5, 5, &tx, &ty);
    EXPECT_EQ(tx, -1);
    EXPECT_EQ(ty, -1);
}

TEST_F(MouseInput, OneHelpRequestFollowsTheHoverDelay) {
    TestObject object;
    g_object = &object;
    g_objectExists = true;
    GetGumpSeams().pickDrawItem = PickTestObject;
    GetGumpSeams().serialOf = SerialOfTestObject;
    GetGumpSeams().objectExists = TestObjectExists;
    Platform::SetClockOverride(&kTestClock);
    PacketRecorder recorder;
    SetMainPacketTarget(&recorder);
    ASSERT_EQ(PopupHelpPreDelay, 1000);
    SetLanguageCode("enu");  // the language localisation chose at start-up
    PopupHelpEnabled = PopupHelpChosenByUser = true;  // the user switched the help on

    g_now = 10000;
    MoveCursorTo(300, 200);
    UpdateMouseHover();  // state 0 -> 1: over a new object
    EXPECT_EQ(GetHoverHelpState(), 1);
    g_now += 999;
    UpdateMouseHover();
    EXPECT_EQ(GetHoverHelpState(), 1);
    g_now += 1;
    UpdateMouseHover();  // the delay has passed
    EXPECT_TRUE(recorder.packets.empty());
    UpdateMouseHover();  // state 2 sends
    ASSERT_EQ(recorder.packets.size(), 1u);
    EXPECT_EQ(recorder.packets[0], (std::vector<uint8_t>{0xB6, 0x00, 0x00, 0x12, 0x34, kHoverHelpRequestValue, 'e', 'n', 'u'}));
    // State 3 waits 2000 ms for the help window, state 4 starts over; the same object asks no more.
    for (int i = 0; i < 10; ++i) {
        g_now += 500;
        UpdateMouseHover();
    }
    EXPECT_EQ(recorder.packets.size(), 1u);
    EXPECT_EQ(GetHoverHelpState(), 0);
}

// Unless the user chose it, the first request of the run switches the help off for an English client: no
// request goes and no help window will open.
TEST_F(MouseInput, AnEnglishClientAsksForNoHelpUnlessTheUserChoseIt) {
    TestObject object;
    g_object = &object;
    g_objectExists = true;
    GetGumpSeams().pickDrawItem = PickTestObject;
    GetGumpSeams().serialOf = SerialOfTestObject;
    GetGumpSeams().objectExists = TestObjectExists;
    Platform::SetClockOverride(&kTestClock);
    PacketRecorder recorder;
    SetMainPacketTarget(&recorder);
    SetLanguageCode("enu");
    PopupHelpEnabled = true;
    PopupHelpChosenByUser = false;
    g_now = 20000;
    MoveCursorTo(300, 200);
    UpdateMouseHover();
    g_now += PopupHelpPreDelay;
    UpdateMouseHover();
    UpdateMouseHover();  // state 2: no request
    EXPECT_EQ(GetHoverHelpState(), 3);
    EXPECT_TRUE(recorder.packets.empty());
    EXPECT_FALSE(PopupHelpEnabled);
}

TEST_F(MouseInput, NoHelpRequestForAMovingPointerOrAVanishedObject) {
    TestObject object;
    g_object = &object;
    GetGumpSeams().pickDrawItem = PickTestObject;
    GetGumpSeams().serialOf = SerialOfTestObject;
    GetGumpSeams().objectExists = TestObjectExists;
    Platform::SetClockOverride(&kTestClock);
    PacketRecorder recorder;
    SetMainPacketTarget(&recorder);
    g_now = 5000;
    MoveCursorTo(300, 200);
    UpdateMouseHover();
    g_now += 600;
    MoveCursorTo(301, 200);  // moved: the wait starts over
    UpdateMouseHover();
    UpdateMouseHover();
    g_now += 600;
    UpdateMouseHover();
    EXPECT_EQ(GetHoverHelpState(), 1);
    g_objectExists = false;
    g_now += 1000;
    UpdateMouseHover();
    UpdateMouseHover();
    EXPECT_TRUE(recorder.packets.empty());
    EXPECT_EQ(GetHoverHelpState(), 3);
    g_objectExists = true;
}

}  // namespace
