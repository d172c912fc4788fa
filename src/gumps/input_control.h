// Text input controls: CInputControl, the one-line (or wrapped) 8-bit text, number or drop-down field, and
// CNameInputControl, its framed variant with hover and selection hues; the player-pick prompt.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/double_click_time.h"
#include "gumps/gump.h"

class CObj;

// A field is a child gump: made with new, attached under its window with `CGump::Attach` by the caller and
// destroyed with it. Keys reach it through the focus; it reports to its parent through the parent's
// notifications (`OnTab`, `OnEnter`, `OnEscape`, `OnInputClicked`, `OnInputDoubleClicked`,
// `OnDropDownClicked`, `OnChildKey`, `OnRightUp`). A notification may destroy the field and its window:
// nothing of the field is touched after one unless it still lives. Main thread only.
class CInputControl : public CGump {
public:
    enum Kind : uint8_t { kText = 0, kNumber = 1, kDropDown = 2 };
    /// Marks the constructor of a field without background art.
    enum class NoArt { Field };

    /// A field in its background art: the art's size, one row higher; a non-zero width replaces the art's
    /// width and stretches the art as a three-piece strip across it.
    CInputControl(int32_t fx, int32_t fy, CGump* parentGump, int32_t art, int32_t lockedArtNumber, int32_t fieldKind,
                  int32_t maximum, int32_t fontNumber, int32_t textHue, int32_t isEditable, int32_t isCentred,
                  int32_t fieldWidth);
    /// A field of the given size in its background art (the fifth argument is not used).
    CInputControl(int32_t fx, int32_t fy, int32_t fieldWidth, int32_t fieldHeight, int32_t unused, int32_t art,
                  int32_t lockedArtNumber, int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t textHue,
                  int32_t isEditable, int32_t isCentred, int32_t isStretched);
    /// A field of the given size without art: its surface is cleared to transparent.
    CInputControl(NoArt, int32_t fx, int32_t fy, CGump* parentGump, int32_t fieldWidth, int32_t fieldHeight,
                  int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t textHue, int32_t isEditable,
                  int32_t isCentred, int32_t isStretched);
    /// Forgets the field as the active pick field; the base takes the focus away.
    ~CInputControl() override;

    /// Copies at most 180 characters of the text (and into the shown text while it is used); redraws.
    void SetText(const char* newText);
    /// The shown text of a number in its grouped form; no redraw.
    void SetDisplayNumber(int32_t number);
    /// Paints the surface from the field's state (the family operation the commit and owners call).
    virtual void Redraw();
    /// Moves `scrollOffset` on until the caret lies inside the shown part (single-line scrolling fields).
    void EnsureCaretVisible();

    /// The surface's rectangle.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Releases the capture and hands the release to the parent.
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    /// Ends a first click that outlived the double-click time.
    void OnHover() override;
    void OnKey(uint32_t code) override;
    bool IsInputControl() const override { return true; }

    /// The field has the keyboard focus (it shows its caret).
    bool HasFocus() const;
    /// The text's length in characters.
    int32_t TextLength() const { return static_cast<int32_t>(text.size()); }

    int32_t longPress = 0;
    int32_t pressed = 0;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    int32_t editable = 0;
    int32_t password = 0;
    int32_t locked = 0;
    int32_t centred = 0;
    int32_t alphanumeric = 0;
    int32_t nameCharacters = 0;
    int32_t useDisplayText = 0;
    int32_t stretched = 0;
    int32_t noBackground = 0;
    int32_t multiLine = 0;
    int32_t fitWidth = 0;
    int32_t pickPlayer = 0;
    int32_t hovered = 0;
    int32_t selected = 0;
    uint16_t emptyArt = 0;
    uint16_t hoverArt = 0;
    uint16_t selectedArt = 0;
    uint8_t marginX = 3;
    uint8_t marginY = 2;
    uint8_t kind = kText;
    int32_t value = 0;
    std::string text;
    std::string displayText;
    int32_t lockedArt = 0;
    int32_t maxLength = 0;
    int32_t caret = 0;
    int32_t scrollOffset = 0;
    uint16_t font = 0;
    uint16_t hue = 0;

    /// The text buffers hold 180 characters and their terminator.
    static constexpr int32_t kTextCapacity = 180;
    /// The hue of the caret mark.
    static constexpr uint16_t kCaretHue = 902;
    /// The double-click time: a second press within it is a double click.
    static constexpr uint32_t kDoubleClickMs = kDoubleClickTimeMs;

protected:
    /// The hue the text is drawn in.
    virtual uint16_t TextHue() const { return hue; }
    /// Paints the background: the art the state asks for, a strip, or transparency.
    virtual void DrawBackground(GumpSurface& surface);
    /// Draws the icon or other decorations after the text; nothing here.
    virtual void DrawDecorations(GumpSurface&) {}
    /// An unfocused centred number is centred on the whole width (name fields) rather than inside the margins.
    virtual bool CentresNumbersOnWholeWidth() const { return false; }
    /// The art of the hover state is set (a redraw on entering or leaving is worth it).
    virtual bool HasHoverLook() const { return hoverArt != 0; }

private:
    void InitFields(int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t textHue, int32_t isEditable,
                    int32_t isCentred);
    /// The Backspace step; true when a character went.
    bool RemoveBeforeCaret();
    void KeyBackspace();
    void KeyDelete();
    void KeyEnd();
    void KeyCharacter(uint32_t code);
    void KeyDigit(int digit);
    /// Redraws and tells the parent that the value changed; false when the field went meanwhile.
    void Changed();
    /// The caret position for a press at a local point.
    int32_t CaretForPoint(int px, int py) const;
    /// The text as shown: asterisks for a password.
    std::string ShownText() const;
    void RunPlayerPick();
};

/// `CNameInputControl`: the arguments of the field without art; a framed panel of art 3000 behind the
/// text, the text in the hover hue under the pointer and in the selected hue while selected (each when set,
/// selected first), and an icon art at the right end when `iconArt` is 0 or more.
class CNameInputControl : public CInputControl {
public:
    CNameInputControl(int32_t fx, int32_t fy, CGump* parentGump, int32_t fieldWidth, int32_t fieldHeight,
                      int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t textHue, int32_t isEditable,
                      int32_t isCentred, int32_t isStretched);
    ~CNameInputControl() override;

    int32_t iconArt = -1;
    uint16_t hoverHue = 0;
    uint16_t selectedHue = 0;

    /// The panel family behind a name field.
    static constexpr int32_t kPanelArt = 3000;

protected:
    uint16_t TextHue() const override;
    void DrawBackground(GumpSurface& surface) override;
    void DrawDecorations(GumpSurface& surface) override;
    bool CentresNumbersOnWholeWidth() const override { return true; }
    bool HasHoverLook() const override { return hoverHue != 0; }
};

/// Redraws the gump when it is a live `CInputControl` (a field that lost the focus drops its caret); any
/// other gump, whatever its type tests answer, is left alone.
void RedrawIfInputControl(CGump* gump);

/// The field that runs the player pick, or null.
CInputControl* GetActivePickField();
/// The pick's answer with the targeted object: a mobile fills the active pick field with its serial and
/// "(mobile)" and asks the server for its name; anything else shows "Not a mobile.". The cursor ends.
void OnPickTarget(CObj* target);
/// The name the server gave for a serial: a field that picked that mobile and still waits for its name
/// takes it, is redrawn and stops waiting; nothing when none waits.
void GiveNameToActivePickField(uint32_t serial, const char* name);
