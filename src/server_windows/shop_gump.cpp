// The shop window: its rows over the vendor's stock or the sell records, the row texts, drawing, hits,
// scrolling, the mouse, and the bill rules it applies; the calls the packets and the world make into it.
#include "server_windows/shop_gump.h"

#include <algorithm>
#include <cstdio>

#include "assets/legacy/localisation.h"
#include "base/windows1252.h"
#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "gumps/shop_amount.h"
#include "gumps/thumb_gump.h"
#include "net/packet_codec.h"
#include "net/target_cursor.h"
#include "net/window_requests.h"
#include "platform/clock.h"
#include "render/art.h"
#include "render/colors.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/bill_gump.h"
#include "server_windows/system_message.h"
#include "server_windows/window_drawing_internal.h"
#include "server_windows/window_moves.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/property_cache.h"

namespace {

// The player's gold as the last status reported it: a shop opened later starts its bill with it.
uint32_t g_lastReportedGold = 0;

constexpr int32_t kBuyArt = 2160;
constexpr int32_t kSellArt = 2162;
/// The size of a shop without its background art.
constexpr int32_t kFallbackWidth = 260;
constexpr int32_t kFallbackHeight = 260;
constexpr int32_t kThumbX = 236;
constexpr int32_t kThumbY = 66;
constexpr int32_t kThumbTrackEnd = 188;
constexpr int32_t kThumbArt = 2088;
/// The name views: no scroll bar and no frame; a blank in white until a row takes them.
constexpr uint32_t kNameViewFlags = 0x84;
constexpr int32_t kNameViewColour = 0x7FFF;
constexpr GumpRect kUpArea{232, 48, 251, 61};
constexpr GumpRect kDownArea{234, 192, 252, 206};
constexpr int32_t kBarArt = 57;
constexpr int32_t kSeparator = 18;
constexpr int32_t kRowHeight = 44;
constexpr int32_t kFirstRowGap = 8;
constexpr int32_t kNameX = 62;
constexpr int32_t kNameWidth = 110;
constexpr int32_t kMeasureWidth = 100;
constexpr int32_t kNumberFont = 9;
constexpr int32_t kNumberRise = 29;
constexpr int32_t kSelectedHue = 33;
constexpr int32_t kPlainHue = 543;
constexpr int32_t kSelectedColour = 0x4800;
constexpr int32_t kPlainColour = 13540;
constexpr uint16_t kLastPlainHue = 60000;
constexpr int32_t kDragDistance = 4;
constexpr int32_t kSystemHue = 0;
constexpr int32_t kSystemFont = 0;
constexpr uint32_t kLargestPacket = 0xFFFF;

// Compares the first two letters in either case, so "enu" and "EN" both count. The second letter
// is read after the first has matched, which keeps an empty code from being read past its end. A
// null code counts as not English.
bool IsEnglish() {
    const char* code = GetLanguageCode();
    if (code == nullptr) return false;
    return (code[0] == 'e' || code[0] == 'E') && (code[1] == 'n' || code[1] == 'N');
}

std::u16string Widen(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(Windows1252::ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::u16string Widen(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

/// " at <price>gp" (with `spaced`: " gp") in English, " : <price>" otherwise.
std::u16string PriceSuffix(uint32_t price, bool spaced) {
    const std::string number = std::to_string(price);
    if (IsEnglish()) return Widen(" at " + number + (spaced ? " gp" : "gp"));
    return Widen(" : " + number);
}

// Both callers have checked IsDecimalText before. Base 10 is given so that leading zeros are not
// taken as octal: "0123" looks up 123.
std::u16string Localised(const std::string& decimal) {
    CWideString text;
    CliLocLookup(text, static_cast<uint32_t>(std::strtoul(decimal.c_str(), nullptr, 10)));
    return Widen(text.c_str());
}

// Validity is asked before the first member call, because the pointer may belong to a window that
// was deleted in the meantime. Null, a stale pointer and another kind of window all come back as
// null.
CShopGump* AsShop(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsShopGump()) return nullptr;
    return dynamic_cast<CShopGump*>(gump);
}

// Serial 0 stands for no object and is answered without a search. Callers look items up by serial
// each time instead of keeping pointers, so an item that is gone shows as null.
CItem* LiveItem(uint32_t serial) { return serial != 0 ? FindObjBySerial(serial) : nullptr; }

using ServerWindowDrawing::DrawStateScope;
using ServerWindowDrawing::Measure;

void ShopScrollUp(CGump* parent) {
    if (CShopGump* shop = AsShop(parent)) shop->ScrollRows(-1);
}
void ShopScrollDown(CGump* parent) {
    if (CShopGump* shop = AsShop(parent)) shop->ScrollRows(1);
}

}  // namespace

// ---- Row texts ----

std::u16string ShopRowName(uint32_t serial, const std::string& name, uint32_t price) {
    // Tries three sources in turn: the title from the property list, a decimal name looked up as a
    // localised text, and the plain name. A plain "bread" at price 3 gives "bread at 3gp", in
    // every language.
    if (serial != 0 && HasPropertyList(serial)) {
        CWideString title;
        GetObjectTitleMarkup(serial, title, false, false);
        return Widen(title.c_str()) + PriceSuffix(price, false);
    }
    if (IsDecimalText(name)) return Localised(name) + PriceSuffix(price, false);
    return Widen(name + " at " + std::to_string(price) + "gp");
}

// The text used for measuring a row. It does not look at the property list and puts a blank before
// "gp", so it can differ from what ShopRowName gives. `wide` reports whether the Unicode font must
// measure it, and may be null.
std::u16string ShopRowMeasureText(const std::string& name, uint32_t price, bool* wide) {
    const bool decimal = IsDecimalText(name);
    if (wide != nullptr) *wide = decimal;
    if (decimal) return Localised(name) + PriceSuffix(price, true);
    return Widen((name.empty() ? std::string(" ") : name) + " at " + std::to_string(price) + " gp");
}

namespace {

/// The wrapped height of a row's measured text.
int32_t MeasureRowHeight(const std::string& name, uint32_t price) {
    bool wide = false;
    const std::u16string text = ShopRowMeasureText(name, price, &wide);
    int w = 0;
    int h = 0;
    if (wide) {
        int top = 0;
        MeasureUnicodeTextWrapped(text.c_str(), kMeasureWidth, &w, &h, &top);
        return h;
    }
    // The bitmap font takes bytes, so the text goes back through Windows-1252. A unit without a
    // byte there becomes '?', which keeps one character per unit.
    std::string narrow;
    for (char16_t unit : text) {
        const int byte = Windows1252::FromUnicode(unit);
        narrow.push_back(static_cast<char>(byte >= 0 ? byte : '?'));
    }
    int ascent = 0;
    // A failed measurement counts as height 0; RowAt then falls back on its minimum row height.
    if (!MeasureTextWrapped(kNumberFont, narrow.c_str(), kMeasureWidth, &w, &h, &ascent, 0)) return 0;
    return h;
}

}  // namespace

// ---- Construction and destruction ----

void MakeShopNameViews(CGump* window, std::array<HTMLBox*, 10>& views) {
    // The loop variable is a reference to the pointer, so the assignment fills the caller's array.
    for (HTMLBox*& view : views) {
        view = new HTMLBox(window, 0, kNameViewFlags, 0, true);
        view->SetText(u" ", kNameViewColour);
        // Hidden until RedrawList gives the view to a row.
        view->visible = 0;
        // A press on a name is a press on its row.
        view->hitTestDisabled = 1;
    }
}

CThumbGump* MakeShopThumb(CGump* window, int32_t trackEnd) {
    auto* thumb = new CThumbGump(kThumbX, kThumbY, true, trackEnd, window, kThumbArt);
    CGump::Attach(thumb, window);
    // Position 0 of a range of 1 is the top of the track; ScrollRows and OnThumbMoved later set
    // the real row and count.
    thumb->SetPosition(0, 1);
    return thumb;
}

void AttachShopHotArea(CGump* window, const GumpRect& area, int32_t kind, void (*action)(CGump*)) {
    CGump::Attach(new CButtonGump(area.left, area.top, area.right, area.bottom, window, kind, 0, action, 0), window);
}

CShopGump::CShopGump(int32_t gx, int32_t gy, CMobile* vendor)
    : CGump(gx, gy, 0, vendor, 1, GumpArtSizeOf(kBuyArt).Exists() ? GumpArtWidth(kBuyArt) : kFallbackWidth,
            GumpArtSizeOf(kBuyArt).Exists() ? GumpArtHeight(kBuyArt) : kFallbackHeight) {
    // Set before Construct, because the first RedrawList runs in there and already draws this art.
    artId = kBuyArt;
    Construct(vendor);
}

CShopGump::CShopGump(int32_t gx, int32_t gy, CMobile* vendor, const std::vector<SellRecord>& sellRecords)
    : CGump(gx, gy, 0, vendor, 1, GumpArtSizeOf(kSellArt).Exists() ? GumpArtWidth(kSellArt) : kFallbackWidth,
            GumpArtSizeOf(kSellArt).Exists() ? GumpArtHeight(kSellArt) : kFallbackHeight) {
    artId = kSellArt;
    // The mode and the records have to be in place before Construct: Rows reads both to find the
    // first row, and the bill window is created with the mode.
    sellMode = true;
    records = sellRecords;
    Construct(vendor);
}

// The part both constructors share. Order matters: the name views must exist before the first
// RedrawList fills them, and the first row must be chosen before it is drawn as selected. The bill
// window comes last and is handed this shop.
void CShopGump::Construct(CMobile* vendor) {
    kindName = "shop gump";
    // The last reported gold is taken over here so that the bill has a figure before the next
    // status arrives.
    playerGold = g_lastReportedGold;
    // A null vendor gives serial 0. StockContainer then finds nothing, and a buy shop simply has
    // no rows.
    vendorSerial = vendor != nullptr ? vendor->serial : 0;
    if (vendor != nullptr) {
        ownerSerial = vendor->serial;
        // The vendor records the window in its first free window link.
        if (vendor->attachedGump1 == nullptr)
            vendor->attachedGump1 = this;
        else if (vendor->attachedGump2 == nullptr)
            vendor->attachedGump2 = this;
    }
    // 1. The surface and the ten name views.
    MakeSurface(0, width, height);
    MakeShopNameViews(this, nameViews);
    // 2.-3. The thumb and the two scroll areas.
    thumb = MakeShopThumb(this, kThumbTrackEnd);
    AttachShopHotArea(this, kUpArea, CButtonGump::kRepeat, ShopScrollUp);
    AttachShopHotArea(this, kDownArea, CButtonGump::kRepeat, ShopScrollDown);
    // 4. The first row is shown and selected.
    const std::vector<Row> rows = Rows();
    if (!rows.empty()) {
        // Rows are kept as copies of their identity, not as positions, so the top and the
        // selection still name the same row after the stock has changed.
        top = selected = rows.front();
        hasTop = hasSelection = true;
    }
    // 5. The rows, then the bill beside them.
    RedrawList();
    billWindow = new CBillGump(x + kBillOffsetX, y + kBillOffsetY, this, sellMode);
    // The id is kept beside the pointer so that Bill() can tell this window from a later one at
    // the same address.
    billId = billWindow->gumpId;
    // Attached without a parent, unlike the thumb and the scroll areas, so the bill does not move
    // as a child of the shop; OnMouseMove moves it along.
    CGump::Attach(billWindow, nullptr);
}

CShopGump::~CShopGump() {
    // No more item updates from here on: emptying the stock below reports every item.
    awaitingAnswer = true;
    bill.Clear();
    records.clear();
    if (CBillGump* companion = Bill(); companion != nullptr) {
        // The link back is cut before the delete, so the bill holds no pointer to a shop that is
        // being destroyed.
        companion->shop = nullptr;
        delete companion;
    }
    billWindow = nullptr;
    CItem* stock = StockContainer(ShopBill::kStockLayer);
    CItem* resale = StockContainer(ShopBill::kResaleLayer);
    // The stock is emptied when both containers are there; a vendor with just one of them keeps
    // its contents.
    if (stock != nullptr && resale != nullptr) {
        static_cast<CContainer*>(stock)->DeleteContents();
        // Emptying the first may have released the second (a malformed world), so look again.
        if (CItem* again = StockContainer(ShopBill::kResaleLayer)) static_cast<CContainer*>(again)->DeleteContents();
    }
}

// The bill window can be gone before the shop is, so the stored pointer is checked before it is
// used: first that it is a valid object, then that its id is the one noted at creation. Null is a
// normal answer, and callers must test for it.
CBillGump* CShopGump::Bill() const {
    if (billWindow == nullptr || !IsValidObject(billWindow) || billWindow->gumpId != billId) return nullptr;
    return billWindow;
}

// ---- Stock and rows ----

CItem* CShopGump::StockContainer(uint8_t layer) const {
    // The vendor is looked up by serial on each call, so one that has left the world gives null
    // instead of a stale pointer. The kind is checked before each cast.
    CItem* vendor = LiveItem(vendorSerial);
    if (vendor == nullptr || !vendor->IsMobile()) return nullptr;
    CItem* container = static_cast<CMobile*>(vendor)->GetEquipment(layer);
    return container != nullptr && container->IsContainer() ? container : nullptr;
}

// Gives the state of the stock at the moment of the call; nothing is cached. A missing container
// or item leaves `found` false with amount and price 0, which the bill rules read as gone.
StockEntry CShopGump::LookupStock(uint8_t layer, uint32_t item) const {
    StockEntry entry;
    CItem* container = StockContainer(layer);
    if (container == nullptr) return entry;
    for (CObj* c = static_cast<CContainer*>(container)->firstContent; c != nullptr; c = c->groundNext) {
        // Objects that are not dynamic are passed over before the cast, as the fields read below
        // belong to CItem.
        if (!c->IsDynamic()) continue;
        const auto* stocked = static_cast<const CItem*>(c);
        if (stocked->serial != item) continue;
        entry.found = true;
        entry.amount = stocked->amount;
        entry.price = stocked->shopPrice;
        return entry;
    }
    return entry;
}

// Builds the list anew on each call: the records in order when selling, otherwise the contents of
// layer 26 followed by those of layer 27. A position in the result is valid until the stock
// changes, so it must not be kept.
std::vector<CShopGump::Row> CShopGump::Rows() const {
    std::vector<Row> rows;
    if (sellMode) {
        // Sell rows use layer 0 and are told apart by their record index, which also works when
        // two records share a serial.
        for (size_t i = 0; i < records.size(); ++i)
            rows.push_back({0, records[i].serial, static_cast<uint16_t>(i)});
        return rows;
    }
    for (uint8_t layer : {ShopBill::kStockLayer, ShopBill::kResaleLayer}) {
        CItem* container = StockContainer(layer);
        if (container == nullptr) continue;
        for (CObj* c = static_cast<CContainer*>(container)->firstContent; c != nullptr; c = c->groundNext)
            if (c->IsDynamic()) rows.push_back({layer, static_cast<CItem*>(c)->serial, 0});
    }
    return rows;
}

namespace {
// Sell rows are the same when their index is; buy rows need both layer and serial, since their
// index is 0 throughout.
bool SameRow(const CShopGump::Row& a, const CShopGump::Row& b, bool sell) {
    return sell ? a.index == b.index : a.layer == b.layer && a.serial == b.serial;
}
int32_t IndexOfRow(const std::vector<CShopGump::Row>& rows, const CShopGump::Row& row, bool sell) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (SameRow(rows[i], row, sell)) return static_cast<int32_t>(i);
    return -1;
}
}  // namespace

// Searches the remembered top row in a fresh list. If that row has left the stock the list starts
// at row 0 again. An empty list also gives 0, so the result must be compared with the row count
// before use.
int32_t CShopGump::TopRowIndex() const {
    if (!hasTop) return 0;
    const int32_t index = IndexOfRow(Rows(), top, sellMode);
    return index >= 0 ? index : 0;
}

// An item that is no longer in stock has price 0, as LookupStock leaves its entry at the defaults.
uint32_t CShopGump::RowPrice(const Row& row) const {
    if (sellMode) return row.index < records.size() ? records[row.index].price : 0;
    return LookupStock(row.layer, row.serial).price;
}

std::string CShopGump::RowNameText(const Row& row) const {
    if (sellMode) return row.index < records.size() ? records[row.index].name : std::string();
    CItem* item = LiveItem(row.serial);
    return item != nullptr ? item->shopDescription : std::string();
}

void CShopGump::RowArt(const Row& row, const uint8_t** image, uint16_t* hue) const {
    *image = nullptr;
    *hue = 0;
    if (sellMode) {
        if (row.index >= records.size()) return;
        *image = GetItemArtImage(records[row.index].graphic);
        *hue = records[row.index].hue;
        return;
    }
    if (CItem* item = LiveItem(row.serial)) {
        *image = item->GetArt();
        *hue = item->hue;
    }
}

// What can still be put on the bill: 20 in stock with 5 on the bill gives 15, and a resale row
// gives 1 or 0. The result is signed, so a bill above the present stock gives a negative number
// instead of wrapping round.
int64_t CShopGump::RowAvailable(const Row& row) const {
    if (sellMode) {
        const int32_t line = bill.FindSellIndex(row.index);
        const int64_t onBill = line >= 0 ? bill.Lines()[static_cast<size_t>(line)].quantity : 0;
        return (row.index < records.size() ? records[row.index].amount : 0) - onBill;
    }
    const int64_t onBill = bill.QuantityOf(row.serial);
    if (row.layer == ShopBill::kResaleLayer) return 1 - onBill;
    return int64_t{LookupStock(row.layer, row.serial).amount} - onBill;
}

// When buying, layer 26 alone is searched, so a resale item gives 0. IsSerialInShopOrBillGump
// takes 0 as not offered and then asks the bill.
uint32_t CShopGump::FindOfferedAmount(uint32_t serial) const {
    if (sellMode) {
        for (const SellRecord& record : records)
            if (record.serial == serial) return record.amount;
        return 0;
    }
    CItem* container = StockContainer(ShopBill::kStockLayer);
    if (container == nullptr) return 0;
    for (CObj* c = static_cast<CContainer*>(container)->firstContent; c != nullptr; c = c->groundNext) {
        if (!c->IsDynamic()) break;
        const auto* item = static_cast<const CItem*>(c);
        if (item->parent == nullptr) break;
        if (item->serial == serial) return item->amount;
    }
    return 0;
}

uint16_t CShopGump::FindBillQuantity(uint32_t serial) const { return bill.QuantityOf(serial); }

// ---- Drawing ----

void CShopGump::RedrawList() {
    // Without a surface there is nothing to draw on, and the views keep their last state.
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr || surface->pixels.empty()) return;
    ++redrawCount;
    DrawStateScope scope;
    // The mode is read before it is switched off, because the last step needs it: all drawing is
    // done in 555, and the finished surface is converted in one pass.
    const bool convert = g_use565;
    g_use565 = false;
    // 1. The background; rows are cut to the list less 2 pixels.
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, artId, 0, 0, surface->Pixels(), surface->width, surface->height);
    const GumpRect clip{kListLeft + 2, kListTop + 2, kListRight - 2, kListBottom - 2};
    const ::ClipRect artClip{clip.left, clip.top, clip.right, clip.bottom};
    SetDrawTarget(surface->Pixels(), surface->width);
    // The height above the baseline for the number font, measured once and used to place the
    // numbers of all rows.
    const int32_t ascent = Measure(kNumberFont, "Aq").ascent;
    const std::vector<Row> rows = Rows();
    // Views are counted apart from rows, because the first view belongs to the top row, whatever
    // its index is.
    size_t view = 0;
    int32_t y = kListTop + kFirstRowGap;
    const auto start = static_cast<size_t>(TopRowIndex());
    // A row that starts inside the list is drawn even if it does not fit, and the clip cuts it.
    // Rows that would start below are left out.
    for (size_t i = start; i < rows.size() && y <= kListBottom - 2; ++i) {
        const Row& row = rows[i];
        // 2. A bar between rows.
        if (i != start) {
            if (y + kSeparator < kListBottom - 2)
                DrawHorizontalBar3(kListLeft + 2, y, kBarArt, surface->Pixels(), surface->width, surface->height,
                                   clip);
            // The gap is added even when the bar no longer fits, so the spacing does not depend on
            // the bar.
            y += kSeparator;
        }
        // 3. The selected row stands out.
        const bool chosen = hasSelection && SameRow(row, selected, sellMode);
        const int32_t hue = chosen ? kSelectedHue : kPlainHue;
        // 4. The name in one of the views, ending 2 pixels above the list's bottom.
        int32_t nameHeight = 0;
        // A row beyond the last view gets no name and counts as name height 0; its number and
        // picture are still drawn.
        if (view < nameViews.size()) {
            HTMLBox* box = nameViews[view++];
            const std::u16string name = ShopRowName(row.serial, RowNameText(row), RowPrice(row));
            box->SetText(name.c_str(), chosen ? kSelectedColour : kPlainColour);
            int tw = 0;
            int th = 0;
            box->layout->Measure(kNameWidth, &tw, &th);
            nameHeight = th;
            // The view is cut to the room left, while the row keeps the full height: of a name 40
            // pixels high with 25 left, 25 are shown. With no room at all the view is hidden,
            // since its rectangle would have no height.
            const int32_t shown = std::min(th, kListBottom - 2 - (y + 2));
            if (shown > 0) {
                box->SetRect(kListLeft + kNameX, y + 2, kNameWidth, shown);
                box->visible = 1;
            } else {
                box->visible = 0;
            }
        }
        // 5. The row's height.
        const uint8_t* image = nullptr;
        uint16_t itemHue = 0;
        RowArt(row, &image, &itemHue);
        const ArtImage picture(image);
        const int32_t artHeight = picture.IsValid() ? picture.Height() : kRowHeight;
        // The tallest of picture, name and 44 decides: a picture of 60 beside a name of 30 makes a
        // row of 60.
        const int32_t rowHeight = std::max({artHeight, nameHeight, kRowHeight});
        // 6. What is left to be had, right-aligned.
        const std::string number = std::to_string(RowAvailable(row));
        DrawText(kListRight - 2 - Measure(kNumberFont, number.c_str()).width, y + rowHeight - kNumberRise + ascent,
                 kNumberFont, hue, number.c_str(), surface->Pixels(), surface->width, clip);
        // 7. The picture, centred in a row taller than itself.
        if (picture.IsValid()) {
            // The picture is moved down when both it and the name are lower than 44: a picture of
            // 20 beside a name of 10 starts (44 - 20) / 2 = 12 pixels down. With a name of 50 it
            // starts at the top.
            const int32_t own = std::max(picture.Height(), nameHeight);
            const int32_t drop = own < kRowHeight ? (kRowHeight - own) / 2 : 0;
            // Hues count from 1 and the index from 0, so hue 5 uses index 4; hues above 60000 use
            // index 1. Hue 0 would give -1, but then the plain copy span is chosen below and the
            // index is not used.
            g_spanHueIndex = itemHue > kLastPlainHue ? 1 : itemHue - 1;
            DrawArtImageClipped(itemHue != 0 ? HueTransparentSpan : CopySpanTransparent, picture, artClip,
                                kListLeft + 2, y + drop);
        }
        // 8. The next row.
        y += rowHeight;
    }
    // Views left over are hidden, or they would go on showing names from the previous drawing.
    for (; view < nameViews.size(); ++view)
        nameViews[view]->visible = 0;
    // Pixels of value 0 are left at 0, the value the surface was cleared to, so the empty parts
    // stay as they were.
    if (convert)
        for (uint16_t& p : surface->pixels)
            if (p != 0) p = ConvertColor555To565(p);
}

// ---- Hits ----

int32_t CShopGump::RowAt(int px, int py) const {
    // The list's edges count as inside; a point beyond them gives -1.
    if (px < kListLeft || px > kListRight || py < kListTop || py > kListBottom) return -1;
    const std::vector<Row> rows = Rows();
    // Walks down from the top row, taking each row's height and the gap of 18 off the distance.
    // Two rows of 44 take 62 each: a point 70 below the list's top leaves 8 after the first and so
    // hits the second. The gap below a row belongs to that row.
    int32_t remaining = py - kListTop;
    for (size_t i = static_cast<size_t>(TopRowIndex()); i < rows.size(); ++i) {
        const Row& row = rows[i];
        const uint8_t* image = nullptr;
        uint16_t hue = 0;
        RowArt(row, &image, &hue);
        const ArtImage picture(image);
        const int32_t artHeight = picture.IsValid() ? picture.Height() : 0;
        // The name height comes from measuring the text, so a hit needs no drawing and does not
        // change the name views.
        const int32_t h = std::max({kRowHeight, artHeight, MeasureRowHeight(RowNameText(row), RowPrice(row))});
        if (h + kSeparator >= remaining) return static_cast<int32_t>(i);
        remaining -= h + kSeparator;
    }
    return -1;
}

uint32_t CShopGump::SerialAt(int px, int py) const {
    const int32_t index = RowAt(px, py);
    // Serial 0 stands for no row, which the hover and click code tests for.
    if (index < 0) return 0;
    const std::vector<Row> rows = Rows();
    return rows[static_cast<size_t>(index)].serial;
}

// ---- The bill's rules ----

void CShopGump::BillChanged() {
    // The total is updated before the redraw, so the bill is not drawn with the old sum. A bill
    // window that is already gone is passed over.
    if (CBillGump* companion = Bill()) {
        companion->UpdateTotal();
        companion->RedrawList();
    }
}

uint64_t CShopGump::CountTotal() const {
    if (sellMode) return bill.SellTotal(records);
    return bill.BuyTotal([this](uint8_t l, uint32_t i) { return LookupStock(l, i); });
}

// Updates the bill window when the bill accepts the change. The shop's own list shows what is left
// and is not redrawn here; RepeatIncrease does that afterwards.
void CShopGump::AdjustBuyQuantity(uint8_t layer, uint32_t item, int32_t delta) {
    const StockLookup stock = [this](uint8_t l, uint32_t i) { return LookupStock(l, i); };
    if (bill.AdjustBuy(layer, item, delta, stock)) BillChanged();
}

void CShopGump::AdjustSellQuantity(uint16_t index, int32_t delta) {
    if (bill.AdjustSell(index, delta, records)) BillChanged();
}

// Brings the item's line into agreement with the stock, tells the player and refreshes the bill.
// ForShopsOfStock calls it at once for an item that came, Tick for one that left, and AnswerAgain
// for every line of the bill.
void CShopGump::OnItemChanged(uint32_t item) {
    // While a sent bill awaits its answer its lines stay as they were sent; AnswerAgain catches
    // up. Sell lines do not depend on the vendor's stock.
    if (sellMode || awaitingAnswer) return;
    const StockLookup stock = [this](uint8_t l, uint32_t i) { return LookupStock(l, i); };
    uint32_t amount = 0;
    switch (bill.ItemChanged(item, stock, &amount)) {
        case BillItemChange::None:
            // Leaves without refreshing the bill window, as nothing on it has changed.
            return;
        case BillItemChange::Removed:
            ShowSystemMessage(kSystemHue, kSystemFont, "Item removed from shopping list.");
            break;
        case BillItemChange::Lowered: {
            CItem* changed = LiveItem(item);
            const char* tileName = changed != nullptr ? changed->GetTileName() : nullptr;
            // The item or its tile name may be missing, in which case the message is shown with an
            // empty name.
            const std::string name = tileName != nullptr ? tileName : "";
            char text[320];
            // A long tile name is cut to the buffer by snprintf.
            std::snprintf(text, sizeof text, "%s dropped to quantity (%u).", name.c_str(), amount);
            ShowSystemMessage(kSystemHue, kSystemFont, text);
            break;
        }
    }
    BillChanged();
}

// Notes the item and leaves the check to Tick. Items without a line on the bill are not noted.
void CShopGump::OnItemLeft(uint32_t item) {
    if (sellMode || awaitingAnswer || bill.FindItem(item) < 0) return;
    leftItems.push_back(item);
}

void CShopGump::Tick() {
    CGump::Tick();
    if (leftItems.empty()) return;
    std::vector<uint32_t> left;
    // The list is swapped out before the loop, so an item that is noted while the messages and
    // redraws run goes into the emptied member and waits for the next frame; the loop's own list
    // does not change under it.
    left.swap(leftItems);
    for (uint32_t item : left) OnItemChanged(item);
    RedrawList();
}

// Adds to the selected row's line on the bill, by a step that grows while the action repeats.
// OnLeftUp calls it for a double click on a row.
void CShopGump::RepeatIncrease() {
    CBillGump* companion = Bill();
    // The quantities stay fixed while the bill is being signed; the two scroll methods stop for
    // the same state.
    if (companion != nullptr && companion->signing) return;
    // 1.-2. The step follows the repeat counter, which every button press of this window resets.
    const int32_t step = NextAmountStep(commandWord2);
    if (sellMode) {
        if (!records.empty() && hasSelection) AdjustSellQuantity(selected.index, step);
    } else if (hasSelection) {
        // 3. With Shift, the whole stack at once.
        const GumpBoundary& boundary = GetGumpBoundary();
        if (boundary.isShiftDown()) {
            // AdjustBuy limits the result to the stock, so adding the full amount is enough: with
            // 5 of 20 already on the bill, 25 comes down to 20. An item that is gone gives 0 and
            // is refused there.
            const StockEntry entry = LookupStock(selected.layer, selected.serial);
            AdjustBuyQuantity(selected.layer, selected.serial,
                              static_cast<int32_t>(std::min<uint32_t>(entry.amount, ShopBill::kMostQuantity)));
        } else {
            AdjustBuyQuantity(selected.layer, selected.serial, step);
        }
    }
    RedrawList();
}

// Sends the lines and leaves them on the bill. From here on awaitingAnswer holds back stock
// updates until AnswerAgain clears it, or until the window is closed.
void CShopGump::SendBill() {
    awaitingAnswer = true;
    std::vector<ShopLine> lines;
    for (const BillLine& line : bill.Lines())
        lines.push_back({line.layer, line.item, line.quantity});
    // The packet writes into this buffer, so `bytes` has to outlive SendPacket. At 65535 bytes it
    // is large for the stack, hence the vector.
    std::vector<uint8_t> bytes(kLargestPacket);
    OutPacket packet(bytes.data(), kLargestPacket);
    if (sellMode)
        BuildSellRequestPacket(packet, vendorSerial, lines);
    else
        BuildBuyRequestPacket(packet, vendorSerial, 2, lines);
    SendPacket(packet);
}

void CShopGump::AnswerAgain() {
    // Cleared first, because OnItemChanged returns at once while it is set and the checks below
    // would do nothing.
    awaitingAnswer = false;
    // The stock may have changed while the bill was away: each line is checked against it again.
    std::vector<uint32_t> items;
    // The serials are copied out before the loop, since OnItemChanged can remove lines and would
    // invalidate an iterator over them.
    for (const BillLine& line : bill.Lines()) items.push_back(line.item);
    // Every line is checked right below, so the items waiting for Tick need no second look.
    leftItems.clear();
    for (uint32_t item : items) OnItemChanged(item);
    RedrawList();
    if (CBillGump* companion = Bill()) {
        companion->signedWidth = 0;
        companion->UpdateTotal();
        companion->RedrawList();
    }
}

void CShopGump::SetPlayerGold(uint32_t gold) {
    playerGold = gold;
    if (CBillGump* companion = Bill()) companion->RedrawList();
}

// ---- Scrolling ----

void CShopGump::ScrollRows(int32_t direction) {
    CBillGump* companion = Bill();
    if (companion != nullptr && companion->signing) return;
    const std::vector<Row> rows = Rows();
    // The clamp below needs at least one row: with none, its upper bound would be -1 and lie below
    // the lower one.
    if (rows.empty()) return;
    int32_t index = TopRowIndex() + direction;
    // Keeps the first or last row in place when scrolling past an end: index 0 with direction -1
    // stays 0.
    index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(rows.size()) - 1);
    top = rows[static_cast<size_t>(index)];
    hasTop = true;
    RedrawList();
    if (thumb != nullptr && IsValidObject(thumb)) thumb->SetPosition(index, static_cast<int32_t>(rows.size()));
}

// Moves one row per event, however many notches it reports.
void CShopGump::OnWheel(int, int, int notches) {
    if (notches > 0) ScrollRows(-1);
    if (notches < 0) ScrollRows(1);
}

// Turns the thumb's position into a row and then sets the thumb to that row's own position, so it
// moves in steps of whole rows.
void CShopGump::OnThumbMoved(int position, int range, CGump*) {
    CBillGump* companion = Bill();
    if (companion != nullptr && companion->signing) return;
    const std::vector<Row> rows = Rows();
    if (rows.empty() || range <= 0) return;
    const auto n = static_cast<int64_t>(rows.size());
    // With 12 rows and a range of 122, position 61 gives 732 / 122 = 6. Position 122 gives 12 and
    // is cut to 11, the last row. A negative position counts as 0.
    const int64_t index = std::min<int64_t>(int64_t{std::max(position, 0)} * n / range, n - 1);
    top = rows[static_cast<size_t>(index)];
    hasTop = true;
    RedrawList();
    if (thumb != nullptr && IsValidObject(thumb)) thumb->SetPosition(static_cast<int32_t>(index), static_cast<int32_t>(n));
}

void CShopGump::OnThumbReleased(int position, int range, CGump* moved) { OnThumbMoved(position, range, moved); }

// ---- The mouse ----

void CShopGump::OnLeftDown(int px, int py) {
    // Reset first, so a press beside the rows leaves it false and OnMouseMove drags the window
    // instead of treating the movement as one on a row.
    rowHit = false;
    PressWindow(*this, px, py, pressed, clickState, firstClickTime);
    const int32_t index = RowAt(px, py);
    if (index < 0) return;
    rowHit = true;
    // The row is stored by identity, so the selection outlasts a change of the list.
    selected = Rows()[static_cast<size_t>(index)];
    hasSelection = true;
    RedrawList();
}

void CShopGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    if (rowHit) {
        // Up to 4 pixels still count as a click; at 5 in either direction the press becomes a
        // drag. Clearing the click state then keeps it from ending as a single or double click.
        // The window does not move, because the press was on a row.
        if (std::abs(px - pressX) > kDragDistance || std::abs(py - pressY) > kDragDistance) {
            dragging = 1;
            clickState = 0;
        }
        return;
    }
    DragPressedWindow(*this, px, py, kDragDistance, dragging, clickState);
    if (dragging == 0) return;
    if (CBillGump* companion = Bill()) {
        GumpRect area;
        // The bill is a window of its own and has to be moved along, at the same offset the
        // constructor gave it.
        CGump::MoveTo(companion, x + kBillOffsetX, y + kBillOffsetY, true, &area, false);
    }
}

void CShopGump::OnLeftUp(int, int) {
    // Read before ReleasePressedWindow, which is handed the same two fields.
    const bool doubleClick = clickState == 2 && dragging == 0;
    ReleasePressedWindow(*this, pressed, dragging, clickState);
    if (doubleClick && rowHit) RepeatIncrease();
}

bool ShopSingleClickDue(int32_t& clickState, int32_t pressed, int32_t& dragging, uint32_t firstClickTime) {
    // A single click is reported once the double click time has passed without a second press, so
    // it arrives late by that time.
    if (clickState != 1 || Platform::TickMs() - firstClickTime <= kDoubleClickTimeMs) return false;
    // Cleared in both outcomes, so one click is reported at most once. If the button is still held
    // the press is taken as the start of a drag, not as a click.
    clickState = 0;
    if (pressed == 0) return true;
    dragging = 1;
    return false;
}

void HoverShopItem(uint32_t& hoveredSerial, uint32_t serial) {
    // Acts on a change alone; otherwise each mouse movement over one row would ask for the same
    // properties again.
    if (serial == hoveredSerial) return;
    hoveredSerial = serial;
    if (serial != 0)
        GetGumpBoundary().showItemProps(serial, false);
    else
        GetGumpBoundary().hideItemPropGump(1);
}

void CShopGump::OnHover() {
    if (ShopSingleClickDue(clickState, pressed, dragging, firstClickTime)) SingleClick();
}

// With an active target cursor and a press on a row, the selected item answers the cursor and the
// click ends there. Otherwise the properties of the row under the press point are shown, not those
// of a row the mouse has since reached.
void CShopGump::SingleClick() {
    if (rowHit && hasSelection && IsTargetCursorActive()) {
        if (TargetCursorAnswer answer = GetTargetCursorAnswer(); answer != nullptr) {
            answer(LiveItem(selected.serial));
            return;
        }
    }
    if (const uint32_t serial = SerialAt(pressX, pressY); serial != 0) GetGumpBoundary().showItemProps(serial, true);
}

void CShopGump::OnMouseOver(int px, int py) { HoverShopItem(hoveredSerial, SerialAt(px, py)); }

void CShopGump::OnMouseLeave() {
    CGump::OnMouseLeave();
    // Forgetting the serial makes a return to the same row count as a change, so HoverShopItem
    // shows its properties again.
    hoveredSerial = 0;
}

void CShopGump::OnRightUp(int, int) {
    // The capture is given up while the window still exists. Nothing may touch a member after the
    // delete.
    ReleaseCaptureIfGump(this);
    delete this;
}

// ---- The calls from the packets and the world ----

std::vector<CShopGump*> OpenShopWindows() {
    // Collects the shops first, so callers can delete windows while going through the result.
    // Deleting one shop also deletes its bill and empties its stock, which is why callers check
    // each pointer again before using it.
    std::vector<CShopGump*> shops;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // The walk ends at an invalid window, since its `next` could not be relied on.
        if (!IsValidObject(gump)) break;
        if (CShopGump* shop = AsShop(gump)) shops.push_back(shop);
    }
    return shops;
}

CGump* ShopCompanionWindow(CGump* shop) {
    CShopGump* window = AsShop(shop);
    return window != nullptr ? window->Bill() : nullptr;
}

void SetShopGumpGold(uint32_t gold) {
    // Kept even when no shop is open, because Construct reads it for the next one.
    g_lastReportedGold = gold;
    for (CShopGump* shop : OpenShopWindows())
        if (IsValidObject(shop)) shop->SetPlayerGold(gold);
}

CGump* CreateShopGump(CObj* vendor) {
    // Each cast waits for its check: dynamic before CItem, mobile before CMobile. Null or another
    // kind of object opens no window.
    CItem* mobile = vendor != nullptr && vendor->IsDynamic() ? static_cast<CItem*>(vendor) : nullptr;
    if (mobile == nullptr || !mobile->IsMobile()) return nullptr;
    return new CShopGump(150, 5, static_cast<CMobile*>(mobile));
}

namespace {
/// The open shops of the vendor that wears the container at a stock layer hear of an item that came (at
/// once) or left (at their next frame).
void ForShopsOfStock(CItem* container, uint32_t item, bool left) {
    // Finds the shops by way of the container's wearer: its parent must be a mobile, and its
    // serial must be the shop's vendor. Items in containers lying elsewhere therefore end here
    // early.
    if (container == nullptr || !container->IsContainer()) return;
    CItem* wearer = container->parent;
    if (wearer == nullptr || !wearer->IsMobile()) return;
    const uint32_t vendor = wearer->serial;
    for (CShopGump* shop : OpenShopWindows()) {
        if (!IsValidObject(shop) || shop->VendorSerial() != vendor || shop->awaitingAnswer) continue;
        // A mobile can wear other containers too, so the container must be the one at layer 26 or
        // 27.
        if (shop->StockContainer(ShopBill::kStockLayer) != container &&
            shop->StockContainer(ShopBill::kResaleLayer) != container)
            continue;
        if (left) {
            shop->OnItemLeft(item);
            continue;
        }
        // The handle is asked again after OnItemChanged, so the redraw is skipped if the shop went
        // away during the call.
        const GumpHandle handle(shop);
        shop->OnItemChanged(item);
        if (handle.Get() != nullptr) shop->RedrawList();
    }
}
}  // namespace

void ShopWindowsItemLeftWorld(CItem& item, CItem* formerParent, bool) {
    // The former parent is passed on because it names the container the item was in.
    ForShopsOfStock(formerParent, item.serial, true);
}

void ShopWindowsItemAdded(CItem& container, CItem& item) { ForShopsOfStock(&container, item.serial, false); }

void CloseShopWindowsOfMobile(CMobile& mobile) { CloseShopGumpsOfVendor(mobile.serial); }

void CloseShopGumpOf(CMobile* mobile) {
    if (mobile == nullptr) return;
    CGump* open = CGump::FindForObject(mobile, false, true, TopGumpList, false);
    // The search may find a window of another kind for this mobile, which must stay open.
    if (open != nullptr && open->IsShopGump()) delete open;
}

void CloseShopGumpsOfVendor(uint32_t vendorSerial) {
    // Deleting a shop takes its bill window with it, so the bill needs no separate step here.
    for (CShopGump* shop : OpenShopWindows())
        if (IsValidObject(shop) && shop->VendorSerial() == vendorSerial) delete shop;
}

void RefreshShopGumpsOfVendor(uint32_t vendorSerial) {
    for (CShopGump* shop : OpenShopWindows())
        if (IsValidObject(shop) && shop->VendorSerial() == vendorSerial) shop->AnswerAgain();
}

void OpenSellWindow(CMobile* vendor, const std::vector<SellRecord>& table) {
    if (vendor == nullptr) return;
    auto* shop = new CShopGump(100, 0, vendor, table);
    CGump::Attach(shop, nullptr);
    // The bill was attached while the shop was being constructed, before the shop itself, so it is
    // raised again once the shop is in place.
    if (CBillGump* companion = shop->Bill()) companion->BringToFront(false);
}

void RedrawShopWindowsForProperties() {
    for (CShopGump* shop : OpenShopWindows()) {
        if (!IsValidObject(shop)) continue;
        // Row names can come from the property lists, and so can row heights, so the whole list is
        // laid out anew when properties arrive.
        shop->RedrawList();
        if (CBillGump* companion = shop->Bill()) companion->RedrawList();
    }
}

bool IsSerialInShopOrBillGump(uint32_t serial) {
    // The bill is asked as well as the offer, because a resale item on the bill is not found by
    // FindOfferedAmount.
    for (CShopGump* shop : OpenShopWindows())
        if (IsValidObject(shop) && (shop->FindOfferedAmount(serial) != 0 || shop->FindBillQuantity(serial) != 0))
            return true;
    return false;
}
