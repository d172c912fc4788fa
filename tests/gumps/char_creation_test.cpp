// Tests of the character creation appearance page: the style tables and their sex and race rules, the
// style lists, the race refusals, Next and Back, and the page drawn headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/boundary_wiring.h"
#include "frontend/char_creation_gump.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_registry.h"
#include "frontend/hair_styles.h"
#include "frontend/login_windows.h"
#include "frontend/profession_gump.h"
#include "creation_install.h"
#include "front_end_data.h"
#include "gump_fixture.h"
#include "frontend/frontend_boundary.h"
#include "gumps/button_gump.h"
#include "gumps/choice_gumps.h"
#include "gumps/mouse_input.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_control.h"
#include "gumps/input_control.h"
#include "gumps/list_box_control.h"
#include "gumps/waiting_gump.h"
#include "net/character_list.h"
#include "net/feature_flags.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "render/frame_drawing.h"
#include "support/headless_world_view.h"
#include "support/loop_clock.h"
#include "support/window_messages.h"

namespace {

using namespace GumpTest;

/// The pictures checked by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedMaleHumanHash = 2068892874761908630ULL;
constexpr uint64_t kExpectedFemaleGargoyleHash = 14131334648104682236ULL;

// Filled by the observer that SetUp installs and searched by Called. It is global, so SetUp
// empties it before the observer goes in.
std::vector<FrontEndCall> g_calls;

// Walks the gump list from the top and returns the first gump that passes the test, or null. The
// cast is unchecked, so the predicate passed in has to be the one that belongs to T.
template <class T>
T* Newest(bool (CGump::*test)() const) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if ((gump->*test)()) return static_cast<T*>(gump);
    return nullptr;
}

CWaitingGump* NewestBox() { return Newest<CWaitingGump>(&CGump::IsWaitingGump); }
CListBoxControl* NewestList() { return Newest<CListBoxControl>(&CGump::IsListBoxControl); }

class CharCreation : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreationInstall::Open()); }
    static void TearDownTestSuite() { CreationInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("character creation"));
        WireFrontEndServices();
        WireFrontEnd();
        g_calls.clear();
        SetFrontEndObserver([](const FrontEndCall& call) { g_calls.push_back(call); });
        // Feature bits are added to those already there, so they are reset first; otherwise a bit
        // left by another test would offer a race unasked.
        FeatureFlagsInternal::ResetForTests();
        // Every race offered: the elf list flag, the elf and gargoyle features.
        SetCharacterListFlags(0x100);
        AddFeatureBits(kFeatureElves | kFeatureGargoyles);
    }
    // Undoes the global state that the page and the tests change: flags, character slots, the new
    // character record and the colour pickers' random source. The last is restored here rather
    // than in the test that replaces it, so it is put back even when that test stops early.
    void TearDown() override {
        ResetFrontEndForTests();
        GetFrontEndBoundary().Reset();
        screen_.Close();
        SetFrontEndObserver(nullptr);
        FeatureFlagsInternal::ResetForTests();
        ClearCharacterSlots();
        GetNewCharacterRecord() = NewCharacterRecord();
        CHueControl::SetRandomSource(nullptr);
    }
    CCharCreationGump* Open() {
        OpenCharacterCreationWindow();
        return GetCharacterCreation();
    }
    // Compares names alone, so it tells whether a call was made at some time since SetUp, not how
    // often or with what values.
    bool Called(const std::string& name) const {
        for (const FrontEndCall& call : g_calls)
            if (call.name == name) return true;
        return false;
    }
    std::vector<uint16_t> Draw() {
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }
    Screen screen_;
};

// ---- The tables ----

TEST(HairStyleTables, ListRowsCountOnlyTheStylesTheSexMayWear) {
    // The two sets differ in whether a female human may wear Receding, which moves the rows after
    // it in her list.
    const HairStyleTables creation = MakeHairStyleTables(RecedingForFemales::Refused);
    const HairStyleTables raceChange = MakeHairStyleTables(RecedingForFemales::Allowed);
    // A row counts only the styles that the sex may wear, while index is the place in the full
    // table. An index of -1 means that the list has no such row.
    struct Case {
        const char* name;
        const HairStyleEntry* table;
        int count;
        int sex;
        int row;
        int index;
        int32_t item;
    };
    // For a female human at creation, rows 0 to 7 match the table, index 8 is skipped, and rows 8
    // and 9 become indices 9 and 10; row 10 is past the end. For a female gargoyle the eight male
    // horns are skipped, so row 1 is already index 9.
    const Case cases[] = {
        {"female human row 8 is 2 Tails: Receding is skipped", creation.humanHair, kHairStyleCount, 1, 8, 9, 8265},
        {"female human row 9 is Buns", creation.humanHair, kHairStyleCount, 1, 9, 10, 8262},
        {"no female human row 10", creation.humanHair, kHairStyleCount, 1, 10, -1, 0},
        {"male human row 8 is Receding", creation.humanHair, kHairStyleCount, 0, 8, 8, 8264},
        {"race change: female human row 8 is Receding", raceChange.humanHair, kHairStyleCount, 1, 8, 8, 8264},
        {"male elf row 4 is Mullet", creation.elfHair, kHairStyleCount, 0, 4, 4, 12226},
        {"female elf row 1 is Long Feather", creation.elfHair, kHairStyleCount, 1, 1, 2, 12224},
        {"female gargoyle row 1 is the first female horn", creation.gargoyleHorns, kHairStyleCount, 1, 1, 9, 16993},
        {"male gargoyle row 8 is the last male horn", creation.gargoyleHorns, kHairStyleCount, 0, 8, 8, 16991},
        {"female facial: NONE only", creation.humanFacial, kFacialStyleCount, 1, 1, -1, 0},
        {"male gargoyle facial row 4", creation.gargoyleFacial, kFacialStyleCount, 0, 4, 4, 17072},
        {"male gargoyle facial row 5 is past the four horns", creation.gargoyleFacial, kFacialStyleCount, 0, 5, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = StyleIndexOfRow(c.table, c.count, c.sex, c.row);
        EXPECT_EQ(index, c.index);
        // A missing row has no table entry to read, so the item is compared only when a style was
        // found.
        if (index >= 0) {
            EXPECT_EQ(c.table[index].itemGraphic, c.item);
        }
    }
}

TEST_F(CharCreation, OpensAsAMaleHumanWithShortHairAndThePickersFirstColours) {
    CCharCreationGump* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CurrentCharCreation, window);
    EXPECT_STREQ(window->kindName, "CharCreation gump");
    EXPECT_EQ(window->width, 640);
    EXPECT_EQ(window->height, 480);
    EXPECT_EQ(window->sex, 0);
    EXPECT_EQ(window->race, 1);
    EXPECT_EQ(window->hairGraphic, 8251);
    EXPECT_EQ(window->facialGraphic, 0);
    EXPECT_EQ(window->skinHue, 1001);
    EXPECT_EQ(window->hairHue, 1101);
    EXPECT_EQ(window->facialHue, 1101);
    // Compared with the picker instead of a fixed number because the first shirt colour comes from
    // the random source.
    EXPECT_EQ(window->shirtHue, window->shirtPicker->selectedHue);
    EXPECT_EQ(window->hairField->text, "Short");
    EXPECT_EQ(window->hairField->value, 8251);
    // Each choice has a pair of markers, of which one shows at a time. Races count from 1 but
    // their markers from 0, so raceSelected[0] is race 1, human, and raceUnselected[2] is race 3,
    // gargoyle.
    EXPECT_EQ(window->sexSelected[0]->visible, 1);
    EXPECT_EQ(window->sexUnselected[0]->visible, 0);
    EXPECT_EQ(window->raceSelected[0]->visible, 1);
    EXPECT_EQ(window->raceUnselected[2]->visible, 1);
    EXPECT_EQ(window->hornLabel->visible, 0);
    EXPECT_EQ(window->skirtPanel->visible, 0);
    EXPECT_EQ(window->humanSkinPicker->width, 125) << "125 wide, so that the grid stays on the screen";
    EXPECT_EQ(window->humanSkinPicker->visible, 0);
}

TEST_F(CharCreation, AClickOnAnEmptyMarkersMiddleReachesTheMarker) {
    CCharCreationGump* window = Open();
    ASSERT_EQ(window->sex, 0);
    ASSERT_EQ(window->race, 1);
    // The markers of the choices not taken: female, elf, gargoyle.
    for (CButtonGump* marker : {window->sexUnselected[1], window->raceUnselected[1], window->raceUnselected[2]}) {
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(marker->visible, 0);
        // ChildAt wants window coordinates, so the marker's middle is taken to the screen and back
        // into the window. That holds however deep the marker is nested.
        int x = marker->width / 2;
        int y = marker->height / 2;
        CGump::LocalToScreen(marker, x, y);
        CGump::ScreenToLocal(window, x, y);
        EXPECT_EQ(window->ChildAt(x, y, nullptr), marker) << marker->artId;
    }
}

TEST_F(CharCreation, SwitchingSexOrRaceKeepsOrReplacesTheStyleAsTheRulesSay) {
    CCharCreationGump* window = Open();
    // Writes the starting state straight into the fields, so that no switching rule has altered it
    // beforehand. The graphic is read from the table, since index and graphic must name the same
    // style.
    const auto setHair = [&](int sex, int race, int index) {
        window->sex = sex;
        window->race = race;
        window->hairIndex = index;
        window->hairGraphic = window->tables.HairTable(race)[index].itemGraphic;
    };
    // Female human with Buns to male: Short.
    setHair(1, 1, 10);
    window->ChooseSex(0);
    // Buns, index 10, does not carry over to the male, who gets index 1 instead.
    EXPECT_EQ(window->hairIndex, 1);
    EXPECT_EQ(window->hairGraphic, 8251);
    // Male elf with Mid Long to female: elf Short.
    setHair(0, 2, 1);
    window->ChooseSex(1);
    // Index 1 is closed to a female elf, whose list goes from index 0 to index 2, and the
    // replacement is index 3 rather than the next one she may wear.
    EXPECT_EQ(window->hairIndex, 3);
    EXPECT_EQ(window->hairGraphic, 12225);
    // Female human with Short to gargoyle: index 1, shown and sent as the first female horn.
    setHair(1, 1, 1);
    window->ChooseRace(3);
    // Index 1 in the gargoyle table is a male horn, so a female ends on index 9, the first that
    // she may wear.
    EXPECT_EQ(window->hairIndex, 9);
    EXPECT_EQ(window->hairGraphic, 16993);
    EXPECT_EQ(window->hairField->value, 16993);
    // Male human with Vandyke, or with Long beard, to gargoyle.
    for (const auto& [facialIndex, expected] : {std::pair{7, 17069}, std::pair{2, 17070}}) {
        // The pass before leaves a gargoyle, so race and sex are set back before the beard is put
        // on.
        window->ChooseRace(1);
        window->ChooseSex(0);
        window->facialIndex = facialIndex;
        window->facialGraphic = window->tables.humanFacial[facialIndex].itemGraphic;
        window->ChooseRace(3);
        EXPECT_EQ(window->facialGraphic, expected) << facialIndex;
        EXPECT_EQ(window->facialField->value, expected);
    }
}

// Tries each allowed hair style of each race and sex against five switches, and checks that the
// page never ends on a style that the new character may not wear.
TEST_F(CharCreation, FromEveryStyleEverySwitchEndsOnAStyleTheCharacterMayWear) {
    CCharCreationGump* window = Open();
    for (int race = 1; race <= 3; ++race) {
        for (int sex = 0; sex <= 1; ++sex) {
            for (int index = 0; index < kHairStyleCount; ++index) {
                const HairStyleEntry& start = window->tables.HairTable(race)[index];
                // Styles that the sex may not wear are no valid starting point, so they are passed
                // over.
                if (!StyleAllowed(start, sex)) continue;
                // Targets 0 and 1 choose that sex; targets 2 to 4 choose race target - 1, that is
                // 1 to 3. Some of them choose what is already set, and that must hold up as well.
                for (int target = 0; target < 5; ++target) {
                    SCOPED_TRACE(testing::Message() << "race " << race << " sex " << sex << " index " << index
                                                    << " switch " << target);
                    // The previous switch may have changed race or sex, so both are set again
                    // before the styles are written over whatever these calls chose.
                    window->ChooseRace(race);
                    window->ChooseSex(sex);
                    window->hairIndex = index;
                    window->hairGraphic = start.itemGraphic;
                    // The facial styles go along with the hair index and wrap around, which varies
                    // the beard without another loop.
                    window->facialIndex = index % kFacialStyleCount;
                    window->facialGraphic = window->tables.FacialTable(race)[window->facialIndex].itemGraphic;
                    if (target < 2) {
                        window->ChooseSex(target);
                    } else {
                        window->ChooseRace(target - 1);
                    }
                    const HairStyleEntry& shown = window->tables.HairTable(window->race)[window->hairIndex];
                    EXPECT_TRUE(StyleAllowed(shown, window->sex));
                    // Index and graphic are separate fields, so a switch that updated one and not
                    // the other would show here.
                    EXPECT_EQ(window->hairGraphic, shown.itemGraphic);
                    // Facial hair is checked only for male humans and gargoyles who wear some; a
                    // graphic of 0 means none.
                    if (window->sex == 0 && window->race != 2 && window->facialGraphic != 0) {
                        const HairStyleEntry& facial = window->tables.FacialTable(window->race)[window->facialIndex];
                        EXPECT_TRUE(StyleAllowed(facial, 0));
                        EXPECT_EQ(window->facialGraphic, facial.itemGraphic);
                    }
                }
            }
        }
    }
}

TEST_F(CharCreation, TheHairListOffersTheAllowedStylesAndAPickSetsTheTableIndex) {
    CCharCreationGump* window = Open();
    window->ChooseSex(1);
    window->OnChoiceClicked(window->hairField);
    CListBoxControl* list = NewestList();
    ASSERT_NE(list, nullptr);
    // The field's middle is 97 + 65 = 162. One pixel either way is allowed, because halving an odd
    // width drops the remainder.
    EXPECT_NEAR(list->x + list->width / 2, 97 + 130 / 2, 1) << "widened about its middle for the longest name";
    EXPECT_EQ(list->y, 154);
    // The eleven human styles, indices 0 to 10, less Receding.
    EXPECT_EQ(list->count, 10);
    for (int i = 0; i < list->count; ++i) EXPECT_NE(list->itemTexts[i], "Receding");
    EXPECT_EQ(list->itemTexts[8], "2 Tails");
    EXPECT_EQ(GetMouseCaptureGump(), list);
    // One pixel below the top of row 8, which is "2 Tails". Receding is left out of her list, so
    // the pick must store table index 9 and not the row number.
    list->OnLeftDown(1, 8 * CListBoxControl::kRowHeight + 1);
    EXPECT_EQ(NewestList(), nullptr) << "the list closes after the pick";
    EXPECT_EQ(window->hairIndex, 9);
    EXPECT_EQ(window->hairGraphic, 8265);
    EXPECT_EQ(window->hairField->text, "2 Tails");
    // No facial list for a female.
    window->OnChoiceClicked(window->facialField);
    // A female may wear no facial style but NONE, so the click opens nothing.
    EXPECT_EQ(NewestList(), nullptr);
}

TEST_F(CharCreation, TheHairListFollowsThePointerAndAPressTakesTheRowUnderIt) {
    // A person's pick, as window events through the main loop: a click on the field opens the list, the
    // pointer moves onto "Long Braid" (the eighth row of a male elf's list), and a press there chooses it,
    // whether a frame lit the row first or the press came before the next frame. A press beside the list
    // closes it and changes nothing.
    struct Case {
        const char* name;
        // With 0 the press is queued before another frame has run, so the list must find the row
        // from the press itself and not from the row it last lit.
        uint32_t framesBeforePressMs;
        bool pressOnRow;
        const char* style;
    } const cases[] = {
        {"a frame lights the row before the press", 120, true, "Long Braid"},
        {"the press comes before the next frame", 0, true, "Long Braid"},
        {"a press beside the list", 120, false, "Mid Long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LoopClock clock;
        CCharCreationGump* window = Open();
        window->ChooseRace(2);
        ASSERT_EQ(window->hairField->text, "Mid Long");
        int fieldX = 10;
        int fieldY = 12;
        CGump::LocalToScreen(window->hairField, fieldX, fieldY);
        // Holds the button for 80 ms and then lets the loop take in the release. An ASSERT that
        // fails in here leaves only the lambda, so the test body goes on.
        const auto click = [&](int x, int y) {
            TestSupport::QueueMouseMessage(Platform::MessageKind::LButtonDown, x, y);
            ASSERT_TRUE(clock.Run(80));
            TestSupport::QueueMouseMessage(Platform::MessageKind::LButtonUp, x, y);
            ASSERT_TRUE(clock.Run(10));
        };
        click(fieldX, fieldY);
        CListBoxControl* list = NewestList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GetMouseCaptureGump(), list) << "the release of the opening click leaves the list the mouse";
        ASSERT_EQ(list->itemTexts[7], "Long Braid");
        int rowX = 10;
        // Row 7 counted from 0, seven pixels below its top edge.
        int rowY = 7 * CListBoxControl::kRowHeight + 7;
        CGump::LocalToScreen(list, rowX, rowY);
        // For the press beside the list, the point is moved right by the list's width and 40 more,
        // at the same height.
        const int pressX = c.pressOnRow ? rowX : rowX + list->width + 40;
        TestSupport::MovePointer(pressX, rowY);
        ASSERT_TRUE(clock.Run(c.framesBeforePressMs));
        // Without a frame in between nothing has lit a row yet, so the highlight is checked only
        // when frames have run.
        if (c.framesBeforePressMs > 0) {
            EXPECT_EQ(list->highlighted, c.pressOnRow ? 7 : -1) << "the lit row";
        }
        click(pressX, rowY);
        EXPECT_EQ(NewestList(), nullptr) << "the press closed the list";
        EXPECT_EQ(window->hairField->text, c.style);
        EXPECT_EQ(GetMouseCaptureGump(), nullptr);
        // Clears away this row's window, so the next row opens a new page with the human defaults.
        ResetFrontEndForTests();
    }
}

TEST_F(CharCreation, AColourPanelOpensItsPickerAndThePickerSetsTheColour) {
    CCharCreationGump* window = Open();
    window->OnChildKey(window->hairColourPanel);
    EXPECT_EQ(window->humanHairPicker->visible, 1);
    EXPECT_EQ(window->firstChild, window->humanHairPicker) << "raised over the other controls";
    // The point (63, 71) lies in column 3 and row 2 of cells 20 wide and 35 high. The hues run
    // down the columns, eight to a column, so the cell is 3 * 8 + 2 = 26 and the hue 1101 + 26 =
    // 1127.
    window->humanHairPicker->OnLeftDown(2 + 20 * 3 + 1, 35 * 2 + 1);
    EXPECT_EQ(window->hairHue, 1101 + 2 + 24);
    EXPECT_EQ(window->humanHairPicker->visible, 0);
    window->OnChildKey(window->pantsPanel);
    EXPECT_EQ(window->pantsPicker->visible, 1);
    // No press is made here: pointing at a cell already sets the colour, and the first pants cell
    // is 201.
    window->pantsPicker->OnMouseOver(0, 0);
    EXPECT_EQ(window->pantsHue, 201);
}

TEST_F(CharCreation, ElvesAndGargoylesNeedTheirFlags) {
    CCharCreationGump* window = Open();
    struct Case {
        const char* name;
        // The list flag is looked at before the feature, so when both are missing the tooltip is
        // the flag's 1072217 and not 1072218.
        uint32_t listFlags;
        uint32_t features;
        int disabled;
        int32_t tooltip;
    };
    const Case cases[] = {
        {"everything offered", 0x100, kFeatureElves, 0, 100045},
        {"the list flag missing", 0, kFeatureElves, 1, 1072217},
        {"both missing: the list flag is named", 0, 0, 1, 1072217},
        {"only the feature missing", 0x100, 0, 1, 1072218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureFlagsInternal::ResetForTests();
        SetCharacterListFlags(c.listFlags);
        AddFeatureBits(c.features);
        // Going back to human must enable Next again, which also gives each row the same start.
        window->ChooseRace(1);
        EXPECT_EQ(window->nextButton->disabled, 0);
        window->ChooseRace(2);
        EXPECT_EQ(window->race, 2) << "the elf stays chosen";
        EXPECT_EQ(window->nextButton->disabled, c.disabled);
        EXPECT_EQ(window->nextButton->tooltipId, c.tooltip);
    }
    // Enter does nothing while Next is disabled.
    window->nameField->SetText("Aria");
    // The last row leaves an elf without the feature, so Next is still disabled here. The name is
    // a good one, so only the disabled button can be holding the page back.
    window->OnEnter();
    EXPECT_EQ(window->visible, 1);
    EXPECT_FALSE(Called("OpenProfessionGump"));
    // Without the gargoyle feature the gargoyle button changes nothing.
    window->ChooseRace(1);
    window->OnChildKey(window->skinPanel);
    // The skin picker was opened just before. That it is still showing afterwards proves that the
    // refused choice returned before touching any control.
    window->ChooseRace(3);
    EXPECT_EQ(window->race, 1);
    EXPECT_EQ(window->raceSelected[2]->visible, 0);
    EXPECT_EQ(window->hornLabel->visible, 0);
    EXPECT_EQ(window->humanSkinPicker->visible, 1);
}

TEST_F(CharCreation, NextRefusesBadNamesAndOtherwiseMovesOnToTheProfessionPage) {
    CCharCreationGump* window = Open();
    struct Case {
        const char* name;
        const char* text;
        const char* refusal;
    };
    // Spaces at the end do not count towards the length, so "A   " is one letter and is refused as
    // too short.
    const Case cases[] = {
        {"empty", "", kNameTooShortText},
        {"only spaces", "    ", kNameTooShortText},
        {"one letter and spaces", "A   ", kNameTooShortText},
        {"a digit first", "1Aria", kNameUnacceptableText},
        {"a period at the end", "Aria.", kNameEndsWithPeriodText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->nameField->SetText(c.text);
        window->OnEnter();
        CWaitingGump* box = NewestBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->message8, c.refusal);
        // The box keeps a reference to the page, which is hidden and not destroyed while the
        // message shows.
        EXPECT_EQ(box->referredGump, window);
        EXPECT_EQ(window->visible, 0);
        delete box;
        // Shown again by hand, so that the next name is entered on a visible page.
        window->visible = 1;
    }
    EXPECT_FALSE(Called("OpenProfessionGump"));
    window->nameField->SetText("Aria Vell  ");
    // Calls the Next handler directly, where the refusals above went through Enter. The two spaces
    // at the end of the name are cut before it is stored in the record.
    OnCreationNext(window);
    EXPECT_EQ(window->visible, 0) << "hidden, not destroyed";
    EXPECT_EQ(GetCharacterCreation(), window);
    EXPECT_TRUE(Called("OpenProfessionGump"));
    EXPECT_STREQ(GetNewCharacterRecord().name, "Aria Vell");
    // Escape goes back: the window goes and the selection with its character shows again.
    CharacterSlot& slot = GetCharacterList().slots[0];
    slot.name = "Orla";
    slot.index = 0;
    OpenCharacterSelectionWindow();
    AddCharacterToSelection("Orla", 0);
    // Hidden by hand, so that its visible flag at the end can only come from Escape.
    GetCharacterSelection()->visible = 0;
    window->visible = 1;
    window->OnEscape();
    // The current-page pointer and the lookup must both be empty, or later code could reach the
    // destroyed window.
    EXPECT_EQ(CurrentCharCreation, nullptr);
    EXPECT_EQ(GetCharacterCreation(), nullptr);
    EXPECT_EQ(GetCharacterSelection()->visible, 1);
}

TEST_F(CharCreation, ThePageDrawnHeadless) {
    // Shirt and pants open on the first cell, so that the picture does not depend on the generator.
    CHueControl::SetRandomSource([] { return 0; });
    CCharCreationGump* window = Open();
    // Fields written directly do not change the controls, so the beard's index and graphic are set
    // together and Redraw brings them onto the page.
    window->facialIndex = 2;
    window->facialGraphic = 8254;
    window->Redraw();
    const std::vector<uint16_t> male = Draw();
    WorldTest::SaveFramePpm(male, "KZ_CREATION_MALE_PPM");
    // The head in the skin colour; the swatches' bottom-right corners, below and beside their panels' words.
    const auto at = [](const std::vector<uint16_t>& frame, int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    EXPECT_NE(at(male, 238 + 80, 98 + 20), 0);
    // The point checks come before the hash because they name the part that went wrong, while the
    // hash only tells that some pixel differs.
    EXPECT_EQ(at(male, 490 + 120, 154 + 23), HueSwatchColour(window->skinHue));
    // The sample data reads: the "Hair Style" label stands light between its top and its field's, and the
    // column shows its ground inside the frame's band.
    int lit = 0;
    // Counts pixels whose bits above the lowest ten reach 24, which is a strong red in a 5-5-5
    // colour. One is enough, as the label only has to show and its exact shape is left to the
    // hash.
    for (int y = 140; y < 154; ++y)
        for (int x = 97; x < 97 + 121; ++x)
            lit += (at(male, x, y) >> 10) >= 24 ? 1 : 0;
    EXPECT_GT(lit, 0) << "the hair style label reads above its field";
    const uint16_t ground = at(male, 82 + 100, 125 + 120);
    EXPECT_TRUE(ground == SampleData::kMenuTileA || ground == SampleData::kMenuTileB)
        << "the column's middle";
    EXPECT_EQ(HashFrame(male), kExpectedMaleHumanHash);
    // Uses the same window, so the second picture also depends on the switches clearing what the
    // male page had drawn.
    window->ChooseSex(1);
    window->ChooseRace(3);
    const std::vector<uint16_t> female = Draw();
    WorldTest::SaveFramePpm(female, "KZ_CREATION_GARGOYLE_PPM");
    // The panels are 45 apart, so the pants corner lies at y = 154 + 90 + 23 = 267, two panels
    // below the skin swatch that is checked next.
    EXPECT_NE(at(female, 490 + 120, 154 + 2 * 45 + 23), HueSwatchColour(window->pantsHue))
        << "no pants swatch for gargoyles";
    EXPECT_EQ(at(female, 490 + 120, 154 + 23), HueSwatchColour(window->skinHue));
    EXPECT_EQ(HashFrame(female), kExpectedFemaleGargoyleHash);
}

}  // namespace
