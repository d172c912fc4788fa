// The bulletin board windows: a board's script of threads (fold marks and positions, unfolding, the
// message request and its pending state, a reply and its post, the last reply removed, closing and
// reopening), scrolling a long list, and the body editor's rules on a fixture font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_course_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/menu_bar_height.h"
#include "gumps/thumb_gump.h"
#include "gumps/unicode_input_control.h"
#include "server_windows/bb_body.h"
#include "server_windows/bb_gump.h"
#include "server_windows/bb_msg_gump.h"
#include "world/container.h"
#include "world/object_lists.h"

namespace BoardCourseTest {
namespace {

constexpr uint32_t kPost1 = 0x40000801;
constexpr uint32_t kReply1 = 0x40000802;
constexpr uint32_t kPost2 = 0x40000803;

Bytes Request(uint8_t sub, uint32_t message) {
    return {0x71, 0, 12, sub, 0x40, 0, 7, 3, 0x40, 0, static_cast<uint8_t>(message >> 8), static_cast<uint8_t>(message)};
}

struct LineState {
    uint32_t message;
    int32_t x, y;
    int32_t visible;
};

void ExpectLines(const CBBGump& board, const std::vector<LineState>& expected) {
    ASSERT_EQ(board.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(board.lines[i]->messageSerial, expected[i].message);
        EXPECT_EQ(board.lines[i]->x, expected[i].x);
        EXPECT_EQ(board.lines[i]->y, expected[i].y);
        EXPECT_EQ(board.lines[i]->visible, expected[i].visible);
    }
}

uint16_t FoldMarkPixel(const CBBLineGump& line) { return line.surfaces[0].surface->At(2, 2); }

class BoardWindows : public BoardCourse {
protected:
    CBBGump* OpenBoard() {
        OpenBulletinBoard(kBoard, u"Veloria notices");
        CBBGump* board = FindBulletinBoard(kBoard);
        EXPECT_NE(board, nullptr);
        return board;
    }
    /// A message arrives on the open board (the board asks for its summary) and the server answers.
    void Post(uint32_t message, uint32_t parent, const std::u16string& subject) {
        ASSERT_NE(AddMessage(message), nullptr);
        const std::vector<Bytes> sent = Take();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], Request(4, message));
        AddBulletinSummary(kBoard, message, parent, u"Orla", subject, u"today");
    }
    /// A point of a line on the screen.
    static void ClickLine(const CBBGump& board, const CBBLineGump& line, int dx, int dy) {
        Click(board.x + line.x + dx, board.y + line.y + dy);
    }
};

TEST_F(BoardWindows, ThreadsFoldRequestReplyAndCloseUp) {
    CBBGump* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_STREQ(board->kindName, "bulletinboard gump");
    Post(kPost1, 0, u"Hello");
    Post(kReply1, kPost1, u"RE: Hello");
    Post(kPost2, 0, u"Market day");

    // The reply arrives folded: the thread shows its fold mark and the next post keeps its place.
    ExpectLines(*board, {{kPost1, 109, 159, 1}, {kReply1, 129, 177, 0}, {kPost2, 109, 177, 1}});
    CBBLineGump* post1 = board->lines[0];
    EXPECT_EQ(post1->foldState, 0);
    EXPECT_EQ(FoldMarkPixel(*post1), ArtColour(55));
    EXPECT_EQ(FoldMarkPixel(*board->lines[2]), 0) << "a post without replies has no mark";

    // A click on the mark unfolds at once: the reply shows and the next post moves down a line.
    ClickLine(*board, *post1, 3, 3);
    EXPECT_EQ(post1->foldState, 1);
    EXPECT_EQ(FoldMarkPixel(*post1), ArtColour(56));
    ExpectLines(*board, {{kPost1, 109, 159, 1}, {kReply1, 129, 177, 1}, {kPost2, 109, 195, 1}});
    Advance(1000);

    // A double click asks for the whole reply; while the answer is pending no other request goes out,
    // until 10 seconds have passed.
    CBBLineGump* reply = board->lines[1];
    ClickLine(*board, *reply, 60, 5);
    ClickLine(*board, *reply, 60, 5);
    EXPECT_EQ(Take(), (std::vector<Bytes>{Request(3, kReply1)}));
    Advance(1000);
    ClickLine(*board, *board->lines[2], 60, 5);
    ClickLine(*board, *board->lines[2], 60, 5);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(IsBulletinRequestPending());

    // The message comes: a window remembering the thread's post; its reply composes "RE: " to that post.
    OpenBulletinMessage(kBoard, kReply1, u"Orla", u"Hello", u"today", {u"first", u"second"});
    EXPECT_FALSE(IsBulletinRequestPending());
    ASSERT_TRUE(TopGumpList->IsBBMsgGump());
    auto* view = static_cast<CBBMsgGump*>(TopGumpList);
    EXPECT_EQ(view->parentSerial, kPost1);
    OnBulletinReply(view);
    ASSERT_TRUE(TopGumpList->IsBBMsgGump());
    auto* composer = static_cast<CBBMsgGump*>(TopGumpList);
    ASSERT_NE(composer->subjectField, nullptr);
    EXPECT_EQ(composer->subjectField->text, u"RE: Hello");
    EXPECT_EQ(composer->time, u"-/-");
    composer->subjectField->text = u"Hi";
    SetFocusGump(composer);
    composer->OnKey(BulletinBody::kEnter);
    composer->OnKey(u'o');
    composer->OnKey(u'k');
    OnBulletinPost(composer);
    const Bytes post = {0x71, 0, 0x17, 5, 0x40, 0, 7, 3, 0x40, 0, 8, 1, 3, 'H', 'i', 0, 2, 1, 0, 3, 'o', 'k', 0};
    EXPECT_EQ(Take(), (std::vector<Bytes>{post}));
    EXPECT_FALSE(TopGumpList->IsBBMsgGump() && TopGumpList != view) << "the composer closed";

    // The last reply leaves: the mark goes and the next post moves back up.
    FindObjBySerial(kReply1)->Release();
    EXPECT_EQ(post1->foldState, -1);
    EXPECT_EQ(FoldMarkPixel(*post1), 0);
    ExpectLines(*board, {{kPost1, 109, 159, 1}, {kPost2, 109, 177, 1}});
    EXPECT_EQ(view->owner, nullptr) << "the message window forgets its released message";

    // Closing deletes the board's messages, so that reopening lists nothing until the server sends them.
    board->OnRightUp(5, 5);
    EXPECT_EQ(FindBulletinBoard(kBoard), nullptr);
    EXPECT_EQ(FindObjBySerial(kPost1), nullptr);
    EXPECT_EQ(static_cast<CContainer*>(FindObjBySerial(kBoard))->CountContents(), 0);
    board = OpenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->lines.empty());
}

// Every text of a post reaches the board whole: a one-character subject, a line of one accented
// character and a line of wide characters each keep all they hold (the encoder is given room for three
// bytes a character and the two it keeps free); a line too long for its length byte stops at 254 bytes,
// before a character it could not finish.
TEST_F(BoardWindows, APostCarriesEveryCharacterOfItsTexts) {
    CBBGump* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    board->OpenComposer(0, u"");
    ASSERT_TRUE(TopGumpList->IsBBMsgGump());
    auto* composer = static_cast<CBBMsgGump*>(TopGumpList);
    ASSERT_NE(composer->subjectField, nullptr);
    composer->subjectField->text = u"A";
    composer->body.lines = {u"\u00e9", u"\u65e5\u672c", std::u16string(90, u'\u3042')};
    OnBulletinPost(composer);
    Bytes post = {0x71, 0, 0, 5, 0x40, 0, 7, 3, 0, 0, 0, 0, 2, 'A', 0, 3, 3, 0xC3, 0xA9, 0,
                  7, 0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC, 0};
    post.push_back(253);
    for (int i = 0; i < 84; ++i) post.insert(post.end(), {0xE3, 0x81, 0x82});
    post.push_back(0);
    post[1] = static_cast<uint8_t>(post.size() >> 8);
    post[2] = static_cast<uint8_t>(post.size());
    EXPECT_EQ(Take(), (std::vector<Bytes>{post}));
}

// A message window's place is ours to choose: it opens below the menu bar, which lies over the top of the
// screen, so that its header and its scroll-up arrow are not hidden under the bar.
TEST_F(BoardWindows, MessageWindowsOpenBelowTheMenuBar) {
    CBBGump* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    Post(kPost1, 0, u"Hello");
    struct Case {
        const char* window;
        void (*open)(CBBGump& board);
    };
    const Case cases[] = {
        {"a message from the server",
         [](CBBGump&) { OpenBulletinMessage(kBoard, kPost1, u"Orla", u"Hello", u"today", {u"first"}); }},
        {"the composer of a new post", [](CBBGump& b) { b.OpenComposer(0, u""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.open(*board);
        ASSERT_TRUE(TopGumpList->IsBBMsgGump());
        EXPECT_GE(TopGumpList->y, kMenuBarHeight);
        delete TopGumpList;
    }
}

TEST_F(BoardWindows, APendingRequestEndsWithItsBoardOrAfterTenSeconds) {
    CBBGump* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    Post(kPost1, 0, u"Hello");
    board->lines[0]->RequestMessage();
    Advance(9999);
    EXPECT_TRUE(IsBulletinRequestPending());
    Advance(1);
    EXPECT_FALSE(IsBulletinRequestPending()) << "a server that never answers does not lock the boards";
    board->lines[0]->RequestMessage();
    EXPECT_EQ(Take().size(), 2u);
    delete board;
    EXPECT_FALSE(IsBulletinRequestPending());
}

TEST_F(BoardWindows, LongListsScrollByLineAndByThumb) {
    CBBGump* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    for (uint32_t i = 0; i < 12; ++i) Post(0x40000900 + i, 0, u"Post " + std::u16string(1, u'A' + i));
    // Lines at y 159 ... 303 show; the one at 321 would end past 324.
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(board->lines[i]->y, 159 + 18 * static_cast<int32_t>(i));
        EXPECT_EQ(board->lines[i]->visible, i <= 8 ? 1 : 0);
    }
    // The down button: the next line goes to the top.
    Click(board->x + 360, board->y + 325);
    EXPECT_EQ(board->topLine, board->lines[1]);
    EXPECT_EQ(board->lines[1]->y, 159);
    EXPECT_EQ(board->lines[0]->visible, 0);
    EXPECT_EQ(board->lines[9]->visible, 1);
    OnBulletinLineUp(board);
    EXPECT_EQ(board->topLine, board->lines[0]);
    OnBulletinLineUp(board);
    EXPECT_EQ(board->topLine, board->lines[0]) << "nothing above the first line";
    // The thumb: the end of its travel puts the last line at the top.
    board->OnScroll(11, 11);
    EXPECT_EQ(board->topLine, board->lines[11]);
    EXPECT_EQ(board->lines[11]->y, 159);
    board->OnScroll(3, 11);
    EXPECT_EQ(board->topLine, board->lines[3]);
    EXPECT_EQ(board->lines[0]->y, 159 - 3 * 18);
    // The top line leaves: the next one takes its place.
    FindObjBySerial(0x40000903)->Release();
    EXPECT_EQ(board->topLine->messageSerial, 0x40000904u);
    EXPECT_EQ(board->topLine->y, 159);
}

// ---- The body editor ----

/// A fixture font of 8-pixel characters in a 200-pixel line: 25 characters fit; a line breaks after its
/// last blank within them, or after the 25th character when it has none.
int FixtureWrapPoint(const std::u16string& line) {
    constexpr size_t kFit = 25;
    if (line.size() <= kFit) return -2;
    const size_t blank = line.rfind(u' ', kFit - 1);
    return static_cast<int>(blank != std::u16string::npos ? blank : kFit - 1);
}

void Type(BulletinBody& body, const std::u16string& text) {
    for (char16_t c : text) body.Key(c, FixtureWrapPoint, 10, 10);
}

TEST(BulletinBodyEditor, KeysWrapJoinAndKeepTheLimits) {
    struct Case {
        const char* name;
        std::vector<std::u16string> lines;
        int32_t line, column;
        std::u16string typed;  ///< characters, or one key when `key` is set
        uint32_t key;
        std::vector<std::u16string> expected;
        int32_t caretLine, caretColumn;
    };
    const std::vector<std::u16string> full(79, u"x");
    std::vector<std::u16string> fullAfterEnter = full;
    const Case cases[] = {
        {"typing past the width carries the word on", {u"aaaaaaaaaa bbbbbbbbbbbbb", u"cc"}, 0, 24, u"bb", 0,
         {u"aaaaaaaaaa ", u"bbbbbbbbbbbbbbbcc"}, 1, 15},
        {"enter splits the line at the caret", {u"hello world"}, 0, 5, u"", BulletinBody::kEnter,
         {u"hello", u" world"}, 1, 0},
        {"backspace at a line's start joins it to the line above", {u"one ", u"two"}, 1, 0, u"",
         BulletinBody::kBackspace, {u"one two"}, 0, 4},
        {"a joined line too wide keeps its tail", {u"aaaaaaaaaa bbbbbbbbbb", u"ccccc"}, 1, 0, u"",
         BulletinBody::kBackspace, {u"aaaaaaaaaa ", u"bbbbbbbbbbccccc"}, 1, 10},
        {"backspace emptying the only line leaves no line", {u"a"}, 0, 1, u"", BulletinBody::kBackspace, {}, 0,
         0},
        {"enter on 79 lines does nothing", full, 78, 1, u"", BulletinBody::kEnter, full, 78, 1},
        {"left at a line's start goes to the end of the line above", {u"ab", u"cd"}, 1, 0, u"",
         BulletinBody::kLeft, {u"ab", u"cd"}, 0, 2},
        {"down from the last line reaches the place after it", {u"ab"}, 0, 2, u"", BulletinBody::kDown, {u"ab"},
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletinBody body;
        body.lines = c.lines;
        body.caretLine = c.line;
        body.caretColumn = c.column;
        if (c.key != 0) {
            body.Key(c.key, FixtureWrapPoint, 10, 10);
        } else {
            Type(body, c.typed);
        }
        EXPECT_EQ(body.lines, c.expected);
        EXPECT_EQ(body.caretLine, c.caretLine);
        EXPECT_EQ(body.caretColumn, c.caretColumn);
    }
}

TEST(BulletinBodyEditor, TheSeventyNinthLineDropsWhatOverflows) {
    BulletinBody body;
    body.lines.assign(78, u"x");
    body.lines.push_back(u"aaaaaaaaaaaaaaaaaaaaaaaa");  // 24 of 25
    body.caretLine = 78;
    body.caretColumn = 24;
    Type(body, u"bcd");
    EXPECT_EQ(body.LineCount(), 79);
    EXPECT_EQ(body.lines.back(), u"aaaaaaaaaaaaaaaaaaaaaaaab");
    EXPECT_LE(body.caretColumn, 25);
    EXPECT_EQ(body.firstVisible, 78 - 9) << "the view follows the caret";
}

TEST(BulletinBodyEditor, ReceivedBodiesKeepEightyLinesOfEightyCharacters) {
    BulletinBody body;
    for (int i = 0; i < 85; ++i) body.AddLine(std::u16string(100, u'z'));
    EXPECT_EQ(body.LineCount(), 80);
    EXPECT_EQ(body.lines[0].size(), 80u);
    body.ScrollTo(80, 80);
    EXPECT_EQ(body.firstVisible, 79);
    body.ScrollDown();
    EXPECT_EQ(body.firstVisible, 79);
}

}  // namespace
}  // namespace BoardCourseTest
