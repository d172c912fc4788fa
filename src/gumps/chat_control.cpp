// The chat-control base: the text font scope, the notifications' defaults, the mouse handed to the parent,
// the tooltip rule, the focus commit; and the tiled border strip.
#include "gumps/chat_control.h"

#include <algorithm>

#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/panel_drawers.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"

// Gives chat controls their shared defaults and builds the border strip. A font scope swaps the
// global Unicode text settings for the chat's while it lives, then puts the caller's back. Mouse
// events and tooltip requests climb the parent chain, shifted at each step into the parent's
// coordinates, while picked lines climb only through chat controls.
bool ChatTextUsesHelpFont = false;
bool ChatTextUsesGMChatFont = false;

// ---- The text font ----

ChatTextFontScope::ChatTextFontScope()
    : font_(GetUnicodeFont()), spaceWidth_(GetSpaceWidth()), compact_(GetUnicodeTextCompact()) {
    // The help flag wins when both flags are set. GM chat keeps the ordinary chat font and changes
    // only the spacing and the compact setting.
    const int font = ChatTextUsesHelpFont ? kChatHelpFont : ChatFontNumber;
    const int spaceWidth = ChatTextUsesHelpFont     ? kDefaultSpaceWidth
                           : ChatTextUsesGMChatFont ? kGMChatSpaceWidth
                                                    : ChatSpaceWidth;
    const bool compact = ChatTextUsesHelpFont || ChatTextUsesGMChatFont ? false : ChatAntiAlias;
    SetUnicodeFont(font);
    // The width is set only when it changes: an unreasonable one is reported once, not on every pass.
    if (spaceWidth != spaceWidth_) SetSpaceWidth(spaceWidth);
    SetUnicodeTextCompact(compact);
}

ChatTextFontScope::~ChatTextFontScope() {
    SetUnicodeFont(font_);
    // Compared with the width now in force, so a change made inside the scope is undone too.
    if (GetSpaceWidth() != spaceWidth_) SetSpaceWidth(spaceWidth_);
    SetUnicodeTextCompact(compact_);
}

// ---- Notifications ----

ChatControl* ChatControl::ParentControl() const {
    if (parent == nullptr || !IsValidObject(parent)) return nullptr;
    if (!parent->IsChatControl() && !parent->IsGMChatControl()) return nullptr;
    // The cast is unchecked: a class may answer true to either query only if it derives from
    // ChatControl.
    return static_cast<ChatControl*>(parent);
}

void ChatControl::OnLinePicked(const CWideString& text, ChatControl*) {
    // Each step passes itself as the sender, so an ancestor sees its direct child, not the control
    // where the pick began.
    if (ChatControl* owner = ParentControl()) owner->OnLinePicked(text, this);
}
void ChatControl::OnContentChanged(int, int, int) {}
bool ChatControl::OnLineEntered(const CWideString&, ChatTextBox*) { return true; }
void ChatControl::OnBarThumbMoved(int, int, ChatScrollBar*) {}
void ChatControl::OnBarArrow(int, ChatScrollBar*) {}
void ChatControl::OnDialogCancelled(CGump*) {}
void ChatControl::OnDialogCommitted(CGump*, const char16_t*, const char16_t*) {}
void ChatControl::OnEditEnd() {}

// ---- The mouse, handed to the parent ----

void ChatControl::OnLeftDown(int px, int py) {
    // A press at (5, 3) in a control placed at (10, 20) reaches the parent as (15, 23).
    if (parent != nullptr) parent->OnLeftDown(px + x, py + y);
}
void ChatControl::OnLeftUp(int px, int py) {
    if (parent != nullptr) parent->OnLeftUp(px + x, py + y);
}
void ChatControl::OnRightUp(int px, int py) {
    if (parent != nullptr) parent->OnRightUp(px + x, py + y);
}
void ChatControl::OnMouseMove(int px, int py) {
    if (parent != nullptr) parent->OnMouseMove(px + x, py + y);
}
void ChatControl::OnMouseOver(int px, int py) {
    if (parent != nullptr) parent->OnMouseOver(px + x, py + y);
}

CWideString ChatControl::GetTooltipText(int px, int py) {
    if (tooltipId != -1 && tooltipId != kTooltipNotSet) {
        if (const CWideString* text = GetGumpTooltipText(tooltipId)) return *text;
        // An id of its own settles the matter: without a text for it the tooltip is empty, and the
        // parent is not asked.
        return CWideString();
    }
    if (parent != nullptr && IsValidObject(parent)) return parent->GetTooltipText(px + x, py + y);
    // Reached only without a valid parent, since the parent's answer is final even when empty.
    if (artId != -1 && artId != kTooltipNotSet) {
        if (const CWideString* text = GetGumpTooltipText(artId)) return *text;
    }
    return CWideString();
}

void CommitChatControl(CGump* gump) {
    // The cast yields null for a null gump or another class, which makes the call do nothing.
    if (auto* control = dynamic_cast<ChatControl*>(gump)) control->OnEditEnd();
}

// ---- The border strip ----

ChatBorder::ChatBorder(CGump* parentGump) : ChatControl(0, 0, 0, nullptr, 1, 1, 1) {
    kindName = "chat border";
    MakeSurface(0, 1, 1);
    Attach(this, parentGump);
}

ChatBorder::~ChatBorder() = default;

void ChatBorder::BuildTiledStrip(bool vertical, int32_t art, int32_t bx, int32_t by, int32_t length) {
    x = restoreX = bx;
    y = restoreY = by;
    const GumpArtSize size = GumpArtSizeOf(art);
    // The art sets the thickness and the length the other side: a vertical strip of length 300
    // from art 8 wide is 8 by 300.
    width = std::max(vertical ? size.width : length, 1);
    height = std::max(vertical ? length : size.height, 1);
    stride = GumpStride(width);
    MakeSurface(0, width, height);
    TileArtOverSurface(art, *surfaces[0].surface);
}
