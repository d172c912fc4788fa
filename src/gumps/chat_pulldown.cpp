// The chat drop-down list: its size from the items, its layout, and its box and bar wired to each other.
#include "gumps/chat_pulldown.h"

#include <algorithm>

#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump_options.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_text.h"

namespace {

constexpr int32_t kRowHeight = ChatTextBox::kLineHeight;
// Width added to the widest text, because the box keeps its text clear of both of its sides.
constexpr int32_t kTextInset = 4;

}  // namespace

// Attaching comes first, because both size limits read the parent. The width is the widest text
// plus both side borders, the bar and the inset. A null `items` or a negative count gives an empty
// list.
ChatPulldown::ChatPulldown(CGump* parentGump, const ChatPulldownItem* items, int32_t itemCount,
                           int32_t backgroundColour)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1) {
    kindName = "chat pulldown";
    Attach(this, parentGump);
    const int32_t count = items != nullptr ? std::max(itemCount, 0) : 0;
    // The widest first text, measured as one row in the chat font.
    int32_t widest = 0;
    {
        ChatTextFontScope font;
        for (int32_t i = 0; i < count; ++i) {
            // An item without a text adds no width but still gets its row below, as an empty line,
            // so rows and items stay in step.
            if (items[i].shown != nullptr) widest = std::max(widest, GetUnicodeTextWidth(items[i].shown));
        }
    }
    const int32_t edgeHeight = GumpArtHeight(kEdgeArt);
    const int32_t arrowHeight = GumpArtHeight(ChatScrollBar::kDownArt);
    int32_t w = widest + 2 * GumpArtWidth(kSideArt) + GumpArtWidth(ChatScrollBar::kDownArt) + kTextInset;
    int32_t h = 2 * edgeHeight + kRowHeight * std::min(count, kMostRows);
    // However few the rows, the bar needs room for both arrows and the thumb. The parent's limit
    // is applied afterwards and wins over this minimum.
    h = std::max(h, GumpArtHeight(ChatScrollBar::kThumbArt) + 2 * arrowHeight + 2 * edgeHeight);
    if (parent != nullptr) w = std::min(w, parent->width);
    h = std::min(h, ParentHeightLimit());
    width = std::max(w, 1);
    height = std::max(h, 1);
    stride = GumpStride(width);

    for (ChatBorder*& border : borders) border = new ChatBorder(this);
    bar = new ChatScrollBar(this);
    box = new ChatTextBox(this, false, true, kMostLines, 0, backgroundColour);
    const auto colour = static_cast<uint16_t>(ChatColorMenuOption);
    for (int32_t i = 0; i < count; ++i) box->AddLine(items[i].shown, colour, colour, -1, -1, nullptr);
    Layout();
    // `Layout` leaves the box scrolled to its last rows; a list opens at its first.
    box->SetScrollOffset(0);
}

ChatPulldown::~ChatPulldown() = default;

int32_t ChatPulldown::ParentHeightLimit() const {
    if (parent == nullptr) return height;
    // This can be zero or negative under a low parent; both callers raise the resulting height to
    // at least 1.
    return parent->height - GumpArtHeight(ChatScrollBar::kDownArt) - GumpArtHeight(kEdgeArt);
}

void ChatPulldown::Layout() {
    const int32_t edgeHeight = GumpArtHeight(kEdgeArt);
    const int32_t sideWidth = GumpArtWidth(kSideArt);
    const int32_t barWidth = GumpArtWidth(ChatScrollBar::kDownArt);
    const int32_t inner = height - 2 * edgeHeight;
    borders[0]->BuildTiledStrip(false, kEdgeArt, 0, 0, width);
    borders[1]->BuildTiledStrip(false, kEdgeArt, 0, height - edgeHeight, width);
    borders[2]->BuildTiledStrip(true, kSideArt, 0, edgeHeight, inner);
    borders[3]->BuildTiledStrip(true, kSideArt, width - sideWidth, edgeHeight, inner);
    // The bar goes before the box: the box's `SetBounds` reports its scroll state, which
    // `OnContentChanged` puts on the thumb this call has just rebuilt.
    bar->SetBounds(sideWidth, edgeHeight, inner);
    box->SetBounds(sideWidth + barWidth, edgeHeight, width - 2 * sideWidth - barWidth, inner);
}

void ChatPulldown::FitToParent() {
    if (parent == nullptr) return;
    const int32_t w = std::min(width, parent->width);
    const int32_t h = std::min(height, ParentHeightLimit());
    // An unchanged size keeps the surfaces and the scroll position, which a new layout would
    // reset.
    if (w == width && h == height) return;
    width = std::max(w, 1);
    height = std::max(h, 1);
    stride = GumpStride(width);
    Layout();
}

// The bar hands its right release here too, so the list may be deleted from inside a child's call;
// no caller may touch it afterwards.
void ChatPulldown::OnRightUp(int, int) { delete this; }

void ChatPulldown::OnContentChanged(int position, int range, int) {
    if (bar != nullptr) bar->SetThumbPosition(position, range);
}

// The box does not report back after a drag, so the thumb stays where the mouse put it. An arrow
// step does report, and that moves the thumb.
void ChatPulldown::OnBarThumbMoved(int value, int range, ChatScrollBar*) {
    if (box != nullptr) box->ScrollToThumb(value, range);
}

void ChatPulldown::OnBarArrow(int direction, ChatScrollBar*) {
    if (box != nullptr) box->ScrollByLine(direction);
}
