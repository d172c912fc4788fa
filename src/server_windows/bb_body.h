// The body of a bulletin board message: its lines, the caret and the first line shown, and the keys that
// compose a new message. The message window (bb_msg_gump.h) draws it; the rules live here so that tests
// drive them with a fixture font and no window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A viewed body holds at most 80 lines; a composed one at most 79 (text that would need more is cut).
// Every line holds at most 80 characters. The caret stands on a line 0 .. line count, the line count
// itself being the position after the last line. Main thread only.
class BulletinBody {
public:
    /// Where a line wraps: the index of the last character of its first part, or -2 when it fits.
    using WrapPoint = std::function<int(const std::u16string& line)>;

    static constexpr int32_t kMaxLines = 80;
    static constexpr int32_t kMaxComposedLines = 79;
    static constexpr int32_t kMaxLineLength = 80;

    // Key codes the composer knows; any other code is typed as a character.
    static constexpr uint32_t kBackspace = 8;
    static constexpr uint32_t kEnter = 13;
    static constexpr uint32_t kPageUp = 0xE021;
    static constexpr uint32_t kPageDown = 0xE022;
    static constexpr uint32_t kEnd = 0xE023;
    static constexpr uint32_t kHome = 0xE024;
    static constexpr uint32_t kLeft = 0xE025;
    static constexpr uint32_t kUp = 0xE026;
    static constexpr uint32_t kRight = 0xE027;
    static constexpr uint32_t kDown = 0xE028;

    /// A received line: kept to 80 characters; nothing after the 80th line.
    void AddLine(const std::u16string& text);
    /// One key of the composer. `shownLines` is how many lines the text area shows (the view follows the
    /// caret), `roomLines` how many lines fit in its height (the right arrow stops at the last of them).
    void Key(uint32_t code, const WrapPoint& wrapPoint, int32_t shownLines, int32_t roomLines);
    /// The caret at a line (counted from the first shown one) and column, held to the body.
    void PlaceCaret(int32_t shownRow, int32_t column);
    /// The view one line up or down (not below 0, not to or past the line count).
    void ScrollUp();
    void ScrollDown();
    /// The first shown line at position of range along the body.
    void ScrollTo(int32_t position, int32_t range);

    int32_t LineCount() const { return static_cast<int32_t>(lines.size()); }
    /// The caret's line text (empty on the position after the last line).
    const std::u16string& CaretLineText() const;

    std::vector<std::u16string> lines;
    int32_t caretLine = 0;
    int32_t caretColumn = 0;
    int32_t firstVisible = 0;

private:
    int32_t LineLength(int32_t line) const;
    void HoldColumn();
    void Backspace(const WrapPoint& wrapPoint);
    void Enter();
    void Type(char16_t character, const WrapPoint& wrapPoint);
    /// Wraps line r and the lines after it while text moves on.
    void Wrap(int32_t r, const WrapPoint& wrapPoint);
    /// The view moves so that the caret's line shows.
    void FollowCaret(int32_t shownLines);
    int32_t shownLines_ = 1;
};
