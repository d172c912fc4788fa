// ShopBill: the rules of a vendor bill - which lines it holds, how their quantities follow the stock, the
// step of a held amount button, and the total. The shop and bill windows own one and draw it; the tests and
// the fuzz target drive it without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// One item the vendor offers to buy from the player (a sell list entry, as the server sent it).
struct SellRecord {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t hue = 0;
    uint16_t amount = 0;
    uint16_t price = 0;
    std::string name;
};

/// One line of the bill. Buy lines name their stock container's layer and item; sell lines name the sell
/// record by index (and keep its serial in `item`, which the line's buttons carry as their id).
struct BillLine {
    uint8_t layer = 0;
    uint32_t item = 0;
    uint16_t sellIndex = 0;
    uint16_t quantity = 0;
};

/// What a buy line's stock container holds of an item: whether it is there, its amount and its price.
struct StockEntry {
    bool found = false;
    uint32_t amount = 0;
    uint32_t price = 0;
};
/// Looks an item up in the vendor's stock container of a layer (26 or 27).
using StockLookup = std::function<StockEntry(uint8_t layer, uint32_t item)>;

/// What an item change did to the bill.
enum class BillItemChange { None, Removed, Lowered };

// Lines stay in the order they were added; the first shown line (`Top`) stays on a line while there is one.
// Every quantity is 1 to 999, never above the stock's amount for layer-26 and sell lines, and 1 for
// layer-27 lines. Main thread only.
class ShopBill {
public:
    static constexpr uint8_t kStockLayer = 26;
    static constexpr uint8_t kResaleLayer = 27;
    static constexpr int32_t kMostQuantity = 999;

    /// Changes the line of a stock item by `delta`, or adds one for a positive `delta`; a quantity that falls
    /// to 0 or below removes the line. Nothing when the item is not in that layer's container. True when the
    /// bill changed.
    bool AdjustBuy(uint8_t layer, uint32_t item, int32_t delta, const StockLookup& stock);
    /// The same for a sell record, its amount the limit of every line.
    bool AdjustSell(uint16_t index, int32_t delta, const std::vector<SellRecord>& records);
    /// An item of the stock changed or went: its line goes when the item left its container (or has none
    /// left), and a layer-26 line is lowered to the amount that is left. `amount` receives the new quantity.
    BillItemChange ItemChanged(uint32_t item, const StockLookup& stock, uint32_t* amount);
    /// Removes one line (the first shown line moves as with any removal), and every line.
    void RemoveLine(size_t index) { RemoveAt(index); }
    void Clear();

    /// The sum of quantity x price: buy lines at their stock price (nothing for an item that is gone), sell
    /// lines at their record's price. 64 bits: 999 of a 32-bit price do not fit in 32.
    uint64_t BuyTotal(const StockLookup& stock) const;
    uint64_t SellTotal(const std::vector<SellRecord>& records) const;

    /// The index of the line of an item serial (buy), or of a sell record (sell); -1 when there is none.
    int32_t FindItem(uint32_t item) const;
    int32_t FindSellIndex(uint16_t index) const;
    /// The quantity on the bill of an item serial, 0 when none.
    uint16_t QuantityOf(uint32_t item) const;

    const std::vector<BillLine>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }
    /// The first shown line's index (0 for an empty bill).
    size_t Top() const { return top_; }
    /// The first shown line one up or one down; false at either end.
    bool ScrollUp();
    bool ScrollDown();
    /// The first shown line at position / range of the lines (at most the last).
    void ScrollTo(int32_t position, int32_t range);

private:
    void Append(const BillLine& line);
    void RemoveAt(size_t index);
    /// Sets a found line's quantity from its new value; 0 or below removes it.
    void SetOrRemove(size_t index, int64_t quantity);

    std::vector<BillLine> lines_;
    size_t top_ = 0;
};

/// The amount a held amount button or a repeated double click adds: the window's repeat counter goes up
/// (to at most 100) and gives 1 up to its ninth step, 2 below 20, 5 below 50, then 10.
int32_t NextAmountStep(int32_t& repeatCounter);
