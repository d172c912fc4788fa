// The rules of a vendor bill: adding, changing and removing lines, following the stock, and the total.
#include "server_windows/shop_bill.h"

#include <algorithm>

namespace {

// Stops the counter from growing while a button is held. The step is already 10 from 50 on, so the
// cap does not alter any amount.
constexpr int32_t kMostRepeats = 100;

}  // namespace

// The counter goes up before the step is chosen, so a counter reset to 0 gives 1 on the first
// call. The first 49 calls add 9 x 1 + 10 x 2 + 30 x 5 = 179.
int32_t NextAmountStep(int32_t& repeatCounter) {
    if (repeatCounter < kMostRepeats) ++repeatCounter;
    if (repeatCounter <= 9) return 1;
    if (repeatCounter < 20) return 2;
    if (repeatCounter < 50) return 5;
    return 10;
}

void ShopBill::Append(const BillLine& line) {
    if (lines_.empty()) top_ = 0;
    lines_.push_back(line);
}

void ShopBill::RemoveAt(size_t index) {
    if (index >= lines_.size()) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    // The first shown line moves to the next line, or to the one before when it was the last.
    if (index < top_) --top_;
    if (top_ >= lines_.size()) top_ = lines_.empty() ? 0 : lines_.size() - 1;
}

// The index must come from a successful search, as it is not checked here. After a removal it
// names the following line or none, so callers must not use it again.
void ShopBill::SetOrRemove(size_t index, int64_t quantity) {
    if (quantity >= kMostQuantity + 1) quantity = kMostQuantity;
    if (quantity > 0) {
        lines_[index].quantity = static_cast<uint16_t>(quantity);
    } else {
        RemoveAt(index);
    }
}

bool ShopBill::AdjustBuy(uint8_t layer, uint32_t item, int32_t delta, const StockLookup& stock) {
    // 1. The item must still be in its container.
    const StockEntry entry = stock(layer, item);
    if (!entry.found) return false;
    const int32_t found = FindItem(item);
    if (found >= 0) {
        // 2. An existing line: within the stock (layer 26) or at most one (layer 27).
        const auto index = static_cast<size_t>(found);
        // Added in 64 bits, because a large delta on top of the quantity could overflow 32. With 5
        // on the bill, a delta of 10 and 7 in stock, 15 is lowered to 7 below.
        int64_t quantity = int64_t{lines_[index].quantity} + delta;
        // Raising a resale line puts it back to 1. A quantity of 1 or less goes on to SetOrRemove,
        // where 0 removes the line.
        if (layer == kResaleLayer && quantity > 1) {
            lines_[index].quantity = 1;
            return true;
        }
        if (layer == kStockLayer) quantity = std::min<int64_t>(quantity, entry.amount);
        SetOrRemove(index, quantity);
        return true;
    }
    // 3. A new line needs something to add and, but for layer 27, something in stock.
    if (delta <= 0) return false;
    if (layer != kResaleLayer && entry.amount == 0) return false;
    int64_t quantity = delta;
    if (layer == kStockLayer) quantity = std::min<int64_t>(quantity, entry.amount);
    if (layer == kResaleLayer) quantity = 1;
    // Append does not check the quantity, so the limit has to hold before the cast to 16 bits.
    quantity = std::min<int64_t>(quantity, kMostQuantity);
    Append({layer, item, 0, static_cast<uint16_t>(quantity)});
    return true;
}

// Lines are matched by record index, not by serial, so two records with the same serial keep
// separate lines.
bool ShopBill::AdjustSell(uint16_t index, int32_t delta, const std::vector<SellRecord>& records) {
    if (index >= records.size()) return false;
    const SellRecord& record = records[index];
    const int32_t found = FindSellIndex(index);
    if (found >= 0) {
        const auto at = static_cast<size_t>(found);
        const int64_t quantity = std::min<int64_t>(int64_t{lines_[at].quantity} + delta, record.amount);
        SetOrRemove(at, quantity);
        return true;
    }
    if (delta <= 0 || record.amount == 0) return false;
    // The smallest of the three wins: a delta of 5 on a record of 3 adds a line of 3.
    const int64_t quantity = std::min<int64_t>({delta, record.amount, kMostQuantity});
    Append({0, record.serial, index, static_cast<uint16_t>(quantity)});
    return true;
}

// The layer to search is taken from the bill's own line, so the caller needs to know just the
// serial. `amount` is written for Lowered and left alone otherwise.
BillItemChange ShopBill::ItemChanged(uint32_t item, const StockLookup& stock, uint32_t* amount) {
    const int32_t found = FindItem(item);
    if (found < 0) return BillItemChange::None;
    const auto index = static_cast<size_t>(found);
    const BillLine line = lines_[index];
    const StockEntry entry = stock(line.layer, item);
    // A stock item with nothing left goes as one that left: a line of quantity 0 would be sent as a purchase
    // of nothing.
    if (!entry.found || (line.layer == kStockLayer && entry.amount == 0)) {
        RemoveAt(index);
        return BillItemChange::Removed;
    }
    // Quantities follow the stock downwards: 8 on the bill with 5 left becomes 5, while a stock
    // that grows leaves the line as it is.
    if (line.layer == kStockLayer && entry.amount < line.quantity) {
        lines_[index].quantity = static_cast<uint16_t>(entry.amount);
        if (amount != nullptr) *amount = entry.amount;
        return BillItemChange::Lowered;
    }
    return BillItemChange::None;
}

void ShopBill::Clear() {
    lines_.clear();
    top_ = 0;
}

uint64_t ShopBill::BuyTotal(const StockLookup& stock) const {
    uint64_t total = 0;
    for (const BillLine& line : lines_) {
        const StockEntry entry = stock(line.layer, line.item);
        // The quantity is widened before the multiplication; widening the product afterwards would
        // be too late.
        if (entry.found) total += uint64_t{line.quantity} * entry.price;
    }
    return total;
}

uint64_t ShopBill::SellTotal(const std::vector<SellRecord>& records) const {
    uint64_t total = 0;
    for (const BillLine& line : lines_)
        if (line.sellIndex < records.size()) total += uint64_t{line.quantity} * records[line.sellIndex].price;
    return total;
}

int32_t ShopBill::FindItem(uint32_t item) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].item == item) return static_cast<int32_t>(i);
    return -1;
}

int32_t ShopBill::FindSellIndex(uint16_t index) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].sellIndex == index) return static_cast<int32_t>(i);
    return -1;
}

uint16_t ShopBill::QuantityOf(uint32_t item) const {
    const int32_t found = FindItem(item);
    return found >= 0 ? lines_[static_cast<size_t>(found)].quantity : 0;
}

bool ShopBill::ScrollUp() {
    if (top_ == 0) return false;
    --top_;
    return true;
}

bool ShopBill::ScrollDown() {
    // Written as top_ + 1 because size() - 1 would wrap round for an empty bill. With no lines, 1
    // >= 0 gives false.
    if (top_ + 1 >= lines_.size()) return false;
    ++top_;
    return true;
}

void ShopBill::ScrollTo(int32_t position, int32_t range) {
    if (lines_.empty() || range <= 0) {
        top_ = 0;
        return;
    }
    // Multiplied before divided, or the fraction would be lost: position 3 of 10 over 5 lines
    // gives 15 / 10 = 1. Position 10 of 10 gives 5 and is cut to the last index, 4.
    const int64_t at = int64_t{std::max(position, 0)} * static_cast<int64_t>(lines_.size()) / range;
    top_ = static_cast<size_t>(std::min<int64_t>(at, static_cast<int64_t>(lines_.size()) - 1));
}
