// The target system: filing objects into the category lists, the selections, the current and last target,
// the category messages and the automatic answer of a target cursor.
#include "game_windows/target_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/target_markers.h"
#include "net/target_cursor.h"
#include "render/game_view.h"
#include "render/text/unicode_speech.h"
#include "world/character_records.h"
#include "world/graphic_classes.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_object.h"

namespace {

// Files server objects that are in view into per-category target lists and tracks which one is
// selected or targeted. RefileTargetObject drives the filing: GetTargetCategory picks the list,
// TileDistanceToPlayer and IsTargetOnScreen give place and visibility, and the entry is inserted,
// refreshed or removed. Lists, selections and both targets live in g_state and name objects by
// serial, 0 for none. With a health bar up, removing the current target makes it the last target,
// which is selected again once it is newly filed. For casts, SetTargetAfterCastFlags starts a wait
// that must end before TargetTick answers the cursor.
constexpr int32_t kHostile = 0;
constexpr int32_t kParty = 1;
constexpr int32_t kFollower = 2;
constexpr int32_t kObject = 3;
constexpr int32_t kAllMobiles = 4;

constexpr uint8_t kStatusMovable = 0x20;
constexpr uint8_t kStatusHidden = 0x80;
// The limit itself still passes: an immovable item of weight 90 can be filed, one of weight 91 is
// refused.
constexpr uint8_t kImmovableWeight = 90;
constexpr int32_t kTargetWaitLimit = 100;

constexpr uint32_t kSystemOff = 1075977;
constexpr uint32_t kSystemOn = 1075976;
constexpr uint32_t kCategoryMessage = 1075673;
// Indexed by category, so the order must follow the category constants above: kFollower (2) takes
// the third entry.
constexpr const char16_t* kCategoryNames[kTargetCategoryCount] = {u"#1075669", u"#1075670", u"#1049682",
                                                                   u"#1075671", u"#1075672"};
constexpr uint16_t kMessageHue = 995;
constexpr uint16_t kMessageFont = 3;

/// A second fixed list of graphics that are never filed as objects (graphic plus increment).
constexpr int32_t kExcludedRanges[][2] = {{3616, 3616}, {3618, 3619}, {4379, 4385}, {4622, 4630},
                                          {4677, 4685}, {4702, 4705}, {4719, 4722}, {4728, 4731},
                                          {7575, 7582}};

TargetSystemState g_state;

// Values outside the five categories fall to the object list, so -1 gives 3 as well. Callers for
// which -1 means "none" must test for it before they come here.
int32_t ListIndex(int32_t category) {
    return category == kHostile || category == kParty || category == kFollower || category == kAllMobiles
               ? category
               : kObject;
}

/// The server object behind a world object, or null (statics and tiles have no serial).
const CItem* ServerObject(const CObj* object) {
    return object != nullptr && object->IsDynamic() ? static_cast<const CItem*>(object) : nullptr;
}

// Both ends of a range count: 3618 and 3619 are excluded, 3617 falls between two ranges and is
// not.
bool InExcludedList(int32_t graphic) {
    for (const auto& range : kExcludedRanges)
        if (graphic >= range[0] && graphic <= range[1]) return true;
    return false;
}

/// Where an object stands for its distance: a mobile's last queued step, an item's outermost holder's.
void EffectivePosition(const CItem& object, int32_t& px, int32_t& py) {
    const CItem* outer = &object;
    // Climbs from container to container up to the outermost holder. The depth limit of 64 ends
    // the loop even if the parent links form a circle.
    for (int depth = 0; outer->parent != nullptr && depth < 64; ++depth) outer = outer->parent;
    if (outer->IsMobile()) {
        const auto* mobile = static_cast<const CMobile*>(outer);
        // The count is checked against the queue size because it becomes an array index. With
        // three steps queued, entry 2 is the last one, the tile where the mobile will end up; with
        // none queued its own position counts.
        if (mobile->queuedSteps > 0 && mobile->queuedSteps <= CMobile::kStepQueueSize) {
            px = mobile->stepQueue[mobile->queuedSteps - 1].x;
            py = mobile->stepQueue[mobile->queuedSteps - 1].y;
            return;
        }
    }
    px = outer->x;
    py = outer->y;
}

bool Contains(const std::vector<uint32_t>& list, uint32_t serial) {
    return std::find(list.begin(), list.end(), serial) != list.end();
}

TargetEntry* FindEntry(std::vector<TargetEntry>& list, uint32_t serial) {
    for (TargetEntry& entry : list)
        if (entry.serial == serial) return &entry;
    return nullptr;
}

// Goes behind entries of equal distance: a new 5 in a list of 2, 5, 8 lands just before the 8, and
// the largest distance goes to the end. Duplicates are not checked here, so a caller must first
// make sure that the serial is not yet in the list.
void Insert(std::vector<TargetEntry>& list, uint32_t serial, int32_t distance) {
    auto at = std::find_if(list.begin(), list.end(), [distance](const TargetEntry& e) { return e.distance > distance; });
    list.insert(at, TargetEntry{serial, distance});
}

/// Selects the first entry of a list; false when it is empty.
bool SelectFirst(int32_t index) {
    std::vector<TargetEntry>& list = g_state.lists[index];
    g_state.selected[index] = list.empty() ? 0 : list.front().serial;
    return !list.empty();
}

/// Whether the selection still names a live object filed in its list.
bool SelectionIsValid(int32_t category) {
    // A serial can outlive its object or its entry, so both are looked up again. Callers test for
    // serial 0 before asking.
    const int32_t index = ListIndex(category);
    const uint32_t serial = g_state.selected[index];
    CItem* object = FindObjBySerial(serial);
    return object != nullptr && IsInTargetList(object, category);
}


}  // namespace

TargetSystemState& GetTargetSystemState() { return g_state; }

const std::vector<uint32_t>& TargetFollowerList() { return GetGameWindowBoundary().followerSerials(); }
const std::vector<uint32_t>& TargetHostileList() { return GetGameWindowBoundary().hostileSerials(); }

// ---- Categories ----

int32_t GetTargetCategory(const CObj* object) {
    // 1. Null: none.
    if (object == nullptr) return -1;
    const CItem* item = ServerObject(object);
    const bool mobile = item != nullptr && item->IsMobile();
    // 2. Objects: a world object that is no multi piece, no listed graphic and drawn at all.
    if (!mobile && !(item != nullptr && item->createdAsItem != 0)) {
        // Statics and tiles end here too, since ServerObject gave null for them. Past this block
        // the item is therefore known to be non-null.
        if (item == nullptr || object->HasObjFlag1()) return -1;
        if (object->IsListedGraphic() || InExcludedList(object->TileGraphic()) ||
            IsNoDrawGraphic(object->TileGraphic()))
            return -1;
        return kObject;
    }
    // 3. Mobiles and kind-3 items.
    if (Contains(TargetHostileList(), item->serial)) return kHostile;
    if (PartyHasMember(item->serial)) return kParty;
    if (Contains(TargetFollowerList(), item->serial)) return kFollower;
    return IsHostileNotoriety(object) ? kHostile : kAllMobiles;
}

bool IsHostileNotoriety(const CObj* object) {
    const CItem* item = ServerObject(object);
    if (item == nullptr || !item->IsMobile()) return false;
    const int32_t notoriety = static_cast<const CMobile*>(item)->GetNotoriety();
    return notoriety >= 3 && notoriety <= 6;
}

bool IsPartyMobile(const CObj* object) {
    const CItem* item = ServerObject(object);
    return item != nullptr && item->IsMobile() && PartyHasMember(item->serial);
}

bool IsInFollowerList(uint32_t serial) { return Contains(TargetFollowerList(), serial); }

bool IsFollowerMobile(const CMobile* mobile) { return mobile != nullptr && IsInFollowerList(mobile->serial); }

std::vector<TargetEntry>& GetTargetList(int32_t category) { return g_state.lists[ListIndex(category)]; }

// The pointer leads into the list's own storage, so it must not be kept across a call that files
// or removes entries.
const TargetEntry* GetSelectedTargetSlot(int32_t category) {
    const int32_t index = ListIndex(category);
    if (g_state.selected[index] == 0) return nullptr;
    return FindEntry(g_state.lists[index], g_state.selected[index]);
}

bool IsInTargetList(const CObj* object, int32_t category) {
    const CItem* item = ServerObject(object);
    if (item == nullptr) return false;
    return FindEntry(GetTargetList(category), item->serial) != nullptr;
}

bool IsTargetOnScreen(const CObj* object, int32_t category) {
    const CItem* item = ServerObject(object);
    if (item == nullptr) return false;
    // An item inside a container has no place of its own in the world view, so as an object it
    // counts as off screen. Through this test a filed object leaves its list when it is refiled
    // after going into a container.
    if (category == kObject && item->parent != nullptr) return false;
    const int32_t ax = GetTileScreenX(*item);
    const int32_t ay = GetTileScreenY(*item);
    // The edges are included: with a view 800 wide, both 0 and 800 count as on screen.
    return ax >= 0 && ax <= GetGameViewWidth() && ay >= 0 && ay <= GetGameViewHeight();
}

int32_t TileDistanceToPlayer(const CObj* object) {
    if (g_player == nullptr) return -1;
    const CItem* item = ServerObject(object);
    if (item == nullptr) return -1;
    if (item == g_player) return 0;
    int32_t ox = 0;
    int32_t oy = 0;
    EffectivePosition(*item, ox, oy);
    // The differences are widened to 64 bits so that neither the subtraction nor the squares
    // overflow. For dx 3 and dy 3 the root of 18 is about 4.24, which is cut to 4.
    const int64_t dx = std::abs(static_cast<int64_t>(g_player->x) - ox);
    const int64_t dy = std::abs(static_cast<int64_t>(g_player->y) - oy);
    return static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// ---- Filing ----

void RefileTargetObject(CObj* object) {
    // 1. Null, or a mobile the server holds in a pose.
    CItem* item = const_cast<CItem*>(ServerObject(object));
    if (item == nullptr) return;
    const bool mobile = item->IsMobile();
    // Such a mobile is left just as it is: an entry it already has is neither refreshed nor
    // removed.
    if (mobile && static_cast<CMobile*>(item)->serverPoseFlag != 0) return;
    // 2. Heavy immovable items, unless mobiles, corpses or kind-3 items.
    if (!mobile && !item->IsCorpse() && item->createdAsItem == 0 && (item->statusFlags & kStatusMovable) == 0 &&
        GetStaticTileRecord(item->TileGraphic()).weight > kImmovableWeight)
        return;
    // 3. The player is never filed.
    if (item->IsPlayer()) return;
    const int32_t category = GetTargetCategory(static_cast<const CObj*>(item));
    if (category == -1) return;
    // 4.-5.
    const bool alsoAllMobiles = category == kHostile || category == kParty || category == kFollower;
    const int32_t distance = TileDistanceToPlayer(item);
    const bool visible = IsTargetOnScreen(item, category) && (item->statusFlags & kStatusHidden) == 0 &&
                         !item->IsPreview();
    // 6. Already filed: refreshed, or taken out when it went out of view.
    if (IsInTargetList(item, category)) {
        if (visible) {
            UpdateTargetDistance(item, distance, category);
            if (alsoAllMobiles) UpdateTargetDistance(item, distance, kAllMobiles);
        } else {
            // If this is the current target, the first removal already clears it and records it as
            // the last one. The second call then finds no current target and only cleans list 4.
            RemoveFromTargetLists(item->serial, category);
            if (alsoAllMobiles) RemoveFromTargetLists(item->serial, kAllMobiles);
        }
        return;
    }
    // 7. Newly in view: filed, and a lost last target comes back.
    if (!visible) return;
    Insert(GetTargetList(category), item->serial, distance);
    // List 4 may already hold the mobile, for example when it was filed there as category 4 and
    // has since become hostile. The test keeps its serial unique in that list.
    if (alsoAllMobiles && FindEntry(g_state.lists[kAllMobiles], item->serial) == nullptr)
        Insert(g_state.lists[kAllMobiles], item->serial, distance);
    // Must come after the insertion, because SelectTargetObject refuses an object that is not in
    // its list. A current target chosen in the meantime is not replaced.
    if (item->serial == g_state.lastTarget && g_state.currentTarget == 0) SelectTargetObject(item);
}

void RefileInTargetLists(CItem& item) { RefileTargetObject(&item); }

void UpdateTargetDistance(const CObj* object, int32_t distance, int32_t category) {
    const CItem* item = ServerObject(object);
    if (category == -1 || item == nullptr) return;
    // Only the number changes, not the position: in a list of 2, 5, 8 the last entry can drop to 1
    // and still stand last. Code that needs the nearest entry has to compare distances.
    if (TargetEntry* entry = FindEntry(GetTargetList(category), item->serial)) entry->distance = distance;
}

void RemoveFromTargetLists(uint32_t serial, int32_t category) {
    if (category == -1) return;
    // Done whether or not the serial is in this list, so a current target that was never filed,
    // such as the player, is cleared as well.
    if (serial == g_state.currentTarget) ClearCurrentTarget(serial);
    const int32_t index = ListIndex(category);
    if (g_state.selected[index] == serial) g_state.selected[index] = 0;
    std::vector<TargetEntry>& list = g_state.lists[index];
    list.erase(std::remove_if(list.begin(), list.end(), [serial](const TargetEntry& e) { return e.serial == serial; }),
               list.end());
}

void RemoveFromTargetLists(uint32_t serial) {
    for (int32_t category = 0; category < kTargetCategoryCount; ++category) RemoveFromTargetLists(serial, category);
}

void RefileAllTargetObjects() {
    // Empties the lists directly instead of removing entry by entry, so the current target
    // survives the refill and can be checked afterwards. The selections do not survive it.
    ClearTargetLists();
    for (CItem* item = ObjectListHead; item != nullptr;) {
        // The successor is read before the item is refiled, so the walk does not depend on the
        // item's link afterwards.
        CItem* next = item->objectNext;
        RefileTargetObject(item);
        item = next;
    }
    const uint32_t current = g_state.currentTarget;
    if (current == 0) return;
    CItem* object = FindObjBySerial(current);
    const int32_t category = object != nullptr ? GetTargetCategory(static_cast<const CObj*>(object)) : -1;
    // The player is accepted without an entry because RefileTargetObject never files it.
    if (object != nullptr && category != -1 && (IsInTargetList(object, category) || object->IsPlayer())) return;
    g_state.currentTarget = 0;
    DestroySplat();
    if (HasTargetHealthBar()) {
        g_state.lastTarget = current;
        EmptyTargetHealthBar();
    }
}

// ---- Selections ----

bool SelectNextTarget(int32_t category) {
    if (category == -1) return false;
    const int32_t index = ListIndex(category);
    std::vector<TargetEntry>& list = g_state.lists[index];
    // Without a valid selection the step starts at the front of the list, and the result is false
    // only when the list is empty.
    if (g_state.selected[index] == 0 || !SelectionIsValid(category)) return SelectFirst(index);
    // A single entry that is already selected has no successor: the selection stays and false
    // reports that nothing moved.
    if (list.size() < 2) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].serial != g_state.selected[index]) continue;
        // The remainder wraps the end round to the start: in a list of three, index 2 leads to 3 %
        // 3 = 0.
        g_state.selected[index] = list[(i + 1) % list.size()].serial;
        return true;
    }
    return SelectFirst(index);
}

bool SelectPreviousTarget(int32_t category) {
    if (category == -1) return false;
    const int32_t index = ListIndex(category);
    std::vector<TargetEntry>& list = g_state.lists[index];
    if (g_state.selected[index] == 0 || !SelectionIsValid(category)) return SelectFirst(index);
    if (list.size() < 2) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].serial != g_state.selected[index]) continue;
        // The size is added before 1 is taken away because the index is unsigned and would wrap
        // below zero. In a list of three, index 0 gives (0 + 3 - 1) % 3 = 2, the last entry.
        g_state.selected[index] = list[(i + list.size() - 1) % list.size()].serial;
        return true;
    }
    return SelectFirst(index);
}

const TargetEntry* SelectNearestTarget(int32_t category) {
    std::vector<TargetEntry>& list = GetTargetList(category);
    if (list.empty()) return nullptr;
    if (FindObjBySerial(list.front().serial) == nullptr) {
        RemoveFromTargetLists(list.front().serial, category);
        return nullptr;
    }
    // The whole list is searched, since refreshed distances can leave it out of order. The strict
    // comparison keeps the earlier of two equal entries.
    const TargetEntry* nearest = &list.front();
    for (const TargetEntry& entry : list)
        if (entry.distance < nearest->distance) nearest = &entry;
    return nearest;
}

void SelectTargetObject(CObj* object) {
    const CItem* item = ServerObject(object);
    if (item == nullptr || g_player == nullptr) return;
    const int32_t category = GetTargetCategory(object);
    if (category == -1) return;
    if (!IsInTargetList(item, category) && !item->IsPlayer()) return;
    ShowTargetHealthBar(item->serial);
    ShowSplat(item->serial);
    g_state.currentTarget = item->serial;
}

// Changes only the serial; the health bar and the splat stay as they are. Null, or an object
// without a serial, leaves no current target.
void SetCurrentTarget(const CObj* object) {
    const CItem* item = ServerObject(object);
    g_state.currentTarget = item != nullptr ? item->serial : 0;
}

void ClearCurrentTarget(uint32_t serial) {
    g_state.currentTarget = 0;
    DestroySplat();
    // The last target is recorded only while a health bar exists and a serial is given. Passing 0
    // therefore drops the current target and keeps the earlier last one.
    if (HasTargetHealthBar() && serial != 0) {
        g_state.lastTarget = serial;
        EmptyTargetHealthBar();
    }
}

// Forgets the last target too, so nothing is selected by itself when that object comes back into
// view.
void ClearTargetMarkers() {
    DestroyTargetHealthBar();
    DestroySplat();
    g_state.currentTarget = 0;
    g_state.lastTarget = 0;
}

void ClearTargetLists() {
    for (int32_t index = 0; index < kTargetCategoryCount; ++index) {
        g_state.selected[index] = 0;
        g_state.lists[index].clear();
    }
}

void ResetTargetSystem() {
    ClearTargetMarkers();
    ClearTargetLists();
    g_state.autoTargetPending = 0;
}

// Turning it off keeps the lists and selections; turning it on changes no state here and at most
// shows the message.
void SetTargetSystem(bool off, bool announce) {
    if (off) ClearTargetMarkers();
    if (announce) ShowClilocMessage(static_cast<int32_t>(off ? kSystemOff : kSystemOn));
}

void ShowClilocMessage(int32_t cliloc) {
    CWideString text;
    CliLocLookup(text, static_cast<uint32_t>(cliloc));
    ShowSystemMessageW(kMessageHue, kMessageFont, text.c_str(), GetLanguageCode());
}

void TargetCurrentTarget() {
    if (!IsTargetCursorActive() || g_state.currentTarget == 0) return;
    // If the serial no longer leads to an object, the cursor is left open and unanswered.
    if (CItem* target = FindObjBySerial(g_state.currentTarget)) AnswerTargetCursor(target);
}

void SetTargetAfterCastFlags() {
    // Starts at 1 because CountTargetWait takes 0 as "no wait" and would never count it up.
    g_state.targetWait = 1;
    g_state.autoTargetPending = 1;
}

int32_t GetTargetWait() { return g_state.targetWait; }
void SetTargetWait(int32_t ticks) { g_state.targetWait = ticks; }

void CountTargetWait() {
    if (g_state.targetWait == 0) return;
    // A wait that has passed its limit, or that a cursor answered, ends on this tick; the next one acts.
    if (g_state.targetWait > kTargetWaitLimit || IsTargetCursorActive()) {
        g_state.targetWait = 0;
    } else {
        ++g_state.targetWait;
    }
}

void ShowTargetCategoryMessage(int32_t category) {
    // The category is used as an array index below, so -1 and 5 show nothing.
    if (category < 0 || category >= kTargetCategoryCount) return;
    CWideString text;
    CliLocLookupWithArgs(text, kCategoryNames[category], kCategoryMessage, false, false);
    ShowSystemMessageW(kMessageHue, kMessageFont, text.c_str(), GetLanguageCode());
}

namespace {
/// Removes the entries of a list that the test says no longer belong.
template <typename Keep>
void Prune(int32_t category, Keep keep) {
    // The serials are collected first because RemoveFromTargetLists erases from the very list
    // being walked, which would invalidate the loop's iterators. Going through that method also
    // clears a selection or current target that names a removed entry.
    std::vector<uint32_t> gone;
    for (const TargetEntry& entry : GetTargetList(category))
        if (!keep(entry.serial)) gone.push_back(entry.serial);
    for (uint32_t serial : gone) RemoveFromTargetLists(serial, category);
}
}  // namespace

void RebuildPartyTargetList() {
    Prune(kParty, [](uint32_t serial) { return PartyHasMember(serial); });
}
void RebuildFollowerTargetList() {
    Prune(kFollower, [](uint32_t serial) { return IsInFollowerList(serial); });
}
void RebuildHostileTargetList() {
    Prune(kHostile, [](uint32_t serial) { return Contains(TargetHostileList(), serial); });
}

void TargetTick() {
    if (g_state.targetWait != 0) {
        // Without a current target there is nothing to answer with, so the request is dropped
        // while the wait itself runs on for CountTargetWait to end.
        if (g_state.currentTarget == 0) {
            g_state.autoTargetPending = 0;
        } else if (g_state.targetWait > kTargetWaitLimit || IsTargetCursorActive()) {
            g_state.targetWait = 0;
        }
        // Returns even when the wait has just been set to 0, so the answer comes at the earliest
        // on the next call.
        return;
    }
    if (g_state.currentTarget != 0) TargetCurrentTarget();
    // Cleared whether or not a cursor was there to answer, so one cast leads to one attempt at
    // most.
    g_state.autoTargetPending = 0;
}

uint32_t CurrentTargetSerial() { return g_state.currentTarget; }
