// The tips window: tips and notices from the tip packet, the geometry of a 250-wide strip, the lines drawn,
// the scroll track and the thumb, resizing, the two tip buttons' requests, the "Don't show again" toggle
// and the right click.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/thumb_gump.h"
#include "gumps/toggle_control.h"
#include "net/handlers/notice_handlers.h"
#include "net/net_boundary.h"
#include "server_windows/server_window_options.h"
#include "server_windows/tips_gump.h"
#include "small_windows_fixture.h"

namespace {

using namespace SmallWindowsTest;

std::vector<std::pair<std::string, std::string>> g_keys;

Bytes TipPacket(uint8_t kind, uint32_t number, const std::string& text) {
    Bytes b = {0xA6, 0, 0, kind};
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(number >> shift));
    b.push_back(static_cast<uint8_t>(text.size() >> 8));
    b.push_back(static_cast<uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(b.size());
    return b;
}

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : "\r") + std::string("line ") + std::to_string(i);
    return text;
}

CGump* ChildAtPlace(CGump* window, int cx, int cy) {
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (child->x == cx && child->y == cy) return child;
    return nullptr;
}

class Tips : public SmallWindows {
protected:
    void SetUp() override {
        SmallWindows::SetUp();
        g_keys.clear();
        GetNetBoundary().writeConfigKey.StandIn([](const char* key, const char* value) {
            g_keys.emplace_back(key, value);
            return true;
        });
        ShowTips = true;
        LastTip = 5;
    }
    void TearDown() override {
        ShowTips = true;
        LastTip = -1;
        CurrentVer = -1;
        SmallWindows::TearDown();
    }
    static CTipsGump* Receive(uint8_t kind, uint32_t number, const std::string& text) {
        const Bytes packet = TipPacket(kind, number, text);
        HandleTipOrNoticePacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
        return dynamic_cast<CTipsGump*>(TopGumpList);
    }
};

TEST_F(Tips, TipNoticeAndVersionNumber) {
    // Type 1: a version number, no window.
    EXPECT_EQ(Receive(1, 77, "x"), nullptr);
    EXPECT_EQ(CurrentVer, 77);
    // Type 0: a tip where the handler places it, with its buttons and toggle.
    CTipsGump* tip = Receive(0, 12, "First\rSecond");
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->kindName, "tips gump");
    EXPECT_EQ(tip->x, 200);
    EXPECT_EQ(tip->y, 100);
    EXPECT_EQ(tip->isTip, 1);
    EXPECT_EQ(LastTip, 12);
    EXPECT_EQ(tip->lines, (std::vector<std::string>{"First", "Second"}));
    ASSERT_NE(tip->dontShow, nullptr);
    EXPECT_NE(ChildAtPlace(tip, 251, 260), nullptr);
    EXPECT_NE(ChildAtPlace(tip, 35, 260), nullptr);
    // Type 2: a notice at (20, 20), no tip buttons, no toggle.
    CTipsGump* notice = Receive(2, 3, "Mind the gap");
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice, tip);
    EXPECT_EQ(notice->x, 20);
    EXPECT_EQ(notice->y, 20);
    EXPECT_EQ(notice->isTip, 0);
    EXPECT_EQ(notice->dontShow, nullptr);
    EXPECT_EQ(ChildAtPlace(notice, 251, 260), nullptr);
    EXPECT_EQ(ChildAtPlace(notice, 35, 260), nullptr);
    EXPECT_EQ(notice->surfaces[1].surface->width, 60);
}

TEST_F(Tips, GeometryFollowsTheArt) {
    CTipsGump* tip = Receive(0, 1, NumberedLines(30));
    ASSERT_NE(tip, nullptr);
    // Art 2080 is 250 wide: 256 with the stride; the text area's right edge is odd.
    EXPECT_EQ(tip->width, 256);
    EXPECT_EQ(tip->height, 300);
    EXPECT_EQ(tip->textLeft, 38);
    EXPECT_EQ(tip->textTop, 68);
    EXPECT_EQ(tip->textRight, 207);
    EXPECT_EQ(tip->textBottom, 222);
    // The grip 2094 is 16 high, the thumb 31 too: its track ends at 228, 140 pixels of travel.
    ASSERT_NE(tip->thumb, nullptr);
    EXPECT_EQ(tip->thumb->x, 256);
    EXPECT_EQ(tip->thumb->minY, 72);
    EXPECT_EQ(tip->thumb->maxY, 228 - 16);
    EXPECT_EQ(tip->thumb->maxY - tip->thumb->minY, 140);
    const struct {
        int x, y, art;
    } children[] = {{137, 0, 2093}, {137, 281, 2094}, {249, 56, 2084}, {249, 232, 2085},
                    {251, 260, 2509}, {35, 260, 2508}, {96, 257, 2510}};
    for (const auto& c : children) {
        SCOPED_TRACE(c.art);
        CGump* child = ChildAtPlace(tip, c.x, c.y);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->artId, c.art);
    }
    EXPECT_EQ(tip->dontShow->onArt, 2511);
    EXPECT_EQ(tip->dontShow->isOn, 0) << "tips are shown";
}

TEST_F(Tips, TwelveLinesFitAndTheFirstLineStaysInRange) {
    CTipsGump* tip = Receive(0, 1, NumberedLines(30));
    ASSERT_NE(tip, nullptr);
    // Lines start at y 68, 82, ... 222: twelve of them; the thirteenth would start below the area.
    EXPECT_EQ((tip->textBottom - tip->textTop) / CTipsGump::kLineHeight + 1, 12);
    // The thumb's place gives the first line; the ends and a range of 0 as the table says.
    const struct {
        int position, range, first;
    } cases[] = {{1, 140, 0}, {70, 140, 15}, {140, 140, 29}, {0, 140, 0}, {139, 140, 29}, {500, 140, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        tip->OnScroll(c.position, c.range);
        EXPECT_EQ(tip->firstLine, c.first);
    }
    tip->firstLine = 7;
    tip->OnScroll(70, 0);
    EXPECT_EQ(tip->firstLine, 7) << "a range of 0 leaves it";
    // No lines: the first line stays 0 at the track's end.
    CTipsGump* empty = Receive(0, 2, "");
    ASSERT_NE(empty, nullptr);
    empty->lines.clear();
    empty->OnScroll(140, 140);
    EXPECT_EQ(empty->firstLine, 0);
    // A text of more than 100 lines keeps the first 100, each of at most 79 characters.
    CTipsGump* big = Receive(0, 3, NumberedLines(150) + std::string(200, 'w'));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->lines.size(), 100u);
    for (const std::string& line : big->lines) EXPECT_LE(line.size(), 79u);
}

TEST_F(Tips, TheTextIsSplitNoFurtherThanTheLinesTheWindowKeeps) {
    std::string words;
    while (words.size() < 60000) words += "word ";
    const struct {
        const char* name;
        std::string text;
        size_t lines;
        std::string last;
    } cases[] = {
        {"100 lines", NumberedLines(100), 100, "line 99"},
        {"101 lines", NumberedLines(101), 100, "line 99"},
        {"65,000 line ends", std::string(65000, '\r'), 100, ""},
        {"one line of 60,000 characters, four words to a line", words, 100, "word word word word"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = SplitTipLines(c.text);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST_F(Tips, TheTrackPagesTenLinesAndTheThumbStopsAtThePress) {
    CTipsGump* tip = Receive(0, 1, NumberedLines(30));
    ASSERT_NE(tip, nullptr);
    // Below the thumb: ten lines down; the thumb (at 72 + 141 x 10 / 30 = 119) stays above the press.
    tip->TrackClick(220, 200);
    EXPECT_EQ(tip->firstLine, 10);
    EXPECT_EQ(tip->thumb->y, 119);
    // Pressed just below the thumb: the thumb stops at the press less 8, the text follows it.
    tip->TrackClick(220, 130);
    EXPECT_EQ(tip->thumb->y, 122);
    EXPECT_EQ(tip->firstLine, (122 - 72) * 30 / 140);
    // Above it: up by ten, not below 0.
    tip->TrackClick(220, 70);
    EXPECT_EQ(tip->firstLine, 0);
    // Outside the strip or with nothing to scroll, nothing moves.
    tip->firstLine = 4;
    tip->TrackClick(100, 200);
    EXPECT_EQ(tip->firstLine, 4);
}

TEST_F(Tips, ButtonsRequestTheNextOrPreviousTipAndClose) {
    const struct {
        int x;
        Bytes bytes;
    } cases[] = {{251, {0xA7, 0x00, 0x05, 0x01}}, {35, {0xA7, 0x00, 0x05, 0x00}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        CTipsGump* tip = Receive(0, 5, "A tip");
        ASSERT_NE(tip, nullptr);
        LastTip = 5;
        const int sx = tip->x + c.x + 2;
        const int sy = tip->y + 260 + 2;
        Click(sx, sy);
        EXPECT_FALSE(IsValidObject(tip));
        EXPECT_EQ(Take(), std::vector<Bytes>{c.bytes});
    }
    // Both closed tips wrote the toggle's setting.
    EXPECT_EQ(g_keys, (std::vector<std::pair<std::string, std::string>>{{"ShowTips", "yes"}, {"ShowTips", "yes"}}));
}

TEST_F(Tips, TheToggleDecidesShowTipsWhenATipCloses) {
    // Ticked, then closed with a right click: "no".
    CTipsGump* tip = Receive(0, 9, "A tip");
    ASSERT_NE(tip, nullptr);
    Click(tip->x + 96 + 2, tip->y + 257 + 2);
    EXPECT_EQ(tip->dontShow->isOn, 1);
    g_keys.clear();
    RightClick(tip->x + 100, tip->y + 150);
    EXPECT_FALSE(IsValidObject(tip));
    EXPECT_FALSE(ShowTips);
    EXPECT_EQ(g_keys, (std::vector<std::pair<std::string, std::string>>{{"ShowTips", "no"}}));
    // Opened with tips off, the toggle starts ticked; cleared and closed: "yes".
    tip = Receive(0, 9, "Another");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->dontShow->isOn, 1);
    Click(tip->x + 96 + 2, tip->y + 257 + 2);
    g_keys.clear();
    RightClick(tip->x + 100, tip->y + 150);
    EXPECT_TRUE(ShowTips);
    EXPECT_EQ(g_keys, (std::vector<std::pair<std::string, std::string>>{{"ShowTips", "yes"}}));
    // A notice writes nothing.
    CTipsGump* notice = Receive(2, 1, "Notice");
    ASSERT_NE(notice, nullptr);
    g_keys.clear();
    RightClick(notice->x + 100, notice->y + 150);
    EXPECT_FALSE(IsValidObject(notice));
    EXPECT_TRUE(g_keys.empty());
    EXPECT_TRUE(Take().empty());
}

TEST_F(Tips, ResizingMovesTheChildrenWithTheEdges) {
    CTipsGump* tip = Receive(0, 1, NumberedLines(30));
    ASSERT_NE(tip, nullptr);
    tip->OnScroll(70, 140);
    tip->ResizeTo(301, 340);
    EXPECT_EQ(tip->width, 301);
    EXPECT_EQ(tip->stride, 304);
    EXPECT_EQ(tip->textRight, 251);
    EXPECT_EQ(tip->textBottom, 262);
    EXPECT_EQ(tip->surfaces[0].surface->width, 304);
    EXPECT_EQ(tip->thumb->x, 301);
    EXPECT_EQ(tip->thumb->maxY, 228 - 16 + 40);
    EXPECT_NE(ChildAtPlace(tip, 296, 300), nullptr) << "the next button moved right and down";
    EXPECT_NE(ChildAtPlace(tip, 35, 300), nullptr) << "the previous button moved down only";
    EXPECT_NE(ChildAtPlace(tip, 182, 0), nullptr) << "the minimise button, right of the middle, moved right";
    EXPECT_EQ(tip->firstLine, 15);
}

}  // namespace
