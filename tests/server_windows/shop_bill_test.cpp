// Tests of the bill rules without a window: quantities against the stock, the amount steps of repeated
// presses, the bill following stock changes, and totals that do not overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "server_windows/shop_bill.h"

namespace {

/// A stock of (layer, serial) -> {amount, price}; absent items are not found.
struct FakeStock {
    // The layer is part of the key, so a serial stocked under layer 26 is a miss when asked for
    // under 27.
    std::map<std::pair<uint8_t, uint32_t>, StockEntry> items;
    // A second Put on the same key replaces the entry, which is how the tests change the stock in
    // mid-run. An amount of 0 is still stored as found, so an emptied stack stays distinct from an
    // erased item.
    void Put(uint8_t layer, uint32_t serial, uint32_t amount, uint32_t price) {
        items[{layer, serial}] = {true, amount, price};
    }
    // The returned function holds a pointer to this stock, not a copy: it reads the entries as
    // they are when called, and must not outlive the stock.
    StockLookup Lookup() const {
        return [this](uint8_t layer, uint32_t serial) {
            const auto found = items.find({layer, serial});
            return found != items.end() ? found->second : StockEntry{};
        };
    }
};

constexpr uint32_t kDagger = 0x40000D10;
constexpr uint32_t kShield = 0x40000D20;
constexpr uint32_t kGone = 0x40000D99;

// Layer 26 lines are held to the lower of the stock and 999, while a layer 27 item gives 1 at
// most, even when its stocked amount is 0.
TEST(ShopBill, BuyQuantitiesStayWithinTheStockAndTheirLayer) {
    FakeStock stock;
    stock.Put(26, kDagger, 30, 12);
    stock.Put(26, 0x40000D11, 1500, 1);
    stock.Put(26, 0x40000D12, 0, 5);
    stock.Put(27, kShield, 1, 320);
    stock.Put(27, 0x40000D21, 0, 50);
    const struct {
        const char* name;
        uint8_t layer;
        uint32_t item;
        // Applied in order to one bill, so the second delta meets the line the first one made:
        // {25, 10} goes to 25, then 35 is held to 30.
        std::vector<int32_t> deltas;
        int32_t expected;  // the line's quantity; 0: no line
    } cases[] = {
        {"a new line takes the delta", 26, kDagger, {5}, 5},
        {"a new line is held to the stock", 26, kDagger, {50}, 30},
        {"an existing line is held to the stock", 26, kDagger, {25, 10}, 30},
        {"a new line is held to 999", 26, 0x40000D11, {1500}, 999},
        {"an existing line is held to 999", 26, 0x40000D11, {998, 10}, 999},
        {"falling to 0 removes the line", 26, kDagger, {3, -3}, 0},
        {"falling below 0 removes the line", 26, kDagger, {3, -10}, 0},
        {"nothing is added by a negative delta", 26, kDagger, {-2}, 0},
        {"nothing is added from an empty stack", 26, 0x40000D12, {4}, 0},
        {"a resale item twice stays at 1", 27, kShield, {1, 1}, 1},
        {"a resale item asked for five gives 1", 27, kShield, {5}, 1},
        {"a resale item of amount 0 still gives 1", 27, 0x40000D21, {2}, 1},
        {"a resale line goes with a minus", 27, kShield, {1, -1}, 0},
        {"an item not in that layer's container is left alone", 27, kDagger, {3}, 0},
        {"an item gone from the stock is left alone", 26, kGone, {3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShopBill bill;
        for (int32_t delta : c.deltas) bill.AdjustBuy(c.layer, c.item, delta, stock.Lookup());
        EXPECT_EQ(bill.QuantityOf(c.item), c.expected);
        // A quantity of 0 reads the same for a missing line and for one left at 0, so the line
        // count shows that the line was really removed.
        EXPECT_EQ(bill.Lines().size(), c.expected != 0 ? 1u : 0u);
    }
}

// The first argument of AdjustSell is an index into the records, not a serial and not a position
// on the bill.
TEST(ShopBill, SellQuantitiesStayWithinTheOffer) {
    const std::vector<SellRecord> records = {{0x40000110, 0x12, 0, 5, 4, "stones"},
                                             {0x40000113, 0x0E79, 0, 0, 15, "a pouch"},
                                             {0x40000114, 0x12, 0, 2000, 1, "sand"}};
    ShopBill bill;
    EXPECT_FALSE(bill.AdjustSell(1, 1, records)) << "nothing offered";
    EXPECT_FALSE(bill.AdjustSell(3, 1, records)) << "no such record";
    // Nine are asked for and five offered, so the line stops at 5.
    bill.AdjustSell(0, 9, records);
    EXPECT_EQ(bill.Lines().at(0).quantity, 5);
    EXPECT_EQ(bill.Lines().at(0).item, 0x40000110u) << "the line carries the record's serial for its buttons";
    bill.AdjustSell(2, 1500, records);
    EXPECT_EQ(bill.Lines().at(1).quantity, 999);
    // 5 - 5 leaves 0 and the first line goes. The remaining line moves to position 0 but keeps
    // sellIndex 2, since that still has to find its record for the price: 999 at 1 each.
    bill.AdjustSell(0, -5, records);
    ASSERT_EQ(bill.Lines().size(), 1u);
    EXPECT_EQ(bill.Lines().at(0).sellIndex, 2);
    EXPECT_EQ(bill.SellTotal(records), 999u);
}

TEST(ShopBill, RepeatedPressesStepOneTwoFiveTenAndTwelveDoubleClicksMakeFifteen) {
    int32_t counter = 0;
    std::vector<int32_t> steps;
    // 120 presses run past the counter's end at 100, so the last ones show that the step stays at
    // 10 once the counter stops.
    for (int i = 0; i < 120; ++i) steps.push_back(NextAmountStep(counter));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(steps[i], 1) << i;
    for (int i = 9; i < 19; ++i) EXPECT_EQ(steps[i], 2) << i;
    for (int i = 19; i < 49; ++i) EXPECT_EQ(steps[i], 5) << i;
    for (int i = 49; i < 120; ++i) EXPECT_EQ(steps[i], 10) << i;
    EXPECT_EQ(counter, 100) << "the counter stops at 100";

    // Twelve double clicks on a stack of 30 at 12 gold: nine of 1, then three of 2.
    FakeStock stock;
    stock.Put(26, kDagger, 30, 12);
    ShopBill bill;
    // Without this reset the counter would still be at 100 and each press would add 10, filling
    // the line to 30 instead of 9 * 1 + 3 * 2 = 15.
    counter = 0;
    for (int i = 0; i < 12; ++i) bill.AdjustBuy(26, kDagger, NextAmountStep(counter), stock.Lookup());
    EXPECT_EQ(bill.QuantityOf(kDagger), 15);
    EXPECT_EQ(bill.BuyTotal(stock.Lookup()), 180u);
}

// Each change is made in the stock first and then reported through ItemChanged, which compares the
// line with what the lookup now returns.
TEST(ShopBill, StockChangesRemoveOrLowerLinesAndTheTotalFollows) {
    FakeStock stock;
    stock.Put(26, kDagger, 30, 12);
    stock.Put(26, 0x40000D11, 8, 3);
    stock.Put(27, kShield, 1, 320);
    ShopBill bill;
    bill.AdjustBuy(26, kDagger, 20, stock.Lookup());
    bill.AdjustBuy(26, 0x40000D11, 8, stock.Lookup());
    bill.AdjustBuy(27, kShield, 1, stock.Lookup());
    EXPECT_EQ(bill.BuyTotal(stock.Lookup()), 20u * 12 + 8 * 3 + 320);

    uint32_t amount = 0;
    EXPECT_EQ(bill.ItemChanged(kGone, stock.Lookup(), &amount), BillItemChange::None) << "not on the bill";
    // The line holds 20, still within 50, so the bill has nothing to alter.
    stock.Put(26, kDagger, 50, 12);
    EXPECT_EQ(bill.ItemChanged(kDagger, stock.Lookup(), &amount), BillItemChange::None) << "more is fine";
    // Now 20 is more than the 7 left: the line drops to 7 and the new quantity comes back through
    // the amount pointer.
    stock.Put(26, kDagger, 7, 12);
    EXPECT_EQ(bill.ItemChanged(kDagger, stock.Lookup(), &amount), BillItemChange::Lowered);
    EXPECT_EQ(amount, 7u);
    EXPECT_EQ(bill.QuantityOf(kDagger), 7);
    stock.Put(26, 0x40000D11, 0, 3);
    EXPECT_EQ(bill.ItemChanged(0x40000D11, stock.Lookup(), &amount), BillItemChange::Removed)
        << "a stack with nothing left goes rather than stay at 0";
    stock.items.erase({27, kShield});
    EXPECT_EQ(bill.ItemChanged(kShield, stock.Lookup(), &amount), BillItemChange::Removed);
    ASSERT_EQ(bill.Lines().size(), 1u);
    EXPECT_EQ(bill.BuyTotal(stock.Lookup()), 7u * 12);
    // A line whose item left adds nothing to the total.
    stock.items.erase({26, kDagger});
    // ItemChanged was not called for this erase, so the line is still on the bill and the total
    // itself has to pass over it.
    EXPECT_EQ(bill.BuyTotal(stock.Lookup()), 0u);
}

TEST(ShopBill, TotalsOfLargePricesNeedSixtyFourBits) {
    FakeStock stock;
    stock.Put(26, kDagger, 999, 0xFFFFFFFFu);
    stock.Put(26, 0x40000D11, 999, 0xFFFFFFFFu);
    ShopBill bill;
    bill.AdjustBuy(26, kDagger, 999, stock.Lookup());
    bill.AdjustBuy(26, 0x40000D11, 999, stock.Lookup());
    // One line alone comes to about 4.29 * 10^12, far above 32 bits. The uint64_t operand stands
    // first so that the expected product is also worked out in 64 bits rather than wrapping.
    EXPECT_EQ(bill.BuyTotal(stock.Lookup()), uint64_t{0xFFFFFFFFu} * 999 * 2);
}

// Top is an index into the lines, so a removal at or above it changes which line it points to
// unless it is adjusted.
TEST(ShopBill, TheFirstShownLineMovesToTheNextOrThePreviousLineOnRemoval) {
    FakeStock stock;
    // The serials run on from kDagger, so kDagger + i names the line added i-th.
    for (uint32_t i = 0; i < 4; ++i) stock.Put(26, kDagger + i, 5, 1);
    ShopBill bill;
    for (uint32_t i = 0; i < 4; ++i) bill.AdjustBuy(26, kDagger + i, 1, stock.Lookup());
    EXPECT_TRUE(bill.ScrollDown());
    EXPECT_TRUE(bill.ScrollDown());
    EXPECT_EQ(bill.Top(), 2u);
    bill.AdjustBuy(26, kDagger + 2, -1, stock.Lookup());  // the shown line goes: the next takes its place
    EXPECT_EQ(bill.Lines().at(bill.Top()).item, kDagger + 3);
    bill.AdjustBuy(26, kDagger + 3, -1, stock.Lookup());  // the last goes: the one before
    EXPECT_EQ(bill.Lines().at(bill.Top()).item, kDagger + 1);
    // The lines shrink from two to one, so Top has to go from 1 to 0 to keep showing the same
    // item.
    bill.AdjustBuy(26, kDagger, -1, stock.Lookup());  // a line above goes: it stays on its line
    EXPECT_EQ(bill.Lines().at(bill.Top()).item, kDagger + 1);
    // The only line left is already the first shown.
    EXPECT_FALSE(bill.ScrollDown());
    bill.ScrollTo(5, 10);
    EXPECT_EQ(bill.Top(), 0u);
}

}  // namespace
