// ChatPulldown: a drop-down list of the chat windows - a framed, scrolling list of choices whose picked row
// reaches the parent as a picked line, with this list as the reporter.
#pragma once

#include <cstdint>

#include "gumps/chat_control.h"

class ChatScrollBar;
class ChatTextBox;

/// One choice: the text listed, and a second text the owner keeps with it.
struct ChatPulldownItem {
    const char16_t* shown = nullptr;
    const char16_t* value = nullptr;
};

// Four borders (arts 2700 above and below, 2701 beside), a scroll bar inside the left border and a
// selectable box of the items' first texts. At most 11 rows show; more scroll. Main thread only.
class ChatPulldown : public ChatControl {
public:
    static constexpr int32_t kEdgeArt = 2700;
    static constexpr int32_t kSideArt = 2701;
    static constexpr int32_t kMostRows = 11;
    static constexpr int32_t kMostLines = 2048;

    /// Sized from the items and the parent, laid out, attached to the parent at (0, 0); the rows are drawn
    /// in `ChatColorMenuOption` over the background colour.
    ChatPulldown(CGump* parentGump, const ChatPulldownItem* items, int32_t itemCount, int32_t backgroundColour);
    ~ChatPulldown() override;

    /// After the parent shrank: at most the parent's width, and its height less an arrow and a border;
    /// laid out again.
    void FitToParent();

    /// A right-button release closes the list.
    void OnRightUp(int px, int py) override;
    void OnContentChanged(int position, int range, int boxId) override;
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;

    ChatBorder* borders[4] = {};  // top, bottom, left, right
    ChatScrollBar* bar = nullptr;
    ChatTextBox* box = nullptr;

private:
    void Layout();
    /// The most height the parent leaves the list.
    int32_t ParentHeightLimit() const;
};
