// Multis: the component list of a multi item (a house, a boat), built from the multi definition or from a
// house design, placed and moved with the item.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "world/fwd.h"

class KZMultiCollection;

/// One component: its object and its offsets from the multi's position. A node whose `shown` is 0 keeps
/// its hue when the multi is re-hued.
struct MultiComponentNode {
    CObj* object = nullptr;
    int16_t dx = 0;
    int16_t dy = 0;
    int16_t dz = 0;
    int32_t shown = 1;
    MultiComponentNode* next = nullptr;
    MultiComponentNode* prev = nullptr;
};

/// The component list a multi item owns (`CItem::multiComponents`). Its component objects are plain
/// objects from the static pool, marked as multi components (object flag bit 0) and linked into the
/// world's multi-component list; clearing the list releases them unless the list is borrowed (the world
/// is being cleared and releases them itself). Main thread only.
class CMultiComponentList {
public:
    explicit CMultiComponentList(CItem* ownerItem, int32_t number) : owner(ownerItem), multiNumber(number) {}
    ~CMultiComponentList();
    CMultiComponentList(const CMultiComponentList&) = delete;
    CMultiComponentList& operator=(const CMultiComponentList&) = delete;

    MultiComponentNode* first = nullptr;
    MultiComponentNode* last = nullptr;
    CItem* owner = nullptr;
    int32_t multiNumber = -1;
    bool borrowed = false;
    int32_t radius = 0;
    /// 0 until the components have been placed at a position.
    int32_t needsPlacing = 0;
};

/// Marks the object a multi component of the multi, adds a shown node after the last one and links the
/// object into the world's multi-component list.
MultiComponentNode* AddComponent(CMultiComponentList& list, CItem* multi, CObj* object, int16_t dx, int16_t dy,
                                 int16_t dz);
/// Makes a component object of the graphic and hue for the multi and adds it at the offsets (a house
/// design's piece added while it is being designed).
MultiComponentNode* AddComponentObject(CItem& multi, uint16_t graphic, uint16_t hue, int16_t dx, int16_t dy,
                                       int16_t dz);
/// Removes and releases the first node at the offset whose object has the graphic and hue; false for none.
bool RemoveComponent(CMultiComponentList& list, uint16_t graphic, uint16_t hue, int16_t dx, int16_t dy, int16_t dz);
/// Removes and releases every node at the offset.
void RemoveComponentsAt(CMultiComponentList& list, int16_t dx, int16_t dy, int16_t dz);
/// The first node at the offset whose object has the graphic, or null.
MultiComponentNode* FindComponent(CMultiComponentList& list, int16_t dx, int16_t dy, int16_t dz, uint16_t graphic);
/// Releases every node (and its object unless borrowed); the multi number becomes -1, needs placing 0.
void ClearComponents(CMultiComponentList& list);
/// The number of nodes.
int32_t CountComponents(const CMultiComponentList& list);

/// The definition of a multi number: the cached one, else the asset, entered in the cache. Null when the
/// asset does not exist.
std::shared_ptr<const KZMultiCollection> GetMultiDefinition(uint32_t multiNumber);
/// Serves tests: enters a definition of their own in the cache (in play the asset manager's multi
/// collections fill it on first use).
void AddMultiDefinition(uint32_t multiNumber, std::shared_ptr<const KZMultiCollection> definition);
/// Forgets every cached definition.
void ClearMultiDefinitions();

/// Builds the item's list from the definition (component 0 is the item itself); false without one.
bool BuildMultiFromDefinition(uint32_t multiNumber, CItem& item);
/// Builds the list from the definition when the item has none; true when it has one afterwards.
bool EnsureMultiComponents(CItem& item, uint32_t multiNumber);
/// `SetMulti`: the item shows multi `multiNumber` at the position, its components placed around it.
void SetMulti(CItem& item, int32_t x, int32_t y, int32_t z, uint16_t multiNumber);
/// Every shown component takes the hue and is placed again; the view is redrawn.
void SetMultiHue(CItem& item, uint16_t hue);
/// Places each component at the position plus its offsets and hands the covered area to the multi-move
/// manager; the list counts as placed.
void PlaceComponents(CItem& item, int32_t x, int32_t y, int32_t z);
/// `PlaceComponents` for a list in which only one component is new: that one is placed where the item
/// stands (the others already are), with the same covered area, redraw and roof refresh.
void PlaceAddedComponent(CItem& item, MultiComponentNode& added);
/// One design entry: graphic, hue and offsets.
struct DesignEntry {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    int16_t dx = 0;
    int16_t dy = 0;
    int16_t dz = 0;
    bool operator==(const DesignEntry&) const = default;
};
/// Builds the item's list from a design (entry 0 is the item's own graphic and hue) and places it.
void BuildMultiFromDesign(CItem& item, const DesignEntry* entries, uint32_t count);
/// Moves the components by the item's current position (after the item itself moved).
void MoveComponentsWithItem(CItem& item);

// The calls the world's objects make (through the world's boundary table, whose slots these fill).
void ReleaseMultiComponents(CItem& item);
void BorrowMultiComponents(CItem& item);
bool IsMultiLoadedAs(const CItem& item, uint16_t multiNumber, uint16_t hue);
int32_t MultiRangeRadius(const CItem& item);
