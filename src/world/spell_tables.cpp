// The spell tables, spellbook contents, toggle states and the cast requests.
#include "world/spell_tables.h"

#include <cstdio>
#include <map>
#include <string>

#include "assets/legacy/localisation.h"
#include "net/packet_codec.h"
#include "net/packet_reader.h"
#include "net/play_requests.h"
#include "world/object_lists.h"
#include "world/spellbook.h"
#include "world/world_boundary.h"

// Describes spells by numeric id, keeps the server's toggle states and turns a cast or open-book
// wish into a message to the server. Names, reagents and power words come from a map that
// SpellTable fills once, and before that call they all read as "Bad Spell". Costs, icons and text
// numbers need no filling: they are worked out from constant ranges, mostly through the school
// that GetSpellSchool derives from the id. Two readers take server messages, change a book or a
// toggle state, and then notify the windows through the world boundary. CastSpell records here the
// last id it was asked to remember, 0 until then.
int32_t lastCastSpell = 0;

namespace {

constexpr const char* kBadSpell = "Bad Spell";

struct SpellName {
    int32_t id;
    const char* name;
};

// The order in which the table is filled: ids ascending within each school, the masteries 723 and 724
// last.
constexpr SpellName kSpellNames[] = {
    {1, "Clumsy"},
    {2, "Create Food"},
    {3, "Feeblemind"},
    {4, "Heal"},
    {5, "Magic Arrow"},
    {6, "Night Sight"},
    {7, "Reactive Armor"},
    {8, "Weaken"},
    {9, "Agility"},
    {10, "Cunning"},
    {11, "Cure"},
    {12, "Harm"},
    {13, "Magic Trap"},
    {14, "Magic Untrap"},
    {15, "Protection"},
    {16, "Strength"},
    {17, "Bless"},
    {18, "Fireball"},
    {19, "Magic Lock"},
    {20, "Poison"},
    {21, "Telekinesis"},
    {22, "Teleport"},
    {23, "Unlock"},
    {24, "Wall of Stone"},
    {25, "Arch Cure"},
    {26, "Arch Protection"},
    {27, "Curse"},
    {28, "Fire Field"},
    {29, "Greater Heal"},
    {30, "Lightning"},
    {31, "Mana Drain"},
    {32, "Recall"},
    {33, "Blade Spirits"},
    {34, "Dispel Field"},
    {35, "Incognito"},
    {36, "Magic Reflection"},
    {37, "Mind Blast"},
    {38, "Paralyze"},
    {39, "Poison Field"},
    {40, "Summ. Creature"},
    {41, "Dispel"},
    {42, "Energy Bolt"},
    {43, "Explosion"},
    {44, "Invisibility"},
    {45, "Mark"},
    {46, "Mass Curse"},
    {47, "Paralyze Field"},
    {48, "Reveal"},
    {49, "Chain Lightning"},
    {50, "Energy Field"},
    {51, "Flame Strike"},
    {52, "Gate Travel"},
    {53, "Mana Vampire"},
    {54, "Mass Dispel"},
    {55, "Meteor Swarm"},
    {56, "Polymorph"},
    {57, "Earthquake"},
    {58, "Energy Vortex"},
    {59, "Resurrection"},
    {60, "Air Elemental"},
    {61, "Summon Daemon"},
    {62, "Earth Elemental"},
    {63, "Fire Elemental"},
    {64, "Water Elemental"},
    {101, "Animate Dead"},
    {102, "Blood Oath"},
    {103, "Corpse Skin"},
    {104, "Curse Weapon"},
    {105, "Evil Omen"},
    {106, "Horrific Beast"},
    {107, "Lich Form"},
    {108, "Mind Rot"},
    {109, "Pain Spike"},
    {110, "Poison Strike"},
    {111, "Strangle"},
    {112, "Summon Familiar"},
    {113, "Vampiric Embrace"},
    {114, "Vengeful Spirit"},
    {115, "Wither"},
    {116, "Wraith Form"},
    {117, "Exorcism"},
    {201, "Cleanse by Fire"},
    {202, "Close Wounds"},
    {203, "Consecrate Weapon"},
    {204, "Dispel Evil"},
    {205, "Divine Fury"},
    {206, "Enemy of One"},
    {207, "Holy Light"},
    {208, "Noble Sacrifice"},
    {209, "Remove Curse"},
    {210, "Sacred Journey"},
    {401, "Honorable Execution"},
    {402, "Confidence"},
    {403, "Evasion"},
    {404, "Counter Attack"},
    {405, "Lightning Strike"},
    {406, "Momentum Strike"},
    {501, "Focus Attack"},
    {502, "Death Strike"},
    {503, "Animal Form"},
    {504, "Ki Attack"},
    {505, "Surprise Attack"},
    {506, "Backstab"},
    {507, "Shadowjump"},
    {508, "Mirror Image"},
    {601, "Arcane Circle"},
    {602, "Gift of Renewal"},
    {603, "Immolating Weapon"},
    {604, "Attunement"},
    {605, "Thunderstorm"},
    {606, "Nature's Fury"},
    {607, "Summon Fey"},
    {608, "Summon Fiend"},
    {609, "Reaper Form"},
    {610, "Wildfire"},
    {611, "Essence of Wind"},
    {612, "Dryad Allure"},
    {613, "Ethereal Voyage"},
    {614, "Word of Death"},
    {615, "Gift of Life"},
    {616, "Arcane Empowerment"},
    {678, "Nether Bolt"},
    {679, "Healing Stone"},
    {680, "Purge Magic"},
    {681, "Enchant"},
    {682, "Sleep"},
    {683, "Eagle Strike"},
    {684, "Animated Weapon"},
    {685, "Stone Form"},
    {686, "Spell Trigger"},
    {687, "Mass Sleep"},
    {688, "Cleansing Winds"},
    {689, "Bombard"},
    {690, "Spell Plague"},
    {691, "Hail Storm"},
    {692, "Nether Cyclone"},
    {693, "Rising Colossus"},
    {701, "Inspire"},
    {702, "Invigorate"},
    {703, "Resilience"},
    {704, "Perseverance"},
    {705, "Tribulation"},
    {706, "Despair"},
    {707, "Death Ray"},
    {708, "Ethereal Burst"},
    {709, "Nether Blast"},
    {710, "Mystic Weapon"},
    {711, "Command Undead"},
    {712, "Conduit"},
    {713, "Mana Shield"},
    {714, "Summon Reaper"},
    {715, "Enchanted Summoning"},
    {716, "Anticipate Hit"},
    {717, "Warcry"},
    {718, "Intuition"},
    {719, "Rejuvenate"},
    {720, "Holy Fist"},
    {721, "Shadow"},
    {722, "White Tiger Form"},
    {725, "Thrust"},
    {726, "Pierce"},
    {727, "Stagger"},
    {728, "Toughness"},
    {729, "Onslaught"},
    {730, "Focused Eye"},
    {731, "Elemental Fury"},
    {732, "Called Shot"},
    {733, "Warrior's Gifts"},
    {734, "Shield Bash"},
    {735, "Bodyguard"},
    {736, "Heighten Senses"},
    {737, "Tolerance"},
    {738, "Injected Strike"},
    {739, "Potency"},
    {740, "Rampage"},
    {741, "Fists of Fury"},
    {742, "Knockout"},
    {743, "Whispering"},
    {744, "Combat Training"},
    {745, "Boarding"},
    {723, "Flaming Shot"},
    {724, "Playing The Odds"},
};

// Several reagents share one text, with a newline between the names.
struct SpellTexts {
    int32_t id;
    const char* reagents;
    const char* powerWords;
};

// Reagents and power words known for the entries; every other entry keeps empty texts.
constexpr SpellTexts kSpellTexts[] = {
    {1, "Bloodmoss\nNightshade", "Uus Jux"},
    {2, "Garlic\nGinseng\nMandrake Root", "In Mani Ylem"},
    {101, "Daemon Blood\nGrave Dust", "Uus Corp"},
    {201, "", "Expor Flamus"},
    {601, "", "Myrshalee"},
    {678, "Black Pearl\nSulfurous Ash", "In Corp Ylem"},
    {707, "Black Peral\nBlood Moss\nSpiders' Silk", "In Grav Corp"},
    {709, "Dragon's Blood\nDemon Bone", "In Vas Xen Por"},
    {712, "Nox Crystal\nBatwing\nDrave Dust", "Uus Corp Grav"},
    {713, "", "Faerkulggen"},
};

/// A run of ids [first, last] that share a value.
struct IdRange {
    // Both ends belong to the run, so a single id is written with first equal to last, as in {109,
    // 109, 5}.
    int32_t first;
    int32_t last;
    // LookUpRange answers 0 when no run fits, so a stored 0 would look the same as a missing row.
    int32_t value;
};

// Rows are sorted by cost, not by id. No two of them overlap, and a new row must keep it so,
// because the first match wins. An id without a row costs 0: 401 falls between the runs and gives
// 0, while 10 lies in {9, 16, 6} and gives 6.
constexpr IdRange kManaCosts[] = {
    {1, 8, 4},      {678, 679, 4},  {109, 109, 5},  {404, 404, 5},  {9, 16, 6},     {680, 681, 6},
    {104, 104, 7},  {17, 24, 9},    {682, 683, 9},  {201, 204, 10}, {207, 207, 10}, {210, 210, 10},
    {402, 403, 10}, {405, 406, 10}, {501, 501, 10}, {503, 503, 10}, {508, 508, 10}, {607, 608, 10},
    {716, 716, 10}, {719, 719, 10}, {721, 722, 10}, {736, 736, 10}, {25, 32, 11},   {103, 103, 11},
    {105, 106, 11}, {684, 685, 11}, {102, 102, 13}, {33, 40, 14},   {686, 687, 14}, {205, 205, 15},
    {507, 507, 15}, {701, 701, 16}, {703, 703, 16}, {108, 108, 17}, {110, 110, 17}, {112, 112, 17},
    {116, 116, 17}, {704, 704, 18}, {41, 48, 20},   {206, 206, 20}, {208, 209, 20}, {505, 505, 20},
    {688, 689, 20}, {726, 731, 20}, {737, 737, 20}, {740, 741, 20}, {702, 702, 22}, {101, 101, 23},
    {107, 107, 23}, {113, 113, 23}, {115, 115, 23}, {601, 602, 24}, {604, 604, 24}, {606, 606, 24},
    {705, 705, 24}, {504, 504, 25}, {724, 724, 25}, {706, 706, 26}, {111, 111, 29}, {502, 502, 30},
    {506, 506, 30}, {723, 723, 30}, {725, 725, 30}, {738, 738, 30}, {603, 603, 32}, {605, 605, 32},
    {613, 613, 32}, {609, 609, 34}, {49, 56, 40},   {117, 117, 40}, {611, 612, 40}, {690, 690, 40},
    {709, 713, 40}, {717, 717, 40}, {732, 732, 40}, {734, 735, 40}, {743, 744, 40}, {114, 114, 41},
    {57, 64, 50},   {610, 610, 50}, {614, 614, 50}, {616, 616, 50}, {691, 693, 50}, {707, 707, 50},
    {714, 714, 50}, {720, 720, 50}, {615, 615, 70}};
// Ids 1-64 have no row and therefore read as 0. One row covers 701-745 with 90, so giving a single
// mastery another value means splitting that run.
constexpr IdRange kRequiredSkills[] = {
    {201, 201, 5},  {209, 209, 5},  {680, 681, 8},  {603, 603, 10}, {605, 605, 10}, {203, 203, 15},
    {210, 210, 15}, {102, 103, 20}, {105, 105, 20}, {109, 109, 20}, {116, 116, 20}, {508, 508, 20},
    {682, 683, 20}, {609, 609, 24}, {613, 613, 24}, {616, 616, 24}, {205, 205, 25}, {401, 402, 25},
    {108, 108, 30}, {112, 112, 30}, {501, 501, 30}, {684, 685, 33}, {204, 204, 35}, {607, 608, 38},
    {615, 615, 38}, {101, 101, 40}, {106, 106, 40}, {404, 404, 40}, {506, 506, 40}, {206, 206, 45},
    {686, 687, 45}, {110, 110, 50}, {405, 405, 50}, {507, 507, 50}, {611, 612, 52}, {207, 207, 55},
    {688, 689, 58}, {115, 115, 60}, {403, 403, 60}, {505, 505, 60}, {111, 111, 65}, {208, 208, 65},
    {610, 610, 66}, {107, 107, 70}, {406, 406, 70}, {690, 691, 70}, {114, 114, 80}, {117, 117, 80},
    {504, 504, 80}, {614, 614, 83}, {692, 693, 83}, {502, 502, 85}, {701, 745, 90}, {113, 113, 99}};
// Apart from 201-210, only 719 and 720 have a tithing cost.
constexpr IdRange kTithingCosts[] = {{201, 207, 10}, {209, 209, 10}, {210, 210, 15},
                                     {208, 208, 30}, {720, 720, 50}, {719, 719, 100}};
// Every row here is for an id of 701 or more, so the other schools always get 0.
constexpr IdRange kExtraCosts[] = {{701, 701, 4},  {703, 703, 4},  {721, 721, 4},  {702, 702, 5},
                                   {704, 704, 5},  {705, 705, 10}, {736, 736, 10}, {706, 706, 12},
                                   {725, 725, 20}, {728, 728, 20}, {730, 730, 20}, {707, 707, 35}};

// The array is taken by reference so that its length N is deduced, which lets one function serve
// tables of different sizes. The search is linear and needs no sorting.
template <size_t N>
int32_t LookUpRange(const IdRange (&table)[N], int32_t id) {
    for (const IdRange& range : table)
        if (id >= range.first && id <= range.last) return range.value;
    return 0;
}

// The mastery circles other than 11.
constexpr IdRange kMasteryCircles[] = {
    {701, 708, 1}, {709, 714, 3}, {719, 720, 3}, {717, 717, 5}, {721, 722, 5}, {725, 726, 5}, {734, 736, 5},
    {727, 729, 7}, {732, 732, 7}, {737, 738, 7}, {740, 741, 7}, {723, 724, 9}, {730, 731, 9}, {743, 744, 9},
};

// A mastery is identified by the cliloc number of its name group; the other fields are spell ids.
// A passive of 0 means the group has none.
struct MasteryGroup {
    uint32_t cliloc;
    int32_t primary;
    int32_t secondary;
    int32_t passive;
};

// One passive id can serve several groups: 715 appears in four of them. A passive spell therefore
// does not lead back to one mastery.
constexpr MasteryGroup kMasteryGroups[] = {
    {1151945, 705, 706, 0},   {1151946, 701, 702, 0},   {1151947, 703, 704, 0},   {1155771, 707, 708, 715},
    {1155772, 709, 710, 715}, {1155773, 711, 712, 715}, {1155774, 713, 714, 715}, {1155775, 716, 717, 718},
    {1155776, 719, 720, 718}, {1155777, 721, 722, 718}, {1155778, 725, 726, 733}, {1155779, 727, 728, 733},
    {1155780, 729, 730, 733}, {1155781, 731, 732, 733}, {1155782, 734, 735, 736}, {1155783, 737, 738, 739},
    {1155784, 740, 741, 742}, {1155785, 743, 744, 745}, {1155786, 723, 724, 733},
};

// Null means an unknown mastery, and the getters below turn it into 0.
const MasteryGroup* FindMastery(uint32_t cliloc) {
    for (const MasteryGroup& group : kMasteryGroups)
        if (group.cliloc == cliloc) return &group;
    return nullptr;
}

// An inclusive run of ids with one skill name; a skill may own several runs.
struct MasterySkill {
    int32_t first;
    int32_t last;
    const char* name;
};

// The ids 18, 21, 22 and 23 stand beside mastery spell ids, and kSpellNames uses the same numbers
// for first-school spells. GetMasterySkillName(18) gives "Parrying" although spell 18 is
// "Fireball", so the caller must know that its id belongs to a mastery. The ids 715, 718 and 733
// are each shared by several groups, so they carry "Passive" instead of one skill's name.
constexpr MasterySkill kMasterySkills[] = {
    {18, 18, "Parrying"},      {734, 736, "Parrying"},      {21, 21, "Wrestling"},
    {740, 742, "Wrestling"},   {22, 22, "Animal Taming"},   {743, 745, "Animal Taming"},
    {23, 23, "Archery"},       {723, 724, "Archery"},       {701, 702, "Provocation"},
    {703, 704, "Peacemaking"}, {705, 706, "Discordance"},   {707, 708, "Magery"},
    {709, 710, "Mysticism"},   {711, 712, "Necromancy"},    {713, 714, "Spellweaving"},
    {715, 715, "Passive"},     {718, 718, "Passive"},       {733, 733, "Passive"},
    {716, 717, "Bushido"},     {719, 720, "Chivalry"},      {721, 722, "Ninjitsu"},
    {725, 726, "Fencing"},     {727, 728, "Mace Fighting"}, {729, 730, "Swordmanship"},
    {731, 732, "Throwing"},    {737, 739, "Poisoning"},
};

// Created on first use, which makes it independent of the start-up order of other globals. The map
// sorts by id, and GetSpellIdAt depends on that.
std::map<int32_t, SpellDefinition>& Table() {
    static std::map<int32_t, SpellDefinition> table;
    return table;
}

// Values are 0 or 1, keyed by spell id. The states stay until ClearSpellToggleStates, whichever
// spellbook is open.
std::map<int32_t, uint8_t>& ToggleStates() {
    static std::map<int32_t, uint8_t> states;
    return states;
}

// Uses find rather than the subscript, so asking for an unknown id does not add an entry and
// change the size that GetSpellTableSize reports. The pointer stays good because entries are not
// removed.
const SpellDefinition* FindSpell(int32_t id) {
    const auto it = Table().find(id);
    return it != Table().end() ? &it->second : nullptr;
}

// Sub-command of the cast request in the general-information packet.
constexpr uint16_t kCastSubCommand = 0x1C;
// The text sent with this command is the spell id, a blank and the book's serial; the next command
// sends the id alone.
constexpr uint8_t kCastFromBookCommand = 0x27;
constexpr uint8_t kCastCommand = 0x56;
constexpr uint8_t kOpenSpellbookCommand = 0x43;

}  // namespace

// Must run before the name, reagent, power word and index getters are of use.
void SpellTable() {
    std::map<int32_t, SpellDefinition>& table = Table();
    // A filled table is left alone, so further calls cost nothing.
    if (!table.empty()) return;
    for (const SpellName& entry : kSpellNames) {
        SpellDefinition definition;
        definition.name = entry.name;
        for (const SpellTexts& texts : kSpellTexts) {
            // Most spells match no row here and keep the default texts of a fresh definition.
            if (texts.id != entry.id) continue;
            definition.reagents = texts.reagents;
            definition.powerWords = texts.powerWords;
        }
        // An id already in the map is not replaced: if kSpellNames held an id twice, its first row
        // would count.
        table.emplace(entry.id, definition);
    }
}

int32_t GetSpellTableSize() { return static_cast<int32_t>(Table().size()); }

// Counts in ascending id order, not in the order of kSpellNames: n = 0 gives 1, n = 63 gives 64
// and n = 64 gives 101. An n out of range gives 0, which is no spell's id. Each call walks the map
// from its start, so the cost grows with n.
int32_t GetSpellIdAt(int32_t n) {
    if (n < 0 || n >= GetSpellTableSize()) return 0;
    auto it = Table().begin();
    std::advance(it, n);
    return it->first;
}

const char* GetSpellName(int32_t id) {
    const SpellDefinition* spell = FindSpell(id);
    return spell != nullptr ? spell->name : kBadSpell;
}

// A known spell without a row in kSpellTexts gives an empty text, while an unknown id gives "Bad
// Spell"; callers must tell the two apart.
const char* GetSpellReagents(int32_t id) {
    const SpellDefinition* spell = FindSpell(id);
    return spell != nullptr ? spell->reagents : kBadSpell;
}

const char* GetSpellPowerWords(int32_t id) {
    const SpellDefinition* spell = FindSpell(id);
    return spell != nullptr ? spell->powerWords : kBadSpell;
}

// The school numbers skip 4, and GetSpellbookType uses the same numbering for book graphics. The
// ranges are fixed and do not consult the table, so 746-748 count as school 9 although they have
// no name. An id outside all ranges gives -1.
int32_t GetSpellSchool(int32_t id) {
    if (id >= 1 && id <= 64) return 1;
    if (id >= 101 && id <= 117) return 2;
    if (id >= 201 && id <= 210) return 3;
    if (id >= 401 && id <= 406) return 5;
    if (id >= 501 && id <= 508) return 6;
    if (id >= 601 && id <= 616) return 7;
    if (id >= 678 && id <= 693) return 8;
    if (id >= 701 && id <= 748) return 9;
    return -1;
}

// A graphic that is no spellbook gives 0, unlike GetSpellSchool, whose answer for an unknown id is
// -1.
int32_t GetSpellbookType(int32_t graphic) {
    switch (graphic) {
        case 3643:
        case 3834:
            return 1;
        case 8787:
            return 2;
        case 8786:
            return 3;
        case 9100:
            return 5;
        case 9120:
            return 6;
        case 11600:
            return 7;
        case 11677:
            return 8;
        case 8794:
        case 8795:
            return 9;
        default:
            return 0;
    }
}

int32_t GetSpellManaCost(int32_t id) { return LookUpRange(kManaCosts, id); }
int32_t GetSpellRequiredSkill(int32_t id) { return LookUpRange(kRequiredSkills, id); }
int32_t GetSpellTithingCost(int32_t id) { return LookUpRange(kTithingCosts, id); }
int32_t GetSpellExtraCost(int32_t id) { return LookUpRange(kExtraCosts, id); }

// Schools other than 9 are cut into equal blocks, 1-based by the final + 1. In school 1, ids 1-8
// give 1, id 9 gives (9 - 1) / 8 + 1 = 2 and id 64 gives 8. An unknown id falls back to 1.
int32_t GetSpellCircle(int32_t id) {
    switch (GetSpellSchool(id)) {
        case 1:
            return (id - 1) / 8 + 1;
        case 2:
            return (id - 101) / 8 + 1;
        case 3:
            return (id - 201) / 5 + 1;
        case 5:
            return (id - 401) / 3 + 1;
        case 6:
            return (id - 501) / 4 + 1;
        case 7:
            return (id - 601) / 8 + 1;
        case 8:
            return (id - 678) / 8 + 1;
        case 9: {
            // The run table answers 0 for ids it leaves out, such as 715, and these become circle
            // 11.
            const int32_t circle = LookUpRange(kMasteryCircles, id);
            return circle != 0 ? circle : 11;
        }
        default:
            return 1;
    }
}

// Each school's icons lie in one block in id order, so a fixed offset is enough: id 1 gives 2240
// and id 64 gives 2303. An unknown id gives 0.
int32_t GetSpellIconId(int32_t id) {
    switch (GetSpellSchool(id)) {
        case 1:
            return id + 2239;
        case 2:
            return id + 20379;
        case 3:
            return id + 20535;
        case 5:
            return id + 21103;
        case 6:
            return id + 20747;
        case 7:
            return id + 22399;
        case 8:
            return id + 23322;
        case 9:
            // School 9 has two icon blocks: 701-706 give 2373-2378, and from 707 on the block
            // starts at 39819. The name and description numbers split at the same id.
            return id < 707 ? id + 1672 : id + 39112;
        default:
            return 0;
    }
}

// Schools 5 and 6 have a second set of pictures 32 places further on: id 401 has icon 21504 and
// gump art 21536.
int32_t GetSpellIconGumpArt(int32_t id) {
    const int32_t school = GetSpellSchool(id);
    return GetSpellIconId(id) + (school == 5 || school == 6 ? 32 : 0);
}

// Same scheme as the icons, with 0 for an unknown id, which GetSpellNameText tests for. Id 101
// gives 1060509.
uint32_t GetSpellNameCliloc(int32_t id) {
    const uint32_t n = static_cast<uint32_t>(id);
    switch (GetSpellSchool(id)) {
        case 1:
            return n + 3002010;
        case 2:
            return n + 1060408;
        case 3:
            return n + 1060384;
        case 5:
            return n + 1060194;
        case 6:
            return n + 1060109;
        case 7:
            return n + 1070425;
        case 8:
            return n + 1031000;
        case 9:
            return id < 707 ? n + 1114982 : n + 1155189;
        default:
            return 0;
    }
}

// The result points into one static string that the next call overwrites, so copy it before asking
// for another spell. It takes the name from the localised texts and works without SpellTable.
const char16_t* GetSpellNameText(int32_t id) {
    static CWideString text;
    const uint32_t cliloc = GetSpellNameCliloc(id);
    if (cliloc == 0)
        text = kBadSpell;
    else
        CliLocLookup(text, cliloc);
    return text.c_str();
}

uint32_t GetSpellDescriptionCliloc(int32_t id) {
    const uint32_t n = static_cast<uint32_t>(id);
    switch (GetSpellSchool(id)) {
        case 5:
            return n + 1062862;
        case 6:
            return n + 1062778;
        case 7:
            return n + 1071441;
        case 8:
            return n + 1094515;
        case 9:
            return id < 707 ? n + 1114988 : n + 1155231;
        default:
            // Schools 1, 2 and 3 share this offset: id 1 gives 1061290 and id 201 gives 1061490.
            // Unknown ids land here too, so the result is not 0 for them and cannot serve as a
            // validity test.
            return n + 1061289;
    }
}

int32_t GetMasteryPrimarySpell(uint32_t masteryCliloc) {
    const MasteryGroup* group = FindMastery(masteryCliloc);
    return group != nullptr ? group->primary : 0;
}

int32_t GetMasterySecondarySpell(uint32_t masteryCliloc) {
    const MasteryGroup* group = FindMastery(masteryCliloc);
    return group != nullptr ? group->secondary : 0;
}

int32_t GetMasteryPassiveSpell(uint32_t masteryCliloc) {
    const MasteryGroup* group = FindMastery(masteryCliloc);
    return group != nullptr ? group->passive : 0;
}

int32_t GetMasteryPrimaryIcon(uint32_t masteryCliloc) {
    return FindMastery(masteryCliloc) != nullptr ? GetSpellIconId(GetMasteryPrimarySpell(masteryCliloc)) : 0;
}

int32_t GetMasterySecondaryIcon(uint32_t masteryCliloc) {
    return FindMastery(masteryCliloc) != nullptr ? GetSpellIconId(GetMasterySecondarySpell(masteryCliloc))
                                                 : 0;
}

// For a known group without a passive, the spell id is 0, which belongs to no school, so the icon
// is 0 as well.
int32_t GetMasteryPassiveIcon(uint32_t masteryCliloc) {
    return FindMastery(masteryCliloc) != nullptr ? GetSpellIconId(GetMasteryPassiveSpell(masteryCliloc)) : 0;
}

bool IsPassiveMasterySpell(int32_t id) {
    switch (id) {
        case 715:
        case 716:
        case 718:
        case 733:
        case 739:
        case 742:
        case 745:
            return true;
        default:
            return false;
    }
}

const char* GetMasterySkillName(int32_t id) {
    for (const MasterySkill& skill : kMasterySkills)
        if (id >= skill.first && id <= skill.last) return skill.name;
    return "";
}

// School 1 has one layout for each of its eight circles, and 11 for school 9 matches the highest
// circle that GetSpellCircle returns. Unknown schools get 2.
int32_t GetSpellbookLayoutCount(int32_t school) {
    switch (school) {
        case 1:
            return 8;
        case 2:
            return 4;
        case 9:
            return 11;
        default:
            return 2;
    }
}

// False means that the message could not be read in full. A serial that is unknown or names no
// spellbook still returns true, since the message itself was sound.
bool ReadSpellbookContents(PacketReader& reader) {
    reader.U16();
    const uint32_t bookSerial = reader.U32();
    reader.U16();
    const uint16_t first = reader.U16();
    uint8_t bits[8] = {};
    reader.Bytes(bits, sizeof(bits));
    // Checked before the book is touched, so a failed read leaves the old contents in place.
    if (!reader.Ok()) return false;
    CObj* object = FindObjBySerial(bookSerial);
    if (object == nullptr || !object->IsSpellbook()) return true;
    // The cast relies on the IsSpellbook test just above.
    CSpellbook* book = static_cast<CSpellbook*>(object);
    // The message carries the full contents, so the old list goes first; otherwise spells would be
    // listed twice.
    book->spells.clear();
    // Bit k of byte j stands for spell first + 8 * j + k, lowest bit first. With first = 1, bit 0
    // of byte 1 gives 1 + 8 + 0 = 9. The list comes out in ascending order.
    for (uint32_t j = 0; j < 8; ++j)
        for (uint32_t k = 0; k < 8; ++k)
            if ((bits[j] >> k) & 1U) book->spells.push_back(first + 8 * j + k);
    GetWorldBoundary().rebuildSpellBookGumps();
    return true;
}

bool ReadSpellToggleState(PacketReader& reader) {
    const uint16_t id = reader.U16();
    const uint8_t state = reader.U8();
    if (!reader.Ok()) return false;
    // Any state other than 0 is kept as 1. It is stored before the windows are told, so that a
    // redraw asking GetSpellToggleState finds the new value.
    ToggleStates()[id] = state != 0 ? 1 : 0;
    GetWorldBoundary().refreshSpellBookGumps();
    GetWorldBoundary().redrawSpellIconGumps(id);
    return true;
}

// The subscript adds a 0 entry for an id not seen before, so such a spell reads as off.
uint8_t GetSpellToggleState(int32_t id) { return ToggleStates()[id]; }

void ClearSpellToggleStates() { ToggleStates().clear(); }

// Sends the request in one of two forms, chosen by UsesNewerSpellbookForm. A bookSerial of 0 means
// casting without naming a book. The id is not checked against the table, so the caller must pass
// a real one.
void CastSpell(int32_t id, uint32_t bookSerial, bool remember) {
    if (UsesNewerSpellbookForm()) {
        PacketBuffer<16> packet;
        PacketBegin(packet, 0xBF);
        PacketWriteU16(packet, kCastSubCommand);
        // The word after the sub-command tells whether a serial follows: 1 with a serial, 2
        // without. The fields from the sub-command on take at most 2 + 2 + 4 + 2 = 10 bytes; count
        // them again when adding one to this packet.
        if (bookSerial != 0) {
            PacketWriteU16(packet, 1);
            PacketWriteU32(packet, bookSerial);
        } else {
            PacketWriteU16(packet, 2);
        }
        PacketWriteU16(packet, static_cast<uint16_t>(id));
        SendPacket(packet);
        if (remember) lastCastSpell = id;
        // Needs both the setting and a current target. The older text form below has no such step.
        if (CastTargetingSetting() && GetCurrentTargetSerial() != 0) GetWorldBoundary().setTargetAfterCastFlags();
        return;
    }
    char text[32];
    if (bookSerial != 0) {
        // The serial is printed as a signed number, so one from 0x80000000 up appears negative.
        // Two signed 32-bit numbers, the blank and the NUL need at most 24 of the 32 characters.
        std::snprintf(text, sizeof(text), "%d %d", id, static_cast<int32_t>(bookSerial));
        SendTextCommand(kCastFromBookCommand, text);
    } else {
        std::snprintf(text, sizeof(text), "%d", id);
        SendTextCommand(kCastCommand, text);
    }
    if (remember) lastCastSpell = id;
}

// The digits run on without the gap at 4 in the school numbers, so schools 5 to 8 send "4" to "7".
// School 9 and unknown schools send nothing.
void RequestOpenSpellbook(int32_t school) {
    const char* digit = nullptr;
    switch (school) {
        case 1:
            digit = "1";
            break;
        case 2:
            digit = "2";
            break;
        case 3:
            digit = "3";
            break;
        case 5:
            digit = "4";
            break;
        case 6:
            digit = "5";
            break;
        case 7:
            digit = "6";
            break;
        case 8:
            digit = "7";
            break;
        default:
            return;
    }
    SendTextCommand(kOpenSpellbookCommand, digit);
}
