// The profession page of character creation: the skills a new character may start with, the listing of
// professions and categories (a missing child, an empty file), a profession that goes straight on, the
// custom template's sliders and pickers writing the new-character record, the refusals, Back from both later
// pages, the page drawn headless, and New -> three pages -> the create request over the loopback test peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "assets/legacy/string_table.h"
#include "base/files/data_paths.h"
#include "frontend/char_creation_gump.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/orsk_map_gump.h"
#include "frontend/profession_file.h"
#include "frontend/profession_gump.h"
#include "frontend_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_text.h"
#include "gumps/hue_control.h"
#include "gumps/input_control.h"
#include "gumps/list_box_gump.h"
#include "gumps/slider_gump.h"
#include "gumps/text_button.h"
#include "gumps/waiting_gump.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "render/frame_drawing.h"
#include "render/text/gump_art.h"
#include "start_location_data.h"
#include "support/headless_world_view.h"
#include "support/login_packet_bytes.h"
#include "support/packet_bytes.h"
#include "support/test_peer.h"
#include "world/skill_names.h"

namespace {

using namespace FrontEndTest;
using TestSupport::Bytes;
using TestSupport::TestPeer;

/// The pictures checked by eye (FNV-1a over the pixels, low byte first): the top level of the test
/// professions, and the custom template with its sliders, values and one skill picked.
constexpr uint64_t kExpectedTopLevelHash = 0x02B493DCA696BD5DULL;
constexpr uint64_t kExpectedTemplateHash = 0x625511F9C291CB75ULL;

// Overrides the machine's own IPv4 address and also goes into the expected create packet, so the
// byte comparison gives the same result on whatever machine runs the test.
constexpr uint32_t kOwnAddress = 0x0A000005u;

// Five top-level entries (a category, four professions; the healer needs 0x10, the ninja 0x40), and the
// category's children, one of which the file does not hold. The warrior's values pass the sliders' bounds.
constexpr const char* kProfessions =
    "Begin\nName Crafts\nType Category\nTopLevel true\nDesc 10\nNameId 1077400\nDescId 1077401\nGump 5510\n"
    "Children Smith, Ghost, Tailor\nEnd\n"
    "Begin\nName Warrior\nTopLevel true\nDesc 1\nNameId 1077402\nDescId 1077403\nGump 5512\n"
    "Stat Str 70\nStat Dex 5\nStat Int 20\n"
    "Skill Alchemy 55\nSkill Anatomy 30\nSkill AnimalLore 20\nSkill ItemID 15\nEnd\n"
    "Begin\nName Healer\nTopLevel true\nDesc 4\nNameId 1077404\nDescId 1077405\nGump 5514\n"
    "Stat Str 25\nStat Dex 20\nStat Int 45\n"
    "Skill Alchemy 30\nSkill Anatomy 30\nSkill AnimalLore 30\nSkill ItemID 30\nEnd\n"
    "Begin\nName Ninja\nTopLevel true\nDesc 6\nNameId 1077402\nDescId 1077403\nGump 5516\n"
    "Stat Str 40\nStat Dex 40\nStat Int 10\n"
    "Skill Alchemy 30\nSkill Anatomy 30\nSkill AnimalLore 30\nSkill ItemID 30\nEnd\n"
    "Begin\nName Scholar\nTopLevel true\nDesc 2\nNameId 1077406\nDescId 1077407\nGump 5518\n"
    "Stat Str 20\nStat Dex 20\nStat Int 50\n"
    "Skill Alchemy 30\nSkill Anatomy 30\nSkill AnimalLore 30\nSkill ItemID 30\nEnd\n"
    "Begin\nName Smith\nDesc 3\nNameId 1077406\nDescId 1077407\nGump 5516\n"
    "Stat Str 60\nStat Dex 15\nStat Int 15\n"
    "Skill Alchemy 50\nSkill Anatomy 30\nSkill AnimalLore 20\nSkill ItemID 20\nEnd\n"
    "Begin\nName Tailor\nDesc 8\nNameId 1077408\nDescId 1077409\nGump 5518\n"
    "Stat Str 30\nStat Dex 40\nStat Int 20\n"
    "Skill Alchemy 50\nSkill Anatomy 30\nSkill AnimalLore 20\nSkill ItemID 20\nEnd\n";

/// String table rows read from this suite's install: the gump text cache remembers a table that an earlier
/// suite's install (now gone) had loaded as tried.
const CWideString* RowFromThisInstall(const char* baseName, int32_t row, int32_t* rowCount) {
    CStringTable* table = LoadStringTable(baseName, GetLanguageCode(), baseName, false, false, false);
    // This return leaves rowCount unwritten. Once the table is loaded the count is written even
    // when the row is out of range, and only the returned pointer is null.
    if (table == nullptr) return nullptr;
    *rowCount = table->GetCount();
    return row >= 0 && row < table->GetCount() ? table->GetString(row) : nullptr;
}

// The recorder is a plain function without a fixture to write to, so the texts are kept at
// namespace scope. SetUp empties the list, otherwise a test would count the boxes of the one
// before.
std::vector<std::string> g_errorBoxes;
// Takes the place of the real error box, so a test never stops at a dialog. The caption comes
// first in the stored string, as in "Profession Gump: Couldn't find ...".
void RecordErrorBox(const char* text, const char* caption) {
    g_errorBoxes.push_back(std::string(caption) + ": " + text);
}

// Walks the top-level gumps from the head of the list and gives the first waiting box, or null
// when none is open. The tests use null to show that nothing was refused.
CWaitingGump* NewestBox() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsWaitingGump()) return static_cast<CWaitingGump*>(gump);
    return nullptr;
}

// Clicks the middle of the gump by screen position, so the press takes the same road as a mouse
// click instead of calling the button's handler. A null gump fails the test but only leaves this
// helper; the calling test runs on.
void Press(CGump* gump) {
    ASSERT_NE(gump, nullptr);
    int sx = gump->width / 2;
    int sy = gump->height / 2;
    // Turns sx and sy in place from the gump's own coordinates into screen coordinates, which
    // Click needs for buttons that sit inside a page.
    CGump::LocalToScreen(gump, sx, sy);
    Click(sx, sy);
}

// Each test starts with the test professions loaded, an empty character list and record, and all
// expansions on. Most of what the tests touch is global, so TearDown puts it back; it runs even
// when a failed ASSERT cuts the test short, which code at the end of a test body would not.
class ProfessionPage : public testing::Test {
protected:
    // The install is opened once and shared by the whole suite, so a test that moves one of its
    // files has to put it back.
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("profession page"));
        log_.Install();
        g_errorBoxes.clear();
        GetFrontEndBoundary().showErrorBox.StandIn(RecordErrorBox);
        GetCharacterList() = CharacterList();
        GetNewCharacterRecord() = NewCharacterRecord();
        // The reset comes before the flags are set, so that a test starts with exactly the bits
        // given below and none left from earlier.
        FeatureFlagsInternal::ResetForTests();
        // Every expansion offered unless a test takes it away.
        SetCharacterListFlags(0x20 | 0x80 | 0x100);
        // The tests pair these bits with the list flags above: 0x10 with 0x20 admits the healer
        // and necromancy, 0x40 with 0x80 admits the ninja and bushido, and 0x10000 by itself
        // admits mysticism.
        AddFeatureBits(0x10 | 0x40 | 0x80 | 0x10000);
        ClearProfessions();
        // With the list already filled, opening the page shows these entries and not those of the
        // install's prof.txt. The test of an empty file has to clear the list again for that
        // reason.
        LoadProfessionsFromText(kProfessions);
        // A constant in place of chance keeps the hues that the appearance page picks the same in
        // every run, which the byte-for-byte create request depends on.
        CHueControl::SetRandomSource([] { return 0; });
        GumpText::SetStringTableSource(RowFromThisInstall);
    }
    void TearDown() override {
        SetLocalIPv4AddressOverride(std::nullopt);
        log_.Uninstall();
        screen_.Close();
        ClearProfessions();
        GetCharacterList() = CharacterList();
        GetNewCharacterRecord() = NewCharacterRecord();
        FeatureFlagsInternal::ResetForTests();
        CHueControl::SetRandomSource(nullptr);
        GumpText::SetStringTableSource(nullptr);
        // This flag is a global and not a member of the page, so it would stay set for the next
        // test after the custom template was chosen.
        g_customTemplateChosen = 0;
        // The test of the offered skills replaces the skill table with its own thirteen names;
        // loading it again gives the later tests the sample names and ids.
        LoadSkillNames();
    }

    // Returns null when no page was opened. The pointer holds until the page is replaced: after
    // Back, a test has to fetch the window again.
    static ProfessionGump* Open() {
        OpenProfessionGump();
        return GetProfessionWindow();
    }
    // A null name asks for the custom template, whose button is the one without an entry. Choosing
    // a category or the template replaces the buttons, so look a button up again after such a
    // press and don't keep the pointer.
    static ProfessionButton* ButtonOf(ProfessionGump* page, const char* name) {
        for (ProfessionButton* button : page->buttons)
            if (name == nullptr ? button->entry == nullptr : button->entry != nullptr && button->entry->name == name)
                return button;
        return nullptr;
    }
    static std::vector<std::string> Listed(ProfessionGump* page) {
        std::vector<std::string> names;
        for (ProfessionButton* button : page->buttons) names.push_back(button->entry ? button->entry->name : "custom");
        return names;
    }
    /// A picker opens the list; the row of the skill (scrolled to the top) is pressed.
    static void PickSkill(ProfessionGump* page, int picker, int32_t skill) {
        Press(page->skillPickers[picker]);
        ListBoxGump* list = page->skillList;
        ASSERT_EQ(list->visible, 1);
        // Rows stand in name order while the tests ask by skill id, so the row has to be searched
        // for. The -1 stays when the skill is not offered, and the assertion below reports it.
        int row = -1;
        for (int i = 0; i < list->count; ++i)
            if (list->rows[i].id == skill) row = i;
        ASSERT_GE(row, 0) << "skill " << skill << " is offered";
        list->firstRow = row;
        // Changing firstRow alone does not move the rows; the layout must follow before the pick.
        // The wanted row then lies at the top of the text area, so a point 5 right and 1 down from
        // its corner hits it without any row height being known.
        list->LayoutItems();
        list->Pick(list->textRect.left + 5, list->textRect.top + 1);
        // A pick closes the list by itself, so the next picker can be pressed straight away.
        EXPECT_EQ(list->visible, 0);
    }
    /// The appearance page as Next leaves it: hidden, registered.
    static CCharCreationGump* HiddenCreation(int race) {
        auto* creation = new CCharCreationGump();
        // In these tests 1 is a human, 2 an elf and 3 a gargoyle.
        creation->race = race;
        creation->visible = 0;
        // IsSkillOffered takes no race as an argument; it finds the race through this registered
        // page. Without the assignment the race cases would be judged as if no appearance page
        // existed.
        CurrentCharCreation = creation;
        CGump::Attach(creation, nullptr);
        return creation;
    }
    std::vector<uint16_t> Frame() {
        // Marks the view as changed before drawing, so the frame read back shows the page as it
        // stands now and not an earlier picture.
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> frame;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed read the caller still gets the vector.
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }

    Screen screen_;
    CallLog log_;
};

// ---- The skills a new character may start with ----

TEST_F(ProfessionPage, SkillsAreOfferedByTheShardsExpansionsAndTheChosenRace) {
    // The position in this array becomes the skill id: Alchemy is 0 and Archery 12. The odd
    // spellings, such as STEALTH and remove trap, show that the rules compare names without regard
    // to case.
    const char* names[] = {"Alchemy", "STEALTH", "remove trap", "Spellweaving", "Necromancy", "Chivalry", "Focus",
                           "Bushido", "Ninjitsu", "Throwing", "Mysticism", "Imbuing", "Archery"};
    std::vector<ServerSkillName> table;
    for (const char* name : names) table.push_back({0, name, static_cast<int32_t>(std::strlen(name))});
    StoreServerSkillNames(table);
    // Compares exactly, so a case must spell its skill just as the array does. The loop bound of
    // 13 is the length of the array and has to grow with it.
    const auto index = [&](const char* name) {
        for (int i = 0; i < 13; ++i)
            if (std::strcmp(names[i], name) == 0) return i;
        return -1;
    };
    struct Case {
        const char* name;
        const char* skill;
        uint32_t features;
        uint32_t listFlags;
        int race;  // 0: no appearance page
        bool offered;
    };
    // The three feature bits the skill rules are tested with. The cases that expect a refusal even
    // with all of them and both list flags show that no expansion opens those skills.
    const uint32_t all = 0x10 | 0x40 | 0x10000;
    const Case cases[] = {
        {"a plain skill with nothing", "Alchemy", 0, 0, 0, true},
        {"stealth never", "STEALTH", all, 0xA0, 0, false},
        {"remove trap never", "remove trap", all, 0xA0, 0, false},
        {"spellweaving never", "Spellweaving", all, 0xA0, 0, false},
        {"necromancy with 0x10 and list 0x20", "Necromancy", 0x10, 0x20, 0, true},
        {"necromancy without the list flag", "Necromancy", 0x10, 0, 0, false},
        {"chivalry without the feature", "Chivalry", 0, 0x20, 0, false},
        {"focus with only the list flag", "Focus", 0, 0x20, 0, true},
        {"focus with neither", "Focus", 0x10, 0, 0, false},
        {"bushido with 0x40 and list 0x80", "Bushido", 0x40, 0x80, 0, true},
        {"ninjitsu without the list flag", "Ninjitsu", 0x40, 0x20, 0, false},
        {"mysticism with 0x10000", "Mysticism", 0x10000, 0, 0, true},
        {"imbuing without 0x10000", "Imbuing", 0x10, 0xA0, 0, false},
        {"throwing for a gargoyle", "Throwing", all, 0xA0, 3, true},
        {"throwing not for a human", "Throwing", all, 0xA0, 1, false},
        {"throwing not for an elf", "Throwing", all, 0xA0, 2, false},
        {"archery for an elf", "Archery", 0, 0, 2, true},
        {"archery not for a gargoyle", "Archery", 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureFlagsInternal::ResetForTests();
        SetFeatureMask(c.features);
        SetCharacterListFlags(c.listFlags);
        if (c.race != 0) HiddenCreation(c.race);
        EXPECT_EQ(IsSkillOffered(index(c.skill)), c.offered);
        // Removes the appearance page after each case; otherwise a gargoyle from one case would
        // still decide the next case that names no race.
        DestroyRegisteredGump(CurrentCharCreation);
    }
}

// ---- The listing ----

TEST_F(ProfessionPage, TheTopLevelListsInTwoColumnsAndEndsWithTheCustomTemplate) {
    ProfessionGump* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CurrentProfession, page);
    EXPECT_EQ(TopGumpList, page);
    EXPECT_EQ(page->width, 640);
    EXPECT_EQ(page->height, 480);
    EXPECT_EQ(page->caption->text, "Choose a Trade");
    // Smith and Tailor are in the file but carry no TopLevel, so they appear only under Crafts.
    ASSERT_EQ(Listed(page), (std::vector<std::string>{"Crafts", "Warrior", "Healer", "Ninja", "Scholar", "custom"}));
    // Buttons fill row by row, with columns 195 apart and rows 70 apart. Button 3 is the second
    // column of the second row: x is 135 + 195 = 330 and y is 155 + 70 = 225. Button 5 is one row
    // lower, at 295.
    EXPECT_EQ(page->buttons[0]->x, 135);
    EXPECT_EQ(page->buttons[0]->y, 155);
    EXPECT_EQ(page->buttons[3]->x, 330);
    EXPECT_EQ(page->buttons[3]->y, 225);
    EXPECT_EQ(page->buttons[5]->x, 330);
    EXPECT_EQ(page->buttons[5]->y, 295);
    EXPECT_STREQ(page->buttons[5]->kindName, "profession button");
    // The sliders, pickers and list wait; the skill list holds every sample skill in name order.
    EXPECT_EQ(page->statsShown, 0);
    EXPECT_EQ(page->statSliders[0]->visible, 0);
    EXPECT_EQ(page->skillPickers[0]->visible, 0);
    EXPECT_EQ(page->skillList->visible, 0);
    ASSERT_EQ(page->skillList->count, SkillNameTable.count);
    EXPECT_STREQ(page->skillList->rows[0].text.c_str(), SkillNameTable.Name(SkillNameTable.sortedIndex[0]));
    // A button's tooltip is its description; the custom template's is the template's own.
    CWideString expected;
    // Both sides are wrapped in u16string so that the texts are compared and not the pointers. The
    // number looked up is the warrior's DescId, 1077403; its NameId is 1077402, so showing the
    // name by mistake would fail here.
    EXPECT_EQ(std::u16string(page->buttons[1]->GetTooltipText(1, 1).c_str()),
              std::u16string(CliLocLookup(expected, 1077403).c_str()));
    EXPECT_EQ(std::u16string(page->buttons[5]->GetTooltipText(1, 1).c_str()),
              std::u16string(CliLocLookup(expected, 1061226).c_str()));
}

TEST_F(ProfessionPage, AnEmptyProfessionFileOffersOnlyTheCustomTemplate) {
    // Opening the page reads prof.txt only when the list is empty, so both the list from SetUp and
    // the file on disk have to go.
    ClearProfessions();
    std::string name = MakeDataFilePath("prof.txt");
    // The data path may hold backslashes, which std::filesystem takes for part of a file name on
    // systems other than Windows.
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path file = name;
    const std::filesystem::path hidden = file.string() + ".hidden";
    std::filesystem::rename(file, hidden);
    ProfessionGump* page = Open();
    // The file goes back before the first assertion, since a failed ASSERT leaves the test at once
    // and the other tests share this install.
    std::filesystem::rename(hidden, file);
    ASSERT_EQ(Listed(page), std::vector<std::string>{"custom"});
    EXPECT_EQ(page->buttons[0]->x, 135);
    EXPECT_EQ(page->buttons[0]->y, 155);
}

TEST_F(ProfessionPage, ACategoryListsItsChildrenUpToAMissingOneAndThePressAboveGoesUpOneLevel) {
    ProfessionGump* page = Open();
    Press(ButtonOf(page, "Crafts"));
    // Crafts names Smith, Ghost and Tailor. The listing stops at Ghost, so Tailor is left out
    // although the file holds it.
    EXPECT_EQ(Listed(page), std::vector<std::string>{"Smith"}) << "only the children before the missing one";
    ASSERT_EQ(g_errorBoxes.size(), 1u);
    EXPECT_EQ(g_errorBoxes[0],
              "Profession Gump: Couldn't find Profession Ghost in profession.txt.  Please insure that KZ is fully "
              "installed on your computer.");
    // A category only lists: no start-location page, no refusal, the page stays.
    EXPECT_EQ(CurrentStartLocation, nullptr);
    EXPECT_EQ(NewestBox(), nullptr);
    EXPECT_EQ(page->visible, 1);
    ASSERT_NE(page->current, nullptr);
    EXPECT_EQ(page->current->name, "Crafts");
    // The press inside art 5545 at (231, 51), borders excluded, goes back to the top level.
    const GumpArtSize up = GumpArtSizeOf(5545);
    ASSERT_TRUE(up.Exists());
    // The click lands exactly on the art's top left corner. The page still lists one button
    // afterwards, which shows that the edge is not part of the area that goes up.
    Click(231, 51);
    EXPECT_EQ(page->buttons.size(), 1u) << "the border does not count";
    Click(231 + up.width / 2, 51 + up.height / 2);
    EXPECT_EQ(page->current, nullptr);
    EXPECT_EQ(page->buttons.size(), 6u);
}

// ---- A profession, the refusals ----

TEST_F(ProfessionPage, AProfessionGoesStraightToTheStartLocationWithItsValuesHeldToTheSliders) {
    ProfessionGump* page = Open();
    Press(ButtonOf(page, "Warrior"));
    // The page is hidden and not destroyed, which is why its professionNumber can still be read
    // below.
    EXPECT_EQ(page->visible, 0);
    ASSERT_NE(GetStartLocationWindow(), nullptr);
    EXPECT_EQ(TopGumpList, CurrentStartLocation);
    const NewCharacterRecord& record = GetNewCharacterRecord();
    // The file gives the warrior 70, 5 and 20. Strength is cut down to 60, dexterity raised to 10,
    // and intelligence lies within the bounds and stays 20.
    EXPECT_EQ(record.strength, 60);
    EXPECT_EQ(record.dexterity, 10);
    EXPECT_EQ(record.intelligence, 20);
    // Each pair is the skill id and its value. Alchemy asks for 55 and is held to 50; the other
    // three pass unchanged.
    const uint8_t skills[4][2] = {{0, 50}, {1, 30}, {2, 20}, {3, 15}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.skills[i][0], skills[i][0]);
        EXPECT_EQ(record.skills[i][1], skills[i][1]);
    }
    // The number sent is the entry's Desc, which is 1 for the warrior, and not its place in the
    // list.
    EXPECT_EQ(record.profession, 1);
    EXPECT_EQ(page->professionNumber, 1);
}

TEST_F(ProfessionPage, ProfessionsOfAnExpansionTheShardDoesNotOfferAreRefusedAndThePageStays) {
    const struct {
        const char* name;
        const char* profession;
        uint32_t features;
        uint32_t listFlags;
        uint32_t refusal;  // 0: goes on
    } cases[] = {
        {"the healer without 0x10", "Healer", 0x40, 0xA0, 1062042},
        {"the healer without the list flag 0x20", "Healer", 0x10 | 0x40, 0x80, 1062042},
        {"the ninja without 0x40", "Ninja", 0x10, 0xA0, 1063016},
        {"the ninja without the list flag 0x80", "Ninja", 0x10 | 0x40, 0x20, 1063016},
        {"the ninja with both", "Ninja", 0x40, 0x80, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureFlagsInternal::ResetForTests();
        SetFeatureMask(c.features);
        SetCharacterListFlags(c.listFlags);
        ProfessionGump* page = Open();
        Press(ButtonOf(page, c.profession));
        if (c.refusal == 0) {
            EXPECT_NE(GetStartLocationWindow(), nullptr);
        } else {
            CWaitingGump* box = NewestBox();
            ASSERT_NE(box, nullptr);
            CWideString expected;
            EXPECT_EQ(box->message16, std::u16string(CliLocLookup(expected, c.refusal).c_str()));
            // The page was never hidden, so the box has no gump to bring back. The box for
            // repeated skills differs: it hides the page and refers to it.
            EXPECT_EQ(box->referredGump, nullptr);
            EXPECT_EQ(GetStartLocationWindow(), nullptr);
            EXPECT_EQ(page->visible, 1);
            EXPECT_EQ(page->buttons.size(), 6u);
            EXPECT_EQ(page->statsShown, 0);
        }
        ResetFrontEndForTests();
        // Boxes still open would be found by NewestBox in the next case. The search starts again
        // from the head after each delete, because the gump just deleted can't be used to step on.
        for (CWaitingGump* box = NewestBox(); box != nullptr; box = NewestBox()) delete box;
    }
}

// ---- The custom template ----

TEST_F(ProfessionPage, TheCustomTemplateWritesEveryMoveAndPickIntoTheRecordAndSendsNoEarlierProfession) {
    SetFeatureMask(0x40);  // the healer is refused, but its number stays chosen
    ProfessionGump* page = Open();
    // Plants the healer's number as if it had been chosen before. The 0 checked below must then
    // come from choosing the template and not from a fresh page.
    page->professionNumber = 4;
    Press(ButtonOf(page, nullptr));
    EXPECT_EQ(g_customTemplateChosen, 1);
    EXPECT_TRUE(page->buttons.empty());
    EXPECT_EQ(page->statsShown, 1);
    EXPECT_EQ(page->professionNumber, 0);
    for (TextButton* picker : page->skillPickers) {
        EXPECT_EQ(picker->visible, 1);
        EXPECT_EQ(picker->text, "Click here");
    }
    EXPECT_EQ(page->statSliders[0]->value, 45);
    EXPECT_EQ(page->skillSliders[3]->value, 30);

    // A statistic dragged: the record follows at once and the group keeps the sum.
    SliderThumb* thumb = page->statSliders[0]->thumb;
    // Presses the thumb, drags it 20 pixels to the right and lets go. How much that adds depends
    // on the slider's scale, so the test asks only for more than 45 and compares the record with
    // the value the slider reports.
    thumb->OnLeftDown(2, 2);
    thumb->OnMouseMove(2 + 20, 2);
    thumb->OnLeftUp(2 + 20, 2);
    const int32_t strength = page->statSliders[0]->value;
    EXPECT_GT(strength, 45);
    const NewCharacterRecord& record = GetNewCharacterRecord();
    EXPECT_EQ(record.strength, strength);
    // The three statistics share 90 points, so what strength gains the others lose: at a strength
    // of 50, dexterity and intelligence together would hold 40.
    EXPECT_EQ(record.strength + record.dexterity + record.intelligence, 90);
    EXPECT_EQ(record.profession, 0);

    // A pick names the skill on its picker and in the record.
    PickSkill(page, 2, 7);
    EXPECT_EQ(page->chosenSkills[2], 7);
    EXPECT_EQ(page->skillPickers[2]->text, SkillNameTable.Name(7));
    EXPECT_EQ(record.skills[2][0], 7);
    // The pick sets only the id in the first byte; the value beside it is still that of the row's
    // slider.
    EXPECT_EQ(record.skills[2][1], 30);
}

TEST_F(ProfessionPage, TheSameSkillTwiceBlocksNextWithABoxWhoseOkShowsThePageAgain) {
    ProfessionGump* page = Open();
    Press(ButtonOf(page, nullptr));
    // The repeated skill sits on pickers 0 and 2, with another between them, so a check of
    // neighbouring pickers alone would not catch it.
    PickSkill(page, 0, 5);
    PickSkill(page, 1, 6);
    PickSkill(page, 2, 5);
    PickSkill(page, 3, 8);
    Press(page->nextButton);
    CWaitingGump* box = NewestBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message8, "You must have four unique skills chosen!");
    EXPECT_EQ(box->referredGump, page);
    EXPECT_EQ(page->visible, 0);
    EXPECT_EQ(GetStartLocationWindow(), nullptr);
    // OK brings back the gump the box refers to. The box is not used after this call.
    OnWaitingGumpOk(box);
    EXPECT_EQ(page->visible, 1);
    // Four different skills go on.
    PickSkill(page, 2, 9);
    Press(page->nextButton);
    EXPECT_NE(GetStartLocationWindow(), nullptr);
    EXPECT_EQ(page->visible, 0);
    EXPECT_EQ(GetNewCharacterRecord().skills[2][0], 9);
}

// ---- Back ----

TEST_F(ProfessionPage, BackShowsTheAppearanceAsItWasAndBackFromTheMapLosesTheProfessionChoices) {
    CCharCreationGump* creation = HiddenCreation(2);
    creation->sex = 1;
    ProfessionGump* page = Open();
    Press(ButtonOf(page, nullptr));
    Press(page->backButton);
    EXPECT_EQ(CurrentProfession, nullptr);
    EXPECT_EQ(g_customTemplateChosen, 0);
    // The comparison is of pointers: Back shows the very page that was hidden, so the race and sex
    // set on it are kept without being copied anywhere.
    EXPECT_EQ(GetCharacterCreation(), creation);
    EXPECT_EQ(creation->visible, 1);
    EXPECT_EQ(TopGumpList, creation);
    EXPECT_EQ(creation->race, 2);
    EXPECT_EQ(creation->sex, 1);

    // Next again, a template with four skills, on to the map, and Back: a fresh page.
    creation->visible = 0;
    page = Open();
    Press(ButtonOf(page, nullptr));
    // Skills 10 to 13 are all different, so Next lets them through, and none is 0, so the zeros
    // checked at the end can only come from a reset.
    for (int i = 0; i < 4; ++i) PickSkill(page, i, 10 + i);
    Press(page->nextButton);
    ASSERT_NE(GetStartLocationWindow(), nullptr);
    Press(GetStartLocationWindow()->backButton);
    // Back from the map opens a new page, so the window is fetched again and the old pointer is no
    // longer used.
    ProfessionGump* fresh = GetProfessionWindow();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->visible, 1);
    EXPECT_EQ(fresh->statsShown, 0);
    EXPECT_EQ(fresh->buttons.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fresh->chosenSkills[i], 0);
        EXPECT_EQ(GetNewCharacterRecord().skills[i][0], 0);
    }
}

// ---- Seen headless ----

TEST_F(ProfessionPage, ThePageDrawnHeadlessAtTheTopLevelAndInTheCustomTemplate) {
    ProfessionGump* page = Open();
    std::vector<uint16_t> frame = Frame();
    WorldTest::SaveFramePpm(frame, "KZ_PROFESSION_TOP_PPM");
    // Turns a screen position into an index, row after row, kW pixels to a row. It captures the
    // frame by reference, so after the second drawing the same helper reads the new picture.
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    // The warrior's button: its art at (130, 0) of the button, the frame behind the label.
    ProfessionButton* warrior = ButtonOf(page, "Warrior");
    EXPECT_EQ(at(warrior->x + 130 + 20, warrior->y + 20), GetGumpArtPixel(5512, 20, 20));
    EXPECT_EQ(at(warrior->x + 132, warrior->y + 2), GetGumpArtPixel(5512, 2, 2));
    const uint64_t topHash = HashFrame(frame);
    // The hash covers the whole frame, so a change anywhere in the picture fails here, while the
    // single pixels above tell whether the button's art is in its place. On failure the new hash
    // is printed in hexadecimal, ready to compare with the constant.
    EXPECT_EQ(topHash, kExpectedTopLevelHash) << "frame hash 0x" << std::hex << topHash;

    Press(ButtonOf(page, nullptr));
    PickSkill(page, 0, 1);
    frame = Frame();
    WorldTest::SaveFramePpm(frame, "KZ_PROFESSION_TEMPLATE_PPM");
    // The sliders' thumbs stand where their values put them.
    for (SliderGump* slider : page->statSliders) {
        // The thumb's position is relative to its slider, so the two are added to get the place on
        // the screen.
        const int thumbX = slider->x + slider->thumb->x;
        EXPECT_EQ(at(thumbX + 4, slider->y + 4), GetGumpArtPixel(SliderThumb::kArt, 4, 4));
    }
    const uint64_t templateHash = HashFrame(frame);
    EXPECT_EQ(templateHash, kExpectedTemplateHash) << "frame hash 0x" << std::hex << templateHash;
}

// ---- The whole road over the test peer ----

TEST_F(ProfessionPage, NewThenThreePagesSendTheCreateRequestByteForByte) {
    SetLocalIPv4AddressOverride(kOwnAddress);
    std::vector<TestSupport::StartLocation> cities;
    for (const SampleData::StartCity& city : SampleData::kStartCities)
        cities.push_back({city.index, city.city, city.building, city.x, city.y, 0, city.facet, city.description});

    // The name, the client block, then a female human's custom template with skills 0-3.
    const Bytes expected =
        TestSupport::WrenCustomTemplateCreatePacket(kOwnAddress, static_cast<uint16_t>(GetMapFileMask()));
    // Checked before any connection is made, so a wrongly built expectation ends the test here and
    // not as a mismatch at the peer.
    ASSERT_EQ(expected.size(), 106u);

    // The socket and the peer with its whole script are set up before connecting, because the peer
    // must be ready to accept and to send the character list as soon as the client arrives.
    TestSupport::OpenGameSocketForPeer();
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept()
        .ReadPreamble()
        .Send(TestSupport::CharacterListPacket({{"Rowan", ""}, {"Mira", ""}, {"Tobias", ""}}, cities,
                                               0x08 | 0x20 | 0x80 | 0x100))
        .Expect(expected);
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    // The list arrives over the network, and the selection page can't be used before it is there.
    // Pumping until three characters are counted replaces a fixed wait.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return GetCharacterSelectionCount() == 3; }));

    // New, the appearance page: the name and a female.
    Press(GetCharacterSelection()->newButton);
    CCharCreationGump* creation = GetCharacterCreation();
    ASSERT_NE(creation, nullptr);
    Type("Wren");
    Press(creation->sexButtons[1]);
    Press(creation->nextButton);
    // The hidden page shows that Next accepted the name; had it been refused, the test would stop
    // here and not at a null profession page.
    ASSERT_EQ(creation->visible, 0);
    // The profession page: the custom template, skills 0-3.
    ProfessionGump* page = GetProfessionWindow();
    ASSERT_NE(page, nullptr);
    Press(ButtonOf(page, nullptr));
    // Picker i takes skill i, which gives the four different skills that Next demands and the ids
    // 0 to 3 that the expected packet holds.
    for (int i = 0; i < 4; ++i) PickSkill(page, i, i);
    Press(page->nextButton);
    // The start location: the first city as it stands.
    COrskMapGump* map = GetStartLocationWindow();
    ASSERT_NE(map, nullptr);
    Press(map->nextButton);
    // Has to follow the last press, since only that sends the create request the peer's script is
    // waiting to compare.
    TestSupport::FinishPeer(peer);

    std::string value;
    ASSERT_TRUE(ConfigValue("PlayerName", value));
    EXPECT_EQ(value, "Wren");
    ASSERT_TRUE(ConfigValue("DefaultChar", value));
    // The three characters in the list take slots 0 to 2, so the new one is stored as number 3.
    EXPECT_EQ(value, "3");
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(CurrentWaitingBox->message8, "Creating character... ");
    // The fixture's TearDown does not close the game socket, so the one test that opens it closes
    // it here.
    ShutdownClientSocket();
}

}  // namespace
