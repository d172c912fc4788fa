// Tests of the gump manager's state and walks: the gump under a point with the modal and overhead-text
// rules, focus commits by class, the tick's steps, the bulk closers and the finders, and the drawing
// context's refit of the game view.
#include "gumps/gump_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/boundary_wiring.h"
#include "gump_fixture.h"
#include "assets/legacy/localisation.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/world_boundary.h"

namespace {

using namespace GumpTest;

std::vector<std::string> g_log;

/// A gump whose type tests, server-gump id and owner are switches.
class ClassGump : public CGump {
public:
    ClassGump(const char* name, int gx, int gy, int w, int h) : CGump(gx, gy, 0, nullptr, 0, w, h), label(name) {}
    // Logging in the destructor catches a gump destroyed by any route, so an unexpected closing
    // also shows in the next comparison.
    ~ClassGump() override { g_log.push_back("destroy " + label); }
    bool IsGenericGump() const override { return has(68); }
    bool IsMapGump() const override { return has(69); }
    bool IsInputGump() const override { return has(71); }
    bool IsPaperdollGump() const override { return has(72); }
    // Works the other way round from its neighbours: a gump agrees to close with the others unless
    // -76 is listed, so an empty slot list gives a closable window.
    bool CloseWithAll() const override { return !has(-76); }
    bool IsBarkGump() const override { return has(77); }
    bool IsDamageNumbersGump() const override { return has(78); }
    bool IsChatGump() const override { return has(81); }
    bool IsChatControl() const override { return has(90); }
    bool IsContainerGump() const override { return has(91); }
    bool IsTextGump() const override { return has(92); }
    bool IsStatusGump() const override { return has(100); }
    bool IsInputControl() const override { return has(110); }
    bool IsBookGump() const override { return has(112); }
    bool IsPointGump() const override { return has(139); }
    bool IsItemPropGump() const override { return has(141); }
    bool has(int slot) const { return std::find(slots.begin(), slots.end(), slot) != slots.end(); }
    // Looked up on every call, so a test may add numbers after the gump is attached.
    std::vector<int> slots;
    std::string label;
};

/// Each kind of focus commit logs the gump and its kind.
template <size_t Kind>
void LogCommit(CGump* g) {
    // The kind is a template argument because each commit entry takes a plain function; the number
    // in the log thus tells which entry was called, as in "commit field 5".
    g_log.push_back("commit " + static_cast<ClassGump*>(g)->label + " " + std::to_string(Kind));
}
// The fold expression calls StandIn once for each index, giving every kind its own instance of
// LogCommit.
template <size_t... Kinds>
void StandInCommits(std::index_sequence<Kinds...>) {
    (GetGumpBoundary().commitFocus.StandIn(static_cast<FocusCommit>(Kinds), LogCommit<Kinds>), ...);
}

// Test objects stand for world objects: their address is all the framework sees.
struct TestObject {
    bool mobile = false;
    bool container = false;
    bool corpse = false;
    uint32_t serial = 0;
    TestObject* parent = nullptr;
};
// Undoes the cast in AsObj and holds only for pointers made there, so a test with real world
// objects must first reset the seams that call it.
const TestObject& Obj(const CObj* object) { return *reinterpret_cast<const TestObject*>(object); }
CObj* AsObj(TestObject& object) { return reinterpret_cast<CObj*>(&object); }

class GumpManager : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        ResetMouseInputState();
        GetGumpSeams().objectIsMobile = [](const CObj* o) { return Obj(o).mobile; };
        GetGumpSeams().objectIsContainer = [](const CObj* o) { return Obj(o).container; };
        GetGumpSeams().objectIsCorpse = [](const CObj* o) { return Obj(o).corpse; };
        GetGumpSeams().objectSerial = [](const CObj* o) { return Obj(o).serial; };
        GetGumpSeams().objectParent = [](const CObj* o) -> CObj* {
            return reinterpret_cast<CObj*>(Obj(o).parent);
        };
        // Two plain fields play the server gump's state: commandId is its id, and a non-zero
        // commandWord2 makes it closable.
        GetGumpBoundary().serverGumpId.StandIn([](CGump* g) { return static_cast<uint32_t>(g->commandId); });
        GetGumpBoundary().serverGumpClosable.StandIn([](CGump* g) { return g->commandWord2 != 0; });
        GetGumpBoundary().sendServerGumpReply.StandIn([](CGump* g, int32_t button) {
            g_log.push_back("reply " + static_cast<ClassGump*>(g)->label + " " + std::to_string(button));
        });
        GetGumpBoundary().minimizeGump.StandIn(
            [](CGump* g) { g_log.push_back("minimize " + static_cast<ClassGump*>(g)->label); });
        StandInCommits(std::make_index_sequence<kFocusCommitKinds>());
        GetGumpBoundary().redrawSpeechLine.StandIn([] { g_log.push_back("speech line"); });
    }
    void TearDown() override {
        DestroyAllGumps();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        ResetMouseInputState();
    }
    // The gump belongs to the manager's list, or to its parent, so a test deletes it only to see
    // the effect or to clear it early; TearDown destroys the rest.
    ClassGump* Add(const char* name, std::vector<int> slots, int x = 0, int y = 0, int w = 50, int h = 50,
                   CGump* parent = nullptr) {
        auto* gump = new ClassGump(name, x, y, w, h);
        gump->slots = std::move(slots);
        CGump::Attach(gump, parent);
        return gump;
    }
    // Swapping empties the log as it is read, so each comparison covers the events since the
    // previous one. A bare call discards events the test does not compare.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(g_log);
        return taken;
    }
};

using Log = std::vector<std::string>;

TEST_F(GumpManager, TheModalGumpIsTheOnlyOneFoundAndOverheadTextsNeedTheClickableRule) {
    ClassGump* window = Add("window", {}, 0, 0, 200, 200);
    // Reaches from 50 to 90 on both axes, so (60, 60) lies in both gumps and (10, 10) in the
    // window alone.
    ClassGump* modal = Add("modal", {}, 50, 50, 40, 40);
    ModalGump = modal;
    EXPECT_EQ(GumpAtPoint(10, 10, nullptr, true), nullptr) << "another gump lies there";
    EXPECT_EQ(GumpAtPoint(60, 60, nullptr, true), modal);
    ModalGump = nullptr;
    // Attaching the window again brings it to the head, in front of the gump that was modal.
    CGump::Attach(window, nullptr);
    EXPECT_EQ(GumpAtPoint(60, 60, nullptr, true), window);
    EXPECT_EQ(GumpAtPoint(60, 60, window, true), modal) << "the excluded gump is passed";
    // An overhead text over the window: found without the hover rule; with it only when clickable.
    static TestObject speaker;
    ClassGump* text = Add("text", {77}, 55, 55, 10, 10);
    text->owner = AsObj(speaker);
    EXPECT_EQ(GumpAtPoint(60, 60, nullptr, false), text);
    EXPECT_EQ(GumpAtPoint(60, 60, nullptr, true), window);
    speaker.mobile = true;
    EXPECT_EQ(GumpAtPoint(60, 60, nullptr, true), text);
    // With the speaker no longer a mobile, slot 141 alone has to make the text clickable.
    speaker.mobile = false;
    text->slots.push_back(141);
    EXPECT_TRUE(IsBarkGumpClickable(text));
    // A broken gump ends the walk.
    text->validMarker = 0;
    EXPECT_EQ(GumpAtPoint(60, 60, nullptr, false), nullptr);
    // Restored so that DestroyAllGumps in TearDown meets a live gump.
    text->validMarker = kLiveObjectMarker;
}

TEST_F(GumpManager, CommittingTheFocusRunsTheFirstClassThatAppliesAndNothingWhileDestroying) {
    struct Case {
        std::vector<int> slots;
        // Null where no class applies and the focus is dropped without a commit.
        const char* expected;
    } const cases[] = {
        {{68, 90}, "commit field 0"},   // a server gump before a chat control
        {{90}, "commit field 1"},
        {{110}, "commit field 5"},
        {{112, 110}, "commit field 5"},  // input controls come before books
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        ClassGump* field = Add("field", c.slots);
        SetFocusGump(field);
        EXPECT_EQ(Take(), Log{"speech line"});
        // The field's own commit has to come before the redraw of the speech line, and the redraw
        // comes even when nothing was committed.
        CommitFocusGump();
        EXPECT_EQ(FocusGump, nullptr);
        Log expected;
        if (c.expected != nullptr) expected.push_back(c.expected);
        expected.push_back("speech line");
        EXPECT_EQ(Take(), expected);
        // Deleted at once so that only one field exists at a time; the Take after it drops the
        // "destroy field" entry.
        delete field;
        Take();
    }
    // An input field showing the focused art shows the unfocused one afterwards.
    ClassGump* input = Add("input", {110});
    input->artId = 2444;
    SetFocusGump(input);
    SetFocusGump(input);  // already focused: nothing
    ClassGump* other = Add("other", {});
    SetFocusGump(other);
    EXPECT_EQ(input->artId, 2443);
    EXPECT_EQ(FocusGump, other);
    // While gumps are being destroyed the pointer is cleared and nothing else happens.
    Take();
    // With the flag set, neither the change from other to input nor the final drop may commit.
    // Input has slot 110 and would otherwise log kind 5, as in the table above.
    GumpDestroyingFlag = true;
    SetFocusGump(input);
    // Set again so that the second call runs under the flag whatever the first left in it.
    GumpDestroyingFlag = true;
    CommitFocusGump();
    GumpDestroyingFlag = false;
    EXPECT_EQ(FocusGump, nullptr);
    EXPECT_EQ(Take(), (Log{"speech line"})) << "only the new focus redrew the line";
}

TEST_F(GumpManager, TheFocusedControlTakesKeysFromTheMainWindow) {
    // Static because a local class cannot use the automatic variables of its function.
    static std::vector<uint32_t> keys;
    class KeyGump : public CGump {
    public:
        void OnKey(uint32_t code) override { keys.push_back(code); }
        bool IsInputControl() const override { return true; }
    };
    EXPECT_FALSE(HasFocusGump());
    // Without a focus the key goes nowhere: the final list holds just the two keys sent later.
    SendKeyToFocusGump(13);
    auto* field = new KeyGump();
    CGump::Attach(field, nullptr);
    SetFocusGump(field);
    EXPECT_TRUE(HasFocusGump());
    EXPECT_TRUE(FocusGumpIsSingleLineInput());
    EXPECT_FALSE(FocusGumpIsKeyCaptureField());
    SendKeyToFocusGump(13);
    SendKeyToFocusGump(0xE000 + 0x25);
    EXPECT_EQ(keys, (std::vector<uint32_t>{13, 0xE025}));
}

TEST_F(GumpManager, TheTickExpiresTimedGumpsPlacesDamageNumbersAndUnlinksABrokenGump) {
    GetGumpBoundary().timedGumpExpired.StandIn(
        [](CGump* g, uint32_t) { return static_cast<ClassGump*>(g)->label == "old"; });
    GetGumpBoundary().updateDamageNumber.StandIn(
        [](CGump* g) { g_log.push_back("place " + static_cast<ClassGump*>(g)->label); });
    GetGumpBoundary().radarTick.StandIn([] { g_log.push_back("radar"); });
    GetGumpBoundary().itemPropTick.StandIn([] { g_log.push_back("item props"); });
    // Adding in this order makes the list, from its head, broken, young, old, damage. The expired
    // gump therefore lies behind the broken one.
    Add("damage", {78});
    Add("old", {77});
    Add("young", {77});
    ClassGump* young = static_cast<ClassGump*>(TopGumpList);
    ClassGump* broken = Add("broken", {});
    broken->validMarker = 0;
    GumpTick();
    // The expiry walk and the tick walk stop at the broken head; the walk from the tail takes it out of the
    // list without destroying it (a gump failing the test can only be gone already).
    EXPECT_EQ(Take(), (Log{"radar", "place damage", "item props"}));
    EXPECT_EQ(TopGumpList, young);
    EXPECT_EQ(young->prev, nullptr);
    // The tick has already unlinked this gump, so its stale links are cleared to keep the delete
    // away from its former neighbours.
    broken->next = broken->prev = nullptr;
    broken->validMarker = kLiveObjectMarker;
    delete broken;
    Take();
    // With the list whole again the same tick reaches the old gump, and the expiry comes before
    // the radar step.
    GumpTick();
    EXPECT_EQ(Take(), (Log{"destroy old", "radar", "place damage", "item props"}));
}

TEST_F(GumpManager, BulkClosersKeepWhatTheirKindSays) {
    // Closable gumps: a server gump only when disposable (its close-with-all answer) and closable, after its
    // reply.
    ClassGump* keptServer = Add("kept server", {68});
    ClassGump* closedServer = Add("closed server", {68});
    closedServer->commandWord2 = 1;
    // Closable, but slot -76 makes CloseWithAll refuse, and one refusal is enough to keep it.
    ClassGump* lastingServer = Add("lasting server", {68, -76});
    lastingServer->commandWord2 = 1;
    Add("plain", {});
    Add("sticky", {-76});
    CloseClosableGumps();
    EXPECT_EQ(Take(), (Log{"destroy plain", "reply closed server 0", "destroy closed server"}))
        << "walked from the head, the sticky one kept";
    EXPECT_EQ(TopGumpTail, keptServer);
    DestroyAllGumps();
    Take();
    // On the server's request: chat minimised, the journal and status kept, server gumps answered.
    Add("journal", {92});
    Add("status", {100});
    Add("chat", {81});
    // Also left with commandWord2 at 0, yet answered and destroyed: this closer does not ask
    // whether a server gump is closable, while the refusal of CloseWithAll still saves the next
    // one.
    Add("server", {68});
    Add("lasting server", {68, -76});
    Add("container", {91});
    CloseGumpsOnServerRequest();
    EXPECT_EQ(Take(), (Log{"destroy container", "reply server 0", "destroy server", "minimize chat"}));
    DestroyAllGumps();
    Take();
    // Leaving the world keeps the world view, speech line and pointer arrow; the other form server gumps too.
    Add("view", {69});
    Add("speech", {71});
    Add("arrow", {139});
    // Slot -76 does not help against CloseWorldSessionGumps, which destroys this gump without a
    // reply. CloseNonWorldGumps, called first, leaves it alone.
    Add("server", {68, -76});
    Add("paperdoll", {72});
    CloseNonWorldGumps();
    EXPECT_EQ(Take(), (Log{"destroy paperdoll"}));
    CloseWorldSessionGumps();
    EXPECT_EQ(Take(), (Log{"destroy server"}));
    // Server gumps by id, and a closer whose gump takes the next one with it.
    ClassGump* a = Add("a", {68});
    a->commandId = 5;
    ClassGump* b = Add("b", {68});
    b->commandId = 6;
    EXPECT_EQ(FindGenericGumpById(6), b);
    EXPECT_EQ(FindGenericGumpById(7), nullptr);
    // The match is by id, so b with id 6 stays.
    CloseGenericGumps(5, 0);
    EXPECT_EQ(Take(), (Log{"destroy a"}));
}

TEST_F(GumpManager, FindersReachTheWindowsOfAnObject) {
    // Static because the gumps point at these objects until TearDown, after the test's locals are
    // gone. The values follow the field order: mobile, container, corpse, serial, parent.
    static TestObject mobile{true, false, false, 0x10};
    static TestObject chest{false, true, false, 0x40000001, nullptr};
    static TestObject sword{false, false, false, 0x40000002, &mobile};
    static TestObject gem{false, false, false, 0x40000003, &chest};
    ClassGump* status = Add("status", {100});
    status->ownerSerial = 0x10;  // knows its mobile by serial only
    ClassGump* paperdoll = Add("paperdoll", {72});
    paperdoll->owner = AsObj(mobile);
    ClassGump* container = Add("container", {91});
    container->owner = AsObj(chest);
    // The first flag asks for the paperdoll and the last for the status window; with both false
    // the object's other windows are searched.
    EXPECT_EQ(CGump::FindForObject(AsObj(mobile), true, false, TopGumpList, false), paperdoll);
    EXPECT_EQ(CGump::FindForObject(AsObj(mobile), false, false, TopGumpList, true), status);
    EXPECT_EQ(CGump::FindForObject(AsObj(chest), false, false, TopGumpList, false), container);
    // The chest has a window but no paperdoll, so the answer is null and not the container.
    EXPECT_EQ(CGump::FindForObject(AsObj(chest), true, false, TopGumpList, false), nullptr);
    EXPECT_EQ(CGump::FindForObject(nullptr, false, false, TopGumpList, false), nullptr);
    // Any other window of a mobile, found depth first among the children.
    ClassGump* window = Add("window", {});
    ClassGump* inner = Add("inner", {}, 0, 0, 5, 5, window);
    inner->owner = AsObj(mobile);
    // The status window and the paperdoll also belong to the mobile but do not answer this search,
    // so the match is the child of a window without an owner.
    EXPECT_EQ(CGump::FindForObject(AsObj(mobile), false, false, TopGumpList, false), inner);
    // The search starts from what holds the dragged object: the sword's parent is the mobile, the
    // gem's is the chest, and the chest has none, which gives null.
    EXPECT_EQ(FindPaperdollForDragged(AsObj(sword)), paperdoll);
    EXPECT_EQ(FindPaperdollForDragged(AsObj(gem)), container);
    EXPECT_EQ(FindPaperdollForDragged(AsObj(chest)), nullptr);
    // By kind, ignoring case, the oldest first.
    paperdoll->kindName = "Paperdoll Gump";
    container->kindName = "paperdoll gump";
    EXPECT_EQ(FindGumpByKindName("PAPERDOLL GUMP"), paperdoll);
    EXPECT_EQ(FindGumpByKindName("nothing"), nullptr);
}

TEST_F(GumpManager, HouseDesignClosesTheWindowsOfItsKindsAndThePopupHelpFollowsTheLanguageOnce) {
    Add("container", {91});
    // Of a kind that closes, but kept because CloseWithAll refuses; the plain window would agree
    // but is of another kind.
    Add("sticky container", {91, -76});
    Add("plain", {});
    CloseGumpsForHouseDesign();
    EXPECT_EQ(Take(), (Log{"destroy container"}));
    // English switches the pop-up help off, once per run, unless the user chose it.
    const bool savedEnabled = PopupHelpEnabled;
    const bool savedChosen = PopupHelpChosenByUser;
    // Rearms the once-per-run step; otherwise an earlier call in the same process could leave the
    // update below with nothing to do.
    ResetGumpManagerForTests();
    PopupHelpChosenByUser = true;
    PopupHelpEnabled = true;
    UpdatePopupHelpFlag();
    EXPECT_TRUE(PopupHelpEnabled);
    ResetGumpManagerForTests();
    PopupHelpChosenByUser = false;
    // The help is still on from the case above, so the false that follows is the work of this
    // call.
    UpdatePopupHelpFlag();
    EXPECT_FALSE(PopupHelpEnabled);
    PopupHelpEnabled = true;
    UpdatePopupHelpFlag();
    EXPECT_TRUE(PopupHelpEnabled) << "once per run";
    PopupHelpEnabled = savedEnabled;
    PopupHelpChosenByUser = savedChosen;
    ShutdownLocalisation();
}

TEST_F(GumpManager, WorldObjectsAnswerThroughTheDefaultLinksAndForgetTheirWindows) {
    // Done before any real object is searched for: the fixture's seams would read a CContainer
    // through the layout of TestObject.
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    auto* chest = new CContainer(0x40000100, 0x0E75, 0, true);
    auto* mobile = new CMobile(0x00000100, 400, 0);
    ClassGump* status = Add("status", {100});
    status->ownerSerial = 0x100;
    ClassGump* container = Add("container", {91});
    container->owner = chest;
    // The link has two sides, gump to object and object to gump, and the test sets both by hand.
    chest->openWindow = container;
    ClassGump* plate = Add("plate", {77});
    plate->owner = mobile;
    mobile->namePlate = plate;
    EXPECT_EQ(CGump::FindForObject(chest, false, false, TopGumpList, false), container);
    EXPECT_EQ(CGump::FindForObject(mobile, false, false, TopGumpList, true), status);
    EXPECT_EQ(CGump::FindForObject(mobile, false, false, TopGumpList, false), plate);
    EXPECT_TRUE(IsBarkGumpClickable(plate)) << "an overhead text of a mobile";
    plate->owner = chest;
    EXPECT_FALSE(IsBarkGumpClickable(plate));
    // Makes both sides of the link agree again before the plate is deleted.
    plate->owner = mobile;
    // Destroying the windows clears the objects' references to them.
    delete container;
    delete plate;
    EXPECT_EQ(chest->openWindow, nullptr);
    EXPECT_EQ(mobile->namePlate, nullptr);
    // A gump that outlives its object does not read it.
    ClassGump* orphan = Add("orphan", {});
    orphan->owner = chest;
    // From here the orphan's owner pointer is stale, and the search below must return null for it.
    chest->Release();
    mobile->Release();
    EXPECT_EQ(CGump::FindForObject(orphan->owner, false, false, TopGumpList, false), nullptr);
    delete orphan;
}

TEST_F(GumpManager, AMobileThatHidesClosesTheWindowsItOwnsButItsStatusBars) {
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    // Connects the world side to the real closer, so that SetStatus reaches the gump list.
    GetWorldBoundary().closeGumpsOwnedBy.StandIn(CloseGumpsOwnedBy);
    auto* mobile = new CMobile(0x00000120, 400, 0);
    auto* other = new CMobile(0x00000121, 400, 0);
    ClassGump* bar = Add("bar", {100});
    bar->owner = mobile;
    ClassGump* farBar = Add("far bar", {100});
    farBar->ownerSerial = 0x120;  // knows its mobile by serial only
    ClassGump* paperdoll = Add("paperdoll", {72});
    paperdoll->owner = mobile;
    // Owned by serial alone and no status window, so it closes: the match does not need the
    // pointer.
    ClassGump* note = Add("note", {});
    note->ownerSerial = 0x120;
    ClassGump* label = Add("label", {77, -76});  // stays through the closing of all windows, not this
    label->owner = mobile;
    ClassGump* others = Add("other's paperdoll", {72});
    others->owner = other;
    Add("unowned", {});
    // The walk starts at the newest gump, so the label goes first and the paperdoll last. Both
    // bars, the other mobile's paperdoll and the unowned window stay.
    mobile->SetStatus(0x80);
    EXPECT_EQ(Take(), (Log{"destroy label", "destroy note", "destroy paperdoll"}));
    mobile->SetStatus(0x80);
    EXPECT_EQ(Take(), Log{}) << "only the change to hidden closes";
    CloseGumpsOwnedBy(0);
    EXPECT_EQ(Take(), Log{}) << "serial 0 owns nothing, not the unowned windows";
    mobile->Release();
    other->Release();
    // TearDown does not reset the world boundary, so this link would otherwise stay set for later
    // tests.
    GetWorldBoundary().closeGumpsOwnedBy.Reset();
}

TEST_F(GumpManager, ResettingTheDrawingContextRebuildsTheBackBufferAndKeepsTheGameViewInside) {
    SetScreenSize(800, 600);
    SetGameViewSize(640, 480);
    InitGumpSystem();
    WireGumpPass();
    EXPECT_FALSE(IsGumpDCReady());
    struct Case {
        // The view is 640 by 480 on an 800 by 600 screen, so its largest offsets are 160 and 120.
        // An x of -10 is raised to 0, (200, 150) is cut to (160, 120), and (10, 20) fits and
        // stays.
        int x, y, toX, toY;
    } const cases[] = {{-10, 5, 0, 5}, {200, 150, 160, 120}, {10, 20, 10, 20}};
    // No shutdown comes between the rounds, so rebuilding over an existing back buffer is covered
    // too.
    for (const Case& c : cases) {
        GameViewPos = GameViewPoint{c.x, c.y};
        ResetGumpDC();
        EXPECT_TRUE(IsGumpDCReady());
        EXPECT_EQ(GameViewPos.x, c.toX);
        EXPECT_EQ(GameViewPos.y, c.toY);
        EXPECT_EQ(GetBackBufferPixelCount(), 800u * 600u);
        EXPECT_GE(ScreenSaveBuffer.size(), 800u * 600u);
    }
    ShutdownGumpSystem();
    // TearDown does not touch the render boundary, so its gump links are emptied here.
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
    EXPECT_FALSE(IsGumpDCReady());
    EXPECT_EQ(GetBackBufferBits(), nullptr);
    // Position and sizes are shared by the whole process; later tests start again from 640 by 480
    // at the origin.
    GameViewPos = GameViewPoint{0, 0};
    SetGameViewSize(640, 480);
    FreeBackBufferDib();
    SetScreenSize(640, 480);
}

}  // namespace
