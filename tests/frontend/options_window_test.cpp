// The options window on the sample install's table: its layout, tabs and scrolling; the option rows'
// geometry, values and store calls; the lists page's commands and lock; Apply into "kz.cfg" and the list
// files; the player pick; and the window drawn headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "frontend/edit_list_gump.h"
#include "frontend/frontend_boundary.h"
#include "frontend/option_items.h"
#include "frontend/options_gump.h"
#include "frontend_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_gump.h"
#include "gumps/input_control.h"
#include "gumps/standard_gumps.h"
#include "gumps/unicode_edit_list.h"
#include "gumps/waiting_gump.h"
#include "net/target_cursor.h"
#include "net/word_lists.h"
#include "render/colors.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "render/text/gump_art.h"

namespace {

using namespace FrontEndTest;

// ---- A store of a few options, standing in for the frame's ----

struct FakeStore {
    std::map<std::u16string, bool> bools;
    // Plain colours and hue numbers share this map, and as with the switches a key's presence
    // makes it a colour option.
    std::map<std::u16string, int32_t> colours;
    // Sliders and fonts both read and write here, so the same key used for both would share one
    // value.
    std::map<std::u16string, int32_t> numbers;
    std::map<std::u16string, std::string> texts;
    bool filterOn = false;
    bool lockOn = false;
    std::string password;
    // The keys handed to the setters for switches, colours, sliders and texts, in call order and
    // with repeats. An empty list is how a test sees that none of those was written.
    std::vector<std::u16string> set;
};
FakeStore g_store;
std::vector<std::string> g_systemLines;

template <typename Map>
bool Has(const Map& map, std::u16string_view key) { return map.count(std::u16string(key)) != 0; }
template <typename Map>
auto ValueOf(const Map& map, std::u16string_view key) {
    // A key that is not there reads as zero, false or empty. Looking it up with find keeps a read
    // from adding the key, which would turn it into a known option for Has.
    const auto found = map.find(std::u16string(key));
    return found != map.end() ? found->second : typename Map::mapped_type{};
}

void StandInStore() {
    FrontEndBoundary& b = GetFrontEndBoundary();
    b.isBoolOption.StandIn([](std::u16string_view k) { return Has(g_store.bools, k); });
    b.getOptionBool.StandIn([](std::u16string_view k) { return ValueOf(g_store.bools, k); });
    // The defaults are fixed whatever the key: on for switches, 0x7FFF for colours, 10 for
    // sliders, 1 for fonts and "at icon" for texts. They differ from several of SetUp's values, so
    // a reset can be told from a value left alone.
    b.getOptionBoolDefault.StandIn([](std::u16string_view) { return true; });
    b.setOptionBool.StandIn([](std::u16string_view k, bool v) {
        g_store.bools[std::u16string(k)] = v;
        g_store.set.emplace_back(k);
    });
    b.isColorOption.StandIn([](std::u16string_view k) { return Has(g_store.colours, k); });
    b.getOptionColor.StandIn([](std::u16string_view k) { return ValueOf(g_store.colours, k); });
    b.getOptionColorDefault.StandIn([](std::u16string_view) { return int32_t{0x7FFF}; });
    b.setOptionColor.StandIn([](std::u16string_view k, int32_t v) {
        g_store.colours[std::u16string(k)] = v;
        g_store.set.emplace_back(k);
    });
    b.getOptionSlider.StandIn([](std::u16string_view k) { return ValueOf(g_store.numbers, k); });
    b.getOptionSliderDefault.StandIn([](std::u16string_view) { return int32_t{10}; });
    b.setOptionSlider.StandIn([](std::u16string_view k, int32_t v) {
        g_store.numbers[std::u16string(k)] = v;
        g_store.set.emplace_back(k);
    });
    b.getFontOption.StandIn([](std::u16string_view k) { return ValueOf(g_store.numbers, k); });
    b.getFontOptionDefault.StandIn([](std::u16string_view) { return int32_t{1}; });
    // A font write is not noted in the set list, so a check that the list is empty says nothing
    // about font rows.
    b.setFontOption.StandIn([](std::u16string_view k, int32_t v) { g_store.numbers[std::u16string(k)] = v; });
    b.getOptionText.StandIn([](std::u16string_view k) { return ValueOf(g_store.texts, k); });
    b.getOptionTextDefault.StandIn([](std::u16string_view) { return std::string("at icon"); });
    b.setOptionText.StandIn([](std::u16string_view k, std::u16string_view v) {
        // Each character is narrowed by itself, which is enough for the plain ASCII choices used
        // in these tests.
        g_store.texts[std::u16string(k)] = std::string(v.begin(), v.end());
        g_store.set.emplace_back(k);
    });
    b.obscenityFilterOn.StandIn([] { return g_store.filterOn; });
    b.setObscenityFilter.StandIn([](bool on) { g_store.filterOn = on; });
    b.filterLockOn.StandIn([] { return g_store.lockOn; });
    b.setFilterLock.StandIn([](bool on) { g_store.lockOn = on; });
    b.checkFilterPassword.StandIn([](std::string_view typed) { return typed == g_store.password; });
    b.setFilterPassword.StandIn([](std::string_view p) { g_store.password = std::string(p); });
    // The prefix lets a test tell this value from the password as typed: what reaches the
    // configuration must come through this call.
    b.filterPasswordValue.StandIn([] { return "hashed:" + g_store.password; });
    GetGumpBoundary().showSystemMessage.StandIn(
        [](uint16_t, uint16_t, const char* text) { g_systemLines.emplace_back(text); });
    // From here on the hooks lead to the options window's own functions, not to fakes, so opening
    // by art id and double presses on list rows run the real code.
    GetGumpBoundary().createOptionsGump.StandIn(CreateOptionsGump);
    GetGumpBoundary().playerPickStarted.StandIn(OptionsPlayerPickStarted);
    GetGumpBoundary().playerPickRowChosen.StandIn(OptionsPlayerPickRowChosen);
    GetGumpBoundary().playerPickRefuses.StandIn(OptionsPlayerPickRefuses);
}

// Walks from the top of the window list and gives the text of the first message box met, or an
// empty text when there is none. A box left open from an earlier step could answer for a later
// one, so the caller removes it where that matters.
std::string WaitingBoxText() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsWaitingGump()) return static_cast<CWaitingGump*>(gump)->message8;
    return "";
}

class OptionsWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("options window"));
        // A new store first, then the values: the window's rows are built from these when a test
        // opens it, so a test that needs other starting values must set them before Open.
        g_store = FakeStore();
        g_store.bools[u"Sound"] = true;
        g_store.bools[u"Music"] = false;
        g_store.numbers[u"SoundVol"] = 40;
        g_store.texts[u"ItemPropsMode"] = "Always Up";
        g_store.colours[u"%SpeechHue"] = 33;
        // Full red with five bits a channel. The swatch test follows this value into the 5-6-5
        // format.
        g_store.colours[u"PopupHelpTextColor"] = 0x7C00;
        g_systemLines.clear();
        StandInStore();
    }
    void TearDown() override {
        // Some tests end with a target cursor still up. The cursor, the pixel format flag and the
        // word and ignore lists are all shared by the whole program, so what one test leaves there
        // would reach the next.
        EndTargetCursor();
        g_use565 = false;
        screen_.Close();
        GetIgnoreList().clear();
        GetConferenceIgnoreList().clear();
        GetObsceneWordList().clear();
    }
    OptionsGump* Open() {
        OpenGumpByArtId(5000);
        return FindOptionsGump();
    }
    // The first row of the wanted type on a tab, in the table's order, or null. The window owns
    // the row, so the pointer ends with the window.
    template <typename Item>
    Item* FirstOnTab(OptionsGump* window, int tab) {
        for (const auto& item : window->items)
            if (item->tab == tab)
                if (auto* found = dynamic_cast<Item*>(item.get())) return found;
        return nullptr;
    }
    // Draws and reads the screen back as 16-bit pixels, row after row with kW pixels to a row. The
    // result is a copy, so a change of tab shows only after another call.
    std::vector<uint16_t> Frame() {
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }
    Screen screen_;
};

// ---- Layout, tabs, scrolling ----

TEST_F(OptionsWindow, OpensOnceCentredWithItsTabsInTwoColumns) {
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width, 555 + GumpArtWidth(202) + GumpArtWidth(203));
    EXPECT_EQ(window->height, 480);
    // The window's width depends on two pieces of art, so the place is worked out from the width
    // and not written as a number. The halves are whole-number divisions.
    EXPECT_EQ(window->x, (kW - window->width) / 2);
    EXPECT_EQ(window->y, (kH - 480) / 2);
    EXPECT_EQ(window->currentTab, 0);
    OpenGumpByArtId(5000);
    int windows = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) windows += gump->IsOptionsGump() ? 1 : 0;
    EXPECT_EQ(windows, 1) << "the open window comes up instead of a second";
    // Tab 3 on the left, tab 7 on the right; tab 2 has no art and cannot be chosen.
    EXPECT_EQ(window->TabX(3), 10);
    // The left tabs stand 66 pixels apart from 45 down, so tab 3 is at 45 + 3 * 66 = 243.
    EXPECT_EQ(window->TabY(3), 243);
    // The right column hangs on the window's right edge and moves with the art's width.
    EXPECT_EQ(window->TabX(7), window->width - 57);
    EXPECT_EQ(window->TabY(7), 177);
    EXPECT_EQ(window->TabAt(window->TabX(3) + 5, window->TabY(3) + 5), 3);
    EXPECT_EQ(window->TabAt(window->TabX(2) + 5, window->TabY(2) + 5), -1);
    window->OnLeftDown(window->TabX(7) + 5, window->TabY(7) + 5);
    // The release is far from the tab, yet the tab stays chosen: the press decides.
    window->OnLeftUp(0, 0);
    EXPECT_EQ(window->currentTab, 7);
    // The lists page shows on tab 9 only.
    window->SelectTab(9);
    EXPECT_EQ(window->group, OptionsGump::kListsPage);
    window->SelectTab(0);
    EXPECT_EQ(window->group, OptionsGump::kNoPage);
}

TEST_F(OptionsWindow, ThirtyRowsScrollToTwentyNineAndOnlyWholeRowsAreDrawn) {
    OptionsGump* window = Open();
    // The numbers below rest on the sample table giving tab 6 exactly thirty rows, so the test
    // stops here if it does not.
    ASSERT_EQ(window->RowCount(6), 30);
    window->SelectTab(6);
    // One less than the number of rows: at the end of the scroll the last row stands alone at the
    // top.
    EXPECT_EQ(window->maxScroll, 29);
    const std::vector<OptionsGump::ShownRow> shown = window->ShownRows();
    const int rowHeight = shown.front().item->GetHeight();
    // Rows have the 296 pixels from 104 to 400. The division drops a row that would fit only in
    // part, and the count takes every row to be as tall as the first.
    const int fit = (400 - 104) / rowHeight;
    ASSERT_EQ(static_cast<int>(shown.size()), fit);
    EXPECT_EQ(shown.back().top, 104 + (fit - 1) * rowHeight);
    EXPECT_LE(shown.back().top + rowHeight, 400);
    // Halfway along the bar is 29 * 50 / 100 = 14.5, cut to 14.
    window->ScrollTo(50, 100);
    EXPECT_EQ(window->scroll, 14);
    // One turn of the wheel goes from 14 to the end and the next one back to 0, in both cases held
    // at the limit. A step at either end changes nothing.
    window->OnWheel(0, 0, -100);
    EXPECT_EQ(window->scroll, 29);
    window->ScrollStep(1);
    EXPECT_EQ(window->scroll, 29);
    window->OnWheel(0, 0, 100);
    EXPECT_EQ(window->scroll, 0);
    window->ScrollStep(0);
    EXPECT_EQ(window->scroll, 0);
    ASSERT_NE(window->scrollBar, nullptr);
    EXPECT_EQ(window->scrollBar->x, 565);
    EXPECT_EQ(window->scrollBar->y, 45);
    EXPECT_EQ(window->scrollBar->height, 360);
}

// ---- Rows ----

TEST_F(OptionsWindow, ASliderMapsItsTrackToItsRangeAndARangeOfOneValueStaysAtTheStart) {
    OptionsGump* window = Open();
    ASSERT_EQ(GumpArtWidth(213) + 3 * GumpArtWidth(214) + GumpArtWidth(215), 100) << "the sample track";
    ASSERT_EQ(GumpArtWidth(216), 10);
    // This row is made beside the window's own and is not in its list, so the window's OK or Apply
    // would not reach it. The test calls its methods directly.
    OptionItemSlider slider(0, u"Volume", u"SoundVol", window, 0, 100);
    // The track starts at 70 and is 100 pixels long for a range of 100, so a pixel is worth one: x
    // 120 gives 50. Left of the track reads as the low end and right of it as the high end.
    const struct {
        int x;
        int value;
    } cases[] = {{69, 0}, {70, 0}, {120, 50}, {169, 99}, {170, 100}, {171, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(slider.ValueAt(c.x), c.value);
    }
    slider.value = 50;
    // The thumb is ten pixels wide, so at 115 its middle stands on 120, the x that gave 50 above.
    EXPECT_EQ(slider.ThumbX(), 115);
    // With both ends at 7 the range is zero wide, and a plain proportion would divide by zero. The
    // thumb rests at the track's start and any press gives 7.
    OptionItemSlider flat(0, u"Flat", u"SoundVol", window, 7, 7);
    flat.value = 7;
    EXPECT_EQ(flat.ThumbX(), 70);
    EXPECT_EQ(flat.ValueAt(120), 7);
    // A press takes the value and keeps the pointer; Apply hands it to the store.
    EXPECT_TRUE(slider.OnClick(120, 0, 0));
    slider.Apply();
    // SetUp put 40 there, so 50 can only have come from Apply.
    EXPECT_EQ(g_store.numbers[u"SoundVol"], 50);
}

TEST_F(OptionsWindow, ARadioRowPicksByRowClampedAndTakesItsFirstChoiceForAnUnknownValue) {
    OptionsGump* window = Open();
    g_store.texts[u"Mode"] = "nothing of these";
    OptionItemRadio radio(0, u"Mode", u"Mode", window, {u"One", u"Two", u"Three"});
    EXPECT_EQ(radio.value, u"One");
    // A radio row is its label, 25 pixels for each choice and one more pixel. Taking the last two
    // away leaves the label's height, where the first choice begins.
    const int label = radio.GetHeight() - 25 * 3 - 1;
    // Pressed with the row's top at 104. Past the label, 29 / 25 picks index 1, "Two"; 500 / 25 is
    // 20, held to the last choice. A press on the label or above the row gives the first.
    const struct {
        int y;
        const char16_t* value;
    } cases[] = {{104 + label + 29, u"Two"}, {104 + label - 6, u"One"}, {104 + label + 500, u"Three"}, {0, u"One"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_TRUE(radio.OnClick(0, c.y, 104));
        EXPECT_EQ(radio.value, c.value);
    }
    radio.Apply();
    EXPECT_EQ(g_store.texts[u"Mode"], "One");
    // A stored value in another case is a choice; the default resets it.
    g_store.texts[u"Mode"] = "two";
    OptionItemRadio stored(0, u"Mode", u"Mode", window, {u"One", u"Two"});
    // The match ignores case but the stored spelling stays, so opening the window does not by
    // itself rewrite a value.
    EXPECT_EQ(stored.value, u"two");
    // Cleared so that the mark seen below can only come from the reset.
    window->changed = 0;
    g_store.texts[u"Mode"] = "";
    stored.ResetToDefault();
    EXPECT_EQ(stored.value, u"One") << "the default \"at icon\" is none of the choices";
    EXPECT_EQ(window->changed, 1);
}

TEST_F(OptionsWindow, SwatchesShowTheColourOrTheHuesRampAndNeverZero) {
    OptionsGump* window = Open();
    OptionItemColor colour(1, u"Help", u"PopupHelpTextColor", window, false);
    OptionItemColor hue(1, u"Speech", u"%SpeechHue", window, true);
    // The lowest bit is set on top of 0x7C00, so that even black is not drawn as 0.
    EXPECT_EQ(colour.SwatchColour(), 0x7C01);
    // A hue's swatch is one shade out of its ramp, entry 16 of hue 33, with the same bit set.
    EXPECT_EQ(hue.SwatchColour(), static_cast<uint16_t>(g_hueTable[33].colours[16] | 1));
    g_use565 = true;
    // Red moves from 0x7C00 to 0xF800 in the 5-6-5 format, and then gets its lowest bit.
    EXPECT_EQ(colour.SwatchColour(), 0xF801);
    colour.value = 0;
    EXPECT_EQ(colour.SwatchColour(), 1);
}

TEST_F(OptionsWindow, OneHuePickerServesEveryColourRowAndItsHueComesBack) {
    OptionsGump* window = Open();
    window->SelectTab(1);
    auto* hueRow = FirstOnTab<OptionItemColor>(window, 1);
    ASSERT_NE(hueRow, nullptr);
    ASSERT_EQ(hueRow->isHue, 1);
    const std::vector<OptionsGump::ShownRow> rows = window->ShownRows();
    ASSERT_GE(rows.size(), 2u);
    // The press goes to the window's first shown row, which is taken to be hueRow. It returns
    // false where a slider or a radio row returns true: the choice is made in the picker, not by
    // this press.
    EXPECT_FALSE(hueRow->OnClick(75, rows[0].top + 3, rows[0].top));
    CHueGump* picker = OptionItemColor::OpenPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->x, 100);
    EXPECT_EQ(picker->y, 100);
    EXPECT_EQ(picker->artMode, 1);
    EXPECT_EQ(picker->graphic, 4011);
    EXPECT_EQ(picker->hue, 3);
    EXPECT_EQ(picker->shade, 1);
    // The second row's swatch opens no second picker.
    rows[1].item->OnClick(75, rows[1].top + 3, rows[1].top);
    // Counted in the window list, as OpenPicker gives a single pointer and could not show a second
    // picker.
    int pickers = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) pickers += gump->IsHueGump() ? 1 : 0;
    EXPECT_EQ(pickers, 1);
    picker->OnLeftDown(34, 42);  // shade 1: hue 103
    delete picker;
    EXPECT_EQ(hueRow->value, 103);
    // Once the picker is gone the shared pointer is null again. A stale one would keep the next
    // press from opening a picker, or lead to a deleted window.
    EXPECT_EQ(OptionItemColor::OpenPicker(), nullptr);
    // Closing the window closes an open picker, which then reports to nobody.
    hueRow->OnClick(75, rows[0].top + 3, rows[0].top);
    ASSERT_NE(OptionItemColor::OpenPicker(), nullptr);
    // The rows go with the window, so hueRow and the entries of rows must not be used after this.
    delete window;
    pickers = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) pickers += gump->IsHueGump() ? 1 : 0;
    EXPECT_EQ(pickers, 0);
}

TEST_F(OptionsWindow, DefaultsResetTheVisibleTabOnlyAndCancelWritesNothing) {
    OptionsGump* window = Open();
    auto* sound = FirstOnTab<OptionItemCheckbox>(window, 0);
    auto* volume = FirstOnTab<OptionItemSlider>(window, 0);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(volume, nullptr);
    sound->value = 0;
    // The reset changes the rows and leaves the store alone, which is why the set list is still
    // empty below. The box goes back to on and the slider from 40 to 10.
    window->OnCommand(OptionsGump::kDefaultsCommand);
    EXPECT_EQ(sound->value, 1);
    EXPECT_EQ(volume->value, 10);
    EXPECT_TRUE(g_store.set.empty());
    // Cancel deletes the window and its rows with it, so sound and volume point nowhere from here
    // on.
    window->OnCommand(OptionsGump::kCancelCommand);
    EXPECT_EQ(FindOptionsGump(), nullptr);
    EXPECT_TRUE(g_store.set.empty());
}

// ---- The lists page ----

TEST_F(OptionsWindow, TheLockAsksForThePasswordBeforeTheFilterChanges) {
    g_store.lockOn = true;
    g_store.password = "secret";
    OptionsGump* window = Open();
    window->SelectTab(9);
    // The word list's hot area reaches over the lock button and the password entry; they take the presses.
    EXPECT_EQ(window->ChildAt(128 + 5, 242 + 5, nullptr), window->lockButton);
    EXPECT_EQ(window->ChildAt(132 + 20, 270 + 5, nullptr), window->passwordEntry);
    // Away from the button and the entry the same area does answer, so the two checks above show
    // which child wins where they overlap.
    EXPECT_EQ(window->ChildAt(122 + 100, 141 + 10, nullptr), window->profanityHotArea);
    // Wrong password: every locked command refuses, the buttons keep showing the state.
    for (int command : {2, 3, 6, 7}) {
        SCOPED_TRACE(command);
        window->OnCommand(command);
        EXPECT_EQ(WaitingBoxText(), "Password incorrect!");
        // The box is removed before the next command, so that its text cannot pass for the next
        // refusal's. The following window is read first, because the current one may be deleted.
        for (CGump* gump = TopGumpList; gump != nullptr;) {
            CGump* following = gump->next;
            if (gump->IsWaitingGump()) delete gump;
            gump = following;
        }
    }
    EXPECT_FALSE(g_store.filterOn);
    EXPECT_TRUE(g_store.lockOn);
    EXPECT_EQ(window->lockButton->currentSurface, 1);
    EXPECT_EQ(window->group, OptionsGump::kListsPage);
    // The right one: the word list opens, the filter flips, the lock comes off.
    window->passwordEntry->SetText("secret");
    window->OnCommand(OptionsGump::kProfanityListCommand);
    // The list opens by trading pages: it joins the lists page while the hot area that covered it
    // goes to the hidden one.
    EXPECT_EQ(window->obsceneList->group, OptionsGump::kListsPage);
    EXPECT_EQ(window->profanityHotArea->group, OptionsGump::kHiddenPage);
    window->OnCommand(OptionsGump::kFilterCommand);
    EXPECT_TRUE(g_store.filterOn);
    EXPECT_EQ(window->filterButton->currentSurface, 1);
    window->OnCommand(OptionsGump::kLockCommand);
    EXPECT_FALSE(g_store.lockOn);
    // Unlocked, turning the lock on needs nothing; a new password needs two equal fields.
    window->passwordEntry->SetText("");
    // The entry is empty and does not match "secret", yet the lock goes on: only taking it off
    // asks for the password.
    window->OnCommand(OptionsGump::kLockCommand);
    EXPECT_TRUE(g_store.lockOn);
    // Taken off straight in the store. With the entry empty the lock command would refuse.
    g_store.lockOn = false;
    window->OnCommand(OptionsGump::kChangePasswordCommand);
    EXPECT_EQ(window->group, OptionsGump::kPasswordPage);
    window->newPassword1->SetText("abc");
    window->newPassword2->SetText("abd");
    window->OnCommand(OptionsGump::kConfirmPasswordCommand);
    EXPECT_EQ(WaitingBoxText(), "Passwords did not match!");
    // Two unequal fields leave the old password in place, and the password page can be confirmed
    // again once they match.
    EXPECT_EQ(g_store.password, "secret");
    window->newPassword2->SetText("abc");
    window->OnCommand(OptionsGump::kConfirmPasswordCommand);
    EXPECT_EQ(g_store.password, "abc");
    // A confirmed change also brings the window back to the lists page.
    EXPECT_EQ(window->group, OptionsGump::kListsPage);
}

TEST_F(OptionsWindow, ApplyWritesTheFilterKeysAndTheListsCutToWhatTheyHold) {
    // 79 names and the "(new)" row fill the control's 80 rows; 120 words of 30 characters its word list.
    for (int i = 0; i < 79; ++i) GetIgnoreList().push_back({"name" + std::to_string(i), static_cast<uint32_t>(1000 + i)});
    const std::u16string word(30, u'a');
    for (int i = 0; i < 120; ++i) GetObsceneWordList().push_back(word);
    OptionsGump* window = Open();
    // The window fills its lists when it opens, so the names and words had to be in place before.
    // What Apply cuts is the content of these controls.
    ASSERT_EQ(window->ignoreList->count, 80);
    // Set after the window was opened: Apply asks the store for the filter's state and the
    // password at that moment and keeps no copy from the opening.
    g_store.filterOn = true;
    g_store.password = "pw";
    window->OnCommand(OptionsGump::kApplyCommand);
    std::string value;
    ASSERT_TRUE(ConfigValue("FilterPWOn", value));
    // The lock was never turned on in this test, so its key reads "no" while the filter's own key
    // reads "yes".
    EXPECT_EQ(value, "no");
    ASSERT_TRUE(ConfigValue("ObscenityFilter", value));
    EXPECT_EQ(value, "yes");
    ASSERT_TRUE(ConfigValue("FilterPassword", value));
    EXPECT_EQ(value, "hashed:pw");
    // Apply cuts the list in memory too, not just the file. The first entries are kept in order,
    // so entry 15 still has serial 1000 + 15.
    EXPECT_EQ(GetIgnoreList().size(), kMaxIgnoreEntries);
    EXPECT_EQ(GetIgnoreList()[0].name, "name0");
    EXPECT_EQ(GetIgnoreList()[15].serial, 1015u);
    EXPECT_EQ(GetObsceneWordList().size(), kMaxObsceneWords);
    for (const std::u16string& word : GetObsceneWordList()) EXPECT_LE(word.size(), kMaxObsceneWordLength);
    // The file is nothing but records of one fixed size, with no header, so its length follows
    // from the count.
    EXPECT_EQ(std::filesystem::file_size("ignore.lst"), kMaxIgnoreEntries * kIgnoreRecordSize);
    // The conference list's file is written although this test put no name in that list.
    EXPECT_TRUE(std::filesystem::exists("conf_ignore.lst"));
    // Every row went to the store.
    EXPECT_NE(std::find(g_store.set.begin(), g_store.set.end(), u"SoundVol"), g_store.set.end());
    EXPECT_EQ(g_store.texts[u"ItemPropsMode"], "Always Up");
}

// ---- The player pick ----

/// A double press on a text field, as the player makes it.
void DoubleClick(CInputControl* row) {
    // Both presses land on the same point with no wait between them, so they count as one double
    // press.
    for (int click = 0; click < 2; ++click) {
        row->OnLeftDown(2, 2);
        row->OnLeftUp(2, 2);
    }
}

TEST_F(OptionsWindow, AListsPickPageWaitsForATargetAndTheNameComesBack) {
    OptionsGump* window = Open();
    window->SelectTab(9);
    ASSERT_NE(window->ignoreList->first, nullptr);
    CInputControl* newRow = window->ignoreList->first->row;
    // With an empty ignore list its first row is the "(new)" one, the row a player uses to add a
    // name.
    ASSERT_EQ(newRow->text, "(new)");
    // Called directly, without the double press that normally leads here, so this test covers the
    // page alone. The tests further down go through the presses.
    OptionsPlayerPickStarted(newRow);
    EXPECT_EQ(window->group, OptionsGump::kPickPage);
    EXPECT_EQ(window->pickList->count, 0);
    // Esc returns to the lists page.
    ReturnOptionsWindowFromTargeting();
    EXPECT_EQ(window->group, OptionsGump::kListsPage);
    // A row of the pick list is a chosen row; a row of the ignore list is not.
    OptionsPlayerPickStarted(newRow);
    window->pickList->AddItem("(Guild)Orla", 77);
    // The asking row lies in the ignore list, so it is not taken as a choice and the pick page
    // stays up.
    EXPECT_FALSE(OptionsPlayerPickRowChosen(newRow));
    EXPECT_TRUE(OptionsPlayerPickRowChosen(window->pickList->first->row));
    EXPECT_EQ(window->group, OptionsGump::kListsPage);
    EXPECT_EQ(PickListName(u"<Guild>Orla"), u"(Guild)Orla");
    // Only the first "<" and the first ">" are made round. The inner pair's "<" and the last ">"
    // stay as they were.
    EXPECT_EQ(PickListName(u"a<b<c>>"), u"a(b<c)>");
}

TEST_F(OptionsWindow, ThePickListHoldsTheRecentChatSpeakersEachTaggedWithItsId) {
    static std::vector<RecentSpeaker> s_speakers;
    s_speakers = {{4660, u"Ash<4660>"}, {77, u"<Guild>Orla"}, {9, u"Zo\u00e9<9>"}, {12, u"\u20ac<12>"}};
    GetFrontEndBoundary().recentChatSpeakers.StandIn([] { return s_speakers; });
    OptionsGump* window = Open();
    window->SelectTab(9);
    CInputControl* newRow = window->ignoreList->first->row;
    // Follows the list's own links, so the order is checked as well as each row's text and the id
    // kept as its value.
    const auto rows = [window] {
        std::vector<std::pair<std::string, int32_t>> shown;
        for (const EditListNode* node = window->pickList->first; node != nullptr; node = node->next)
            shown.emplace_back(node->row->text, node->row->value);
        return shown;
    };
    // In the chat's order, brackets made round, in 8-bit text (the euro sign is the code page's 0x80); no
    // "(new)" row.
    OptionsPlayerPickStarted(newRow);
    // The hex escapes end at the bracket, which is no hex digit. A letter from a to f right after
    // one would be read as part of it.
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, int32_t>>{
                          {"Ash(4660)", 4660}, {"(Guild)Orla", 77}, {"Zo\xE9(9)", 9}, {"\x80(12)", 12}}));
    // The next pick shows the list as it is then, not added to the last.
    ReturnOptionsWindowFromTargeting();
    s_speakers = {{77, u"<Guild>Orla"}};
    OptionsPlayerPickStarted(newRow);
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, int32_t>>{{"(Guild)Orla", 77}}));
}

TEST_F(OptionsWindow, APickedSpeakerFillsTheAskingRowWithItsNameAndId) {
    static std::vector<RecentSpeaker> s_speakers;
    s_speakers = {{4660, u"Ash<4660>"}, {77, u"<Guild>Orla"}};
    GetFrontEndBoundary().recentChatSpeakers.StandIn([] { return s_speakers; });
    struct Case {
        const char* name;
        // The place in the pick list, counted from 0 in the order of the speakers above.
        size_t pickRow;
        std::string text;
        int32_t value;
    };
    const Case cases[] = {
        {"a chat speaker, its id after the name", 0, "Ash", 4660},
        {"a tag in brackets before the name", 1, "Orla", 77},
    };
    OptionsGump* window = Open();
    window->SelectTab(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInputControl* asking = nullptr;
        // Looked up anew in each turn: the first pick turns its "(new)" row into a name, so the
        // second needs the fresh one the list then offers.
        for (EditListNode* node = window->ignoreList->first; node != nullptr; node = node->next)
            if (node->row->text == "(new)") asking = node->row;
        ASSERT_NE(asking, nullptr);
        DoubleClick(asking);
        ASSERT_TRUE(IsTargetCursorActive());
        ASSERT_EQ(window->group, OptionsGump::kPickPage);
        EditListNode* picked = window->pickList->first;
        // Stops at the list's end, so a list that is too short fails the check below instead of
        // following a null pointer.
        for (size_t i = 0; i < c.pickRow && picked != nullptr; ++i) picked = picked->next;
        ASSERT_NE(picked, nullptr);
        DoubleClick(picked->row);
        // Choosing from the list takes the place of a target in the world, so the waiting cursor
        // has to end with it.
        EXPECT_FALSE(IsTargetCursorActive());
        EXPECT_EQ(window->group, OptionsGump::kListsPage);
        // The pick list shows "Ash(4660)" and "(Guild)Orla", but the asking row gets the bare
        // name. The bracketed part is cut on either side, and the id travels in the row's value.
        EXPECT_EQ(asking->text, c.text);
        EXPECT_EQ(asking->value, c.value);
    }
}

TEST_F(OptionsWindow, OnlyARowOfTheTwoIgnoreListsFillsThePickPage) {
    static std::vector<RecentSpeaker> s_speakers;
    s_speakers = {{4660, u"Ash<4660>"}, {77, u"<Guild>Orla"}};
    GetFrontEndBoundary().recentChatSpeakers.StandIn([] { return s_speakers; });
    OptionsGump* window = Open();
    window->SelectTab(9);
    for (CEditListGump* list : {window->ignoreList, window->conferenceIgnoreList}) {
        SCOPED_TRACE(list == window->ignoreList ? "the ignore list" : "the conference ignore list");
        DoubleClick(list->first->row);
        EXPECT_TRUE(IsTargetCursorActive());
        EXPECT_EQ(window->group, OptionsGump::kPickPage);
        EXPECT_EQ(window->pickList->count, 2);
        // The cursor ends first and then the page goes back, so that the second list is also tried
        // from the lists page.
        EndTargetCursor();
        ReturnOptionsWindowFromTargeting();
    }
    // The cursor ends without Esc, as a cancelled target ends it, and the pick page stays up. A double
    // press on one of its rows starts that row's own pick; the page keeps its rows, though the speakers
    // changed.
    DoubleClick(window->ignoreList->first->row);
    EndTargetCursor();
    ASSERT_EQ(window->group, OptionsGump::kPickPage);
    // A refilled page would now show one row for the new speaker, so two rows with the old text
    // prove that it was left alone.
    s_speakers = {{9, u"Zo\u00e9<9>"}};
    CInputControl* pickRow = window->pickList->first->row;
    DoubleClick(pickRow);
    EXPECT_TRUE(IsTargetCursorActive());
    EXPECT_EQ(window->group, OptionsGump::kPickPage);
    // Must hold before pickRow is read again: had the list been rebuilt, that row might be gone.
    ASSERT_EQ(window->pickList->count, 2);
    EXPECT_EQ(window->pickList->first->row, pickRow);
    EXPECT_EQ(pickRow->text, "Ash(4660)");
}

// ---- Drawn ----

TEST_F(OptionsWindow, TheWindowDrawsItsFrameTabsAndRows) {
    OptionsGump* window = Open();
    std::vector<uint16_t> frame = Frame();
    // Turns a point in the window into an index of the frame. The frame is taken by reference, so
    // the same helper reads the second drawing after the tab changes. It checks no bounds.
    const auto at = [&frame, window](int lx, int ly) {
        return frame[static_cast<size_t>(window->y + ly) * kW + static_cast<size_t>(window->x + lx)];
    };
    // The current tab 0 and another tab in their own art; the row's check box on.
    EXPECT_EQ(at(10 + 20, 45 + 30), GetGumpArtPixel(217, 20, 30));
    // The tab below, 66 pixels further down, is drawn with other art than the chosen one.
    EXPECT_EQ(at(10 + 20, 111 + 30), GetGumpArtPixel(220, 20, 30));
    // Kept as a number, since the last check looks at this same place when tab 0's rows are no
    // longer shown.
    const int top = window->ShownRows().front().top;
    // The first row's box shows the ticked art, as SetUp has "Sound" on.
    EXPECT_EQ(at(70 + 8, top + 8), GetGumpArtPixel(211, 8, 8));
    // Tab 9: its lists page is drawn, its row labels among them; tab 0's rows are not.
    window->SelectTab(9);
    // A new drawing is needed here, or the checks below would read the pixels of tab 0.
    frame = Frame();
    EXPECT_EQ(at(132 + 5, 270 + 5), GetGumpArtPixel(2440, 5, 5)) << "the password entry";
    EXPECT_NE(at(70 + 8, top + 8), GetGumpArtPixel(211, 8, 8));
}

}  // namespace
