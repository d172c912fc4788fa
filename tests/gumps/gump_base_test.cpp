// Tests of the gump base class: construction, every type test of the base and this framework's classes,
// destruction and its order, coordinates, clamping, moving, raising, the child search, the hit test and
// tooltips by id.
#include "gumps/gump.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/dumb_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_manager_internal.h"
#include "gumps/gump_seams.h"
#include "gumps/gump_text.h"
#include "gumps/mouse_input.h"
#include "gumps/sign_gump.h"
#include "gumps/thumb_gump.h"
#include "gumps/waiting_gump.h"
#include "render/back_buffer.h"
#include "render/game_view.h"

namespace {

using namespace GumpTest;

// Record of ticks and destructions, in the order they happen. KindGump writes to it and SetUp
// clears it, so the entries TearDown causes by destroying leftover gumps never reach the next
// test's comparison.
std::vector<std::string> g_log;

/// A gump of a given kind for the tests: the type tests it answers are switches.
class KindGump : public CGump {
public:
    // Passes no owner and a surface count of 0, so these gumps have a place and a size but no
    // pixels. The name is kept as a bare pointer and is read again in the destructor, so it must
    // outlive the gump; string literals do.
    KindGump(const char* name, int gx, int gy, int w, int h) : CGump(gx, gy, 0, nullptr, 0, w, h), name_(name) {}
    ~KindGump() override { g_log.push_back(std::string("destroy ") + name_); }
    bool IsBarkGump() const override { return bark; }
    bool IsShopGump() const override { return shop; }
    bool IsCharCreationGump() const override { return charCreation; }
    bool IsOptionsGump() const override { return options; }
    bool IsGameViewRelative() const override { return viewRelative; }
    void Tick() override {
        g_log.push_back(std::string("tick ") + name_);
        // Must stay the last statement: tickDestroys may be this very gump, and after the delete
        // no member may be touched. The tick is logged first for the same reason. The pointer is
        // not cleared, so a gump that destroys another one may tick only once.
        if (tickDestroys != nullptr) delete tickDestroys;
    }
    bool bark = false;
    bool shop = false;
    bool charCreation = false;
    bool options = false;
    bool viewRelative = false;
    CGump* tickDestroys = nullptr;
    const char* name_;
};

// Gives each test an empty gump list, default boundary and seams, and a known screen. The expected
// numbers in the tests rest on these settings.
class GumpBase : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        ResetGumpManagerForTests();
        GameViewPos = GameViewPoint{0, 0};
        // The clamping and moving tests count on 800 x 600; an options window 500 wide, for
        // example, is pushed back to x 300. TearDown sets 640 x 480 again.
        SetScreenSize(800, 600);
    }
    void TearDown() override {
        DestroyAllGumps();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        GumpText::SetStringTableSource(nullptr);
        ResetMouseInputState();
        GameViewPos = GameViewPoint{0, 0};
        SetScreenSize(640, 480);
    }
    // Makes a gump on the heap and links it at the front of the top-level list, or of the parent's
    // children. The gump added last is thus the first one a walk meets and lies above its
    // siblings. The list takes it over: a test may delete it early, and TearDown destroys the
    // rest.
    KindGump* Add(const char* name, int x, int y, int w, int h, CGump* parent = nullptr) {
        auto* gump = new KindGump(name, x, y, w, h);
        CGump::Attach(gump, parent);
        return gump;
    }
};

/// The answers of slots 68-151, in slot order. (Direct calls: a table of member pointers is miscompiled
/// under the undefined-behaviour sanitizer.)
std::vector<bool> TypeTestAnswers(const CGump& g) {
    // The position in this list is the slot number less 68, so the order is part of the test:
    // IsButton stands at index 31 and is checked as slot 99. A new entry in the middle would shift
    // the slots after it.
    return {
        g.IsGenericGump(), g.IsMapGump(), g.IsGameAreaEdgeGump(),
        g.IsInputGump(), g.IsPaperdollGump(), g.IsPartyGump(),
        g.IsContextHelpInterface(), g.UsesTransparency(), g.CloseWithAll(),
        g.IsBarkGump(), g.IsDamageNumbersGump(), g.IsUnusedTypeTest79(),
        g.IsDragGump(), g.IsChatGump(), g.IsChannelSelectGump(),
        g.IsUnusedTypeTest83(), g.IsGMChatGump(), g.IsGMChatControl(),
        g.IsHTMLBaseGump(), g.IsUnusedTypeTest87(), g.IsHTMLMailList(),
        g.IsUnusedTypeTest89(), g.IsChatControl(), g.IsContainerGump(),
        g.IsTextGump(), g.IsShardChatGump(), g.IsShardChatContactsGump(),
        g.IsThumb(), g.IsStackGump(), g.IsShopGump(),
        g.IsBillGump(), g.IsButton(), g.IsStatusGump(),
        g.IsTargetGump(), g.IsSkillGump(), g.IsCourseGump(),
        g.IsCharCreationGump(), g.IsRaceChangeGump(), g.IsCharStatGump(),
        g.IsClientCfgGump(), g.IsOptionsGump(), g.IsToggleControl(),
        g.IsInputControl(), g.IsUnicodeInputControl(), g.IsBookGump(),
        g.IsSpellBookGump(), g.IsAbilityBookGump(), g.IsRacialBookGump(),
        g.IsUnusedTypeTest116(), g.IsMacroCmdGump(), g.IsBBGump(),
        g.IsBBLineGump(), g.IsBBMsgGump(), g.IsFightingGump(),
        g.IsUnusedTypeTest122(), g.IsMissileGump(), g.IsUnusedTypeTest124(),
        g.IsSignGump(), g.IsHueGump(), g.IsEditListGump(),
        g.IsUnicodeEditListGump(), g.IsSpellIconGump(), g.IsSkillIconGump(),
        g.IsAbilityIconGump(), g.IsRacialAbilityIconGump(), g.IsWaitingGump(),
        g.IsRadarGump(), g.IsTradeGump(), g.IsToolTipGump(),
        g.IsProfGump(), g.IsEscalateGump(), g.IsPointGump(),
        g.IsSkillStateButton(), g.IsItemPropGump(), g.IsHouseComponentsGump(),
        g.IsNewItemPropGump(), g.IsListBoxControl(), g.IsMahjongBoardGump(),
        g.IsMahjongTextGump(), g.IsObjectHandleGump(), g.IsBuffIconsGump(),
        g.IsReticleGump(), g.IsTargetStatusGump(), g.IsAcctLoginGump(),
    };
}

TEST_F(GumpBase, EveryTypeTestAnswersAsItsClassSays) {
    // trueSlots names the slots that must answer true; the other slots from 68 to 151 must answer
    // false. A type test that wrongly turns true in a class is therefore caught without being
    // listed.
    struct Case {
        const char* kind;
        std::unique_ptr<CGump> gump;
        std::vector<int> trueSlots;
        bool viewRelative;
    };
    // Owns the gumps, which are destroyed when the test returns and so before TearDown runs. That
    // is why the focus is cleared at the end of the body.
    std::vector<Case> cases;
    cases.push_back({"normal gump", std::make_unique<CGump>(), {75, 76}, false});
    cases.push_back({"Button gump",
                     std::make_unique<CButtonGump>(0, 0, nullptr, CButtonGump::kPush, 0, nullptr, 0, 0, 0), {75, 76, 99},
                     false});
    cases.push_back({"Button gump",
                     std::make_unique<CButtonGumpLabeled>(0, 0, nullptr, CButtonGump::kToggle, 0, nullptr, 0, 0, 0),
                     {75, 76, 99}, false});
    cases.push_back({"Thumb gump", std::make_unique<CThumbGump>(0, 0, true, 50, nullptr, 0), {75, 76, 95}, false});
    // Slot 75 is UsesTransparency and 76 is CloseWithAll; unlike the plain gump, this kind answers
    // false to the second.
    cases.push_back({"dumb gump", std::make_unique<CDumbGump>(0, 0, 0, 4, 4, 0, nullptr, -1), {75}, false});
    // Shares its kind name and its slots with the case before it, so only the viewRelative answer
    // tells the two classes apart.
    cases.push_back({"dumb gump", std::make_unique<CMapAlignedDumbGump>(0, 0, 0, 4, 4, 0, nullptr, -1), {75}, true});
    cases.push_back({"sign gump", std::make_unique<CSignGump>(0, 0, 0, "title", "text", nullptr), {75, 76, 125}, false});
    cases.push_back({"waiting gump",
                     std::unique_ptr<CGump>(new CWaitingGump(0, 0, "hello", nullptr, false, true, false, true)),
                     {75, 133}, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(c.gump->kindName, c.kind);
        const std::vector<bool> answers = TypeTestAnswers(*c.gump);
        ASSERT_EQ(answers.size(), 84u);
        for (int slot = 68; slot <= 151; ++slot) {
            const bool expected = std::find(c.trueSlots.begin(), c.trueSlots.end(), slot) != c.trueSlots.end();
            EXPECT_EQ(answers[static_cast<size_t>(slot - 68)], expected) << "slot " << slot;
        }
        EXPECT_EQ(c.gump->IsGameViewRelative(), c.viewRelative);
        EXPECT_FALSE(c.gump->AcceptsObjects());
        EXPECT_TRUE(c.gump->OnDialogResult(1, 2, 3));
    }
    // The modal box made itself modal only through ShowWaitingGump, but took the focus.
    FocusGump = nullptr;
}

TEST_F(GumpBase, ConstructorsSetTheDocumentedFieldsAndTheMarkerLiveUntilDestruction) {
    CGump plain;
    EXPECT_EQ(plain.artId, -1);
    EXPECT_EQ(plain.visible, 1);
    // -123 means that no id was set, and the tooltip is then looked up by the art id. The value -1
    // is different: it counts as set and gives no tooltip.
    EXPECT_EQ(plain.tooltipId, -123);
    EXPECT_EQ(plain.minWidth, -1);
    EXPECT_EQ(plain.maxHeight, -1);
    EXPECT_EQ(plain.surfaceCount, 0);
    EXPECT_TRUE(IsValidObject(&plain));
    // The stride is the width rounded up to a multiple of 8: 9 becomes 16 and 203 becomes 208,
    // while 0 and exact multiples stay as they are.
    struct Case {
        int width, stride;
    } const strides[] = {{0, 0}, {1, 8}, {8, 8}, {9, 16}, {200, 200}, {203, 208}};
    for (const Case& c : strides) {
        CGump gump(3, 4, 99, nullptr, 2, c.width, 5);
        EXPECT_EQ(gump.stride, c.stride) << c.width;
        EXPECT_EQ(gump.surfaces.size(), 2u);
        EXPECT_EQ(gump.restoreX, 3);
        EXPECT_EQ(gump.minimizedY, 4);
        EXPECT_EQ(gump.artId, -1);
    }
    // A player owner gives art id 0.
    static int player = 0;
    // Only the address is compared, so a plain int can play the player. It is static because a
    // lambda that captures nothing can still name it.
    GetGumpSeams().objectIsPlayer = [](const CObj* object) {
        return object == reinterpret_cast<const CObj*>(&player);
    };
    CGump shown(0, 0, 0, reinterpret_cast<CObj*>(&player), 1, 10, 10);
    EXPECT_EQ(shown.artId, 0);
    CGump* gone = new CGump();
    delete gone;
    EXPECT_FALSE(IsValidObject(gone));
}

// A window's address is handed to the next one made once it is destroyed; here that is forced by placing
// each newcomer in the same storage. The address passes `IsValidObject` again, the handle does not.
TEST_F(GumpBase, AHandleDoesNotTakeANewcomerAtAFreedWindowsAddressForTheOldWindow) {
    // Has the live marker of LiveObject but nothing of a gump, so IsValidObject accepts it
    // although it is no window.
    struct NotAGump : LiveObject {
        uint64_t word = 0;
    };
    // Sized as the sum of both types, so either one fits, and aligned for any ordinary type.
    // Objects placed here are ended by explicit destructor calls and must never be deleted or left
    // to a gump list.
    alignas(std::max_align_t) unsigned char storage[sizeof(CGump) + sizeof(NotAGump)];
    auto* old = new (storage) CGump(1, 2, 0, nullptr, 0, 10, 10);
    const GumpHandle handle(old);
    EXPECT_EQ(handle.Get(), old);
    EXPECT_TRUE(handle.Is(old));
    EXPECT_NE(handle.Id(), 0u);
    old->~CGump();
    EXPECT_EQ(handle.Get(), nullptr);
    // Another window at the same address: live, but not the one the handle names.
    auto* newcomer = new (storage) CGump(1, 2, 0, nullptr, 0, 10, 10);
    ASSERT_EQ(static_cast<void*>(newcomer), static_cast<void*>(old));
    // Both pointers hold the same address, so a check by address and marker accepts the old one
    // again. The difference in gumpId is what tells the two windows apart.
    EXPECT_TRUE(IsValidObject(old));
    EXPECT_NE(newcomer->gumpId, handle.Id());
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle.Is(newcomer));
    EXPECT_FALSE(static_cast<bool>(handle));
    EXPECT_EQ(GumpHandle(newcomer).Get(), newcomer);
    newcomer->~CGump();
    // A live object that is not a window at all (a world object, say) is no window either.
    auto* other = new (storage) NotAGump;
    EXPECT_TRUE(IsValidObject(old));
    EXPECT_EQ(handle.Get(), nullptr);
    other->~NotAGump();
    EXPECT_EQ(GumpHandle(nullptr).Get(), nullptr);
    EXPECT_EQ(GumpHandle(old).Id(), 0u) << "a handle of a dead window is empty";
}

TEST_F(GumpBase, DestructionClearsEveryPointerDestroysChildrenFirstChildFirstAndCommitsNothingMeanwhile) {
    static std::vector<std::string> forgotten;
    forgotten.clear();
    GetGumpBoundary().freeMinimizedSlot.StandIn([](int32_t cx, int32_t cy) {
        forgotten.push_back("cell " + std::to_string(cx) + "," + std::to_string(cy));
    });
    GetGumpSeams().forgetObjectGump = [](CObj*, CGump*) { forgotten.push_back("owner"); };
    // Replaces the commit of every focus kind, so a commit of whichever kind during the
    // destruction would show up in the list.
    for (size_t kind = 0; kind < kFocusCommitKinds; ++kind)
        GetGumpBoundary().commitFocus.StandIn(static_cast<FocusCommit>(kind),
                                              [](CGump*) { forgotten.push_back("commit"); });
    GetGumpBoundary().redrawSpeechLine.StandIn([] { forgotten.push_back("speech line"); });
    KindGump* older = Add("older", 0, 0, 5, 5);
    KindGump* window = Add("window", 10, 10, 100, 100);
    // Added in reverse, because each Add puts the newcomer in front: after the three calls "first"
    // is the first child.
    Add("third", 1, 1, 5, 5, window);
    Add("second", 1, 1, 5, 5, window);
    KindGump* first = Add("first", 1, 1, 5, 5, window);
    window->minimizedCellX = 2;
    window->minimizedCellY = 3;
    window->minimizedCellHeld = 1;
    window->owner = reinterpret_cast<CObj*>(window);
    // A waiting box that refers to the window; then the window on top with every pointer naming it, and a
    // focused child whose commit is skipped while the children go.
    CWaitingGump* box = ShowWaitingGump("box", window, true, false, false);
    // Attaching a gump that is already in the list moves it to the front, so the order becomes
    // window, box, older. This makes box the next gump after the window, which the cursor check
    // relies on.
    CGump::Attach(window, nullptr);
    FocusGump = first;
    SetMouseCaptureGump(window);
    HoverGump = window;
    ModalGump = window;
    GumpCloserCursor = window;
    // Drops whatever the preparation recorded, so that only calls made by the delete are compared.
    forgotten.clear();

    delete window;
    // The window's own part goes first (as with every derived class), then its children, first child first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroy window", "destroy first", "destroy second", "destroy third"}));
    // The minimised cell is given back before the owner is told. Neither "commit" nor "speech
    // line" appears, although the focus was on a child of the window.
    EXPECT_EQ(forgotten, (std::vector<std::string>{"cell 2,3", "owner"}));
    EXPECT_EQ(FocusGump, nullptr);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    EXPECT_EQ(HoverGump, nullptr);
    EXPECT_EQ(ModalGump, nullptr);
    EXPECT_EQ(GumpCloserCursor, box) << "a walk's cursor stepped past the window";
    EXPECT_EQ(box->referredGump, nullptr);
    EXPECT_FALSE(GumpDestroyingFlag);
    EXPECT_EQ(TopGumpList, box);
    EXPECT_EQ(TopGumpTail, older);
    EXPECT_EQ(box->next, older);
    EXPECT_EQ(older->prev, box);
    // The test set this cursor without a walk running, so it must also clear it.
    GumpCloserCursor = nullptr;
}

// The list runs self, killer, victim, last. One gump deletes itself and the next deletes the one
// the walk would visit after it, yet "last" must still tick, exactly once, and the cursor must end
// at null.
TEST_F(GumpBase, ATickThatDestroysItselfOrTheNextGumpDoesNotBreakTheWalk) {
    KindGump* last = Add("last", 0, 0, 5, 5);
    KindGump* victim = Add("victim", 0, 0, 5, 5);
    KindGump* killer = Add("killer", 0, 0, 5, 5);
    KindGump* self = Add("self", 0, 0, 5, 5);
    killer->tickDestroys = victim;
    self->tickDestroys = self;
    GumpTick();
    EXPECT_EQ(g_log, (std::vector<std::string>{"tick self", "destroy self", "tick killer", "destroy victim", "tick last"}));
    EXPECT_EQ(TopGumpList, killer);
    EXPECT_EQ(killer->next, last);
    EXPECT_EQ(GumpTickCursor, nullptr);
}

TEST_F(GumpBase, CoordinatesAddTheGameViewPositionOnceForAViewRelativeGump) {
    GameViewPos = GameViewPoint{30, 40};
    KindGump* window = Add("window", 100, 50, 200, 100);
    KindGump* child = Add("child", 10, 20, 50, 50, window);
    KindGump* grandchild = Add("grandchild", 1, 2, 5, 5, child);
    int x = 0, y = 0;
    // Adds the positions along the parent chain to the values passed in: 100 + 10 + 1 = 111 and 50
    // + 20 + 2 = 72. Because it adds, x and y are set to 0 before each new sum.
    CGump::LocalToScreen(grandchild, x, y);
    EXPECT_EQ(x, 111);
    EXPECT_EQ(y, 72);
    window->viewRelative = true;
    child->viewRelative = true;
    x = y = 0;
    CGump::LocalToScreen(grandchild, x, y);
    // 111 + 30 = 141 and 72 + 40 = 112: the view position comes in once, although both the window
    // and the child are view-relative.
    EXPECT_EQ(x, 141);
    EXPECT_EQ(y, 112);
    CGump::ScreenToLocal(grandchild, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    CGump::LocalToScreen(nullptr, x, y);
    EXPECT_EQ(x, 0);
    // A broken ancestor ends the sum.
    child->validMarker = 0;
    x = y = 0;
    CGump::LocalToScreen(grandchild, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    // Restored so that TearDown destroys the child as a live gump.
    child->validMarker = kLiveObjectMarker;
}

TEST_F(GumpBase, ClampingKeepsGumpsOnTheScreenAndInTheirParents) {
    struct Case {
        int x, y, toX, toY;
        bool options;
    } const cases[] = {
        {-5, -5, 0, 20, false},      // above and left: (0, 20), not (0, 0)
        {700, 500, 300, 200, true},  // a 500 x 400 window lowered to fit
        {100, 100, 100, 100, true},
        {900, 700, 800, 600, false},  // sized by its art: none
    };
    for (const Case& c : cases) {
        KindGump* gump = Add("g", c.x, c.y, 10, 10);
        gump->options = c.options;
        // The gump's own 10 x 10 plays no part here. An options gump is fitted as 500 x 400,
        // giving 800 - 500 = 300 and 600 - 400 = 200, while the others are only held to the
        // screen's corner points.
        CGump::ClampToScreen(gump);
        EXPECT_EQ(gump->x, c.toX) << c.x;
        EXPECT_EQ(gump->y, c.toY) << c.y;
    }
    KindGump* parent = Add("parent", 0, 0, 100, 80);
    KindGump* child = Add("child", 95, -3, 20, 10, parent);
    CGump::ClampToParent(child);
    // 100 - 20 = 80, the furthest right a child 20 wide can stand in a parent 100 wide; the y of
    // -3 is raised to 0.
    EXPECT_EQ(child->x, 80);
    EXPECT_EQ(child->y, 0);
}

TEST_F(GumpBase, AClampedMoveKeepsPartOfTheGumpOnScreenAndReportsTheArea) {
    static KindGump* window = nullptr;
    window = Add("window", 100, 100, 200, 80);
    Add("child", 150, 60, 100, 40, window);
    KindGump* label = Add("label", 120, 90, 30, 10);
    label->bark = true;
    GetGumpBoundary().overheadTextWindow.StandIn([](CGump*) -> CGump* { return window; });
    GumpRect area;
    CGump::MoveClamped(window, -600, 10, true, &area, true);
    EXPECT_EQ(window->x, -150) << "50 of its 200 pixels stay on screen";
    EXPECT_EQ(window->y, 110);
    // The request was -600, but the clamp let the window go only from 100 to -150, which is -250;
    // the label goes from 120 to -130. Applying the requested distance would tear the text off its
    // window.
    EXPECT_EQ(label->x, -130) << "the label moved by the window's actual displacement";
    EXPECT_EQ(label->y, 100);
    // The old and new rectangles, the child's and the label's, cut to the screen.
    EXPECT_EQ(area.left, 0);
    // The label's old top. The right edge of 300 is the window's old one (100 + 200), and the
    // bottom of 210 is the child's new one (110 + 60 + 40). The child's old right edge, 350, does
    // not enter the area.
    EXPECT_EQ(area.top, 90);
    EXPECT_EQ(area.right, 300);
    EXPECT_EQ(area.bottom, 210);
    // Unclamped it goes anywhere; MoveTo moves to a place.
    CGump::MoveClamped(window, -600, 0, true, &area, false);
    EXPECT_EQ(window->x, -750);
    CGump::MoveTo(window, 5, 6, true, &area, false);
    EXPECT_EQ(window->x, 5);
    EXPECT_EQ(window->y, 6);
}

TEST_F(GumpBase, MovesInABatchTakeAlongTheTextsAWalkWouldEvenAsTextsComeAndGo) {
    // Each label names its window here; a batch gathers them once and again after the lists changed.
    static std::map<const CGump*, CGump*> windowOf;
    windowOf.clear();
    // Texts missing from the map belong to no window and must stay where they are when a window
    // moves.
    GetGumpBoundary().overheadTextWindow.StandIn([](CGump* text) -> CGump* {
        const auto it = windowOf.find(text);
        return it != windowOf.end() ? it->second : nullptr;
    });
    KindGump* first = Add("first", 100, 100, 50, 50);
    KindGump* second = Add("second", 300, 100, 50, 50);
    const auto label = [&](const char* name, int x, CGump* window) {
        KindGump* text = Add(name, x, 90, 20, 8);
        text->bark = true;
        windowOf[text] = window;
        return text;
    };
    KindGump* firstText = label("first's text", 110, first);
    KindGump* secondText = label("second's text", 310, second);
    {
        // Lasts to the end of this block. The moves inside it must give the same result as moves
        // that search the list each time, including after a text is added or deleted halfway.
        const AttachedTextBatch batch;
        GumpRect area;
        CGump::MoveClamped(first, 10, 5, true, &area, false);
        EXPECT_EQ(firstText->x, 120);
        EXPECT_EQ(firstText->y, 95);
        EXPECT_EQ(secondText->x, 310) << "another window's text stays";
        EXPECT_EQ(area.top, 90) << "the text's old rectangle joins the area";
        CGump::MoveClamped(second, -5, 0, true, nullptr, false);
        EXPECT_EQ(secondText->x, 305);
        // A text that comes during the batch follows; one that goes is never touched again.
        KindGump* lateText = label("late text", 130, first);
        delete firstText;
        windowOf.erase(firstText);
        CGump::MoveClamped(first, 1, 1, true, nullptr, false);
        EXPECT_EQ(lateText->x, 131);
        EXPECT_EQ(lateText->y, 91);
        {
            const AttachedTextBatch inner;  // batches nest
        }
        // The inner batch has already ended; the outer one must still carry the late text along,
        // from 131 to 132.
        CGump::MoveClamped(first, 1, 0, true, nullptr, false);
        EXPECT_EQ(lateText->x, 132);
    }
    // After the batch a move walks the list itself.
    CGump::MoveClamped(second, 0, 2, true, nullptr, false);
    EXPECT_EQ(secondText->y, 92);
}

TEST_F(GumpBase, BringingToFrontRaisesOverheadTextsAfterTheWindowButNotTheCharacterCreation) {
    static KindGump* window = nullptr;
    KindGump* oldText = Add("old text", 0, 0, 5, 5);
    window = Add("window", 0, 0, 50, 50);
    KindGump* newText = Add("new text", 0, 0, 5, 5);
    Add("top", 0, 0, 5, 5);
    oldText->bark = newText->bark = true;
    GetGumpBoundary().overheadTextWindow.StandIn([](CGump*) -> CGump* { return window; });
    // The list was top, new text, window, old text. The result 1 says that the window itself
    // changed place. Its texts then go above it in their old relative order, and "top" ends up
    // last.
    EXPECT_EQ(window->BringToFront(false), 1);
    std::vector<CGump*> order;
    for (CGump* g = TopGumpList; g != nullptr; g = g->next) order.push_back(g);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], newText);
    EXPECT_EQ(order[1], oldText);
    EXPECT_EQ(order[2], window);
    EXPECT_EQ(TopGumpTail->prev, window);
    // Already first: no link changes, the texts are still raised.
    CGump::Attach(window, nullptr);
    EXPECT_EQ(window->BringToFront(true), 0);
    EXPECT_EQ(TopGumpList, newText);
    // The character creation window stays put and commits nothing.
    KindGump* creation = Add("creation", 0, 0, 5, 5);
    // Puts another gump in front of the creation window, so that a raise, if one happened, would
    // change the head of the list.
    CGump::Attach(newText, nullptr);
    creation->charCreation = true;
    EXPECT_EQ(creation->BringToFront(false), 0);
    EXPECT_EQ(TopGumpList, newText);
    // A focus outside the raised gump's children is committed unless asked to keep it (raising its texts
    // would commit it too: they are raised without keeping the focus).
    oldText->bark = newText->bark = false;
    FocusGump = newText;
    window->BringToFront(true);
    EXPECT_EQ(FocusGump, newText);
    KindGump* field = Add("field", 0, 0, 5, 5, window);
    FocusGump = field;
    window->BringToFront(false);
    EXPECT_EQ(FocusGump, field) << "its own child keeps the focus";
    FocusGump = newText;
    // The window is already first here, so no link changes, but the focus outside its children is
    // still committed and ends at null.
    window->BringToFront(false);
    EXPECT_EQ(FocusGump, nullptr);
}

TEST_F(GumpBase, TheChildSearchFollowsVisibilityGroupsAndTheExcludedGump) {
    KindGump* window = Add("window", 0, 0, 100, 100);
    KindGump* lower = Add("lower", 10, 10, 30, 30, window);
    KindGump* upper = Add("upper", 20, 20, 30, 30, window);
    KindGump* inner = Add("inner", 5, 5, 5, 5, upper);
    // With no surface, a KindGump is hit anywhere in its rectangle. The point (26, 26) lies in
    // upper, which starts at 20, and in inner, which starts at 25, so the deepest gump wins. At
    // (22, 22) lower and upper overlap, and the one added later lies in front.
    EXPECT_EQ(window->ChildAt(26, 26, nullptr), inner);
    EXPECT_EQ(window->ChildAt(22, 22, nullptr), upper);
    EXPECT_EQ(window->ChildAt(15, 15, nullptr), lower);
    EXPECT_EQ(window->ChildAt(22, 22, upper), lower);
    EXPECT_EQ(window->ChildAt(200, 200, nullptr), nullptr);
    upper->visible = 0;
    EXPECT_EQ(window->ChildAt(22, 22, nullptr), lower);
    upper->visible = 1;
    upper->group = 2;
    // A child with a group set is found only while its parent shows the same group, so the search
    // falls through to lower until the window's group is 2 as well.
    EXPECT_EQ(window->ChildAt(22, 22, nullptr), lower);
    window->group = 2;
    EXPECT_EQ(window->ChildAt(22, 22, nullptr), upper);
    window->hitTestDisabled = 1;
    EXPECT_EQ(window->ChildAt(22, 22, nullptr), nullptr);
}

TEST_F(GumpBase, TheHitTestReadsTheSurfaceWithThePitchItIsDrawnWith) {
    // 13 wide: the surface rows are 16 pixels apart.
    SolidGump gump(0, 0, 13, 4, 0x1234, {{12, 1}});
    EXPECT_EQ(gump.surfaces[0].surface->width, 16);
    EXPECT_FALSE(gump.HitTest(12, 1));
    // The hole lies at index 1 * 16 + 12 = 28. Read with rows 13 apart, (2, 2) would give 2 * 13 +
    // 2 = 28, the same pixel.
    EXPECT_TRUE(gump.HitTest(2, 2)) << "rows 13 apart would have found the hole here";
    EXPECT_TRUE(gump.HitTest(12, 2));
    // Columns 13 to 15 exist in the surface only as padding, so the gump's width, not the
    // surface's, must end the test.
    EXPECT_FALSE(gump.HitTest(13, 0));
    EXPECT_FALSE(gump.HitTest(-1, 0));
    EXPECT_FALSE(gump.HitTest(0, 4));
}

// The string tables of the tests: gt_2310 and gt_0000 with a chosen row count, gt_2000 long enough.
int32_t g_rows2310 = 0;
int32_t g_rows0000 = 0;
// Reports -1 rows for a table it does not know, and writes the count even when it returns null for
// a row out of range.
const CWideString* TestTables(const char* name, int32_t row, int32_t* count) {
    // Static because callers receive pointers into it. A std::map does not move its entries when
    // others are added, so earlier results stay valid.
    static std::map<std::string, CWideString> texts;
    const std::string table = name;
    int32_t rows = -1;
    if (table == "gt_2310") rows = g_rows2310;
    if (table == "gt_2000") rows = 1000;
    if (table == "gt_0000") rows = g_rows0000;
    *count = rows;
    if (rows < 0 || row < 0 || row >= rows) return nullptr;
    CWideString& text = texts[table + "#" + std::to_string(row)];
    text = (table + " row " + std::to_string(row)).c_str();
    return &text;
}

// Keeps only the low byte of each character, which is enough for the ASCII rows of TestTables. A
// null text becomes "(none)", so it cannot be mistaken for an empty one.
std::string Narrow(const CWideString* text) {
    if (text == nullptr) return "(none)";
    std::string out;
    for (const char16_t* p = text->c_str(); p != nullptr && *p != 0; ++p) out.push_back(static_cast<char>(*p));
    return out;
}

TEST_F(GumpBase, TooltipIdsTakeTheFirstTableThatHoldsTheirRowThenTheLocalisedText) {
    GumpText::SetStringTableSource(TestTables);
    // An id is turned into a row by subtracting the table's number: 2350 is row 40 of gt_2310,
    // which needs 41 rows. With only 40 the search goes on to gt_2000, row 350. In the same way
    // 1005 needs 1006 rows in gt_0000.
    struct Case {
        int32_t id, rows2310, rows0000;
        const char* text;
    } const cases[] = {
        {2350, 41, 0, "gt_2310 row 40"},
        {2350, 40, 0, "gt_2000 row 350"},
        {1005, 0, 1006, "gt_0000 row 1005"},
        {1005, 0, 1005, "(none)"},
        {600000, 0, 0, "(none)"},  // no table row and no localised text
        {-1, 0, 5, "(none)"},
        {-123, 0, 5, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        g_rows2310 = c.rows2310;
        g_rows0000 = c.rows0000;
        EXPECT_EQ(Narrow(GetGumpTooltipText(c.id)), c.text);
    }
    // A gump's tooltip: its id, else its art while the id is not set; -1 gives nothing.
    g_rows0000 = 10;
    CGump gump;
    EXPECT_TRUE(gump.GetTooltipText(0, 0).IsEmpty()) << "art -1 and no id";
    gump.artId = 3;
    const CWideString byArt = gump.GetTooltipText(0, 0);
    EXPECT_EQ(Narrow(&byArt), "gt_0000 row 3");
    gump.tooltipId = 4;
    const CWideString byId = gump.GetTooltipText(0, 0);
    EXPECT_EQ(Narrow(&byId), "gt_0000 row 4");
    // The art id is still 3 here, so the empty result shows that -1 does not fall back to the art.
    gump.tooltipId = -1;
    EXPECT_TRUE(gump.GetTooltipText(0, 0).IsEmpty());
}

}  // namespace
