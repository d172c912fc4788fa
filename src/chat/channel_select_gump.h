// ChannelSelectGump: the channel chooser the menu bar's Chat button opens - the announced channels in a
// list, the current channel, and Join, Leave and Create. Channel chat's state (chat_state.h) keeps its list
// in step with the announcements and closes it once a channel is joined.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/chat_control.h"

class CButtonGump;
class ChatScrollBar;
class ChatTextBox;

// At most one chooser exists; `g_channelSelectGump` names it while it lives. It is a top-level window,
// dragged by a left press anywhere on it and closed by a right-button release. Main thread only.
class ChannelSelectGump : public ChatControl {
public:
    static constexpr int32_t kFrameArt = 2600;
    static constexpr int32_t kButtonArt = 2117;
    static constexpr int32_t kButtonPressedArt = 2118;
    static constexpr int32_t kListBoxId = 5;
    static constexpr int32_t kMostLines = 2048;
    /// The chooser's place and size as the menu bar opens it.
    static constexpr int32_t kMenuX = 50;
    static constexpr int32_t kMenuY = 50;
    static constexpr int32_t kMenuWidth = 350;
    static constexpr int32_t kMenuHeight = 400;

    /// Builds the window, lists `ChatChannelList` and attaches it at the top level.
    ChannelSelectGump(int32_t gx, int32_t gy, int32_t w, int32_t h);
    ~ChannelSelectGump() override;

    /// The list gains a line, or loses one (and the selection, when it was that line).
    void AddChannel(const char16_t* name);
    void RemoveChannel(const char16_t* name);

    bool IsChannelSelectGump() const override { return true; }
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLinePicked(const CWideString& text, ChatControl* reporter) override;
    void OnDialogCommitted(CGump* dialog, const char16_t* first, const char16_t* second) override;
    void OnContentChanged(int position, int range, int boxId) override;
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;

    /// The selected channel: at most 63 units, empty when none.
    std::u16string selected;
    ChatTextBox* list = nullptr;
    ChatScrollBar* bar = nullptr;
    ChatBorder* borders[4] = {};
    CButtonGump* joinButton = nullptr;
    CButtonGump* leaveButton = nullptr;
    CButtonGump* createButton = nullptr;
    bool dragging = false;
};

/// World session: the open chooser, or null.
extern ChannelSelectGump* g_channelSelectGump;

// ---- The buttons' actions; each receives the chooser ----
/// Join the selected channel and close, or say that none is selected and stay open.
void OnChannelJoin(CGump* window);
/// Leave the current channel (when there is one) and close.
void OnChannelLeave(CGump* window);
/// Ask the new channel's name in a dialog over the chooser.
void OnChannelCreate(CGump* window);

// ---- What channel chat and the menu bar ask of the chooser ----
/// Makes the chooser (none when one is open already).
void CreateChannelSelectGump(int32_t x, int32_t y, int32_t width, int32_t height);
/// Closes the open chooser, if any.
void CloseChannelSelectGump();
bool IsChannelSelectGumpOpen();
void AddChannelSelectLine(const char16_t* name);
void RemoveChannelSelectLine(const char16_t* name);
/// The menu bar's Chat: the chooser, and on the login's first press the chat name dialog over it.
void OpenChannelSelectFromMenu(int32_t x, int32_t y, int32_t width, int32_t height);
/// A new login asks the chat name again at its first Chat press.
void ResetChatNameAsked();
