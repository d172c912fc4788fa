// The target system and its windows as the removal, death, targeting and list packets call them.
#pragma once

#include <cstdint>

/// `GetTargetCategory`: -1 none, 0 hostile, 1 party, 2 follower, 3 object, 4 other mobile.
int32_t GetTargetCategory(uint32_t serial);
/// `RemoveFromTargetLists` (object, category): takes the object out of one category's list.
void RemoveFromTargetCategory(uint32_t serial, int32_t category);
/// `OpenTargetGump`: the target window (health plate) for a mobile that became the last target.
void OpenTargetGump(uint32_t serial);
/// Closes the health plate of a kind (1 target, 2 combatant; others have none).
void CloseTargetStatusGump(int32_t kind);
/// The target system re-files one category (0 hostile, 2 follower) after the server replaced its list.
void RefileTargetCategory(int32_t category);
