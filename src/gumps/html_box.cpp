// The HTML box: its frame and scroll bar, the text drawn through the layout, the mouse (move, resize, links,
// selection), the keys and the editing of the first run, the private clipboard.
#include "gumps/html_box.h"

#include <algorithm>

#include "base/wide_text.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/messenger_protocol.h"
#include "net/target_cursor.h"
#include "render/colors.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/back_buffer.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_boundary.h"
#include "gumps/key_codes.h"

// Shows laid-out HTML text in a box that can scroll, move, resize and be edited. `SetText` makes
// the layout and `SetRect` the surface and text rectangle; both end in `Refresh`, which redraws
// the whole surface, while `Draw` only copies it to the screen and draws the children. Editing
// changes the text of the layout's first run, with `caret` and `selectionEnd` as indexes into it;
// -1 in both ends the editing. Wheel, scroll bar, links and caret all scroll through `SetScroll`.
// Finished moves and resizes leave their values in these globals.
int32_t g_htmlBoxX = 10;
int32_t g_htmlBoxY = 10;
int32_t g_htmlBoxWidth = 300;
int32_t g_htmlBoxHeight = 170;

namespace {

// Key codes: the virtual keys come as 0xE000 + key.
constexpr uint32_t kVirtualControl = 0x11;
constexpr uint32_t kVirtualAlt = 0x12;

/// What the message boxes' and the start page's HTML views are drawn in: dark ink, which reads on the
/// parchment of a frame and on the message boxes' panels alike.
constexpr int32_t kMessageBoxTextColour = 1;

// One string serves all boxes, so text cut in one can be inserted in another. `DeleteSelection`
// fills it when asked to copy.
std::u16string& Clipboard() {
    static std::u16string clip;
    return clip;
}

int ScrollBarWidth(const HTMLBox& box) { return box.scrollBar != nullptr ? GumpArtWidth(HTMLBox::kScrollBarWidthArt) : 0; }

// The right and bottom edges are outside, so two adjoining rectangles share no pixel.
bool Inside(const GumpRect& r, int px, int py) { return px >= r.left && px < r.right && py >= r.top && py < r.bottom; }

}  // namespace

// The rectangle is cut to the surface. Inverting twice does not restore a zero pixel (0 becomes 1,
// then 0x7FFE in 15-bit colour), so `Refresh` applies this once, to freshly drawn pixels.
void InvertHtmlArea(GumpSurface& surface, const GumpRect& r) {
    const uint16_t white = g_use565 ? 0xFFFF : 0x7FFF;
    for (int py = std::max(r.top, 0); py < std::min<int>(r.bottom, surface.height); ++py) {
        for (int px = std::max(r.left, 0); px < std::min<int>(r.right, surface.width); ++px) {
            uint16_t& v = surface.Pixels()[static_cast<ptrdiff_t>(py) * surface.width + px];
            v = v == 0 ? uint16_t{1} : static_cast<uint16_t>(~v & white);
        }
    }
}

// Shift together with Control or Alt does not count, so `OnKey` treats such a combination as if
// Shift were up.
bool HtmlShiftAlone() {
    const GumpBoundary& b = GetGumpBoundary();
    return b.isShiftDown() && !b.isKeyDown(kVirtualControl) && !b.isKeyDown(kVirtualAlt);
}

// The box starts with a 1 x 1 surface and gets its real size from `SetRect`. It is attached only
// when asked to be and when there is a parent.
HTMLBox::HTMLBox(CGump* parentGump, int32_t notify, uint32_t boxFlags, int32_t tabToParentFlag, bool attach)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), notifyId(notify), tabToParent(tabToParentFlag), flags(boxFlags) {
    kindName = "HTMLBox";
    MakeSurface(0, 1, 1);
    // The frame is nine arts with consecutive numbers. `SetRect` takes the left thickness from
    // index 3 and the top thickness from index 1.
    const int32_t base = (flags & (kHtmlSmallFrame | kHtmlSingleLine)) != 0 ? kSmallFrameArts : kFrameArts;
    for (int i = 0; i < 9; ++i) frameArts[i] = base + i;
    if ((flags & kHtmlNoScrollBar) == 0) scrollBar = new ChatScrollBar(this);
    if (attach && parentGump != nullptr) Attach(this, parentGump);
}

// The scroll bar is a child: the base destroys it with the other children.
HTMLBox::~HTMLBox() = default;

// The caret is not reset here and may lie past the end of the new text, which is why `Insert`
// clamps it and the delete methods test it against the length.
void HTMLBox::SetText(const char16_t* newText, int32_t colour) {
    text = newText != nullptr ? newText : u"";
    textColour = colour;
    layout = std::make_unique<HtmlLayout>(text.c_str(), flags, colour);
    // This value holds only until `Refresh` has drawn the layout and measured it.
    contentHeight = 100;
    scrollY = 0;
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(0, contentHeight);
    Refresh();
}

void HTMLBox::SetRect(int32_t bx, int32_t by, int32_t w, int32_t h) {
    x = restoreX = bx;
    y = restoreY = by;
    width = std::max(w, 0);
    height = std::max(h, 0);
    stride = GumpStride(width);
    MakeSurface(0, width, height);
    const bool framed = (flags & kHtmlNoFrame) == 0;
    const int left = framed ? GumpArtWidth(frameArts[3]) : 0;
    const int top = framed ? GumpArtHeight(frameArts[1]) : 0;
    // The right and bottom margins reuse the left and top thickness.
    textRect = GumpRect{left, top, width - left, height - top};
    if (scrollBar != nullptr) {
        // Example: width 300, left 10 and a bar of 16 give a text right edge of 290 - 16 = 274.
        // The bar then starts at 274 + 10 = 284 and ends at 300, beside a frame that `Refresh`
        // draws 284 wide.
        textRect.right -= GumpArtWidth(kScrollBarWidthArt);
        if (textRect.bottom - textRect.top > 0) scrollBar->SetBounds(textRect.right + left, 0, height);
    }
    Refresh();
}

void HTMLBox::Refresh() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // Everything is cleared first, since the frame and the text need not cover each pixel that the
    // last drawing set.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    // 1. The frame, beside the scroll bar.
    if ((flags & kHtmlNoFrame) == 0) DrawArtToSurface(this, 0, 0, width - ScrollBarWidth(*this), height, frameArts, false, 0, 0);
    // 2. The text.
    if (layout) {
        const int drawn = layout->Draw(surface.Pixels(), surface.width, surface.height, textRect, scrollY, caret,
                                       selectionEnd, (flags & kHtmlNoFrame) != 0);
        // Despite its name this is the largest scroll offset, not the text's height: 400 drawn
        // into a rectangle from 8 to 162 leaves 246, and a text that fits leaves 0.
        contentHeight = std::max(0, drawn + textRect.top - textRect.bottom);
    }
    // 3. The thumb.
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(scrollY, contentHeight);
    // 4. A selected row of a list.
    if (inverted != 0) InvertHtmlArea(surface, textRect);
}

// The limit is the one the last `Refresh` measured, so after an edit the box must be refreshed
// before it is scrolled to new text.
void HTMLBox::SetScroll(int32_t newY) {
    scrollY = std::clamp(newY, 0, std::max(contentHeight, 0));
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(scrollY, contentHeight);
    Refresh();
}

void HTMLBox::BeginEdit() {
    // The placeholder is shown text, not input, and is dropped once, when editing begins.
    if (placeholder != 0) {
        placeholder = 0;
        if (layout && !layout->runs.empty()) layout->runs[0].text.clear();
    }
    caret = selectionEnd = 0;
    Refresh();
    // The gump that had the focus is committed before this box takes it over.
    CommitFocusGump();
    SetFocusGump(this);
}

// ---- Editing ----

std::u16string HTMLBox::EditText() const {
    return layout && !layout->runs.empty() ? layout->runs[0].text : std::u16string();
}

// A negative caret means that nothing is being edited, and the call does nothing.
void HTMLBox::Insert(const char16_t* insertText) {
    if (!layout || (flags & kHtmlReadOnly) != 0 || caret < 0 || insertText == nullptr) return;
    // An editable box whose text was empty gets its first run here, so that it can be typed into.
    if (layout->runs.empty()) layout->runs.push_back(HtmlRun{});
    std::u16string& runText = layout->runs[0].text;
    const int32_t limit = (flags & kHtmlSingleLine) != 0 ? kSingleLineLimit : kTextLimit;
    const auto length = static_cast<int32_t>(runText.size());
    // The test lets a text of exactly `limit` characters take one more, so the longest text has
    // limit + 1.
    if (length > limit) return;
    // A paste is cut where the text would pass the limit, as typing it would be.
    std::u16string added(insertText);
    // At least one character fits here. With a limit of 100 and 98 characters present, a paste of
    // 10 is cut to 3.
    added.resize(std::min<size_t>(added.size(), static_cast<size_t>(limit + 1 - length)));
    caret = std::min(caret, length);
    runText.insert(static_cast<size_t>(caret), added);
    caret += static_cast<int32_t>(added.size());
    selectionEnd = caret;
}

// The second element ends the string, so character 0 inserts nothing.
void HTMLBox::InsertChar(char16_t character) {
    const char16_t one[2] = {character, 0};
    Insert(one);
}

// The caret stays, and at the end of the text nothing happens. Backspace in `OnKey` uses this
// after stepping the caret back.
void HTMLBox::DeleteForward() {
    if (!layout || layout->runs.empty() || (flags & kHtmlReadOnly) != 0 || caret < 0) return;
    std::u16string& runText = layout->runs[0].text;
    if (caret < static_cast<int32_t>(runText.size())) runText.erase(static_cast<size_t>(caret), 1);
}

// Either end may be the lower one: caret 7 and `selectionEnd` 3 remove characters 3 to 6 and leave
// both at 3. The copy is taken before the erase. Read-only boxes are turned away by `OnKey` before
// it calls this.
void HTMLBox::DeleteSelection(bool copy) {
    if (!layout || layout->runs.empty() || caret == selectionEnd || caret < 0 || selectionEnd < 0) return;
    std::u16string& runText = layout->runs[0].text;
    const auto length = static_cast<int32_t>(runText.size());
    if (caret > length || selectionEnd > length) return;
    const int32_t low = std::min(caret, selectionEnd);
    const int32_t high = std::max(caret, selectionEnd);
    caret = selectionEnd = low;
    if (copy) Clipboard() = runText.substr(static_cast<size_t>(low), static_cast<size_t>(high - low));
    runText.erase(static_cast<size_t>(low), static_cast<size_t>(high - low));
}

// The caret position is asked for with the present scroll offset, so it can be compared with the
// text rectangle. The view moves by just the missing distance: a bottom of 170 against a rectangle
// ending at 162 scrolls 8 down.
void HTMLBox::EnsureCaretVisible() {
    if (!layout) return;
    int cx = 0;
    int cy = 0;
    if (!layout->CaretPosition(caret, &cx, &cy, textRect, scrollY)) return;
    const int top = textRect.top + layout->topMargin;
    const int bottom = cy + layout->bottomMargin + HtmlLayout::kLineHeight;
    if (cy < top) {
        SetScroll(scrollY - (top - cy));
    } else if (bottom > textRect.bottom) {
        SetScroll(scrollY + (bottom - textRect.bottom));
    }
}

// ---- Drawing ----

void HTMLBox::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    uint16_t* const bits = GetGumpDrawBits();
    GumpSurface* surface = CurrentSurface();
    int left = 0;
    int top = 0;
    LocalToScreen(this, left, top);
    // The size is held to the surface's own, so the copy cannot read past it; without a surface
    // the rectangle is empty.
    const GumpRect rect{left, top, left + std::min(width, surface != nullptr ? surface->width : 0),
                        top + std::min(height, surface != nullptr ? surface->height : 0)};
    const GumpRect part{std::max({rect.left, clip.left, 0}), std::max({rect.top, clip.top, 0}),
                        std::min({rect.right, clip.right, GetScreenWidth()}),
                        std::min({rect.bottom, clip.bottom, GetScreenHeight()})};
    if (bits != nullptr && surface != nullptr && !part.IsEmpty()) {
        const int pitch = GetScreenWidth();
        // The source starts where the cut rectangle does: a box at left -20 is copied from its
        // column 20 to screen column 0.
        BlitRows16(part.bottom - part.top, part.right - part.left, bits + static_cast<ptrdiff_t>(part.top) * pitch + part.left,
                   surface->Pixels() + static_cast<ptrdiff_t>(part.top - rect.top) * surface->width + (part.left - rect.left),
                   pitch, surface->width);
    }
    // The children come after the box's own pixels, so the scroll bar lies on top.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!IsValidObject(child)) break;
        child->Draw(clip);
    }
}

// ---- Mouse ----

void HTMLBox::OnLeftDown(int px, int py) {
    // The press point is relative to the box. Moving and resizing measure from it.
    pressX = px;
    pressY = py;
    // The order of the tests decides what a press means: resizing with Shift comes first, and a
    // movable box starts a move before its text could take the caret.
    if (resizable != 0 && GetGumpBoundary().isShiftDown()) {
        resizing = 1;
        return;
    }
    // A target cursor aimed through the box goes to the player the GM page names.
    if (IsTargetCursorActive() && GetTargetCursorAnswer() != nullptr) {
        const uint32_t serial = GetHelpQueueSelectedSerial();
        // Both values count as no selected player.
        if (serial != 0xFFFFFFFFu && serial != 0) {
            if (CObj* object = FindObjBySerial(serial)) GetTargetCursorAnswer()(object);
        }
    }
    if (movable != 0) {
        moving = 1;
        return;
    }
    if ((flags & kHtmlReadOnly) == 0 && layout && Inside(textRect, px, py)) {
        if (placeholder != 0) {
            placeholder = 0;
            if (!layout->runs.empty()) layout->runs[0].text.clear();
        }
        // The placeholder must be gone before this hit test, because the index has to fit the
        // emptied text.
        caret = selectionEnd = layout->HitTest(px, py, textRect, scrollY);
        Refresh();
        CommitFocusGump();
        SetFocusGump(this);
    }
    // The parent's command handler may delete this box, so the handle is taken before the call and
    // asked before the base class is reached.
    const GumpHandle self(this);
    if ((flags & kHtmlNotifyParent) != 0 && parent != nullptr && Inside(textRect, px, py)) {
        parent->commandId = notifyId;
        parent->OnCommand(notifyId);
        if (!self) return;
    }
    ChatControl::OnLeftDown(px, py);
}

void HTMLBox::OnMouseMove(int px, int py) {
    if (GetMouseCaptureGump() == this) {
        const bool shift = GetGumpBoundary().isShiftDown();
        // Pressing or releasing Shift during a drag switches between resizing and moving without a
        // new press.
        if (resizing != 0 && !shift) {
            resizing = 0;
            moving = 1;
        } else if (moving != 0 && shift && resizable != 0) {
            moving = 0;
            resizing = 1;
        }
        if (moving != 0) {
            // The press point is left alone here because the box travels with the pointer.
            MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
            return;
        }
        if (resizing != 0) {
            const int w = width + px - pressX;
            const int h = height + py - pressY;
            // While resizing the origin stays, so the press point must advance: width 300, pressed
            // at 290 and now at 300 gives 310, and the next step counts from 300. A step below the
            // minimum is dropped with the press point unchanged, so the edge waits until the
            // pointer is back.
            if (w >= kMinResize && h >= kMinResize) {
                SetRect(x, y, w, h);
                pressX = px;
                pressY = py;
                g_htmlBoxWidth = w;
                g_htmlBoxHeight = h;
            }
            return;
        }
        // Only `selectionEnd` follows the pointer; the caret stays as the fixed end of the
        // selection. The box is redrawn only when the index changes.
        if ((flags & kHtmlReadOnly) == 0 && layout && caret >= 0 && Inside(textRect, px, py)) {
            const int at = layout->HitTest(px, py, textRect, scrollY);
            if (at >= 0 && at != selectionEnd) {
                selectionEnd = at;
                Refresh();
            }
        }
    }
    ChatControl::OnMouseMove(px, py);
}

void HTMLBox::OnLeftUp(int px, int py) {
    ReleaseCaptureIfGump(this);
    if (moving != 0) {
        g_htmlBoxX = x;
        g_htmlBoxY = y;
    }
    // Read before the flags are cleared: a release that ends a move or resize must not follow a
    // link under the pointer.
    const bool dragged = moving != 0 || resizing != 0;
    moving = resizing = 0;
    if (!dragged && layout && (flags & (kHtmlPlainText | kHtmlNoLinks)) == 0) {
        const GumpHandle self(this);
        std::u16string href;
        // A help link may replace this box's text or close its window: nothing of the box is touched
        // until it is known to live.
        const int result = layout->LinkAt(px, py, &href);
        if (!self) return;
        // An address means a link to follow: result 1 sends it as a messenger command, other
        // results open the browser. Without an address, a result of 0 or more is a scroll offset
        // within this text.
        if (!href.empty()) {
            caret = selectionEnd = -1;
            if (result == 1) {
                SendMessengerCommand(1, href.c_str());
            } else {
                GetGumpBoundary().leaveFullScreen();
                // Only web addresses reach the browser, as UTF-8 and never through a shell.
                GetGumpBoundary().openUrlInBrowser(WideStringToUtf8(href).c_str());
            }
            // Following the link may also have closed the box, so the handle is asked again before
            // the redraw.
            if (!self) return;
            Refresh();
        } else if (result >= 0) {
            SetScroll(result);
        }
    }
    ChatControl::OnLeftUp(px, py);
}

void HTMLBox::OnRightDown(int px, int py) {
    if (gmPage != 0) GmPagePopupMenu(this, px, py);
}

// Positive notches move towards the top, and `SetScroll` holds the result in range.
void HTMLBox::OnWheel(int, int, int notches) { SetScroll(scrollY - kWheelStep * notches); }

// The GM tools give the pointer over the page box nothing of their own: the parent hears it.
void HTMLBox::OnMouseOver(int px, int py) { ChatControl::OnMouseOver(px, py); }

void HTMLBox::OnBarThumbMoved(int value, int range, ChatScrollBar*) {
    // The product is formed in 64 bits so that it cannot overflow. Thumb 50 of 200 with a content
    // height of 246 gives offset 61. A zero range is kept out of the division.
    if (contentHeight > 0 && range > 0) SetScroll(static_cast<int32_t>(int64_t{value} * contentHeight / range));
}

void HTMLBox::OnBarArrow(int direction, ChatScrollBar*) {
    // Zero means up and any other direction down. At either end the offset does not change and the
    // redraw is saved.
    const int32_t next = std::clamp(scrollY + (direction != 0 ? kArrowStep : -kArrowStep), 0, std::max(contentHeight, 0));
    if (next != scrollY) SetScroll(next);
}

// ---- Keys ----

void HTMLBox::OnKey(uint32_t code) {
    // A box without a layout counts as read-only, so the code after the read-only return can use
    // `layout` unchecked.
    const bool readOnly = (flags & kHtmlReadOnly) != 0 || !layout;
    const bool singleLine = (flags & kHtmlSingleLine) != 0;
    // Escape is handled ahead of the read-only test, so it gives up the focus in read-only boxes
    // too.
    if (code == KeyCode::kEscape) {
        CommitFocusGump();
        caret = selectionEnd = -1;
        Refresh();
        return;
    }
    if (readOnly) return;
    const bool shift = HtmlShiftAlone();
    const auto length = static_cast<int32_t>(EditText().size());
    // For the movement keys Shift moves `selectionEnd` alone and keeps the caret as anchor;
    // without it both end at the same index. Cases that change nothing return at once and skip the
    // redraw below.
    switch (code) {
    case KeyCode::kHome:
        selectionEnd = 0;
        if (!shift) caret = 0;
        break;
    case KeyCode::kEnd:
        selectionEnd = length;
        if (!shift) caret = length;
        break;
    case KeyCode::kLeft:
        if (shift) {
            selectionEnd = std::max(selectionEnd - 1, 0);
        } else {
            // Without Shift the step counts from the caret, not from the selection's edge: caret 3
            // with `selectionEnd` 7 puts both at 2.
            if (caret > 0) --caret;
            selectionEnd = caret;
        }
        break;
    case KeyCode::kRight:
        if (shift) {
            selectionEnd = std::min(selectionEnd + 1, length);
        } else {
            if (caret < length) ++caret;
            selectionEnd = caret;
        }
        break;
    case KeyCode::kUp:
    case KeyCode::kDown: {
        if (singleLine) return;
        int cx = 0;
        int cy = 0;
        const int from = shift ? selectionEnd : caret;
        int at = -1;
        if (layout->CaretPosition(from, &cx, &cy, textRect, scrollY)) {
            const int step = code == KeyCode::kUp ? -HtmlLayout::kLineHeight : HtmlLayout::kLineHeight;
            // The index one line away is found by hit testing the same x, one line height up or
            // down. If that gives no valid index, the selection collapses to the caret.
            at = layout->HitTest(cx, cy + step, textRect, scrollY);
        }
        if (at >= 0 && at <= length) {
            selectionEnd = at;
            if (!shift) caret = at;
        } else {
            selectionEnd = caret;
        }
        break;
    }
    case KeyCode::kInsert:
        // Only Shift with Insert pastes, replacing the selection.
        if (!shift) return;
        DeleteSelection(false);
        Insert(Clipboard().c_str());
        break;
    case KeyCode::kDelete:
        if (caret != selectionEnd) {
            // With Shift this is a cut: the removed text goes to the clipboard.
            DeleteSelection(shift);
        } else {
            DeleteForward();
        }
        break;
    case KeyCode::kBackspace:
        if (caret != selectionEnd) {
            DeleteSelection(false);
        } else if (caret > 0) {
            // Both indexes step back first, so the forward delete removes the character that stood
            // before the caret: from 5 in "hello" the caret goes to 4 and the "o" goes.
            selectionEnd = --caret;
            DeleteForward();
        }
        break;
    case KeyCode::kTab:
        if (tabToParent != 0 && parent != nullptr) {
            // The parent takes the key over, and nothing of this box is used afterwards.
            parent->OnTab();
            return;
        }
        DeleteSelection(false);
        Insert(u"    ");
        break;
    case KeyCode::kEnter:
        if (singleLine) return;
        DeleteSelection(false);
        Insert(u"\n");
        break;
    default:
        // Codes 0xE000 to 0xE0FF are virtual keys, so one without a case above types nothing.
        if (code > 0xFFFF || code == 0 || (code >= 0xE000 && code < 0xE100)) return;
        // Tested before the selection is deleted, so that a character the font cannot show does
        // not cost the user the selected text.
        if (!HasUnicodeGlyph(static_cast<char16_t>(code))) return;
        DeleteSelection(false);
        InsertChar(static_cast<char16_t>(code));
        break;
    }
    // The order matters: the redraw measures the new scroll limit, which bounds how far the next
    // call can scroll.
    Refresh();
    EnsureCaretVisible();
}

// ---- Free functions ----

CGump* CreateHTMLBox(CGump* parent, uint32_t flags, const char16_t* text, const GumpRect& rect) {
    // With a null parent the box stays unattached. The text is first laid out on the 1 x 1 surface
    // and drawn again once `SetRect` has given the size.
    auto* box = new HTMLBox(parent, 0, flags, 0, true);
    box->SetText(text, kMessageBoxTextColour);
    box->SetRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return box;
}

// A backslash goes before each "<" and each backslash, so that a<b\c becomes a\<b\\c. A null text
// gives an empty string.
std::u16string EscapeHtmlText(const char16_t* text) {
    std::u16string out;
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) {
        if (*p == u'<' || *p == u'\\') out += u'\\';
        out += *p;
    }
    return out;
}

// The reference is to the live clipboard, so its content changes with the next cut.
const std::u16string& HtmlClipboardText() { return Clipboard(); }
