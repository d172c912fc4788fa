// Fills entries of the party member table (world/character_records.h) directly, as the party messages would.
#pragma once

#include <cstdint>
#include <cstdio>

#include "world/character_records.h"

/// Sets a slot's serial and name (null: empty); a slot outside the table is ignored.
inline void SetPartyMemberForTests(int32_t slot, uint32_t serial, const char* name) {
    if (slot < 0 || slot >= kPartySize) return;
    PartyMember& entry = PartyMembers[slot];
    entry.serial = serial;
    std::snprintf(entry.name, sizeof entry.name, "%s", name != nullptr ? name : "");
}
