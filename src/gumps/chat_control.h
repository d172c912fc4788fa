// ChatControl: the base of the chat controls (borders, scroll bar, text box, drop-down list) and of the
// windows built from them (party chat, the chat windows, the help and HTML views). It adds the
// notifications through which a control tells its parent what happened, and hands the mouse to the
// parent so that a window made of controls drags and closes as one. ChatBorder, the simplest control, a
// strip of one art repeated, lives here too.
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "gumps/gump.h"

class ChatScrollBar;
class ChatTextBox;

/// Set while the help window works on its text box: the text boxes measure and draw in the help font
/// instead of the chat font settings. Main thread only.
extern bool ChatTextUsesHelpFont;
/// The help window's font.
inline constexpr int kChatHelpFont = 1;
/// Set while a GM chat box measures or draws: the chat font with a fixed space width and without the
/// compact drawing, whatever the chat settings say (the help font still wins). Main thread only.
extern bool ChatTextUsesGMChatFont;
inline constexpr int kGMChatSpaceWidth = 6;

/// Selects the text boxes' font, space width and compact drawing (the chat settings, or the help font)
/// for one measuring or drawing pass and puts the caller's back when it ends.
class ChatTextFontScope {
public:
    ChatTextFontScope();
    ~ChatTextFontScope();
    ChatTextFontScope(const ChatTextFontScope&) = delete;
    ChatTextFontScope& operator=(const ChatTextFontScope&) = delete;

private:
    int font_;
    int spaceWidth_;
    bool compact_;
};

// The notifications are the slots that follow CGump's (152-159). A control reports to its parent only when
// the parent is itself a chat control; each default does nothing (or, for a picked line, hands the report
// on upward with this control as the reporter). Main thread only.
class ChatControl : public CGump {
public:
    using CGump::CGump;

    // ---- Notifications, in slot order ----
    /// Slot 152: a line was picked in a list; by default the parent hears it with this control as reporter.
    virtual void OnLinePicked(const CWideString& text, ChatControl* reporter);
    /// Slot 153: a text box's scroll position or range changed.
    virtual void OnContentChanged(int position, int range, int boxId);
    /// Slot 154: Enter in a text box; true lets the box keep the line as history and start a new one.
    virtual bool OnLineEntered(const CWideString& text, ChatTextBox* box);
    /// Slot 155: a scroll bar's thumb was dragged to `value` of `range`.
    virtual void OnBarThumbMoved(int value, int range, ChatScrollBar* bar);
    /// Slot 156: a scroll bar's arrow acted (0 up, 1 down).
    virtual void OnBarArrow(int direction, ChatScrollBar* bar);
    /// Slot 157: a dialog the control opened was cancelled.
    virtual void OnDialogCancelled(CGump* dialog);
    /// Slot 158: a dialog was committed with its first and (or null) second text.
    virtual void OnDialogCommitted(CGump* dialog, const char16_t* first, const char16_t* second);
    /// Slot 159: editing ended (the focus left the control).
    virtual void OnEditEnd();

    // ---- CGump operations: the mouse goes to the parent in its coordinates (nothing without one) ----
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    /// The control's own tooltip number when it has one; otherwise the parent's tooltip; a control without
    /// a parent uses its background art number.
    CWideString GetTooltipText(int px, int py) override;
    /// Every pixel of a control's surface is drawn, black included.
    bool UsesTransparency() const override { return false; }
    /// True for the chat-control family; the GM chat family answers `IsGMChatControl` instead.
    bool IsChatControl() const override { return true; }

protected:
    /// The parent when it is a live control of the chat or the GM chat family, else null.
    ChatControl* ParentControl() const;
};

/// The focus commit of the chat-control family: editing ends (`OnEditEnd`).
void CommitChatControl(CGump* gump);

/// A strip of one gump art repeated along its length; attached to its parent on construction.
class ChatBorder : public ChatControl {
public:
    explicit ChatBorder(CGump* parentGump);
    ~ChatBorder() override;

    /// Places the strip at (bx, by), as large as the art with the width (horizontal) or the height (vertical)
    /// replaced by the length, and fills it with copies of the art, the last one cut at the end.
    void BuildTiledStrip(bool vertical, int32_t art, int32_t bx, int32_t by, int32_t length);
};
