// The equipment conversion table ("Equipconv.def"): other animations and paperdoll gumps of worn items per
// body.
#pragma once

#include <cstdint>
#include <map>

/// The conversion of one (body, animation) pair.
struct EquipConvEntry {
    int32_t convertedAnimation = 0;  ///< the animation number to draw instead
    /// The paperdoll gump: above 0 that gump; -1 the converted animation + 50000; any other value the
    /// default, animation + 50000.
    int32_t gump = 0;
    uint32_t colour = 0;  ///< the line's hexadecimal value, kept with the entry
};

/// Body number to (animation number to entry).
using EquipConvTable = std::map<int32_t, std::map<int32_t, EquipConvEntry>>;

inline constexpr int32_t kPaperdollGumpBase = 50000;

/// Start-up: empties the table and reads "Equipconv.def" from the root folder. Lines hold body,
/// animation, converted animation, gump and a hexadecimal colour; "#" starts a comment; other lines are
/// skipped; a later line for the same pair wins. False (with the table empty) when the file does not
/// open. Loaded once on the main thread and only read afterwards.
bool LoadEquipConv();

/// The entry of a pair, or null.
const EquipConvEntry* FindEquipConv(int32_t body, int32_t animation);
/// The converted animation, or the animation unchanged when the pair has no entry.
int32_t GetEquipConvGraphic(int32_t body, int32_t animation);
/// The paperdoll gump art number of a pair (see `EquipConvEntry::gump`); animation + 50000 without entry.
int32_t GetEquipConvGump(int32_t body, int32_t animation);
/// The entry's colour, or 0 without entry. The client never calls it: worn items take their hue from the
/// server, and the colour is only kept with the entry.
uint32_t GetEquipConvColour(int32_t body, int32_t animation);
/// The whole table. Serves tests: it lets a test see what a load kept.
const EquipConvTable& GetEquipConvTable();
