// CContainer: an item that holds other objects (backpacks, chests; the base of corpses, spellbooks, mobiles).
#pragma once

#include <cstdint>
#include <vector>

#include "world/item.h"

// The contained objects are chained through their ground links from `firstContent`; they are not placed in
// the cell grid. A container is made on the heap and its release deletes it, after releasing its draw
// pieces and its contents and closing its window. Main thread only.
class CContainer : public CItem {
public:
    /// `stayInObjectList` no takes the new container out of the object list again (no creation path
    /// passes no).
    CContainer(uint32_t containerSerial, uint16_t containerGraphic, int8_t containerIncrement,
               bool stayInObjectList);
    ~CContainer() override;

    bool IsContainer() const override { return true; }
    bool IsSpellbook() const override { return false; }
    void Release() override;

    /// Releases the first content until none is left.
    void DeleteContents();
    /// Yes for the container itself, its contents and, at any depth, the contents of contained containers.
    bool Contains(const CObj* object) const;
    /// The objects directly inside.
    int32_t CountContents() const;

    CObj* firstContent = nullptr;
    CGump* openWindow = nullptr;        ///< the container gump showing it
    std::vector<CDrawItem*> pieceList;  ///< draw pieces it owns (the pieces of a tall figure)
    uint32_t reserved = 0;
    int32_t cellOffset = 0;  ///< set by corpses and mobiles when their image is computed
    int32_t anchorLine = 0;  ///< the screen row below which pieces draw a tall figure (corpses, mobiles)

protected:
    /// Releases the pieces and the contents and closes the window: the destruction of every container,
    /// run by the most derived class while the object is still whole.
    void DestroyContainerState();
};

/// Links an object into a container's contents at the place the container's kind asks for (a vendor's
/// stock by x, graphic 4006 by y descending, a spellbook by amount, others at the head) and sets its
/// parent and position.
void AddToContainer(CItem* object, CItem* container, int32_t x, int32_t y, int32_t z);
