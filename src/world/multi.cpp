// Multis: component lists, the definition cache, placing and hueing.
#include "world/multi.h"

#include <algorithm>
#include <cstdlib>

#include "assets/definitions/multi_collection.h"
#include "render/frame_drawing.h"
#include "world/cut_away.h"
#include "world/item.h"
#include "world/multi_move.h"
#include "world/object_lists.h"
#include "world/world_objects.h"

namespace {

/// Definitions by multi number; entries stay until the program ends (or a test clears them).
std::map<uint32_t, std::shared_ptr<const KZMultiCollection>> g_definitions;

// Clears the node's pointer before letting the object go, so the node no longer leads to it. In a
// borrowed list the object stays linked and keeps its reference. The node itself is left for the
// caller to delete.
void ReleaseNodeObject(CMultiComponentList& list, MultiComponentNode* node) {
    CObj* object = node->object;
    node->object = nullptr;
    if (object == nullptr || list.borrowed) return;
    UnlinkComponentList(object);
    object->Release();
}

// Each neighbour is patched, or the list's end where there is no neighbour, so removing the sole
// node leaves both ends null. The node keeps its own links and is not freed.
void Unlink(CMultiComponentList& list, MultiComponentNode* node) {
    (node->prev != nullptr ? node->prev->next : list.first) = node->next;
    (node->next != nullptr ? node->next->prev : list.last) = node->prev;
}

/// A new component object: a plain pooled object with the graphic, hue 0, owned by the multi.
CObj* MakeComponentObject(CItem& multi, uint16_t graphic, uint16_t hue) {
    CObj* object = AllocStaticObj(graphic);
    object->graphic = graphic;
    object->artGraphic = RemapArtGraphic(graphic);
    // The hue is stored as given, because RemoveComponent matches on it; only the drawn hue is
    // computed.
    object->hue = hue;
    object->drawHue = ComputeDrawHue(graphic, hue);
    object->multiOwner = &multi;
    return object;
}

// The larger of the two axis distances, so diagonals count as one: dx -3 and dy 5 give 5.
int32_t ComponentDistance(int32_t dx, int32_t dy) { return std::max(std::abs(dx), std::abs(dy)); }

/// Destroys the item's list (releasing its objects unless borrowed) and redraws the view.
void DestroyList(CItem& item) {
    if (item.multiComponents == nullptr) return;
    CMultiComponentList* list = item.multiComponents;
    // The item lets go of the list before the delete, whose destructor releases the objects; code
    // reached from those releases finds no half-destroyed list on the item.
    item.multiComponents = nullptr;
    delete list;
    InvalidateWorldView();
}

}  // namespace

CMultiComponentList::~CMultiComponentList() { ClearComponents(*this); }

// Appends at the tail, so list order is the order of adding. The node starts as shown. The radius
// is left to the caller, since only the list links are handled here.
MultiComponentNode* AddComponent(CMultiComponentList& list, CItem* multi, CObj* object, int16_t dx, int16_t dy,
                                 int16_t dz) {
    object->SetObjFlag1();
    object->multiOwner = multi;
    auto* node = new MultiComponentNode{object, dx, dy, dz, 1, nullptr, list.last};
    (list.last != nullptr ? list.last->next : list.first) = node;
    list.last = node;
    LinkComponentList(object);
    return node;
}

// The item must already have a component list: it is dereferenced unchecked. The radius only grows
// here, so a component nearer than the farthest one leaves it unchanged.
MultiComponentNode* AddComponentObject(CItem& multi, uint16_t graphic, uint16_t hue, int16_t dx, int16_t dy,
                                       int16_t dz) {
    CMultiComponentList& list = *multi.multiComponents;
    MultiComponentNode* node = AddComponent(list, &multi, MakeComponentObject(multi, graphic, hue), dx, dy, dz);
    list.radius = std::max(list.radius, ComponentDistance(dx, dy));
    return node;
}

bool RemoveComponent(CMultiComponentList& list, uint16_t graphic, uint16_t hue, int16_t dx, int16_t dy, int16_t dz) {
    for (MultiComponentNode* node = list.first; node != nullptr; node = node->next) {
        if (node->dx != dx || node->dy != dy || node->dz != dz || node->object == nullptr) continue;
        // The hue compared is the object's present one, so after SetMultiHue a shown component is
        // found only under the new hue.
        if (node->object->graphic != graphic || node->object->hue != hue) continue;
        Unlink(list, node);
        ReleaseNodeObject(list, node);
        delete node;
        // Only the first match goes, even if duplicates exist; returning at once also keeps the
        // loop from reading the deleted node.
        return true;
    }
    return false;
}

void RemoveComponentsAt(CMultiComponentList& list, int16_t dx, int16_t dy, int16_t dz) {
    for (MultiComponentNode* node = list.first; node != nullptr;) {
        // The successor is saved first because the node may be deleted below. Unlike
        // RemoveComponent, this takes every node at the offset, including one without an object.
        MultiComponentNode* next = node->next;
        if (node->dx == dx && node->dy == dy && node->dz == dz) {
            Unlink(list, node);
            ReleaseNodeObject(list, node);
            delete node;
        }
        node = next;
    }
}

// Returns the first match in list order, whatever its hue. The list still owns the node, so the
// pointer is good only until that component is removed or the list cleared.
MultiComponentNode* FindComponent(CMultiComponentList& list, int16_t dx, int16_t dy, int16_t dz, uint16_t graphic) {
    for (MultiComponentNode* node = list.first; node != nullptr; node = node->next) {
        if (node->dx == dx && node->dy == dy && node->dz == dz && node->object != nullptr &&
            node->object->graphic == graphic)
            return node;
    }
    return nullptr;
}

void ClearComponents(CMultiComponentList& list) {
    MultiComponentNode* node = list.first;
    // The list is emptied before the first release, so the nodes being freed can no longer be
    // reached through it.
    list.first = list.last = nullptr;
    while (node != nullptr) {
        MultiComponentNode* next = node->next;
        ReleaseNodeObject(list, node);
        delete node;
        node = next;
    }
    // No 16-bit multi number equals -1, so the next SetMulti destroys this emptied list and builds
    // a new one.
    list.multiNumber = -1;
    list.needsPlacing = 0;
}

// Walks the whole list, so the cost grows with its length. The multi item itself is not a node and
// is not counted.
int32_t CountComponents(const CMultiComponentList& list) {
    int32_t count = 0;
    for (const MultiComponentNode* node = list.first; node != nullptr; node = node->next) ++count;
    return count;
}

// ---- Definitions ----

std::shared_ptr<const KZMultiCollection> GetMultiDefinition(uint32_t multiNumber) {
    if (const auto it = g_definitions.find(multiNumber); it != g_definitions.end()) return it->second;
    std::shared_ptr<const KZMultiCollection> definition = GetMultiCollection(multiNumber);
    // A failed lookup is not cached, so the next call asks the collection again.
    if (definition == nullptr) return nullptr;
    g_definitions.emplace(multiNumber, definition);
    return definition;
}

void AddMultiDefinition(uint32_t multiNumber, std::shared_ptr<const KZMultiCollection> definition) {
    // Replaces an entry already cached under the number. A build still holding the old definition
    // keeps it alive through its shared pointer.
    g_definitions[multiNumber] = std::move(definition);
}

void ClearMultiDefinitions() { g_definitions.clear(); }

bool BuildMultiFromDefinition(uint32_t multiNumber, CItem& item) {
    // 1. The definition.
    const std::shared_ptr<const KZMultiCollection> definition = GetMultiDefinition(multiNumber);
    // Tested before the old list is destroyed, so an unknown number leaves the item and its
    // components as they were.
    if (definition == nullptr) return false;
    // 2. A new list in place of the old.
    DestroyList(item);
    auto* list = new CMultiComponentList(&item, static_cast<int32_t>(multiNumber));
    item.multiComponents = list;
    // 3. Component 0 is the item; every further one whose value (byte A) is 0 gets an object, hidden from
    // re-hueing when its flag (byte B) is set. A component that cannot be read keeps the previous one's
    // graphic and decisions and lies at the multi's own position.
    uint16_t graphic = 0;
    uint16_t value = 0;
    bool hidden = false;
    for (uint32_t i = 0; i < definition->componentCount; ++i) {
        int32_t position[3] = {0, 0, 0};
        // Reads go into copies, so whatever a failed read leaves in them is dropped. For example,
        // if component 4 has value 1 and component 5 cannot be read, 5 inherits the 1 and is
        // skipped too.
        uint16_t readGraphic = graphic;
        uint16_t readValue = value;
        bool readHidden = hidden;
        if (definition->GetComponent(i, readGraphic, position, readValue, readHidden, nullptr)) {
            graphic = readGraphic;
            value = readValue;
            hidden = readHidden;
        } else {
            position[0] = position[1] = position[2] = 0;
        }
        if (i == 0) {
            item.graphic = graphic;
            item.artGraphic = RemapArtGraphic(graphic);
            // Building resets the item's hue to 0; a caller that wants another must set it
            // afterwards.
            item.hue = item.drawHue = 0;
            item.multiOwner = &item;
            continue;
        }
        if (value != 0) continue;
        CObj* object = MakeComponentObject(item, graphic, 0);
        MultiComponentNode* node = AddComponent(*list, &item, object, static_cast<int16_t>(position[0]),
                                                static_cast<int16_t>(position[1]), static_cast<int16_t>(position[2]));
        node->shown = hidden ? 0 : 1;
        list->radius = std::max(list->radius, ComponentDistance(position[0], position[1]));
    }
    // 4. Built, not placed yet.
    list->needsPlacing = 0;
    return true;
}

// An existing list is accepted whatever its number; SetMulti therefore drops a list of another
// number before calling this.
bool EnsureMultiComponents(CItem& item, uint32_t multiNumber) {
    if (item.multiComponents == nullptr) BuildMultiFromDefinition(multiNumber, item);
    return item.multiComponents != nullptr;
}

void SetMulti(CItem& item, int32_t x, int32_t y, int32_t z, uint16_t multiNumber) {
    // A movement under way for this serial ends first, even when the multi turns out to be in
    // place already.
    GetMultiMoveManager().Stop(item.serial);
    if (item.multiComponents != nullptr && item.multiComponents->multiNumber != multiNumber) DestroyList(item);
    if (!EnsureMultiComponents(item, multiNumber)) {
        item.MoveToInWorld(x, y, z);
        return;
    }
    // Despite its name, a nonzero needsPlacing means the components have been placed. Repeating
    // the same number and position on a placed multi therefore skips the work, while a freshly
    // built list, at 0, always goes through.
    if (item.multiComponents->needsPlacing == 0 || item.detached != 0 || item.x != x || item.y != y || item.z != z) {
        item.MoveToInWorld(x, y, z);
        PlaceComponents(item, x, y, z);
    }
}

void SetMultiHue(CItem& item, uint16_t hue) {
    if (item.multiComponents == nullptr) return;
    for (MultiComponentNode* node = item.multiComponents->first; node != nullptr; node = node->next) {
        // Components hidden by their definition flag keep their hue. The item's own hue is not
        // touched either.
        if (node->shown == 0 || node->object == nullptr) continue;
        CObj& object = *node->object;
        object.hue = object.drawHue = hue;
        // Moving the object to its own position files it again with the new hue.
        object.MoveToInWorld(object.x, object.y, object.z);
    }
    InvalidateWorldView();
}

void PlaceComponents(CItem& item, int32_t x, int32_t y, int32_t z) {
    CMultiComponentList* list = item.multiComponents;
    if (list == nullptr) return;
    // The area starts from the multi's own tile, so it is covered even when all components lie to
    // one side: x 100 with dx from 2 to 5 gives 100 to 105.
    int32_t minX = x;
    int32_t minY = y;
    int32_t maxX = x;
    int32_t maxY = y;
    for (MultiComponentNode* node = list->first; node != nullptr; node = node->next) {
        CObj* object = node->object;
        if (object == nullptr) continue;
        object->extraDrawOffsetX = item.extraDrawOffsetX;
        object->extraDrawOffsetY = item.extraDrawOffsetY;
        // An object still in the world is taken out at its old position before it gets the new
        // one.
        if (object->detached == 0) object->RemoveFromWorld();
        const int32_t cx = x + node->dx;
        const int32_t cy = y + node->dy;
        object->MoveTo(cx, cy, z + node->dz);
        minX = std::min(minX, cx);
        minY = std::min(minY, cy);
        maxX = std::max(maxX, cx);
        maxY = std::max(maxY, cy);
    }
    // Areas are kept by serial, so an item with serial 0 registers none.
    if (item.serial != 0) GetMultiMoveManager().SetArea(item.serial, minX, minY, maxX, maxY);
    list->needsPlacing = 1;
    InvalidateWorldView();
    UpdateRoofHeight();
}

// Moves only the new object, sparing the others a refiling. The node must already be in the item's
// list, or the area computed below would miss it, and the other components must already stand at
// the item's position.
void PlaceAddedComponent(CItem& item, MultiComponentNode& added) {
    CMultiComponentList* list = item.multiComponents;
    if (list == nullptr || added.object == nullptr) return;
    CObj* object = added.object;
    object->extraDrawOffsetX = item.extraDrawOffsetX;
    object->extraDrawOffsetY = item.extraDrawOffsetY;
    if (object->detached == 0) object->RemoveFromWorld();
    object->MoveTo(item.x + added.dx, item.y + added.dy, item.z + added.dz);
    // The covered area as `PlaceComponents` gives it, from the offsets alone.
    int32_t minX = item.x;
    int32_t minY = item.y;
    int32_t maxX = item.x;
    int32_t maxY = item.y;
    for (const MultiComponentNode* node = list->first; node != nullptr; node = node->next) {
        if (node->object == nullptr) continue;
        minX = std::min(minX, item.x + node->dx);
        minY = std::min(minY, item.y + node->dy);
        maxX = std::max(maxX, item.x + node->dx);
        maxY = std::max(maxY, item.y + node->dy);
    }
    if (item.serial != 0) GetMultiMoveManager().SetArea(item.serial, minX, minY, maxX, maxY);
    list->needsPlacing = 1;
    InvalidateWorldView();
    UpdateRoofHeight();
}

void BuildMultiFromDesign(CItem& item, const DesignEntry* entries, uint32_t count) {
    // Read before the old list is destroyed. Keeping the number lets a later SetMulti with that
    // number keep the design instead of rebuilding from the definition.
    const int32_t number = item.multiComponents != nullptr ? item.multiComponents->multiNumber : -1;
    DestroyList(item);
    auto* list = new CMultiComponentList(&item, number);
    item.multiComponents = list;
    for (uint32_t i = 0; i < count; ++i) {
        const DesignEntry& entry = entries[i];
        // Entry 0 describes the item itself: its offsets are ignored and it gets no node, so 10
        // entries make 9 components.
        if (i == 0) {
            item.graphic = entry.graphic;
            item.artGraphic = RemapArtGraphic(entry.graphic);
            item.hue = entry.hue;
            item.drawHue = ComputeDrawHue(entry.graphic, entry.hue);
            continue;
        }
        CObj* object = MakeComponentObject(item, entry.graphic, entry.hue);
        AddComponent(*list, &item, object, entry.dx, entry.dy, entry.dz);
        list->radius = std::max(list->radius, ComponentDistance(entry.dx, entry.dy));
    }
    list->needsPlacing = 0;
    item.MoveToInWorld(item.x, item.y, item.z);
    PlaceComponents(item, item.x, item.y, item.z);
}

// Uses the item's current coordinates, so it must be called after the item has moved.
void MoveComponentsWithItem(CItem& item) {
    if (item.multiComponents != nullptr) PlaceComponents(item, item.x, item.y, item.z);
}

// ---- The calls of the world's objects ----

void ReleaseMultiComponents(CItem& item) {
    // Movement is stopped only when the list names this item as its owner, and while the list
    // still exists.
    if (item.multiComponents != nullptr && item.multiComponents->owner == &item) {
        GetMultiMoveManager().Stop(item.serial);
    }
    DestroyList(item);
}

void BorrowMultiComponents(CItem& item) {
    // From here on, destroying the list frees its nodes but neither unlinks nor releases the
    // objects.
    if (item.multiComponents != nullptr) item.multiComponents->borrowed = true;
}

bool IsMultiLoadedAs(const CItem& item, uint16_t multiNumber, uint16_t hue) {
    const CMultiComponentList* list = item.multiComponents;
    // The number alone is not enough: a list built but not yet placed answers false. The requested
    // hue is normalised before it is compared with the item's stored one.
    return list != nullptr && list->multiNumber == multiNumber && list->needsPlacing != 0 &&
           item.hue == NormalizeHue(hue);
}

int32_t MultiRangeRadius(const CItem& item) {
    // The farthest component distance recorded, in tiles from the item; without a list the item
    // counts as a single point.
    return item.multiComponents != nullptr ? item.multiComponents->radius : 0;
}
