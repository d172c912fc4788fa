// The plain HTML text view and layout: tags dropped, lines wrapped and centred in Unicode font 1.
#include "gumps/html_box.h"

#include <algorithm>

#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

/// Selects the layout's font for a scope and puts the caller's back.
class FontScope {
public:
    FontScope() : saved_(GetUnicodeFont()) {
        if (!AreUnicodeFontsLoaded()) LoadUnicodeFonts();
        SetUnicodeFont(HtmlLayout::kFont);
    }
    ~FontScope() { SetUnicodeFont(saved_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    int saved_;
};

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

/// True when the tag that starts after "<" at `name` is BR (followed by ">", a space or "/").
bool IsLineBreakTag(const char16_t* name, const char16_t* end) {
    if (end - name < 2 || Upper(name[0]) != u'B' || Upper(name[1]) != u'R') return false;
    const char16_t after = name + 2 < end ? name[2] : u'>';
    return after == u'>' || after == u' ' || after == u'/';
}

}  // namespace

std::u16string DropHtmlTags(const char16_t* text) {
    std::u16string out;
    if (text == nullptr) return out;
    const char16_t* end = text;
    while (*end != 0) ++end;
    for (const char16_t* p = text; p < end; ++p) {
        if (*p == u'\\') {
            out += *p;
            if (p + 1 < end) out += *++p;
            continue;
        }
        if (*p != u'<') {
            out += *p;
            continue;
        }
        const char16_t* close = std::find(p + 1, end, u'>');
        if (close == end) break;  // an unclosed tag ends the text
        if (IsLineBreakTag(p + 1, close)) out += u'\n';
        p = close;
    }
    return out;
}

HtmlLayout::HtmlLayout(const char16_t* text, uint32_t layoutFlags, int32_t colour)
    : flags(layoutFlags), textColour(colour), source_(text != nullptr ? text : u""), plain_(DropHtmlTags(text)) {}

void HtmlLayout::Clear() {
    source_.clear();
    plain_.clear();
    flags = 0;
    textColour = 0;
}

std::vector<HtmlLayout::LineSpan> HtmlLayout::Lines(int width) const {
    width = std::max(width, 1);
    std::vector<LineSpan> lines;
    const size_t n = plain_.size();
    LineSpan line;
    bool open = false;
    int lineWidth = 0;  // with the spaces at its end
    const auto close = [&] {
        if (open) lines.push_back(line);
        open = false;
        lineWidth = 0;
        line = LineSpan{};
    };
    const auto extend = [&](size_t from, size_t to, int added, int visible) {
        if (!open) {
            line.start = from;
            open = true;
        }
        if (visible >= 0) line.width = lineWidth + visible;
        lineWidth += added;
        line.end = to;
    };
    size_t i = 0;
    while (i < n) {
        if (plain_[i] == u'\n') {
            close();
            ++i;
            continue;
        }
        // The next word and the spaces after it.
        size_t wordEnd = i;
        int wordWidth = 0;
        while (wordEnd < n && plain_[wordEnd] != u' ' && plain_[wordEnd] != u'\n')
            wordWidth += GetUnicodeCharWidth(plain_[wordEnd++]);
        size_t end = wordEnd;
        int spaceWidth = 0;
        while (end < n && plain_[end] == u' ') spaceWidth += GetUnicodeCharWidth(plain_[end++]);
        // A word that does not fit after what the line holds starts the next line.
        if (open && lineWidth + wordWidth > width) close();
        if (!open && wordWidth > width) {
            // A word wider than the line is broken between characters.
            for (size_t k = i; k < end; ++k) {
                const int advance = GetUnicodeCharWidth(plain_[k]);
                const bool space = plain_[k] == u' ';
                if (open && !space && lineWidth + advance > width) close();
                extend(k, k + 1, advance, space ? -1 : advance);
            }
        } else {
            extend(i, end, wordWidth + spaceWidth, wordWidth);
        }
        i = end;
    }
    close();
    return lines;
}

void HtmlLayout::Measure(int width, int* textWidth, int* textHeight) const {
    const FontScope font;
    const std::vector<LineSpan> lines = Lines(width);
    int widest = 0;
    for (const LineSpan& line : lines) widest = std::max(widest, line.width);
    if (textWidth != nullptr) *textWidth = widest;
    if (textHeight != nullptr) *textHeight = static_cast<int>(lines.size()) * kLineHeight;
}

int HtmlLayout::Draw(uint16_t* pixels, int pitch, const GumpRect& clip) const {
    if (pixels == nullptr || clip.IsEmpty()) return 0;
    const FontScope font;
    const int width = clip.right - clip.left;
    const std::vector<LineSpan> lines = Lines(width);
    int y = clip.top;
    for (const LineSpan& line : lines) {
        if (y >= clip.bottom) break;
        std::u16string shown = plain_.substr(line.start, line.end - line.start);
        while (!shown.empty() && shown.back() == u' ') shown.pop_back();
        const int x = clip.left + std::max(0, (width - line.width) / 2);
        DrawUnicodeText(pixels, pitch, shown.c_str(), x, y, static_cast<uint16_t>(textColour), clip);
        y += kLineHeight;
    }
    return static_cast<int>(lines.size()) * kLineHeight;
}

// ---- The box ----

HTMLBox::HTMLBox(CGump* parentGump, int32_t notify, uint32_t boxFlags, int32_t tabToParentFlag, bool attach)
    : CGump(0, 0, 0, nullptr, 1, 1, 1), notifyId(notify), tabToParent(tabToParentFlag), flags(boxFlags) {
    MakeSurface(0, 1, 1);
    if (attach && parentGump != nullptr) Attach(this, parentGump);
}

HTMLBox::~HTMLBox() = default;

void HTMLBox::SetText(const char16_t* newText, int32_t colour) {
    text = newText != nullptr ? newText : u"";
    textColour = colour;
    layout = std::make_unique<HtmlLayout>(text.c_str(), flags, colour);
    Refresh();
}

void HTMLBox::SetRect(int32_t bx, int32_t by, int32_t w, int32_t h) {
    x = restoreX = bx;
    y = restoreY = by;
    width = std::max(w, 0);
    height = std::max(h, 0);
    stride = GumpStride(width);
    MakeSurface(0, width, height);
    Refresh();
}

void HTMLBox::Refresh() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    if (layout) layout->Draw(surface.Pixels(), surface.width, GumpRect{0, 0, surface.width, surface.height});
}

CGump* CreateHTMLBox(CGump* parent, uint32_t flags, const char16_t* text, const GumpRect& rect) {
    auto* box = new HTMLBox(parent, 0, flags, 0, true);
    box->SetText(text, 0x7FFF);
    box->SetRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return box;
}
