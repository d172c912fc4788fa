// ChatGump: the channel chat window - the current channel, a command menu, the channel's members and an
// input line whose typed lines go to the channel. Channel chat opens it when a channel is joined, names
// the channel in it and marks it while it is minimised and the channel is busy.
#pragma once

#include <cstdint>
#include <string>

#include "chat/chat_window_frame.h"
#include "chat/chat_window_layout.h"
#include "gumps/chat_control.h"
#include "gumps/gump_handle.h"

class CButtonGump;
class ChatPulldown;
class ChatScrollBar;
class ChatTextBox;

// At most one chat window exists; `g_chatGump` names it while it lives. It is a top-level window made only
// of its children: a drag anywhere moves it, and minimised it shows (and is hit by) its small image alone.
// Its place, size, list height and minimised state go to the desktop layout's chat record. Main thread only.
class ChatGump : public ChatControl {
public:
    static constexpr int32_t kCommandId = 1;
    static constexpr int32_t kConferenceBoxId = 0;
    static constexpr int32_t kCommandBoxId = 1;
    static constexpr int32_t kInputBoxId = 3;
    static constexpr int32_t kMembersBoxId = 4;
    static constexpr int32_t kDefaultListHeight = 120;
    static constexpr int32_t kMinimumWidth = 93;
    static constexpr int32_t kMinimumHeight = 98;
    /// The size a chat window opens at without a remembered place; it then stands at the screen's right edge
    /// below the menu bar, narrower where that width would reach over the player at the view's centre
    /// (`OpenChatGump`).
    static constexpr int32_t kDefaultWidth = 400;
    static constexpr int32_t kDefaultHeight = 300;
    static constexpr int32_t kMenuItems = 3;

    /// Builds the window with `listHeight` below its member list and attaches it at the top level.
    ChatGump(int32_t gx, int32_t gy, int32_t w, int32_t h, const char16_t* titleText,
             int32_t listHeightValue);
    ~ChatGump() override;

    /// The conference line shows "chat" string 1, ": " and the channel.
    void ShowChannel(const char16_t* name);
    /// Minimised and not yet marked: the alert mark goes over the small image.
    void MarkActivity();
    /// The member list gains the name (or its colour changes) by status: 1 and 3 operators, 2 muted.
    void AddMember(const char16_t* name, int32_t status);
    void RemoveMember(const char16_t* name);
    // The client never calls it: no server message the client reads clears the member list.
    /// Empties the list; the conference line keeps "chat" string 1 and ": " only.
    void ClearMembers();

    /// Places every child for the current size and list height.
    void LayOut();
    /// Opens the resize outline (at least 93 x 98).
    void StartResize();
    /// Opens the command menu, or closes it when it is open.
    void ToggleCommandMenu();
    /// The open command menu, or null.
    ChatPulldown* OpenPulldown() const { return pulldown.Get(); }

    bool IsChatGump() const override { return true; }
    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnKey(uint32_t code) override;
    void OnCommand(int commandIdentifier) override;
    void Resize(int w, int h, int dividerFlag) override;

    void OnLinePicked(const CWideString& text, ChatControl* reporter) override;
    void OnContentChanged(int position, int range, int boxId) override;
    bool OnLineEntered(const CWideString& text, ChatTextBox* box) override;
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;
    void OnDialogCommitted(CGump* dialog, const char16_t* first, const char16_t* second) override;
    void OnEditEnd() override;

    /// One item of the command menu: the text shown and the command text.
    struct MenuItem {
        std::u16string shown;
        std::u16string command;
    };

    std::u16string title;
    int32_t listHeight = kDefaultListHeight;
    bool alertMark = false;
    ChatGumpLayout layout;
    ChatTextBox* conference = nullptr;
    ChatTextBox* commandLine = nullptr;
    ChatTextBox* input = nullptr;
    ChatTextBox* members = nullptr;
    ChatScrollBar* scrollBar = nullptr;
    ChatBorder* borders[6] = {};
    CButtonGump* minimiseButton = nullptr;
    CButtonGump* closeButton = nullptr;
    CButtonGump* menuButton = nullptr;
    CButtonGump* grip = nullptr;
    MenuItem menu[kMenuItems];
    BasicGumpHandle<ChatPulldown> pulldown;
    ChatWindowPress press;

private:
    /// Takes the focus and puts the caret at the end of the input line.
    void EditInput();
    /// The pulldown picked `text`.
    void PickMenuItem(const CWideString& text);
    /// Keeps the list height in the desktop layout's chat record.
    void RememberPlace();
};

/// World session: the open chat window, or null.
extern ChatGump* g_chatGump;

// ---- What channel chat asks of the chat window ----
/// Makes the chat window (none when one is open): `listHeight` below its member list.
void CreateChatGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* title,
                    int32_t listHeight = ChatGump::kDefaultListHeight);
/// Where a new chat window goes among the top-level windows.
enum class ChatWindowDepth {
    Front,              ///< in front of every window
    BehindOpenWindows,  ///< behind every window open now, in front of the world view
};
/// Opens the chat window where the desktop layout last had it, else below the menu bar at the screen's
/// right edge, right of the player, at most 400 x 300; an open one stays as it is.
void OpenChatGump(ChatWindowDepth depth = ChatWindowDepth::Front);
// Serves tests: the window closes itself through its close button.
void CloseChatGump();
bool IsChatGumpOpen();
void ShowChatGumpChannel(const char16_t* name);
void MarkChatGumpActivity();
