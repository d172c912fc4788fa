// The lines, caret and keys of a bulletin board message body.
#include "server_windows/bb_body.h"

#include <algorithm>

namespace {

// Edits and scrolls the lines of a message by keys. Key is the entry for composing: it first
// brings the caret into range, hands the code to a move or to Backspace, Enter or Type, then holds
// the column and lets the view follow. Type and Backspace ask the caller's wrap function, through
// TailStart, where a line breaks; Type passes the overflow down line by line with Wrap. The caret
// may stand one past the last line, so code that indexes the lines tests for that position first.
const std::u16string kNoText;

/// The index at which a line's tail starts, or 0 when the line fits. A wrap point below 0 other than
/// "fits" still moves one character on, so that wrapping always ends.
int32_t TailStart(const std::u16string& line, const BulletinBody::WrapPoint& wrapPoint) {
    if (line.empty()) return 0;
    const int point = wrapPoint(line);
    if (point == -2) return 0;
    // The wrap point is the last index kept, so the tail starts one later: 9 gives 10, while -1
    // gives 0, raised to 1.
    const int32_t start = std::max(point + 1, 1);
    // A start at or past the end would leave an empty tail, so it counts as a fit.
    return start < static_cast<int32_t>(line.size()) ? start : 0;
}

}  // namespace

void BulletinBody::AddLine(const std::u16string& text) {
    if (LineCount() >= kMaxLines) return;
    lines.push_back(text.substr(0, kMaxLineLength));
}

const std::u16string& BulletinBody::CaretLineText() const {
    // The text comes back by reference, so the fallback is a constant that outlives the call.
    return caretLine >= 0 && caretLine < LineCount() ? lines[static_cast<size_t>(caretLine)] : kNoText;
}

int32_t BulletinBody::LineLength(int32_t line) const {
    return line >= 0 && line < LineCount() ? static_cast<int32_t>(lines[static_cast<size_t>(line)].size()) : 0;
}

void BulletinBody::HoldColumn() { caretColumn = std::clamp(caretColumn, 0, LineLength(caretLine)); }

void BulletinBody::FollowCaret(int32_t shownLines) {
    const int32_t shown = std::max(shownLines, 1);
    if (caretLine < firstVisible) firstVisible = caretLine;
    if (caretLine >= firstVisible + shown) firstVisible = caretLine - shown + 1;
    firstVisible = std::clamp(firstVisible, 0, std::max(LineCount() - 1, 0));
}

void BulletinBody::PlaceCaret(int32_t shownRow, int32_t column) {
    caretLine = std::clamp(firstVisible + std::max(shownRow, 0), 0, LineCount());
    caretColumn = caretLine == LineCount() ? 0 : column;
    HoldColumn();
}

void BulletinBody::ScrollUp() {
    if (firstVisible > 0) --firstVisible;
}

void BulletinBody::ScrollDown() {
    if (firstVisible + 1 < LineCount()) ++firstVisible;
}

void BulletinBody::ScrollTo(int32_t position, int32_t range) {
    if (LineCount() == 0 || range <= 0) {
        firstVisible = 0;
        return;
    }
    const int64_t line = int64_t{std::max(position, 0)} * LineCount() / range;
    firstVisible = static_cast<int32_t>(std::min<int64_t>(line, LineCount() - 1));
}

void BulletinBody::Key(uint32_t code, const WrapPoint& wrapPoint, int32_t shownLines, int32_t roomLines) {
    // Kept in a field because Wrap also moves the view in the middle of a key.
    shownLines_ = std::max(shownLines, 1);
    // The lines and the caret are public and may have changed since the last key; the edits below
    // index with them.
    caretLine = std::clamp(caretLine, 0, LineCount());
    HoldColumn();
    switch (code) {
        case kPageUp:
            caretLine = 0;
            break;
        case kPageDown:
            caretLine = std::max(LineCount() - 1, 0);
            break;
        case kHome:
            caretColumn = 0;
            break;
        case kEnd:
            caretColumn = LineLength(caretLine);
            break;
        case kLeft:
            if (caretColumn > 0) {
                --caretColumn;
            } else if (caretLine > 0) {
                --caretLine;
                caretColumn = LineLength(caretLine);
            }
            break;
        case kRight:
            if (caretColumn < LineLength(caretLine)) {
                ++caretColumn;
            } else if (caretLine < LineCount() && caretLine + 2 <= roomLines) {
                ++caretLine;
                caretColumn = 0;
            }
            break;
        case kUp:
            if (caretLine > 0) --caretLine;
            break;
        case kDown:
            // May reach the position after the last line, where Type starts a new line.
            if (caretLine < LineCount()) ++caretLine;
            break;
        case kBackspace:
            Backspace(wrapPoint);
            break;
        case kEnter:
            Enter();
            break;
        default:
            // Drops control characters and the private use range, which also holds the navigation
            // codes, and whatever does not fit one UTF-16 unit.
            if (code >= 0x20 && code <= 0xFFFF && (code < 0xE000 || code > 0xF8FF))
                Type(static_cast<char16_t>(code), wrapPoint);
            break;
    }
    // Up, down and the page keys leave the column alone, so it may lie past the end of the new
    // line.
    HoldColumn();
    FollowCaret(shownLines_);
}

void BulletinBody::Backspace(const WrapPoint& wrapPoint) {
    if (caretColumn > 0) {
        lines[static_cast<size_t>(caretLine)].erase(static_cast<size_t>(caretColumn - 1), 1);
        --caretColumn;
    } else if (caretLine > 0 && caretLine == LineCount()) {
        // The position after the last line has no text to join: the caret goes to the end of the last line.
        --caretLine;
        caretColumn = LineLength(caretLine);
    } else if (caretLine > 0) {
        const auto previous = static_cast<size_t>(caretLine - 1);
        // Taken before the join, since the upper line's length changes below.
        const int32_t joinPoint = LineLength(caretLine - 1);
        std::u16string joined = lines[previous] + lines[previous + 1];
        joined.resize(std::min<size_t>(joined.size(), kMaxLineLength));
        // With a join point of 6, a tail from 8 leaves the caret on the upper line at column 6; a
        // tail from 4 puts it on the lower line at column 2.
        const int32_t tail = TailStart(joined, wrapPoint);
        if (tail > 0) {
            lines[previous + 1] = joined.substr(static_cast<size_t>(tail));
            joined.resize(static_cast<size_t>(tail));
            lines[previous] = joined;
        } else {
            lines[previous] = joined;
            lines.erase(lines.begin() + caretLine);
        }
        // The caret stays at the join point: on the line above, or in the tail that stayed below.
        if (tail > 0 && joinPoint >= tail) {
            caretColumn = joinPoint - tail;
        } else {
            --caretLine;
            caretColumn = joinPoint;
        }
    }
    // A single empty line turns back into an empty body, with the caret on the position after the
    // last line.
    if (LineCount() == 1 && lines[0].empty()) {
        lines.clear();
        caretLine = 0;
        caretColumn = 0;
    }
}

void BulletinBody::Enter() {
    if (LineCount() >= kMaxComposedLines) return;
    if (caretLine == LineCount()) {
        lines.emplace_back();
    } else {
        std::u16string& line = lines[static_cast<size_t>(caretLine)];
        // Copied out before the line is cut. The reference must not be used after the insert,
        // which can move the lines in memory.
        std::u16string rest = line.substr(static_cast<size_t>(caretColumn));
        line.resize(static_cast<size_t>(caretColumn));
        lines.insert(lines.begin() + caretLine + 1, std::move(rest));
    }
    ++caretLine;
    caretColumn = 0;
}

void BulletinBody::Type(char16_t character, const WrapPoint& wrapPoint) {
    if (caretLine == LineCount()) {
        if (LineCount() >= kMaxComposedLines) return;
        lines.emplace_back();
        caretColumn = 0;
    }
    std::u16string& line = lines[static_cast<size_t>(caretLine)];
    line.insert(line.begin() + caretColumn, character);
    // Advanced before wrapping, so that Wrap can carry the caret along with the tail.
    ++caretColumn;
    Wrap(caretLine, wrapPoint);
    // A line no wrap could shorten keeps its first 80 characters.
    std::u16string& typed = lines[static_cast<size_t>(std::min(caretLine, LineCount() - 1))];
    if (static_cast<int32_t>(typed.size()) > kMaxLineLength) typed.resize(kMaxLineLength);
}

// Each pass moves one line's tail to the front of the next and goes on with that one, until a line
// fits or no line can be added.
void BulletinBody::Wrap(int32_t r, const WrapPoint& wrapPoint) {
    while (r >= 0 && r < LineCount()) {
        const int32_t split = TailStart(lines[static_cast<size_t>(r)], wrapPoint);
        if (split == 0) return;
        if (r == LineCount() - 1) {
            if (LineCount() + 1 > kMaxComposedLines) {
                // No room for another line: the tail is lost.
                lines[static_cast<size_t>(r)].resize(static_cast<size_t>(split));
                if (caretLine == r && caretColumn > split) caretColumn = std::max(caretColumn - 1, 0);
                return;
            }
            lines.emplace_back();
        }
        // Both references are taken after the append above, which can move the lines in memory.
        std::u16string& line = lines[static_cast<size_t>(r)];
        std::u16string& next = lines[static_cast<size_t>(r + 1)];
        next = line.substr(static_cast<size_t>(split)) + next;
        if (static_cast<int32_t>(next.size()) > kMaxLineLength) next.resize(kMaxLineLength);
        line.resize(static_cast<size_t>(split));
        // A caret at or past the split goes with the tail: split 10 and column 11 become column 1
        // of the next line.
        if (caretLine == r && caretColumn >= split) {
            caretLine = r + 1;
            caretColumn = std::max(caretColumn - split, 0);
            FollowCaret(shownLines_);
        }
        ++r;
    }
}
