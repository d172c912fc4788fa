// Tests of the spell and weapon ability tables: names, schools, circles, costs at the edges of their runs,
// icons and texts, the mastery rows, and both weapon maps and the representative weapon lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/spell_tables.h"
#include "world/weapon_abilities.h"

namespace {

// The suite calls SpellTable() once, before its first test, and holds no state of its own. The
// tests only read through the lookup functions, so none of them depends on what another left
// behind.
class SpellTables : public testing::Test {
protected:
    static void SetUpTestSuite() { SpellTable(); }
};

TEST_F(SpellTables, HoldEveryEntryInIdOrderWithItsTexts) {
    // The size is asserted rather than expected because the positions and the loop below rest on
    // it. Together with the strict order checked below, the positions also show which runs have no
    // gaps: 701 at position 137 and 745 at 181 leave exactly 45 places for 45 ids, just as 1 to 64
    // fill positions 0 to 63.
    ASSERT_EQ(GetSpellTableSize(), 182);
    EXPECT_EQ(GetSpellIdAt(0), 1);
    EXPECT_EQ(GetSpellIdAt(63), 64);
    EXPECT_EQ(GetSpellIdAt(64), 101);
    EXPECT_EQ(GetSpellIdAt(137), 701);
    EXPECT_EQ(GetSpellIdAt(181), 745);
    // One past the last position answers 0, which is not the id of a spell.
    EXPECT_EQ(GetSpellIdAt(182), 0);
    // The strict comparison rules out a duplicate id as well as a wrong order. It starts at 1
    // because every step looks back at the entry before.
    for (int32_t n = 1; n < GetSpellTableSize(); ++n)
        EXPECT_LT(GetSpellIdAt(n - 1), GetSpellIdAt(n));
    // Ids without an entry answer "Bad Spell" in place of a null pointer. The ids tried are 0, 65
    // just after the first run, and 400 just before 401. The reagents lookup gives the same text,
    // which keeps an unknown id apart from a spell that has no reagents.
    EXPECT_STREQ(GetSpellName(0), "Bad Spell");
    EXPECT_STREQ(GetSpellName(65), "Bad Spell");
    EXPECT_STREQ(GetSpellReagents(400), "Bad Spell");
    EXPECT_STREQ(GetSpellName(40), "Summ. Creature");
    EXPECT_STREQ(GetSpellName(606), "Nature's Fury");
    EXPECT_STREQ(GetSpellName(724), "Playing The Odds");
    EXPECT_STREQ(GetSpellName(745), "Boarding");
    // Reagents come as one string with a newline between them and none at the end. The comparison
    // is by character, so spelling and line breaks in the table count.
    EXPECT_STREQ(GetSpellReagents(1), "Bloodmoss\nNightshade");
    EXPECT_STREQ(GetSpellPowerWords(1), "Uus Jux");
    EXPECT_STREQ(GetSpellReagents(707), "Black Peral\nBlood Moss\nSpiders' Silk");
    EXPECT_STREQ(GetSpellReagents(712), "Nox Crystal\nBatwing\nDrave Dust");
    // An empty text belongs to a known spell: 201 has power words but no reagents, while the ids
    // in the loop below have neither.
    EXPECT_STREQ(GetSpellReagents(201), "");
    EXPECT_STREQ(GetSpellPowerWords(201), "Expor Flamus");
    EXPECT_STREQ(GetSpellPowerWords(713), "Faerkulggen");
    for (int32_t id : {401, 406, 501, 508, 715, 745}) {
        EXPECT_STREQ(GetSpellReagents(id), "") << id;
        EXPECT_STREQ(GetSpellPowerWords(id), "") << id;
    }
}

TEST_F(SpellTables, SchoolsBooksAndCircles) {
    struct Row {
        int32_t id, school, circle;
    };
    // The rows sit on both sides of the places where the answer changes: 8 is still circle 1 and 9
    // is circle 2. An unknown id has school -1 but circle 1, so the circle alone can't tell
    // whether a spell exists. School 9 reaches past the last table entry, 745: 748 still belongs
    // to it and 749 is the first that doesn't. Its circles don't rise with the id, as 715 has 11
    // and 717 has 5.
    const Row rows[] = {{0, -1, 1},  {1, 1, 1},   {8, 1, 1},   {9, 1, 2},    {64, 1, 8},   {65, -1, 1},
                        {101, 2, 1}, {117, 2, 3}, {201, 3, 1}, {210, 3, 2},  {300, -1, 1}, {401, 5, 1},
                        {406, 5, 2}, {501, 6, 1}, {508, 6, 2}, {601, 7, 1},  {616, 7, 2},  {678, 8, 1},
                        {693, 8, 2}, {701, 9, 1}, {708, 9, 1}, {709, 9, 3},  {715, 9, 11}, {717, 9, 5},
                        {719, 9, 3}, {723, 9, 9}, {727, 9, 7}, {733, 9, 11}, {745, 9, 11}, {748, 9, 11},
                        {749, -1, 1}};
    for (const Row& row : rows) {
        EXPECT_EQ(GetSpellSchool(row.id), row.school) << row.id;
        EXPECT_EQ(GetSpellCircle(row.id), row.circle) << row.id;
    }
    // Pairs of the number passed in and the type expected. Several numbers may share a type, as
    // 3643 and 3834 do. A number that is no book, such as 3642 just below the first, answers 0,
    // unlike the -1 of an unknown school.
    const int32_t books[][2] = {{3643, 1},  {3834, 1},  {8787, 2}, {8786, 3}, {9100, 5}, {9120, 6},
                                {11600, 7}, {11677, 8}, {8794, 9}, {8795, 9}, {3642, 0}};
    for (const auto& book : books)
        EXPECT_EQ(GetSpellbookType(book[0]), book[1]) << book[0];
    // Schools 1, 2 and 9 have counts of their own; 3 and 4 both give 2. For 1 and 9 the count
    // equals the highest circle in the rows above, 8 and 11.
    for (int32_t school : {1, 2, 3, 9, 4})
        EXPECT_EQ(GetSpellbookLayoutCount(school), school == 1 ? 8 : school == 2 ? 4 : school == 9 ? 11 : 2);
}

TEST_F(SpellTables, CostsAtTheEdgesOfTheirRuns) {
    struct Row {
        int32_t id, mana, skill, tithing, extra;
    };
    // Neighbouring ids are paired where a cost changes, such as 8 with 4 mana and 9 with 6, or 719
    // with a tithing cost of 100 and 720 with 50. Ids 65 and 746 have no entry and cost 0 in all
    // four columns.
    const Row rows[] = {
        {1, 4, 0, 0, 0},     {8, 4, 0, 0, 0},      {9, 6, 0, 0, 0},       {64, 50, 0, 0, 0},
        {65, 0, 0, 0, 0},    {101, 23, 40, 0, 0},  {113, 23, 99, 0, 0},   {117, 40, 80, 0, 0},
        {201, 10, 5, 10, 0}, {208, 20, 65, 30, 0}, {210, 10, 15, 15, 0},  {401, 0, 25, 0, 0},
        {404, 5, 40, 0, 0},  {615, 70, 38, 0, 0},  {679, 4, 0, 0, 0},     {693, 50, 83, 0, 0},
        {701, 16, 90, 0, 4}, {707, 50, 90, 0, 35}, {719, 10, 90, 100, 0}, {720, 50, 90, 50, 0},
        {745, 0, 90, 0, 0},  {746, 0, 0, 0, 0},
    };
    // All four costs are checked for every row, so a 0 in a row also demands that the spell has no
    // cost of that kind.
    for (const Row& row : rows) {
        EXPECT_EQ(GetSpellManaCost(row.id), row.mana) << row.id;
        EXPECT_EQ(GetSpellRequiredSkill(row.id), row.skill) << row.id;
        EXPECT_EQ(GetSpellTithingCost(row.id), row.tithing) << row.id;
        EXPECT_EQ(GetSpellExtraCost(row.id), row.extra) << row.id;
    }
}

TEST_F(SpellTables, IconsAndTextNumbers) {
    EXPECT_EQ(GetSpellIconId(1), 2240);
    EXPECT_EQ(GetSpellIconId(706), 2378);
    // The icon numbers are not one run: 706 gives 2378, but the next id jumps to 39819.
    EXPECT_EQ(GetSpellIconId(707), 39819);
    EXPECT_EQ(GetSpellIconId(401), 21504);
    // For 401 the gump art lies 32 above the icon id, 21504 + 32 = 21536. The sum for 501 includes
    // the same 32; the one for 601 has no such step.
    EXPECT_EQ(GetSpellIconGumpArt(401), 21536);
    EXPECT_EQ(GetSpellIconGumpArt(501), 501 + 20747 + 32);
    EXPECT_EQ(GetSpellIconGumpArt(601), 601 + 22399);
    EXPECT_EQ(GetSpellIconId(0), 0);
    // The name numbers break at the same place as the icons: up to 706 the id is added to a base,
    // giving 1115688, while 707 starts elsewhere at 1155896.
    EXPECT_EQ(GetSpellNameCliloc(707), 1155896U);
    EXPECT_EQ(GetSpellNameCliloc(706), 706U + 1114982U);
    EXPECT_EQ(GetSpellNameCliloc(65), 0U);
    EXPECT_EQ(GetSpellDescriptionCliloc(64), 1061353U);
    // Unlike the name, the description has a number even for id 0. It is the bare base, and adding
    // 64 to it gives the 1061353 expected for spell 64.
    EXPECT_EQ(GetSpellDescriptionCliloc(0), 1061289U);
    EXPECT_EQ(GetSpellDescriptionCliloc(707), 707U + 1155231U);
    // The text is wrapped in a string because comparing two char16_t pointers would compare
    // addresses, not characters.
    EXPECT_EQ(std::u16string(GetSpellNameText(65)), u"Bad Spell");
}

TEST_F(SpellTables, MasteryRowsAndSkills) {
    struct Row {
        uint32_t cliloc;
        int32_t primary, secondary, passive;
    };
    // One row for every mastery text number, with 0 where there is no spell. The first three have
    // no passive spell, and later ones may share one: 715 serves four rows and 733 five. The row
    // for 1155786 breaks the rising order of the spells with 723 and 724. 1155787, one past the
    // last, must answer 0 throughout.
    const Row rows[] = {
        {1151945, 705, 706, 0},   {1151946, 701, 702, 0},   {1151947, 703, 704, 0},
        {1155771, 707, 708, 715}, {1155772, 709, 710, 715}, {1155773, 711, 712, 715},
        {1155774, 713, 714, 715}, {1155775, 716, 717, 718}, {1155776, 719, 720, 718},
        {1155777, 721, 722, 718}, {1155778, 725, 726, 733}, {1155779, 727, 728, 733},
        {1155780, 729, 730, 733}, {1155781, 731, 732, 733}, {1155782, 734, 735, 736},
        {1155783, 737, 738, 739}, {1155784, 740, 741, 742}, {1155785, 743, 744, 745},
        {1155786, 723, 724, 733}, {1155787, 0, 0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetMasteryPrimarySpell(row.cliloc), row.primary) << row.cliloc;
        EXPECT_EQ(GetMasterySecondarySpell(row.cliloc), row.secondary) << row.cliloc;
        EXPECT_EQ(GetMasteryPassiveSpell(row.cliloc), row.passive) << row.cliloc;
        // The icon must be the one the spell lookup gives for the primary spell, so the two tables
        // can't drift apart.
        EXPECT_EQ(GetMasteryPrimaryIcon(row.cliloc), row.primary != 0 ? GetSpellIconId(row.primary) : 0);
    }
    EXPECT_EQ(GetMasteryPassiveIcon(1151945), 0);
    // 742 is the passive spell of a row above, while 717 is a secondary one between two masteries'
    // spells, so a simple range of ids would not do.
    EXPECT_TRUE(IsPassiveMasterySpell(742));
    EXPECT_FALSE(IsPassiveMasterySpell(717));
    // The keys are spell ids, and a few below 701 have a skill as well. Passive spells shared by
    // several masteries, 715 and 733, answer "Passive"; 736, 739 and 742, which belong to one
    // mastery, answer its skill. Other ids answer an empty string, not "Bad Spell".
    const std::pair<int32_t, const char*> skills[] = {
        {18, "Parrying"},
        {736, "Parrying"},
        {21, "Wrestling"},
        {742, "Wrestling"},
        {22, "Animal Taming"},
        {723, "Archery"},
        {724, "Archery"},
        {702, "Provocation"},
        {715, "Passive"},
        {733, "Passive"},
        {716, "Bushido"},
        {739, "Poisoning"},
        {729, "Swordmanship"},
        {719, "Chivalry"},
        {720, "Chivalry"},
        {1, ""},
        {746, ""},
    };
    for (const auto& [id, name] : skills)
        EXPECT_STREQ(GetMasterySkillName(id), name) << id;
}

TEST(WeaponAbilityTables, NamesNumbersAndIcons) {
    EXPECT_STREQ(GetAbilityName(1), "Armor Ignore");
    EXPECT_STREQ(GetAbilityName(31), "Mystic Arc");
    EXPECT_STREQ(GetAbilityName(0), "Invalid");
    EXPECT_STREQ(GetAbilityName(32), "Invalid");
    EXPECT_EQ(std::u16string(GetAbilityNameText(32)), u"Invalid");
    // The last two abilities leave the run that ends at 29 and count downwards: 30 has the higher
    // number, 31 the lower. The second text numbers do the same.
    EXPECT_EQ(GetAbilityNameCliloc(29), 1028866U);
    EXPECT_EQ(GetAbilityNameCliloc(30), 1113283U);
    EXPECT_EQ(GetAbilityNameCliloc(31), 1113282U);
    EXPECT_EQ(GetAbilityNameCliloc(0), 1028838U);
    EXPECT_EQ(GetAbilitySecondCliloc(1), 1061693U);
    EXPECT_EQ(GetAbilitySecondCliloc(30), 1113288U);
    EXPECT_EQ(GetAbilitySecondCliloc(31), 1113287U);
    EXPECT_EQ(GetAbilityIconGump(30), 21021);
    EXPECT_EQ(GetAbilityIconGump(31), 21022);
    // An ability out of range still gets an icon: 20992 is 29 below the icon of ability 30, where
    // a run counted back from there puts ability 1.
    EXPECT_EQ(GetAbilityIconGump(99), 20992);
}

TEST(WeaponAbilityTables, EveryGraphicOfBothMaps) {
    // Graphics are grouped by the ability they must answer. There is no group for 5, because that
    // is also what a graphic without an entry answers, so a missing entry would go unnoticed.
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> primary = {
        {1, {0x0900, 0x0903, 0x0907, 0x090A, 0x0F43, 0x0F44, 0x0F60, 0x0F61, 0x0F62, 0x0F63, 0x13AF,
             0x13B0, 0x13B7, 0x13B8, 0x1400, 0x1401, 0x143C, 0x143D, 0x26BD, 0x26C2, 0x26C7, 0x26CC,
             0x406B, 0x406E, 0x4071, 0x4076, 0x48BC, 0x48BD, 0xA341, 0xA342, 0xA345, 0xA346}},
        {2, {0x08FE, 0x090C, 0x0E87, 0x0E88, 0x0EC2, 0x0EC3, 0x0F45, 0x0F46, 0x0F47, 0x0F48,
             0x1404, 0x1405, 0x1440, 0x1441, 0x26BA, 0x26C4, 0x4072, 0x4073, 0x48AE, 0x48AF,
             0x48B0, 0x48B1, 0x48BE, 0x48BF, 0x48C4, 0x48C5, 0xA28B, 0xA293}},
        {3,
         {0x0F4F, 0x0F50, 0x0F5C, 0x0F5D, 0x13F8, 0x13F9, 0x2D24, 0x2D30, 0x48B8, 0x48B9, 0xA289, 0xA291,
          0xA343, 0xA344, 0xA347, 0xA348}},
        {4, {0x0906, 0x090B, 0x0E81, 0x0E82, 0x0F49, 0x0F4A, 0x0F5E, 0x0F5F, 0x0FB4,
             0x0FB5, 0x13B9, 0x13BA, 0x13E3, 0x13E4, 0x13F4, 0x13F5, 0x1406, 0x1407,
             0x26BC, 0x26C6, 0x27A2, 0x27ED, 0x406F, 0x4074, 0x48B2, 0x48B3}},
        {6, {0x0DF2, 0x0DF3, 0x0DF4, 0x0DF5, 0x26C0, 0x26CA, 0x48CA, 0x48CB}},
        {7, {0x08FD, 0x0904, 0x0905, 0x0E85, 0x0E86, 0x0E89, 0x0E8A, 0x0F4B, 0x0F4C, 0x13B5,
             0x13B6, 0x13FE, 0x13FF, 0x143A, 0x143B, 0x1442, 0x1443, 0x26BF, 0x26C1, 0x26C3,
             0x26C9, 0x26CB, 0x26CD, 0x4068, 0x406D, 0x4070, 0x48BA, 0x48BB, 0x48C2, 0x48C3}},
        {8, {0x13F6, 0x13F7, 0x2D21, 0x2D2D, 0x48B6, 0x48B7}},
        {10, {0x0901, 0x13FC, 0x13FD, 0x406C}},
        {11,
         {0x0F4D, 0x0F4E, 0x13B1, 0x13B2, 0x26BB, 0x26BE, 0x26C5, 0x26C8, 0x48B4, 0x48B5, 0x48C6, 0x48C7,
          0x48C8, 0x48C9}},
        {12, {0x0902, 0x0EC4, 0x0EC5, 0x0F51, 0x0F52, 0x13B3, 0x13B4, 0x1402, 0x1403, 0x406A}},
        {13,
         {0x0908, 0x0DF0, 0x0DF1, 0x13FA, 0x13FB, 0x1438, 0x1439, 0x143E, 0x143F, 0x26CE, 0x26CF, 0x27AD,
          0x27F8, 0x2D27, 0x2D33, 0x4075, 0x48C0, 0x48C1}},
        {15, {0x27A4, 0x27A6, 0x27EF, 0x27F1}},
        {16, {0x27AE, 0x27F9, 0x2D25, 0x2D31}},
        {17, {0x27A7, 0x27F2, 0x2D29, 0x2D35}},
        {20,
         {0x27A3, 0x27A8, 0x27A9, 0x27EE, 0x27F3, 0x27F4, 0x2D22, 0x2D2E, 0x48CC, 0x48CD, 0x48D0, 0x48D1}},
        {21, {0x27AB, 0x27AF, 0x27F6, 0x27FA, 0x48CE, 0x48CF}},
        {23, {0x27A5, 0x27F0, 0xA28A, 0xA292}},
        {25, {0x2D1E, 0x2D2A}},
        {26, {0x2D1F, 0x2D2B}},
        {27, {0x2D20, 0x2D2C}},
        {31, {0x08FF, 0x4067}},
    };
    // The same layout for the second ability. Here 11 has no group, as it is the answer for
    // graphics without an entry.
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> secondary = {
        {1, {0x0F5E, 0x0F5F, 0x13FE, 0x13FF, 0x2D22, 0x2D2E, 0x48BA, 0x48BB}},
        {2, {0x0EC4, 0x0EC5, 0x13AF, 0x13B0, 0x13FA, 0x13FB, 0x2D20, 0x2D2C}},
        {3, {0x08FF, 0x090B, 0x0E89, 0x0E8A, 0x0F47, 0x0F48, 0x0F60, 0x0F61, 0x13B7, 0x13B8,
             0x143A, 0x143B, 0x143E, 0x143F, 0x26C0, 0x26CA, 0x4067, 0x4074, 0x48B0, 0x48B1,
             0x48C2, 0x48C3, 0x48CA, 0x48CB, 0xA341, 0xA342, 0xA345, 0xA346}},
        {4, {0x1438, 0x1439, 0x27A6, 0x27F1, 0x2D24, 0x2D28, 0x2D30, 0x2D34, 0x48C0, 0x48C1}},
        {5, {0x0903, 0x0904, 0x0DF2, 0x0DF3, 0x0DF4, 0x0DF5, 0x0E81, 0x0E82, 0x0E85, 0x0E86,
             0x0F43, 0x0F44, 0x0F5C, 0x0F5D, 0x13F4, 0x13F5, 0x13F6, 0x13F7, 0x1404, 0x1405,
             0x26CE, 0x26CF, 0x406D, 0x406E, 0x48B6, 0x48B7, 0x48BE, 0x48BF}},
        {6, {0x0906, 0x0908, 0x0E87, 0x0E88, 0x0F49, 0x0F4A, 0x0F4D, 0x0F4E, 0x13B3, 0x13B4,
             0x13FC, 0x13FD, 0x26BD, 0x26C7, 0x406F, 0x4075, 0x48B2, 0x48B3, 0x48B4, 0x48B5}},
        {7, {0x27A4, 0x27A9, 0x27AE, 0x27EF, 0x27F4, 0x27F9, 0x48D0, 0x48D1}},
        {8, {0x08FD, 0x0902, 0x0EC2, 0x0EC3, 0x0F51, 0x0F52, 0x1400, 0x1401, 0x26BE, 0x26BF,
             0x26C8, 0x26C9, 0x4068, 0x406A, 0x48AE, 0x48AF, 0x48BC, 0x48BD, 0x48C8, 0x48C9}},
        {9, {0x0905, 0x0907, 0x090A, 0x090C, 0x0F45, 0x0F46, 0x0F4F, 0x0F50, 0x13B1, 0x13B2,
             0x1402, 0x1403, 0x1406, 0x1407, 0x143C, 0x143D, 0x26BB, 0x26BC, 0x26C1, 0x26C5,
             0x26C6, 0x26CB, 0x406B, 0x4070, 0x4073, 0x4076, 0x48C6, 0x48C7}},
        {10, {0x26C2, 0x26C3, 0x26CC, 0x26CD}},
        {12, {0x1440, 0x1441, 0x1442, 0x1443, 0x2D21, 0x2D2D}},
        {13, {0x0F4B, 0x0F4C, 0xA289, 0xA28A, 0xA28B, 0xA291, 0xA292, 0xA293}},
        {14, {0x27A2, 0x27ED}},
        {15, {0x27A7, 0x27F2}},
        {17, {0x27AD, 0x27F8}},
        {18, {0x27A8, 0x27F3}},
        {19, {0x27AB, 0x27F6, 0x48CE, 0x48CF}},
        {21, {0x27A3, 0x27EE, 0x48CC, 0x48CD}},
        {22, {0x27A5, 0x27F0}},
        {23, {0x27AF, 0x27FA}},
        {24, {0x2D23, 0x2D26, 0x2D27, 0x2D29, 0x2D2F, 0x2D32, 0x2D33, 0x2D35}},
        {27, {0x2D1F, 0x2D2B}},
        {28, {0x2D1E, 0x2D2A}},
        {29, {0x13F8, 0x13F9, 0x2D25, 0x2D31, 0x48B8, 0x48B9, 0xA343, 0xA344, 0xA347, 0xA348}},
        {30, {0x0901, 0x406C}},
    };
    // A failure prints the graphic in hex, as it is written in the lists.
    for (const auto& [ability, graphics] : primary)
        for (int32_t graphic : graphics)
            EXPECT_EQ(GetWeaponPrimaryAbility(graphic), ability) << std::hex << graphic;
    for (const auto& [ability, graphics] : secondary)
        for (int32_t graphic : graphics)
            EXPECT_EQ(GetWeaponSecondaryAbility(graphic), ability) << std::hex << graphic;
    EXPECT_EQ(GetWeaponPrimaryAbility(0), 5);
    EXPECT_EQ(GetWeaponSecondaryAbility(0), 11);
    EXPECT_EQ(GetWeaponPrimaryAbility(0x1B76), 5);  // a shield
    EXPECT_EQ(GetWeaponSecondaryAbility(0x1B76), 11);
    // The two maps are independent: 0x0F5E has an entry in both, whereas 0x13B9 is only in the
    // first and falls back to 11 in the second.
    EXPECT_EQ(GetWeaponPrimaryAbility(0x0F5E), 4);
    EXPECT_EQ(GetWeaponSecondaryAbility(0x0F5E), 1);
    EXPECT_EQ(GetWeaponPrimaryAbility(0x13B9), 4);
    EXPECT_EQ(GetWeaponSecondaryAbility(0x13B9), 11);
}

TEST(WeaponAbilityTables, RepresentativeWeaponListsWithTheirLengths) {
    // Lengths by ability, with ability 1 at index 0. The longest is 16, for ability 7, which is
    // why the buffer below has 17 places: the one after the list must still exist to be checked.
    const int32_t lengths[] = {15, 14, 13, 15, 14, 10, 16, 9, 13, 4, 14, 8, 12, 1, 3, 2,
                               3,  1,  1,  4,  3,  1,  3,  4, 1,  1, 2,  1, 2,  1, 1};
    for (int32_t id = 1; id <= 31; ++id) {
        uint16_t list[17];
        // Filling every byte with 0xEE makes each untouched 16-bit entry read 0xEEEE.
        std::memset(list, 0xEE, sizeof(list));
        const int32_t count = GetWeaponsWithAbility(id, list);
        EXPECT_EQ(count, lengths[id - 1]) << id;
        EXPECT_EQ(list[count], 0xEEEE) << id;  // nothing written past the list
        // With a null buffer the function only counts, so a caller can ask for the length first.
        EXPECT_EQ(GetWeaponsWithAbility(id, nullptr), count);
    }
    uint16_t list[16] = {};
    ASSERT_EQ(GetWeaponsWithAbility(5, list), 14);
    // A 0 can stand inside a list and takes a place in the count: ability 5 has one at position 8
    // and goes on to 0x406D at 13. Readers must go by the returned count and not stop at 0.
    EXPECT_EQ(list[8], 0x0000);
    EXPECT_EQ(list[13], 0x406D);
    ASSERT_EQ(GetWeaponsWithAbility(11, list), 14);
    EXPECT_EQ(list[12], 0x0000);
    EXPECT_EQ(list[13], 0x13E4);
    ASSERT_EQ(GetWeaponsWithAbility(29, list), 2);
    EXPECT_EQ(list[1], 0x13F9);
    // Abilities on either side of 1 to 31 give an empty list.
    EXPECT_EQ(GetWeaponsWithAbility(0, list), 0);
    EXPECT_EQ(GetWeaponsWithAbility(32, list), 0);
}

}  // namespace
