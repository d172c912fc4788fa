// HelpGump: the plain help text window that the object help text packet opens - a wrapped text on a
// scroll bar inside four border strips, built from the chat controls - and the one open window's calls.
#pragma once

#include <cstdint>

#include "gumps/chat_control.h"

class ChatScrollBar;
class ChatTextBox;

/// The help window's settings, kept for the whole run: its text colour (15-bit), its text box background
/// (a colour, or a negated gump art), whether a new window opens where the user last dragged one, and that
/// place (written on every move of a window).
extern int32_t HelpTextColour;
extern int32_t HelpTextBackground;
extern bool HelpGumpRememberPosition;
extern int32_t HelpGumpRememberedX;
extern int32_t HelpGumpRememberedY;

// The window has no surface of its own: it draws its children only. Its text box measures and draws in the
// help font while the window fills or scrolls it (`ChatTextUsesHelpFont`). A right click does nothing of its
// own; the next object help closes it. Main thread only.
class HelpGump : public ChatControl {
public:
    /// The horizontal and vertical border arts.
    static constexpr int32_t kEdgeArt = 2700;
    static constexpr int32_t kSideArt = 2701;
    /// The art whose width the scroll bar takes.
    static constexpr int32_t kScrollBarArt = 252;

    /// Builds the controls, shows the text and attaches itself at the top level; with
    /// `HelpGumpRememberPosition` it opens at the remembered place instead of (bx, by).
    HelpGump(int32_t bx, int32_t by, int32_t w, int32_t h, const char16_t* text);
    ~HelpGump() override;

    /// Clears the text box and adds the text in the help text colour.
    void SetText(const char16_t* text);

    void Draw(const GumpRect& clip) override;
    /// True when a child is hit at the point.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// Moves the window while dragging; always remembers where it stands.
    void OnMouseMove(int px, int py) override;
    /// The default pointer: the window has no parent to hand the hover to.
    void OnMouseOver(int px, int py) override { CGump::OnMouseOver(px, py); }
    void OnContentChanged(int position, int range, int boxId) override;
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;

    ChatTextBox* textBox = nullptr;
    ChatScrollBar* scrollBar = nullptr;
    ChatBorder* borders[4] = {};  // top, bottom, left, right
    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;
};

/// True while a help window is open.
bool IsHelpGumpOpen();
/// Deletes the open help window.
void CloseHelpGump();
/// A new `HelpGump` of width x height at (x, y) with the text; it becomes the help window.
void OpenHelpGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text);
// Serves tests.
/// The open help window, or null.
HelpGump* CurrentHelpGump();
