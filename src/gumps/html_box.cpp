// The HTML box: frame, scroll bar, links, editing.
#include "gumps/html_box.h"

#include "gumps/chat_scroll_bar.h"
#include "gumps/pending_gumps.h"

int32_t g_htmlBoxX = 10;
int32_t g_htmlBoxY = 10;
int32_t g_htmlBoxWidth = 300;
int32_t g_htmlBoxHeight = 170;

HTMLBox::HTMLBox(CGump* parentGump, int32_t notify, uint32_t boxFlags, int32_t tabToParentFlag, bool attach)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), notifyId(notify), tabToParent(tabToParentFlag), flags(boxFlags) {
    MakeSurface(0, 1, 1);
    if (attach && parentGump != nullptr) Attach(this, parentGump);
}
HTMLBox::~HTMLBox() = default;
void HTMLBox::SetText(const char16_t* newText, int32_t colour) {
    text = newText != nullptr ? newText : u"";
    textColour = colour;
    layout = std::make_unique<HtmlLayout>(text.c_str(), flags, colour);
}
void HTMLBox::SetRect(int32_t bx, int32_t by, int32_t w, int32_t h) {
    x = restoreX = bx;
    y = restoreY = by;
    width = w;
    height = h;
    stride = GumpStride(width);
    MakeSurface(0, width, height);
}
void HTMLBox::Refresh() {}
void HTMLBox::SetScroll(int32_t y) { scrollY = y; }
void HTMLBox::BeginEdit() {}
void HTMLBox::Insert(const char16_t*) {}
void HTMLBox::InsertChar(char16_t) {}
void HTMLBox::DeleteForward() {}
void HTMLBox::DeleteSelection(bool) {}
void HTMLBox::EnsureCaretVisible() {}
std::u16string HTMLBox::EditText() const { return layout && !layout->runs.empty() ? layout->runs[0].text : u""; }
void HTMLBox::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }
void HTMLBox::OnLeftDown(int px, int py) { ChatControl::OnLeftDown(px, py); }
void HTMLBox::OnLeftUp(int px, int py) { ChatControl::OnLeftUp(px, py); }
void HTMLBox::OnRightDown(int px, int py) {
    if (gmPage) GmPagePopupMenu(this, px, py);
}
void HTMLBox::OnWheel(int, int, int) {}
void HTMLBox::OnMouseOver(int px, int py) { ChatControl::OnMouseOver(px, py); }
void HTMLBox::OnMouseMove(int px, int py) { ChatControl::OnMouseMove(px, py); }
void HTMLBox::OnKey(uint32_t) {}
void HTMLBox::OnBarThumbMoved(int, int, ChatScrollBar*) {}
void HTMLBox::OnBarArrow(int, ChatScrollBar*) {}

CGump* CreateHTMLBox(CGump* parent, uint32_t flags, const char16_t* text, const GumpRect& rect) {
    auto* box = new HTMLBox(parent, 0, flags, 0, true);
    box->SetText(text, 0x7FFF);
    box->SetRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return box;
}
std::u16string EscapeHtmlText(const char16_t* text) {
    std::u16string out;
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) {
        if (*p == u'<' || *p == u'\\') out += u'\\';
        out += *p;
    }
    return out;
}
namespace {
std::u16string g_clipboard;
}
const std::u16string& HtmlClipboardText() { return g_clipboard; }
void SetHtmlClipboardText(const std::u16string& clip) { g_clipboard = clip; }
