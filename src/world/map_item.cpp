// CMapItem: the map item, its pins and its use.
#include "world/map_item.h"

#include "net/world_requests.h"
#include "world/object_lists.h"
#include "world/world_boundary.h"

namespace {

enum PinCommand : int32_t { kAppendPin = 1, kInsertPin = 2, kMovePin = 3, kRemovePin = 4, kClearPins = 5 };

}  // namespace

CMapItem::CMapItem(uint32_t mapSerial, uint16_t mapGraphic, int8_t mapIncrement, bool stayInObjectList)
    : CItem(mapSerial, mapGraphic, mapIncrement) {
    // The base constructor has already linked the item, so staying out of the list means unlinking
    // it again.
    if (!stayInObjectList) UnlinkObjectList(this);
}

CMapItem::~CMapItem() = default;

void CMapItem::Release() {
    // Runs while the object is still whole, and leaves it detached, so the base destructor does
    // not remove it from the world a second time.
    PrepareRelease();
    delete this;
}

bool CMapItem::EditPins(int32_t command, int32_t index, uint16_t pinX, uint16_t pinY) {
    // Signed, so that a negative index compares correctly.
    const auto count = static_cast<int32_t>(pins.size());
    const Pin pin{pinX, pinY};
    // The pin commands name pins by one byte: a pin past the 256th could never be moved or removed.
    const bool full = pins.size() >= kMostPins;
    switch (command) {
        case kAppendPin:
            if (full) return false;
            pins.push_back(pin);
            return true;
        case kInsertPin:
            // The index may equal the count here, but not for a move or removal: with 3 pins,
            // inserting at 3 appends, while moving pin 3 is refused.
            if (full || index < 0 || index > count) return false;
            pins.insert(pins.begin() + index, pin);
            return true;
        case kMovePin:
            if (index < 0 || index >= count) return false;
            pins[static_cast<size_t>(index)] = pin;
            return true;
        case kRemovePin:
            if (index < 0 || index >= count) return false;
            pins.erase(pins.begin() + index);
            return true;
        // Reports true even when there were no pins.
        case kClearPins:
            pins.clear();
            return true;
        default:
            return false;
    }
}

void CMapItem::Use() {
    const WorldBoundary& boundary = GetWorldBoundary();
    // The request goes out only if no course gump was raised, so using a map that is already open
    // sends nothing.
    if (boundary.raiseCourseGump(*this)) return;
    SendDoubleClickRequest(serial);
}
