// CItem: a world object with a serial - every item, container, corpse, mobile and the player.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "world/object_pool.h"
#include "world/world_object.h"

class CMultiComponentList;

// An item is found by its serial (`FindObjBySerial`) and is a member of the object list from its creation
// until its release. It lies on the ground (ground list, cell grid) or in a container or on a mobile (its
// parent's contents, not placed). Plain items come from the item pool (`AllocItem`) and return to it on
// release; the subclasses are made on the heap and deleted by their release. Main thread only.
class CItem : public CObj {
public:
    /// A pooled item: linked into nothing (the pool constructs whole blocks of them).
    CItem();
    /// An item of a subclass: linked at the head of the object list with its serial, graphic, art graphic
    /// and increment.
    CItem(uint32_t itemSerial, uint16_t itemGraphic, int8_t itemIncrement);
    ~CItem() override;

    /// Yes when the parent is a mobile and one of its layer slots holds this item.
    bool IsEquipped() const override;
    /// Yes with status flag 0x20 or a tile weight of at most 90.
    bool IsMovable() const override;
    /// The screen point that attached gumps follow: the centre of the screen rectangle.
    virtual void GetScreenAnchor(int32_t& ax, int32_t& ay) const;

    void Release() override;
    void RemoveFromWorld() override;
    bool IsDynamic() const override { return true; }
    /// No while the item owns a multi component list: a multi stays when its cell leaves the grid.
    bool CanReleaseWithCell() const override { return multiComponents == nullptr; }
    bool IsInWorld() const override { return detached == 0 && parent == nullptr; }

    /// Stores the server's status byte (mobiles react to it as well).
    virtual void SetStatus(uint8_t status) { statusFlags = status; }
    /// Status flag 0x04.
    bool IsFlying() const { return (statusFlags & kStatusFlying) != 0; }
    /// True when walking up the parents reaches the container.
    bool IsInside(const CItem* container) const;
    /// The outermost container holding the item, or the item itself.
    const CItem* Outermost() const;

    /// Clears the fields of `CObj` and `CItem` as a freshly taken pooled item has them.
    void ResetItemFields();

    static constexpr uint8_t kStatusFlying = 0x04;
    static constexpr uint8_t kStatusMovable = 0x20;
    static constexpr uint8_t kStatusWarMode = 0x40;
    static constexpr uint8_t kStatusHidden = 0x80;

    uint32_t serial = 0;      ///< bit 0x40000000 set for items; changed only through `SetItemSerial`
    // Next to the serial: the world pass reads both of every item it draws.
    uint8_t statusFlags = 0;
    CItem* parent = nullptr;  ///< the holding container or the wearing mobile; null on the ground
    CItem* objectNext = nullptr;
    CItem* objectPrev = nullptr;
    CGump* attachedGump1 = nullptr;  ///< the amount splitter open for the item (cleared by the splitter)
    CGump* attachedGump2 = nullptr;
    CGump* namePlate = nullptr;
    CGump* attachedGump3 = nullptr;
    CMultiComponentList* multiComponents = nullptr;
    uint8_t layer = 0;
    int32_t personalLight = 0;
    std::string shopDescription;  ///< the item's text in a vendor's price list
    uint32_t shopPrice = 0;
    std::set<uint32_t> stateSet;  ///< object states the server reported
    std::map<uint16_t, uint8_t> objectStates;  ///< state kind -> level (never 0) from the object state packets
    uint8_t inObjectList = 0;

protected:
    void GetRangePosition(int32_t& px, int32_t& py) const override;
    int32_t GetRangeRadius() const override;
    /// What every release of an item does before the object goes back or away: gumps forget it, its multi
    /// list goes, it leaves the world and every list, and its overhead texts are destroyed.
    void PrepareRelease();
};

/// Takes a plain item from the item pool, resets it, links it at the head of the object list and sets
/// serial, graphic, art graphic, increment and the loop-animation byte.
CItem* AllocItem(uint32_t serial, uint16_t graphic, int8_t increment, uint8_t loopAnimation);
/// Serves tests: the item pool's counters.
const ObjectPoolStats& GetItemPoolStats();
