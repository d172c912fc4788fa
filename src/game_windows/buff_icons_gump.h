// CBuffIconsGump: the buff bar - a movable row of the player's buff icons along one of four orientations,
// with a frame that carries the rotation button, a tooltip per icon with the seconds left, closed by a
// right click. Also the buff icon art table and the icon record the data repository fills.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"

/// Units of an icon's title or description arguments.
inline constexpr size_t kBuffIconTextUnits = 100;
/// A cliloc number that was never set.
inline constexpr int32_t kBuffClilocNotSet = -123;

/// One icon of the bar.
struct BuffIconRecord {
    int32_t artId = -1;
    int32_t duration = -1;
    int32_t timerId = -1;
    int32_t titleCliloc = kBuffClilocNotSet;
    std::array<char16_t, kBuffIconTextUnits> titleArgs = FilledText();
    int32_t descriptionCliloc = kBuffClilocNotSet;
    std::array<char16_t, kBuffIconTextUnits> descriptionArgs = FilledText();
    /// The master id under which the buff's timer is filed (the buff type).
    int32_t masterId = -1;

    static std::array<char16_t, kBuffIconTextUnits> FilledText() {
        std::array<char16_t, kBuffIconTextUnits> text;
        text.fill(0xFFFF);
        return text;
    }
};

/// Fills the buff icon art table (program start).
void InitBuffIconArtTable();
/// The gump art of a buff type; -1 for a type without an icon and for any type outside the table.
int32_t GetBuffIconArt(int32_t type);

// The bar exists at most once; the gump framework finds it by its type test and keeps its saved place in
// the desktop state. The repository adds, updates and removes icons and rebuilds the whole list when the
// bar opens. The rotation hides the bar and asks the game frame to replace it, so the bar is never
// destroyed inside its own button's callback. Main thread only.
class CBuffIconsGump : public CGump {
public:
    /// At the saved bar place, in the orientation of configuration key 160, with room for three icons.
    CBuffIconsGump();
    ~CBuffIconsGump() override;

    // ---- Virtual operations ----
    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override { HandleCapturedMouseMove(px, py); }
    void OnHover() override;
    /// Draws the icons again when the seconds shown on one of them changed.
    void Tick() override;
    void UnnamedSlot23(int) override {}
    void OnChildKey(CGump*) override {}
    /// The framework passes local coordinates.
    CWideString GetTooltipText(int px, int py) override;
    bool CloseWithAll() const override { return false; }
    bool IsBuffIconsGump() const override { return true; }

    // ---- Operations ----
    void AddIcon(BuffIconRecord icon, bool fromRepository);
    /// Removes the first icon of the record's master id and art.
    void RemoveIcon(const BuffIconRecord& icon);
    /// True when an icon has the record's master id and art.
    bool HasIcon(const BuffIconRecord& icon) const;
    /// Icons of the record's master id and art take its title and description.
    void UpdateIcon(const BuffIconRecord& icon);
    /// Empties the list; the surface and the layout stay.
    void ClearIcons() { icons.clear(); }
    /// Unless batched: clamps to the screen and draws the frame and the icons.
    void Relayout(int unused = 0);
    void BeginBatch() { batch = true; }
    void EndBatch() { batch = false; }
    void ComputeNewGumpSize(int32_t& outWidth, int32_t& outHeight);
    /// The tooltip at a screen point.
    void GetToolTipString(CWideString& text, int screenX, int screenY);
    /// The icon index under a local point, or -1.
    int IconAtPoint(int px, int py) const;
    void HandleRotationButtonPressed();
    void HandleCapturedMouseMove(int px, int py);

    const std::vector<BuffIconRecord>& Icons() const { return icons; }
    /// The seconds left of an icon's timer as the icon and its tooltip show them (cut to five
    /// characters); empty for a buff without a countdown.
    static std::string SecondsLeftText(const BuffIconRecord& icon);
    /// The seconds drawn on each icon at the last drawing, in list order.
    const std::vector<std::string>& ShownSeconds() const { return shownSeconds; }

    // ---- Fields, in their documented order ----
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t orientation = 1;
    int32_t spareIconSlots = 3;
    std::vector<BuffIconRecord> icons;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t layoutWidth = 0;
    int32_t layoutHeight = 0;
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
    int32_t buttonX = 0;
    int32_t buttonY = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    bool batch = false;
    int32_t minMinorAxisSize = 0;
    int32_t dragging = 0;
    bool buttonHovered = false;
    /// What the last drawing wrote on each icon (see `ShownSeconds`).
    std::vector<std::string> shownSeconds;

    static constexpr int32_t kBackgroundArt = 1260;
    static constexpr int32_t kCellArt = 30010;
    static constexpr int32_t kButtonArt = 30085;
    static constexpr int32_t kButtonHoverArt = 30089;
    static constexpr int32_t kFrameArts[4] = {30081, 30079, 30080, 30082};
    static constexpr int32_t kSpareSlots = 3;
    /// The growth in both directions once the bar outgrows its first frame.
    static constexpr int32_t kGrowthMargin = 20;
    static constexpr uint32_t kNoIconText = 1075891;
    static constexpr uint32_t kSecondsLeftText = 1075611;

private:
    void CreateRotationButton();
    void PlaceRotationButton();
    /// Replaces the surface by a cleared one of the layout size plus the growth margin.
    void Regrow();
    void DrawFrameAndIcons();
    CGump* RotationButton() const;
    /// True when the icon at `index` matches the record as `HasIcon` compares.
    static bool SameIcon(const BuffIconRecord& a, const BuffIconRecord& b) {
        return a.masterId == b.masterId && a.artId == b.artId;
    }
};

/// The open bar (a hidden one waiting to be replaced after a rotation included), or null.
CBuffIconsGump* GetBuffIconsGump();
/// The button's press callback: the rotation of the open bar.
void RotationButtonCallback(CGump* parent);
/// What the framework's `OpenBuffIconsGump` makes: a new bar, not attached.
CGump* CreateBuffIconsGump();
