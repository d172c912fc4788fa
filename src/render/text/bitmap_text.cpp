// Text calls of the bitmap fonts: drawing, measuring and the word-wrap layout they share.
#include "render/text/bitmap_text.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "render/back_buffer.h"
#include "render/text/bitmap_font.h"

namespace {

// Draws and measures text by walking its characters through one bitmap font. The single-line draws
// take y as the baseline, while the wrapped draw takes the top of the block and adds each line's
// ascent. Wrapped drawing, measuring and caret lookup all pass a callback to one layout routine,
// so they break a text at the same places as long as width and indent agree. Box fitting in turn
// repeats the caret lookup.
constexpr char kDot = '.';
constexpr int kDotCount = 3;

// The character is taken unsigned so that codes 128-255 stay positive and reach their glyphs.
int CharacterWidth(const CBitmapFont* font, unsigned char c) { return font != nullptr ? font->GlyphWidth(c) : 0; }

size_t BoundedLength(const char* text, size_t limit) { return text != nullptr ? strnlen(text, limit) : 0; }

/// Draws `count` characters from x, each advancing by what it drew (0 for nothing); returns the end x.
template <typename Char>
int DrawRun(const CBitmapFont& font, int x, int y, int hue, const Char* text, int count, uint16_t* destination,
            int pitch, const GumpRect& clip) {
    for (int i = 0; i < count; ++i) {
        // Going through the unsigned type stops a signed char from being sign-extended: 0xE9 must
        // give 233, not a huge number that the next test would skip.
        const auto code = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        if (code > 0xFF) continue;  // no glyph beyond 8 bits
        // A glyph that draws nothing leaves x where it is and the run goes on with the next
        // character, unlike `DrawText`, which stops there.
        x += font.DrawGlyph(x, y, hue, static_cast<uint8_t>(code), destination, pitch, clip);
    }
    return x;
}

/// The ellipsis line: the characters while they fit up to clip.right, otherwise as many as fit before three
/// dots, and the dots. Removal stops at the empty text, so the dots are always drawn then.
template <typename Char>
void DrawEllipsisLine(const CBitmapFont& font, int x, int y, int hue, const Char* text, int limit,
                      uint16_t* destination, int pitch, const GumpRect& clip) {
    int count = 0;
    // 64 bits keep x + sum from overflowing when x is near the end of the int range.
    int64_t sum = 0;
    // Codes above 0xFF measure 0 because `DrawRun` skips them; the two must agree or the dots
    // would be misplaced.
    const auto widthOf = [&](Char c) {
        const auto code = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
        return code > 0xFF ? 0 : font.GlyphWidth(static_cast<int>(code));
    };
    while (count < limit && text[count] != 0) sum += widthOf(text[count++]);
    // This matches the glyph drawer's right-edge test: from x = 10 a sum of 90 fits a clip.right
    // of 100, as its last column is 99.
    if (x + sum <= clip.right) {
        DrawRun(font, x, y, hue, text, count, destination, pitch, clip);
        return;
    }
    // Take five characters of width 8, dots of width 3 and 30 pixels of room. The sum of 40 does
    // not fit, and characters are removed until 16 + 9 = 25 does, leaving two characters and the
    // dots.
    const int64_t dots = int64_t{kDotCount} * font.GlyphWidth(kDot);
    while (count > 0 && x + sum + dots > clip.right) sum -= widthOf(text[--count]);
    x = DrawRun(font, x, y, hue, text, count, destination, pitch, clip);
    // There is no terminating NUL; the run is drawn by its count.
    const char dotText[kDotCount] = {kDot, kDot, kDot};
    DrawRun(font, x, y, hue, dotText, kDotCount, destination, pitch, clip);
}

/// The word-wrap layout of the wrapped calls. The work buffer holds the blanks of the indent and the rest of
/// the text (at most 255 characters of it); each line is handed to `onLine(line, length, textStart)` as a
/// NUL-terminated text, `textStart` being the index in the text of its first character after the blanks.
/// A line always takes at least one character of the text (only an empty text makes one empty line), so
/// the layout ends with the text.
template <typename OnLine>
void LayoutWrapped(int font, const char* text, int width, int indent, OnLine onLine) {
    // Room for the longest text, the widest indent and the NUL; the two limits applied below are
    // what keep the copies inside it.
    char work[kTextWorkLimit + kWrapIndentLimit + 1];
    const int textLength = static_cast<int>(BoundedLength(text, kTextWorkLimit));
    // A negative indent must become 0, since the blank count is later converted to an unsigned
    // size.
    const int indentBlanks = std::clamp(indent, 0, kWrapIndentLimit);
    int restStart = 0;
    // The first line has no indent; the blanks start with the second.
    int blanks = 0;
    for (;;) {
        const int restLength = textLength - restStart;
        // The text is used up: blanks alone would make a line that takes nothing of it.
        if (restLength == 0 && restStart > 0) return;
        // The buffer is rebuilt for each line, with the unread text moved up behind the blanks.
        std::memset(work, ' ', static_cast<size_t>(blanks));
        std::memcpy(work + blanks, text + restStart, static_cast<size_t>(restLength));
        const int length = blanks + restLength;
        work[length] = '\0';
        int point = restLength > 0 ? FindTextWrapPoint(font, work, width) : -1;
        if (point == -1) {
            onLine(work, length, restStart);
            return;
        }
        // A line of blanks alone would take nothing of the text: it takes the first character after them.
        if (point < blanks) point = blanks;
        // The wrap point is the index of the line's last character, hence the 1.
        const int lineLength = point + 1;
        // The space must be looked at before the NUL overwrites it. Only one space is dropped;
        // further ones begin the next line.
        const bool dropSpace = work[lineLength] == ' ';
        work[lineLength] = '\0';
        onLine(work, lineLength, restStart);
        // The blanks are subtracted because they are not part of the text. With 2 blanks, a line
        // length of 6 and a dropped space, the start moves on by 5.
        restStart += lineLength - blanks + (dropSpace ? 1 : 0);
        blanks = indentBlanks;
    }
}

}  // namespace

// False means only that the font is missing; a null text or one refused by the clip still returns
// true.
bool DrawText(int x, int y, int font, int hue, const char* text, uint16_t* destination, int pitch,
              const GumpRect& clip) {
    const CBitmapFont* table = GetBitmapFont(font);
    if (table == nullptr) {
        ReportMissingFont(font);
        return false;
    }
    if (text == nullptr) return true;
    for (const char* p = text; *p != '\0'; ++p) {
        const int advance = table->DrawGlyph(x, y, hue, static_cast<uint8_t>(*p), destination, pitch, clip);
        // The first character that draws nothing ends the text, be it a control character, one
        // without a glyph or one refused by the clip.
        if (advance == 0) break;
        x += advance;
    }
    return true;
}

bool DrawTextEllipsis(int x, int y, int font, int hue, const char* text, uint16_t* destination, int pitch,
                      const GumpRect& clip) {
    const CBitmapFont* table = GetBitmapFont(font);
    if (table == nullptr) {
        ReportMissingFont(font);
        return false;
    }
    if (text != nullptr) DrawEllipsisLine(*table, x, y, hue, text, kTextWorkLimit, destination, pitch, clip);
    return true;
}

bool DrawTextEllipsisW(int x, int y, int font, int hue, const char16_t* text, uint16_t* destination, int pitch,
                       const GumpRect& clip) {
    const CBitmapFont* table = GetBitmapFont(font);
    if (table == nullptr) {
        ReportMissingFont(font);
        return false;
    }
    if (text != nullptr) DrawEllipsisLine(*table, x, y, hue, text, kWideTextWorkLimit, destination, pitch, clip);
    return true;
}

bool DrawTextToBackBuffer(int x, int y, int font, int hue, const char* text, const GumpRect& clip) {
    const CBitmapFont* table = GetBitmapFont(font);
    if (table == nullptr) {
        ReportMissingFont(font);
        return false;
    }
    const Dib16* buffer = GetBackBufferDib();
    if (buffer == nullptr || text == nullptr) return true;
    // The glyph drawer checks only the clip it is given, so the clip is cut to the buffer here to
    // keep writes inside it. Right and bottom are exclusive.
    const GumpRect inside{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, buffer->width),
                          std::min(clip.bottom, buffer->height)};
    DrawRun(*table, x, y, hue, text, static_cast<int>(std::strlen(text)), GetBackBufferBits(), buffer->width, inside);
    return true;
}

bool MeasureText(int font, const char* text, int* width, int* height, int* ascent) {
    const CBitmapFont* table = GetBitmapFont(font);
    if (table == nullptr) return false;
    int total = 0;
    int above = 0;
    int below = 0;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Control characters would give a negative index into the descents; the highest code, 255,
        // gives 223, the last slot.
        if (c < kFirstGlyphCharacter) continue;
        const int descent = table->descents[c - kFirstGlyphCharacter];
        total += table->GlyphWidth(c);
        // Rows above count the baseline row itself. A glyph of height 10 and descent 2 has 8 above
        // and 2 below, and the tallest part of each may come from different characters.
        above = std::max(above, table->GlyphHeight(c) - descent);
        below = std::max(below, descent);
    }
    if (width != nullptr) *width = total;
    if (height != nullptr) *height = above + below;
    // The distance from the top row to the baseline row: 8 rows above give 7. An empty text gives
    // -1 with height 0.
    if (ascent != nullptr) *ascent = above - 1;
    return true;
}

int MeasureTextN(int font, int n, const char* text) {
    const CBitmapFont* table = GetBitmapFont(font);
    int total = 0;
    for (int i = 0; i < n && text != nullptr && text[i] != '\0'; ++i)
        total += CharacterWidth(table, static_cast<unsigned char>(text[i]));
    return total;
}

int CountCharsFittingWidth(int font, const char* text, int width) {
    const CBitmapFont* table = GetBitmapFont(font);
    int count = 0;
    int64_t left = width;
    while (text != nullptr && text[count] != '\0') {
        const int next = CharacterWidth(table, static_cast<unsigned char>(text[count]));
        // A character counts only if at least one pixel is left after it: with width 16 and
        // characters of 8, the result is 1. `FindTextWrapPoint` differs and lets a line fill the
        // width exactly.
        if (left <= next) break;
        left -= next;
        ++count;
    }
    return count;
}

int FindTextWrapPoint(int font, const char* text, int width) {
    const CBitmapFont* table = GetBitmapFont(font);
    int candidate = -1;
    int64_t sum = 0;
    for (int i = 0; text != nullptr && text[i] != '\0'; ++i) {
        // The candidate is the character before the space, set before the space's own width is
        // added, so a space that overflows can still be the break. Spaces at index 0 or 1 give no
        // break.
        if (text[i] == ' ' && i >= 2) candidate = i - 1;
        sum += CharacterWidth(table, static_cast<unsigned char>(text[i]));
        // With characters of width 8 and width 30, the sum passes at index 3: "ab cd" returns 1,
        // the end of "ab", while "abcdef" has no space and returns 2, splitting the word.
        if (sum > width) return candidate != -1 ? candidate : i - 1;
    }
    return -1;
}

int DrawTextWrapped(int x, int y, int font, int hue, const char* text, int width, uint16_t* destination,
                    int pitch, const GumpRect& clip, int indent, int lineHeight, bool centre) {
    // A missing font returns here without the report that `DrawText` would make.
    if (!IsFontLoaded(font) || text == nullptr) return 0;
    int total = 0;
    LayoutWrapped(font, text, width, indent, [&](const char* line, int, int) {
        int lineWidth = 0;
        int measuredHeight = 0;
        int ascent = 0;
        MeasureText(font, line, &lineWidth, &measuredHeight, &ascent);
        // A line wider than the width gives a negative offset and starts left of x. The indent's
        // blanks count as part of the line.
        const int left = centre ? x + (width - lineWidth) / 2 : x;
        DrawText(left, y + total + ascent, font, hue, line, destination, pitch, clip);
        total += lineHeight != 0 ? lineHeight : measuredHeight;
    });
    return total;
}

bool MeasureTextWrapped(int font, const char* text, int width, int* outWidth, int* outHeight, int* outAscent,
                        int indent) {
    if (!IsFontLoaded(font) || text == nullptr) return false;
    int widest = 0;
    int total = 0;
    int firstAscent = 0;
    LayoutWrapped(font, text, width, indent, [&](const char* line, int, int) {
        int lineWidth = 0;
        int lineHeight = 0;
        int ascent = 0;
        MeasureText(font, line, &lineWidth, &lineHeight, &ascent);
        widest = std::max(widest, lineWidth);
        total += lineHeight;
        // Keeps the first ascent that is not 0, normally that of the top line, so that a caller
        // can place the block by its first baseline.
        if (firstAscent == 0) firstAscent = ascent;
    });
    if (outWidth != nullptr) *outWidth = widest;
    if (outHeight != nullptr) *outHeight = total;
    if (outAscent != nullptr) *outAscent = firstAscent;
    return true;
}

void GetWrappedTextCaretPos(int font, int index, const char* text, int width, int* x, int* y) {
    // Both results are zeroed first, so every path that finds no position reports 0, 0.
    if (x != nullptr) *x = 0;
    if (y != nullptr) *y = 0;
    if (!IsFontLoaded(font) || text == nullptr) return;
    const int textLength = static_cast<int>(BoundedLength(text, kTextWorkLimit));
    int above = 0;
    bool found = false;
    LayoutWrapped(font, text, width, 0, [&](const char* line, int length, int start) {
        // The layout cannot be stopped from here, so the lines after the match are passed over.
        if (found) return;
        // The line that reaches the end also accepts an index equal to the text length, the caret
        // after the last character: for "abcd" on one line, index 4.
        const bool last = start + length >= textLength;
        if (index >= start && (index < start + length || (last && index <= textLength))) {
            // The layout runs without indent, so index - start is also the position within the
            // line.
            if (x != nullptr) *x = MeasureTextN(font, index - start, line);
            if (y != nullptr) *y = above;
            found = true;
            return;
        }
        int lineHeight = 0;
        MeasureText(font, line, nullptr, &lineHeight, nullptr);
        above += lineHeight;
    });
}

int FitWrappedTextToBox(int font, const char* text, int width, int boxWidth, int boxHeight) {
    const int textLength = static_cast<int>(BoundedLength(text, kTextWorkLimit));
    // Tries the longest prefix first and lays the whole text out again for each index. The y
    // compared is the top of the caret's line, not its bottom. An empty text gives 0.
    for (int index = textLength; index >= 1; --index) {
        int x = 0;
        int y = 0;
        GetWrappedTextCaretPos(font, index, text, width, &x, &y);
        if (x <= boxWidth && y <= boxHeight) return index;
    }
    return 0;
}
