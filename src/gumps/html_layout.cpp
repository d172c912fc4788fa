// The HTML layout: construction, the line walk shared by measuring, drawing and hit testing, the glyph
// painter, links and the visited-link history.
#include "gumps/html_layout.h"

#include <algorithm>
#include <array>

#include "base/wide_string.h"
#include "gumps/html_header.h"
#include "gumps/html_internal.h"
#include "gumps/context_help_gump.h"
#include "render/colors.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// ---- Fonts ----

/// Selects the runs' Unicode text styles for one call, switching only when the style changes, and puts
/// the caller's font and style back at its end. Loads the fonts on first use: a font chosen before they
/// are loaded would fall back to font 0.
class StyleScope {
public:
    StyleScope() : font_(GetUnicodeFont()), style_(GetUnicodeTextStyle()) {
        if (!AreUnicodeFontsLoaded()) LoadUnicodeFonts();
    }
    ~StyleScope() {
        SetUnicodeTextStyle(style_);
        SetUnicodeFont(font_);
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

    void Apply(uint32_t style) {
        if (applied_ && style == current_) return;
        SetUnicodeTextStyle(style);
        current_ = style;
        applied_ = true;
    }
    /// The advance of a character in a style. The walk asks for the same characters many times (a word's
    /// width before each break), so the ASCII advances of each style are kept for the scope's life.
    int Width(uint32_t style, char16_t c) {
        if (c >= kCached) {
            Apply(style);
            return GetUnicodeCharWidth(c);
        }
        if (last_ >= caches_.size() || caches_[last_].style != style) {
            last_ = caches_.size();
            for (size_t k = 0; k < caches_.size(); ++k) {
                if (caches_[k].style == style) last_ = k;
            }
            if (last_ == caches_.size()) {
                caches_.push_back(Cache{style, {}});
                caches_.back().widths.fill(-1);
            }
        }
        Cache* cache = &caches_[last_];
        int16_t& w = cache->widths[c];
        if (w < 0) {
            Apply(style);
            w = static_cast<int16_t>(GetUnicodeCharWidth(c));
        }
        return w;
    }

private:
    static constexpr char16_t kCached = 128;
    struct Cache {
        uint32_t style;
        std::array<int16_t, kCached> widths;
    };
    int font_;
    uint32_t style_;
    uint32_t current_ = 0;
    bool applied_ = false;
    std::vector<Cache> caches_;
    size_t last_ = 0;
};

// ---- The text as the walk sees it ----

/// A character position: a run and an index in its text.
struct Pos {
    int run = 0;
    int index = 0;
};

/// The runs a call works on (all, the first only), their styles (after shrinking) and the fonts.
struct Text {
    const HtmlLayout& layout;
    StyleScope& fonts;
    int runLimit;
    std::vector<uint32_t> styles;
    bool password = false;

    /// The first position at or after p that holds a character; false at the end.
    bool Settle(Pos& p) const {
        while (p.run < runLimit) {
            if (p.index < static_cast<int>(layout.runs[p.run].text.size())) return true;
            ++p.run;
            p.index = 0;
        }
        return false;
    }
    /// The position after p, settled.
    bool Next(Pos& p) const {
        ++p.index;
        return Settle(p);
    }
    char16_t At(const Pos& p) const { return layout.runs[p.run].text[p.index]; }
    int Width(const Pos& p) const {
        return fonts.Width(styles[p.run], password ? u'*' : At(p));
    }
};

Text MakeText(const HtmlLayout& layout, StyleScope& fonts, int runLimit) {
    Text t{layout, fonts, std::min(runLimit, layout.RunCount()), {}, false};
    t.styles.reserve(layout.runs.size());
    for (const HtmlRun& run : layout.runs) t.styles.push_back(run.style);
    return t;
}

int RunLimitFor(const HtmlLayout& layout) { return (layout.flags & kHtmlFirstRunOnly) != 0 ? 1 : layout.RunCount(); }

int WordWidthAt(const Text& t, Pos p) {
    if (!t.Settle(p)) return 0;
    int sum = 0;
    while (true) {
        const char16_t c = t.At(p);
        if (c == u' ' || c == u'\n') return sum;
        sum += t.Width(p);
        Pos q = p;
        if (!t.Next(q)) return sum;
        if (IsLineBreakAllowed(c, t.At(q))) return sum;
        p = q;
    }
}

int EllipsisWidthAt(const Text& t, Pos p) {
    int sum = 0;
    for (int k = 0; k < 3 && t.Settle(p); ++k) {
        if (t.At(p) == u'\n') break;
        sum += t.Width(p);
        ++p.index;
    }
    return sum;
}

/// The width of the line that starts at p within `width` from `x0`: up to a newline or the first word or
/// space that would reach the edge.
int LineWidthFrom(const Text& t, Pos p, int x0, int width) {
    int x = x0;
    bool hasText = false;
    char16_t prev = 0;
    for (bool more = t.Settle(p); more; more = t.Next(p)) {
        const char16_t c = t.At(p);
        if (c == u'\n') break;
        if (hasText && c == u' ') {
            Pos q = p;
            const int next = t.Next(q) ? WordWidthAt(t, q) : 0;
            if (x + t.Width(p) + next >= width) break;
        } else if (hasText && IsLineBreakAllowed(prev, c) && x + WordWidthAt(t, p) >= width) {
            break;
        }
        x += t.Width(p);
        hasText = true;
        prev = c;
    }
    return x - x0;
}

int LineStartAt(const Text& t, Pos p, int width) {
    if (!t.Settle(p)) return 0;
    const int indent = t.layout.runs[p.run].indent;
    const uint32_t style = t.styles[p.run];
    if ((style & (kHtmlStyleRight | kHtmlStyleCentre)) == 0) return indent;
    int room = width - indent - LineWidthFrom(t, p, indent, width) - 1;
    if ((style & kHtmlStyleCentre) != 0) room /= 2;
    return room < 0 ? indent : indent + room;
}

bool RunFitsIn(const Text& t, int run, uint32_t style, int width) {
    const HtmlRun& r = t.layout.runs[run];
    int x = r.indent;
    for (const char16_t c : r.text) {
        if (c == u'\n') {
            x = r.indent;
            continue;
        }
        x += t.fonts.Width(style, t.password ? u'*' : c);
        if (x >= width) return false;
    }
    return true;
}

/// With the shrink flag, a run loses its big font, then gets the small one, until it fits or is small.
void ShrinkToFit(Text& t, int width) {
    if ((t.layout.flags & kHtmlShrinkToFit) == 0) return;
    for (int r = 0; r < t.runLimit; ++r) {
        uint32_t& style = t.styles[r];
        while (!RunFitsIn(t, r, style, width) && (style & kHtmlStyleSmall) == 0) {
            if ((style & kHtmlStyleBig) != 0) {
                style &= ~kHtmlStyleBig;
            } else {
                style |= kHtmlStyleSmall;
            }
        }
    }
}

// ---- The line walk ----

/// What the walk reports of a character.
enum class Cell {
    Glyph,      ///< drawn (shown may be "." for the ellipsis or "*" for a password)
    LineBreak,  ///< a newline or a space taken as the line break: no advance
};

struct WalkFrame {
    int left = 0;    ///< where lines start, before their alignment
    int right = 0;   ///< the right limit
    int top = 0;     ///< the first line's y
    int startX = 0;  ///< the first character's x
    int skip = 0;    ///< characters passed over at the start
};

/// Walks the runs with the line rules: newlines, alignment and indent, the ellipsis and word wrap. The
/// sink hears RunStart(run, x, y), Char(pos, number, shown, x, y, advance, cell), LineEnd(run, x, y),
/// NewLine(x, y) and RunEnd(run, x, y). Characters are numbered from 1 across the runs.
template <class Sink>
void Walk(const Text& t, const WalkFrame& f, Sink& sink) {
    const uint32_t flags = t.layout.flags;
    const bool singleLine = (flags & kHtmlSingleLine) != 0;
    const bool ellipsis = (flags & kHtmlEllipsis) != 0;
    const bool wrap = (flags & (kHtmlSingleLine | kHtmlNoWrap | kHtmlEllipsis)) == 0;
    const int width = f.right - f.left;
    int x = f.startX;
    int y = f.top;
    int number = 0;
    bool veryFirst = true;
    bool lineHasText = false;
    bool skipRest = false;
    int dots = 0;
    char16_t prev = 0;
    const auto breakLine = [&](int run, Pos next) {
        sink.LineEnd(run, x, y);
        y += HtmlLayout::kLineHeight;
        x = f.left + LineStartAt(t, next, width);
        lineHasText = false;
        skipRest = false;
        dots = 0;
        sink.NewLine(x, y);
    };
    for (int r = 0; r < t.runLimit; ++r) {
        sink.RunStart(r, x, y);
        const int length = static_cast<int>(t.layout.runs[r].text.size());
        for (int i = 0; i < length; ++i) {
            ++number;
            if (number <= f.skip) continue;
            const Pos p{r, i};
            const char16_t c = t.At(p);
            if (c == u'\n') {
                if (singleLine) continue;
                sink.Char(p, number, c, x, y, 0, Cell::LineBreak);
                Pos next{r, i + 1};
                if (veryFirst) {
                    // A text that opens with a line break opens no empty line above it.
                    veryFirst = false;
                    x = f.left + LineStartAt(t, next, width);
                    sink.NewLine(x, y);
                    continue;
                }
                breakLine(r, next);
                continue;
            }
            veryFirst = false;
            if (skipRest) continue;
            if (ellipsis && dots == 0 && x + EllipsisWidthAt(t, p) >= f.right) {
                dots = 3;
            }
            if (dots > 0) {
                const int advance = t.fonts.Width(t.styles[r], u'.');
                sink.Char(p, number, u'.', x, y, advance, Cell::Glyph);
                x += advance;
                if (--dots == 0) skipRest = true;
                continue;
            }
            if (wrap && lineHasText) {
                if (c == u' ') {
                    Pos next{r, i + 1};
                    const int following = t.Settle(next) ? WordWidthAt(t, next) : 0;
                    if (x + t.Width(p) + following >= f.right) {
                        // The space is taken as the line break.
                        sink.Char(p, number, c, x, y, 0, Cell::LineBreak);
                        breakLine(r, Pos{r, i + 1});
                        continue;
                    }
                } else if (IsLineBreakAllowed(prev, c) && x + WordWidthAt(t, p) >= f.right) {
                    breakLine(r, p);
                }
            }
            const int advance = t.Width(p);
            sink.Char(p, number, t.password ? u'*' : c, x, y, advance, Cell::Glyph);
            x += advance;
            lineHasText = true;
            prev = c;
        }
        sink.RunEnd(r, x, y);
    }
}

// ---- Measuring ----

/// Lines are counted from the first character's line to the last character's: a line break that is the
/// very last character sits on the line it ends and opens no further one.
struct MeasureSink {
    int widest = 0;
    int firstY = 0;
    int lastY = 0;
    bool any = false;

    int Lines() const { return any ? (lastY - firstY) / HtmlLayout::kLineHeight + 1 : 0; }
    void RunStart(int, int, int) {}
    void Char(const Pos&, int, char16_t, int, int y, int, Cell) {
        if (!any) firstY = y;
        any = true;
        lastY = y;
    }
    void LineEnd(int, int x, int) { widest = std::max(widest, x); }
    void NewLine(int, int) {}
    void RunEnd(int, int x, int) { widest = std::max(widest, x); }
};

// ---- Positions of the first run (hit tests, the caret) ----

struct CellRecord {
    int index;
    int x;
    int y;
    int advance;
    bool lineBreak;
};

struct PositionSink {
    std::vector<CellRecord> cells;
    int endX = 0;
    int endY = 0;

    void RunStart(int, int, int) {}
    void Char(const Pos& p, int, char16_t, int x, int y, int advance, Cell cell) {
        cells.push_back(CellRecord{p.index, x, y, advance, cell == Cell::LineBreak});
    }
    void LineEnd(int, int, int) {}
    void NewLine(int, int) {}
    void RunEnd(int, int x, int y) {
        endX = x;
        endY = y;
    }
};

/// Walks the first run (the editable text) in the clip, as it is drawn, and returns the frame it used.
WalkFrame WalkFirstRun(const HtmlLayout& layout, const GumpRect& clip, int scrollY, PositionSink& sink) {
    StyleScope fonts;
    const Text t = MakeText(layout, fonts, 1);
    WalkFrame f;
    f.left = clip.left + layout.leftMargin;
    f.right = clip.right - layout.rightMargin;
    f.top = clip.top + layout.topMargin - scrollY;
    f.startX = f.left;
    Walk(t, f, sink);
    return f;
}

// ---- Drawing ----

/// The pixel word that inverts a cell: white in the back buffer's format.
uint16_t White() { return g_use565 ? 0xFFFF : 0x7FFF; }

struct Target {
    uint16_t* pixels;
    int pitch;
    GumpRect clip;

    bool Inside(int px, int py) const { return px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom; }
    uint16_t& At(int px, int py) const { return pixels[static_cast<ptrdiff_t>(py) * pitch + px]; }
    void Put(int px, int py, uint16_t colour) const {
        if (Inside(px, py)) At(px, py) = colour;
    }
    /// Cells of the selection: drawn pixels become their inverse, transparent ones 1.
    void InvertCell(int x0, int y0, int w, int h, bool transparentToOne) const {
        const uint16_t white = White();
        for (int py = std::max(y0, clip.top); py < std::min(y0 + h, clip.bottom); ++py) {
            for (int px = std::max(x0, clip.left); px < std::min(x0 + w, clip.right); ++px) {
                uint16_t& v = At(px, py);
                v = (v == 0 && transparentToOne) ? uint16_t{1} : static_cast<uint16_t>(~v & white);
            }
        }
    }
};

/// Paints one glyph of the current font with the style's bold and italic, the compact half colour and the
/// shadow or outline of the flags. The glyph is first set into a small mask so that the black edge never
/// covers the glyph's own lit pixels.
void PaintGlyph(const Target& target, char16_t c, int x, int top, uint16_t colour, uint32_t flags) {
    int xOffset = 0;
    int yOffset = 0;
    int w = 0;
    int h = 0;
    const uint8_t* rows = GetUnicodeGlyph(c, &xOffset, &yOffset, &w, &h);
    if (rows == nullptr || w <= 0 || h <= 0) return;
    const bool bold = IsUnicodeTextBold();
    const bool italic = IsUnicodeTextItalic();
    const bool compact = GetUnicodeTextCompact();
    const bool shadow = (flags & (kHtmlShadow | kHtmlOutline)) != 0;
    const bool outline = (flags & kHtmlOutline) != 0;
    const uint16_t half = static_cast<uint16_t>((colour >> 1) & 0x3DEF);
    const int rowBytes = (w + 7) / 8;
    if (!shadow) {
        // Without an edge the rows go straight to the surface.
        for (int k = 0; k < h; ++k) {
            const int py = top + yOffset + k;
            if (py < target.clip.top || py >= target.clip.bottom) continue;
            const uint8_t* bits = rows + static_cast<ptrdiff_t>(k) * rowBytes;
            const int shift = italic ? (h - k - 1) / 2 : 0;
            bool firstInRow = true;
            for (int col = 0; col < w; ++col) {
                if ((bits[col / 8] & (0x80 >> (col % 8))) == 0) continue;
                const uint16_t c = compact && firstInRow ? half : colour;
                firstInRow = false;
                const int px = x + xOffset + col + shift;
                target.Put(px, py, c);
                if (bold) target.Put(px + 1, py, c);
            }
        }
        return;
    }
    // The mask has a one-pixel margin on every side for the edge.
    constexpr int kMaxW = 128 + 64 + 4;
    constexpr int kMaxH = 128 + 2;
    static std::array<uint8_t, kMaxW * kMaxH> mask;
    const int mw = w + (h - 1) / 2 + 4;
    const int mh = h + 2;
    if (mw > kMaxW || mh > kMaxH) return;
    std::fill(mask.begin(), mask.begin() + mw * mh, uint8_t{0});
    for (int k = 0; k < h; ++k) {
        const uint8_t* bits = rows + static_cast<ptrdiff_t>(k) * rowBytes;
        const int shift = italic ? (h - k - 1) / 2 : 0;
        bool firstInRow = true;
        for (int col = 0; col < w; ++col) {
            if ((bits[col / 8] & (0x80 >> (col % 8))) == 0) continue;
            const uint8_t value = compact && firstInRow ? 2 : 1;
            firstInRow = false;
            uint8_t* cell = &mask[(k + 1) * mw + col + shift + 1];
            cell[0] = std::max(cell[0], value);
            if (bold) cell[1] = std::max(cell[1], value);
        }
    }
    const int ox = x + xOffset - 1;
    const int oy = top + yOffset - 1;
    const auto lit = [&](int mx, int my) { return mx >= 0 && my >= 0 && mx < mw && my < mh && mask[my * mw + mx] != 0; };
    for (int my = 0; my < mh; ++my) {
        for (int mx = 0; mx < mw; ++mx) {
            const uint8_t v = mask[my * mw + mx];
            if (v != 0) {
                target.Put(ox + mx, oy + my, v == 2 ? half : colour);
                continue;
            }
            if (!shadow) continue;
            // An unlit pixel takes black right of or below a lit one; with the outline also left and above.
            const bool edge = lit(mx - 1, my) || lit(mx, my - 1) || (outline && (lit(mx + 1, my) || lit(mx, my + 1)));
            if (edge) target.Put(ox + mx, oy + my, 1);
        }
    }
}

struct DrawSink {
    HtmlLayout& layout;
    const Text& text;
    Target target;
    int scrollY;
    int selStart;
    int selEnd;
    int right;
    int firstLineY = 0;
    int lastLineY = 0;
    bool started = false;
    uint16_t colour = 0;
    uint16_t half = 0;
    int segmentLeft = 0;
    int firstRunCount = 0;

    void AddRect(int run, int x, int y) {
        const int link = layout.runs[run].link;
        if (link < 0 || link >= layout.LinkCount()) return;
        HtmlLink& l = layout.links[link];
        if (static_cast<int>(l.rects.size()) >= HtmlLayout::kMaxLinkRects) return;
        const int end = std::min(x, right);
        if (end > segmentLeft) l.rects.push_back(GumpRect{segmentLeft, y, end, y + HtmlLayout::kLineHeight});
    }
    void Caret(int x, int y) const {
        target.InvertCell(x, y, 1, HtmlLayout::kLineHeight, false);
    }

    void RunStart(int run, int x, int y) {
        const HtmlRun& r = layout.runs[run];
        int32_t c = r.colour < 0 ? layout.textColour : r.colour;
        if ((r.style & kHtmlStyleLink) != 0 && r.link >= 0 && r.link < layout.LinkCount()) {
            const HtmlLink& l = layout.links[r.link];
            c = (l.visited != 0 || IsVisitedLink(l.href)) ? layout.visitedLinkColour : layout.linkColour;
        }
        colour = static_cast<uint16_t>(c);
        half = static_cast<uint16_t>((colour >> 1) & 0x3DEF);
        if (r.link >= 0 && r.link < layout.LinkCount() && layout.links[r.link].top == -1)
            layout.links[r.link].top = scrollY + y;
        segmentLeft = x;
        text.fonts.Apply(text.styles[run]);
        if (!started) {
            started = true;
            firstLineY = y;
        }
        lastLineY = y;
    }
    void Char(const Pos& p, int number, char16_t shown, int x, int y, int advance, Cell cell) {
        // Selection and caret belong to the first run, the editable text.
        const int s = p.run == 0 ? selStart : -1;
        const int e = p.run == 0 ? selEnd : -1;
        // The walk measures ahead in other runs' styles: this run's style again before painting.
        text.fonts.Apply(text.styles[p.run]);
        if (cell == Cell::Glyph && shown != u' ') {
            PaintGlyph(target, shown, x, y, colour, layout.flags);
        }
        if (cell == Cell::Glyph && IsUnicodeTextUnderlined()) {
            for (int k = 0; k < advance; ++k) target.Put(x + k, y + 14, colour);
        }
        if (p.run == 0) firstRunCount = number;
        if (s >= 0 && e >= 0 && std::min(s, e) < number && number <= std::max(s, e)) {
            target.InvertCell(x, y, advance, HtmlLayout::kLineHeight, true);
        } else if (s >= 0 && s == e && number == s + 1) {
            Caret(x, y);
        }
    }
    void LineEnd(int run, int x, int y) { AddRect(run, x, y); }
    void NewLine(int x, int y) {
        segmentLeft = x;
        lastLineY = y;
    }
    void RunEnd(int run, int x, int y) {
        AddRect(run, x, y);
        if (run == 0 && selStart >= 0 && selStart == selEnd && selStart == firstRunCount) Caret(x, y);
    }
};

// ---- The visited-link history ----

struct VisitedLinks {
    std::array<std::u16string, kVisitedLinkSlots> slots;
    int count = 0;
};

VisitedLinks& History() {
    static VisitedLinks history;
    return history;
}

bool EqualsIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (WideCharToUpperAscii(a[k]) != WideCharToUpperAscii(b[k])) return false;
    }
    return true;
}

/// The decimal number at the start of the text (0 when none).
int32_t LeadingNumber(const std::u16string& text, size_t pos) {
    int32_t n = 0;
    size_t used = 0;
    HtmlText::TakeNumber(text, pos, &n, &used);
    return n;
}

}  // namespace

// ---- HtmlLayout ----

HtmlLayout::HtmlLayout(const char16_t* text, uint32_t layoutFlags, int32_t colour)
    : textColour(colour), linkColour(DefaultHtmlLinkColour()), flags(layoutFlags) {
    std::u16string body = text != nullptr ? text : u"";
    ParseHtmlHeader(*this, body, &textColour, &backgroundColour, &linkColour, &visitedLinkColour);
    runs.reserve(64);
    ParseHtmlBody(*this, std::move(body));
}

HtmlLayout::HtmlLayout(const char* text, uint32_t layoutFlags)
    : HtmlLayout(text != nullptr ? std::u16string(text, text + std::char_traits<char>::length(text)).c_str() : u"",
                 layoutFlags, 1) {}

void HtmlLayout::Clear() {
    runs.clear();
    links.clear();
    flags = 0;
    textColour = backgroundColour = linkColour = visitedLinkColour = 0;
    topMargin = rightMargin = bottomMargin = leftMargin = 0;
    title.clear();
}

std::u16string HtmlLayout::PlainText() const {
    std::u16string out;
    for (const HtmlRun& run : runs) out += run.text;
    return out;
}

int HtmlLayout::WordWidth(int run, int position) const {
    if (run < 0 || run >= RunCount() || position < 0) return 0;
    StyleScope fonts;
    const Text t = MakeText(*this, fonts, RunCount());
    return WordWidthAt(t, Pos{run, position});
}

int HtmlLayout::LineStartX(int run, int position, int width) const {
    if (run < 0 || run >= RunCount() || position < 0) return 0;
    StyleScope fonts;
    const Text t = MakeText(*this, fonts, RunCount());
    return LineStartAt(t, Pos{run, position}, width);
}

bool HtmlLayout::RunFits(int run, uint32_t style, int width) const {
    if (run < 0 || run >= RunCount()) return true;
    StyleScope fonts;
    const Text t = MakeText(*this, fonts, RunCount());
    return RunFitsIn(t, run, style, width);
}

int HtmlLayout::EllipsisWidth(int run, int position) const {
    if (run < 0 || run >= RunCount() || position < 0) return 0;
    StyleScope fonts;
    const Text t = MakeText(*this, fonts, RunCount());
    return EllipsisWidthAt(t, Pos{run, position});
}

void HtmlLayout::Measure(int width, int* textWidth, int* textHeight, int startX, int skip, bool password) const {
    StyleScope fonts;
    Text t = MakeText(*this, fonts, RunLimitFor(*this));
    t.password = password;
    // The width is the text's own: the room that centring or right alignment leaves is not counted, so
    // that a window sized from a measure at a generous width fits its text.
    for (uint32_t& style : t.styles) style &= ~(kHtmlStyleRight | kHtmlStyleCentre);
    const int inner = width - leftMargin - rightMargin;
    ShrinkToFit(t, inner);
    WalkFrame f;
    f.left = leftMargin;
    f.right = width - rightMargin;
    f.top = topMargin;
    f.startX = (startX != 0 ? startX : LineStartAt(t, Pos{}, inner)) + leftMargin;
    f.skip = skip;
    MeasureSink sink;
    Walk(t, f, sink);
    const int lines = sink.Lines();
    if (textWidth != nullptr) *textWidth = sink.widest;
    if (textHeight != nullptr) *textHeight = topMargin + bottomMargin + lines * kLineHeight;
}

int HtmlLayout::Draw(uint16_t* pixels, int pitch, int surfaceHeight, const GumpRect& clip, int scrollY, int selStart,
                     int selEnd, bool fill) {
    // 1. Links are placed anew by this drawing.
    for (HtmlLink& link : links) {
        link.rects.clear();
        link.top = -1;
    }
    if (pixels == nullptr || pitch <= 0 || surfaceHeight <= 0) return 0;
    const GumpRect cut{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, pitch),
                       std::min(clip.bottom, surfaceHeight)};
    const Target target{pixels, pitch, cut};
    if (fill && !cut.IsEmpty()) {
        for (int py = cut.top; py < cut.bottom; ++py)
            std::fill(&target.At(cut.left, py), &target.At(cut.left, py) + (cut.right - cut.left),
                      static_cast<uint16_t>(backgroundColour));
    }
    // 2. Nothing to draw without runs.
    if (runs.empty()) return 0;
    StyleScope fonts;
    Text t = MakeText(*this, fonts, RunLimitFor(*this));
    ShrinkToFit(t, clip.right - clip.left - leftMargin - rightMargin);
    WalkFrame f;
    f.left = clip.left + leftMargin;
    f.right = clip.right - rightMargin;
    f.top = clip.top + topMargin - scrollY;
    f.startX = f.left;
    DrawSink sink{*this, t, target, scrollY, selStart, selEnd, f.right};
    Walk(t, f, sink);
    // 11. The content height.
    return bottomMargin + topMargin + (sink.lastLineY - sink.firstLineY) + kLineHeight;
}

int HtmlLayout::LinkAt(int px, int py, std::u16string* href) {
    if (href != nullptr) href->clear();
    HtmlLink* hit = nullptr;
    for (HtmlLink& link : links) {
        for (const GumpRect& r : link.rects) {
            if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) {
                hit = &link;
                break;
            }
        }
        if (hit != nullptr) break;
    }
    if (hit == nullptr || hit->href.empty()) return -1;
    hit->visited = 1;
    const std::u16string& target = hit->href;
    // 1. An anchor in this page.
    if (target[0] == u'#') {
        const std::u16string name = target.substr(1);
        for (const HtmlLink& link : links) {
            if (EqualsIgnoringCase(link.name, name)) return link.top;
        }
        return -1;
    }
    // 2. Help topics and the context help's own links.
    if (target[0] == u'?') {
        if (HtmlText::StartsWithName(target, 1, "TOPIC")) {
            ShowHelpTopic(LeadingNumber(target, 6), 0);
        } else if (HtmlText::StartsWithName(target, 1, "FORCETOPIC")) {
            ShowHelpTopic(LeadingNumber(target, 11), 1);
        } else {
            HandleHelpLink(target.c_str());
        }
        return -1;
    }
    // 3. A page: fetched through the messenger (internal) or opened in the browser.
    const std::u16string copy = target;
    const int internal = hit->internal != 0 ? 1 : 0;
    AddVisitedLink(copy);
    if (href != nullptr) *href = copy;
    return internal;
}

int HtmlLayout::HitTest(int px, int py, const GumpRect& clip, int scrollY) const {
    if (runs.empty() || (flags & kHtmlReadOnly) != 0) return -1;
    PositionSink sink;
    const WalkFrame f = WalkFirstRun(*this, clip, scrollY, sink);
    if (py < f.top) return -1;
    const int length = static_cast<int>(runs[0].text.size());
    // The pointed line, or the last line below the text.
    const int lineY = std::min(f.top + (py - f.top) / kLineHeight * kLineHeight, sink.endY);
    int first = -1;
    int last = -1;
    for (size_t k = 0; k < sink.cells.size(); ++k) {
        if (sink.cells[k].y != lineY) continue;
        if (first < 0) first = static_cast<int>(k);
        last = static_cast<int>(k);
    }
    if (first < 0) {
        // A line with no character of its own: the end of the text, or the empty line after a break.
        for (const CellRecord& c : sink.cells) {
            if (c.y > lineY) return c.index;
        }
        return length;
    }
    const CellRecord& a = sink.cells[first];
    if (px < a.x) return a.index;  // left of the text: the line's start
    for (int k = first; k <= last; ++k) {
        const CellRecord& c = sink.cells[k];
        if (px >= c.x && px < c.x + c.advance) return c.index;
    }
    const CellRecord& z = sink.cells[last];
    return z.lineBreak ? z.index : z.index + 1;
}

bool HtmlLayout::CaretPosition(int index, int* px, int* py, const GumpRect& clip, int scrollY) const {
    if (runs.empty() || (flags & kHtmlReadOnly) != 0) return false;
    const int length = static_cast<int>(runs[0].text.size());
    if (index < 0 || index > length) return false;
    PositionSink sink;
    WalkFirstRun(*this, clip, scrollY, sink);
    int x = sink.endX;
    int y = sink.endY;
    for (const CellRecord& c : sink.cells) {
        if (c.index == index) {
            x = c.x;
            y = c.y;
            break;
        }
    }
    if (px != nullptr) *px = x;
    if (py != nullptr) *py = y;
    return true;
}

int32_t DefaultHtmlLinkColour() { return MakeColor(200, 200, 255); }

// ---- The visited-link history ----

void AddVisitedLink(const std::u16string& href) {
    VisitedLinks& h = History();
    h.slots[static_cast<size_t>(h.count % kVisitedLinkSlots)] = href;
    // The count wraps within whole rings, so that it never overflows.
    h.count = h.count + 1 >= 2 * kVisitedLinkSlots ? h.count + 1 - kVisitedLinkSlots : h.count + 1;
}

bool IsVisitedLink(const std::u16string& href) {
    if (href.empty()) return false;
    for (const std::u16string& slot : History().slots) {
        if (EqualsIgnoringCase(slot, href)) return true;
    }
    return false;
}

int VisitedLinkCount() { return History().count; }

const std::u16string& VisitedLinkAt(int slot) {
    static const std::u16string kNone;
    if (slot < 0 || slot >= kVisitedLinkSlots) return kNone;
    return History().slots[static_cast<size_t>(slot)];
}

void ClearVisitedLinks() { History() = VisitedLinks{}; }
