// HTMLBox: the control that shows an HTML layout (gumps/html_layout.h) - framed, scrollable, optionally a
// plain-text editor over the layout's first run, with links that fetch messenger pages, open the browser,
// show help topics or scroll to anchors. Server HTML elements, tooltips, the property window, message
// boxes, the help, page and mail windows and the GM page box use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/wide_string.h"
#include "gumps/chat_control.h"
#include "gumps/html_layout.h"
#include "render/gump_rect.h"

class ChatScrollBar;

// The box owns its layout and its scroll bar (a child, none with kHtmlNoScrollBar). Its flag word is the
// layout's (kHtml* in gumps/html_layout.h). Editing works on the first run only; the caret and the
// selection end are character indexes there (-1: none). Main thread only.
class HTMLBox : public ChatControl {
public:
    static constexpr int32_t kFrameArts = 3500;       ///< the nine frame pieces, top-left first
    static constexpr int32_t kSmallFrameArts = 3000;  ///< with kHtmlSmallFrame or kHtmlSingleLine
    static constexpr int32_t kScrollBarWidthArt = 252;
    static constexpr int32_t kWheelStep = 10;
    static constexpr int32_t kArrowStep = 18;
    static constexpr int32_t kMinResize = 30;
    static constexpr int32_t kSingleLineLimit = 100;
    static constexpr int32_t kTextLimit = 30000;

    /// A 1 x 1 box with its frame arts and (unless kHtmlNoScrollBar) its scroll bar; attached under the
    /// parent when `attach` is set. `notify` is the command id a click tells the parent (kHtmlNotifyParent).
    HTMLBox(CGump* parentGump, int32_t notify, uint32_t boxFlags, int32_t tabToParentFlag, bool attach);
    ~HTMLBox() override;

    /// Replaces the layout by one of the text in the 555 colour; scroll to the top; repaint.
    void SetText(const char16_t* newText, int32_t colour);
    /// Moves and sizes the box (a new surface), places the text area and the scroll bar, repaints.
    void SetRect(int32_t bx, int32_t by, int32_t w, int32_t h);
    /// Repaints the surface: frame, text, scroll bar thumb, inversion.
    void Refresh();
    /// Scrolls to y held to 0..`contentHeight`.
    void SetScroll(int32_t y);
    // The client never calls it: every box starts editing with a click.
    /// Empties a prompt text, puts the caret at 0 and takes the keyboard focus.
    void BeginEdit();

    // ---- Editing the first run ----
    /// Inserts at the caret; refused when read-only, without a caret or over the size limits.
    void Insert(const char16_t* insertText);
    void InsertChar(char16_t character);
    /// Removes the character at the caret.
    void DeleteForward();
    /// Removes the selection; with `copy` it goes to the clipboard first.
    void DeleteSelection(bool copy);
    /// Scrolls so that the caret's line shows.
    void EnsureCaretVisible();
    /// The first run's text (empty without runs).
    std::u16string EditText() const;

    // ---- CGump and ChatControl operations ----
    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// With `gmPage` set, the GM tools' pop-up menu (`GmPagePopupMenu`).
    void OnRightDown(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnKey(uint32_t code) override;
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;

    int32_t notifyId = 0;
    int32_t tabToParent = 0;
    uint8_t inverted = 0;
    /// The text is a prompt that the first edit empties.
    uint8_t placeholder = 1;
    uint8_t movable = 0;
    uint8_t resizable = 0;
    uint8_t resizing = 0;
    uint8_t moving = 0;
    /// The GM page box: a right click opens the GM tools' menu.
    uint8_t gmPage = 0;
    int32_t pressX = 0;
    int32_t pressY = 0;
    /// How far the content can scroll: drawn height minus the visible height, at least 0.
    int32_t contentHeight = 0;
    int32_t scrollY = 0;
    int32_t caret = -1;
    int32_t selectionEnd = -1;
    int32_t frameArts[9] = {};
    uint32_t flags = 0;
    GumpRect textRect{};
    std::unique_ptr<HtmlLayout> layout;
    ChatScrollBar* scrollBar = nullptr;
    /// The text and colour of the last `SetText`, as given.
    CWideString text;
    int32_t textColour = 0;
};

/// Inverts every pixel of the rectangle (within the surface): drawn ones become their inverse in the pixel
/// format's white, transparent ones the darkest black (1). A selected row or text shows so.
void InvertHtmlArea(GumpSurface& surface, const GumpRect& area);
/// Shift is held without Ctrl or Alt: the boxes' and the mail lists' extending click or key.
bool HtmlShiftAlone();

/// The message boxes' HTML view: a box under the parent with the flags, the text in dark ink and the rectangle.
CGump* CreateHTMLBox(CGump* parent, uint32_t flags, const char16_t* text, const GumpRect& rect);

/// A text shown as it is in an HTML box: a backslash goes before every "<" and every backslash, so no
/// part of it is read as a tag.
std::u16string EscapeHtmlText(const char16_t* text);

// Serves tests: lets a test read the private clipboard of the HTML boxes (program lifetime).
const std::u16string& HtmlClipboardText();

// Where the window that owns a movable box puts it: updated after a move and after a resize (program
// lifetime; 10, 10 and 300 x 170 at start).
extern int32_t g_htmlBoxX;
extern int32_t g_htmlBoxY;
extern int32_t g_htmlBoxWidth;
extern int32_t g_htmlBoxHeight;
