// The plain help text window and the one open window's calls.
#include "gumps/help_gump.h"

#include <algorithm>

#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/mouse_input.h"
#include "render/text/gump_art.h"

// Builds a help window from four border strips, a scroll bar and a wrapping text box, and keeps
// track of the current one. The constructor registers the window in `g_helpGump` and the
// destructor takes it out again; opening a new one deletes the old one first. The text box and the
// scroll bar meet through the window: `OnContentChanged` moves the thumb, while `OnBarThumbMoved`
// and `OnBarArrow` scroll the text. Work on the text runs inside a `HelpFontScope`, so that it is
// measured in the help font.
int32_t HelpTextColour = 0x7FFF;
int32_t HelpTextBackground = 0;
bool HelpGumpRememberPosition = false;
int32_t HelpGumpRememberedX = 0;
int32_t HelpGumpRememberedY = 0;

namespace {

// World session: the open help window.
HelpGump* g_helpGump = nullptr;

/// The text box works in the help font for as long as the window changes it.
class HelpFontScope {
public:
    // The earlier value is saved rather than assumed false, because scopes nest: the constructor
    // holds one while `SetText` opens another, and the inner one must leave the flag on.
    HelpFontScope() : saved_(ChatTextUsesHelpFont) { ChatTextUsesHelpFont = true; }
    ~HelpFontScope() { ChatTextUsesHelpFont = saved_; }
    HelpFontScope(const HelpFontScope&) = delete;
    HelpFontScope& operator=(const HelpFontScope&) = delete;

private:
    bool saved_;
};

constexpr int32_t kTextLinesKept = 16;

}  // namespace

HelpGump::HelpGump(int32_t bx, int32_t by, int32_t w, int32_t h, const char16_t* text)
    : ChatControl(HelpGumpRememberPosition ? HelpGumpRememberedX : bx,
                  HelpGumpRememberPosition ? HelpGumpRememberedY : by, 0, nullptr, 0, w, h) {
    kindName = "help gump";
    HelpFontScope font;
    const int32_t edge = GumpArtHeight(kEdgeArt);
    const int32_t side = GumpArtWidth(kSideArt);
    const int32_t bar = GumpArtWidth(kScrollBarArt);
    for (ChatBorder*& border : borders) border = new ChatBorder(this);
    // 1.-2. The borders: above and below as wide as the window, beside between them.
    borders[0]->BuildTiledStrip(false, kEdgeArt, 0, 0, width);
    borders[1]->BuildTiledStrip(false, kEdgeArt, 0, height - edge, width);
    borders[2]->BuildTiledStrip(true, kSideArt, 0, edge, height - 2 * edge);
    borders[3]->BuildTiledStrip(true, kSideArt, width - side, edge, height - 2 * edge);
    // 3. The scroll bar on the left.
    scrollBar = new ChatScrollBar(this);
    scrollBar->SetBounds(side, edge, height - 2 * edge);
    // 4. The wrapped text right of it, scrolled to the top.
    textBox = new ChatTextBox(this, true, false, kTextLinesKept, 0, HelpTextBackground);
    // With a side art 8 wide, a bar 16 wide and a window of 300, the text starts at 24 and is 300
    // - 16 - 16 = 268 wide, which ends at the right border.
    textBox->SetBounds(side + bar, edge, width - 2 * side - bar, height - 2 * edge);
    SetText(text);
    CGump::Attach(this, nullptr);
    g_helpGump = this;
}

// The capture goes first, so that the mouse input keeps no pointer to a deleted window. The global
// is cleared only if it still names this window, as a later one may have taken its place.
HelpGump::~HelpGump() {
    ReleaseCaptureIfGump(this);
    if (g_helpGump == this) g_helpGump = nullptr;
}

// A null text still adds one empty line. The scroll offset is set last, after the new line is in.
void HelpGump::SetText(const char16_t* text) {
    HelpFontScope font;
    textBox->Clear();
    const auto colour = static_cast<uint16_t>(HelpTextColour);
    textBox->AddLine(text != nullptr ? text : u"", colour, colour, -1, -1, nullptr);
    textBox->SetScrollOffset(0);
}

void HelpGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    // Drawing runs from the last child to the first and hit testing the other way, so the child
    // drawn on top is asked first. An invalid child ends the walk, since its links cannot be
    // followed.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!IsValidObject(child)) break;
        if (child->visible != 0) child->Draw(clip);
    }
}

bool HelpGump::HitTest(int px, int py) {
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (!IsValidObject(child)) break;
        if (child->visible != 0 && child->HitTest(px - child->x, py - child->y)) return true;
    }
    return false;
}

void HelpGump::OnLeftDown(int px, int py) {
    dragging = 1;
    grabX = px;
    grabY = py;
}

void HelpGump::OnLeftUp(int, int) {
    dragging = 0;
    ReleaseCaptureIfGump(this);
}

void HelpGump::OnRightUp(int, int) {}

void HelpGump::OnMouseMove(int px, int py) {
    // The grab point stays fixed, because the pointer position is relative to the window and the
    // window follows it.
    if (dragging != 0) MoveClamped(this, px - grabX, py - grabY, true, nullptr, true);
    HelpGumpRememberedX = x;
    HelpGumpRememberedY = y;
}

void HelpGump::OnContentChanged(int position, int range, int) {
    if (scrollBar != nullptr && IsValidObject(scrollBar)) scrollBar->SetThumbPosition(position, range);
}

void HelpGump::OnBarThumbMoved(int value, int range, ChatScrollBar*) {
    HelpFontScope font;
    if (textBox != nullptr && IsValidObject(textBox)) textBox->ScrollToThumb(value, range);
}

void HelpGump::OnBarArrow(int direction, ChatScrollBar*) {
    HelpFontScope font;
    if (textBox != nullptr && IsValidObject(textBox)) textBox->ScrollByLine(direction);
}

bool IsHelpGumpOpen() { return g_helpGump != nullptr && IsValidObject(g_helpGump); }

void CloseHelpGump() {
    if (IsHelpGumpOpen()) delete g_helpGump;
    // The destructor has already cleared the pointer after a delete; this covers one that was no
    // longer valid and so was not deleted.
    g_helpGump = nullptr;
}

void OpenHelpGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text) {
    CloseHelpGump();
    // The result needs no variable: the constructor attaches and registers the window.
    new HelpGump(x, y, width, height, text);
}

HelpGump* CurrentHelpGump() { return IsHelpGumpOpen() ? g_helpGump : nullptr; }
