// Where the pieces of the chat windows go: the prompt dialog, the chat window and the GM chat window. Pure
// functions of the window size and the sizes of the arts they are built from, so that the windows, the
// tests and the fuzz target compute the same places. The windows call these on every layout pass.
#pragma once

#include <cstdint>

/// A place in a window: its top-left corner (in the window's coordinates) and size.
struct ChatPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ChatPlace&) const = default;
};

/// The art sizes the chat windows are laid out from: the border strips, the scroll arrow, the buttons and
/// the resize grip. A missing art counts as 0 by 0.
struct ChatArtSizes {
    int32_t edgeHeight = 0;     ///< height of the horizontal strip art (2700)
    int32_t sideWidth = 0;      ///< width of the vertical strip art (2701)
    int32_t arrowWidth = 0;     ///< width of the scroll arrow and menu arrow art (252)
    int32_t arrowHeight = 0;    ///< its height
    int32_t trackWidth = 0;     ///< width of the scroll bar's track (256)
    int32_t closeWidth = 0;     ///< close button (2708)
    int32_t minimiseWidth = 0;  ///< minimise button (2710)
    int32_t confirmWidth = 0;   ///< confirm button (2714)
    int32_t confirmHeight = 0;
    int32_t gripWidth = 0;  ///< resize grip (2703)
    int32_t gripHeight = 0;
};
/// The sizes from the loaded gump art.
ChatArtSizes ReadChatArtSizes();

/// One strip of border art: horizontal strips run `length` to the right, vertical ones down.
struct ChatStrip {
    bool vertical = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t length = 0;
    bool operator==(const ChatStrip&) const = default;
};

inline constexpr int32_t kChatDialogWidth = 200;
/// The height of a prompt row (label and input).
inline constexpr int32_t kChatPromptRowHeight = 18;

/// The prompt dialog for a title box `titleHeight` high (one wrapped line) and labels of the given widths
/// (text width plus 4); the second row only with `secondPrompt`.
struct ChatDialogLayout {
    int32_t width = kChatDialogWidth;
    int32_t height = 0;
    ChatStrip strips[7];
    int32_t stripCount = 0;
    ChatPlace title;
    ChatPlace firstLabel;
    ChatPlace firstInput;
    ChatPlace secondLabel;
    ChatPlace secondInput;
    int32_t cancelX = 0;
    int32_t confirmX = 0;
    int32_t buttonY = 0;
};
ChatDialogLayout LayOutChatDialog(const ChatArtSizes& art, int32_t titleHeight, bool secondPrompt,
                                  int32_t firstLabelWidth, int32_t secondLabelWidth);
/// Where the dialog goes: centred on a parent of the given size (in the parent's coordinates), or at
/// 320 - 100, 240 - height / 2 on the screen without one.
void PlaceChatDialog(bool hasParent, int32_t parentWidth, int32_t parentHeight, int32_t dialogHeight,
                     int32_t& x, int32_t& y);

/// The input area of a chat window never starts above this line.
inline constexpr int32_t kChatLeastDivider = 90;

/// The chat window of size w x h that keeps `listHeight` below its member list for the input area.
struct ChatGumpLayout {
    int32_t divider = 0;  ///< D: the top of the strip above the input area
    ChatStrip strips[6];
    ChatPlace menuArrow;
    ChatPlace commandLine;
    ChatPlace minimise;
    ChatPlace close;
    ChatPlace conference;
    ChatPlace scrollBar;
    ChatPlace members;
    ChatPlace input;
    ChatPlace grip;
    ChatPlace pulldown;  ///< its corner only
};
ChatGumpLayout LayOutChatGump(const ChatArtSizes& art, int32_t w, int32_t h, int32_t listHeight);

/// The GM chat window of size w x h; its input area is 120 high unless the window is too small.
inline constexpr int32_t kGMChatInputAreaHeight = 120;
struct GMChatLayout {
    int32_t divider = 0;
    ChatStrip strips[6];
    ChatPlace title;
    ChatPlace minimise;
    ChatPlace close;
    ChatPlace scrollBar;
    ChatPlace conversation;
    ChatPlace input;
    ChatPlace grip;
};
/// The GM chat's scroll bar is this much wider than its track art.
inline constexpr int32_t kGMChatBarExtraWidth = 2;
GMChatLayout LayOutGMChat(const ChatArtSizes& art, int32_t w, int32_t h);
