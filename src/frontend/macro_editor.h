// The macro editor: the options window's step list (`CMacroListGump`), a column of at most ten step rows
// with two scroll arrows, and its rows (`CMacroCmdGump`), each editing one step with an action choice and,
// by action, an argument choice or a text field. The editor keeps no copy of the macro: each change goes up
// to the list's parent, which reads the rows back. The list keeps one empty row at the bottom: picking an
// action on the bottom row adds one under it (up to ten rows), picking "(NONE)" removes a row.
//
// Rows are found by their tops, never by their order among the list's children, which changes whenever a
// pressed control raises its row. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"
#include "gumps/unicode_input_control.h"

class CButtonGump;
class CInputControl;
class CMacroListGump;

/// The text field of a text step. A unit holding a line-end byte (0x0A or 0x0D, in either half) would cut
/// the step's line in the macro file, so such a unit is refused; Enter still ends the typing.
class CMacroTextField : public CUnicodeInputControl {
public:
    using CUnicodeInputControl::CUnicodeInputControl;
    void OnKey(uint32_t code) override;
    /// Whether typing the key code would put a line-end byte into the text.
    static bool HoldsLineEndByte(uint32_t code);
};

/// One step row, 270 x 26, drawn only by its controls.
class CMacroCmdGump : public CGump {
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 26;
    /// The action value of the "(NONE)" choice, which removes the row.
    static constexpr int32_t kNoneChoice = 99;

    /// A row at (x, y) of the list with the step's action, argument and text (none: null); the reserved
    /// values are not used.
    CMacroCmdGump(int32_t rx, int32_t ry, int32_t w, int32_t h, int32_t action, int32_t argument,
                  const char16_t* text, int32_t reserved1, int32_t reserved2);
    ~CMacroCmdGump() override;

    /// Drops the argument field or text field and makes the one the current action asks for, with that
    /// action's default argument.
    void BuildArgumentControl();
    /// Opens the pop-up list of a choice field of the row.
    void OnChoiceClicked(CGump* field);

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnChildKey(CGump* control) override;
    void OnDropDownClicked(CGump* input) override { OnChoiceClicked(input); }
    bool IsMacroCmdGump() const override { return true; }

    /// What the page reads: the action (0 for an empty row), the argument (0 without an argument field) and
    /// the text (empty without a text field).
    int32_t Action() const;
    int32_t Argument() const;
    bool HasText() const { return textField != nullptr; }
    std::u16string Text() const;

    CInputControl* actionChoice = nullptr;
    CInputControl* argumentChoice = nullptr;
    CMacroTextField* textField = nullptr;

private:
    CMacroListGump* List() const;
};

/// The step list: position and size as given; it draws nothing of its own.
class CMacroListGump : public CGump {
public:
    static constexpr int kRowLimit = 10;
    static constexpr int kRowX = 10;
    static constexpr int kRowStep = 26;
    static constexpr int kFirstTop = 14;

    /// The background art and row limit are kept for the record; the list draws no art and holds at most
    /// ten rows.
    CMacroListGump(int32_t lx, int32_t ly, int32_t w, int32_t h, int32_t backgroundArt, int32_t rowLimit);
    ~CMacroListGump() override;

    /// Adds a row under the lowest one (at `firstTop` without one), hidden when it does not fit the list;
    /// the text is copied (null: none). The reserved value is not used.
    CMacroCmdGump* AddStepRow(int32_t action, int32_t argument, const char16_t* text, int32_t reserved,
                              int32_t firstTop);
    /// Removes and destroys a row; the rows below it move up, and an empty row is added at the bottom
    /// when the removed row was the lowest, or when the list was full and its lowest row held a step.
    void RemoveStepRow(CMacroCmdGump* row);
    /// Destroys every row (the arrows stay as they are).
    void RemoveAllRows();
    /// The rows in the order they were added.
    const std::vector<CMacroCmdGump*>& Rows() const { return rows_; }
    /// The row with the largest top above 0, or null.
    CMacroCmdGump* LowestRow() const;

    void ScrollUp();
    void ScrollDown();
    static void OnUpArrow(CGump* list);
    static void OnDownArrow(CGump* list);

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    /// A row changed (null: a row went): an empty row is added under the bottom row when that one
    /// changed and the list holds fewer than ten rows; then the parent hears `OnChildKey`(list).
    void OnChildKey(CGump* row) override;

    CButtonGump* upArrow = nullptr;
    CButtonGump* downArrow = nullptr;
    int32_t backgroundArt = 0;
    int32_t rowLimit = kRowLimit;
    int32_t pressed = 0;
    int32_t pressPointX = 0;
    int32_t pressPointY = 0;

private:
    /// Moves every row by dy and shows those inside the list.
    void MoveRows(int dy);
    std::vector<CMacroCmdGump*> rows_;
};

/// The label an argument value shows under an action (empty when the value has none).
std::string MacroArgumentLabel(int32_t action, int32_t argument);
/// The text an action's choice shows: its keyword, or "%d missing name".
std::string MacroActionLabel(int32_t action);
