// The places of the chat windows' pieces.
#include "chat/chat_window_layout.h"

#include <algorithm>

#include "render/text/gump_art.h"

namespace {

constexpr int32_t kEdgeArt = 2700;
constexpr int32_t kSideArt = 2701;
constexpr int32_t kGripArt = 2703;
constexpr int32_t kCloseArt = 2708;
constexpr int32_t kMinimiseArt = 2710;
constexpr int32_t kConfirmArt = 2714;
constexpr int32_t kArrowArt = 252;
constexpr int32_t kTrackArt = 256;

/// Boxes are never made smaller than 1 by 1.
int32_t AtLeastOne(int32_t value) { return std::max(value, 1); }

/// Strips across the top and bottom and down both sides of a w x h window.
void FrameStrips(const ChatArtSizes& art, int32_t w, int32_t h, ChatStrip* strips) {
    // The order is top, bottom, left, right, and callers add their own strips from index 4. The
    // side strips run between the horizontal ones: with h 200 and an edge height of 4 they start
    // at 4 and are 192 long.
    strips[0] = {false, 0, 0, w};
    strips[1] = {false, 0, h - art.edgeHeight, w};
    strips[2] = {true, 0, art.edgeHeight, h - 2 * art.edgeHeight};
    strips[3] = {true, w - art.sideWidth, art.edgeHeight, h - 2 * art.edgeHeight};
}

}  // namespace

ChatArtSizes ReadChatArtSizes() {
    ChatArtSizes art;
    art.edgeHeight = GumpArtHeight(kEdgeArt);
    art.sideWidth = GumpArtWidth(kSideArt);
    art.arrowWidth = GumpArtWidth(kArrowArt);
    // This height also sets the height of the text rows: the chat window's command and conference
    // lines and the GM chat's title.
    art.arrowHeight = GumpArtHeight(kArrowArt);
    art.trackWidth = GumpArtWidth(kTrackArt);
    art.closeWidth = GumpArtWidth(kCloseArt);
    art.minimiseWidth = GumpArtWidth(kMinimiseArt);
    art.confirmWidth = GumpArtWidth(kConfirmArt);
    art.confirmHeight = GumpArtHeight(kConfirmArt);
    art.gripWidth = GumpArtWidth(kGripArt);
    art.gripHeight = GumpArtHeight(kGripArt);
    return art;
}

ChatDialogLayout LayOutChatDialog(const ChatArtSizes& art, int32_t titleHeight, bool secondPrompt,
                                  int32_t firstLabelWidth, int32_t secondLabelWidth) {
    const int32_t a = art.edgeHeight;
    const int32_t b = art.sideWidth;
    const int32_t k = art.confirmHeight;
    const int32_t t = titleHeight;
    ChatDialogLayout layout;
    const int32_t w = layout.width;
    // Four edge strips, the title, one prompt row and the button row; a second prompt adds one
    // more strip and row. With a 4, t 20 and k 22 the height is 76, or 98 with the second prompt.
    const int32_t h = t + k + 4 * a + kChatPromptRowHeight + (secondPrompt ? a + kChatPromptRowHeight : 0);
    layout.height = h;
    FrameStrips(art, w, h, layout.strips);
    layout.strips[4] = {false, 0, t + a, w};
    layout.strips[5] = {false, 0, t + 2 * a + kChatPromptRowHeight, w};
    layout.stripCount = 6;
    // With one prompt, strip 5 already lies directly above the buttons, as h - 2a - k then equals
    // its y. A second row pushes the buttons down and needs this seventh strip: at 68 in the
    // example of height 98, where strip 5 is at 46.
    if (secondPrompt) layout.strips[layout.stripCount++] = {false, 0, h - 2 * a - k, w};
    layout.title = {b, a, AtLeastOne(w - 2 * b), AtLeastOne(t)};
    const int32_t rowY = t + 2 * a;
    layout.firstLabel = {b, rowY, AtLeastOne(firstLabelWidth), kChatPromptRowHeight};
    // Label and input share the width between the side strips: with b 4 and a label of 60, the
    // input starts at 64 and is 132 wide. A label that fills the row leaves an input 1 wide.
    layout.firstInput = {b + firstLabelWidth, rowY, AtLeastOne(w - 2 * b - firstLabelWidth),
                         kChatPromptRowHeight};
    if (secondPrompt) {
        // Counted up from the bottom, this is the row directly below strip 5: 98 - 8 - 22 - 18 =
        // 50, and strip 5 covers 46 to 50.
        const int32_t secondY = h - 2 * a - k - kChatPromptRowHeight;
        layout.secondLabel = {b, secondY, AtLeastOne(secondLabelWidth), kChatPromptRowHeight};
        layout.secondInput = {b + secondLabelWidth, secondY, AtLeastOne(w - 2 * b - secondLabelWidth),
                              kChatPromptRowHeight};
    }
    // The buttons are placed from the right: cancel against the side strip, confirm directly to
    // its left.
    layout.cancelX = w - art.closeWidth - b;
    layout.confirmX = layout.cancelX - art.confirmWidth;
    layout.buttonY = h - k - a;
    return layout;
}

void PlaceChatDialog(bool hasParent, int32_t parentWidth, int32_t parentHeight, int32_t dialogHeight,
                     int32_t& x, int32_t& y) {
    if (hasParent) {
        // A parent narrower than the dialog gives a negative corner, so the dialog sticks out
        // equally on both sides: width 150 gives -25.
        x = (parentWidth - kChatDialogWidth) / 2;
        y = (parentHeight - dialogHeight) / 2;
        return;
    }
    // Without a parent the dialog is centred on the fixed point (320, 240), whatever the size of
    // the screen.
    x = 320 - kChatDialogWidth / 2;
    y = 240 - dialogHeight / 2;
}

ChatGumpLayout LayOutChatGump(const ChatArtSizes& art, int32_t w, int32_t h, int32_t listHeight) {
    const int32_t a = art.edgeHeight;
    const int32_t b = art.sideWidth;
    const int32_t r = art.arrowWidth;
    const int32_t s = art.arrowHeight;
    ChatGumpLayout layout;
    // The divider is measured from the bottom, so a taller window gives its extra height to the
    // member list. With listHeight 120, h 300 puts it at 180, while h 150 would give 30 and is
    // raised to 90, which shrinks the input area instead.
    const int32_t d = std::max(h - listHeight, kChatLeastDivider);
    layout.divider = d;
    FrameStrips(art, w, h, layout.strips);
    layout.strips[4] = {false, 0, a + s, w};
    layout.strips[5] = {false, 0, d, w};
    layout.menuArrow = {b, a, r, s};
    layout.commandLine = {b + r, a, AtLeastOne(w - art.closeWidth - art.minimiseWidth - r - b),
                          AtLeastOne(s)};
    // The button places carry only a corner and a width; their height stays 0.
    layout.close = {w - art.closeWidth - b, a, art.closeWidth, 0};
    layout.minimise = {layout.close.x - art.minimiseWidth, a, art.minimiseWidth, 0};
    layout.conference = {b, s + 2 * a, AtLeastOne(w - 2 * b), AtLeastOne(s)};
    // The list follows the conference line with no strip between them: with a 4 and s 20, that
    // line covers 28 to 48 and the list starts at 48.
    const int32_t listTop = 2 * s + 2 * a;
    // The scroll bar and the member list share top and height, so both end at the divider strip.
    layout.scrollBar = {b, listTop, art.trackWidth, AtLeastOne(d - listTop)};
    layout.members = {b + art.trackWidth, listTop, AtLeastOne(w - 2 * b - art.trackWidth),
                      AtLeastOne(d - listTop)};
    // The input fills the space from below the divider strip to the bottom edge strip; a window
    // too low for that still gets a height of 1.
    layout.input = {b, d + a, AtLeastOne(w - 2 * b), AtLeastOne(h - 2 * a - d)};
    // The grip sits in the inner bottom right corner and so covers that corner of the input box.
    layout.grip = {w - art.gripWidth - b, h - art.gripHeight - a, art.gripWidth, art.gripHeight};
    // The pulldown's corner is at the lower end of the command line, level with strip 4.
    layout.pulldown = {0, a + s, 0, 0};
    return layout;
}

GMChatLayout LayOutGMChat(const ChatArtSizes& art, int32_t w, int32_t h) {
    const int32_t a = art.edgeHeight;
    const int32_t b = art.sideWidth;
    const int32_t p = art.arrowHeight;
    GMChatLayout layout;
    // The same rule as in LayOutChatGump with a fixed input area: h 300 gives 180, h 200 would
    // give 80 and becomes 90.
    const int32_t d = std::max(h - kGMChatInputAreaHeight, kChatLeastDivider);
    layout.divider = d;
    FrameStrips(art, w, h, layout.strips);
    layout.strips[4] = {false, 0, p + a, w};
    layout.strips[5] = {false, 0, d, w};
    // Both side strips and both buttons are taken off, so the title ends exactly where the
    // minimise button begins.
    layout.title = {b, a, AtLeastOne(w - 2 * b - art.closeWidth - art.minimiseWidth), AtLeastOne(p)};
    layout.close = {w - art.closeWidth - b, a, art.closeWidth, 0};
    layout.minimise = {layout.close.x - art.minimiseWidth, a, art.minimiseWidth, 0};
    const int32_t top = p + 2 * a;
    layout.scrollBar = {b, top, art.trackWidth + kGMChatBarExtraWidth, AtLeastOne(d - top)};
    const int32_t textX = b + art.arrowWidth + kGMChatBarExtraWidth;
    // The width is counted from textX, so the right end stays at the side strip wherever the text
    // starts.
    layout.conversation = {textX, top, AtLeastOne(w - b - textX), AtLeastOne(d - top)};
    layout.input = {b, d + a, AtLeastOne(w - 2 * b), AtLeastOne(h - 2 * a - d)};
    layout.grip = {w - art.gripWidth - b, h - art.gripHeight - a, art.gripWidth, art.gripHeight};
    return layout;
}
