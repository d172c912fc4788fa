// CUnicodeInputControl: the one-line (or wrapped) UTF-16 text, number or drop-down field drawn in the
// Unicode fonts.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/double_click_time.h"
#include "gumps/gump.h"

// A field is a child gump: made with new and attached under its window by the caller (the constructor does
// not store the parent) and destroyed with it. Keys reach it through the focus; it reports every change to
// its parent with `OnChildKey`(field) and hands Tab, Enter, Escape, clicks and right releases on through
// the parent's notifications. A notification may destroy the field and its window: nothing of the field is
// touched after one unless it still lives. Owners write the flags, arts, `text` and `value` directly and
// then call `Redraw`. Main thread only.
class CUnicodeInputControl : public CGump {
public:
    enum Kind : uint8_t { kText = 0, kNumber = 1, kDropDown = 2 };
    /// Marks the constructor of a field without background art.
    enum class NoArt { Field };

    /// A field in its background art: the art's size, one row higher; a non-zero width replaces the art's
    /// width and stretches the art as a three-piece strip across it. The colour is colour 1 of hue entry
    /// `hue`; `font` is the bitmap font of a too-wide centred text.
    CUnicodeInputControl(int32_t fx, int32_t fy, CGump* parentGump, int32_t art, int32_t lockedArtNumber,
                         int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t hue, int32_t isEditable,
                         int32_t isCentred, int32_t fieldWidth);
    /// A field of the given size without art: its surface is cleared to transparent.
    CUnicodeInputControl(NoArt, int32_t fx, int32_t fy, CGump* parentGump, int32_t fieldWidth, int32_t fieldHeight,
                         int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t hue, int32_t isEditable,
                         int32_t isCentred, int32_t isStretched);
    /// Takes the focus away (without a commit) when the field has it.
    ~CUnicodeInputControl() override;

    /// Copies at most `kTextCapacity` units of a text; no redraw.
    void SetText(const std::u16string& newText);
    /// Paints the surface from the field's state.
    void Redraw();
    /// Moves `scrollOffset` on until the caret shows; 1.
    int EnsureCaretVisible();
    /// The field has the keyboard focus (it shows its caret).
    bool HasFocus() const;

    /// Redraws first when the focus came or went since the last paint (a commit drops the caret).
    void Draw(const GumpRect& clip) override;
    /// The surface's rectangle.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// Hands one row of scrolling to the parent's `OnWheel`, whatever the count.
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnHover() override;
    void OnKey(uint32_t code) override;
    bool IsUnicodeInputControl() const override { return true; }

    int32_t longPress = 0;
    int32_t pressed = 0;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    int32_t editable = 0;
    int32_t password = 0;
    int32_t locked = 0;
    int32_t centred = 0;
    int32_t alphanumeric = 0;
    int32_t stretched = 0;
    int32_t noBackground = 0;
    int32_t multiLine = 0;
    int32_t fitWidth = 0;
    int32_t hovered = 0;
    int32_t selected = 0;
    uint16_t emptyArt = 0;
    uint16_t hoverArt = 0;
    uint16_t selectedArt = 0;
    uint8_t marginX = 3;
    uint8_t marginY = 2;
    uint8_t kind = kText;
    int32_t value = 0;
    std::u16string text;
    int32_t lockedArt = 0;
    int32_t maxLength = 0;
    int32_t caret = 0;
    int32_t scrollOffset = 0;
    uint16_t font = 0;
    uint16_t colour = 0;

    /// The text holds at most this many characters.
    static constexpr int32_t kTextCapacity = 181;
    /// A second press within this time is a double click.
    static constexpr uint32_t kDoubleClickMs = kDoubleClickTimeMs;
    /// The hue entry of a number's caret mark.
    static constexpr int kNumberCaretHue = 902;

    // Key codes.
    static constexpr uint32_t kBackspace = 8;
    static constexpr uint32_t kTab = 9;
    static constexpr uint32_t kEnter = 13;
    static constexpr uint32_t kEscape = 27;
    static constexpr uint32_t kEnd = 0xE023;
    static constexpr uint32_t kHome = 0xE024;
    static constexpr uint32_t kLeft = 0xE025;
    static constexpr uint32_t kUp = 0xE026;
    static constexpr uint32_t kRight = 0xE027;
    static constexpr uint32_t kDown = 0xE028;
    static constexpr uint32_t kDelete = 0xE02E;

private:
    void InitFields(int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t hue, int32_t isEditable,
                    int32_t isCentred);
    /// True for the kinds that hold text (text and drop-down).
    bool HoldsText() const { return kind == kText || kind == kDropDown; }
    /// The shown text: the decimal form of `value` for a number.
    std::u16string ShownText() const;
    /// `caret` below `scrollOffset` moves the view back 8 characters.
    void ScrollBack();
    /// Redraws and tells the parent; false when the field went meanwhile.
    bool Report();
    void KeyNumberRemove();
    void KeyTextRemove(bool deleteKey);
    void KeyCharacter(char16_t character);
    void KeyDigit(char16_t character);

    int32_t hueNumber_ = 0;
    bool paintedFocused_ = false;
};
