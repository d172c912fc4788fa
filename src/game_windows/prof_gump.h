// ProfGump, the character profile window: a mobile's title, profile text and lower text on a scroll with a
// slider; on the player's own profile the text is edited in place and goes back to the server on closing.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CThumbGump;

// Made by the profile display packet (0xB8) at (170, 90), as wide as the scroll's top art and 300 high, and
// attached at the top; at most one window per serial (a second display only puts the open one back on the
// screen). Each text holds at most `kMaxTextUnits` units; typing stops at `kMaxTypedUnits`. The window
// repaints surface 0 after every change (`Layout`) with Unicode font 1, the caller's font restored; surface 1
// is the minimised picture. Editing runs between a click on the player's own profile and the focus leaving
// (`StopEditing`, the focus commit). The destructor sends the changed text when connected. Main thread only.
class ProfGump : public CGump {
public:
    ProfGump(const std::u16string& titleText, const std::u16string& lower, const std::u16string& profile,
             bool isEditable, uint32_t mobileSerial);
    ~ProfGump() override;

    /// Repaints surface 0: background, title, separators, the profile text with the caret while editing,
    /// the lower text; keeps the scroll offset between 0 and the maximum it finds.
    void Layout();
    /// Ends editing (the caret goes) when editing.
    void StopEditing();

    void Draw(const GumpRect& clip) override;
    /// Anywhere inside the current surface.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the window.
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    /// While pressed, drags the window, kept on the screen.
    void OnMouseMove(int px, int py) override;
    /// The slider's report: the scroll offset at the same share of the maximum.
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    /// The new height (held to the resize limits); the width stays.
    void Resize(int w, int h, int unused) override;
    void OnKey(uint32_t code) override;
    bool IsProfGump() const override { return true; }

    int32_t editable = 0;
    uint32_t serial = 0;
    CThumbGump* slider = nullptr;
    int32_t pressed = 0;
    /// 0, 1 or 2: every second press counts as a double click.
    int32_t clickCount = 0;
    int32_t scroll = 0;
    int32_t maxScroll = 0;
    int32_t editing = 0;
    std::u16string title;
    std::u16string lowerText;
    std::u16string text;
    /// The profile text as it came, to tell whether it changed.
    std::u16string receivedText;
    int32_t caret = 0;

    // Where the last layout put things, in surface coordinates at the current scroll offset.
    int32_t titleHeight = 0;
    int32_t separatorY = 0;
    int32_t textHeight = 0;
    /// The lower separator's y, or -1 without a lower text.
    int32_t lowerSeparatorY = -1;
    int32_t contentEnd = 0;

    static constexpr int32_t kMaxTextUnits = 1023;
    static constexpr int32_t kMaxTypedUnits = 511;
    static constexpr int32_t kX = 170;
    static constexpr int32_t kY = 90;
    static constexpr int32_t kHeight = 300;
    static constexpr int32_t kMinimumHeight = 220;
    static constexpr int32_t kFont = 1;
    static constexpr uint16_t kTextColour = 0x0860;

private:
    /// One pass of the layout; false when it moved the scroll offset and must run again.
    bool LayoutPass();
};

/// Opens the profile window of a display packet, editable when the serial is the player's; an open window of
/// the serial is only put back on the screen. The texts are cut to `ProfGump::kMaxTextUnits`.
void ShowProfile(uint32_t serial, const std::u16string& title, const std::u16string& lowerText,
                 const std::u16string& text);
/// The open profile window of a serial, searched from the topmost window down; null when none.
ProfGump* FindProfGump(uint32_t serial);
/// Asks the server for a mobile's profile (sent while connected).
void RequestCharacterProfile(uint32_t serial);
/// The focus commit of the profile window: editing stops.
void CommitProfileGump(CGump* gump);
