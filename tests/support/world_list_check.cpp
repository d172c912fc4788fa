// A consistency check of the world's object lists and cell grid.
#include "support/world_list_check.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "assets/legacy/allocation.h"
#include "assets/legacy/anim_data.h"
#include "net/facet_table.h"
#include "world/cell_grid.h"
#include "world/container.h"
#include "world/draw_item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace TestSupport {

namespace {

// Checks that the world's linked lists, parent links and cell grid agree with each other, and
// empties the world between tests. CheckWorldLists stops at the first fault and returns its text,
// or an empty string when all checks pass. It walks the object list first, because later steps
// rely on those links being sound, then the other lists, the optional grid and the player. Most
// lists go through WalkList, which takes the links and the per-member rule as callables. The limit
// here bounds walks that could otherwise circle forever.
constexpr size_t kWalkLimit = 1u << 22;

/// A walk over live objects that takes more steps than there are live objects has met one twice: a loop.
/// Counting needs no memory, and the walks run after every call of a fuzz input.
size_t LoopLimit() { return std::min(GetLiveObjectCount(), kWalkLimit); }

/// Walks a doubly linked list, checking every member and its back link; fails on a loop.
template <typename T, typename Next, typename Prev, typename Check>
bool WalkList(const char* name, T* head, T* tail, Next next, Prev prev, Check check, std::string& fault) {
    // Taken once, before the walk. With three live objects, a ring of three is reported at its
    // fourth step.
    const size_t limit = LoopLimit();
    size_t walked = 0;
    T* previous = nullptr;
    for (T* member = head; member != nullptr; member = next(member)) {
        // The description is made only for a fault.
        const auto where = [&] {
            std::ostringstream text;
            text << name << " member " << walked << " (" << static_cast<const void*>(member) << ")";
            return text.str();
        };
        // This comes before any link or flag of the member is read, so a dangling pointer is
        // reported instead of followed.
        if (!IsValidObject(member)) {
            fault = where() + " is not a live object";
            return false;
        }
        if (++walked > limit) {
            fault = where() + " closes a loop";
            return false;
        }
        // The first member must have a null back link, since nothing precedes it.
        if (prev(member) != previous) {
            fault = where() + " has a wrong back link";
            return false;
        }
        // The check writes only its reason into fault; the list name and position are then put in
        // front of it.
        if (!check(member, fault)) {
            fault = where() + ": " + fault;
            return false;
        }
        previous = member;
    }
    // After the walk, previous is the last member, or null for an empty list, so an empty list
    // needs a null tail.
    if (tail != previous && !(tail == nullptr && previous == nullptr)) {
        fault = std::string(name) + " tail is not its last member";
        return false;
    }
    return true;
}

// Looks downward from a container to its direct contents. The chain runs through groundNext and
// groundPrev, the same links the ground list uses, so a content can't be in both.
bool CheckContents(const CItem* item, std::string& fault) {
    if (!item->IsContainer()) return true;
    const CContainer* container = static_cast<const CContainer*>(item);
    const CObj* previous = nullptr;
    size_t walked = 0;
    for (const CObj* c = container->firstContent; c != nullptr; c = c->groundNext, ++walked) {
        if (!IsValidObject(c) || walked > kWalkLimit) {
            fault = "a content is not a live object";
            return false;
        }
        // IsDynamic is tested first because the parent field is read through a cast to CItem.
        if (!c->IsDynamic() || static_cast<const CItem*>(c)->parent != item) {
            fault = "a content does not name the container as its parent";
            return false;
        }
        // This also catches a loop: a member met again has a different predecessor from the one
        // its back link matched before.
        if (c->groundPrev != previous) {
            fault = "a content has a wrong back link";
            return false;
        }
        if (c->inGroundList != 0 || c->placed != 0) {
            fault = "a content lies on the ground";
            return false;
        }
        previous = c;
    }
    return true;
}

/// The parents above an item end without coming back to it or to any parent twice (a chain of live
/// objects longer than their number closes a ring).
bool CheckParentChain(const CItem* item, std::string& fault) {
    // With two live objects, A inside B inside A takes a third step and fails.
    const size_t limit = LoopLimit();
    size_t walked = 0;
    for (const CItem* up = item->parent; up != nullptr; up = up->parent) {
        if (!IsValidObject(up) || ++walked > limit) {
            fault = "its parent chain closes a ring or holds a dead object";
            return false;
        }
    }
    return true;
}

/// An item with a parent is in the parent's contents chain or on one of its equipment layers.
bool CheckHeldByParent(const CItem* item, std::string& fault) {
    // The upward counterpart of CheckContents: that one proves each content names its container,
    // this one that the named parent really lists the item. The caller has already established
    // that the parent is live.
    const CItem* parent = item->parent;
    if (parent == nullptr || !parent->IsContainer()) return true;
    if (parent->IsMobile()) {
        for (const CItem* worn : static_cast<const CMobile*>(parent)->equipment)
            if (worn == item) return true;
    }
    // A mobile's contents are searched too when no layer holds the item. The bound ends the search
    // if the chain loops.
    size_t walked = 0;
    for (const CObj* c = static_cast<const CContainer*>(parent)->firstContent;
         c != nullptr && walked <= kWalkLimit; c = c->groundNext, ++walked)
        if (c == item) return true;
    fault = "its parent neither holds nor wears it";
    return false;
}

/// The index by serial answers as the walk from the object list's head does (checked for small worlds).
bool CheckSerialIndex(std::string& fault) {
    // Each item costs a walk from the head, so the work grows with the square of the count: about
    // 131,000 steps at 512 items.
    constexpr size_t kMostObjectsChecked = 512;
    if (GetObjectListCount() > kMostObjectsChecked) return true;
    // This loop has no bound of its own; it relies on CheckWorldLists having walked the object
    // list without a fault.
    for (const CItem* item = ObjectListHead; item != nullptr; item = item->objectNext) {
        // The two answers are compared with each other, not with the item, so items sharing a
        // serial pass if both lookups pick the same one.
        if (FindObjBySerial(item->serial) != FindObjBySerialByWalk(item->serial)) {
            fault = "the index by serial disagrees with the walk of the object list";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string CheckWorldLists(Cells cells) {
    std::string fault;
    // The object list: live members that know they are members; parents that are live containers.
    size_t objects = 0;
    const bool objectsOk = WalkList(
        "object list", ObjectListHead, ObjectListTail, [](CItem* i) { return i->objectNext; },
        [](CItem* i) { return i->objectPrev; },
        [&](CItem* item, std::string& why) {
            ++objects;
            // Membership is recorded twice, in the item's own flag and in the set behind
            // IsInObjectList, and both must say yes.
            if (item->inObjectList == 0 || !IsInObjectList(item)) {
                why = "membership not recorded";
                return false;
            }
            // Must stay ahead of the chain and holder checks below, which read through the parent
            // pointer.
            if (item->parent != nullptr && (!IsValidObject(item->parent) || !item->parent->IsContainer() ||
                                            item->parent->inObjectList == 0)) {
                why = "its parent is not a live container of the object list";
                return false;
            }
            if (item->parent != nullptr && item->inGroundList != 0) {
                why = "held by a container and on the ground list";
                return false;
            }
            if (!CheckParentChain(item, why) || !CheckHeldByParent(item, why)) return false;
            // A detached item is exempt: it may have neither a parent nor a place on the ground
            // list.
            if (item->parent == nullptr && item->detached == 0 && item->inGroundList == 0) {
                why = "in the world without a parent but not on the ground list";
                return false;
            }
            // Covers one level only; a nested container has its own contents checked when the walk
            // reaches it.
            return CheckContents(item, why);
        },
        fault);
    if (!objectsOk) return fault;
    // Catches recorded members that the links no longer reach: five recorded but four walked is a
    // fault.
    if (objects != GetObjectListCount()) return "object list count differs from its membership set";
    if (!CheckSerialIndex(fault)) return fault;

    const bool groundOk = WalkList(
        "ground list", GroundListHead, GroundListTail, [](CObj* o) { return o->groundNext; },
        [](CObj* o) { return o->groundPrev; },
        [](CObj* o, std::string& why) {
            if (o->inGroundList == 0 || o->detached != 0) {
                why = "on the ground list but not attached to it";
                return false;
            }
            // The ground list also holds objects that are not items, so IsDynamic guards each
            // cast.
            if (o->IsDynamic() && static_cast<CItem*>(o)->parent != nullptr) {
                why = "on the ground list with a parent";
                return false;
            }
            if (o->IsDynamic() && static_cast<CItem*>(o)->inObjectList == 0) {
                why = "an item on the ground that is not in the object list";
                return false;
            }
            return true;
        },
        fault);
    if (!groundOk) return fault;

    // Builds the per-member rule for the three lists below, which differ only in their flag. The
    // inner lambda copies the member pointer because it outlives the outer call.
    const auto member = [](uint8_t CObj::*flag) {
        return [flag](CObj* o, std::string& why) {
            if (o->*flag == 0) {
                why = "membership byte clear";
                return false;
            }
            return true;
        };
    };
    if (!WalkList(
            "light list", LightSourceList, LightSourceListTail, [](CObj* o) { return o->lightNext; },
            [](CObj* o) { return o->lightPrev; }, member(&CObj::inLightList), fault))
        return fault;
    if (!WalkList(
            "foliage list", FoliageListHead, FoliageListTail, [](CObj* o) { return o->foliageNext; },
            [](CObj* o) { return o->foliagePrev; }, member(&CObj::inFoliageList), fault))
        return fault;
    if (!WalkList(
            "component list", ComponentListHead, ComponentListTail, [](CObj* o) { return o->componentNext; },
            [](CObj* o) { return o->componentPrev; }, member(&CObj::inComponentList), fault))
        return fault;
    // The tail is found by walking, as no stored one is used here. If a dead member stops this
    // loop early, WalkList reports that member before it compares tails.
    CMobile* mobileTail = nullptr;
    for (CMobile* m = MobileListHead; m != nullptr && IsValidObject(m); m = m->mobileNext)
        mobileTail = m;
    if (!WalkList(
            "mobile list", MobileListHead, mobileTail, [](CMobile* m) { return m->mobileNext; },
            [](CMobile* m) { return m->mobilePrev; },
            [](CMobile* m, std::string& why) {
                if (m->inMobileList == 0 || m->inObjectList == 0) {
                    why = "a listed mobile that is not a member";
                    return false;
                }
                return true;
            },
            fault))
        return fault;

    // Only forward links are followed here, so the step count is what ends a ring.
    size_t animated = 0;
    for (AnimatedItem* item = AnimatedItemList; item != nullptr; item = item->nextAnimatedItem) {
        if (!item->AnimIsValid() || !IsAnimatedItemLinked(item) || ++animated > kWalkLimit)
            return "animated-item list holds a dead or unlisted item";
    }

    // Any value other than Cells::Check skips the grid altogether, as the condition fails before
    // the first cell.
    for (int cell = 0; cells == Cells::Check && cell < kCellCount; ++cell) {
        const CDrawItem* previous = nullptr;
        size_t walked = 0;
        for (const CDrawItem* item = WorldCellGrid[cell]; item != nullptr;
             item = item->nextInCell, ++walked) {
            const auto where = [&] {
                return "cell " + std::to_string(cell) + " member " + std::to_string(walked);
            };
            if (!IsValidObject(item) || walked > kWalkLimit) return where() + " is not a live object";
            if (item->placed == 0) return where() + " is linked but not placed";
            if (item->prevInCell != previous) return where() + " has a wrong back link";
            // Cells can hold draw items that are not CObj, so the detached flag is read only after
            // IsObj.
            if (item->IsObj() && static_cast<const CObj*>(item)->detached != 0)
                return where() + " is a placed object that is detached";
            previous = item;
        }
    }
    // Having no player is valid; one that exists must be live and listed.
    if (g_player != nullptr && (!IsValidObject(g_player) || g_player->inObjectList == 0))
        return "the player is not a live member of the object list";
    return {};
}

// Clears the world and the player first, then drains what is still in the object list before the
// caches, grid and list state are reset.
void TearDownWorld() {
    ClearWorld();
    DeletePlayerObject();
    while (ObjectListHead != nullptr) {
        CItem* first = ObjectListHead;
        first->Release();
        // If the released item is still the head, it is unlinked by hand; otherwise the loop would
        // keep meeting it and never end.
        if (ObjectListHead == first) UnlinkObjectList(first);
    }
    ResetMapCaches();
    ResetCellGrid();
    ResetViewState();
    ResetWorldLists();
    // The boundary, the update range source and the current facet are separate from the lists, so
    // they are put back here to keep the next test from inheriting them.
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    StoreCurrentFacet(0);
}

}  // namespace TestSupport
