// CTradeGump: the secure trade window - the two trade containers side by side, both names, an accept
// toggle for each side, the player's balances and both sides' currency offers.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CInputControl;
class CMobile;
class CToggleControl;

// The window lives from the server's opening of a trade (0x6F action 0) until the server closes it (action
// 1); a local click only asks for a change, which the server confirms. The partner and both trade
// containers are kept by serial and looked up when needed, so that the server may release any of them
// while the window is open. The controls are the window's children; the two container views are children
// too but may close on their own, so each use checks that the view still lives. Main thread only.
class CTradeGump : public CGump {
public:
    /// Opens a trade with the partner (its serial is kept): background, the two container views (each only
    /// when its serial names a container), toggles, names and amount fields. The caller attaches it. A null
    /// or empty name is shown as none.
    CTradeGump(CMobile* partner, uint32_t myContainer, uint32_t theirContainer, const char* name);
    /// Closes both container views, releases both trade containers and clears the partner's link when it
    /// names this window.
    ~CTradeGump() override;

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Asks the server to cancel (the window stays until it answers); without a container view of the
    /// player's the window closes at once.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    /// The player's accept toggle flipped, or an offer field's edit was committed.
    void OnChildKey(CGump* child) override;
    void OnTab() override;
    void OnEnter() override;
    /// The text of `TooltipIdAt`; none for the ids -1 and -123.
    CWideString GetTooltipText(int px, int py) override;
    /// The help text over an amount at a local point, else the window's own tooltip id.
    int32_t TooltipIdAt(int px, int py) const;
    bool CloseWithAll() const override { return false; }
    bool IsTradeGump() const override { return true; }

    // ---- What the server reports ----
    /// Action 2: the toggles show the states; while either is on the offer fields are read-only.
    void ShowAcceptStates(bool mine, bool theirs);
    /// Action 3: the partner's offer, grouped.
    void ShowPartnerOffer(uint32_t gold, uint32_t platinum);
    /// Action 4: the player's balances, grouped; offers are lowered to them from now on.
    void ShowBalances(uint32_t gold, uint32_t platinum);
    /// The partner's name (40 bytes at most, with the terminator), drawn again.
    void SetPartnerName(const char* name);

    uint32_t PartnerSerial() const { return partnerSerial; }
    uint32_t MyContainerSerial() const { return myContainerSerial; }
    uint32_t TheirContainerSerial() const { return theirContainerSerial; }
    const std::string& PartnerName() const { return partnerName; }
    /// The views and controls while they live; null otherwise.
    CGump* MyView() const;
    // Serves tests: the partner's view.
    CGump* TheirView() const;
    CToggleControl* MyAccept() const;
    CToggleControl* TheirAccept() const;
    CInputControl* GoldOffer() const;
    CInputControl* PlatinumOffer() const;
    CInputControl* TheirGold() const;
    CInputControl* TheirPlatinum() const;
    CInputControl* GoldText() const;
    CInputControl* PlatinumText() const;

    uint32_t goldBalance = 0;
    uint32_t platinumBalance = 0;
    int32_t pressed = 0;

    /// The highest offer of either currency.
    static constexpr int32_t kMostOffer = 999999999;
    /// The partner's name holds 39 characters and its terminator.
    static constexpr size_t kNameBytes = 40;

private:
    /// The surface: background, then both names.
    void DrawSurface();
    /// The child when it is still a live child of this window (a kept pointer is checked before use).
    CGump* LiveChild(CGump* child) const;
    /// True when a request may go: the player's view, the partner's toggle and the game connection exist.
    bool CanRequest() const;
    void Accepting();
    void Offering();
    void SetOffersEditable(bool editable);

    uint32_t partnerSerial = 0;
    uint32_t myContainerSerial = 0;
    uint32_t theirContainerSerial = 0;
    std::string partnerName;
    CGump* myView = nullptr;
    CGump* theirView = nullptr;
    CToggleControl* myAccept = nullptr;
    CToggleControl* theirAccept = nullptr;
    CInputControl* goldOffer = nullptr;
    CInputControl* platinumOffer = nullptr;
    CInputControl* theirGold = nullptr;
    CInputControl* theirPlatinum = nullptr;
    CInputControl* goldText = nullptr;
    CInputControl* platinumText = nullptr;
};

/// The open trade window that shows the trade container, by serial (either side's); null when none.
CTradeGump* FindTradeGumpForContainer(uint32_t containerSerial);
/// Closes every trade window with this partner (a released mobile takes its trades with it).
void CloseTradeGumpsOf(uint32_t partnerSerial);
/// A name the server gave for a mobile: trade windows with that partner that opened without one show it.
void SetTradePartnerName(uint32_t serial, const char* name);
/// A committed text field (the focus commit of input controls): an offer field reports to its trade
/// window; any other field is left alone.
void CommitTradeOfferField(CGump* field);
/// A mobile is being destroyed: the trade windows with it close, and it forgets its trade window.
void CloseTradeWindowsOfMobile(CMobile& mobile);
