// What the chat window and the GM chat window share of their frame: dragging by the mouse, the minimised
// image with its alert mark, restoring by a double click on it, and hit tests that see only the children
// (or, minimised, only the image). Each window keeps a `ChatWindowPress` and calls these from its mouse
// handlers. Main thread only.
#pragma once

#include <cstdint>

#include "gumps/button_gump.h"

class CGump;
class ChatBorder;
class ChatTextBox;
struct ChatPlace;
struct ChatStrip;

inline constexpr int32_t kChatMinimisedArt = 2642;
inline constexpr int32_t kChatAlertArt = 2643;

/// The press state of a chat window: dragging, the press point, the click state (0 none, 1 one press on
/// the minimised image, 2 a second press) with the time of the first press, and whether the window moved
/// since.
struct ChatWindowPress {
    bool dragging = false;
    int32_t pressX = 0;
    int32_t pressY = 0;
    int32_t clickState = 0;
    uint32_t firstPressTime = 0;
    bool moved = false;
};

/// Surface slot 1 becomes the minimised image (art 2642, with 2643 drawn over it when `marked`), and the
/// window's minimised size its size. The window needs two surface slots.
void BuildChatMinimisedImage(CGump& window, bool marked);

/// A left press: to the front, dragging from the point; on the minimised image it counts the clicks.
void ChatWindowLeftDown(CGump& window, ChatWindowPress& press, int px, int py);
/// The hover pass: one press that was not followed by another within the double-click time counts as the
/// start of a drag.
void ChatWindowHover(ChatWindowPress& press);
/// A move while dragging moves the window within the screen.
void ChatWindowMouseMove(CGump& window, const ChatWindowPress& press, int px, int py);

/// What a left release left for the window to do.
enum class ChatReleaseResult {
    Done,      ///< the release ended a drag, restored the window or fell on the minimised image
    Continue,  ///< an ordinary release on the restored window
};
/// Ends the drag; a double click restores a minimised window, clears `alertMark` and redraws the image.
ChatReleaseResult ChatWindowLeftUp(CGump& window, ChatWindowPress& press, bool& alertMark);

/// The minimised image's opaque pixels, else any visible child's hit test.
bool ChatWindowHitTest(CGump& window, int px, int py);

// ---- Building and placing the children ----
/// A push button of the window at (0, 0), attached to it.
CButtonGump* MakeChatWindowButton(CGump* window, int32_t art, int32_t pressedArt, ButtonCallback action);
/// A child's corner goes to the place (its restore point with it).
void MoveChatChild(CGump* child, const ChatPlace& place);
/// A text box takes the place and its size.
void PlaceChatBox(ChatTextBox* box, const ChatPlace& place);
/// Each border strip takes its strip of art 2700 (across) or 2701 (down).
void BuildChatStrips(ChatBorder* const* borders, const ChatStrip* strips, int32_t count);
