// Pending: the target system's windows and lists as the removal, death, targeting and list packets call
// them. Each placeholder reports its call (base/pending_calls.h) until the target system is built.
#pragma once

#include <cstdint>

/// `GetTargetCategory`: -1 none, 0 hostile, 1 party, 2 follower, 3 object, 4 other mobile. Placeholder: -1.
int32_t GetTargetCategory(uint32_t serial);
/// `RemoveFromTargetLists` (object, category): takes the object out of one category's list.
void RemoveFromTargetCategory(uint32_t serial, int32_t category);
/// `OpenTargetGump`: the target window (health bar) for a mobile that became the last target.
void OpenTargetGump(uint32_t serial);
/// `CloseTargetStatusGump`: closes the target health bar of one of the three kinds (1-3).
void CloseTargetStatusGump(int32_t kind);
/// The target system re-files one category (0 hostile, 2 follower) from the server's lists.
void RefileTargetCategory(int32_t category);
