// CMapItem: the map item shell.
#include "world/map_item.h"

#include "world/object_lists.h"

CMapItem::CMapItem(uint32_t mapSerial, uint16_t mapGraphic, int8_t mapIncrement, bool stayInObjectList)
    : CItem(mapSerial, mapGraphic, mapIncrement) {
    if (!stayInObjectList) UnlinkObjectList(this);
}

CMapItem::~CMapItem() = default;

void CMapItem::Release() {
    PrepareRelease();
    delete this;
}
