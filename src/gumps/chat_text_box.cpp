// The chat text box: its lines and their heights, scrolling, the line editor's keys, the mouse over its
// lines, and the rendering of lines, caret and highlight into its surface.
#include "gumps/chat_text_box.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "render/colors.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "gumps/key_codes.h"

namespace {

// Keys of the line editor (special keys are 0xE000 plus the virtual-key code).
using namespace KeyCode;
constexpr uint32_t kSpecialKeys = 0xE000;
// Exclusive end: the special keys are the 256 codes 0xE000 to 0xE0FF, which `OnKey` must not
// insert as characters.
constexpr uint32_t kSpecialKeysEnd = 0xE100;

constexpr uint16_t kCaretColour = 0x7FFF;
constexpr char16_t kCaret[] = u"_";
/// A text handed to Replace/Append that ends in this is entered at once.
constexpr char16_t kEnterMark = u'$';

/// A 15-bit colour in the surface's format.
uint16_t ToScreenColour(uint16_t colour) { return g_use565 ? ConvertColor555To565(colour) : colour; }

int32_t Length(const std::u16string& text) { return static_cast<int32_t>(text.size()); }

// Keeps at most three units and fills the rest with zeros, so the target is terminated in every
// case: "abcd" becomes "abc", and null becomes an empty tag.
void CopyTag(char16_t (&target)[4], const char16_t* tag) {
    size_t n = 0;
    if (tag != nullptr) {
        for (; n < 3 && tag[n] != 0; ++n) target[n] = tag[n];
    }
    for (; n < 4; ++n) target[n] = 0;
}

}  // namespace

ChatTextBox::ChatTextBox(CGump* parentGump, bool wrapLines, bool selectableLines, int32_t lineLimit,
                         int32_t boxIdentifier, int32_t backgroundValue)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1) {
    kindName = "chat text box";
    wrap = wrapLines;
    selectable = selectableLines;
    // At least one line must fit, since `AddLine` makes room by dropping a line and then adds its
    // own.
    limit = std::max(lineLimit, 1);
    boxId = boxIdentifier;
    background = backgroundValue;
    // The range is the sum of the line heights less the box height. Three lines of 20 in a box 100
    // high give -40, nothing to scroll; eight give 60. A position equal to the range means the box
    // is at its end. Each change to a line's height or to the set of lines must adjust the range
    // by the same amount.
    scrollRange = -height;
    scrollPosition = scrollRange;
    MakeSurface(0, 1, 1);
    Attach(this, parentGump);
}

ChatTextBox::~ChatTextBox() = default;

// ---- Measuring ----

int32_t ChatTextBox::Measure(const std::u16string& text) const {
    // `Redraw` selects the font the same way. If the two differed, the stored heights would not
    // match the drawn text, and neither would the hit test built on them.
    ChatTextFontScope font;
    int w = 0;
    int h = 0;
    int top = 0;
    if (wrap) {
        MeasureUnicodeTextWrapped(text.c_str(), WrapWidth(), &w, &h, &top);
    } else {
        MeasureUnicodeText(text.c_str(), &w, &h, &top);
    }
    // An empty text still takes a full row, which gives the caret of a new input line its place.
    return std::max(h, kLineHeight);
}

void ChatTextBox::Report() {
    if (ChatControl* owner = ParentControl()) owner->OnContentChanged(scrollPosition, scrollRange, boxId);
}

// Needed when the size changes, because wrapped heights depend on the width. Lines added before
// the first `SetBounds` get their final heights here. The old scroll position is given up and the
// box goes to its end.
void ChatTextBox::RemeasureAll() {
    scrollRange = -height;
    for (ChatLine& line : lines_) {
        line.height = Measure(line.text);
        scrollRange += line.height;
    }
    scrollPosition = scrollRange;
    Report();
}

// Replaces only the newest line's share of the range: if it grows from 20 to 40, a range of 60
// becomes 80. The box then goes to its end, which keeps the edited line in view. Drawing is left
// to the caller.
void ChatTextBox::RemeasureNewest() {
    if (lines_.empty()) return;
    ChatLine& line = lines_.back();
    scrollRange -= line.height;
    line.height = Measure(line.text);
    scrollRange += line.height;
    scrollPosition = scrollRange;
    Report();
}

void ChatTextBox::SetBounds(int32_t bx, int32_t by, int32_t w, int32_t h) {
    x = restoreX = bx;
    y = restoreY = by;
    width = std::max(w, 1);
    height = std::max(h, 1);
    stride = GumpStride(width);
    // The surface has to match the new size before `Redraw`, which draws nothing on a mismatch.
    // The width has to be set before the measuring, which wraps to it.
    MakeSurface(0, width, height);
    RemeasureAll();
    Redraw();
}

// ---- Lines ----

void ChatTextBox::AddLine(const char16_t* text, uint16_t colour, uint16_t secondColour, int32_t rangeFirst,
                          int32_t rangeLast, const char16_t* tag) {
    // Read before anything changes, since both values move below.
    const bool atEnd = scrollPosition == scrollRange;
    bool dropped = false;
    // One line out for one line in keeps the count within the limit. Position and range fall by
    // the same height, so a scrolled view stays on its lines: at position 30 of 60, dropping a
    // line of 20 gives 10 of 40, and adding one of 20 gives 10 of 60. From position 5 the drop
    // gives -15, which is raised to 0 below.
    if (LineCount() >= limit && !lines_.empty()) {
        const int32_t oldHeight = lines_.front().height;
        lines_.pop_front();
        scrollRange -= oldHeight;
        scrollPosition -= oldHeight;
        dropped = true;
    }
    ChatLine line;
    line.text = text != nullptr ? text : u"";
    line.colour = colour;
    line.secondColour = secondColour;
    line.rangeFirst = rangeFirst;
    line.rangeLast = rangeLast;
    CopyTag(line.tag, tag);
    line.height = Measure(line.text);
    lines_.push_back(std::move(line));
    scrollRange += lines_.back().height;
    if (atEnd) {
        // A box at its end stays at its end.
        scrollPosition = scrollRange;
    } else if (dropped) {
        // A scrolled box keeps showing the same lines, but never scrolls above its top: while the lines do
        // not fill the box that top is the range itself.
        scrollPosition = std::max(scrollPosition, std::min(0, scrollRange));
    }
    // The caret counts units in the newest line, and that is now the added one. A caret of -1, no
    // editing, passes unchanged.
    if (caret > Length(lines_.back().text)) caret = Length(lines_.back().text);
    Report();
    Redraw();
}

// Exact comparison from the oldest line on; with duplicates the first one is found. The index
// holds only until the lines change.
int32_t ChatTextBox::Find(const char16_t* text) const {
    if (text == nullptr) return -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].text == text) return static_cast<int32_t>(i);
    }
    return -1;
}

// The text serves as the key. A match keeps its text, and so its height and the scroll range,
// which is why nothing is measured or reported. A null text matches nothing and adds an empty line
// on every call.
void ChatTextBox::UpdateOrAddLine(const char16_t* text, uint16_t colour, uint16_t secondColour, int32_t rangeFirst,
                                  int32_t rangeLast, const char16_t* tag) {
    const int32_t index = Find(text);
    if (index < 0) {
        AddLine(text, colour, secondColour, rangeFirst, rangeLast, tag);
        return;
    }
    ChatLine& line = lines_[static_cast<size_t>(index)];
    line.colour = colour;
    line.secondColour = secondColour;
    line.rangeFirst = rangeFirst;
    line.rangeLast = rangeLast;
    CopyTag(line.tag, tag);
    Redraw();
}

// The index must be valid, and the caller reports and redraws.
void ChatTextBox::EraseLine(size_t index) {
    const int32_t lineHeight = lines_[index].height;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    // The comparison needs the old range, so it comes before the subtraction. A box at its end
    // stays there: 60 of 60 less a line of 20 becomes 40 of 40.
    if (scrollPosition == scrollRange) scrollPosition -= lineHeight;
    scrollRange -= lineHeight;
    // The caret stays inside the line that is now the newest, or goes with the last line.
    if (lines_.empty()) {
        caret = -1;
    } else if (caret > Length(lines_.back().text)) {
        caret = Length(lines_.back().text);
    }
}

void ChatTextBox::RemoveLine(const char16_t* text) {
    const int32_t index = Find(text);
    if (index < 0) return;
    EraseLine(static_cast<size_t>(index));
    Report();
    Redraw();
}

void ChatTextBox::Clear() {
    lines_.clear();
    caret = -1;
    scrollRange = -height;
    // This is not the end position, which would be the negative range, so `AddLine` does not treat
    // the emptied box as being at its end. With a height of 100, a first line of 20 moves the
    // range to -80 and leaves the position at 0.
    scrollPosition = 0;
    Report();
    Redraw();
}

// ---- Scrolling ----

void ChatTextBox::SetScrollOffset(int32_t pixels) {
    scrollPosition = pixels;
    Report();
    Redraw();
}

void ChatTextBox::ScrollToThumb(int32_t value, int32_t range) {
    if (scrollRange > 0 && range > 0) {
        // Scales from the thumb's units to pixels: 25 of 100 over a range of 60 gives 15. The
        // product is formed in 64 bits because it can exceed 32. There is no report, as the thumb
        // is already in place.
        scrollPosition = static_cast<int32_t>(int64_t{value} * scrollRange / range);
    }
    Redraw();
}

void ChatTextBox::ScrollByLine(int32_t direction) {
    // While the lines do not fill the box there is nowhere to scroll to.
    if (scrollRange < 0) return;
    const int32_t step = direction == 0 ? -kLineHeight : kLineHeight;
    // `std::clamp` requires its low bound not to exceed the high one, which the return above
    // ensures. The last step may be shorter than a line, ending exactly at 0 or at the range.
    const int32_t moved = std::clamp(scrollPosition + step, 0, scrollRange);
    if (moved == scrollPosition) return;
    scrollPosition = moved;
    Report();
    Redraw();
}

// ---- The edited line ----

CWideString ChatTextBox::GetInputText() const {
    // The newest line doubles as the input line; the ones before it are history.
    return lines_.empty() ? CWideString() : CWideString(lines_.back().text.c_str());
}

int32_t ChatTextBox::GetInputLineHeight() const { return lines_.empty() ? 0 : lines_.back().height; }

// Measured as a single row even when the box wraps. An empty line gives 0, without the margins.
int32_t ChatTextBox::GetInputLineWidth() const {
    if (lines_.empty() || lines_.back().text.empty()) return 0;
    ChatTextFontScope font;
    return GetUnicodeTextWidth(lines_.back().text.c_str()) + 2 * kMargin;
}

void ChatTextBox::StartEditing() {
    // A caret of 0 or more is what marks the box as being edited: `OnKey` and the caret drawing
    // both test for it. A box without lines cannot be edited and stays at -1.
    caret = lines_.empty() ? -1 : Length(lines_.back().text);
    Redraw();
}

void ChatTextBox::OnEditEnd() {
    // Only the caret goes; the typed text stays in the line.
    caret = -1;
    Redraw();
}

void ChatTextBox::SetInputText(std::u16string text) {
    if (lines_.empty()) return;
    const bool enter = !text.empty() && text.back() == kEnterMark;
    // Just one mark is removed, and before the length limit, so it takes up no room: "hi$$" enters
    // "hi$".
    if (enter) text.pop_back();
    if (Length(text) > kMostInputUnits) text.resize(kMostInputUnits);
    lines_.back().text = std::move(text);
    // The caret is pulled back if the new text is shorter but does not follow a longer one.
    if (caret > Length(lines_.back().text)) caret = Length(lines_.back().text);
    RemeasureNewest();
    if (enter) {
        // Entering can destroy this box, so nothing may touch its members after the call.
        EnterLine();
        return;
    }
    Redraw();
}

void ChatTextBox::ReplaceInputText(const char16_t* text) { SetInputText(text != nullptr ? text : u""); }

void ChatTextBox::AppendInputText(const char16_t* text) {
    if (lines_.empty()) return;
    // Passing the joined text on applies the length limit and the enter mark to the line as a
    // whole.
    SetInputText(lines_.back().text + (text != nullptr ? text : u""));
}

void ChatTextBox::EnterLine() {
    if (lines_.empty()) return;
    const GumpHandle self(this);
    // A copy, because the parent may change the lines or delete the box while it handles the text;
    // the colours and range are needed afterwards. Without a parent control the line counts as
    // accepted.
    const ChatLine entered = lines_.back();
    bool accepted = true;
    if (ChatControl* owner = ParentControl()) accepted = owner->OnLineEntered(CWideString(entered.text.c_str()), this);
    // The parent may have closed the window, this box with it.
    if (!accepted || self.Get() == nullptr) return;
    caret = 0;
    // The new input line takes over the colours and the range but not the tag. With a limit of 1,
    // `AddLine` drops the entered line first, so a single-line box simply becomes empty.
    AddLine(u"", entered.colour, entered.secondColour, entered.rangeFirst, entered.rangeLast, nullptr);
}

void ChatTextBox::OnKey(uint32_t code) {
    // Handled ahead of the caret test, so Escape works in a box that is not being edited. Giving
    // up the focus may change this gump, hence the immediate return.
    if (code == kEscape) {
        CommitFocusGump();
        return;
    }
    if (caret < 0 || lines_.empty()) return;
    std::u16string& text = lines_.back().text;
    const int32_t length = Length(text);
    switch (code) {
        case kTab:
            return;
        case kEnter:
            // Returns at once, since `text` refers into a line that may no longer exist.
            EnterLine();
            return;
        case kEnd:
        case kDown:
            caret = length;
            break;
        case kHome:
        case kUp:
            caret = 0;
            break;
        case kLeft:
            caret = std::max(caret - 1, 0);
            break;
        case kRight:
            caret = std::min(caret + 1, length);
            break;
        case kBackspace:
        case kDelete:
            // Backspace is a step left followed by Delete. In "abc" with the caret at 2, Backspace
            // moves to 1 and removes "b", while Delete stays at 2 and removes "c".
            if (code == kBackspace) {
                if (caret == 0) return;
                --caret;
            }
            // Only Delete can find the caret at the end, where nothing follows to remove.
            if (caret >= length) break;
            text.erase(static_cast<size_t>(caret), 1);
            RemeasureNewest();
            break;
        default: {
            // A zero would end the text early wherever it is read as a C string, and a code from
            // 0x10000 up does not fit in one UTF-16 unit.
            if (code == 0 || code >= 0x10000 || (code >= kSpecialKeys && code < kSpecialKeysEnd)) return;
            const auto unit = static_cast<char16_t>(code);
            bool drawable = false;
            {
                // Whether a glyph exists depends on the selected font, so the test runs under the
                // font the box draws with.
                ChatTextFontScope font;
                drawable = HasUnicodeGlyph(unit);
            }
            if (!drawable || length >= kMostInputUnits) return;
            // Typing "b" into "ac" with the caret at 1 gives "abc" and moves the caret to 2.
            text.insert(static_cast<size_t>(caret), 1, unit);
            ++caret;
            RemeasureNewest();
            break;
        }
    }
    Redraw();
}

// ---- The mouse ----

const ChatLine* ChatTextBox::LineAt(int px, int py) const {
    if (px < 0 || px >= width) return nullptr;
    // Lines are stacked upward from the newest. With its bottom at 100 and rows of 20, y 65 misses
    // 80 to 99 and hits 60 to 79. The returned pointer holds only until the lines change.
    int32_t bottom = NewestBottom();
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        const int32_t top = bottom - it->height;
        // A line cut off by the top edge cannot be picked, though `Redraw` still shows its visible
        // part; lines further up lie outside altogether.
        if (top < 0) return nullptr;
        if (top < height && py >= top && py < bottom) return &*it;
        bottom = top;
    }
    return nullptr;
}

void ChatTextBox::OnLeftDown(int px, int py) {
    // A press on a line is kept from the parent, so picking a row does not start dragging the
    // window.
    if (selectable && LineAt(px, py) != nullptr) return;
    ChatControl::OnLeftDown(px, py);
}

void ChatTextBox::OnLeftUp(int px, int py) {
    if (!selectable) {
        ChatControl::OnLeftUp(px, py);
        return;
    }
    ReleaseCaptureIfGump(this);
    // The release decides the pick, wherever the press began; off the lines nothing is picked.
    const ChatLine* line = LineAt(px, py);
    if (line == nullptr) return;
    // Copied first, because the parent may close the list in response and the line would go with
    // it.
    const CWideString text(line->text.c_str());
    if (ChatControl* owner = ParentControl()) owner->OnLinePicked(text, this);
}

void ChatTextBox::OnMouseOver(int px, int py) {
    // Redraws only when the position changed, so a mouse at rest costs no drawing.
    if (selectable && (!mouseInside_ || px != mouseX_ || py != mouseY_)) {
        mouseInside_ = true;
        mouseX_ = px;
        mouseY_ = py;
        Redraw();
    }
    if (!selectable || LineAt(px, py) == nullptr) ChatControl::OnMouseOver(px, py);
}

void ChatTextBox::OnMouseMove(int px, int py) {
    if (selectable) {
        // A move can arrive with a position outside the box; the highlight then has to go.
        mouseInside_ = px >= 0 && py >= 0 && px < width && py < height;
        mouseX_ = px;
        mouseY_ = py;
        Redraw();
    }
    if (!selectable || LineAt(px, py) == nullptr) ChatControl::OnMouseMove(px, py);
}

void ChatTextBox::OnMouseLeave() {
    CGump::OnMouseLeave();
    if (!selectable) return;
    mouseInside_ = false;
    Redraw();
}

// ---- Drawing ----

void ChatTextBox::Redraw() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    // The row arithmetic below relies on the surface having the box's size.
    if (surface.width != width || surface.height != height) return;
    uint16_t* const pixels = surface.Pixels();
    const int pitch = surface.width;
    // 1. The background: a colour, or an art repeated (colour 0 when the art does not exist).
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    // Zero and up is a 15-bit colour, below zero a negated art number: -2700 tiles art 2700. The
    // lowest value has no positive counterpart in 32 bits, so it is left out and keeps the zero
    // fill.
    if (background >= 0) {
        std::fill(surface.pixels.begin(), surface.pixels.end(), ToScreenColour(static_cast<uint16_t>(background)));
    } else if (background != std::numeric_limits<int32_t>::min()) {
        TileArtOverSurface(-background, surface);
    }
    ChatTextFontScope font;
    // 2. The lines from the newest upward, 2 pixels in from the sides.
    const GumpRect clip{kMargin, 0, std::max(width - kMargin, kMargin), height};
    const int32_t wrapWidth = WrapWidth();
    int32_t bottom = NewestBottom();
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        const int32_t top = bottom - it->height;
        // Lines scrolled out below are not drawn, but their heights still count towards the
        // position of those above.
        if (top < height) {
            const uint16_t colour = ToScreenColour(it->colour);
            const uint16_t second = ToScreenColour(it->secondColour);
            if (wrap) {
                DrawUnicodeTextWrappedSelected(pixels, wrapWidth, pitch, it->text.c_str(), kMargin, top, colour, clip,
                                               second, it->rangeFirst, it->rangeLast);
            } else {
                DrawUnicodeTextSelected(pixels, pitch, it->text.c_str(), kMargin, top, colour, clip, second,
                                        it->rangeFirst, it->rangeLast);
            }
        }
        // Tested after drawing, so a line partly above the top edge still shows its lower part
        // before the loop ends.
        if (top < 0) break;
        bottom = top;
    }
    // 3. The caret in the newest line, when that line shows.
    if (caret >= 0 && !lines_.empty()) {
        const ChatLine& newest = lines_.back();
        const int32_t newestBottom = NewestBottom();
        const int32_t newestTop = newestBottom - newest.height;
        if (newestTop < height && newestBottom > 0) {
            int cx = 0;
            int cy = 0;
            const int32_t index = std::min(caret, Length(newest.text));
            if (wrap) {
                // In wrapped text the caret may sit on a later row, so both offsets are needed; a
                // single row needs only the width of the text before the caret, and `cy` stays 0.
                GetUnicodeTextCaretPos(index, newest.text.c_str(), wrapWidth, &cx, &cy);
            } else {
                cx = GetUnicodeTextWidthN(index, newest.text.c_str());
            }
            DrawUnicodeText(pixels, pitch, kCaret, kMargin + cx, newestTop + cy, ToScreenColour(kCaretColour), clip);
        }
    }
    // 4. The line under the mouse, inverted.
    const ChatLine* hovered = selectable && mouseInside_ ? LineAt(mouseX_, mouseY_) : nullptr;
    // Done last, so text and background are inverted together over the full width. Each redraw
    // starts from a fresh background, so an earlier inversion is never flipped back.
    if (hovered != nullptr) {
        int32_t lineBottom = NewestBottom();
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
            const int32_t top = lineBottom - it->height;
            if (&*it == hovered) {
                // A 15-bit pixel leaves its top bit clear: black 0x0000 inverts to 0x7FFF. The 565
                // format uses all 16 bits.
                const uint16_t mask = g_use565 ? 0xFFFF : 0x7FFF;
                // The line may reach below the box, so its rows are cut to the surface.
                for (int32_t row = std::max(top, 0); row < std::min(lineBottom, height); ++row) {
                    uint16_t* p = pixels + static_cast<ptrdiff_t>(row) * pitch;
                    for (int32_t column = 0; column < width; ++column) p[column] = static_cast<uint16_t>(~p[column] & mask);
                }
                break;
            }
            lineBottom = top;
        }
    }
}
