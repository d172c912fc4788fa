// Bandages (the one to use next) and the figurine graphic that stands for a creature body.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/fwd.h"

/// `IsBandage`: graphic 3617.
bool IsBandage(const CObj& object);
/// `FindBandageInBackpack`: the first bandage among the contents of the player's backpack (layer 21); else
/// of the container the player wears on layer 12; else null.
CObj* FindBandageInBackpack();
/// `GetBandage`: the last bandage used while it exists, else `FindBandageInBackpack`.
CObj* GetBandage();
/// `GetBodyFigurine`: the item graphic of the figurine for a body, 0 when there is none (376 bodies
/// between 1 and 832 have one).
uint16_t GetBodyFigurine(int32_t body);
/// Serves tests: the number of bodies that have a figurine.
size_t CountFigurineBodies();
