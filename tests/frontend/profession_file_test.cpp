// Tests of the profession file: the line grammar in its exact and its loose parts, the sound handling of
// values, stray markers and short professions, the parent links, a missing child and an empty file.
#include "frontend/profession_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProfessionFile : public testing::Test {
protected:
    void SetUp() override { ClearProfessions(); }
    void TearDown() override { ClearProfessions(); }
    static const ProfessionEntry& At(size_t i) { return *GetProfessionList().at(i); }
};

const char* const kFile =
    "# A category with two professions and one of its own.\n"
    "BEGIN\n"
    "Begin\n"
    "  Name Fighters\n"
    "  TrueName \"Men at arms\"\n"
    "  type CATEGORY\n"
    "  TOPLEVEL True\n"
    "  Desc 20\n"
    "  NameId 1061100\n"
    "  DescId 1061101\n"
    "  Gump 5520\n"
    "  Children Warrior, Smith.\"Ranger\"\n"
    "End\n"
    "Begin\n"
    "\tname Warrior \"extra\n"
    "\tDesc 1\n"
    "\tgump 5510\n"
    "\tStat Str 45\n"
    "\tstat dex 35\n"
    "\tSTAT INT 10\n"
    "\tStat Luck 5\n"
    "\tSkill Swordsmanship 30\n"
    "\tSkill tactics 30,5\n"
    "\tSkill Healing 30\n"
    "\tSkill ANATOMY 30\n"
    "\tSkill Archery 10\n"
    "End\n"
    "Begin\n"
    "Name Smith\n"
    "Desc -3x\n"
    "NameId x3\n"
    "Skill Blacksmith 50\n"
    "Skill Mining 30\n"
    "Skill Tinkering 20\n"
    "Skill ArmsLore 20\n"
    "End\n";

TEST_F(ProfessionFile, TheGrammarReadsKeywordsInAnyCaseAndMarkersInTheirOwnCase) {
    LoadProfessionsFromText(kFile);
    ASSERT_EQ(GetProfessionList().size(), 3u);
    const ProfessionEntry& fighters = At(0);
    EXPECT_EQ(fighters.name, "Fighters");
    EXPECT_EQ(fighters.trueName, "Men at arms");
    EXPECT_EQ(fighters.isCategory, 1);
    EXPECT_EQ(fighters.topLevel, 1);
    EXPECT_EQ(fighters.desc, 20);
    EXPECT_EQ(fighters.nameId, 1061100);
    EXPECT_EQ(fighters.descId, 1061101);
    EXPECT_EQ(fighters.gump, 5520);
    EXPECT_EQ(fighters.children, (std::vector<std::string>{"Warrior", "Smith", "Ranger"}));
    const ProfessionEntry& warrior = At(1);
    EXPECT_EQ(warrior.name, "Warrior") << "a name stops at a space or a quote";
    EXPECT_EQ(warrior.topLevel, 0);
    EXPECT_EQ(warrior.isCategory, 0);
    EXPECT_EQ(warrior.gump, 5510);
    EXPECT_EQ(warrior.str, 45);
    EXPECT_EQ(warrior.dex, 35);
    EXPECT_EQ(warrior.intel, 10) << "and \"Stat Luck 5\" changed nothing";
    ASSERT_EQ(warrior.skills.size(), 5u);
    const std::pair<int, int> skills[] = {{40, 30}, {27, 30}, {17, 30}, {1, 30}, {31, 10}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(warrior.skills[i].index, skills[i].first) << i;
        EXPECT_EQ(warrior.skills[i].value, skills[i].second) << i;
    }
    // Numbers: a sign and the leading digits.
    EXPECT_EQ(At(2).desc, -3);
    EXPECT_EQ(At(2).nameId, 0);
    // Loading again keeps the one list.
    LoadProfessionsFromText(kFile);
    EXPECT_EQ(GetProfessionList().size(), 3u);
}

TEST_F(ProfessionFile, MarkersAreFoundAnywhereInALineAndStrayOnesListNothing) {
    LoadProfessionsFromText(
        "Name Orphan\n"       // before any Begin: no entry to take it
        "End\n"               // an End before any Begin lists nothing
        "Begin\n"
        "Type Category\n"
        "Name Endurance\n"    // holds "End": ends the entry with no name
        "TopLevel true\n"     // after the End: no entry
        "End\n"               // a second End: the entry is listed once
        "begin\n"             // not a Begin
        "Name Late\n");
    ASSERT_EQ(GetProfessionList().size(), 1u);
    EXPECT_EQ(At(0).name, "");
    EXPECT_EQ(At(0).isCategory, 1);
    EXPECT_EQ(At(0).topLevel, 0);
    EXPECT_EQ(FindProfessionByName("Orphan"), nullptr);
    EXPECT_EQ(FindProfessionByName("Late"), nullptr);
}

TEST_F(ProfessionFile, LongValuesAreCutEmptyKeywordsSkippedAndShortProfessionsDropped) {
    const std::string longName(300, 'n');
    LoadProfessionsFromText("Begin\nType Category\nName " + longName + "\nName\nDesc\nTrueName \"" +
                            std::string(200, 't') + "\"\nChildren " + std::string(150, 'c') +
                            "\nEnd\n"
                            // An unknown skill among the first four would go out as skill 0xFF.
                            "Begin\nName Mage\nSkill Magic 50\nSkill Magery 50\nSkill Meditation 50\n"
                            "Skill Wrestling 20\nEnd\n"
                            "Begin\nName Short\nSkill Magery 50\nSkill Meditation 50\nSkill Wrestling 20\nEnd\n"
                            // An unknown fifth skill is kept: only the first four are used.
                            "Begin\nName Fine\nSkill Magery 50\nSkill Meditation 50\nSkill Wrestling 20\n"
                            "Skill Alchemy 0\nSkill Magic 5\nEnd\n");
    ASSERT_EQ(GetProfessionList().size(), 2u);
    const ProfessionEntry& category = At(0);
    // The line is read to 254 characters; the name, the true name and a child are cut to 127.
    EXPECT_EQ(category.name, std::string(127, 'n'));
    EXPECT_EQ(category.trueName, std::string(127, 't'));
    EXPECT_EQ(category.children, std::vector<std::string>{std::string(127, 'c')});
    EXPECT_EQ(category.desc, 0);
    EXPECT_EQ(At(1).name, "Fine");
    ASSERT_EQ(At(1).skills.size(), 5u);
    EXPECT_EQ(At(1).skills[4].index, 0xFFFF) << "an unknown keyword stores skill -1";
    EXPECT_EQ(SkillKeywordToIndex("Magic"), -1);
    EXPECT_EQ(SkillKeywordToIndex("throwing"), 57);
    EXPECT_EQ(SkillKeywordToIndex("EvaluateIntelligence"), 16);
}

// A damaged file keeps what it loads, and the log names it once with its first fault and its line.
TEST_F(ProfessionFile, ADamagedFileIsNamedOnceWithItsFirstFault) {
    const std::string smith =
        "Begin\nName Smith\nSkill Blacksmith 50\nSkill Mining 30\nSkill Tinkering 20\nSkill ArmsLore 20\nEnd\n";
    const struct {
        const char* name;
        std::string text;
        size_t listed;
        const char* said;  ///< null: nothing said
    } cases[] = {
        {"good", kFile, 3, nullptr},
        {"cut inside an entry", smith + "Begin\nName Tailor\nSkill Tailoring 50\n", 1,
         "error: \"prof.txt\" is damaged: the file ends inside an entry (line 10); an unfinished entry was "
         "skipped.\n"},
        {"a Begin before the End, twice", "Begin\nName Lost\nBegin\nName Also lost\n" + smith, 1,
         "error: \"prof.txt\" is damaged: an entry is not ended before the next Begin (line 3); unfinished "
         "entries were skipped.\n"},
        {"bytes that are not text", smith + std::string("\x01\x02\0\x7F\n", 5) + smith, 2,
         "error: \"prof.txt\" is damaged: it holds bytes that are not text (line 8).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearProfessions();
        testing::internal::CaptureStderr();
        LoadProfessionsFromText(c.text);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GetProfessionList().size(), c.listed);
        EXPECT_EQ(err, c.said == nullptr ? "" : c.said);
    }
}

TEST_F(ProfessionFile, ParentsComeFromTheLastListingEntryAndAMissingChildIsSkipped) {
    LoadProfessionsFromText(
        "Begin\nName Crafts\nType Category\nTopLevel true\nChildren Smith Ghost\nEnd\n"
        "Begin\nName Trades\nType Category\nChildren smith\nEnd\n"
        "Begin\nName Smith\nDesc 3\nSkill Blacksmith 50\nSkill Mining 30\nSkill Tinkering 20\n"
        "Skill ArmsLore 20\nEnd\n");
    LinkProfessionParents();
    ProfessionEntry* smith = FindProfessionByName("SMITH");
    ASSERT_NE(smith, nullptr);
    EXPECT_EQ(smith->parent, FindProfessionByName("trades"));
    EXPECT_EQ(FindProfessionByName("Crafts")->parent, nullptr);
    EXPECT_EQ(FindProfessionByName("Ghost"), nullptr);
}

TEST_F(ProfessionFile, AnEmptyFileLeavesTheListEmptyAndTheLookupsEmpty) {
    LoadProfessionsFromText("");
    EXPECT_TRUE(GetProfessionList().empty());
    LoadProfessionsFromText("\n\r\nEnd\n");
    EXPECT_TRUE(GetProfessionList().empty());
    LinkProfessionParents();
    EXPECT_EQ(FindProfessionByName(""), nullptr);
    EXPECT_EQ(GetProfessionNameText(-1).Length(), 0);
    EXPECT_EQ(GetProfessionNameText(7).Length(), 0);
    EXPECT_EQ(GetProfessionDescText(7).Length(), 0);
}

}  // namespace
