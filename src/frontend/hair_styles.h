// The hair, horn and facial style tables of the creation and race change windows, and the rules that keep
// a chosen style valid when the sex or race changes.
#pragma once

#include <cstdint>

/// One style of a table. An empty slot is "NONE" with every value 0 and no sex allowed.
struct HairStyleEntry {
    const char* name = "NONE";
    int32_t itemGraphic = 0;  ///< the item the server gets
    int32_t maleArt = 0;      ///< the gump art drawn on a male preview
    int32_t femaleArt = 0;
    uint8_t male = 0;    ///< allowed for males
    uint8_t female = 0;  ///< allowed for females
};

inline constexpr int kHairStyleCount = 17;
inline constexpr int kFacialStyleCount = 8;
/// The highest index the style walk visits before wrapping to 1.
inline constexpr int kLastHairIndex = 16;
inline constexpr int kLastFacialIndex = 7;

inline constexpr int kRaceHuman = 1;
inline constexpr int kRaceElf = 2;
inline constexpr int kRaceGargoyle = 3;
inline constexpr int kSexMale = 0;
inline constexpr int kSexFemale = 1;

/// The five tables. The creation window refuses "Receding" to females; the race change window allows it.
struct HairStyleTables {
    HairStyleEntry humanHair[kHairStyleCount];
    HairStyleEntry elfHair[kHairStyleCount];
    HairStyleEntry gargoyleHorns[kHairStyleCount];
    HairStyleEntry humanFacial[kFacialStyleCount];
    HairStyleEntry gargoyleFacial[kFacialStyleCount];

    /// The hair (or horn) table of a race: gargoyle for 3, elf for 2, human otherwise.
    const HairStyleEntry* HairTable(int race) const;
    /// The facial table of a race: gargoyle for 3, human otherwise.
    const HairStyleEntry* FacialTable(int race) const;
};

enum class RecedingForFemales { Refused, Allowed };
HairStyleTables MakeHairStyleTables(RecedingForFemales receding);

/// Whether an entry may be worn by a sex (0 male, 1 female).
bool StyleAllowed(const HairStyleEntry& entry, int sex);
/// The preview's walk: an index past `last` becomes 1, then it moves on (wrapping past `last` to 1) while
/// the entry is not allowed for the sex. A table with no allowed entry from 1 leaves the index at 1.
int AdjustStyleIndex(const HairStyleEntry* table, int last, int index, int sex);
/// The table index of list row `row` (the allowed entries counted from 0 in table order), or -1.
int StyleIndexOfRow(const HairStyleEntry* table, int count, int sex, int row);
/// The hair index a window falls back to when the current one is not allowed: human 1, elf 3, gargoyle
/// `gargoyleIndex` (0 on a sex switch, 1 on a race switch).
int FallbackHairIndex(int race, int gargoyleIndex);
