// HtmlLayout: the HTML engine's text layout. It turns a UTF-16 text in the game's small HTML dialect into
// styled runs and links, measures it, and draws it word-wrapped into a 16-bit surface with the Unicode
// fonts. The HTML box (gumps/html_box.h), the tooltip and property windows, the help and page windows use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/gump_rect.h"

// Layout flags: the HTML box's flag word (gumps/html_box.h), of which the layout reads these.
inline constexpr uint32_t kHtmlSingleLine = 0x1;     ///< newlines ignored
inline constexpr uint32_t kHtmlReadOnly = 0x2;       ///< no caret, no selection, no typing
inline constexpr uint32_t kHtmlNoScrollBar = 0x4;
inline constexpr uint32_t kHtmlNoWrap = 0x8;
inline constexpr uint32_t kHtmlEllipsis = 0x10;      ///< a line too long ends in three dots
inline constexpr uint32_t kHtmlPlainText = 0x20;     ///< no tags, no header: the whole text is one run
inline constexpr uint32_t kHtmlNoLinks = 0x40;       ///< no links, no header
inline constexpr uint32_t kHtmlNoFrame = 0x80;       ///< the background colour is filled instead
inline constexpr uint32_t kHtmlShrinkToFit = 0x100;  ///< runs shrink to a smaller font until they fit
inline constexpr uint32_t kHtmlNotifyParent = 0x200; ///< a click on the text tells the parent
inline constexpr uint32_t kHtmlFirstRunOnly = 0x400;
inline constexpr uint32_t kHtmlAllBold = 0x800;
inline constexpr uint32_t kHtmlAllItalic = 0x1000;
inline constexpr uint32_t kHtmlSmallFrame = 0x2000;  ///< frame arts 3000-3008
inline constexpr uint32_t kHtmlShadow = 0x4000;      ///< a one-pixel black shadow
inline constexpr uint32_t kHtmlOutline = 0x8000;     ///< a one-pixel black outline

// Style bits of a run (the Unicode text style of render/text/unicode_font.h picks font and effects).
inline constexpr uint32_t kHtmlStyleSmall = 0x2;
inline constexpr uint32_t kHtmlStyleBig = 0x4;
inline constexpr uint32_t kHtmlStyleItalic = 0x8;
inline constexpr uint32_t kHtmlStyleBold = 0x10;
inline constexpr uint32_t kHtmlStyleUnderline = 0x20;
inline constexpr uint32_t kHtmlStyleEm = 0x40;
inline constexpr uint32_t kHtmlStyleStrong = 0x80;
inline constexpr uint32_t kHtmlStyleH1 = 0x100;  ///< H2..H6 are the next bits up
inline constexpr uint32_t kHtmlStyleRight = 0x4000;
inline constexpr uint32_t kHtmlStyleCentre = 0x8000;
inline constexpr uint32_t kHtmlStyleLink = 0x10000;
inline constexpr uint32_t kHtmlStyleGargish = 0x20000;
inline constexpr uint32_t kHtmlStyleRunic = 0x40000;

/// A piece of text drawn in one style. `colour` -1 takes the layout's text colour; `link` -1 is no link;
/// `indent` is added at the start of every line that begins in the run.
struct HtmlRun {
    std::u16string text;
    int32_t colour = -1;
    uint32_t style = 0;
    int32_t link = -1;
    int32_t indent = 0;
};

/// A link or anchor. `top` is the document position of its first drawn line (-1 until drawn); `rects`
/// (left, top, exclusive right and bottom, at most 50) are rebuilt on every draw, one per line segment.
struct HtmlLink {
    std::u16string name;
    std::u16string href;
    uint8_t internal = 0;
    uint8_t visited = 0;
    int32_t top = -1;
    std::vector<GumpRect> rects;
};

// One object per laid-out text. Fonts are chosen through the program's current Unicode font and style,
// which every call puts back as it found them. Main thread only.
class HtmlLayout {
public:
    static constexpr int kLineHeight = 18;
    static constexpr int kMaxRuns = 2000;
    static constexpr int kMaxLinks = 500;
    static constexpr int kMaxLinkRects = 50;
    static constexpr int kTitleCapacity = 512;
    /// How deep tags may nest in a text; deeper tags are skipped (their text stays in the enclosing run).
    static constexpr int kMaxDepth = 64;
    static constexpr int kQuoteColour = 0x01E0;
    static constexpr int kQuoteIndent = 20;
    static constexpr int32_t kVisitedLinkColour = 0x7C00;

    /// Copies the text, reads its header (title, body colours and margins), then parses the body into runs.
    HtmlLayout(const char16_t* text, uint32_t layoutFlags, int32_t colour);
    /// The same for an 8-bit text (each byte one unit) in text colour 1 (black).
    HtmlLayout(const char* text, uint32_t layoutFlags);

    /// Forgets every run and link and zeroes counts, flags, colours, margins and the title.
    void Clear();

    /// The widest line (`textWidth`, from the left margin and indents, without the room that alignment
    /// leaves) and the height of the text wrapped to `width`. A `startX` other than 0 is where the first
    /// line starts; the first `skip` characters are passed over; with `password` every character counts
    /// as "*".
    void Measure(int width, int* textWidth, int* textHeight, int startX = 0, int skip = 0,
                 bool password = false) const;
    /// Draws into `pixels` (pitch and height in pixels) inside `clip`, scrolled up by `scrollY`, with the
    /// selection between `selStart` and `selEnd` (character numbers of the first run; -1 none) and, with
    /// `fill`, the clip painted in the background colour first. Rebuilds the link rectangles. Returns the
    /// content height.
    int Draw(uint16_t* pixels, int pitch, int surfaceHeight, const GumpRect& clip, int scrollY, int selStart,
             int selEnd, bool fill);

    /// Activates the link whose last drawn rectangle holds (x, y) and marks it visited. -1 for no link, an
    /// empty href, a help link (shown at once) or an anchor not found; an anchor's `top` for "#name"; else
    /// `href` gets the address and the result is 1 for an internal link, 0 for an external one.
    int LinkAt(int px, int py, std::u16string* href);

    /// The character index of the first run under (px, py), or -1 above the text, without runs or when
    /// read-only. A point left of a line's text gives that line's first character.
    int HitTest(int px, int py, const GumpRect& clip, int scrollY) const;
    /// The top-left pixel of the line cell at `index` of the first run; false without one.
    bool CaretPosition(int index, int* px, int* py, const GumpRect& clip, int scrollY) const;

    // ---- Measures over the runs (positions are indexes into a run's text) ----
    // The client never calls these member forms: drawing and measuring use the same measures inside.
    /// The width from the position to the next space or newline, continuing into later runs; a character
    /// after which a line may break ends the sum (its width included).
    int WordWidth(int run, int position) const;
    /// Where a line that starts at the position begins: the run's indent, or for a right-aligned or centred
    /// run the offset that aligns the line within `width`.
    int LineStartX(int run, int position, int width) const;
    /// True when the run, drawn in `style`, has every word fit within `width`.
    bool RunFits(int run, uint32_t style, int width) const;
    /// The width of the next three characters, stopping at a newline.
    int EllipsisWidth(int run, int position) const;

    // Serves tests: lets a test read the parsed text.
    /// Every run's text joined.
    std::u16string PlainText() const;
    int RunCount() const { return static_cast<int>(runs.size()); }
    int LinkCount() const { return static_cast<int>(links.size()); }

    int32_t topMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    int32_t leftMargin = 0;
    int32_t textColour = 0;
    int32_t backgroundColour = 0;
    int32_t linkColour = 0;
    int32_t visitedLinkColour = kVisitedLinkColour;
    uint32_t flags = 0;
    std::u16string title;
    std::vector<HtmlRun> runs;
    std::vector<HtmlLink> links;
};

/// The link colour a new layout starts with: `MakeColor`(200, 200, 255).
int32_t DefaultHtmlLinkColour();

// The visited-link history: a ring of 500 addresses shared by every layout and the HTML page windows.
inline constexpr int kVisitedLinkSlots = 500;
/// Appends an address (slot count mod 500; the old address in a reused slot goes).
void AddVisitedLink(const std::u16string& href);
/// True when the address equals (ignoring ASCII case) one in the history.
bool IsVisitedLink(const std::u16string& href);
/// How many addresses were ever added, and the one in a slot (empty when unused).
int VisitedLinkCount();
const std::u16string& VisitedLinkAt(int slot);
/// Empties the history (log-out and tests).
void ClearVisitedLinks();
