// The backpack item finders: an item of a kind (bandage-like tools, potions, food ...) looked for in the
// player's backpack, for the macro action that uses an item without naming it.
#pragma once

#include <cstdint>

class CObj;

inline constexpr int32_t kFirstBackpackItemKind = 1;
inline constexpr int32_t kLastBackpackItemKind = 14;

/// `FindBackpackItemOfKind`: the object of kind 1-14 among the objects directly inside the player's
/// backpack (layer 21; containers inside it are not searched), recognised by the text number of its
/// property-list title (kind 12 by its graphic). A kind with a preferred number takes the first object that
/// has it; failing that, the last object of each lesser number, the better number first. Null without a
/// player, a backpack or a match, and for a kind outside 1-14. Main thread only.
CObj* FindBackpackItemOfKind(int32_t kind);
