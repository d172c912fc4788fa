// CMapItem: an item whose tile data marks it as a map; it keeps the pins plotted on it.
#pragma once

#include <cstdint>
#include <vector>

#include "world/item.h"

// Made for every graphic with tile flag 0x100000, on the heap; its release deletes it. Main thread only.
class CMapItem : public CItem {
public:
    CMapItem(uint32_t mapSerial, uint16_t mapGraphic, int8_t mapIncrement, bool stayInObjectList);
    ~CMapItem() override;

    bool IsMapItem() const override { return true; }
    void Release() override;

    struct Pin {
        uint16_t x = 0;
        uint16_t y = 0;
    };
    std::vector<Pin> pins;  ///< in map pixels; the pin count is their number
    CGump* courseGump = nullptr;
};
