// The HTML layout's parser: the body text to styled runs and links.
#include <algorithm>
#include <utility>

#include "gumps/html_internal.h"
#include "gumps/html_layout.h"

namespace {

using HtmlText::FindTagEnd;
using HtmlText::StartsWithName;

/// The tags the parser knows, in the order they are tried: a tag counts as the first whose name it begins
/// with, so "<BLINK>" is bold and "<PRE>" a paragraph.
enum class Tag { BaseFont, Strong, Center, Small, Big, Div, Quote, Break, Em, H1, H2, H3, H4, H5, H6, B, I, U, P, A, None };
struct TagName {
    const char* name;
    Tag tag;
};
constexpr TagName kTags[] = {
    {"BASEFONT", Tag::BaseFont}, {"STRONG", Tag::Strong}, {"CENTER", Tag::Center}, {"SMALL", Tag::Small},
    {"BIG", Tag::Big}, {"DIV", Tag::Div}, {"BQ", Tag::Quote}, {"BR", Tag::Break}, {"EM", Tag::Em},
    {"H1", Tag::H1}, {"H2", Tag::H2}, {"H3", Tag::H3}, {"H4", Tag::H4}, {"H5", Tag::H5}, {"H6", Tag::H6},
    {"B", Tag::B}, {"I", Tag::I}, {"U", Tag::U}, {"P", Tag::P}, {"A", Tag::A},
};
/// Closing tags of blocks: their "<" becomes a line break that ends the block's last run.
constexpr const char* kBlockEnds[] = {"</CENTER", "</DIV", "</P", "</BQ"};

const TagName* FindTag(const std::u16string& text, size_t nameStart) {
    for (const TagName& t : kTags) {
        if (StartsWithName(text, nameStart, t.name)) return &t;
    }
    return nullptr;
}

/// The style an inline tag gives its content.
uint32_t InlineStyle(Tag tag, uint32_t style) {
    switch (tag) {
    case Tag::Small: return (style & ~0x6u) | kHtmlStyleSmall;
    case Tag::Big: return (style & ~0x6u) | kHtmlStyleBig;
    case Tag::Em: return (style & ~0xC0u) | kHtmlStyleEm;
    case Tag::Strong: return (style & ~0xC0u) | kHtmlStyleStrong;
    case Tag::B: return style | kHtmlStyleBold;
    case Tag::I: return style | kHtmlStyleItalic;
    case Tag::U: return style | kHtmlStyleUnderline;
    default: break;
    }
    const int n = static_cast<int>(tag) - static_cast<int>(Tag::H1);  // H1..H6
    return (style & ~0x3F00u) | (kHtmlStyleH1 << n);
}

/// A quoted attribute value after `pos` (up to the tag's end): a backslash takes the next character as is;
/// at most 512 characters are kept.
std::u16string QuotedValue(const std::u16string& text, size_t pos, size_t end) {
    std::u16string value;
    size_t k = text.find(u'"', pos);
    if (k == std::u16string::npos || k >= end) return value;
    for (++k; k < end && text[k] != u'"'; ++k) {
        if (text[k] == u'\\' && k + 1 < end) ++k;
        if (value.size() < HtmlLayout::kTitleCapacity) value += text[k];
    }
    return value;
}

class Parser {
public:
    Parser(HtmlLayout& layout, std::u16string text) : layout_(layout), text_(std::move(text)) {}

    void Run() {
        if ((layout_.flags & kHtmlPlainText) != 0) {
            AddRun(0, text_.size(), 0, -1, -1, 0);
            return;
        }
        Parse(0, 0, -1, -1, 0, "", 0);
    }

private:
    struct Scope {
        uint32_t style;
        int32_t colour;
        int32_t link;
        int32_t indent;
        const char* closing;
        int depth;
    };

    void AddRun(size_t from, size_t to, uint32_t style, int32_t colour, int32_t link, int32_t indent) {
        if (to <= from || layout_.RunCount() >= HtmlLayout::kMaxRuns) return;
        if ((layout_.flags & kHtmlAllBold) != 0) style |= kHtmlStyleBold;
        if ((layout_.flags & kHtmlAllItalic) != 0) style |= kHtmlStyleItalic;
        layout_.runs.push_back(HtmlRun{text_.substr(from, to - from), colour, style, link, indent});
    }
    void Emit(size_t from, size_t to, const Scope& s) { AddRun(from, to, s.style, s.colour, s.link, s.indent); }

    /// Parses from `pos` in the scope until a closing tag that matches the scope's name (or, at the top, any
    /// closing tag) or the end of the text. Returns where the caller resumes.
    size_t Parse(size_t pos, uint32_t style, int32_t colour, int32_t link, int32_t indent, const char* closing,
                 int depth) {
        const Scope s{style, colour, link, indent, closing, depth};
        size_t runStart = pos;
        while (pos < text_.size()) {
            const char16_t c = text_[pos];
            if (c == u'\\') {
                pos += 2;  // the next character is ordinary; the backslash stays in the text
                continue;
            }
            if (c != u'<') {
                ++pos;
                continue;
            }
            bool blockEnd = false;
            for (const char* end : kBlockEnds) blockEnd = blockEnd || StartsWithName(text_, pos, end);
            if (blockEnd) {
                text_[pos] = u'\n';
                Emit(runStart, pos + 1, s);
            } else {
                Emit(runStart, pos, s);
            }
            const size_t tagEnd = FindTagEnd(text_, pos);
            if (tagEnd >= text_.size()) return text_.size();  // a tag without ">" ends the text
            bool endsScope = false;
            pos = OnTag(pos, tagEnd, s, &runStart, &endsScope);
            if (endsScope) return pos;
        }
        Emit(runStart, text_.size(), s);
        return text_.size();
    }

    /// Acts on the tag at `pos` (its "<", or the line break that replaced it) ending at `tagEnd`; returns
    /// where scanning goes on and sets where the next run starts and whether the scope ended.
    size_t OnTag(size_t pos, size_t tagEnd, const Scope& s, size_t* runStart, bool* endsScope) {
        *runStart = tagEnd + 1;
        if (pos + 1 < text_.size() && text_[pos + 1] == u'/') return Closing(pos + 2, tagEnd, s, endsScope);
        const TagName* known = FindTag(text_, pos + 1);
        // Tags nested deeper than the limit are passed over; their closing tags are passed over with them.
        if (known == nullptr) return tagEnd + 1;
        if (s.depth >= HtmlLayout::kMaxDepth && known->tag != Tag::Break) {
            ++skippedOpenings_;
            return tagEnd + 1;
        }
        const char* name = known->name;
        switch (known->tag) {
        case Tag::Break:
            text_[tagEnd] = u'\n';
            *runStart = tagEnd;
            return tagEnd + 1;
        case Tag::BaseFont: {
            uint32_t style = s.style;
            int32_t colour = s.colour;
            BaseFont(pos + 1 + 8, tagEnd, &style, &colour);
            // The rest of the text takes the font; the enclosing scope ends with it.
            *endsScope = true;
            return Parse(tagEnd + 1, style, colour, s.link, s.indent, name, s.depth + 1);
        }
        case Tag::Center:
            text_[tagEnd] = u'\n';
            return Parse(tagEnd, (s.style & ~0xC000u) | kHtmlStyleCentre, s.colour, s.link, s.indent, name,
                         s.depth + 1);
        case Tag::Div:
        case Tag::P:
            text_[tagEnd] = u'\n';
            return Parse(tagEnd, Align(pos + 1 + std::char_traits<char>::length(name), tagEnd, s.style), s.colour,
                         s.link, s.indent, name, s.depth + 1);
        case Tag::Quote:
            text_[tagEnd] = u'\n';
            return Parse(tagEnd, s.style, HtmlLayout::kQuoteColour, s.link, s.indent + HtmlLayout::kQuoteIndent,
                         name, s.depth + 1);
        case Tag::A: return Anchor(pos + 2, tagEnd, s);
        default:
            return Parse(tagEnd + 1, InlineStyle(known->tag, s.style), s.colour, s.link, s.indent, name,
                         s.depth + 1);
        }
    }

    size_t Closing(size_t nameStart, size_t tagEnd, const Scope& s, bool* endsScope) {
        // The closing tag of an opening tag that was passed over goes with it.
        if (skippedOpenings_ > 0) {
            --skippedOpenings_;
            return tagEnd + 1;
        }
        if (s.closing[0] == 0 || StartsWithName(text_, nameStart, s.closing)) {
            *endsScope = true;
            return s.closing[0] == 0 ? text_.size() : tagEnd + 1;
        }
        return tagEnd + 1;
    }

    /// P and DIV: ALIGN followed by CENTER or RIGHT.
    static uint32_t AlignStyle(const std::u16string& text, size_t pos, size_t end, uint32_t style) {
        for (; pos < end; ++pos) {
            if (!StartsWithName(text, pos, "ALIGN")) continue;
            for (size_t k = pos + 5; k < end; ++k) {
                if (StartsWithName(text, k, "CENTER")) return (style & ~0xC000u) | kHtmlStyleCentre;
                if (StartsWithName(text, k, "RIGHT")) return (style & ~0xC000u) | kHtmlStyleRight;
            }
            break;
        }
        return style;
    }
    uint32_t Align(size_t pos, size_t end, uint32_t style) const { return AlignStyle(text_, pos, end, style); }

    /// BASEFONT's FACE, SIZE and COLOR, read position by position.
    void BaseFont(size_t pos, size_t end, uint32_t* style, int32_t* colour) const {
        bool face = false;
        bool sizePending = false;
        bool colourPending = false;
        int32_t size = 0;
        while (pos < end) {
            size_t step = 1;
            if (StartsWithName(text_, pos, "FACE")) {
                face = true;
                step = 4;
            } else if (StartsWithName(text_, pos, "SIZE")) {
                sizePending = true;
                size = 4;
                step = 4;
            } else if (StartsWithName(text_, pos, "COLOR")) {
                colourPending = true;
                step = 5;
            } else if (face && StartsWithName(text_, pos, "GARGISH")) {
                *style |= kHtmlStyleGargish;
                face = false;
            } else if (face && StartsWithName(text_, pos, "RUNIC")) {
                *style |= kHtmlStyleRunic;
                face = false;
            } else if (sizePending && StartsWithName(text_, pos, "BIG")) {
                size = 7;
                sizePending = false;
            } else if (sizePending && StartsWithName(text_, pos, "SMALL")) {
                size = 1;
                sizePending = false;
            } else if (sizePending && text_[pos] >= u'0' && text_[pos] <= u'9') {
                size_t used = 0;
                HtmlText::TakeNumber(text_, pos, &size, &used);
                sizePending = false;
                step = used;
            } else if (colourPending) {
                int32_t value = 0;
                size_t used = 0;
                if (HtmlText::TakeColour(text_, pos, &value, &used)) {
                    *colour = value;
                    colourPending = false;
                }
                step = std::max<size_t>(used, 1);
            }
            pos += step;
        }
        if (size >= 1) {
            *style &= ~0x6u;
            if (size >= 5) *style |= kHtmlStyleBig;
            if (size <= 3) *style |= kHtmlStyleSmall;
        }
    }

    /// A: INT, NAME and HREF; the content parsed as the link. Inside a link, without links or past the
    /// limit the tag is passed over (and its closing tag with it), and the content stays plain text.
    size_t Anchor(size_t pos, size_t tagEnd, const Scope& s) {
        if ((layout_.flags & kHtmlNoLinks) != 0 || s.link >= 0 || layout_.LinkCount() >= HtmlLayout::kMaxLinks) {
            ++skippedOpenings_;
            return tagEnd + 1;
        }
        HtmlLink link;
        for (size_t k = pos; k < tagEnd; ++k) {
            if (StartsWithName(text_, k, "INT")) link.internal = 1;
            if (StartsWithName(text_, k, "NAME") && link.name.empty()) link.name = QuotedValue(text_, k + 4, tagEnd);
            if (StartsWithName(text_, k, "HREF") && link.href.empty()) link.href = QuotedValue(text_, k + 4, tagEnd);
        }
        const auto index = static_cast<int32_t>(layout_.links.size());
        const uint32_t style = link.href.empty() ? s.style : s.style | kHtmlStyleLink;
        layout_.links.push_back(std::move(link));
        const int before = layout_.RunCount();
        const size_t resume = Parse(tagEnd + 1, style, s.colour, index, s.indent, "A", s.depth + 1);
        // An anchor without text still marks its place, so that a "#name" link can find it.
        if (layout_.RunCount() == before && layout_.RunCount() < HtmlLayout::kMaxRuns)
            layout_.runs.push_back(HtmlRun{u"", s.colour, style, index, s.indent});
        return resume;
    }

    HtmlLayout& layout_;
    std::u16string text_;
    int skippedOpenings_ = 0;
};

}  // namespace

void ParseHtmlBody(HtmlLayout& layout, std::u16string body) { Parser(layout, std::move(body)).Run(); }
