// Weapon abilities: their tables and the player's armed ability.
#include "world/weapon_abilities.h"

#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "net/packet_codec.h"
#include "world/mobile.h"
#include "world/item.h"
#include "world/world_boundary.h"
#include "world/player.h"

// Turns the weapon in the player's hands into two offered abilities and keeps track of which
// ability is armed. UpdateWeaponAbilities stores the held weapon's graphic in
// currentWeaponGraphic, and the primary and secondary getters look that graphic up in two tables,
// with a default for graphics not listed. SelectAbility and ClearAbility change armedAbility,
// which a change of weapon leaves as it was. These paths store the new state first and then call
// RefreshAbilityGumps, which reads both globals and hands the result to the windows through the
// world boundary table. ResetWeaponAbilities alone changes the state without a refresh.
int32_t currentWeaponGraphic = 0;
// RefreshAbilityGumps compares this with the two offered abilities. Those are at least 1, so the
// value 0 highlights neither icon.
int32_t armedAbility = 0;

namespace {

// Indexed by ability number minus 1, so the order is fixed: 1 is "Armor Ignore", 5 "Disarm", 11
// "Paralyzing Blow" and 31 "Mystic Arc". Moving an entry would rename abilities without changing
// what the tables below offer.
constexpr const char* kAbilityNames[kAbilityCount] = {
    "Armor Ignore",    "Bleed Attack",    "Concussion Blow",  "Crushing Blow",   "Disarm",
    "Dismount",        "Double Strike",   "Infecting",        "Mortal Strike",   "Moving Shot",
    "Paralyzing Blow", "Shadow Strike",   "Whirlwind Attack", "Riding Swipe",    "Frenzied Whirlwind",
    "Block",           "Defense Mastery", "Nerve Strike",     "Talon Strike",    "Feint",
    "Dual Wield",      "Double Shot",     "Armor Pierce",     "Bladeweave",      "Force Arrow",
    "Lightning Arrow", "Psychic Attack",  "Serpent Arrow",    "Force of Nature", "Infused Throw",
    "Mystic Arc",
};

// The answers for a graphic that a table does not list: "Disarm" as primary and "Paralyzing Blow"
// as secondary. Graphic 0 (no weapon) is in neither table and so gets this pair, which matches the
// 0x0000 entries in the weapon lists of 5 and 11.
constexpr int32_t kDefaultPrimary = 5;
constexpr int32_t kDefaultSecondary = 11;
constexpr uint16_t kSelectAbilityCommand = 25;
constexpr int32_t kWeaponLayer = 1;
constexpr int32_t kTwoHandedLayer = 2;
constexpr uint16_t kArmedHue = 33;

// One row of a lookup table. The ability is the 1-based number, not an index into kAbilityNames.
struct GraphicAbility {
    uint16_t graphic;
    uint8_t ability;
};

// Sorted by graphic.
constexpr GraphicAbility kPrimaryAbilities[] = {
    {0x08FD, 7},  {0x08FE, 2},  {0x08FF, 31}, {0x0900, 1},  {0x0901, 10}, {0x0902, 12}, {0x0903, 1},
    {0x0904, 7},  {0x0905, 7},  {0x0906, 4},  {0x0907, 1},  {0x0908, 13}, {0x090A, 1},  {0x090B, 4},
    {0x090C, 2},  {0x0DF0, 13}, {0x0DF1, 13}, {0x0DF2, 6},  {0x0DF3, 6},  {0x0DF4, 6},  {0x0DF5, 6},
    {0x0E81, 4},  {0x0E82, 4},  {0x0E85, 7},  {0x0E86, 7},  {0x0E87, 2},  {0x0E88, 2},  {0x0E89, 7},
    {0x0E8A, 7},  {0x0EC2, 2},  {0x0EC3, 2},  {0x0EC4, 12}, {0x0EC5, 12}, {0x0F43, 1},  {0x0F44, 1},
    {0x0F45, 2},  {0x0F46, 2},  {0x0F47, 2},  {0x0F48, 2},  {0x0F49, 4},  {0x0F4A, 4},  {0x0F4B, 7},
    {0x0F4C, 7},  {0x0F4D, 11}, {0x0F4E, 11}, {0x0F4F, 3},  {0x0F50, 3},  {0x0F51, 12}, {0x0F52, 12},
    {0x0F5C, 3},  {0x0F5D, 3},  {0x0F5E, 4},  {0x0F5F, 4},  {0x0F60, 1},  {0x0F61, 1},  {0x0F62, 1},
    {0x0F63, 1},  {0x0FB4, 4},  {0x0FB5, 4},  {0x13AF, 1},  {0x13B0, 1},  {0x13B1, 11}, {0x13B2, 11},
    {0x13B3, 12}, {0x13B4, 12}, {0x13B5, 7},  {0x13B6, 7},  {0x13B7, 1},  {0x13B8, 1},  {0x13B9, 4},
    {0x13BA, 4},  {0x13E3, 4},  {0x13E4, 4},  {0x13F4, 4},  {0x13F5, 4},  {0x13F6, 8},  {0x13F7, 8},
    {0x13F8, 3},  {0x13F9, 3},  {0x13FA, 13}, {0x13FB, 13}, {0x13FC, 10}, {0x13FD, 10}, {0x13FE, 7},
    {0x13FF, 7},  {0x1400, 1},  {0x1401, 1},  {0x1402, 12}, {0x1403, 12}, {0x1404, 2},  {0x1405, 2},
    {0x1406, 4},  {0x1407, 4},  {0x1438, 13}, {0x1439, 13}, {0x143A, 7},  {0x143B, 7},  {0x143C, 1},
    {0x143D, 1},  {0x143E, 13}, {0x143F, 13}, {0x1440, 2},  {0x1441, 2},  {0x1442, 7},  {0x1443, 7},
    {0x26BA, 2},  {0x26BB, 11}, {0x26BC, 4},  {0x26BD, 1},  {0x26BE, 11}, {0x26BF, 7},  {0x26C0, 6},
    {0x26C1, 7},  {0x26C2, 1},  {0x26C3, 7},  {0x26C4, 2},  {0x26C5, 11}, {0x26C6, 4},  {0x26C7, 1},
    {0x26C8, 11}, {0x26C9, 7},  {0x26CA, 6},  {0x26CB, 7},  {0x26CC, 1},  {0x26CD, 7},  {0x26CE, 13},
    {0x26CF, 13}, {0x27A2, 4},  {0x27A3, 20}, {0x27A4, 15}, {0x27A5, 23}, {0x27A6, 15}, {0x27A7, 17},
    {0x27A8, 20}, {0x27A9, 20}, {0x27AB, 21}, {0x27AD, 13}, {0x27AE, 16}, {0x27AF, 21}, {0x27ED, 4},
    {0x27EE, 20}, {0x27EF, 15}, {0x27F0, 23}, {0x27F1, 15}, {0x27F2, 17}, {0x27F3, 20}, {0x27F4, 20},
    {0x27F6, 21}, {0x27F8, 13}, {0x27F9, 16}, {0x27FA, 21}, {0x2D1E, 25}, {0x2D1F, 26}, {0x2D20, 27},
    {0x2D21, 8},  {0x2D22, 20}, {0x2D24, 3},  {0x2D25, 16}, {0x2D27, 13}, {0x2D29, 17}, {0x2D2A, 25},
    {0x2D2B, 26}, {0x2D2C, 27}, {0x2D2D, 8},  {0x2D2E, 20}, {0x2D30, 3},  {0x2D31, 16}, {0x2D33, 13},
    {0x2D35, 17}, {0x4067, 31}, {0x4068, 7},  {0x406A, 12}, {0x406B, 1},  {0x406C, 10}, {0x406D, 7},
    {0x406E, 1},  {0x406F, 4},  {0x4070, 7},  {0x4071, 1},  {0x4072, 2},  {0x4073, 2},  {0x4074, 4},
    {0x4075, 13}, {0x4076, 1},  {0x48AE, 2},  {0x48AF, 2},  {0x48B0, 2},  {0x48B1, 2},  {0x48B2, 4},
    {0x48B3, 4},  {0x48B4, 11}, {0x48B5, 11}, {0x48B6, 8},  {0x48B7, 8},  {0x48B8, 3},  {0x48B9, 3},
    {0x48BA, 7},  {0x48BB, 7},  {0x48BC, 1},  {0x48BD, 1},  {0x48BE, 2},  {0x48BF, 2},  {0x48C0, 13},
    {0x48C1, 13}, {0x48C2, 7},  {0x48C3, 7},  {0x48C4, 2},  {0x48C5, 2},  {0x48C6, 11}, {0x48C7, 11},
    {0x48C8, 11}, {0x48C9, 11}, {0x48CA, 6},  {0x48CB, 6},  {0x48CC, 20}, {0x48CD, 20}, {0x48CE, 21},
    {0x48CF, 21}, {0x48D0, 20}, {0x48D1, 20}, {0xA289, 3},  {0xA28A, 23}, {0xA28B, 2},  {0xA291, 3},
    {0xA292, 23}, {0xA293, 2},  {0xA341, 1},  {0xA342, 1},  {0xA343, 3},  {0xA344, 3},  {0xA345, 1},
    {0xA346, 1},  {0xA347, 3},  {0xA348, 3},
};
// The two tables do not cover the same graphics, and a gap has a meaning: the default applies.
// 0x13B6 is only in the primary table, so it offers 7 and, by default, 11; 0x2D26 is only in this
// one, so it offers 5 by default and 24. The weapon lists below count such defaults too (0x13B6 is
// under 11, 0x2D26 under 5), so adding or removing a row here may call for a change there.
constexpr GraphicAbility kSecondaryAbilities[] = {
    {0x08FD, 8},  {0x08FF, 3},  {0x0901, 30}, {0x0902, 8},  {0x0903, 5},  {0x0904, 5},  {0x0905, 9},
    {0x0906, 6},  {0x0907, 9},  {0x0908, 6},  {0x090A, 9},  {0x090B, 3},  {0x090C, 9},  {0x0DF2, 5},
    {0x0DF3, 5},  {0x0DF4, 5},  {0x0DF5, 5},  {0x0E81, 5},  {0x0E82, 5},  {0x0E85, 5},  {0x0E86, 5},
    {0x0E87, 6},  {0x0E88, 6},  {0x0E89, 3},  {0x0E8A, 3},  {0x0EC2, 8},  {0x0EC3, 8},  {0x0EC4, 2},
    {0x0EC5, 2},  {0x0F43, 5},  {0x0F44, 5},  {0x0F45, 9},  {0x0F46, 9},  {0x0F47, 3},  {0x0F48, 3},
    {0x0F49, 6},  {0x0F4A, 6},  {0x0F4B, 13}, {0x0F4C, 13}, {0x0F4D, 6},  {0x0F4E, 6},  {0x0F4F, 9},
    {0x0F50, 9},  {0x0F51, 8},  {0x0F52, 8},  {0x0F5C, 5},  {0x0F5D, 5},  {0x0F5E, 1},  {0x0F5F, 1},
    {0x0F60, 3},  {0x0F61, 3},  {0x13AF, 2},  {0x13B0, 2},  {0x13B1, 9},  {0x13B2, 9},  {0x13B3, 6},
    {0x13B4, 6},  {0x13B7, 3},  {0x13B8, 3},  {0x13F4, 5},  {0x13F5, 5},  {0x13F6, 5},  {0x13F7, 5},
    {0x13F8, 29}, {0x13F9, 29}, {0x13FA, 2},  {0x13FB, 2},  {0x13FC, 6},  {0x13FD, 6},  {0x13FE, 1},
    {0x13FF, 1},  {0x1400, 8},  {0x1401, 8},  {0x1402, 9},  {0x1403, 9},  {0x1404, 5},  {0x1405, 5},
    {0x1406, 9},  {0x1407, 9},  {0x1438, 4},  {0x1439, 4},  {0x143A, 3},  {0x143B, 3},  {0x143C, 9},
    {0x143D, 9},  {0x143E, 3},  {0x143F, 3},  {0x1440, 12}, {0x1441, 12}, {0x1442, 12}, {0x1443, 12},
    {0x26BB, 9},  {0x26BC, 9},  {0x26BD, 6},  {0x26BE, 8},  {0x26BF, 8},  {0x26C0, 3},  {0x26C1, 9},
    {0x26C2, 10}, {0x26C3, 10}, {0x26C5, 9},  {0x26C6, 9},  {0x26C7, 6},  {0x26C8, 8},  {0x26C9, 8},
    {0x26CA, 3},  {0x26CB, 9},  {0x26CC, 10}, {0x26CD, 10}, {0x26CE, 5},  {0x26CF, 5},  {0x27A2, 14},
    {0x27A3, 21}, {0x27A4, 7},  {0x27A5, 22}, {0x27A6, 4},  {0x27A7, 15}, {0x27A8, 18}, {0x27A9, 7},
    {0x27AB, 19}, {0x27AD, 17}, {0x27AE, 7},  {0x27AF, 23}, {0x27ED, 14}, {0x27EE, 21}, {0x27EF, 7},
    {0x27F0, 22}, {0x27F1, 4},  {0x27F2, 15}, {0x27F3, 18}, {0x27F4, 7},  {0x27F6, 19}, {0x27F8, 17},
    {0x27F9, 7},  {0x27FA, 23}, {0x2D1E, 28}, {0x2D1F, 27}, {0x2D20, 2},  {0x2D21, 12}, {0x2D22, 1},
    {0x2D23, 24}, {0x2D24, 4},  {0x2D25, 29}, {0x2D26, 24}, {0x2D27, 24}, {0x2D28, 4},  {0x2D29, 24},
    {0x2D2A, 28}, {0x2D2B, 27}, {0x2D2C, 2},  {0x2D2D, 12}, {0x2D2E, 1},  {0x2D2F, 24}, {0x2D30, 4},
    {0x2D31, 29}, {0x2D32, 24}, {0x2D33, 24}, {0x2D34, 4},  {0x2D35, 24}, {0x4067, 3},  {0x4068, 8},
    {0x406A, 8},  {0x406B, 9},  {0x406C, 30}, {0x406D, 5},  {0x406E, 5},  {0x406F, 6},  {0x4070, 9},
    {0x4073, 9},  {0x4074, 3},  {0x4075, 6},  {0x4076, 9},  {0x48AE, 8},  {0x48AF, 8},  {0x48B0, 3},
    {0x48B1, 3},  {0x48B2, 6},  {0x48B3, 6},  {0x48B4, 6},  {0x48B5, 6},  {0x48B6, 5},  {0x48B7, 5},
    {0x48B8, 29}, {0x48B9, 29}, {0x48BA, 1},  {0x48BB, 1},  {0x48BC, 8},  {0x48BD, 8},  {0x48BE, 5},
    {0x48BF, 5},  {0x48C0, 4},  {0x48C1, 4},  {0x48C2, 3},  {0x48C3, 3},  {0x48C6, 9},  {0x48C7, 9},
    {0x48C8, 8},  {0x48C9, 8},  {0x48CA, 3},  {0x48CB, 3},  {0x48CC, 21}, {0x48CD, 21}, {0x48CE, 19},
    {0x48CF, 19}, {0x48D0, 7},  {0x48D1, 7},  {0xA289, 13}, {0xA28A, 13}, {0xA28B, 13}, {0xA291, 13},
    {0xA292, 13}, {0xA293, 13}, {0xA341, 3},  {0xA342, 3},  {0xA343, 29}, {0xA344, 29}, {0xA345, 3},
    {0xA346, 3},  {0xA347, 29}, {0xA348, 29},
};

// Takes the table as an array reference, so that N is deduced and both tables, which differ in
// length, can be walked without passing a size.
template <size_t N>
int32_t LookUpAbility(const GraphicAbility (&table)[N], int32_t graphic, int32_t fallback) {
    // A plain scan that returns the first match, so the result does not depend on the sort order;
    // of two rows with the same graphic, the later one would be ignored. The 16-bit entry is
    // widened for the comparison, so a negative graphic or one above 0xFFFF matches nothing and
    // gets the fallback.
    for (const GraphicAbility& entry : table)
        if (entry.graphic == graphic) return entry.ability;
    return fallback;
}

// The size is set by the longest list, that of ability 7, which fills all 16 places. Shorter lists
// are padded with zeros by the initialisation.
struct WeaponList {
    uint16_t graphics[16];
};

// The representative weapons by ability (1-31), and the length of each list. The 0x0000 entries of the
// lists of 5 and 11 are part of them and counted.
constexpr WeaponList kWeaponLists[kAbilityCount] = {
    {{0x0F44, 0x13B8, 0x0F5F, 0x13FF, 0x26C7, 0x143D, 0x13B0, 0x1401, 0x0F63, 0x26CC, 0x2D22, 0x4071, 0x4076,
      0x406E, 0x406B}},
    {{0x0EC3, 0x13FB, 0x0F48, 0x0F46, 0x1441, 0x26C4, 0x13B0, 0x0E88, 0x1405, 0x2D20, 0x4073, 0x4072, 0x0EC5,
      0xA28B}},
    {{0x13B8, 0x0F48, 0x143F, 0x143B, 0x0F5D, 0x13F9, 0x0E8A, 0x26CA, 0x0F50, 0x2D24, 0x4067, 0x4074,
      0xA289}},
    {{0x13BA, 0x0F4A, 0x0F5F, 0x0E82, 0x13E4, 0x4074, 0x406F, 0x1439, 0x26C6, 0x0FB5, 0x27A2, 0x2D24, 0x2D28,
      0x13F5, 0x1407}},
    {{0x13F7, 0x0E86, 0x406E, 0x0F44, 0x0DF5, 0x0E82, 0x0F5D, 0x1405, 0x0000, 0x2D26, 0x2D28, 0x13F5, 0x26CE,
      0x406D}},
    {{0x0F4E, 0x0F4A, 0x26C7, 0x0DF5, 0x13B4, 0x0E88, 0x26CA, 0x13FD, 0x4075, 0x406F}},
    {{0x0E86, 0x1443, 0x0F4C, 0x13B6, 0x13FF, 0x26CB, 0x0E8A, 0x26C9, 0x26CD, 0x27A4, 0x143B, 0x4068, 0x406D,
      0x4070, 0x27AE, 0x27A9}},
    {{0x13F7, 0x0EC3, 0x0F52, 0x26C8, 0x1401, 0x26C9, 0x2D21, 0x406A, 0x4068}},
    {{0x0F46, 0x26C5, 0x26CB, 0x143D, 0x26C6, 0x1403, 0x0F50, 0x13B2, 0x4073, 0x4076, 0x4070, 0x406B,
      0x1407}},
    {{0x13FD, 0x26CC, 0x26CD, 0x406C}},
    {{0x13BA, 0x0F4E, 0x13B6, 0x26C4, 0x26C5, 0x4072, 0x0DF1, 0x26C8, 0x0F63, 0x13B2, 0x4071, 0x0FB5, 0x0000,
      0x13E4}},
    {{0x0EC5, 0x1443, 0x1441, 0x406A, 0x0F52, 0x1403, 0x2D21, 0x13B4}},
    {{0x13FB, 0x143F, 0x0F4C, 0x1439, 0x0DF1, 0x27AD, 0x2D27, 0x26CE, 0x4075, 0xA289, 0xA28A, 0xA28B}},
    {{0x27A2}},
    {{0x27A4, 0x27A6, 0x27A7}},
    {{0x27AE, 0x2D25}},
    {{0x27A7, 0x27AD, 0x2D29}},
    {{0x27A8}},
    {{0x27AB}},
    {{0x27A8, 0x27A9, 0x27A3, 0x2D22}},
    {{0x27AB, 0x27AF, 0x27A3}},
    {{0x27A5}},
    {{0x27A5, 0x27AF, 0xA28A}},
    {{0x2D23, 0x2D26, 0x2D27, 0x2D29}},
    {{0x2D1E}},
    {{0x2D1F}},
    {{0x2D1F, 0x2D20}},
    {{0x2D1E}},
    {{0x2D25, 0x13F9}},
    {{0x406C}},
    {{0x4067}},
};

// The lengths must be kept by hand beside the lists, because a zero does not mark the end. The
// list of 5 has 0x0000 as its ninth entry: stopping there would give 8 weapons, not 14. A length
// that is too large would return padding zeros as weapons, and one above 16 would read past the
// array.
constexpr int32_t kListLengths[kAbilityCount] = {15, 14, 13, 15, 14, 10, 16, 9, 13, 4, 14, 8, 12, 1, 3, 2,
                                                 3,  1,  1,  4,  3,  1,  3,  4, 1,  1, 2,  1, 2,  1, 1};

// Guards the tables that are indexed with id - 1. Since 0 means no ability, it counts as out of
// range, like negative numbers and those above 31.
bool InRange(int32_t id) { return id >= 1 && id <= kAbilityCount; }

}  // namespace

// The result points to a string literal, so unlike the text of GetAbilityNameText it stays valid
// across later calls.
const char* GetAbilityName(int32_t id) { return InRange(id) ? kAbilityNames[id - 1] : "Invalid"; }

const char16_t* GetAbilityNameText(int32_t id) {
    // Shared by all calls: the next call overwrites the text, so a caller that needs two names at
    // once must copy the first.
    static CWideString text;
    // The range is tested here because GetAbilityNameCliloc turns a bad id into 1, and the name of
    // ability 1 would then appear in place of "Invalid".
    if (!InRange(id))
        text = "Invalid";
    else
        CliLocLookup(text, GetAbilityNameCliloc(id));
    return text.c_str();
}

uint32_t GetAbilityNameCliloc(int32_t id) {
    if (!InRange(id)) id = 1;
    // Abilities 30 and 31 lie outside the consecutive run used for the others, and in reverse
    // order: 31 has the lower number.
    if (id == 30) return 1113283;
    if (id == 31) return 1113282;
    // The run for 1 to 29: ability 1 gives 1028838 and ability 29 gives 1028866.
    return 1028837 + static_cast<uint32_t>(id);
}

// Built like the name's number, with its own base and the same two exceptions: ability 1 gives
// 1061693, ability 29 gives 1061721. An id of 0 is not corrected and gives 1061692, so callers
// must pass 1 to 31.
uint32_t GetAbilitySecondCliloc(int32_t id) {
    if (id == 30) return 1113288;
    if (id == 31) return 1113287;
    return 1061692 + static_cast<uint32_t>(id);
}

// The icons form one run without exceptions for 30 and 31: ability 1 gives 20992 and ability 31
// gives 21022.
int32_t GetAbilityIconGump(int32_t id) { return 20991 + (InRange(id) ? id : 1); }

// For example, graphic 0x13FF gives 7 here and 1 from GetWeaponSecondaryAbility.
int32_t GetWeaponPrimaryAbility(int32_t graphic) {
    return LookUpAbility(kPrimaryAbilities, graphic, kDefaultPrimary);
}

int32_t GetWeaponSecondaryAbility(int32_t graphic) {
    return LookUpAbility(kSecondaryAbilities, graphic, kDefaultSecondary);
}

// A caller may pass null first to learn the count. With an id out of range nothing is written to
// the list.
int32_t GetWeaponsWithAbility(int32_t id, uint16_t* list) {
    if (!InRange(id)) return 0;
    const int32_t count = kListLengths[id - 1];
    // The copy is not told the size of the caller's buffer, hence the need for 16 places. Only the
    // counted entries are written; the rest of the buffer keeps its contents.
    if (list != nullptr)
        for (int32_t i = 0; i < count; ++i)
            list[i] = kWeaponLists[id - 1].graphics[i];
    return count;
}

int32_t GetPrimaryAbility() {
    const int32_t ability = GetWeaponPrimaryAbility(currentWeaponGraphic);
    // Keeps 0 out of the result. A 0 would equal armedAbility while nothing is armed, and the icon
    // would be highlighted.
    return ability != 0 ? ability : 1;
}

// Follows the same path as GetPrimaryAbility through the other table, with the same lower limit of
// 1.
int32_t GetSecondaryAbility() {
    const int32_t ability = GetWeaponSecondaryAbility(currentWeaponGraphic);
    return ability != 0 ? ability : 1;
}

// With no weapon held the primary icon is 20996 (20991 + 5) and the secondary one 21002 (20991 +
// 11).
int32_t GetPrimaryAbilityIcon() { return GetAbilityIconGump(GetPrimaryAbility()); }

int32_t GetSecondaryAbilityIcon() { return GetAbilityIconGump(GetSecondaryAbility()); }

void UpdateWeaponAbilities() {
    // Without a player the last graphic stays in place, and no window is refreshed.
    if (g_player == nullptr) return;
    CItem* weapon = g_player->GetEquipment(kWeaponLayer);
    // The second layer counts only when the first is empty; with both filled, the item on layer 1
    // decides the abilities.
    if (weapon == nullptr) weapon = g_player->GetEquipment(kTwoHandedLayer);
    if (weapon != nullptr) {
        // This runs every world tick, so the windows are refreshed only when the graphic differs.
        // Swapping one weapon for another with the same graphic changes nothing here.
        if (weapon->graphic != currentWeaponGraphic) {
            // Must be stored before the refresh, which reads it through GetPrimaryAbility and
            // GetSecondaryAbility.
            currentWeaponGraphic = weapon->graphic;
            RefreshAbilityGumps();
        }
        return;
    }
    // Reached only with both layers empty. The test limits the refresh to the tick on which the
    // weapon disappears.
    if (currentWeaponGraphic != 0) {
        currentWeaponGraphic = 0;
        RefreshAbilityGumps();
    }
}

void SelectAbility(int32_t id) {
    // Rejects 0 as well, so a caller cannot disarm by passing 0; it passes the armed ability again
    // or calls ClearAbility.
    if (!InRange(id)) return;
    // The toggle: with 5 armed, SelectAbility(5) turns id into 0, and that 0 is then stored and
    // sent. With 5 armed, SelectAbility(11) replaces it directly.
    if (id == armedAbility) id = 0;
    armedAbility = id;
    // The windows change at once, without waiting for an answer from the server.
    RefreshAbilityGumps();
    // The single argument is the id after the toggle, so it is 0 for a disarm and 1 to 31
    // otherwise.
    const EncodedCommandArg args[] = {{kEncodedArgU32, static_cast<uint32_t>(id), nullptr, nullptr}};
    PacketBuffer<32> packet;
    BuildEncodedCommandPacket(packet, GetPlayerSerial(g_player), kSelectAbilityCommand, args);
    SendPacket(packet);
}

// Unlike choosing the armed ability a second time, this sends no packet. The windows are refreshed
// even if nothing was armed.
void ClearAbility() {
    armedAbility = 0;
    RefreshAbilityGumps();
}

void RefreshAbilityGumps() {
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.refreshAbilityBookGumps();
    // The icons: kind 1 shows the primary ability, kind 2 the secondary; the armed one is highlighted.
    for (int32_t kind = 1; kind <= 2; ++kind) {
        const int32_t ability = kind == 1 ? GetPrimaryAbility() : GetSecondaryAbility();
        // With no weapon held and 5 armed, kind 1 gets ability 5, art 20996, name 1028842 and hue
        // 33, while kind 2 gets 11, 21002, 1028848 and hue 0. If the weapon does not offer the
        // armed ability, both hues are 0.
        boundary.updateAbilityIconGumps(kind, ability, GetAbilityIconGump(ability), GetAbilityNameCliloc(ability),
                               ability == armedAbility ? kArmedHue : 0);
    }
}

// Refreshes no windows, so those already open keep showing the earlier state until the next
// refresh.
void ResetWeaponAbilities() {
    currentWeaponGraphic = 0;
    armedAbility = 0;
}
