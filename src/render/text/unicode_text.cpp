// Unicode text: measuring, line breaking, the wrapped layout and the drawers.
#include "render/text/unicode_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/text/unicode_font.h"

namespace {

// Measures, wraps and draws Unicode text into a 16-bit pixel buffer with the current font and
// style. Single-line drawers walk the text, add up the advances and hand each glyph to one shared
// pixel routine that does the clipping. The wrapped functions first split the text through one
// common layout, so measuring, caret placement and drawing break lines at the same places. Font,
// bold, italic, underline and compact settings are global state read at the time of the call, so
// they must stay the same between measuring a text and drawing it.
constexpr int kFixedLineHeight = 18;  // fonts 0-2
// Counted from the top of the line, the same for each font and not moved by a glyph's y offset.
constexpr int kUnderlineRow = 14;
/// The colour before which no escape is looked up: colour 30 of hue 54.
constexpr int kEscapeGuardHueIndex = 53;
// Together with the index above it picks the one colour under which DrawUnicodeText leaves escape
// letters alone.
constexpr int kEscapeGuardLevel = 30;

/// How a glyph is drawn.
struct GlyphStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool compact = false;

    // Read once per draw call, so a whole text is drawn in one style.
    static GlyphStyle Current() {
        return {IsUnicodeTextBold(), IsUnicodeTextItalic(), IsUnicodeTextUnderlined(), GetUnicodeTextCompact()};
    }
    // The change in advance from the style: bold and italic each add a pixel, compact takes one
    // away. Bold with compact gives 0.
    int Extra() const { return (bold ? 1 : 0) + (italic ? 1 : 0) - (compact ? 1 : 0); }
};

/// The drawing target and its clip.
struct Target {
    // The pitch counts pixels, not bytes, because it is added to a uint16_t pointer.
    uint16_t* pixels;
    int pitch;
    // A reference, so the caller's rectangle must outlive the target; it does, as targets are
    // locals of one draw call.
    const GumpRect& clip;

    // Does no clipping. Callers must test the row and column first, or the write lands outside the
    // clip or the buffer. The cast comes before the product, so a large buffer does not overflow
    // int.
    void Put(int x, int y, uint16_t colour) const {
        pixels[static_cast<ptrdiff_t>(y) * pitch + x] = colour;
    }
    // The bottom row is not part of the clip, and the right column is treated the same way below.
    bool RowInside(int y) const { return y >= clip.top && y < clip.bottom; }
};

void DrawUnderline(const Target& target, int x, int advance, int top, uint16_t colour) {
    const int row = top + kUnderlineRow;
    if (!target.RowInside(row)) return;
    // When the stretch lies wholly outside the clip, from is not less than to and the loop draws
    // nothing.
    const int from = std::max(x, target.clip.left);
    const int to = std::min(x + advance, target.clip.right);
    for (int column = from; column < to; ++column) target.Put(column, row, colour);
}

/// Draws the lit pixels of a glyph whose pen position is x; the rows start at top + its y offset.
void DrawGlyphRows(const Target& target, const uint8_t* rows, int xOffset, int yOffset, int width, int height, int x,
                   int top, uint16_t colour, const GlyphStyle& style) {
    // Each row starts on a new byte, so a glyph 9 pixels wide takes (9 + 7) / 8 = 2 bytes per row.
    const int rowBytes = (width + 7) / 8;
    const auto half = static_cast<uint16_t>((colour >> 1) & 0x3DEF);
    for (int k = 0; k < height; ++k) {
        const int row = top + yOffset + k;
        if (!target.RowInside(row)) continue;
        const uint8_t* bits = rows + static_cast<ptrdiff_t>(k) * rowBytes;
        // Italic slants the glyph by moving upper rows right, one pixel for every two rows. With a
        // height of 10 the top row moves (10 - 0 - 1) / 2 = 4 pixels and the last row 0.
        const int shift = style.italic ? (height - k - 1) / 2 : 0;
        bool firstWritten = true;
        for (int column = 0; column < width; ++column) {
            // The leftmost pixel is the highest bit: column 9 is tested in byte 1 with 0x80 >> 1 =
            // 0x40.
            if ((bits[column / 8] & (0x80 >> (column % 8))) == 0) continue;
            const int px = x + xOffset + column;
            if (px < target.clip.left || px >= target.clip.right) continue;
            // The shift is never negative, so a pixel that passed the left test stays inside on
            // the left and only the right edge needs a second test.
            const int at = px + shift;
            if (at >= target.clip.right) continue;
            // In compact style the first pixel drawn in each row takes the dimmer colour. The flag
            // is cleared only after the clip tests, so on a glyph cut at the left it is the first
            // visible pixel that is dimmed.
            const uint16_t c = style.compact && firstWritten ? half : colour;
            firstWritten = false;
            target.Put(at, row, c);
            // Bold repeats the pixel one column to the right. Columns run left to right, so if the
            // next column is lit too, its own pass overwrites this copy.
            if (style.bold && at + 1 < target.clip.right) target.Put(at + 1, row, c);
        }
    }
}

/// Draws one character at the pen and returns the advance; a character without glyph draws nothing and
/// does not advance (0).
int DrawCharacter(const Target& target, char16_t character, int x, int top, uint16_t colour, const GlyphStyle& style) {
    // A blank takes the font's space width and ignores the style's extra pixels, but it is still
    // underlined, so the line runs on between words.
    if (character == u' ') {
        const int advance = GetSpaceWidth();
        if (style.underline) DrawUnderline(target, x, advance, top, colour);
        return advance;
    }
    int xOffset = 0;
    int yOffset = 0;
    int width = 0;
    int height = 0;
    const uint8_t* rows = GetUnicodeGlyph(character, &xOffset, &yOffset, &width, &height);
    if (rows == nullptr) return 0;
    DrawGlyphRows(target, rows, xOffset, yOffset, width, height, x, top, colour, style);
    // One column of spacing follows the glyph. An offset of 1 and a width of 6 in bold advance the
    // pen by 1 + 6 + 1 + 1 = 9.
    const int advance = xOffset + width + 1 + style.Extra();
    if (style.underline) DrawUnderline(target, x, advance, top, colour);
    return advance;
}

// Converted to 565 when the screen uses it, because it is compared directly with colours in the
// screen's format.
uint16_t EscapeGuardColour() {
    const uint16_t colour = GetHueColor(kEscapeGuardHueIndex, kEscapeGuardLevel);
    return g_use565 ? ConvertColor555To565(colour) : colour;
}

/// One line of the wrapped layout: its first index, its length, and where the next begins (after a
/// blank or line end dropped at the break).
struct Line {
    // All three are indexes or lengths in the whole text, not in the line.
    int start = 0;
    int length = 0;
    int next = 0;
};

bool IsDroppedAtBreak(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r'; }

// Returns at least one line: an empty text gives one empty line, and a text ending in a line end
// gives an empty last line, where the caret can stand.
std::vector<Line> LayOut(const std::u16string& text, int wrapWidth) {
    std::vector<Line> lines;
    int start = 0;
    const int length = static_cast<int>(text.size());
    while (true) {
        // The answer is relative to the start passed in and names the last character kept. -2
        // means that the rest is the last line, and -1 that the line is empty because the rest
        // begins with a line end.
        const int p = FindUnicodeWrapPoint(text.c_str() + start, wrapWidth);
        if (p == -2) {
            lines.push_back({start, length - start, length});
            return lines;
        }
        Line line{start, p + 1, start + p + 1};
        // Only one character is dropped, so two line ends in a row leave an empty line between
        // them. After a -1 this step is what moves the start forward and keeps the loop from
        // running forever.
        if (line.next < length && IsDroppedAtBreak(text[static_cast<size_t>(line.next)])) ++line.next;
        lines.push_back(line);
        start = line.next;
    }
}

// A null text becomes an empty one, so the wrapped functions need no null test of their own before
// the layout.
std::u16string Copy(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

bool InRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

bool IsIdeographic(char16_t c) {
    return InRange(c, 0x3000, 0x9FFF) || InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0xF900, 0xFAFF);
}

// The straight quotes are in this list and in the closing one, so next to an ideograph no break
// falls after or before them.
bool IsOpening(char16_t c) {
    static constexpr char16_t kOpening[] = {u'"',   u'$',   u'\'',  u'(',   u'[',   u'\\',  u'{',
                                            0x00A3, 0x00A5, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                                            0x3014, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62, 0xFFE1, 0xFFE5};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

bool IsClosing(char16_t c) {
    static constexpr char16_t kClosing[] = {
        u'!',   u'"',   u'%',   u'\'',  u')',   u',',   u'.',   u':',   u';',   u'?',   u']',   u'}',   0x00A2,
        0x00B0, 0x2030, 0x2032, 0x2033, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
        0x3015, 0x30FB, 0x30FD, 0x30FE, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D,
        0xFF5D, 0xFF61, 0xFF9E, 0xFF9F, 0xFFE0};
    return InRange(c, 0x309B, 0x309E) || InRange(c, 0xFF63, 0xFF65) ||
           std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

}  // namespace

// ---- Measuring ----

int GetUnicodeTextWidth(const char16_t* text) {
    int width = 0;
    for (; text != nullptr && *text != 0; ++text) width += GetUnicodeCharWidth(*text);
    return width;
}

// An n beyond the text is harmless, as the terminator ends the loop; zero or a negative n gives 0.
int GetUnicodeTextWidthN(int n, const char16_t* text) {
    int width = 0;
    for (int i = 0; text != nullptr && i < n && text[i] != 0; ++i) width += GetUnicodeCharWidth(text[i]);
    return width;
}

int CountUnicodeCharsFitting(const char16_t* text, int width) {
    int count = 0;
    for (; text != nullptr && text[count] != 0; ++count) {
        const int advance = GetUnicodeCharWidth(text[count]);
        // A character fits only when more than its advance is left. With two characters of 5
        // pixels and a width of 10, the first leaves 5, the second needs more than 5, and the
        // count is 1. FindUnicodeWrapPoint, by contrast, accepts a line that fills its width
        // exactly.
        if (!(width > advance)) break;
        width -= advance;
    }
    return count;
}

void MeasureUnicodeText(const char16_t* text, int* width, int* height, int* top) {
    int w = 0;
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) {
        // Characters without a glyph add nothing here, while GetUnicodeTextWidth adds whatever
        // width the font reports for them.
        if (HasUnicodeGlyph(*p)) w += GetUnicodeCharWidth(*p);
    }
    int h = 0;
    // Fonts 0 to 2 give 18 even for an empty or null text, so empty lines keep their height. In
    // other fonts the first character sets the height, '!' stands in for a blank, and an empty
    // text measures 0.
    if (GetUnicodeFont() <= 2) {
        h = kFixedLineHeight;
    } else if (text != nullptr && text[0] != 0) {
        h = GetUnicodeCharHeight(text[0] == u' ' ? u'!' : text[0]);
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    if (top != nullptr) *top = 0;
}

bool IsLineBreakAllowed(char16_t a, char16_t b) {
    if (a == u' ') return true;                                // after a space
    // The order of the tests matters: two characters outside the ideographic ranges are settled
    // here, so the opening and closing marks count only when at least one side is an ideograph.
    if (!IsIdeographic(a) && !IsIdeographic(b)) return false;  // inside a word of letters
    if (a == 0 || b == 0) return true;                         // at either end of the text
    if (IsOpening(a)) return false;                            // not after an opening mark
    if (IsClosing(b)) return false;                            // not before a closing mark
    return true;                                               // between ideographs
}

// Gives the index of the last character that stays on the line. With 5-pixel characters, "ab cd"
// at width 17 overflows at 'd'... at 'c', where the sum reaches 20, and returns 2, keeping the
// blank; at width 12 the blank itself overflows and the result is 1.
int FindUnicodeWrapPoint(const char16_t* text, int width) {
    if (text == nullptr) return -2;
    int sum = 0;
    int candidate = -1;
    for (int j = 0; text[j] != 0; ++j) {
        const char16_t c = text[j];
        // Noted before the width test, so a character that overflows can itself mark the break in
        // front of it.
        if (j >= 2 && (c == u' ' || IsLineBreakAllowed(text[j - 1], c))) candidate = j - 1;
        if (c == u'\n' || c == u'\r') return j - 1;
        sum += GetUnicodeCharWidth(c);
        if (sum > width) {
            if (candidate >= 0) return candidate;
            // Without a break opportunity the word is split before the character that overflows.
            // If even the first character is too wide, -2 puts the whole rest on one line, which
            // keeps the layout from standing still.
            return j == 0 ? -2 : j - 1;
        }
    }
    return -2;
}

void MeasureUnicodeTextWrapped(const char16_t* text, int wrapWidth, int* width, int* height, int* top) {
    const std::u16string work = Copy(text);
    int widest = 0;
    int total = 0;
    for (const Line& line : LayOut(work, wrapWidth)) {
        int w = 0;
        int h = 0;
        // The substring gives each line its own terminator, which the measuring loop needs to stop
        // at the line's end.
        MeasureUnicodeText(work.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)).c_str(), &w,
                           &h, nullptr);
        widest = std::max(widest, w);
        total += h;
    }
    if (width != nullptr) *width = widest;
    if (height != nullptr) *height = total;
    if (top != nullptr) *top = 0;
}

void GetUnicodeTextCaretPos(int index, const char16_t* text, int wrapWidth, int* x, int* y) {
    int caretX = 0;
    int caretY = 0;
    const std::u16string work = Copy(text);
    const std::vector<Line> lines = LayOut(work, wrapWidth);
    int above = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::u16string lineText = work.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        const bool last = i + 1 == lines.size();
        // The last line also takes any index beyond its end, which puts the caret after its last
        // character. For "ab cd" split into "ab " and "cd" with 5-pixel characters, index 4 gives
        // x = 5 and y = the height of the first line.
        if (index >= line.start && (index < line.start + line.length || last)) {
            caretX = GetUnicodeTextWidthN(index - line.start, lineText.c_str());
            caretY = above;
            break;
        }
        int h = 0;
        MeasureUnicodeText(lineText.c_str(), nullptr, &h, nullptr);
        above += h;
    }
    if (x != nullptr) *x = caretX;
    if (y != nullptr) *y = caretY;
}

// Searches from the end for the largest index whose caret lies in the box. The vertical test uses
// the top of the caret's line, not its bottom. Each step lays out the whole text again, so the
// cost grows quickly with long texts.
int FitUnicodeTextToBox(const char16_t* text, int wrapWidth, int boxWidth, int boxHeight) {
    const int length = static_cast<int>(Copy(text).size());
    for (int index = length; index >= 1; --index) {
        int x = 0;
        int y = 0;
        GetUnicodeTextCaretPos(index, text, wrapWidth, &x, &y);
        if (x <= boxWidth && y <= boxHeight) return index;
    }
    return 0;
}

// ---- Drawing ----

bool GetUnicodeEscapeColour(char16_t letter, uint16_t& colour) {
    struct Escape {
        char letter;
        uint16_t colour555;
        uint16_t colour565;
    };
    static constexpr Escape kEscapes[] = {
        {'F', 0x319B, 0x633B}, {'L', 0x7FE0, 0xFFE0}, {'M', 0x7C00, 0xF800}, {'R', 0x4A52, 0x94B2}};
    // Only the low byte is compared. When no letter matches, the colour passed in is left
    // untouched, which the caller relies on.
    const auto low = static_cast<char>(letter & 0xFF);
    for (const Escape& escape : kEscapes) {
        if (escape.letter == low) {
            colour = g_use565 ? escape.colour565 : escape.colour555;
            return true;
        }
    }
    return false;
}

void DrawUnicodeText(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                     const GumpRect& clip) {
    if (destination == nullptr || text == nullptr) return;
    const Target target{destination, pitch, clip};
    const GlyphStyle style = GlyphStyle::Current();
    const bool escapes = g_unicodeColourEscapes != 0;
    const uint16_t guard = escapes ? EscapeGuardColour() : 0;
    // Starts from the call's colour each time, so an escape colour does not carry over from one
    // wrapped line to the next.
    uint16_t current = colour;
    for (int i = 0; text[i] != 0; ++i) {
        // "^Mhi^n!" draws "hi" in the colour of M and "!" in the call's colour. An unknown letter
        // under the call's colour leaves "^" to be drawn as text.
        if (text[i] == u'^' && escapes) {
            const char16_t next = text[i + 1];
            // "n" always drops both characters, under colour 30 of hue 54 too, where it changes no colour.
            if ((next & 0xFF) == 'n') {
                if (current != guard) current = colour;
                ++i;
                continue;
            }
            if (current != guard) GetUnicodeEscapeColour(next, current);
            // While an escape colour is active the two characters are dropped; under the call's own colour
            // the "^" is an ordinary character.
            if (current != colour) {
                // A "^" at the very end has no letter to skip; stepping further would carry the
                // loop past the terminator.
                if (next != 0) ++i;
                continue;
            }
        }
        x += DrawCharacter(target, text[i], x, y, current, style);
    }
}

void DrawUnicodeTextSelected(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                             const GumpRect& clip, uint16_t selectionColour, int firstSelected, int lastSelected) {
    if (destination == nullptr || text == nullptr) return;
    const Target target{destination, pitch, clip};
    const GlyphStyle style = GlyphStyle::Current();
    for (int i = 0; text[i] != 0; ++i) {
        // Both ends are included, and a last index below the first selects nothing. Escapes are
        // not read here, so each index stands for one drawn character.
        const bool selected = i >= firstSelected && i <= lastSelected;
        x += DrawCharacter(target, text[i], x, y, selected ? selectionColour : colour, style);
    }
}

void DrawUnicodeTextEllipsis(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                             const GumpRect& clip) {
    if (destination == nullptr || text == nullptr) return;
    const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    if (GetUnicodeTextWidthN(length, text) <= clip.right - x) {
        DrawUnicodeText(destination, pitch, text, x, y, colour, clip);
        return;
    }
    // Character by character without escapes and without the compact rules; from the first character
    // that leaves no room for "...", dots take the place of the characters, three at most.
    const Target target{destination, pitch, clip};
    GlyphStyle style = GlyphStyle::Current();
    style.compact = false;
    const int dotsWidth = 3 * GetUnicodeCharWidth(u'.');
    int dots = 0;
    for (int i = 0; i < length && dots < 3; ++i) {
        char16_t character = text[i];
        int xOffset = 0;
        int width = 0;
        GetUnicodeGlyph(character, &xOffset, nullptr, &width, nullptr);
        // With dots 3 pixels wide, a pen at 38, offset 1, glyph width 5 and a right edge of 50, 38
        // + 1 + 5 + 9 = 53 is too far, so the first dot goes here. After it, each further
        // character becomes a dot.
        if (dots > 0 || x + xOffset + width + dotsWidth > clip.right) {
            character = u'.';
            GetUnicodeGlyph(character, &xOffset, nullptr, &width, nullptr);
            ++dots;
        }
        if (character != u' ') {
            int yOffset = 0;
            int height = 0;
            if (const uint8_t* rows = GetUnicodeGlyph(character, &xOffset, &yOffset, &width, &height)) {
                DrawGlyphRows(target, rows, xOffset, yOffset, width, height, x, y, colour, style);
            }
        }
        const int advance = xOffset + width + 1 + style.Extra();
        if (style.underline) DrawUnderline(target, x, advance, y, colour);
        x += advance;
    }
}

void DrawUnicodeTextWrapped(uint16_t* destination, int wrapWidth, int pitch, const char16_t* text, int x, int y,
                            uint16_t colour, const GumpRect& clip, bool centre) {
    if (destination == nullptr || text == nullptr) return;
    const std::u16string work = Copy(text);
    for (const Line& line : LayOut(work, wrapWidth)) {
        const std::u16string lineText = work.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        int width = 0;
        int height = 0;
        MeasureUnicodeText(lineText.c_str(), &width, &height, nullptr);
        DrawUnicodeText(destination, pitch, lineText.c_str(), centre ? x + (wrapWidth - width) / 2 : x, y, colour, clip);
        y += height;
    }
}

void DrawUnicodeTextWrappedSelected(uint16_t* destination, int wrapWidth, int pitch, const char16_t* text, int x,
                                    int y, uint16_t colour, const GumpRect& clip, uint16_t selectionColour,
                                    int firstSelected, int lastSelected) {
    if (destination == nullptr || text == nullptr) return;
    const std::u16string work = Copy(text);
    for (const Line& line : LayOut(work, wrapWidth)) {
        const std::u16string lineText = work.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        int height = 0;
        MeasureUnicodeText(lineText.c_str(), nullptr, &height, nullptr);
        DrawUnicodeTextSelected(destination, pitch, lineText.c_str(), x, y, colour, clip, selectionColour,
                                firstSelected - line.start, lastSelected - line.start);
        y += height;
    }
}
