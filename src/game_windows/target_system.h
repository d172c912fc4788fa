// The target system: the player's lists of targetable things on screen in five categories, a selection in
// each, the current target and the last one, and the automatic answer of a target cursor.
#pragma once

#include <cstdint>
#include <vector>

class CObj;
class CItem;
class CMobile;

// Categories: -1 none, 0 hostile, 1 party, 2 follower, 3 object, 4 other mobile. List 4 also holds every
// hostile, party and follower mobile. A new entry goes before the first entry whose distance is strictly
// greater; a refresh changes an entry's distance in place. A selection names an entry of its list by
// serial (serials are unique within a list), so it can never point outside the list. Main thread only;
// the lists live from world entry to logout.

inline constexpr int32_t kTargetCategoryCount = 5;

struct TargetEntry {
    uint32_t serial = 0;
    int32_t distance = 0;
};

struct TargetSystemState {
    std::vector<TargetEntry> lists[kTargetCategoryCount];
    /// The selected entry's serial per list (0 none).
    uint32_t selected[kTargetCategoryCount] = {};
    uint32_t currentTarget = 0;
    uint32_t lastTarget = 0;
    uint8_t autoTargetPending = 0;
    /// The wait for a target cursor: 1 starts it, the world tick counts it up (`CountTargetWait`).
    int32_t targetWait = 0;
};
TargetSystemState& GetTargetSystemState();

/// `GetTargetCategory` of an object (-1 for null).
int32_t GetTargetCategory(const CObj* object);
/// `GetTargetList`: 0, 1, 2 and 4 give their list, any other value list 3.
std::vector<TargetEntry>& GetTargetList(int32_t category);
/// `GetSelectedTargetSlot`: the selected entry of the category's list, or null.
const TargetEntry* GetSelectedTargetSlot(int32_t category);
bool IsInTargetList(const CObj* object, int32_t category);
bool IsTargetOnScreen(const CObj* object, int32_t category);
/// `TileDistanceToPlayer`: the truncated straight-line tile distance; -1 without a player, 0 for it.
int32_t TileDistanceToPlayer(const CObj* object);
bool IsPartyMobile(const CObj* object);
/// A mobile whose notoriety is 3, 4, 5 or 6.
bool IsHostileNotoriety(const CObj* object);
bool IsInFollowerList(uint32_t serial);
bool IsFollowerMobile(const CMobile* mobile);

void RefileTargetObject(CObj* object);
/// The world's refile link.
void RefileInTargetLists(CItem& item);
void RefileAllTargetObjects();
/// `RemoveFromTargetLists` (serial, category); -1 does nothing.
void RemoveFromTargetLists(uint32_t serial, int32_t category);
/// From every list (the pick-up of an object).
void RemoveFromTargetLists(uint32_t serial);
void UpdateTargetDistance(const CObj* object, int32_t distance, int32_t category);

bool SelectNextTarget(int32_t category);
bool SelectPreviousTarget(int32_t category);
/// The entry with the smallest distance (the earliest on ties); the selection is not changed.
const TargetEntry* SelectNearestTarget(int32_t category);
void SelectTargetObject(CObj* object);
void SetCurrentTarget(const CObj* object);
void ClearCurrentTarget(uint32_t serial);
void ClearTargetMarkers();
void ClearTargetLists();
void ResetTargetSystem();
/// `SetTargetSystem` (off, announce): off ends the markers; the announcement is cliloc 1075977 (off) or
/// 1075976 (on).
void SetTargetSystem(bool off, bool announce);
/// The category's name substituted into cliloc 1075673, as a system line in hue 995, font 3.
void ShowTargetCategoryMessage(int32_t category);
/// `ShowClilocMessage`: the localised text of a number as a system line in hue 995, font 3.
void ShowClilocMessage(int32_t cliloc);
/// `TargetCurrentTarget`: the open target cursor answered with the current target, when both exist.
void TargetCurrentTarget();
/// The flags a cast sets when it will target the current target: the macros' target wait starts (1) and
/// the next world ticks answer the cursor.
void SetTargetAfterCastFlags();
/// The wait for a target cursor (`targetWait`) that a macro's "WaitForTarg" and a cast with the automatic
/// target start.
int32_t GetTargetWait();
void SetTargetWait(int32_t ticks);
/// One world tick of that wait: it counts on, and ends (0) once it has passed 100 ticks or while a target
/// cursor is up. The world tick counts it once a tick, whether a macro waits on it or not: a cast outside a
/// macro starts it too, and a wait nothing ended would answer a target cursor that comes much later.
void CountTargetWait();
void RebuildPartyTargetList();
void RebuildFollowerTargetList();
void RebuildHostileTargetList();
/// The automatic answer after a cast: the world tick runs it while `autoTargetPending` is set. It waits
/// (while the macros' target wait runs) for the server's target cursor, answers it with the current target
/// and clears the flag; without a current target it only clears the flag.
void TargetTick();
uint32_t CurrentTargetSerial();

/// The server's follower (0x31) and hostile (0xDE) lists, as the target system reads them.
const std::vector<uint32_t>& TargetFollowerList();
const std::vector<uint32_t>& TargetHostileList();
