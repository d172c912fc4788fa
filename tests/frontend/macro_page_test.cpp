// The macro editor and the options window's macro page: rows added, removed and scrolled by their tops, the
// choice pop-ups and their items, argument labels and defaults, the text field's refusal of line-end
// units; the page's working list, its buttons, boxes, key capture and Apply; and the page drawn headless
// (an empty macro, a "Say" row, ten rows, scrolled).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/frontend_boundary.h"
#include "frontend/macro_editor.h"
#include "frontend/macro_model.h"
#include "frontend/options_gump.h"
#include "frontend_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/list_box_control.h"
#include "gumps/standard_gumps.h"
#include "gumps/toggle_control.h"
#include "render/frame_drawing.h"
#include "render/text/gump_art.h"
#include "world/skill_names.h"

namespace {

using namespace FrontEndTest;

constexpr int32_t kSay = 1;
constexpr int32_t kWalk = 5;
constexpr int32_t kOpen = 8;
constexpr int32_t kClose = 9;
constexpr int32_t kMinimize = 10;
constexpr int32_t kMaximize = 11;
constexpr int32_t kUseSkill = 13;
constexpr int32_t kArmDisarm = 24;
constexpr int32_t kDelay = 28;

/// A parent that counts what its step list reports.
class ListParent : public CGump {
public:
    ListParent() : CGump(0, 0, 0, nullptr, 0, 400, 300) {}
    void OnChildKey(CGump*) override { ++reports; }
    void OnRightUp(int, int) override { ++rightUps; }
    bool HitTest(int, int) override { return true; }
    int reports = 0;
    int rightUps = 0;
};

CapturedKey g_captured;

class MacroEditor : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("macro editor"));
        ReplaceMacroList({});
        GetFrontEndBoundary().capturedKey.StandIn([] { return g_captured; });
        GetGumpBoundary().createOptionsGump.StandIn(CreateOptionsGump);
        savedSkills_ = SkillNameTable;
    }
    void TearDown() override {
        SkillNameTable = savedSkills_;
        screen_.Close();
        ReplaceMacroList({});
    }

    /// A step list of the page's size under a parent that listens.
    CMacroListGump* NewList() {
        parent_ = new ListParent();
        CGump::Attach(parent_, nullptr);
        auto* list = new CMacroListGump(130, 220, 314, 70, 0, 10);
        CGump::Attach(list, parent_);
        return list;
    }
    /// The open pop-up list, if any.
    static CListBoxControl* Popup() {
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (gump->IsListBoxControl()) return static_cast<CListBoxControl*>(gump);
        return nullptr;
    }
    /// Opens the field's pop-up and releases the mouse over the item of that value.
    static void Pick(CMacroCmdGump* row, CInputControl* field, int32_t value) {
        row->OnChoiceClicked(field);
        CListBoxControl* popup = Popup();
        ASSERT_NE(popup, nullptr);
        const auto* found = std::find(popup->itemIds, popup->itemIds + popup->count, value);
        ASSERT_NE(found, popup->itemIds + popup->count) << value;
        popup->firstRow = static_cast<int32_t>(found - popup->itemIds);
        popup->highlighted = 0;
        popup->OnLeftUp(0, 0);
        EXPECT_EQ(Popup(), nullptr);
    }
    static std::vector<int> Tops(const CMacroListGump* list) {
        std::vector<int> tops;
        for (const CMacroCmdGump* row : list->Rows()) tops.push_back(row->y);
        return tops;
    }
    static std::vector<int> Shown(const CMacroListGump* list) {
        std::vector<int> shown;
        for (const CMacroCmdGump* row : list->Rows()) shown.push_back(row->visible);
        return shown;
    }

    Screen screen_;
    ListParent* parent_ = nullptr;
    SkillNameRows savedSkills_;
};

TEST_F(MacroEditor, AnEmptyRowGainsAnArgumentControlAndANewRowUnderItWhenAnActionIsPicked) {
    CMacroListGump* list = NewList();
    CMacroCmdGump* row = list->AddStepRow(0, 0, nullptr, 4, 14);
    EXPECT_EQ(row->y, 14);
    EXPECT_EQ(row->x, 10);
    EXPECT_EQ(row->Action(), 0);
    EXPECT_EQ(row->actionChoice->text, "");
    EXPECT_EQ(row->argumentChoice, nullptr);
    EXPECT_EQ(row->textField, nullptr);
    EXPECT_EQ(list->upArrow->visible, 0);
    EXPECT_EQ(list->downArrow->visible, 0);
    EXPECT_EQ(list->upArrow->x, 314 - 8);
    EXPECT_EQ(list->downArrow->y, 70 - 14);
    // The action pop-up: actions 1-67 but 30, then "(NONE)".
    row->OnChoiceClicked(row->actionChoice);
    CListBoxControl* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->count, 67);
    EXPECT_EQ(std::count(popup->itemIds, popup->itemIds + popup->count, 30), 0);
    EXPECT_EQ(popup->itemIds[66], CMacroCmdGump::kNoneChoice);
    EXPECT_EQ(popup->itemTexts[66], "(NONE)");
    EXPECT_EQ(popup->itemTexts[0], MacroActionLabel(1));
    EXPECT_EQ(popup->visibleRows, 10);
    delete popup;
    // "Say": an empty text field, and an empty row under it; the down arrow shows.
    Pick(row, row->actionChoice, kSay);
    EXPECT_EQ(row->Action(), kSay);
    ASSERT_NE(row->textField, nullptr);
    EXPECT_TRUE(row->textField->text.empty());
    EXPECT_EQ(row->textField->x, row->actionChoice->x + row->actionChoice->width + 4);
    EXPECT_EQ(Tops(list), std::vector<int>({14, 40}));
    EXPECT_EQ(list->downArrow->visible, 1);
    EXPECT_EQ(parent_->reports, 1);
}

TEST_F(MacroEditor, TenRowsAtMostAndNoneRemovesARowMovingTheOnesBelowUp) {
    CMacroListGump* list = NewList();
    list->AddStepRow(0, 0, nullptr, 4, 14);
    for (int i = 0; i < 10; ++i) {
        CMacroCmdGump* bottom = list->LowestRow();
        Pick(bottom, bottom->actionChoice, kDelay);
    }
    ASSERT_EQ(list->Rows().size(), 10u);
    EXPECT_NE(list->LowestRow()->Action(), 0) << "a full list has no empty row";
    EXPECT_EQ(list->LowestRow()->y, 14 + 9 * 26);
    // "(NONE)" on the third row of the full list: the rows below move up and an empty row comes at the end.
    CMacroCmdGump* third = list->Rows()[2];
    Pick(third, third->actionChoice, CMacroCmdGump::kNoneChoice);
    ASSERT_EQ(list->Rows().size(), 10u);
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(14 + 26 * i);
    std::vector<int> tops = Tops(list);
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops, expected);
    EXPECT_EQ(list->LowestRow()->Action(), 0);
    // "(NONE)" on the empty bottom row: a fresh empty row in its place.
    CMacroCmdGump* bottom = list->LowestRow();
    Pick(bottom, bottom->actionChoice, CMacroCmdGump::kNoneChoice);
    EXPECT_EQ(list->Rows().size(), 10u);
    EXPECT_EQ(list->LowestRow()->y, 14 + 9 * 26);
    EXPECT_EQ(list->LowestRow()->Action(), 0);
}

TEST_F(MacroEditor, ScrollingMovesRowsByTheirTopsAndHidesTheArrowAtEachEnd) {
    CMacroListGump* list = NewList();
    for (int i = 0; i < 3; ++i) list->AddStepRow(i < 2 ? kDelay : 0, 0, nullptr, 4, 14);
    EXPECT_EQ(Tops(list), std::vector<int>({14, 40, 66}));
    EXPECT_EQ(Shown(list), std::vector<int>({1, 1, 0}));
    list->ScrollDown();
    list->ScrollDown();
    EXPECT_EQ(Tops(list), std::vector<int>({-38, -12, 14}));
    EXPECT_EQ(Shown(list), std::vector<int>({0, 0, 1}));
    EXPECT_EQ(list->downArrow->visible, 0);
    EXPECT_EQ(list->upArrow->visible, 1);
    list->ScrollDown();  // only the last row is left: nothing moves
    EXPECT_EQ(Tops(list), std::vector<int>({-38, -12, 14}));
    list->ScrollUp();
    list->ScrollUp();
    EXPECT_EQ(Tops(list), std::vector<int>({14, 40, 66}));
    EXPECT_EQ(Shown(list), std::vector<int>({1, 1, 0}));
    EXPECT_EQ(list->upArrow->visible, 0);
    EXPECT_EQ(list->downArrow->visible, 1);
    // A right click on a row goes to the list's parent.
    list->Rows()[0]->OnRightUp(5, 5);
    EXPECT_EQ(parent_->rightUps, 1);
}

TEST_F(MacroEditor, ANewActionDropsTheOldArgumentAndShowsItsOwnDefault) {
    CMacroListGump* list = NewList();
    CMacroCmdGump* row = list->AddStepRow(kSay, 0, u"hello", 4, 14);
    ASSERT_NE(row->textField, nullptr);
    EXPECT_EQ(row->textField->text, u"hello");
    Pick(row, row->actionChoice, kWalk);
    EXPECT_EQ(row->textField, nullptr);
    ASSERT_NE(row->argumentChoice, nullptr);
    EXPECT_EQ(row->argumentChoice->text, "NW (top)");
    EXPECT_EQ(row->Argument(), 0);
    Pick(row, row->actionChoice, kArmDisarm);
    EXPECT_EQ(row->argumentChoice->text, "");
    EXPECT_EQ(row->Argument(), 0);
    // Directions show all eight rows; the hands are the two labels.
    row->OnChoiceClicked(row->argumentChoice);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->count, 2);
    EXPECT_EQ(Popup()->itemTexts[1], "Right Hand");
    delete Popup();
    // Open and Close list every window by name, all rows shown; Minimize and Maximize leave out the
    // windows that cannot be minimised.
    std::vector<int32_t> everyWindow;
    for (int32_t id = 0; id <= 22; ++id) everyWindow.push_back(id);
    const std::vector<int32_t> minimizable = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 18, 20};
    const struct {
        int32_t action;
        const std::vector<int32_t>* ids;
    } windowSteps[] = {{kOpen, &everyWindow}, {kClose, &everyWindow}, {kMinimize, &minimizable},
                       {kMaximize, &minimizable}};
    for (const auto& c : windowSteps) {
        SCOPED_TRACE(c.action);
        Pick(row, row->actionChoice, c.action);
        ASSERT_NE(row->argumentChoice, nullptr);
        EXPECT_EQ(row->argumentChoice->text, "Configuration");
        row->OnChoiceClicked(row->argumentChoice);
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(Popup()->scrollable, 0);
        const std::vector<int32_t> ids(Popup()->itemIds, Popup()->itemIds + Popup()->count);
        EXPECT_EQ(ids, *c.ids);
        if (Popup()->count > 1) {
            EXPECT_EQ(Popup()->itemTexts[1], "Paperdoll");
        }
        delete Popup();
    }
}

TEST_F(MacroEditor, ASkillStepShowsTheNextUsableSkillAndKeepsItsRow) {
    SkillNameRows skills;
    skills.count = 4;
    const char* names[] = {"Alchemy", "Anatomy", "Blacksmithy", "Hiding"};
    const uint8_t flags[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        std::strcpy(skills.names[i], names[i]);
        skills.flags[i] = flags[i];
        skills.sortedIndex[i] = static_cast<uint8_t>(3 - i);
    }
    SkillNameTable = skills;
    CMacroListGump* list = NewList();
    CMacroCmdGump* row = list->AddStepRow(kUseSkill, 2, nullptr, 4, 14);
    EXPECT_EQ(row->argumentChoice->text, "Hiding");
    EXPECT_EQ(row->Argument(), 2);
    // A new skill step starts on the first usable row; the pop-up lists usable rows in name order.
    CMacroCmdGump* fresh = list->AddStepRow(0, 0, nullptr, 4, 14);
    Pick(fresh, fresh->actionChoice, kUseSkill);
    EXPECT_EQ(fresh->Argument(), 1);
    EXPECT_EQ(fresh->argumentChoice->text, "Anatomy");
    fresh->OnChoiceClicked(fresh->argumentChoice);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(std::vector<int32_t>(Popup()->itemIds, Popup()->itemIds + Popup()->count),
              std::vector<int32_t>({3, 1}));
    delete Popup();
    // No usable row at or after the step's row: no label.
    EXPECT_EQ(MacroArgumentLabel(kUseSkill, 4), "");
}

TEST_F(MacroEditor, TheTextFieldRefusesEveryUnitWithALineEndByte) {
    CMacroListGump* list = NewList();
    CMacroCmdGump* row = list->AddStepRow(kSay, 0, nullptr, 4, 14);
    CMacroTextField* field = row->textField;
    ASSERT_NE(field, nullptr);
    const struct {
        uint32_t code;
        bool typed;
    } cases[] = {{u'a', true},     {0x0A, false},  {0x0D0A, false}, {0x010A, false}, {0x0D41, false},
                 {0x0A41, false},  {0x410D, false}, {0x4E2D, true},  {u'z', true}};
    std::u16string expected;
    for (const auto& c : cases) {
        field->OnKey(c.code);
        if (c.typed) expected += static_cast<char16_t>(c.code);
        EXPECT_EQ(field->text, expected) << std::hex << c.code;
    }
    // Enter is not typed either: it goes to the row.
    field->OnKey(CUnicodeInputControl::kEnter);
    EXPECT_EQ(field->text, expected);
    // Typing reaches the list's parent.
    EXPECT_GT(parent_->reports, 0);
}

// ---- The page ----

class MacroPage : public MacroEditor {
protected:
    OptionsGump* Open() {
        OpenGumpByArtId(5000);
        OptionsGump* window = FindOptionsGump();
        if (window != nullptr) window->SelectTab(kMacroTab);
        return window;
    }
    std::vector<uint16_t> Frame() {
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }
    static MacroRecord Macro(int32_t vk, int32_t scan, std::vector<MacroStep> steps) {
        MacroRecord macro;
        macro.virtualKey = vk;
        macro.keyParam = scan << 16;
        macro.stepCount = static_cast<int32_t>(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) macro.steps[i] = steps[i];
        return macro;
    }
};

TEST_F(MacroPage, AnEmptyListOpensOneEmptyMacroWhichApplySaves) {
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->workingMacros.size(), 1u);
    EXPECT_EQ(window->keyField->text, "");
    EXPECT_EQ(window->stepList->Rows().size(), 1u);
    window->OnCommand(OptionsGump::kApplyCommand);
    ASSERT_EQ(GetMacroList().size(), 1u);
    EXPECT_EQ(GetMacroList()[0], MacroRecord());
}

TEST_F(MacroPage, TheButtonsWalkTheWorkingListAndDeletingTheLastLeavesAnEmptyPage) {
    ReplaceMacroList({Macro(0x70, 0x3B, {{kSay, 0, u"one"}}), Macro(0x71, 0x3C, {{kDelay, 0, u"3"}, {kSay, 0, u"x"}})});
    OptionsGump* window = Open();
    ASSERT_EQ(window->currentMacro, 0);
    EXPECT_EQ(window->keyField->text, MacroKeyName(0x3B << 16));
    EXPECT_EQ(window->stepList->Rows().size(), 2u);
    window->OnCommand(OptionsGump::kPreviousMacroCommand);
    EXPECT_EQ(window->currentMacro, 0);
    window->OnCommand(OptionsGump::kNextMacroCommand);
    EXPECT_EQ(window->currentMacro, 1);
    EXPECT_EQ(window->stepList->Rows().size(), 3u);
    window->OnCommand(OptionsGump::kNextMacroCommand);
    EXPECT_EQ(window->currentMacro, 1);
    // Deleting the second shows the first; deleting that leaves none.
    window->OnCommand(OptionsGump::kDeleteMacroCommand);
    EXPECT_EQ(window->currentMacro, 0);
    window->OnCommand(OptionsGump::kDeleteMacroCommand);
    EXPECT_EQ(window->currentMacro, -1);
    EXPECT_EQ(window->keyField->text, "");
    EXPECT_EQ(window->shiftBox->isOn, 0);
    EXPECT_EQ(window->stepList->Rows().size(), 1u);
    // Edits without a macro change nothing; a new macro takes them.
    window->shiftBox->isOn = 1;
    window->OnChildKey(window->shiftBox);
    EXPECT_TRUE(window->workingMacros.empty());
    window->OnCommand(OptionsGump::kNewMacroCommand);
    ASSERT_EQ(window->workingMacros.size(), 1u);
    window->shiftBox->isOn = 1;
    window->OnChildKey(window->shiftBox);
    window->OnChildKey(window->altBox);
    EXPECT_EQ(window->workingMacros[0].shift, 1);
    EXPECT_EQ(window->workingMacros[0].alt, 0);
    // The working list reaches the macro list only on Apply.
    EXPECT_EQ(GetMacroList().size(), 2u);
    window->OnCommand(OptionsGump::kApplyCommand);
    ASSERT_EQ(GetMacroList().size(), 1u);
    EXPECT_EQ(GetMacroList()[0].shift, 1);
}

TEST_F(MacroPage, TheKeyFieldTakesTheNextKeyAndTheRowsBecomeTheSteps) {
    OptionsGump* window = Open();
    // Not the key field: no capture.
    EXPECT_FALSE(IsOptionsKeyCaptureField(window, window->stepList));
    EXPECT_FALSE(IsOptionsKeyCaptureField(nullptr, window->keyField));
    EXPECT_TRUE(IsOptionsKeyCaptureField(window, window->keyField));
    g_captured = CapturedKey{0x76, 0x00410001};  // F7, scan code 0x41
    RunOptionsKeyCapture(window, window->keyField);
    EXPECT_EQ(window->workingMacros[0].virtualKey, 0x76);
    EXPECT_EQ(window->workingMacros[0].keyParam, 0x00410001);
    EXPECT_EQ(window->keyField->text, MacroKeyName(0x00410001));
    // "Say" with a text, then an empty row that stores nothing.
    CMacroCmdGump* row = window->stepList->Rows()[0];
    Pick(row, row->actionChoice, kSay);
    for (char16_t c : std::u16string(u"hi")) row->textField->OnKey(c);
    const MacroRecord& macro = window->workingMacros[0];
    ASSERT_EQ(macro.stepCount, 1);
    EXPECT_EQ(macro.steps[0].action, kSay);
    EXPECT_EQ(macro.steps[0].text, u"hi");
    EXPECT_EQ(window->stepList->Rows().size(), 2u);
    // A right click in the step list closes the window without applying.
    window->stepList->OnRightUp(3, 3);
    EXPECT_EQ(FindOptionsGump(), nullptr);
    EXPECT_TRUE(GetMacroList().empty());
}

// Each of the six row labels the sample install declares shows whole: none lies under a box or the key field.
TEST_F(MacroPage, TheRowLabelsLieClearOfTheBoxesAndTheKeyField) {
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    const CGump* const controls[] = {window->shiftBox, window->altBox, window->ctrlBox, window->keyField};
    const auto overlap = [](const CGump* a, const CGump* b) {
        return a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height && b->y < a->y + a->height;
    };
    int labels = 0;
    for (const CGump* child = window->firstChild; child != nullptr; child = child->next) {
        if (child->group != kMacroTab || std::string(child->kindName) != "dumb gump") continue;
        ++labels;
        for (const CGump* control : controls)
            EXPECT_FALSE(overlap(child, control)) << "the label at " << child->x << ", " << child->y << " ("
                                                  << child->width << " wide) and the control at " << control->x
                                                  << ", " << control->y;
    }
    EXPECT_EQ(labels, kMaxMacroPageLabels);
}

TEST_F(MacroPage, DrawnHeadlessAnEmptyMacroASayRowTenRowsAndScrolled) {
    OptionsGump* window = Open();
    const auto at = [window](const std::vector<uint16_t>& frame, int lx, int ly) {
        return frame[static_cast<size_t>(window->y + ly) * kW + static_cast<size_t>(window->x + lx)];
    };
    // A row's action field at (130 + 10 + 4, 220 + top + 4) in the window; its argument field after it.
    const int fieldX = 130 + 10 + 4;
    const int textX = fieldX + GumpArtWidth(2445) + 4;
    const auto fieldShown = [&](const std::vector<uint16_t>& frame, int top, int32_t art, int x) {
        return at(frame, x + 1, 220 + top + 4 + 1) == GetGumpArtPixel(art, 1, 1);
    };
    // An empty macro: one row with only its action field; the page's buttons and key field.
    std::vector<uint16_t> frame = Frame();
    EXPECT_TRUE(fieldShown(frame, 14, 2445, fieldX));
    EXPECT_FALSE(fieldShown(frame, 14, 2446, textX));
    EXPECT_FALSE(fieldShown(frame, 40, 2445, fieldX));
    EXPECT_EQ(at(frame, 162 + 2, 111 + 2), GetGumpArtPixel(2460, 2, 2));
    EXPECT_EQ(at(frame, 367 + 2, 111 + 2), GetGumpArtPixel(2469, 2, 2));
    EXPECT_EQ(at(frame, 143 + 1, 163 + 1), GetGumpArtPixel(2443, 1, 1));
    EXPECT_EQ(at(frame, 258 + 1, 130 + 1), GetGumpArtPixel(2151, 1, 1));
    // A "Say" row: its text field, and the empty row under it.
    CMacroCmdGump* row = window->stepList->Rows()[0];
    Pick(row, row->actionChoice, kSay);
    frame = Frame();
    EXPECT_TRUE(fieldShown(frame, 14, 2446, textX));
    EXPECT_TRUE(fieldShown(frame, 40, 2445, fieldX));
    EXPECT_NE(at(frame, 130 + 314 - 8 + 7, 220 + 70 - 14 + 6), at(frame, 130 + 314 - 30, 220 + 70 - 14 + 6))
        << "the down arrow";
    // Ten rows: two shown.
    for (int i = 0; i < 9; ++i) {
        CMacroCmdGump* bottom = window->stepList->LowestRow();
        Pick(bottom, bottom->actionChoice, kDelay);
    }
    ASSERT_EQ(window->workingMacros[0].stepCount, 10);
    frame = Frame();
    EXPECT_TRUE(fieldShown(frame, 14, 2446, textX));
    EXPECT_TRUE(fieldShown(frame, 40, 2446, textX));
    const uint16_t belowRows = at(frame, fieldX + 1, 220 + 66 + 5);
    EXPECT_NE(belowRows, GetGumpArtPixel(2445, 1, 1));
    // Scrolled down once: the second row at the top, the third under it, the up arrow shown.
    window->stepList->ScrollDown();
    frame = Frame();
    EXPECT_EQ(window->stepList->Rows()[1]->y, 14);
    EXPECT_TRUE(fieldShown(frame, 14, 2446, textX));
    EXPECT_EQ(window->stepList->upArrow->visible, 1);
    EXPECT_EQ(at(frame, 130 + 314 - 8 + 7, 220 + 4 + 6), GetGumpArtPixel(2435, 7, 6));
}

}  // namespace
