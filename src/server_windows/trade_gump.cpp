// The secure trade window: construction, the accept and offer requests, the keys, the mouse, tooltips,
// what the server reports, and the closing of the trade.
#include "server_windows/trade_gump.h"

#include <algorithm>
#include <cstring>

#include "base/number_grouping.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/toggle_control.h"
#include "net/login_flow.h"
#include "net/trade_request.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "server_windows/container_gump.h"
#include "server_windows/window_drawing_internal.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/world_boundary.h"

namespace {

// ---- Layout ----
constexpr int32_t kBackgroundArt = 2186;
constexpr int32_t kViewArt = 82;
constexpr int32_t kMyViewX = 25;
constexpr int32_t kTheirViewX = 190;
constexpr int32_t kViewY = 115;
// Accept toggles: frame and checked arts, the disabled pair, font and hue (no label).
constexpr int32_t kMyAcceptX = 38;
constexpr int32_t kMyAcceptY = 31;
constexpr int32_t kTheirAcceptX = 257;
constexpr int32_t kTheirAcceptY = 241;
constexpr int32_t kToggleOffArt = 2151;
constexpr int32_t kToggleOnArt = 2153;
constexpr int32_t kToggleDisabledOffArt = 2152;
constexpr int32_t kToggleDisabledOnArt = 2154;
constexpr int32_t kToggleFont = 1;
constexpr int32_t kToggleHue = 902;
// Names: font 3, hue 1153; baselines below the font's "Aq" baseline offset.
constexpr int32_t kNameFont = 3;
constexpr int32_t kNameHue = 1153;
constexpr int32_t kMyNameX = 70;
constexpr int32_t kMyNameBaseline = 32;
constexpr int32_t kTheirNameRight = 251;
constexpr int32_t kTheirNameBaseline = 244;
// Amount fields: as large as the sample text in font 9; rows below its baseline offset.
constexpr int32_t kFieldFont = 9;
constexpr const char* kFieldSample = "000,000,000";
constexpr int32_t kAmountHue = 1153;
constexpr int32_t kOfferHue = 53;
constexpr int32_t kAmountTextLimit = 11;
constexpr int32_t kGoldTextX = 43;
constexpr int32_t kPlatinumTextX = 178;
constexpr int32_t kBalanceRow = 57;
constexpr int32_t kMyOfferX = 40;
constexpr int32_t kTheirOfferX = 180;
constexpr int32_t kGoldOfferY = 190;
constexpr int32_t kPlatinumOfferRow = 200;

/// The help texts over the amounts: inside (left, top) - (right, bottom), every edge exclusive.
struct TooltipArea {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
    int32_t text;
};
constexpr TooltipArea kTooltipAreas[] = {
    {13, 93, 62, 82, 1156203},  {148, 228, 62, 82, 1156204},   {5, 85, 185, 205, 1156205},
    {5, 85, 205, 225, 1156206}, {230, 310, 185, 205, 1156207}, {230, 310, 205, 225, 1156208},
};

using ServerWindowDrawing::Measure;
using ServerWindowDrawing::TextSize;

/// A game connection is up when the main connection takes packets.
bool Connected() { return GetMainPacketTarget() != nullptr; }

void SendTrade(TradeAction action, uint32_t container, uint32_t first, uint32_t second) {
    PacketBuffer<32> packet;
    BuildTradePacket(packet, action, container, first, second);
    SendPacket(packet);
}

/// A read-only amount text of at most 11 characters, showing 0 grouped.
CInputControl* AmountText(CGump* window, int32_t fx, int32_t fy, const TextSize& size) {
    auto* field = new CInputControl(CInputControl::NoArt::Field, fx, fy, window, size.width, size.height,
                                    CInputControl::kText, kAmountTextLimit, kFieldFont, kAmountHue, 0, 0, 0);
    field->marginX = 0;
    field->marginY = 0;
    field->locked = 1;
    field->SetText(FormatNumberGrouped(int64_t{0}).c_str());
    CGump::Attach(field, window);
    return field;
}

/// The player's offer of one currency: a number up to the highest offer, showing "0".
CInputControl* OfferField(CGump* window, int32_t fx, int32_t fy, const TextSize& size) {
    auto* field =
        new CInputControl(CInputControl::NoArt::Field, fx, fy, window, size.width, size.height,
                          CInputControl::kNumber, CTradeGump::kMostOffer, kFieldFont, kOfferHue, 1, 0, 0);
    field->marginX = 0;
    field->marginY = 0;
    field->Redraw();
    CGump::Attach(field, window);
    return field;
}

/// Writes a lowered offer back into its field.
void ShowOffer(CInputControl* field, int64_t amount) {
    field->value = static_cast<int32_t>(amount);
    field->caret = static_cast<int32_t>(std::to_string(field->value).size());
    field->Redraw();
}

/// A view of a trade container at (x, y): a container window of art 82, hit everywhere, owned by the trade
/// window and attached under it; the partner's view takes no drops and gives no pick-ups.
CGump* MakeView(CGump* window, int32_t vx, CItem* container, bool partner) {
    const GumpArtSize art = GumpArtSizeOf(kViewArt);
    auto* view = new CContainerGump(vx, kViewY, window, container, 1, art.width, art.height, kViewArt, true);
    view->SetOwningWindow(window);
    view->SetPartnerView(partner);
    CGump::Attach(view, window);
    return view;
}

/// A container of the trade that the window may release: a container, not a mobile and not worn (a
/// serial from the server could name the player's backpack, which closing a trade must not take away).
CItem* TradeContainer(uint32_t serial) {
    if (serial == 0) return nullptr;
    CItem* item = FindObjBySerial(serial);
    if (item == nullptr || !item->IsContainer() || item->IsMobile() || item->IsEquipped()) return nullptr;
    return item;
}

}  // namespace

// ---- Construction and destruction ----

CTradeGump::CTradeGump(CMobile* partner, uint32_t myContainer, uint32_t theirContainer, const char* name)
    : CGump(0, 0, 0, nullptr, 1, GumpArtSizeOf(kBackgroundArt).width, GumpArtSizeOf(kBackgroundArt).height) {
    kindName = "trade gump";
    artId = kBackgroundArt;
    myContainerSerial = myContainer;
    theirContainerSerial = theirContainer;
    if (partner != nullptr) {
        partnerSerial = partner->serial;
        ownerSerial = partner->serial;
        partner->tradeWindow = this;
    }
    if (name != nullptr) partnerName.assign(name, strnlen(name, kNameBytes - 1));

    // 1. The background, with both names.
    MakeSurface(0, width, height);
    DrawSurface();

    // 2. The container views, each only for a container.
    if (CItem* mine = FindObjBySerial(myContainer); mine != nullptr && mine->IsContainer())
        myView = MakeView(this, kMyViewX, mine, false);
    if (CItem* theirs = FindObjBySerial(theirContainer); theirs != nullptr && theirs->IsContainer())
        theirView = MakeView(this, kTheirViewX, theirs, true);

    // 3. The accept toggles; the partner's only shows what the server reports.
    myAccept = new CToggleControl(kMyAcceptX, kMyAcceptY, this, kToggleOffArt, kToggleOnArt, kToggleFont,
                                  kToggleHue, nullptr, 0, kToggleDisabledOffArt, kToggleDisabledOnArt);
    CGump::Attach(myAccept, this);
    theirAccept =
        new CToggleControl(kTheirAcceptX, kTheirAcceptY, this, kToggleOffArt, kToggleOnArt, kToggleFont,
                           kToggleHue, nullptr, 0, kToggleDisabledOffArt, kToggleDisabledOnArt);
    theirAccept->disabled = 1;
    theirAccept->Redraw();
    CGump::Attach(theirAccept, this);

    // 4. The amount fields.
    const TextSize field = Measure(kFieldFont, kFieldSample);
    const int32_t b9 = field.ascent;
    goldText = AmountText(this, kGoldTextX, b9 + kBalanceRow, field);
    platinumText = AmountText(this, kPlatinumTextX, b9 + kBalanceRow, field);
    goldOffer = OfferField(this, kMyOfferX, kGoldOfferY, field);
    platinumOffer = OfferField(this, kMyOfferX, b9 + kPlatinumOfferRow, field);
    theirGold = AmountText(this, kTheirOfferX, kGoldOfferY, field);
    theirPlatinum = AmountText(this, kTheirOfferX, b9 + kPlatinumOfferRow, field);
}

CTradeGump::~CTradeGump() {
    // 1. Both container views close (the destroying flag keeps them from redrawing), then both trade
    // containers are released.
    const bool savedFlag = GumpDestroyingFlag;
    GumpDestroyingFlag = true;
    for (CGump** view : {&myView, &theirView}) {
        if (CGump* live = LiveChild(*view)) delete live;
        *view = nullptr;
    }
    GumpDestroyingFlag = savedFlag;
    for (uint32_t serial : {myContainerSerial, theirContainerSerial})
        if (CItem* container = TradeContainer(serial)) container->Release();
    // 2. The partner's link, only while it names this window.
    if (CItem* partner = FindObjBySerial(partnerSerial); partner != nullptr && partner->IsMobile()) {
        auto* mobile = static_cast<CMobile*>(partner);
        if (mobile->tradeWindow == this) mobile->tradeWindow = nullptr;
    }
}

void CTradeGump::DrawSurface() {
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr || surface->pixels.empty()) return;
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, surface->Pixels(), surface->width,
                surface->height);
    const GumpRect clip{0, 0, surface->width, surface->height};
    const int32_t b3 = Measure(kNameFont, "Aq").ascent;
    DrawText(kMyNameX, b3 + kMyNameBaseline, kNameFont, kNameHue, g_loginChoices.characterName.c_str(),
             surface->Pixels(), surface->width, clip);
    if (!partnerName.empty()) {
        const int32_t nameWidth = Measure(kNameFont, partnerName.c_str()).width;
        DrawText(kTheirNameRight - nameWidth, b3 + kTheirNameBaseline, kNameFont, kNameHue,
                 partnerName.c_str(), surface->Pixels(), surface->width, clip);
    }
}

// ---- Kept pointers ----

CGump* CTradeGump::LiveChild(CGump* child) const {
    if (child == nullptr || !IsValidObject(child) || child->parent != this) return nullptr;
    return child;
}

CGump* CTradeGump::MyView() const { return LiveChild(myView); }
CGump* CTradeGump::TheirView() const { return LiveChild(theirView); }
CToggleControl* CTradeGump::MyAccept() const { return static_cast<CToggleControl*>(LiveChild(myAccept)); }
CToggleControl* CTradeGump::TheirAccept() const {
    return static_cast<CToggleControl*>(LiveChild(theirAccept));
}
CInputControl* CTradeGump::GoldOffer() const { return static_cast<CInputControl*>(LiveChild(goldOffer)); }
CInputControl* CTradeGump::PlatinumOffer() const {
    return static_cast<CInputControl*>(LiveChild(platinumOffer));
}
CInputControl* CTradeGump::TheirGold() const { return static_cast<CInputControl*>(LiveChild(theirGold)); }
CInputControl* CTradeGump::TheirPlatinum() const {
    return static_cast<CInputControl*>(LiveChild(theirPlatinum));
}
CInputControl* CTradeGump::GoldText() const { return static_cast<CInputControl*>(LiveChild(goldText)); }
CInputControl* CTradeGump::PlatinumText() const {
    return static_cast<CInputControl*>(LiveChild(platinumText));
}

// ---- Requests ----

bool CTradeGump::CanRequest() const { return MyView() != nullptr && TheirAccept() != nullptr && Connected(); }

void CTradeGump::SetOffersEditable(bool editable) {
    for (CInputControl* field : {GoldOffer(), PlatinumOffer()}) {
        if (field == nullptr) continue;
        field->locked = editable ? 0 : 1;
        field->Redraw();
    }
}

void CTradeGump::Accepting() {
    CToggleControl* toggle = MyAccept();
    if (toggle == nullptr) return;
    // The toggle has flipped already; it goes back at once either way and shows what the server reports.
    const bool wantsAccept = toggle->isOn != 0;
    toggle->isOn = wantsAccept ? 0 : 1;
    toggle->Redraw();
    if (!CanRequest()) return;
    SendTrade(TradeAction::Accept, myContainerSerial, wantsAccept ? 1 : 0, 0);
    SetOffersEditable(!wantsAccept);
}

void CTradeGump::Offering() {
    CToggleControl* toggle = MyAccept();
    CInputControl* gold = GoldOffer();
    CInputControl* platinum = PlatinumOffer();
    if (toggle == nullptr || toggle->isOn != 0 || gold == nullptr || platinum == nullptr || !CanRequest())
        return;
    // 1.-2. The offers, each at most the highest offer.
    int64_t g = std::clamp<int64_t>(gold->value, 0, kMostOffer);
    int64_t p = std::clamp<int64_t>(platinum->value, 0, kMostOffer);
    // 3. Gold is lowered to its balance only when platinum does not fall short of its own; platinum is
    // lowered to its balance.
    if (g > goldBalance && p >= platinumBalance) g = goldBalance;
    if (p > platinumBalance) p = platinumBalance;
    if (g != gold->value) ShowOffer(gold, g);
    if (p != platinum->value) ShowOffer(platinum, p);
    // 4. The offers go to the server.
    SendTrade(TradeAction::Offer, myContainerSerial, static_cast<uint32_t>(g), static_cast<uint32_t>(p));
}

void CTradeGump::OnChildKey(CGump* child) {
    if (child == nullptr) return;
    if (child == MyAccept()) {
        Accepting();
    } else if (child == GoldOffer() || child == PlatinumOffer()) {
        // Every typed key reports too; the offer goes when the edit is committed (the field lost the focus).
        if (FocusGump != child) Offering();
    }
}

// ---- Keys ----

void CTradeGump::OnTab() {
    const GumpHandle self(this);
    CGump* const focused = FocusGump;
    BringToFront(false);
    CommitFocusGump();
    if (self.Get() == nullptr) return;
    CInputControl* next = nullptr;
    if (focused == GoldOffer()) next = PlatinumOffer();
    if (focused == PlatinumOffer()) next = GoldOffer();
    if (next == nullptr || next->locked != 0) return;
    SetFocusGump(next);
    next->Redraw();
}

void CTradeGump::OnEnter() {
    BringToFront(false);
    CommitFocusGump();
}

// ---- Mouse ----

void CTradeGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressed = 1;
    pressX = px;
    pressY = py;
}

void CTradeGump::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
}

void CTradeGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
}

void CTradeGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    CItem* container = MyView() != nullptr ? FindObjBySerial(myContainerSerial) : nullptr;
    if (container == nullptr || !container->IsContainer()) {
        delete this;
        return;
    }
    // The server closes the window when it confirms the cancel.
    if (Connected()) SendTrade(TradeAction::Cancel, myContainerSerial, 0, 0);
}

int32_t CTradeGump::TooltipIdAt(int px, int py) const {
    for (const TooltipArea& area : kTooltipAreas)
        if (px > area.left && px < area.right && py > area.top && py < area.bottom) return area.text;
    return tooltipId;
}

CWideString CTradeGump::GetTooltipText(int px, int py) {
    const int32_t id = TooltipIdAt(px, py);
    if (id == -1 || id == kTooltipNotSet) return CWideString();
    const CWideString* text = GetGumpTooltipText(id);
    return text != nullptr ? *text : CWideString();
}

// ---- What the server reports ----

void CTradeGump::ShowAcceptStates(bool mine, bool theirs) {
    if (CToggleControl* toggle = MyAccept()) {
        toggle->isOn = mine ? 1 : 0;
        toggle->Redraw();
    }
    if (CToggleControl* toggle = TheirAccept()) {
        toggle->isOn = theirs ? 1 : 0;
        toggle->Redraw();
    }
    SetOffersEditable(!mine && !theirs);
}

void CTradeGump::ShowPartnerOffer(uint32_t gold, uint32_t platinum) {
    if (CInputControl* field = TheirGold()) field->SetText(FormatNumberGrouped(int64_t{gold}).c_str());
    if (CInputControl* field = TheirPlatinum())
        field->SetText(FormatNumberGrouped(int64_t{platinum}).c_str());
}

void CTradeGump::ShowBalances(uint32_t gold, uint32_t platinum) {
    goldBalance = gold;
    platinumBalance = platinum;
    if (CInputControl* field = GoldText()) field->SetText(FormatNumberGrouped(int64_t{gold}).c_str());
    if (CInputControl* field = PlatinumText()) field->SetText(FormatNumberGrouped(int64_t{platinum}).c_str());
}

void CTradeGump::SetPartnerName(const char* name) {
    partnerName.assign(name != nullptr ? name : "", name != nullptr ? strnlen(name, kNameBytes - 1) : 0);
    DrawSurface();
}

// ---- Finding and closing trade windows ----

CTradeGump* FindTradeGumpForContainer(uint32_t containerSerial) {
    if (containerSerial == 0) return nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) return nullptr;
        if (!gump->IsTradeGump()) continue;
        auto* trade = static_cast<CTradeGump*>(gump);
        if (trade->MyContainerSerial() == containerSerial || trade->TheirContainerSerial() == containerSerial)
            return trade;
    }
    return nullptr;
}

void CloseTradeGumpsOf(uint32_t partnerSerial) {
    // Each closing changes the list: the walk starts again from the head.
    bool closed = true;
    while (closed) {
        closed = false;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
            if (!IsValidObject(gump)) return;
            if (gump->IsTradeGump() && static_cast<CTradeGump*>(gump)->PartnerSerial() == partnerSerial) {
                delete gump;
                closed = true;
                break;
            }
        }
    }
}

void SetTradePartnerName(uint32_t serial, const char* name) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) return;
        if (!gump->IsTradeGump()) continue;
        auto* trade = static_cast<CTradeGump*>(gump);
        if (trade->PartnerSerial() == serial && trade->PartnerName().empty()) trade->SetPartnerName(name);
    }
}

void CommitTradeOfferField(CGump* field) {
    CGump* window = field != nullptr ? field->parent : nullptr;
    if (window != nullptr && IsValidObject(window) && window->IsTradeGump()) window->OnChildKey(field);
}

void CloseTradeWindowsOfMobile(CMobile& mobile) {
    CloseTradeGumpsOf(mobile.serial);
    mobile.tradeWindow = nullptr;
}
