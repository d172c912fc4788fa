// Reading an HTML page's header: title, body colours and margins; the shared tag and value helpers.
#include "gumps/html_header.h"

#include <algorithm>

#include "base/wide_string.h"
#include "base/wide_text.h"
#include "gumps/html_internal.h"
#include "gumps/html_layout.h"

namespace HtmlText {

// Only the text's side is folded to upper case, so `name` must be given in capitals. It is a
// prefix test with no check of what follows: "<BODYX" also passes for "<BODY".
bool StartsWithName(const std::u16string& text, size_t pos, const char* name) {
    for (size_t k = 0; name[k] != 0; ++k) {
        if (pos + k >= text.size()) return false;
        if (WideCharToUpperAscii(text[pos + k]) != static_cast<char16_t>(name[k])) return false;
    }
    return true;
}

// Quotes are not considered, so a ">" inside a quoted value also ends the tag. Callers that step
// past the result with + 1 can land one beyond the text's length.
size_t FindTagEnd(const std::u16string& text, size_t pos) {
    const size_t end = text.find(u'>', pos);
    return end == std::u16string::npos ? text.size() : end;
}

bool TakeNumber(const std::u16string& text, size_t pos, int32_t* number, size_t* consumed) {
    size_t k = pos;
    int64_t value = 0;
    while (k < text.size() && text[k] >= u'0' && text[k] <= u'9') {
        // Nine digits at most give 999999999, which fits int32_t. "1234567890" yields 123456789
        // with a consumed length of 10, and that length is how TakeColour notices the overflow.
        if (k - pos < 9) value = value * 10 + (text[k] - u'0');
        ++k;
    }
    *consumed = k - pos;
    // `number` stays untouched here, so callers set their own default first.
    if (k == pos) return false;
    *number = static_cast<int32_t>(value);
    return true;
}

bool TakeColour(const std::u16string& text, size_t pos, int32_t* colour, size_t* consumed) {
    *consumed = 0;
    if (pos >= text.size()) return false;
    const char16_t first = text[pos];
    if (first == u'#') {
        // "#" and six hexadecimal digits; anything shorter is passed over and ignored.
        size_t k = pos + 1;
        const auto hex = [](char16_t c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        };
        while (k < text.size() && k - pos <= 6 && hex(text[k])) ++k;
        *consumed = k - pos;
        // The "#" counts too, so a full value is 7 long. "#12345" stops at 6: it is refused, yet
        // the caller still skips all of it.
        if (k - pos != 7) return false;
        const std::u16string value = text.substr(pos, 7);
        const int32_t parsed = ParseColorW(value.c_str());
        if (parsed < 0 || parsed > 0x7FFF) return false;
        *colour = parsed;
        return true;
    }
    if (first >= u'0' && first <= u'9') {
        int32_t number = 0;
        TakeNumber(text, pos, &number, consumed);
        // A value of more than nine digits is out of range whatever its digits.
        if (*consumed > 9 || number > 0x7FFF) return false;
        *colour = number;
        return true;
    }
    // A name leaves `consumed` at 0, so the caller moves on by one character even after a match.
    // The lookup gets the rest of the whole text, not just the tag.
    const int32_t named = ColorNameToRgb555(text.c_str() + pos);
    if (named < 0 || named > 0x7FFF) return false;
    *colour = named;
    return true;
}

}  // namespace HtmlText

namespace {

using HtmlText::StartsWithName;

/// The BODY tag's attributes from `pos` up to `end`: names make the next value pending, and a value ends
/// every pending name.
void ReadBodyAttributes(HtmlLayout& layout, const std::u16string& text, size_t pos, size_t end, int32_t* colours[4]) {
    // The order must match the `colours` array built in ParseHtmlHeader, since one index serves
    // both.
    static const char* const kColourNames[4] = {"TEXT", "BGCOLOR", "LINK", "VLINK"};
    static const char* const kMarginNames[4] = {"TOPMARGIN", "BOTTOMMARGIN", "LEFTMARGIN", "RIGHTMARGIN"};
    int32_t* const margins[4] = {&layout.topMargin, &layout.bottomMargin, &layout.leftMargin, &layout.rightMargin};
    int colourPending = -1;
    int marginPending = -1;
    while (pos < end) {
        size_t step = 1;
        bool named = false;
        for (int k = 0; k < 4 && !named; ++k) {
            // VLINK before LINK: a name is passed over whole, so that its tail is not read as another name.
            const int order[4] = {0, 1, 3, 2};
            const char* name = kColourNames[order[k]];
            if (StartsWithName(text, pos, name)) {
                colourPending = order[k];
                // At most one of the two pending indexes is set, so a name without a value gives
                // way to the next name.
                marginPending = -1;
                step = std::char_traits<char>::length(name);
                named = true;
            }
        }
        for (int k = 0; k < 4 && !named; ++k) {
            if (StartsWithName(text, pos, kMarginNames[k])) {
                marginPending = k;
                colourPending = -1;
                step = std::char_traits<char>::length(kMarginNames[k]);
                named = true;
            }
        }
        // With TEXT="#7F0000" the name makes index 0 pending, "=" and the quote fail one by one,
        // then the seven-character value is tried. A refused value leaves the name pending, so a
        // later value in the tag can still fill it.
        if (!named && colourPending >= 0) {
            int32_t colour = 0;
            size_t used = 0;
            if (HtmlText::TakeColour(text, pos, &colour, &used)) {
                if (colours[colourPending] != nullptr) *colours[colourPending] = colour;
                colourPending = marginPending = -1;
            }
            step = std::max<size_t>(used, 1);
        } else if (!named && marginPending >= 0) {
            // A sign is no digit and is stepped over: LEFTMARGIN=-5 sets 5.
            int32_t number = 0;
            size_t used = 0;
            if (HtmlText::TakeNumber(text, pos, &number, &used)) {
                *margins[marginPending] = number;
                colourPending = marginPending = -1;
            }
            // At least one character is passed, or the loop would stand still on "=" or a space.
            step = std::max<size_t>(used, 1);
        }
        pos += step;
    }
}

}  // namespace

bool ParseHtmlHeader(HtmlLayout& layout, std::u16string& text, int32_t* textColour, int32_t* backgroundColour,
                     int32_t* linkColour, int32_t* visitedLinkColour) {
    // Set before the early return, so plain-text layouts get the default title too.
    layout.title = kDefaultHtmlTitle;
    if ((layout.flags & (kHtmlPlainText | kHtmlNoLinks)) != 0 || text.empty()) return false;
    int32_t* colours[4] = {textColour, backgroundColour, linkColour, visitedLinkColour};
    size_t titleStart = std::u16string::npos;
    size_t bodyStart = std::u16string::npos;
    size_t bodyEnd = std::u16string::npos;
    for (size_t pos = 0; pos < text.size();) {
        if (text[pos] == u'\\') {
            // A backslash hides the next character, so "\<BODY" opens no tag. The step may pass
            // the end, which the loop condition catches.
            pos += 2;
            continue;
        }
        if (text[pos] != u'<') {
            ++pos;
            continue;
        }
        if (StartsWithName(text, pos, "<TITLE")) {
            pos = HtmlText::FindTagEnd(text, pos) + 1;
            titleStart = pos;
        } else if (StartsWithName(text, pos, "</TITLE")) {
            if (titleStart != std::u16string::npos) {
                const size_t length = std::min<size_t>(pos - titleStart, HtmlLayout::kTitleCapacity);
                layout.title = text.substr(titleStart, length);
                // Forgetting the start makes a stray second "</TITLE" harmless; a later complete
                // pair replaces the title.
                titleStart = std::u16string::npos;
            }
            ++pos;
        } else if (StartsWithName(text, pos, "<BODY")) {
            const size_t end = HtmlText::FindTagEnd(text, pos);
            ReadBodyAttributes(layout, text, pos + 5, end, colours);
            pos = end + 1;
            // For an unclosed tag `pos` is one past the length, and substr would throw on such a
            // start.
            bodyStart = std::min(pos, text.size());
        } else if (StartsWithName(text, pos, "</BODY")) {
            bodyEnd = pos;
            // Nothing after the first "</BODY" is read, not even a title.
            break;
        } else {
            ++pos;
        }
    }
    // Without body tags the text stays whole, including its TITLE element.
    if (bodyStart == std::u16string::npos && bodyEnd == std::u16string::npos) return false;
    const size_t from = bodyStart == std::u16string::npos ? 0 : bodyStart;
    const size_t to = bodyEnd == std::u16string::npos ? text.size() : std::max(bodyEnd, from);
    // "<BODY TEXT=5>Hi</BODY>" has its body start at 13 and end at 15, which leaves "Hi". With
    // only "</BODY", everything before it is kept.
    text = text.substr(from, to - from);
    return true;
}
