// The party chat window on the sample install's art: where its controls stand, its lines at the bottom and
// scrolled one line up as shown on a headless screen, its grip's resize frame and the layout after it.
#include <gtest/gtest.h>

#include <vector>

#include "chat/chat_boundary.h"
#include "frame/boundary_wiring.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/party_gump.h"
#include "game_windows_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump_manager.h"
#include "gumps/thumb_gump.h"
#include "render/back_buffer.h"
#include "render/text/gump_art.h"
#include "server_windows/resize_gump.h"
#include "server_windows/server_window_boundary.h"

namespace {

using namespace WindowTest;

constexpr uint16_t kInk = 0x7FE0;  // a light yellow party colour


class PartyChat : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("party chat"));
        WireResizeGrips();
        GetGameWindowBoundary().partyMessageColour.StandIn([] { return int32_t{kInk}; });
        chat_ = new CPartyChatGump();
        CGump::Attach(chat_, nullptr);
    }
    void TearDown() override {
        DestroyAllGumps();
        GetGameWindowBoundary().Reset();
        // The resize grips' wiring claims slots of these tables too.
        GetFrontEndBoundary().Reset();
        GetServerWindowBoundary().Reset();
        GetChatBoundary().Reset();
        screen_.Close();
    }
    /// The screen rows of the text box, each `width` pixels from its left edge.
    std::vector<uint16_t> BoxPixels() {
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        std::vector<uint16_t> shown;
        EXPECT_TRUE(screen_.ReadBack(shown));
        ChatTextBox* box = chat_->textBox;
        const int left = chat_->x + box->x;
        const int top = chat_->y + box->y;
        std::vector<uint16_t> rows;
        for (int y = 0; y < box->height; ++y)
            for (int x = 0; x < box->width; ++x) rows.push_back(shown[static_cast<size_t>(top + y) * kW + left + x]);
        return rows;
    }
    static bool RowsHold(const std::vector<uint16_t>& pixels, int width, int top, int bottom, uint16_t colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<size_t>(y * width + x)] == colour) return true;
        return false;
    }
    Screen screen_;
    CPartyChatGump* chat_ = nullptr;
};

TEST_F(PartyChat, TheControlsStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(chat_->x, 1);
    EXPECT_EQ(chat_->width, 200);
    EXPECT_EQ(chat_->height, 100);
    EXPECT_EQ(chat_->borders[0]->y, 0);
    EXPECT_EQ(chat_->borders[1]->y, 92);
    EXPECT_EQ(chat_->borders[0]->width, 200);
    EXPECT_EQ(chat_->borders[2]->x, 0);
    EXPECT_EQ(chat_->borders[3]->x, 192);
    EXPECT_EQ(chat_->borders[2]->height, 84);
    ChatScrollBar* bar = chat_->scrollBar;
    EXPECT_EQ(bar->x, 8);
    EXPECT_EQ(bar->y, 8);
    EXPECT_EQ(bar->height, 84);
    EXPECT_EQ(bar->downButton->y, 68);
    ChatTextBox* box = chat_->textBox;
    EXPECT_EQ(box->x, 24);
    EXPECT_EQ(box->y, 8);
    EXPECT_EQ(box->width, 168);
    EXPECT_EQ(box->height, 84);
    EXPECT_TRUE(box->wrap);
    EXPECT_EQ(box->limit, 128);
    const int gw = GumpArtWidth(CPartyChatGump::kGripArt);
    const int gh = GumpArtHeight(CPartyChatGump::kGripArt);
    ASSERT_GT(gw, 0) << "the sample install has the grip";
    EXPECT_EQ(chat_->grip->x, 200 - gw - 8);
    EXPECT_EQ(chat_->grip->y, 100 - gh - 8);
    EXPECT_FALSE(chat_->UsesTransparency());
    EXPECT_TRUE(chat_->HitTest(100, 50));
    EXPECT_FALSE(chat_->HitTest(200, 50));
}

TEST_F(PartyChat, LinesSitAtTheBottomAndAnArrowScrollsThemALineDown) {
    for (const char16_t* text : {u"Party Chat", u"[Orla]: one", u"[Orla]: two", u"[Orla]: three", u"[Orla]: four"})
        chat_->AddLine(CWideString(text));
    ChatTextBox* box = chat_->textBox;
    ASSERT_EQ(box->LineCount(), 5);
    EXPECT_EQ(box->scrollRange, 6);
    EXPECT_EQ(box->scrollPosition, 6);
    EXPECT_EQ(box->NewestBottom(), 84);
    EXPECT_EQ(box->Lines().back().colour, kInk);
    const int thumbAtEnd = chat_->scrollBar->thumb->y;
    const std::vector<uint16_t> atEnd = BoxPixels();
    EXPECT_TRUE(RowsHold(atEnd, box->width, 66, 84, kInk)) << "the newest line in the bottom rows";
    // The up arrow: position 0, the newest line's bottom at 90, the thumb at the top.
    chat_->scrollBar->OnLeftDown(4, 2);
    chat_->scrollBar->OnLeftUp(4, 2);
    EXPECT_EQ(box->scrollPosition, 0);
    EXPECT_EQ(box->NewestBottom(), 90);
    EXPECT_LT(chat_->scrollBar->thumb->y, thumbAtEnd);
    const std::vector<uint16_t> scrolled = BoxPixels();
    // Everything moved 6 rows down: box row y now shows what row y - 6 showed. Left out: the first column,
    // which the thumb (drawn a pixel right of its place) reaches into, and the grip's columns at the right.
    const int gripLeft = chat_->grip->x - box->x;
    for (int y = 6; y < box->height; ++y)
        for (int x = 1; x < gripLeft; ++x) {
            const size_t now = static_cast<size_t>(y * box->width + x);
            ASSERT_EQ(scrolled[now], atEnd[now - static_cast<size_t>(6 * box->width)]) << x << ", " << y;
        }
    // A line more keeps the scrolled view where it is.
    chat_->AddLine(CWideString(u"[Orla]: five"));
    EXPECT_EQ(box->scrollPosition, 0);
    EXPECT_EQ(box->scrollRange, 24);
}

TEST_F(PartyChat, TheGripOpensAResizeFrameAndANewSizeLaysTheControlsOut) {
    chat_->grip->OnLeftDown(2, 2);
    chat_->grip->OnLeftUp(2, 2);
    auto* frame = dynamic_cast<CResizeGump*>(TopGumpList);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->target.Get(), chat_);
    EXPECT_EQ((std::vector<int32_t>{frame->x, frame->y}), (std::vector<int32_t>{chat_->x, chat_->y}));
    // At least 93 x 98, at most to the screen's right and bottom edges; the frame keeps widths even.
    const int32_t room = GetScreenWidth() - chat_->x;
    EXPECT_EQ((std::vector<int32_t>{frame->minWidth, frame->minHeight, frame->maxWidth, frame->maxHeight}),
              (std::vector<int32_t>{94, 98, room + room % 2, GetScreenHeight() - chat_->y}));
    delete frame;
    for (int i = 0; i < 8; ++i) chat_->AddLine(CWideString(u"[Orla]: a longer line that wraps in a narrow box"));
    chat_->Resize(93, 98, 0);
    ChatTextBox* box = chat_->textBox;
    EXPECT_EQ(chat_->borders[1]->y, 90);
    EXPECT_EQ(chat_->borders[3]->x, 85);
    EXPECT_EQ(chat_->scrollBar->height, 82);
    EXPECT_EQ(box->width, 93 - 32);
    EXPECT_EQ(box->height, 82);
    EXPECT_GT(box->Lines().back().height, ChatTextBox::kLineHeight) << "wrapped to the narrower box";
    EXPECT_EQ(box->scrollPosition, box->scrollRange) << "measured again and shown from the end";
}

}  // namespace
