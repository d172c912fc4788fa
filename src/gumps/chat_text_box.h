// ChatTextBox: a scrolling list of wide-text lines, newest at the bottom, that doubles as a line editor on
// its newest line. The chat windows, party chat and the drop-down list show their lines in it; an input
// field is a box of one line.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "base/wide_string.h"
#include "gumps/chat_control.h"

/// One line of a text box: its text, colour and a range of characters in a second colour (-1, -1 none),
/// its measured height (at least 18) and a language tag of up to three letters (empty when none).
struct ChatLine {
    std::u16string text;
    uint16_t colour = 0;
    uint16_t secondColour = 0;
    int32_t rangeFirst = -1;
    int32_t rangeLast = -1;
    int32_t height = 0;
    char16_t tag[4] = {};
};

// Scrolling: `scrollRange` is the lines' total height less the box height (negative while they do not fill
// the box); `scrollPosition` is how far the view is scrolled down, and equal to the range means the newest
// line sits at the bottom. The newest line's bottom is drawn at y = height + range - position.
//
// Every change that moves the content tells a chat-control parent `OnContentChanged` (position, range, box
// id). Measuring and drawing use the chat font settings, or the help font while `ChatTextUsesHelpFont` is
// set. Main thread only.
class ChatTextBox : public ChatControl {
public:
    /// The most characters the edited line takes.
    static constexpr int32_t kMostInputUnits = 1023;
    /// The least height of a line, and one step of `ScrollByLine`.
    static constexpr int32_t kLineHeight = 18;
    /// Lines are drawn this far in from the left and right edges.
    static constexpr int32_t kMargin = 2;

    /// A 1 x 1 box attached to the parent; `background` is a 15-bit colour (0 or more) or the negated number
    /// of a gump art repeated over the box. The owner then calls `SetBounds`.
    ChatTextBox(CGump* parentGump, bool wrapLines, bool selectableLines, int32_t lineLimit, int32_t boxIdentifier,
                int32_t backgroundValue);
    ~ChatTextBox() override;

    /// Moves and resizes (each at least 1), measures every line again and redraws.
    void SetBounds(int32_t bx, int32_t by, int32_t w, int32_t h);
    /// Appends a copy of the text as the newest line; at the limit the oldest line goes. `tag` may be null.
    void AddLine(const char16_t* text, uint16_t colour, uint16_t secondColour, int32_t rangeFirst,
                 int32_t rangeLast, const char16_t* tag);
    /// Sets colours, range and tag of the first line whose text equals `text`; adds the line when none does.
    void UpdateOrAddLine(const char16_t* text, uint16_t colour, uint16_t secondColour, int32_t rangeFirst,
                         int32_t rangeLast, const char16_t* tag);
    /// Removes the first line whose text equals `text`.
    void RemoveLine(const char16_t* text);
    /// Removes every line; the position goes to 0.
    void Clear() override;

    /// Sets the position, reports and redraws.
    void SetScrollOffset(int32_t pixels);
    /// The position from a thumb at `value` of `range`, when both ranges are above 0.
    void ScrollToThumb(int32_t value, int32_t range);
    /// One line up (0) or down (1), held to 0 and the range; nothing moves while the lines do not fill the box.
    void ScrollByLine(int32_t direction);

    /// The edited (newest) line's text, height, and width of its text plus 4 (0 when empty).
    CWideString GetInputText() const;
    // The client never calls these two: no window sizes itself to the edited line.
    int32_t GetInputLineHeight() const;
    int32_t GetInputLineWidth() const;
    /// The caret goes to the end of the newest line.
    void StartEditing();
    /// Replaces or extends the newest line's text (cut to the edit limit). A text ending in "$" is taken
    /// without it and the line is entered as with Enter.
    void ReplaceInputText(const char16_t* text);
    void AppendInputText(const char16_t* text);

    /// The caret goes; editing ends.
    void OnEditEnd() override;
    /// Edits the newest line (see the key table in the source).
    void OnKey(uint32_t code) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseLeave() override;

    /// The line under a point of the box, or null.
    const ChatLine* LineAt(int px, int py) const;
    /// Renders lines, caret and highlight into the surface.
    void Redraw();

    const std::deque<ChatLine>& Lines() const { return lines_; }
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    /// The y of the newest line's bottom in the box.
    int32_t NewestBottom() const { return height + scrollRange - scrollPosition; }

    int32_t boxId = 0;
    bool wrap = false;
    bool selectable = false;
    int32_t limit = 1;
    int32_t scrollRange = 0;
    int32_t scrollPosition = 0;
    int32_t caret = -1;
    int32_t background = 0;

private:
    int32_t Measure(const std::u16string& text) const;
    int32_t WrapWidth() const { return width - 2 * kMargin > 0 ? width - 2 * kMargin : 1; }
    void Report();
    void RemeasureAll();
    void RemeasureNewest();
    /// Enter: the parent hears the line; when it agrees a new empty line in the same colours follows.
    void EnterLine();
    /// A text given to Replace/Append: the line becomes `text`, entered when it ended in "$".
    void SetInputText(std::u16string text);
    /// The index of the first line (oldest first) whose text equals `text`, or -1.
    int32_t Find(const char16_t* text) const;
    void EraseLine(size_t index);

    /// Oldest first; the back is the newest and edited line.
    std::deque<ChatLine> lines_;
    bool mouseInside_ = false;
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;
};
