// CShopGump: a vendor's shop window - in buy mode the items of the vendor's two stock containers, in sell
// mode the player's items the vendor will take - whose double clicks fill the bill window beside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"
#include "server_windows/shop_bill.h"

class CBillGump;
class CItem;
class CMobile;
class CThumbGump;
class HTMLBox;

/// The text of a shop row or bill line: the item's property title when its list is known, else the localised
/// text of a decimal name, each followed by " at <price>gp" in English or " : <price>" otherwise; else the
/// plain "<name> at <price>gp".
std::u16string ShopRowName(uint32_t serial, const std::string& name, uint32_t price);
/// The text whose wrapped height a row's hit band takes: a decimal name's localised text with " at <price>
/// gp" (or " : <price>"), else "<name> at <price> gp" (a blank for no name). `wide` tells which font measures
/// it: the Unicode font, or bitmap font 9.
std::u16string ShopRowMeasureText(const std::string& name, uint32_t price, bool* wide);

// The window and its bill live and die together: closing either closes both, and the shop's end empties the
// vendor's stock containers (the server sends them again with the next shop). The vendor, its containers and
// their items are kept by serial and looked up at each use, so the server may release any of them while the
// window is open. Once the bill is sent (or the window is closing) the shop awaits the answer and stock
// changes leave the bill alone. Main thread only.
class CShopGump : public CGump {
public:
    /// One row: a stock item (layer 26 or 27 and serial) or a sell record (index; its serial too).
    struct Row {
        uint8_t layer = 0;
        uint32_t serial = 0;
        uint16_t index = 0;
    };

    /// Buy mode over the vendor's stock containers, background art 2160; makes its bill window too.
    CShopGump(int32_t gx, int32_t gy, CMobile* vendor);
    /// Sell mode over a copy of the records, background art 2162.
    CShopGump(int32_t gx, int32_t gy, CMobile* vendor, const std::vector<SellRecord>& records);
    /// Marks the shop as awaiting, closes the bill and empties both stock containers.
    ~CShopGump() override;

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the shop and its bill.
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    /// Each frame over the window: the properties of the item under the pointer.
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    /// Resolves a pending single click once the double-click time passed.
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void OnThumbReleased(int position, int range, CGump* thumb) override;
    /// Items that left the stock since the last frame: those still gone leave the bill.
    void Tick() override;
    bool AcceptsObjects() const override { return true; }
    bool IsShopGump() const override { return true; }

    // ---- The bill's rules, as the window applies them ----
    /// Redraws the rows (and nothing else).
    void RedrawList();
    /// Change a bill line, then the bill's total and list.
    void AdjustBuyQuantity(uint8_t layer, uint32_t item, int32_t delta);
    void AdjustSellQuantity(uint16_t index, int32_t delta);
    /// A stock item changed amount or left: the bill follows with a system line (buy mode, not awaiting).
    void OnItemChanged(uint32_t item);
    /// A stock item left its container: the bill hears of it at the next frame, as the server replaces an
    /// item whose amount changed by taking it out and putting the new one in.
    void OnItemLeft(uint32_t item);
    /// A double click on the selected row: one amount step (the whole stack with Shift) onto the bill.
    void RepeatIncrease();
    /// Marks the shop as awaiting the answer and sends the bill (0x3B buy, 0x9F sell).
    void SendBill();
    /// The server's answer 1: editable again, rows and bill redrawn.
    void AnswerAgain();
    /// The player's gold as the status reports it, shown on a buy bill.
    void SetPlayerGold(uint32_t gold);
    /// The rows one up (-1) or down (+1), the thumb following.
    void ScrollRows(int32_t direction);

    /// Sell mode: the amount of the record of the serial; buy mode: of the layer-26 item. 0 when none.
    uint32_t FindOfferedAmount(uint32_t serial) const;
    /// The quantity on the bill of the item, 0 when none.
    uint16_t FindBillQuantity(uint32_t serial) const;
    /// What the stock container of a layer holds of an item.
    StockEntry LookupStock(uint8_t layer, uint32_t item) const;
    /// The stock container of a layer (26 or 27) of the vendor; null when it has none.
    CItem* StockContainer(uint8_t layer) const;
    /// Every row in order (buy: the layer-26 items, then the layer-27 items).
    std::vector<Row> Rows() const;
    /// The index among `Rows` of the row under a local point, -1 when none.
    int32_t RowAt(int px, int py) const;
    /// The row drawn first, as an index among `Rows`.
    int32_t TopRowIndex() const;
    /// The price and name text of a row.
    uint32_t RowPrice(const Row& row) const;
    std::string RowNameText(const Row& row) const;

    bool SellMode() const { return sellMode; }
    uint32_t VendorSerial() const { return vendorSerial; }
    CBillGump* Bill() const;
    const std::vector<SellRecord>& Records() const { return records; }
    /// The items that left the stock and wait for the next frame.
    const std::vector<uint32_t>& LeftItems() const { return leftItems; }
    /// The bill's total counted now from the stock or the records.
    uint64_t CountTotal() const;

    ShopBill bill;
    bool awaitingAnswer = false;
    uint32_t playerGold = 0;
    /// The selected row (buy: layer and serial; sell: index) and whether the last press hit a row.
    Row selected;
    bool hasSelection = false;
    bool rowHit = false;
    int32_t pressed = 0;
    int32_t dragging = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;
    /// How many times the rows were drawn (tests).
    int32_t redrawCount = 0;

    static constexpr int32_t kListLeft = 30;
    static constexpr int32_t kListTop = 58;
    static constexpr int32_t kListRight = 228;
    static constexpr int32_t kListBottom = 236;
    /// The bill stands this far right of and below the shop.
    static constexpr int32_t kBillOffsetX = 170;
    static constexpr int32_t kBillOffsetY = 214;

private:
    void Construct(CMobile* vendor);
    /// The row's art image size and graphic hue.
    void RowArt(const Row& row, const uint8_t** image, uint16_t* hue) const;
    /// The quantity still to be had of a row.
    int64_t RowAvailable(const Row& row) const;
    /// The pending single click: the target cursor takes the selected item, else its properties show.
    void SingleClick();
    /// The bill's total and list after a change.
    void BillChanged();
    /// The item under a local point (its serial), 0 when none.
    uint32_t SerialAt(int px, int py) const;

    bool sellMode = false;
    uint32_t vendorSerial = 0;
    std::vector<SellRecord> records;
    Row top;
    bool hasTop = false;
    CThumbGump* thumb = nullptr;
    CBillGump* billWindow = nullptr;
    uint64_t billId = 0;
    std::array<HTMLBox*, 10> nameViews{};
    uint32_t hoveredSerial = 0;
    std::vector<uint32_t> leftItems;

    friend class CBillGump;
};

/// What the shop and the bill build alike: the ten name views (hidden, a blank in white), the scroll thumb
/// at (236, 66) reaching `trackEnd`, at position 0 of 1, and an invisible hot area.
void MakeShopNameViews(CGump* window, std::array<HTMLBox*, 10>& views);
CThumbGump* MakeShopThumb(CGump* window, int32_t trackEnd);
void AttachShopHotArea(CGump* window, const GumpRect& area, int32_t kind, void (*action)(CGump*));
/// The item under the pointer changed (0: none): its properties show in hover mode, or the label hides.
void HoverShopItem(uint32_t& hoveredSerial, uint32_t serial);
/// The double-click time passed after a single press: a held press becomes a drag (false), a released one
/// is a single click (true).
bool ShopSingleClickDue(int32_t& clickState, int32_t pressed, int32_t& dragging, uint32_t firstClickTime);

/// Every open shop window, top-level, newest first.
std::vector<CShopGump*> OpenShopWindows();
/// The shop window of a bill window, or null.
CGump* ShopCompanionWindow(CGump* shop);
/// The status's gold of the player into every shop window (its bill redrawn); kept for the windows opened
/// later.
void SetShopGumpGold(uint32_t gold);
/// Opens a buy window for the vendor (the shop factory of art 48); null without a vendor mobile.
CGump* CreateShopGump(CObj* vendor);
/// The world's item changes reach the shop windows whose stock they touch.
void ShopWindowsItemLeftWorld(CItem& item, CItem* formerParent, bool wasWorn);
void ShopWindowsItemAdded(CItem& container, CItem& item);
/// A mobile is being destroyed: its shop windows close.
void CloseShopWindowsOfMobile(CMobile& mobile);
/// The open shop window of a mobile closes (its stock is about to be replaced).
void CloseShopGumpOf(CMobile* mobile);
/// Every top-level shop window of the vendor closes (the server's answer 0, a new sell list).
void CloseShopGumpsOfVendor(uint32_t vendorSerial);
/// The server's answer 1: the vendor's shop windows take edits again.
void RefreshShopGumpsOfVendor(uint32_t vendorSerial);
/// A new sell window at (100, 0) over the records, attached at the top with its bill in front.
void OpenSellWindow(CMobile* vendor, const std::vector<SellRecord>& table);
/// A property list arrived: every shop window and its bill redraw their rows.
void RedrawShopWindowsForProperties();
/// True when an open shop window offers the item or has it on its bill.
bool IsSerialInShopOrBillGump(uint32_t serial);
