// The style tables and the rules on them.
#include "frontend/hair_styles.h"

namespace {

// Takes the sex flags as bool and stores them as the 0 or 1 bytes that StyleAllowed tests.
constexpr HairStyleEntry Entry(const char* name, int32_t item, int32_t maleArt, int32_t femaleArt, bool male,
                               bool female) {
    return HairStyleEntry{name, item, maleArt, femaleArt, static_cast<uint8_t>(male), static_cast<uint8_t>(female)};
}

// The "no hair" choice at index 0 of every table. It differs from kEmpty only in its flags: both
// sexes may pick this one, while an empty slot is passed over by the walk and the row count.
constexpr HairStyleEntry kNone = Entry("NONE", 0, 0, 0, true, true);
constexpr HairStyleEntry kEmpty = Entry("NONE", 0, 0, 0, false, false);

}  // namespace

// Fills all slots with kEmpty, then writes the real styles from index 0 up, so the unused tail
// stays closed to both sexes. The entries point to string literals, so the returned copy stays
// valid after the local arrays are gone.
HairStyleTables MakeHairStyleTables(RecedingForFemales receding) {
    HairStyleTables t;
    for (HairStyleEntry& e : t.humanHair) e = kEmpty;
    for (HairStyleEntry& e : t.elfHair) e = kEmpty;
    for (HairStyleEntry& e : t.gargoyleHorns) e = kEmpty;
    for (HairStyleEntry& e : t.humanFacial) e = kEmpty;
    for (HairStyleEntry& e : t.gargoyleFacial) e = kEmpty;

    // Order matters: a position here is the style index. A refused "Receding" keeps slot 8 with
    // its female flag clear, so "2 Tails" and "Buns" stay at 9 and 10 either way.
    const HairStyleEntry human[] = {
        kNone,
        Entry("Short", 8251, 1875, 1847, true, true),
        Entry("Long", 8252, 1876, 1842, true, true),
        Entry("Pony Tail", 8253, 1879, 1845, true, true),
        Entry("Mohawk", 8260, 1877, 1843, true, true),
        Entry("Pageboy", 8261, 1871, 1844, true, true),
        Entry("Topknot", 8266, 1874, 1840, true, true),
        Entry("Curly", 8263, 1873, 1839, true, true),
        Entry("Receding", 8264, 1880, 1846, true, receding == RecedingForFemales::Allowed),
        Entry("2 Tails", 8265, 1870, 1836, true, true),
        Entry("Buns", 8262, 0, 1841, false, true),
    };
    // The bound must match the number of rows above; slots 11 to 16 stay empty.
    for (int i = 0; i < 11; ++i) t.humanHair[i] = human[i];

    const HairStyleEntry elf[] = {
        kNone,
        Entry("Mid Long", 12223, 1784, 1774, true, false),
        Entry("Long Feather", 12224, 1785, 1775, true, true),
        Entry("Short", 12225, 1786, 1776, true, true),
        Entry("Mullet", 12226, 1787, 1777, true, true),
        Entry("Flower", 12236, 1788, 1778, false, true),
        Entry("Long", 12237, 1789, 1779, true, false),
        Entry("Topknot", 12238, 1790, 1780, true, true),
        Entry("Long Braid", 12239, 1791, 1781, true, true),
        Entry("Buns", 12240, 1792, 1782, false, true),
        Entry("Spiked", 12241, 1793, 1783, true, true),
    };
    for (int i = 0; i < 11; ++i) t.elfHair[i] = elf[i];

    // Gargoyle horns: the same art for both sexes; 1-8 for males, 9-16 for females.
    const struct {
        int32_t item;
        int32_t art;
    } horns[16] = {{16984, 1900}, {16985, 1901}, {16986, 1907}, {16987, 1902}, {16988, 1908}, {16989, 1909},
                   {16990, 1910}, {16991, 1911}, {16993, 1952}, {16994, 1953}, {17011, 1950}, {17012, 1954},
                   {17013, 1915}, {17066, 1916}, {17067, 1917}, {17073, 1918}};
    static constexpr const char* kHornNames[8] = {"Horn Style 1", "Horn Style 2", "Horn Style 3", "Horn Style 4",
                                                  "Horn Style 5", "Horn Style 6", "Horn Style 7", "Horn Style 8"};
    t.gargoyleHorns[0] = kNone;
    // The names repeat for the second half: i = 8 fills slot 9 with "Horn Style 1", item 16993,
    // art 1952, females only.
    for (int i = 0; i < 16; ++i)
        t.gargoyleHorns[i + 1] = Entry(kHornNames[i % 8], horns[i].item, horns[i].art, horns[i].art, i < 8, i >= 8);

    const HairStyleEntry facial[] = {
        kNone,
        Entry("Goatee", 8256, 1881, 1881, true, false),
        Entry("Long beard", 8254, 1883, 1883, true, false),
        Entry("Short beard", 8255, 1885, 1885, true, false),
        Entry("Moustache", 8257, 1884, 1884, true, false),
        Entry("Short beard/Moustache", 8267, 1886, 1886, true, false),
        Entry("Long beard/Moustache", 8268, 1882, 1882, true, false),
        Entry("Vandyke", 8269, 1887, 1887, true, false),
    };
    for (int i = 0; i < 8; ++i) t.humanFacial[i] = facial[i];

    t.gargoyleFacial[0] = kNone;
    const int32_t facialHorns[4][2] = {{17069, 1903}, {17070, 1904}, {17071, 1905}, {17072, 1906}};
    // Reuses the first four horn names. Slots 5 to 7 stay empty, and a female is left with "NONE"
    // alone.
    for (int i = 0; i < 4; ++i)
        t.gargoyleFacial[i + 1] = Entry(kHornNames[i], facialHorns[i][0], facialHorns[i][1], facialHorns[i][1], true,
                                        false);
    return t;
}

const HairStyleEntry* HairStyleTables::HairTable(int race) const {
    if (race == kRaceGargoyle) return gargoyleHorns;
    if (race == kRaceElf) return elfHair;
    return humanHair;
}

const HairStyleEntry* HairStyleTables::FacialTable(int race) const {
    return race == kRaceGargoyle ? gargoyleFacial : humanFacial;
}

// Any sex value other than kSexFemale is read as male.
bool StyleAllowed(const HairStyleEntry& entry, int sex) { return (sex == kSexFemale ? entry.female : entry.male) != 0; }

// The table must hold at least last + 1 entries. With last 16, a male on human "Buns" (10) passes
// the empty slots 11 to 16, wraps and gets "Short" (1).
int AdjustStyleIndex(const HairStyleEntry* table, int last, int index, int sex) {
    // Index 0 is kept, since "NONE" is a valid choice.
    if (index > last || index < 0) index = 1;
    // At most one lap: a table with nothing allowed from 1 on stops where it began.
    for (int steps = 0; steps <= last && !StyleAllowed(table[index], sex); ++steps) {
        ++index;
        // Wraps to 1, not 0, so a refused style is not replaced by "NONE".
        if (index > last) index = 1;
    }
    return index;
}

// Turns a list row back into a table index by counting allowed entries only. For a female with
// "Receding" refused, row 8 gives index 9, "2 Tails".
int StyleIndexOfRow(const HairStyleEntry* table, int count, int sex, int row) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!StyleAllowed(table[i], sex)) continue;
        if (n == row) return i;
        ++n;
    }
    // Reached when row is negative or not below the number of allowed entries; check for it before
    // indexing the table.
    return -1;
}

int FallbackHairIndex(int race, int gargoyleIndex) {
    if (race == kRaceGargoyle) return gargoyleIndex;
    // Elf index 1, "Mid Long", is for males only; index 3, "Short", suits both sexes, as human
    // index 1 does.
    return race == kRaceElf ? 3 : 1;
}
