// The bill window: its lines with their amount buttons, the totals, scrolling, the mouse and the signature
// that sends the bill.
#include "server_windows/bill_gump.h"

#include <algorithm>
#include <cstdlib>

#include "gumps/button_gump.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "net/login_flow.h"
#include "render/colors.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_text.h"
#include "gumps/gump_boundary.h"
#include "server_windows/shop_gump.h"
#include "server_windows/window_drawing_internal.h"
#include "server_windows/window_moves.h"

namespace {

constexpr int32_t kBuyArt = 2161;
constexpr int32_t kSellArt = 2163;
// Used when the bill's art cannot be found, so that the window and its surface still have a usable
// size.
constexpr int32_t kFallbackWidth = 260;
constexpr int32_t kFallbackHeight = 230;
constexpr int32_t kThumbTrackEnd = 154;
constexpr GumpRect kUpArea{232, 50, 251, 62};
constexpr GumpRect kDownArea{232, 156, 251, 171};
constexpr GumpRect kAcceptArea{34, 196, 54, 218};
constexpr GumpRect kClearArea{207, 200, 223, 215};
constexpr int32_t kPlusArt = 55;
constexpr int32_t kMinusArt = 56;
constexpr int32_t kPlusFromRight = 42;
constexpr int32_t kMinusFromRight = 22;
constexpr int32_t kButtonDrop = 10;
constexpr int32_t kMostButtonHeight = 17;
constexpr int32_t kNumberFont = 9;
constexpr int32_t kQuantityHue = 543;
constexpr int32_t kTotalHue = 902;
constexpr int32_t kQuantityRight = 27;
constexpr int32_t kQuantityDrop = 4;
constexpr int32_t kNameX = 37;
constexpr int32_t kNameWidth = 130;
constexpr int32_t kNameColour = 13540;
constexpr int32_t kTotalX = 70;
constexpr int32_t kGoldX = 188;
constexpr int32_t kBuyTotalsBaseline = 171;
constexpr int32_t kSellTotalBaseline = 172;
constexpr int32_t kSignatureFont = 5;
constexpr int32_t kSignatureHue = 902;
constexpr int32_t kMeasureWidth = 100;
constexpr int32_t kDragDistance = 4;

// Liveness is tested before the virtual call, which would otherwise read a deleted window. Button
// callbacks go through here because they receive a plain CGump.
CBillGump* AsBill(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsBillGump()) return nullptr;
    return dynamic_cast<CBillGump*>(gump);
}

using ServerWindowDrawing::Measure;
using ServerWindowDrawing::TextSize;

void BillScrollUp(CGump* parent) {
    if (CBillGump* bill = AsBill(parent)) bill->ScrollLines(-1);
}
void BillScrollDown(CGump* parent) {
    if (CBillGump* bill = AsBill(parent)) bill->ScrollLines(1);
}
// Starts the signature only; the bill is sent from Sign once the name is fully written.
void BillAccept(CGump* parent) {
    if (CBillGump* bill = AsBill(parent)) bill->Accept();
}

/// The line whose item is the pressed button's id, changed by one amount step up or down.
void ChangeLine(CGump* parent, int32_t sign) {
    CBillGump* bill = AsBill(parent);
    CShopGump* shop = bill != nullptr ? bill->Shop() : nullptr;
    // The amounts are frozen while the bill is being signed, so these buttons then do nothing.
    if (shop == nullptr || bill->signing) return;
    // This is the item serial that LayoutLineButtons stored as the button's id. The line is looked
    // up by it afresh, since its index may have changed since the buttons were laid out.
    const auto item = static_cast<uint32_t>(bill->commandId);
    const int32_t found = shop->bill.FindItem(item);
    if (found < 0) return;
    // A copy, not a reference: the adjustment below can take the line off the bill, and a
    // reference into the list would then dangle.
    const BillLine line = shop->bill.Lines()[static_cast<size_t>(found)];
    const int32_t step = sign * NextAmountStep(bill->commandWord2);
    // Sell lines are known to the shop by their index in the sell list, buy lines by their layer
    // and item.
    if (shop->SellMode())
        shop->AdjustSellQuantity(line.sellIndex, step);
    else
        shop->AdjustBuyQuantity(line.layer, line.item, step);
    shop->RedrawList();
}

void BillLineIncrease(CGump* parent) { ChangeLine(parent, 1); }
void BillLineDecrease(CGump* parent) { ChangeLine(parent, -1); }

/// Empties the bill, also while it is being signed.
void BillClear(CGump* parent) {
    CBillGump* bill = AsBill(parent);
    CShopGump* shop = bill != nullptr ? bill->Shop() : nullptr;
    if (shop == nullptr) return;
    while (!shop->bill.Empty()) {
        // The count before the adjustment shows whether the line went. A line of quantity 3 is
        // adjusted by -3; if the count is unchanged after that, the line is removed directly. So
        // each pass shortens the bill and the loop ends.
        const size_t before = shop->bill.Lines().size();
        // Copied because the adjustment may erase the very line it describes.
        const BillLine head = shop->bill.Lines().front();
        if (shop->SellMode())
            shop->AdjustSellQuantity(head.sellIndex, -static_cast<int32_t>(head.quantity));
        else
            shop->AdjustBuyQuantity(head.layer, head.item, -static_cast<int32_t>(head.quantity));
        // A line whose item left the stock cannot be adjusted: it goes all the same.
        if (shop->bill.Lines().size() == before) shop->bill.RemoveLine(0);
    }
    // The total is refreshed before the redraw, which paints the stored number and does not count
    // it again.
    bill->UpdateTotal();
    bill->RedrawList();
    shop->RedrawList();
    // An empty list has nothing to scroll, so the thumb goes back to the start, as position 0 of
    // 1.
    for (CGump* child = bill->firstChild; child != nullptr; child = child->next)
        if (IsValidObject(child) && child->IsThumb()) static_cast<CThumbGump*>(child)->SetPosition(0, 1);
}

}  // namespace

// The window takes the size of its buy or sell art. The name boxes have to exist before the first
// RedrawList, which fills them, and the total must be counted before it is painted.
CBillGump::CBillGump(int32_t gx, int32_t gy, CShopGump* shopWindow, bool sell)
    : CGump(gx, gy, 0, nullptr, 1,
            GumpArtSizeOf(sell ? kSellArt : kBuyArt).Exists() ? GumpArtWidth(sell ? kSellArt : kBuyArt) : kFallbackWidth,
            GumpArtSizeOf(sell ? kSellArt : kBuyArt).Exists() ? GumpArtHeight(sell ? kSellArt : kBuyArt)
                                                              : kFallbackHeight) {
    kindName = "bill gump";
    sellMode = sell;
    shop = shopWindow;
    // The id is kept beside the pointer because a new window could be created at the address of a
    // closed shop; Shop() accepts the pointer only if both match.
    shopId = shopWindow != nullptr ? shopWindow->gumpId : 0;
    artId = sell ? kSellArt : kBuyArt;
    MakeSurface(0, width, height);
    MakeShopNameViews(this, nameViews);
    // 1.-2. The thumb and the four hot areas.
    thumb = MakeShopThumb(this, kThumbTrackEnd);
    AttachShopHotArea(this, kUpArea, CButtonGump::kRepeat, BillScrollUp);
    AttachShopHotArea(this, kDownArea, CButtonGump::kRepeat, BillScrollDown);
    AttachShopHotArea(this, kAcceptArea, CButtonGump::kPush, BillAccept);
    AttachShopHotArea(this, kClearArea, CButtonGump::kPush, BillClear);
    // 3. The lines as they are.
    UpdateTotal();
    RedrawList();
}

CBillGump::~CBillGump() {
    // Closing the bill closes its shop; a shop that closes its bill has let go of it first.
    CShopGump* companion = Shop();
    shop = nullptr;
    if (companion != nullptr) {
        // Both links are cut before the delete, so that the shop's closing does not come back to
        // delete this bill again.
        companion->billWindow = nullptr;
        delete companion;
    }
}

// Gives null once the shop is gone, and callers must expect that. The id is read only after the
// object is known to be alive.
CShopGump* CBillGump::Shop() const {
    if (shop == nullptr || !IsValidObject(shop) || shop->gumpId != shopId) return nullptr;
    return shop;
}

// ---- Lines and totals ----

void CBillGump::UpdateTotal() {
    CShopGump* companion = Shop();
    if (companion == nullptr) {
        total = 0;
        return;
    }
    // The sum is stored, not worked out at each drawing; Tick compares it with a fresh count to
    // notice changes.
    total = companion->CountTotal();
}

namespace {

/// The row name of a bill line.
std::u16string LineName(const CShopGump& shop, const BillLine& line) {
    // The line is put into the form of a shop row, so that the shop's own functions supply its
    // name and price.
    CShopGump::Row row{line.layer, line.item, line.sellIndex};
    return ShopRowName(line.item, shop.RowNameText(row), shop.RowPrice(row));
}

/// How many lines fit from the first shown one: those that start inside the list.
size_t ShownLines(const ShopBill& bill) {
    size_t shown = 0;
    for (int32_t y = CBillGump::kListTop + 2; y <= CBillGump::kListBottom - 2 && bill.Top() + shown < bill.Lines().size();
         y += CBillGump::kLineHeight)
        ++shown;
    return std::min<size_t>(shown, 10);
}

}  // namespace

void CBillGump::RedrawList() {
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr || surface->pixels.empty()) return;
    // Everything is drawn in 555 colours and converted in one pass at the end. The flag is global,
    // so a return added between here and its restoring would leave it wrong for other drawing; the
    // early return above comes before it is touched.
    const bool convert = g_use565;
    g_use565 = false;
    // 1. The background.
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, artId, 0, 0, surface->Pixels(), surface->width, surface->height);
    const GumpRect listClip{kListLeft, kListTop, kListRight, kListBottom};
    const GumpRect whole{0, 0, surface->width, surface->height};
    // DrawText is given a baseline, so the ascent is added to turn a row's top into one.
    const int32_t ascent = Measure(kNumberFont, "Aq").ascent;
    CShopGump* companion = Shop();
    size_t view = 0;
    if (companion != nullptr) {
        const ShopBill& bill = companion->bill;
        const size_t shown = ShownLines(bill);
        for (size_t k = 0; k < shown; ++k) {
            const BillLine& line = bill.Lines()[bill.Top() + k];
            const int32_t y = kListTop + 2 + kLineHeight * static_cast<int32_t>(k);
            // 2. The quantity, right-aligned but never left of the list.
            const std::string quantity = std::to_string(line.quantity);
            // A number 14 wide starts at 27 - 14 = 13 from the list's left edge. One 30 wide would
            // start at -3 and is held at 2 instead.
            const int32_t qx = std::max(kListLeft + kQuantityRight - Measure(kNumberFont, quantity.c_str()).width,
                                        kListLeft + 2);
            DrawText(qx, y + kQuantityDrop + ascent, kNumberFont, kQuantityHue, quantity.c_str(), surface->Pixels(),
                     surface->width, listClip);
            // 3. The name, cut to the list.
            HTMLBox* box = nameViews[view++];
            const std::u16string name = LineName(*companion, line);
            box->SetText(name.c_str(), kNameColour);
            // The last row may start inside the list and run past its end; its box is cut there. A
            // row starting 10 pixels above the bottom gets a box at most 10 high.
            box->SetRect(kListLeft + kNameX, y, kNameWidth, std::min(kLineHeight, kListBottom - y));
            box->visible = 1;
        }
        // 4. The totals (and on a buy bill the player's gold).
        const std::string sum = std::to_string(total);
        // A sell bill has no gold to show, so its total takes the right-hand place at 188. On a
        // buy bill the total stands at 70 and the player's gold at 188.
        if (sellMode) {
            DrawText(kGoldX, kSellTotalBaseline + ascent, kNumberFont, kTotalHue, sum.c_str(), surface->Pixels(),
                     surface->width, whole);
        } else {
            const std::string gold = std::to_string(companion->playerGold);
            DrawText(kTotalX, kBuyTotalsBaseline + ascent, kNumberFont, kTotalHue, sum.c_str(), surface->Pixels(),
                     surface->width, whole);
            DrawText(kGoldX, kBuyTotalsBaseline + ascent, kNumberFont, kTotalHue, gold.c_str(), surface->Pixels(),
                     surface->width, whole);
        }
    }
    // Boxes left over from a longer list would go on showing old names. Without a shop no box was
    // used, so all of them are hidden.
    for (; view < nameViews.size(); ++view)
        nameViews[view]->visible = 0;
    // The signature so far stays over a redrawn bill.
    if (signedWidth > 0) {
        // The whole name is drawn on a scratch surface and only its first signedWidth columns are
        // copied, which makes it appear from left to right. With 24 signed of a name 60 wide,
        // columns 0 to 23 show.
        const std::string name = SignatureName();
        const TextSize size = Measure(kSignatureFont, name.c_str());
        const int32_t full = std::min(size.width + 2, kMostSignatureWidth);
        const int32_t h = std::max(size.height, 1);
        // Neither side may be 0, hence the lower limit of one pixel for both.
        GumpSurface scratch(std::max(full, 1), h);
        DrawText(0, size.ascent, kSignatureFont, kSignatureHue, name.c_str(), scratch.Pixels(), scratch.width,
                 GumpRect{0, 0, scratch.width, scratch.height});
        const int32_t columns = std::min<int32_t>(signedWidth, scratch.width);
        for (int32_t sy = 0; sy < scratch.height; ++sy) {
            const int32_t ty = kSignatureY + sy;
            if (ty < 0 || ty >= surface->height) continue;
            for (int32_t sx = 0; sx < columns; ++sx) {
                const int32_t tx = kSignatureX + sx;
                const uint16_t pixel = scratch.At(sx, sy);
                // Zero marks an empty pixel, so the bill stays visible between the strokes; points
                // beyond the surface's sides are passed over.
                if (pixel != 0 && tx >= 0 && tx < surface->width) surface->At(tx, ty) = pixel;
            }
        }
    }
    if (convert)
        for (uint16_t& p : surface->pixels)
            if (p != 0) p = ConvertColor555To565(p);
    g_use565 = convert;
    // Comes after the colour flag is restored, because it can create buttons, and these should be
    // made under the normal setting.
    LayoutLineButtons();
}

// Button pairs are kept per item and moved, not made anew on each redraw, so a button being held
// down survives a change of amount or a scroll.
void CBillGump::LayoutLineButtons() {
    CShopGump* companion = Shop();
    std::vector<uint32_t> visibleItems;
    if (companion != nullptr) {
        const ShopBill& bill = companion->bill;
        const size_t shown = ShownLines(bill);
        for (size_t k = 0; k < shown; ++k)
            visibleItems.push_back(bill.Lines()[bill.Top() + k].item);
    }
    // Every kept pair is hidden first; a pair of an item that left the bill goes unless it is held.
    for (auto it = lineButtons.begin(); it != lineButtons.end();) {
        const bool live = it->plus != nullptr && IsValidObject(it->plus) && it->minus != nullptr &&
                          IsValidObject(it->minus);
        const bool onBill = companion != nullptr && companion->bill.FindItem(it->item) >= 0;
        // A redraw can be caused by the button's own callback, and deleting the button then would
        // free it in the middle of its press. A held pair is only hidden and goes at a later
        // layout.
        if (live && !onBill && it->plus->held == 0 && it->minus->held == 0) {
            delete it->plus;
            delete it->minus;
            it = lineButtons.erase(it);
            continue;
        }
        // The buttons are no longer both alive, so the entry is dropped without touching either
        // pointer.
        if (!live) {
            it = lineButtons.erase(it);
            continue;
        }
        // Pairs whose lines are scrolled out of sight stay hidden; the loop below shows the others
        // again.
        it->plus->visible = it->minus->visible = 0;
        ++it;
    }
    for (size_t k = 0; k < visibleItems.size(); ++k) {
        const uint32_t item = visibleItems[k];
        const int32_t by = kListTop + kButtonDrop + kLineHeight * static_cast<int32_t>(k);
        auto found = std::find_if(lineButtons.begin(), lineButtons.end(),
                                  [item](const LineButtons& pair) { return pair.item == item; });
        if (found == lineButtons.end()) {
            LineButtons pair;
            pair.item = item;
            pair.plus = new CButtonGump(kListRight - kPlusFromRight, by, this, CButtonGump::kRepeat, 0,
                                        BillLineIncrease, kPlusArt, kPlusArt, 0);
            pair.minus = new CButtonGump(kListRight - kMinusFromRight, by, this, CButtonGump::kRepeat, 0,
                                         BillLineDecrease, kMinusArt, kMinusArt, 0);
            for (CButtonGump* button : {pair.plus, pair.minus}) {
                button->hasButtonId = 1;
                // The serial passes through a signed id and is turned back to unsigned in
                // ChangeLine, which finds the line by it.
                button->buttonId = static_cast<int32_t>(item);
                CGump::Attach(button, this);
            }
            lineButtons.push_back(pair);
            // Adding to the vector may move its storage, which makes the earlier iterator invalid,
            // so it is taken again.
            found = lineButtons.end() - 1;
        }
        for (CButtonGump* button : {found->plus, found->minus}) {
            // The position belongs to the row, not to the item: after scrolling down one line, an
            // item's pair moves up by one line height.
            button->y = by;
            button->height = std::min(button->height, kMostButtonHeight);
            button->visible = by <= kListBottom - 2 ? 1 : 0;
        }
    }
}

// Answers only for a pair that shows: a line scrolled out of sight keeps its buttons but gives
// null here.
CButtonGump* CBillGump::PlusButtonOf(uint32_t item) const {
    for (const LineButtons& pair : lineButtons)
        if (pair.item == item && IsValidObject(pair.plus) && pair.plus->visible != 0) return pair.plus;
    return nullptr;
}

CButtonGump* CBillGump::MinusButtonOf(uint32_t item) const {
    for (const LineButtons& pair : lineButtons)
        if (pair.item == item && IsValidObject(pair.minus) && pair.minus->visible != 0) return pair.minus;
    return nullptr;
}

// ---- Scrolling ----

void CBillGump::ScrollLines(int32_t direction) {
    CShopGump* companion = Shop();
    // The list stays still while the bill is being signed.
    if (companion == nullptr || signing) return;
    if (direction < 0) companion->bill.ScrollUp();
    if (direction > 0) companion->bill.ScrollDown();
    RedrawList();
    // The thumb takes the top line the bill really ended on, which need not have changed at either
    // end of the list.
    if (thumb != nullptr && IsValidObject(thumb))
        thumb->SetPosition(static_cast<int32_t>(companion->bill.Top()),
                           static_cast<int32_t>(companion->bill.Lines().size()));
}

void CBillGump::OnWheel(int, int, int notches) {
    // Only the direction counts: a turn of three notches in one event still scrolls a single line.
    if (notches > 0) ScrollLines(-1);
    if (notches < 0) ScrollLines(1);
}

void CBillGump::OnThumbMoved(int position, int range, CGump*) {
    CShopGump* companion = Shop();
    if (companion == nullptr || signing) return;
    // Position and range are the thumb's own scale; the bill turns them into a top line, and the
    // thumb is then set back to that line.
    companion->bill.ScrollTo(position, range);
    RedrawList();
    if (thumb != nullptr && IsValidObject(thumb))
        thumb->SetPosition(static_cast<int32_t>(companion->bill.Top()),
                           static_cast<int32_t>(companion->bill.Lines().size()));
}

void CBillGump::OnThumbReleased(int position, int range, CGump* moved) { OnThumbMoved(position, range, moved); }

// ---- Signing ----

std::string CBillGump::SignatureName() {
    const std::string& name = g_loginChoices.characterName;
    return name.empty() ? std::string("NoName") : name;
}

void CBillGump::Accept() {
    // A second press during the signing is ignored, so it cannot start the signature over. From
    // here on Tick drives the writing.
    if (signing) return;
    signing = true;
    signedWidth = 0;
}

void CBillGump::Sign() {
    const std::string name = SignatureName();
    // The same width and limit as in RedrawList. If the two differed, the signature would end too
    // early or stand still before the bill is sent.
    const int32_t full = std::min(Measure(kSignatureFont, name.c_str()).width + 2, kMostSignatureWidth);
    // One step per tick, never past the full width: a step of 8 with a full width of 20 would give
    // 8, 16 and 20. The bill is sent in the call that reaches the full width.
    signedWidth = std::min(signedWidth + kSignatureStep, full);
    RedrawList();
    if (signedWidth < full) return;
    // Cleared before sending, so that the next tick does not sign again. SendBill is the last
    // thing done here and in Tick, so neither touches this window afterwards, should the sending
    // close it.
    signing = false;
    if (CShopGump* companion = Shop()) companion->SendBill();
}

void CBillGump::Tick() {
    CGump::Tick();
    // New prices (0x74) or a replaced stack change the total without touching the bill's lines.
    if (CShopGump* companion = Shop(); companion != nullptr && companion->CountTotal() != total) {
        UpdateTotal();
        RedrawList();
    }
    // Runs after the total is refreshed, so the signature is drawn over the current sum.
    if (signing) Sign();
}

// ---- The mouse ----

int32_t CBillGump::LineAt(int px, int py) const {
    CShopGump* companion = Shop();
    if (companion == nullptr) return -1;
    if (px < kListLeft + 2 || px > kListRight - 2 || py < kListTop + 2 || py > kListBottom - 2) return -1;
    const ShopBill& bill = companion->bill;
    int32_t y = kListTop + 2;
    for (size_t i = bill.Top(); i < bill.Lines().size() && y <= kListBottom - 2; ++i) {
        const std::u16string name = LineName(*companion, bill.Lines()[i]);
        int w = 0;
        int h = 0;
        int textTop = 0;
        MeasureUnicodeTextWrapped(name.c_str(), kMeasureWidth, &w, &h, &textTop);
        // A name that wraps to several rows makes its band taller than one line height. The point
        // is already known to lie at or below the band's top, so testing its lower end is enough.
        const int32_t band = std::max(kLineHeight, h);
        if (py < y + band) return static_cast<int32_t>(i);
        y += band;
    }
    return -1;
}

void CBillGump::OnLeftDown(int px, int py) {
    if (CShopGump* companion = Shop()) companion->BringToFront(false);
    PressWindow(*this, px, py, pressed, clickState, firstClickTime);
}

void CBillGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    DragPressedWindow(*this, px, py, kDragDistance, dragging, clickState);
    // Until the press has turned into a drag the shop stays put, so a slightly unsteady click does
    // not move it.
    if (dragging == 0) return;
    if (CShopGump* companion = Shop()) {
        GumpRect area;
        // The bill has already been moved, and the shop is placed from its new corner by the fixed
        // offsets. Working from the corner and not from the mouse movement keeps the two windows
        // from drifting apart.
        CGump::MoveTo(companion, x - CShopGump::kBillOffsetX, y - CShopGump::kBillOffsetY, true, &area, false);
    }
}

void CBillGump::OnLeftUp(int, int) { ReleasePressedWindow(*this, pressed, dragging, clickState); }

void CBillGump::OnHover() {
    // The release alone does not show the item; the click is acted on from here, once its recorded
    // state and time say it is due.
    if (ShopSingleClickDue(clickState, pressed, dragging, firstClickTime)) SingleClick();
}

void CBillGump::SingleClick() {
    CShopGump* companion = Shop();
    // Uses the point of the press, since the pointer may have moved on by the time the click is
    // acted on.
    const int32_t index = LineAt(pressX, pressY);
    if (companion == nullptr || index < 0) return;
    GetGumpBoundary().showItemProps(companion->bill.Lines()[static_cast<size_t>(index)].item, true);
}

void CBillGump::OnMouseOver(int px, int py) {
    CShopGump* companion = Shop();
    const int32_t index = LineAt(px, py);
    // Serial 0 stands for no item, so moving off the lines is reported as well.
    HoverShopItem(hoveredSerial,
                  companion != nullptr && index >= 0 ? companion->bill.Lines()[static_cast<size_t>(index)].item : 0);
}

void CBillGump::OnMouseLeave() {
    CGump::OnMouseLeave();
    // Forgotten on leaving, so that coming back to the same line counts as a new hover.
    hoveredSerial = 0;
}

void CBillGump::OnRightUp(int, int) {
    // The capture must not outlive the window. The delete also closes the shop through the
    // destructor, so a right click on the bill ends both.
    ReleaseCaptureIfGump(this);
    delete this;
}
