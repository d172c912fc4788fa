// GMChatGump: the window of a private chat session between a game master and the player, over the
// messenger connection. Its controls are the GM chat family: the chat controls with their own type test,
// the plain tooltip, a fixed text face and a slightly wider scroll bar. Lines of the session travel as
// messenger commands 10 (opened), 11 (closed) and 12 (a typed line).
#pragma once

#include <cstdint>
#include <string>

#include "chat/chat_window_frame.h"
#include "chat/chat_window_layout.h"
#include "gumps/chat_control.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"

class CButtonGump;

/// The GM chat family over one of the chat controls: it answers the GM chat family's type test instead of
/// the chat controls', and keeps the tooltip of every other window.
template <class Base>
class GMChatFamily : public Base {
public:
    using Base::Base;
    bool IsChatControl() const override { return false; }
    bool IsGMChatControl() const override { return true; }
    CWideString GetTooltipText(int px, int py) override { return CGump::GetTooltipText(px, py); }
};
using GMChatControl = GMChatFamily<ChatControl>;
using GMChatBorder = GMChatFamily<ChatBorder>;

/// Sets the GM chat text face for the scope's life (GM chat boxes measure and draw in it).
class GMChatFontScope {
public:
    GMChatFontScope() : previous_(ChatTextUsesGMChatFont) { ChatTextUsesGMChatFont = true; }
    ~GMChatFontScope() { ChatTextUsesGMChatFont = previous_; }
    GMChatFontScope(const GMChatFontScope&) = delete;
    GMChatFontScope& operator=(const GMChatFontScope&) = delete;

private:
    bool previous_;
};

/// The GM chat scroll bar: 2 pixels wider than its track art, the track drawn from the left edge.
class GMChatScrollBar : public GMChatFamily<ChatScrollBar> {
public:
    using GMChatFamily<ChatScrollBar>::GMChatFamily;
    void SetBounds(int32_t bx, int32_t by, int32_t barHeight);
};

/// A GM chat text box: never selectable; every pass measures and draws in the GM chat face.
class GMChatTextBox : public GMChatFamily<ChatTextBox> {
public:
    GMChatTextBox(CGump* parentGump, bool wrapLines, int32_t lineLimit, int32_t boxIdentifier,
                  int32_t backgroundValue)
        : GMChatFamily<ChatTextBox>(parentGump, wrapLines, false, lineLimit, boxIdentifier, backgroundValue) {
    }
    void OnEditEnd() override;
    void OnKey(uint32_t code) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseLeave() override;
};

// At most one GM chat window exists; `g_gmChatGump` names it while it lives. Dragging, minimising, the alert
// mark, restoring by a double click and the hit tests are the chat window's. Closing it, whoever closes it,
// tells the messenger once and cancels its translation requests. Main thread only.
class GMChatGump : public GMChatControl {
public:
    static constexpr int32_t kTitleBoxId = 0;
    static constexpr int32_t kConversationBoxId = 1;
    static constexpr int32_t kInputBoxId = 2;
    static constexpr int32_t kMostConversationLines = 256;
    static constexpr size_t kMostPeerNameUnits = 511;
    /// The typed line's command text is cut to this many units.
    static constexpr size_t kMostCommandUnits = 32000;
    static constexpr int32_t kOpenedCommand = 10;
    static constexpr int32_t kClosedCommand = 11;
    static constexpr int32_t kLineCommand = 12;
    static constexpr int32_t kDefaultWidth = 640;
    static constexpr int32_t kDefaultHeight = 480;

    /// Fills the boxes, lays the window out, attaches it at the top level and tells the messenger the
    /// session is open.
    GMChatGump(int32_t gx, int32_t gy, int32_t w, int32_t h, uint32_t session, const char16_t* peer);
    ~GMChatGump() override;

    /// A line in the colours of its kind (0-5), with an optional marked range and language tag.
    void AddLine(const char16_t* text, int32_t kind, int32_t rangeFirst, int32_t rangeLast,
                 const char16_t* tag);
    void LayOut();
    void MarkActivity();
    void StartResize();
    /// The keyboard focus, with the input box's caret at the end of its line.
    void TakeKeyboard();

    bool IsGMChatGump() const override { return true; }
    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnKey(uint32_t code) override;
    void OnEditEnd() override;
    void Resize(int w, int h, int unused) override;
    void OnContentChanged(int position, int range, int boxId) override;
    bool OnLineEntered(const CWideString& text, ChatTextBox* box) override;
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;

    /// "session name": the text that commands 10 and 11 carry and 12 starts with.
    std::u16string SessionText() const;

    uint32_t sessionNumber = 0;
    std::u16string peerName;
    GMChatLayout layout;
    GMChatTextBox* titleBox = nullptr;
    GMChatTextBox* conversation = nullptr;
    GMChatTextBox* input = nullptr;
    GMChatScrollBar* scrollBar = nullptr;
    ChatBorder* borders[6] = {};  ///< each a GMChatBorder
    CButtonGump* minimiseButton = nullptr;
    CButtonGump* closeButton = nullptr;
    CButtonGump* grip = nullptr;
    bool alertMark = false;
    ChatWindowPress press;
};

/// World session: the open GM chat window, or null.
extern GMChatGump* g_gmChatGump;
/// The session the messenger announced last: its number and the GM's name (set by the messenger).
extern uint32_t GMChatSessionNumber;
extern std::u16string GMChatPeerName;

/// Raises the open GM chat window; otherwise, while the messenger is connected, opens it at its remembered
/// place (or at 0, 0, 640 x 480), minimised when it was, for the announced session. A window that is not
/// minimised takes the keyboard.
void OpenGMChatGump();
/// `AddGMChatLine`: a received line into an open window (nothing without one).
void AddGMChatLine(const char16_t* text, int32_t kind, int32_t rangeFirst, int32_t rangeLast,
                   const char16_t* tag);
// The client never calls it: received staff chat lines are shown as they come, untranslated.
/// `AddGMChatLineTranslated`: with automatic translation on and a line of another language, asks for its
/// translation (shown as "sender: translation"); otherwise, or when the request is refused, the line as
/// `AddGMChatLine` adds it.
void AddGMChatLineTranslated(const char* languageTag, int32_t kind, const char16_t* text,
                             const char16_t* sender, const char16_t* textToTranslate);
/// `ShowTranslatedGMChatLine`: a translation's callback; `box` is the conversation, `owner` the window.
void ShowTranslatedGMChatLine(void* box, void* owner, const char16_t* sender, const char16_t* translated);
