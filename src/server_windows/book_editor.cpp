// The book window's page editor: the caret, the keys, and the flow of text from line to line and page to
// page. Only a writable, editable book edits; every page touched is marked changed and goes back to the
// server at the next page turn or when the book closes.
#include <algorithm>

#include "gumps/gump_manager.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/book_gump.h"
#include "server_windows/book_internal.h"

namespace {

// The two text areas of the spread, both corners included.
constexpr int32_t kLeftTextX = 38;
constexpr int32_t kLeftTextRight = 194;
constexpr int32_t kRightTextX = 224;
constexpr int32_t kRightTextRight = 380;
constexpr int32_t kTextTop = 32;
constexpr int32_t kTextBottom = 242;

int32_t Length(const std::u16string& line) { return static_cast<int32_t>(line.size()); }

/// `text` in front of `line`, kept to the line length.
void PutInFront(std::u16string& line, const std::u16string& text) {
    line = (text + line).substr(0, BookPageRecord::kMaxLineLength);
}

/// The page's one empty line is no line at all.
void DropLoneEmptyLine(BookPageRecord& record) {
    if (record.lineCount == 1 && record.lines[0].empty()) record.lineCount = 0;
}

}  // namespace

// ---- The caret ----

void CBookGump::PlaceCaret(int px, int py) {
    int32_t offset = 0;
    int32_t side = -1;
    const bool onText = py >= kTextTop && py <= kTextBottom;
    if (onText && px >= kLeftTextX && px <= kLeftTextRight && LeftPageNumber() != 0) {
        side = 1;
        offset = px - kLeftTextX;
    } else if (onText && px >= kRightTextX && px <= kRightTextRight && RightPageNumber() != 0) {
        side = 0;
        offset = px - kRightTextX;
    } else {
        return;
    }
    // 1.
    SetFocusGump(this);
    caretLeft = side;
    const BookPageRecord& record = PageOrEmpty(CaretPage());
    // 2. The line under the point, within the page's lines and the lines that fit.
    int32_t line = std::min((py - kTextTop) / lineHeight, record.lineCount);
    if (record.lineCount == 1 && record.lines[0].empty()) line = 0;
    if (!LineFits(line)) line -= 1;
    caretLine = std::max(line, 0);
    // 3. The characters that fit before the point.
    const BookFontScope font;
    caretColumn = CountUnicodeCharsFitting(record.lines[static_cast<size_t>(caretLine)].c_str(), offset);
    ClampColumn();
    // 4.
    Redraw();
}

void CBookGump::TurnedByEditor() { SetFocusGump(this); }

// ---- Keys ----

void CBookGump::OnKey(uint32_t code) {
    if (writable == 0 || editable == 0 || CaretPage() < 1 || CaretPage() > pageCount) return;
    const BookFontScope font;
    switch (code) {
        case kPageUp: KeyPageUp(); break;
        case kPageDown: KeyPageDown(); break;
        case kHome:
        case kEnd: {
            const int32_t column =
                code == kHome ? 0 : Length(PageOrEmpty(CaretPage()).lines[static_cast<size_t>(caretLine)]);
            if (column == caretColumn) return;
            caretColumn = column;
            break;
        }
        case kLeft: KeyLeft(); break;
        case kRight: KeyRight(); break;
        case kUp: KeyUp(); break;
        case kDown: KeyDown(); break;
        case kDelete:
            // A Delete at the very end of the page has nothing after the caret to delete.
            if (KeyRight()) KeyBackspace();
            break;
        case kBackspace: KeyBackspace(); break;
        case kEnter: KeyEnter(); break;
        default:
            if (code > 0xFFFF) return;
            if (code != u' ' && (code < 0x20 || !HasUnicodeGlyph(static_cast<char16_t>(code)))) return;
            KeyCharacter(static_cast<char16_t>(code));
            break;
    }
    KeepCaretInPage();
    Redraw();
}

void CBookGump::KeyPageUp() {
    if (caretLine > 0) {
        caretLine = 0;
    } else if (leftPage > 0) {
        if (caretLeft == 0) {
            caretLeft = 1;
        } else {
            // The turn keeps the caret within the pages it shows; the column is clamped on the new page.
            const int32_t column = caretColumn;
            PrevPage();
            caretLeft = 0;
            caretLine = 0;
            caretColumn = column;
            TurnedByEditor();
        }
    }
}

void CBookGump::KeyPageDown() {
    const int32_t count = PageOrEmpty(CaretPage()).lineCount;
    if (caretLine < count - 1) {
        caretLine = count - 1;
    } else if (caretLeft != 0) {
        if (leftPage < pageCount) caretLeft = 0;
    } else if (leftPage + 1 < pageCount) {
        const int32_t line = caretLine;
        const int32_t column = caretColumn;
        NextPage();
        caretLeft = 1;
        caretLine = line;
        caretColumn = column;
        TurnedByEditor();
    }
    caretLine = std::min(caretLine, std::max(PageOrEmpty(CaretPage()).lineCount - 1, 0));
}

void CBookGump::KeyLeft() {
    if (caretColumn > 0) {
        --caretColumn;
    } else if (caretLine > 0) {
        --caretLine;
        caretColumn = Length(PageOrEmpty(CaretPage()).lines[static_cast<size_t>(caretLine)]);
    }
}

bool CBookGump::KeyRight() {
    const BookPageRecord& record = PageOrEmpty(CaretPage());
    if (caretColumn < Length(record.lines[static_cast<size_t>(caretLine)])) {
        ++caretColumn;
        return true;
    }
    if (caretLine < record.lineCount && LineFits(caretLine + 1)) {
        ++caretLine;
        caretColumn = 0;
        return true;
    }
    return false;
}

void CBookGump::KeyUp() {
    if (caretLine > 0) {
        --caretLine;
    } else if (caretLeft == 0 && LeftPageNumber() != 0) {
        caretLeft = 1;
        const int32_t count = PageOrEmpty(leftPage).lineCount;
        caretLine = LineFits(count) ? count : count - 1;
    }
}

void CBookGump::KeyDown() {
    const int32_t count = PageOrEmpty(CaretPage()).lineCount;
    if (caretLeft != 0) {
        const bool toRight = caretLine >= count || !LineFits(caretLine + 1);
        if (!toRight) {
            ++caretLine;
        } else if (RightPageNumber() != 0) {
            caretLeft = 0;
            caretLine = 0;
        }
    } else if (caretLine < count && LineFits(caretLine + 1)) {
        ++caretLine;
    }
}

void CBookGump::KeyBackspace() {
    const int32_t page = CaretPage();
    BookPageRecord* record = EditPage(page);
    if (record == nullptr) return;
    std::u16string& line = record->lines[static_cast<size_t>(caretLine)];
    // 1. The character before the caret.
    if (caretColumn > 0) {
        line.erase(static_cast<size_t>(caretColumn - 1), 1);
        --caretColumn;
        DropLoneEmptyLine(*record);
        record->changed = 1;
        return;
    }
    // 4. Nothing before the start of page 1.
    if (caretLine == 0 && page <= 1) return;
    // 2, 3. The caret's line joins the line before it: on this page, or the last of the previous one.
    const bool samePage = caretLine > 0;
    BookPageRecord* previous = samePage ? record : EditPage(page - 1);
    if (previous == nullptr) return;
    if (!samePage && previous->lineCount == 0 && !line.empty()) previous->lineCount = 1;
    const int32_t target = samePage ? caretLine - 1 : std::max(previous->lineCount - 1, 0);
    std::u16string& before = previous->lines[static_cast<size_t>(target)];
    const int32_t joinAt = Length(before);
    const std::u16string joined = (before + line).substr(0, BookPageRecord::kMaxLineLength);
    const int32_t split = WrapSplit(joined);
    bool caretFollowsTail = false;
    if (split < Length(joined)) {
        before = joined.substr(0, static_cast<size_t>(split));
        line = joined.substr(static_cast<size_t>(split));
        // The join point went on with the tail: the caret stays with it, on its own line.
        caretFollowsTail = joinAt > split;
    } else {
        before = joined;
        RemoveLineAndPull(page, caretLine);
    }
    previous->changed = 1;
    record->changed = 1;
    if (caretFollowsTail) {
        caretColumn = joinAt - split;
        return;
    }
    if (!samePage) {
        if (caretLeft == 0) {
            caretLeft = 1;
        } else {
            PrevPage();
            caretLeft = 0;
            TurnedByEditor();
        }
    }
    caretLine = target;
    caretColumn = joinAt;
    DropLoneEmptyLine(*previous);
}

void CBookGump::KeyEnter() {
    const int32_t page = CaretPage();
    BookPageRecord* record = EditPage(page);
    if (record == nullptr || caretLine + 1 >= BookPageRecord::kLineSlots) return;
    // 1. The text after the caret goes down to a new line below the caret's line.
    auto& lines = record->lines;
    const int32_t below = caretLine + 1;
    const int32_t newCount = std::max(record->lineCount, caretLine) + 1;
    for (int32_t i = newCount - 1; i > below; --i) lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i - 1)];
    std::u16string& line = lines[static_cast<size_t>(caretLine)];
    lines[static_cast<size_t>(below)] = line.substr(static_cast<size_t>(caretColumn));
    line.resize(static_cast<size_t>(caretColumn));
    record->lineCount = newCount;
    record->changed = 1;
    // 2. A page that no longer fits passes its last line on, as far as it goes.
    for (int32_t p = page; p <= pageCount && PushLineDown(p); ++p) {
    }
    // 3. The caret to the start of the new line, on the next page when it did not fit here.
    if (LineFits(below)) {
        caretLine = below;
        caretColumn = 0;
    } else if (caretLeft != 0 && leftPage < pageCount) {
        caretLeft = 0;
        caretLine = 0;
        caretColumn = 0;
    } else if (caretLeft == 0 && leftPage + 1 < pageCount) {
        NextPage();
        caretLeft = 1;
        caretLine = 0;
        caretColumn = 0;
        TurnedByEditor();
    }
}

void CBookGump::KeyCharacter(char16_t character) {
    const int32_t page = CaretPage();
    BookPageRecord* record = EditPage(page);
    if (record == nullptr) return;
    // 1. Typing after the last line makes that line.
    if (caretLine == record->lineCount) {
        if (!LineFits(caretLine)) return;
        ++record->lineCount;
    }
    // 2. A full line takes no more.
    std::u16string& line = record->lines[static_cast<size_t>(caretLine)];
    if (Length(line) < BookPageRecord::kMaxLineLength) {
        line.insert(static_cast<size_t>(caretColumn), 1, character);
        ++caretColumn;
    }
    // 3. What passes the page width flows on, line by line and page by page, until a line keeps its text.
    int32_t p = page;
    int32_t l = caretLine;
    for (;;) {
        const Wrapped moved = WrapLine(p, l);
        if (moved == Wrapped::kNothing) break;
        if (moved == Wrapped::kToNextLine) {
            ++l;
        } else {
            ++p;
            l = 0;
        }
    }
    // 4.
    if (BookPageRecord* typed = EditPage(page)) typed->changed = 1;
}

// ---- The flow of text ----

int32_t CBookGump::WrapSplit(const std::u16string& line) const {
    const int wrap = FindUnicodeWrapPoint(line.c_str(), kPageTextWidth);
    if (wrap == -2) return Length(line);
    // A line keeps at least its first character, or a glyph wider than the page would move on forever.
    int32_t split = std::max(wrap + 1, 1);
    if (split < Length(line) && line[static_cast<size_t>(split)] == u' ') ++split;
    return std::min(split, Length(line));
}

CBookGump::Wrapped CBookGump::WrapLine(int32_t page, int32_t line) {
    // 1.
    BookPageRecord* record = EditPage(page);
    if (record == nullptr || line < 0 || line >= record->lineCount) return Wrapped::kNothing;
    record->changed = 1;
    // 2, 3.
    std::u16string& text = record->lines[static_cast<size_t>(line)];
    const int32_t split = WrapSplit(text);
    if (split >= Length(text)) return Wrapped::kNothing;
    const bool caretFollows = CaretOn(page) && caretLine == line && caretColumn >= split;
    const std::u16string tail = text.substr(static_cast<size_t>(split));
    // 4. The page's last line: a new line when one fits, else the next page's first line.
    if (line == record->lineCount - 1) {
        if (LineFits(record->lineCount)) {
            record->lines[static_cast<size_t>(record->lineCount)].clear();
            ++record->lineCount;
        } else if (page >= pageCount) {
            text.resize(static_cast<size_t>(split));
            if (caretFollows) caretColumn = std::max(split - 1, 0);
            return Wrapped::kNothing;
        } else {
            BookPageRecord* next = EditPage(page + 1);
            if (next == nullptr) return Wrapped::kNothing;
            if (next->lineCount == 0) {
                next->lines[0].clear();
                next->lineCount = 1;
            }
            PutInFront(next->lines[0], tail);
            next->changed = 1;
            text.resize(static_cast<size_t>(split));
            if (caretFollows) {
                const int32_t column = std::max(caretColumn - split, 0);
                if (caretLeft != 0) {
                    caretLeft = 0;
                } else {
                    NextPage();
                    caretLeft = 1;
                    TurnedByEditor();
                }
                caretLine = 0;
                caretColumn = column;
            }
            return Wrapped::kToNextPage;
        }
    }
    // 5. The next line of the page.
    PutInFront(record->lines[static_cast<size_t>(line + 1)], tail);
    text.resize(static_cast<size_t>(split));
    if (caretFollows) {
        caretLine = line + 1;
        caretColumn = std::max(caretColumn - split, 0);
    }
    return Wrapped::kToNextLine;
}

bool CBookGump::PushLineDown(int32_t page) {
    BookPageRecord* record = EditPage(page);
    if (record == nullptr) return false;
    record->changed = 1;
    if (record->lineCount * lineHeight <= kPageTextHeight || record->lineCount == 0) return false;
    // The last line leaves the page: lost on the book's last page, else the next page's first line.
    std::u16string last = std::move(record->lines[static_cast<size_t>(record->lineCount - 1)]);
    record->lines[static_cast<size_t>(record->lineCount - 1)].clear();
    --record->lineCount;
    if (page >= pageCount) return false;
    BookPageRecord* next = EditPage(page + 1);
    if (next == nullptr) return false;
    const int32_t count = std::min(next->lineCount, BookPageRecord::kLineSlots - 1);
    for (int32_t i = count; i > 0; --i) next->lines[static_cast<size_t>(i)] = std::move(next->lines[static_cast<size_t>(i - 1)]);
    next->lines[0] = std::move(last);
    next->lineCount = count + 1;
    next->changed = 1;
    return true;
}

bool CBookGump::PullLineUp(int32_t page, int32_t line) {
    BookPageRecord* record = EditPage(page);
    if (record == nullptr) return false;
    record->changed = 1;
    const bool full = !LineFits(record->lineCount);
    // A line past the page's lines is no line: nothing to remove, and nothing to pull after it.
    if (line < 0 || line >= record->lineCount) return false;
    auto& lines = record->lines;
    const int32_t last = record->lineCount - 1;
    for (int32_t i = line; i < last; ++i) lines[static_cast<size_t>(i)] = std::move(lines[static_cast<size_t>(i + 1)]);
    BookPageRecord* next = full && page < pageCount ? EditPage(page + 1) : nullptr;
    if (next != nullptr && next->lineCount > 0) {
        lines[static_cast<size_t>(last)] = next->lines[0];
        next->lines[0].clear();
        next->changed = 1;
        return true;
    }
    lines[static_cast<size_t>(last)].clear();
    --record->lineCount;
    return false;
}

void CBookGump::RemoveLineAndPull(int32_t page, int32_t line) {
    bool pulled = PullLineUp(page, line);
    for (int32_t p = page + 1; pulled && p <= pageCount; ++p) pulled = PullLineUp(p, 0);
}
