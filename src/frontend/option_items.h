// The rows of the options window: a check box, a colour or hue swatch, a slider, a font list, a radio list
// and a label, each editing a private copy of one option until the window applies it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/options_table.h"
#include "render/gump_rect.h"

class OptionsGump;
struct GumpSurface;

// Items are not gumps: they draw into the window's surface at a row top the window gives, answer presses
// inside their row (in window coordinates) and move their value to the options store only in `Apply`.
// The window owns them. Main thread only.
class OptionItem {
public:
    OptionItem(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey, OptionsGump* owner);
    virtual ~OptionItem();
    OptionItem(const OptionItem&) = delete;
    OptionItem& operator=(const OptionItem&) = delete;

    virtual int GetHeight() const = 0;
    virtual void Draw(GumpSurface& surface, int y, const GumpRect& clip) = 0;
    virtual void Apply() = 0;
    /// True when the row wants the following pointer moves too.
    virtual bool OnClick(int px, int py, int top) = 0;
    virtual void ResetToDefault() {}

    int32_t tab = 0;
    std::u16string label;
    std::u16string key;
    OptionsGump* window = nullptr;

protected:
    /// The label's height wrapped to the row width.
    int LabelHeight() const;
    void DrawLabel(GumpSurface& surface, int lx, int ly, int wrap, const GumpRect& clip) const;
    /// Sets the window's changed flag when a reset moved the value.
    void NoteReset(bool moved);
};

class OptionItemCheckbox : public OptionItem {
public:
    OptionItemCheckbox(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                       OptionsGump* owner);
    int GetHeight() const override;
    void Draw(GumpSurface& surface, int y, const GumpRect& clip) override;
    void Apply() override;
    bool OnClick(int px, int py, int top) override;
    void ResetToDefault() override;
    uint8_t value = 0;
};

class OptionItemColor : public OptionItem {
public:
    OptionItemColor(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                    OptionsGump* owner, bool hueItem);
    ~OptionItemColor() override;
    int GetHeight() const override;
    void Draw(GumpSurface& surface, int y, const GumpRect& clip) override;
    void Apply() override;
    bool OnClick(int px, int py, int top) override;
    void ResetToDefault() override;
    /// The swatch's pixel in the screen's format, never 0.
    uint16_t SwatchColour() const;
    /// The picker closed: the hue, or -1 when it was cancelled.
    static void OnHuePicked(int32_t hue);
    /// Destroys an open picker (the options window closes).
    static void ClosePicker();
    /// The open picker, or null.
    static class CHueGump* OpenPicker();

    int32_t value = 0;
    int32_t isHue = 0;
};

class OptionItemSlider : public OptionItem {
public:
    OptionItemSlider(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                     OptionsGump* owner, int32_t low, int32_t high);
    int GetHeight() const override;
    void Draw(GumpSurface& surface, int y, const GumpRect& clip) override;
    void Apply() override;
    bool OnClick(int px, int py, int top) override;
    void ResetToDefault() override;
    /// The x of the thumb's left edge for the value, and the value a pointer x gives.
    int ThumbX() const;
    int32_t ValueAt(int px) const;
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

class OptionItemUnifont : public OptionItem {
public:
    OptionItemUnifont(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                      OptionsGump* owner);
    int GetHeight() const override;
    void Draw(GumpSurface& surface, int y, const GumpRect& clip) override;
    void Apply() override;
    bool OnClick(int px, int py, int top) override;
    void ResetToDefault() override;
    /// 7 fonts, or 3 in the languages with index 1 and 2.
    static int FontCount();
    int32_t value = 0;
};

class OptionItemRadio : public OptionItem {
public:
    OptionItemRadio(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                    OptionsGump* owner, const std::vector<std::u16string>& choiceTexts);
    int GetHeight() const override;
    void Draw(GumpSurface& surface, int y, const GumpRect& clip) override;
    void Apply() override;
    bool OnClick(int px, int py, int top) override;
    void ResetToDefault() override;
    std::u16string value;
    std::vector<std::u16string> choices;
    int32_t choiceCount = 0;

private:
    /// The value, or the first choice when the value is none of them.
    void TakeValue(const std::u16string& text);
};

class DummyOptionItem : public OptionItem {
public:
    using OptionItem::OptionItem;
    int GetHeight() const override { return 0; }
    void Draw(GumpSurface&, int, const GumpRect&) override {}
    void Apply() override {}
    bool OnClick(int, int, int) override { return false; }
};

/// The row a table row makes, or null when the store has no such option of the row's kind. The label is
/// the row's text, or the localised text of the number after a leading "#".
std::unique_ptr<OptionItem> MakeOptionItem(const OptionRowLayout& row, OptionsGump* owner);
/// The label as shown: "#1234" is the localised text 1234.
std::u16string OptionLabelText(const std::u16string& label);

/// Every text of the options window: 0x0842 in the screen's format.
uint16_t OptionsTextColour();

/// Unicode font 0, space width 6 and compact style off while it lives; the earlier style comes back after.
class OptionsTextStyle {
public:
    explicit OptionsTextStyle(int font = 0);
    ~OptionsTextStyle();
    OptionsTextStyle(const OptionsTextStyle&) = delete;
    OptionsTextStyle& operator=(const OptionsTextStyle&) = delete;

private:
    int font_;
    int spaceWidth_;
    bool compact_;
};
