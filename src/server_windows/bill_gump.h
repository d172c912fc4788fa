// CBillGump: the bill beside a shop window - the chosen lines with their plus and minus buttons, the total
// (and on a buy bill the player's gold), and the signature that sends it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"

class CButtonGump;
class CShopGump;
class CThumbGump;
class HTMLBox;

// The bill draws the lines its shop keeps (`CShopGump::bill`); its buttons change them through the shop. It
// is made by its shop and attached at the top level; closing it closes the shop. While it is being signed
// its scrolling and amount buttons do nothing, but clearing still works. Main thread only.
class CBillGump : public CGump {
public:
    CBillGump(int32_t gx, int32_t gy, CShopGump* shopWindow, bool sell);
    /// Closes the shop as well, unless the shop is the one closing it.
    ~CBillGump() override;

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the bill and its shop.
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void OnThumbReleased(int position, int range, CGump* thumb) override;
    /// One frame of the signature while signing.
    void Tick() override;
    bool AcceptsObjects() const override { return true; }
    bool IsBillGump() const override { return true; }

    /// The total of the shop's bill.
    void UpdateTotal();
    /// Redraws the lines, the totals and the signature so far, and places the line buttons.
    void RedrawList();
    /// Starts the signature (nothing while signing).
    void Accept();
    /// One step of the signature: 6 more pixels of the name; the bill is sent when it is whole.
    void Sign();
    /// The first shown line one up (-1) or down (+1), the thumb following.
    void ScrollLines(int32_t direction);
    /// The index among the shop's lines of the line under a local point, -1 when none.
    int32_t LineAt(int px, int py) const;
    /// The plus and minus buttons of the line of an item (null when it shows none). Serves tests.
    CButtonGump* PlusButtonOf(uint32_t item) const;
    CButtonGump* MinusButtonOf(uint32_t item) const;
    /// The name that signs: the player's, or "NoName".
    static std::string SignatureName();

    CShopGump* Shop() const;

    bool sellMode = false;
    uint64_t total = 0;
    bool signing = false;
    int32_t signedWidth = 0;
    int32_t pressed = 0;
    int32_t dragging = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;

    static constexpr int32_t kListLeft = 17;
    static constexpr int32_t kListTop = 66;
    static constexpr int32_t kListRight = 243;
    static constexpr int32_t kListBottom = 156;
    static constexpr int32_t kLineHeight = 35;
    static constexpr int32_t kSignatureX = 74;
    static constexpr int32_t kSignatureY = 194;
    static constexpr int32_t kSignatureStep = 6;
    static constexpr int32_t kMostSignatureWidth = 124;

private:
    friend class CShopGump;
    /// The plus and minus buttons of each shown line, placed again (see the source).
    void LayoutLineButtons();
    void SingleClick();

    struct LineButtons {
        uint32_t item = 0;
        CButtonGump* plus = nullptr;
        CButtonGump* minus = nullptr;
    };
    CShopGump* shop = nullptr;
    uint64_t shopId = 0;
    CThumbGump* thumb = nullptr;
    std::array<HTMLBox*, 10> nameViews{};
    std::vector<LineButtons> lineButtons;
    uint32_t hoveredSerial = 0;
};
