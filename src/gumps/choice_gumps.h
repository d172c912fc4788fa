// Choice gumps: CScrollChoiceGump, the framed scrolling list of up to 100 rows (in its three-column form
// with a label and three buttons, the shard list), and CPanelChoiceGump, the framed list without a scroll
// bar.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump.h"
#include "gumps/gump_handle.h"

class CInputControl;
class CThumbGump;
class CUnicodeInputControl;

/// The rows of a choice gump, shared by both kinds.
struct ChoiceRow {
    int32_t id = 0;
    uint16_t colour = 0;  ///< 0: the default hue
    std::string text;     ///< at most 79 characters
    std::u16string wideText;
    std::string column2;
    std::string column3;
};

// Both kinds are gumps with one surface that they paint themselves and then draw their children on. The
// owner window is told of choices through `OnChildKey`; a choice may destroy the list and its owner, so
// nothing of the list is touched after a choice unless it still lives. Main thread only.
class CChoiceGumpBase : public CGump {
public:
    static constexpr int32_t kMaxRows = 100;
    static constexpr size_t kTextLimit = 79;
    /// Marker arts shown before the rows whose ids are `markedIds`[0..2], and their x.
    static constexpr int32_t kMarkerArts[3] = {2360, 2361, 2362};
    static constexpr int kMarkerX[3] = {26, 40, 54};
    static constexpr int kMarkerDrop = 10;
    static constexpr int kDefaultHue = 902;
    static constexpr uint32_t kDoubleClickMs = kDoubleClickTimeMs;

    ~CChoiceGumpBase() override;

    /// Empties the row count; `ClearItems` also empties every row.
    void Clear() override { count = 0; }
    void ClearItems();
    /// The row under a local point, or -1 (outside the rows area or past the last row).
    int32_t RowAt(int px, int py) const;
    /// The height of one row in the list's font.
    int LineHeight() const;
    /// Chooses the row at a local point inside the rows area.
    virtual void ChooseAt(int px, int py) = 0;
    /// Writes a row's number and text into the target field and redraws it; false without a live target.
    bool ChooseIntoTarget(int32_t row);

    int32_t highlighted = -1;
    int32_t clickState = 0;
    uint32_t clickTime = 0;
    GumpRect textRect{};
    int32_t firstRow = 0;
    int32_t count = 0;
    int32_t repeatCounter = 0;
    int32_t markedIds[3] = {-1, -1, -1};
    ChoiceRow rows[kMaxRows];
    std::string title;
    /// The window told of choices; it may close while the list is open.
    GumpHandle owner;
    int32_t pointerOver = 0;
    int32_t dismissed = 1;
    int32_t font = 5;
    uint8_t useWideTexts = 0;
    int32_t pressed = 0;
    int32_t longPress = 0;
    /// Receives the choice (its value and text); null for the shard list.
    BasicGumpHandle<CInputControl> target;

protected:
    CChoiceGumpBase(CGump* ownerWindow, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t art, bool wide);
    /// The rows area's right edge (the third column's in the three-column form).
    virtual int RowsRight() const { return textRect.right; }
    /// The press: raises the list and advances the click state.
    void Press(int px, int py);
    /// The held press chooses on the first hover and then on every second one; false when the list went.
    bool HoverPress();
    void Release();
    void Repaint();
    virtual void Paint(GumpSurface& surface) = 0;
    /// The rows from `firstRow` while they fit, in the given font, with the hue of each row.
    void PaintRows(GumpSurface& surface, bool threeColumns, bool allMarkers, int highlightHue, bool allHighlighted,
                   const GumpRect& columnRect2, const GumpRect& columnRect3);
    void PaintTitle(GumpSurface& surface);
};

/// A scroll choice's sort or action button callbacks (the three-column form's buttons), given the list.
struct ChoiceButtonActions {
    ButtonCallback first = nullptr;
    ButtonCallback second = nullptr;
    ButtonCallback third = nullptr;
};

class CScrollChoiceGump : public CChoiceGumpBase {
public:
    /// A row choice of a list without a target: the row's id and text. It may destroy the list.
    using ChoiceAction = void (*)(int32_t id, const char* text);
    /// The list's end when it belongs to a flow (the shard list): `chosen` tells whether a row was chosen.
    using EndAction = void (*)(bool chosen);

    /// A list inside (x, y, width, height) with its frame art. With a target a choice goes into it and the
    /// list closes; without one it goes to `onChoose`. The three-column form adds the label and three
    /// buttons with the given actions.
    CScrollChoiceGump(CGump* ownerWindow, int32_t art, int32_t gx, int32_t gy, int32_t w, int32_t h,
                      CInputControl* targetField,
                      bool threeColumnForm, bool wide, const ChoiceButtonActions& actions = {});
    ~CScrollChoiceGump() override;

    void AddItem(int32_t id, const char* text, uint16_t colour, const char* second, const char* third);
    // The client never calls AddItemWide: every list it fills has 8-bit texts.
    void AddItemWide(int32_t id, const char16_t* text, uint16_t colour);
    /// Repaints the surface.
    void LayoutItems();
    void ScrollUp();
    void ScrollDown();

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumbGump) override;
    bool IsGameViewRelative() const override { return true; }
    void ChooseAt(int px, int py) override;

    CThumbGump* thumb = nullptr;
    CUnicodeInputControl* label = nullptr;
    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    CButtonGump* sortButtons[3] = {nullptr, nullptr, nullptr};
    int32_t scrollX = 0;
    int32_t scrollTop = 1;
    int32_t scrollBottom = 0;
    uint8_t threeColumns = 0;
    GumpRect column2Rect{};
    GumpRect column3Rect{};
    uint8_t closeOnRightClick = 0;
    ChoiceAction onChoose = nullptr;
    EndAction onEnd = nullptr;

    static constexpr int kListFont = 5;
    static constexpr int kTitleFont = 6;
    static constexpr int32_t kLabelCliloc = 1044580;

protected:
    int RowsRight() const override { return threeColumns != 0 ? column3Rect.right : textRect.right; }
    void Paint(GumpSurface& surface) override;
};

class CPanelChoiceGump : public CChoiceGumpBase {
public:
    CPanelChoiceGump(int32_t gx, int32_t gy, int32_t w, int32_t h, CGump* ownerWindow, CInputControl* targetField,
                     int32_t art, bool wide);
    ~CPanelChoiceGump() override;

    void AddItem(int32_t id, const char* text, uint16_t colour);
    void Layout();

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightDown(int, int) override {}
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumbGump) override;
    bool IsGameViewRelative() const override { return true; }
    bool CloseWithAll() const override { return false; }
    void ChooseAt(int px, int py) override;

    static constexpr int kPanelFont = 9;

protected:
    void Paint(GumpSurface& surface) override;
};

/// Writes a chosen item into an input field: its number as the value, its text, and a redraw.
void ChooseIntoInputControl(CInputControl* field, int32_t id, const std::string& text);
