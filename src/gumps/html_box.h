// The HTML text view (`HTMLBox`) and its layout (`HtmlLayout`), in a plain form that stands in for the full
// HTML engine until it exists: tags are dropped, and the text is wrapped and centred in Unicode font 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "gumps/gump.h"
#include "render/gump_rect.h"

// What the stand-in keeps of the full engine's interface: the constructors' arguments, `SetText`,
// `SetRect`, `Measure` and `Clear`, and the drawing of the text into the box's surface. What it leaves out
// (styles, fonts other than 1, colours from tags, links, editing, scrolling, the frame) is listed with the
// calls that later work replaces in gumps/pending_gumps.h. Every line is 18 pixels high, as in the full
// layout. Main thread only.

/// A text with its tags dropped, laid out in lines for a width.
class HtmlLayout {
public:
    /// Records the text, the box flags and the 555 text colour, and drops the tags (see `DropHtmlTags`).
    HtmlLayout(const char16_t* text, uint32_t layoutFlags, int32_t colour);

    /// The widest line and the height (18 per line; 0 for a text without characters) when the text is
    /// wrapped to `width` pixels in Unicode font 1.
    void Measure(int width, int* textWidth, int* textHeight) const;
    /// Draws the lines wrapped to the clip's width, each centred in it, from the clip's top; pixels only
    /// inside the clip, which the caller keeps inside the pixel array. Returns the drawn height.
    int Draw(uint16_t* pixels, int pitch, const GumpRect& clip) const;
    /// Forgets the text.
    void Clear();

    const std::u16string& SourceText() const { return source_; }
    /// The text without its tags.
    const std::u16string& PlainText() const { return plain_; }

    uint32_t flags = 0;
    int32_t textColour = 0;

    /// Every line is this many pixels high.
    static constexpr int kLineHeight = 18;
    /// The font every line is drawn in.
    static constexpr int kFont = 1;

private:
    /// One line of the plain text: its characters [start, end) and its width without the spaces at its end.
    struct LineSpan {
        size_t start = 0;
        size_t end = 0;
        int width = 0;
    };
    /// The lines of the plain text wrapped to a width: breaks at newlines and after spaces; a word wider
    /// than the width is broken between characters.
    std::vector<LineSpan> Lines(int width) const;

    std::u16string source_;
    std::u16string plain_;
};

/// The text without tags: everything from "<" to the next ">" goes; a "<BR>" tag (any case) becomes a
/// newline; a "<" without a closing ">" ends the text. A backslash keeps itself and makes the next
/// character plain, so "\<" shows both characters.
std::u16string DropHtmlTags(const char16_t* text);

/// A child that shows an HTML text in its rectangle. The parent is not stored; with `attach` the box is
/// attached under it at once.
class HTMLBox : public CGump {
public:
    HTMLBox(CGump* parentGump, int32_t notify, uint32_t boxFlags, int32_t tabToParentFlag, bool attach);
    ~HTMLBox() override;

    /// Replaces the text (a new layout) with its 555 colour, and repaints.
    void SetText(const char16_t* text, int32_t colour);
    /// Moves and sizes the box inside its parent (a new surface of that size), and repaints.
    void SetRect(int32_t bx, int32_t by, int32_t w, int32_t h);
    /// Repaints the surface: transparent, then the text.
    void Refresh();

    int32_t notifyId = 0;
    int32_t tabToParent = 0;
    /// The box flags (0x4 no scroll bar, 0x80 no frame, ... as the full box reads them).
    uint32_t flags = 0;
    int32_t textColour = 0;
    CWideString text;
    std::unique_ptr<HtmlLayout> layout;
};

/// The message boxes' HTML view: a box under the parent with the flags, text and rectangle.
CGump* CreateHTMLBox(CGump* parent, uint32_t flags, const char16_t* text, const GumpRect& rect);
