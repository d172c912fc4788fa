// The world's object lists, lookup by serial, the death table and the pending overhead texts.
#include "world/object_lists.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "world/item.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

// Program lifetime: the lists of the world session.
CItem* ObjectListHead = nullptr;
CItem* ObjectListTail = nullptr;
CObj* GroundListHead = nullptr;
CObj* GroundListTail = nullptr;
CObj* LightSourceList = nullptr;
CObj* LightSourceListTail = nullptr;
CObj* FoliageListHead = nullptr;
CObj* FoliageListTail = nullptr;
CObj* ComponentListHead = nullptr;
CObj* ComponentListTail = nullptr;
CMobile* MobileListHead = nullptr;
CPreviewObj* PreviewListHead = nullptr;

namespace {

// Created on first use and never destroyed, so that objects released while the program ends still find it.
std::unordered_set<const void*>& ObjectListMembers() {
    // Keyed by address alone, so a pointer can be checked here without being followed. The set
    // changes together with each item's inObjectList byte.
    static auto* members = new std::unordered_set<const void*>();
    return *members;
}

/// The members of the object list by serial: how many share it and the one nearest the head. New members
/// go to the head and members never move, so the newest member with a serial is the one the walk finds.
struct SerialIndexEntry {
    // The member that a walk from ObjectListHead would meet first; it must point to a linked item
    // for as long as the entry exists.
    CItem* headMost = nullptr;
    uint32_t count = 0;
};
// An entry exists only while at least one member has its serial. Lookups rely on this and return
// headMost without testing the count.
std::unordered_map<uint32_t, SerialIndexEntry>& SerialIndex() {
    static auto* index = new std::unordered_map<uint32_t, SerialIndexEntry>();
    return *index;
}

/// The first member from the head with the serial, passing over one member.
CItem* WalkForSerial(uint32_t serial, const CItem* except) {
    // Costs a walk of the whole list when nothing matches, which is why lookups go through the
    // index and this runs only when a shared serial loses its front member.
    for (CItem* item = ObjectListHead; item != nullptr; item = item->objectNext)
        if (item->serial == serial && item != except) return item;
    return nullptr;
}

/// Takes a member out of its serial's entry (it may still be in the list).
void UnindexSerial(CItem* item) {
    // Looks up by the serial the item has now, so it must run before that serial is overwritten.
    auto found = SerialIndex().find(item->serial);
    // After ResetWorldLists the index is empty while an item's membership byte may still be set;
    // unlinking such an item ends here.
    if (found == SerialIndex().end()) return;
    SerialIndexEntry& entry = found->second;
    if (--entry.count == 0) {
        SerialIndex().erase(found);
        return;
    }
    // Only the loss of the front member needs a walk. Say A and B share serial 7 with A nearer the
    // head: removing A drops the count from 2 to 1 and the walk finds B. A has to be passed over
    // because SetItemSerial calls this while A is still linked under its old serial.
    if (entry.headMost == item) entry.headMost = WalkForSerial(item->serial, item);
}

/// Enters a member that sits at the list's head (true) or anywhere in it.
void IndexSerial(CItem* item, bool atHead) {
    // The subscript creates an entry with count 0 for a new serial, so a count of 1 after the
    // increment means this item is the sole holder and needs no comparison.
    SerialIndexEntry& entry = SerialIndex()[item->serial];
    ++entry.count;
    if (entry.count == 1 || atHead) {
        entry.headMost = item;
        return;
    }
    // Another member has the serial: whichever comes first from the head answers.
    for (CItem* walk = ObjectListHead; walk != nullptr; walk = walk->objectNext) {
        // Both candidates are linked, so the first one met decides. If the list runs C, A, B with
        // A as headMost, entering C under the same serial makes C the answer, while entering B
        // leaves A.
        if (walk == item || walk == entry.headMost) {
            entry.headMost = walk;
            return;
        }
    }
}

std::vector<DeathRecord> g_deathTable;
std::vector<PendingOverheadText> g_pendingTexts;

/// Unlinks a member of a doubly linked list given its links, head and tail.
template <typename T, typename NextOf, typename PrevOf>
void UnlinkFrom(T* object, T*& head, T*& tail, NextOf next, PrevOf prev) {
    // Both neighbours are read before anything is written, since the object's own links are
    // cleared at the end.
    T* after = next(object);
    T* before = prev(object);
    // Without a predecessor the head moves only if it really is this object, so an object that the
    // list no longer starts with cannot overwrite it. The tail below follows the same rule.
    if (before != nullptr)
        next(before) = after;
    else if (head == object)
        head = after;
    if (after != nullptr)
        prev(after) = before;
    else if (tail == object)
        tail = before;
    next(object) = nullptr;
    prev(object) = nullptr;
}

// The tail changes only when the list was empty; after that, new members push the older ones
// towards it.
template <typename T, typename NextOf, typename PrevOf>
void LinkAtHead(T* object, T*& head, T*& tail, NextOf next, PrevOf prev) {
    prev(object) = nullptr;
    next(object) = head;
    if (head != nullptr) prev(head) = object;
    head = object;
    if (tail == nullptr) tail = object;
}

// These accessors return references to the link fields, so the two templates can both read and
// assign through them, and one pair of templates serves every kind of link.
CObj*& GroundNext(CObj* o) { return o->groundNext; }
CObj*& GroundPrev(CObj* o) { return o->groundPrev; }
CObj*& LightNext(CObj* o) { return o->lightNext; }
CObj*& LightPrev(CObj* o) { return o->lightPrev; }
CObj*& FoliageNext(CObj* o) { return o->foliageNext; }
CObj*& FoliagePrev(CObj* o) { return o->foliagePrev; }
CObj*& ComponentNext(CObj* o) { return o->componentNext; }
CObj*& ComponentPrev(CObj* o) { return o->componentPrev; }
CItem*& ObjectNext(CItem* o) { return o->objectNext; }
CItem*& ObjectPrev(CItem* o) { return o->objectPrev; }
CMobile*& MobileNext(CMobile* o) { return o->mobileNext; }
CMobile*& MobilePrev(CMobile* o) { return o->mobilePrev; }

}  // namespace

// The objects keep their links and membership bytes, and a Link call skips an object whose byte is
// still set. The death table and the pending texts are not touched here.
void ResetWorldLists() {
    ObjectListHead = ObjectListTail = nullptr;
    GroundListHead = GroundListTail = nullptr;
    LightSourceList = LightSourceListTail = nullptr;
    FoliageListHead = FoliageListTail = nullptr;
    ComponentListHead = ComponentListTail = nullptr;
    MobileListHead = nullptr;
    PreviewListHead = nullptr;
    ObjectListMembers().clear();
    SerialIndex().clear();
}

void LinkObjectList(CItem* item) {
    if (item == nullptr || item->inObjectList != 0) return;
    LinkAtHead(item, ObjectListHead, ObjectListTail, ObjectNext, ObjectPrev);
    item->inObjectList = 1;
    ObjectListMembers().insert(item);
    // Must follow LinkAtHead: passing true claims that the item is now in front of every other
    // member, which lets the index skip its walk.
    IndexSerial(item, true);
}

void UnlinkObjectList(CItem* item) {
    if (item == nullptr || item->inObjectList == 0) return;
    UnlinkFrom(item, ObjectListHead, ObjectListTail, ObjectNext, ObjectPrev);
    item->inObjectList = 0;
    ObjectListMembers().erase(item);
    // The item's serial is still unchanged at this point, so its entry can be found. The item is
    // already out of the list, so a walk for a successor sees only the remaining members.
    UnindexSerial(item);
}

bool IsInObjectList(const void* item) { return ObjectListMembers().count(item) != 0; }

size_t GetObjectListCount() { return ObjectListMembers().size(); }

// Appending keeps the ground list in the order of placement, oldest first, unlike the lists that
// use LinkAtHead.
void LinkGroundList(CObj* object) {
    if (object == nullptr || object->inGroundList != 0) return;
    object->groundNext = nullptr;
    object->groundPrev = GroundListTail;
    if (GroundListTail != nullptr) GroundListTail->groundNext = object;
    GroundListTail = object;
    if (GroundListHead == nullptr) GroundListHead = object;
    object->inGroundList = 1;
}

void UnlinkGroundList(CObj* object) {
    if (object == nullptr || object->inGroundList == 0) return;
    UnlinkFrom(object, GroundListHead, GroundListTail, GroundNext, GroundPrev);
    object->inGroundList = 0;
}

void LinkLightList(CObj* object) {
    if (object == nullptr || object->inLightList != 0) return;
    LinkAtHead(object, LightSourceList, LightSourceListTail, LightNext, LightPrev);
    object->inLightList = 1;
}

void UnlinkLightList(CObj* object) {
    if (object == nullptr || object->inLightList == 0) return;
    UnlinkFrom(object, LightSourceList, LightSourceListTail, LightNext, LightPrev);
    object->inLightList = 0;
}

void LinkFoliageList(CObj* object) {
    if (object == nullptr || object->inFoliageList != 0) return;
    LinkAtHead(object, FoliageListHead, FoliageListTail, FoliageNext, FoliagePrev);
    object->inFoliageList = 1;
}

void UnlinkFoliageList(CObj* object) {
    if (object == nullptr || object->inFoliageList == 0) return;
    UnlinkFrom(object, FoliageListHead, FoliageListTail, FoliageNext, FoliagePrev);
    object->inFoliageList = 0;
}

void LinkComponentList(CObj* object) {
    if (object == nullptr || object->inComponentList != 0) return;
    LinkAtHead(object, ComponentListHead, ComponentListTail, ComponentNext, ComponentPrev);
    object->inComponentList = 1;
}

void UnlinkComponentList(CObj* object) {
    if (object == nullptr || object->inComponentList == 0) return;
    UnlinkFrom(object, ComponentListHead, ComponentListTail, ComponentNext, ComponentPrev);
    object->inComponentList = 0;
}

void LinkMobileList(CMobile* mobile) {
    if (mobile == nullptr || mobile->inMobileList != 0) return;
    CMobile* tail = nullptr;  // the mobile list keeps no tail
    LinkAtHead(mobile, MobileListHead, tail, MobileNext, MobilePrev);
    mobile->inMobileList = 1;
}

void UnlinkMobileList(CMobile* mobile) {
    if (mobile == nullptr || mobile->inMobileList == 0) return;
    // Stays null, so when the last mobile leaves, the template's tail test fails and only the head
    // and the neighbours' links change.
    CMobile* tail = nullptr;
    UnlinkFrom(mobile, MobileListHead, tail, MobileNext, MobilePrev);
    mobile->inMobileList = 0;
}

CItem* FindObjBySerial(uint32_t serial) {
    // The player is tested first, so it is found even when it is not in the object list, and it
    // wins over a member with the same serial.
    if (g_player != nullptr && g_player->serial == serial) return g_player;
    const auto found = SerialIndex().find(serial);
    return found != SerialIndex().end() ? found->second.headMost : nullptr;
}

CMobile* FindMobileBySerial(uint32_t serial) {
    // Serial 0 is refused here because FindObjBySerial would search for it like any other value
    // and could return an object that has no serial yet.
    CItem* object = serial != 0 ? FindObjBySerial(serial) : nullptr;
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

CItem* FindObjBySerialByWalk(uint32_t serial) {
    if (g_player != nullptr && g_player->serial == serial) return g_player;
    return WalkForSerial(serial, nullptr);
}

void SetItemSerial(CItem* item, uint32_t serial) {
    if (item == nullptr || item->serial == serial) return;
    if (item->inObjectList == 0) {
        item->serial = serial;
        return;
    }
    // The order matters: leave the old entry, change the serial, then enter the new one. The item
    // keeps its place in the list, so it is not entered as the head, and IndexSerial compares
    // positions if another member already has the new serial.
    UnindexSerial(item);
    item->serial = serial;
    IndexSerial(item, false);
}

void RebuildLightAndAnimatedLists() {
    // The head is read anew each round and the loop ends because unlinking moves it on, which
    // requires every member's inLightList byte to be set.
    while (LightSourceList != nullptr) {
        CObj* object = LightSourceList;
        UnlinkLightList(object);
        AddLightDirtyRect(*object);
    }
    while (AnimatedItemList != nullptr)
        UnlinkAnimatedItem(AnimatedItemList);
    // Linking into the light list leaves groundNext alone, so the walk can go on from the same
    // object.
    for (CObj* object = GroundListHead; object != nullptr; object = object->groundNext) {
        if ((GetItemTileDataFlags(object->graphic) & kTileFlagAnimated) != 0) LinkAnimatedItem(object);
        if (object->IsLightSource() && object->inLightList == 0) {
            LinkLightList(object);
            AddLightDirtyRect(*object);
        }
    }
}

void AddDeathRecord(const DeathRecord& record) {
    // The first record for a corpse stays: a second one with the same corpse serial is dropped
    // even if its mobile serial differs.
    for (const DeathRecord& existing : g_deathTable)
        if (existing.corpseSerial == record.corpseSerial) return;
    g_deathTable.push_back(record);
}

bool IsInDeathTable(uint32_t corpseSerial, uint32_t mobileSerial) {
    // One matching serial is enough, and zero is compared like any other value, unlike in
    // RemoveDeathRecords.
    return std::any_of(g_deathTable.begin(), g_deathTable.end(), [&](const DeathRecord& r) {
        return r.corpseSerial == corpseSerial || r.mobileSerial == mobileSerial;
    });
}

CItem* FindCorpseOfDead(uint32_t mobileSerial) {
    // Only the first record with the mobile serial counts. If its corpse is not a known object the
    // result is null, and later records are not tried.
    for (const DeathRecord& record : g_deathTable)
        if (record.mobileSerial == mobileSerial) return FindObjBySerial(record.corpseSerial);
    return nullptr;
}

void RemoveDeathRecords(uint32_t corpseSerial, uint32_t mobileSerial) {
    // A zero argument matches nothing, so a caller can remove by one serial alone, and two zeros
    // remove no record.
    std::erase_if(g_deathTable, [&](const DeathRecord& r) {
        return (corpseSerial != 0 && r.corpseSerial == corpseSerial) ||
               (mobileSerial != 0 && r.mobileSerial == mobileSerial);
    });
}

const std::vector<DeathRecord>& GetDeathTable() { return g_deathTable; }
void ClearDeathTable() { g_deathTable.clear(); }

void AddPendingOverheadText(const PendingOverheadText& text) { g_pendingTexts.push_back(text); }

void ShowPendingOverheadTexts(CItem& object) {
    // Taken out first: showing a text may keep another one for later.
    std::vector<PendingOverheadText> mine;
    // The predicate copies each match as it removes it, so the texts are shown in the order they
    // were added.
    std::erase_if(g_pendingTexts, [&](const PendingOverheadText& text) {
        if (text.serial != object.serial) return false;
        mine.push_back(text);
        return true;
    });
    // Each text wrote its journal line when it first appeared: shown again, it writes none.
    const WorldBoundary& boundary = GetWorldBoundary();
    // The previous mute state is kept and put back afterwards, so a journal that was already muted
    // stays muted.
    const bool wasMuted = boundary.muteJournal(true);
    for (const PendingOverheadText& text : mine)
        boundary.showOverheadText(object, text);
    boundary.muteJournal(wasMuted);
}

void AgePendingOverheadTexts(uint8_t maxAge) {
    // The age grows before the test: with a maxAge of 5, a text added at age 0 survives four calls
    // and is dropped by the fifth.
    std::erase_if(g_pendingTexts, [&](PendingOverheadText& text) { return ++text.age >= maxAge; });
}

size_t GetPendingOverheadTextCount() { return g_pendingTexts.size(); }
void ClearPendingOverheadTexts() { g_pendingTexts.clear(); }
