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

    /// The server's pin commands: 1 appends (x, y); 2 inserts before the pin at the index (the index of
    /// the end appends); 3 moves the pin at the index to (x, y); 4 removes it; 5 removes every pin. Other
    /// commands, an index that names no pin, and an append or insert on a map that holds `kMostPins`
    /// change nothing. True when the pins changed.
    bool EditPins(int32_t command, int32_t index, uint16_t pinX, uint16_t pinY);
    /// Brings the map's open course gump to the front, or asks the server to use the map (0x06).
    void Use();

    struct Pin {
        uint16_t x = 0;
        uint16_t y = 0;
    };
    std::vector<Pin> pins;  ///< in map pixels; the pin count is their number
    /// The most pins a map holds: as many as the pin commands' one-byte index can name.
    static constexpr size_t kMostPins = 256;
    CGump* courseGump = nullptr;
};
