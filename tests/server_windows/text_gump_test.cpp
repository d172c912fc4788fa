// The journal window: geometry and children, scrolling to the newest lines, the thumb, arrows, wheel and
// paging, the scroll lock, resizing through the frame, opening by number, and the mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "chat/chat_boundary.h"
#include "frame/boundary_wiring.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/game_window_boundary.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/dumb_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "gumps/thumb_gump.h"
#include "render/back_buffer.h"
#include "server_windows/journal.h"
#include "server_windows/resize_gump.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/server_window_options.h"
#include "server_windows/text_gump.h"

namespace {

using namespace GumpTest;

/// A journal window whose entries are as high as the number their text holds, so that the scrolling
/// tables can name heights.
class FixedJournal : public CTextGump {
public:
    FixedJournal() : CTextGump(0, 0) {}
    int32_t EntryHeight(const JournalEntry& entry) const override {
        return entry.wide != 0 ? 1 : std::max(1, std::atoi(entry.text.narrow));
    }
};

/// The entry `index` places from the oldest (-1 for none).
int IndexOf(const JournalEntry* entry) {
    int i = 0;
    for (const JournalEntry* e = GetJournal().head; e != nullptr; e = e->next, ++i)
        if (e == entry) return i;
    return -1;
}

JournalEntry* EntryAt(int index) {
    JournalEntry* e = GetJournal().head;
    for (int i = 0; i < index && e != nullptr; ++i) e = e->next;
    return e;
}

CGump* ChildAtPlace(CGump* window, int cx, int cy) {
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (child->x == cx && child->y == cy) return child;
    return nullptr;
}

class TextGump : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("journal window"));
        ReadableJournal = false;
        JournalSaveEnabled = false;
        InitJournal();
        WireJournalWindow();
        GetServerWindowBoundary().Reset();
        WireResizeGrips();
    }
    void TearDown() override {
        DestroyAllGumps();
        GetServerWindowBoundary().Reset();
        GetFrontEndBoundary().Reset();
        GetGameWindowBoundary().Reset();
        GetChatBoundary().Reset();
        screen_.Close();
    }
    /// `count` lines of one height into the journal (no window open yet).
    static void Fill(int count, int height) {
        for (int i = 0; i < count; ++i) AddJournalTextA(std::to_string(height).c_str(), 0);
    }
    FixedJournal* Open() {
        auto* window = new FixedJournal();
        CGump::Attach(window, nullptr);
        window->ScrollToBottom();
        window->SyncThumb();
        return window;
    }
    Screen screen_;
};

TEST_F(TextGump, GeometryAndChildrenFollowTheBackgroundArt) {
    auto* window = Open();
    EXPECT_STREQ(window->kindName, "text gump");
    // Art 2080 is 300 wide: the window 304, its right text edge odd, wrapping 212 wide.
    EXPECT_EQ(window->width, 304);
    EXPECT_EQ(window->height, 300);
    EXPECT_EQ(window->minWidth, 304);
    EXPECT_EQ(window->maxWidth, 304);
    EXPECT_EQ(window->minHeight, 300);
    EXPECT_EQ(window->textLeft, 38);
    EXPECT_EQ(window->textTop, 68);
    EXPECT_EQ(window->textRight, 249);
    EXPECT_EQ(window->textBottom, 222);
    EXPECT_EQ(window->minimizedWidth, 60);
    EXPECT_EQ(window->minimizedHeight, 44);
    // The grip art 2094 is 20 high: the bottom children at 300 - 20 - 3 and 300 - 20 - 52.
    ASSERT_NE(window->thumb, nullptr);
    EXPECT_EQ(window->thumb->x, 256);
    EXPECT_EQ(window->thumb->minY, 72);
    EXPECT_EQ(window->thumb->maxY, 300 - 20 - 56 - 14);
    EXPECT_EQ(window->thumb->artId, 31);
    EXPECT_EQ(window->scrollLock, ChildAtPlace(window, 233, 228));
    const struct {
        int x, y, art;
    } buttons[] = {{137, 0, 2093}, {137, 277, 2094}, {249, 56, 2084}, {249, 228, 2085}};
    for (const auto& b : buttons) {
        CGump* child = ChildAtPlace(window, b.x, b.y);
        ASSERT_NE(child, nullptr) << b.art;
        EXPECT_EQ(child->artId, b.art);
    }
}

TEST_F(TextGump, ScrollToBottomFillsTheTextAreaWithTheNewestLines) {
    // The text area leaves 150 rows of room.
    struct Case {
        int count, height, firstVisible, offset;
    };
    const Case cases[] = {
        {20, 15, 9, 14},   // the tenth oldest, its last row at the top
        {3, 15, 0, 0},     // fewer lines than room: the oldest from its top
        {5, 100, 3, 49},   // tall lines: the second newest, 49 rows into it
        {1, 151, 0, 0},    // room equals the offset
        {1, 200, 0, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.height);
        InitJournal();
        Fill(c.count, c.height);
        auto* window = Open();
        EXPECT_EQ(IndexOf(window->firstVisible), c.firstVisible);
        EXPECT_EQ(window->offset, c.offset);
        delete window;
    }
    // An empty journal: nothing to show, and scrolling changes nothing.
    InitJournal();
    auto* empty = Open();
    EXPECT_EQ(empty->firstVisible, nullptr);
    empty->ScrollUp();
    empty->OnScroll(50, 100);
    empty->TrackClick(264, 100);
    EXPECT_EQ(empty->firstVisible, nullptr);
    EXPECT_EQ(empty->offset, 0);
    EXPECT_FALSE(empty->ScrollLocked());
}

TEST_F(TextGump, TheThumbPlacesTheViewAndFollowsIt) {
    Fill(10, 15);
    auto* window = Open();
    struct Case {
        int position, range, firstVisible, offset;
    };
    const Case cases[] = {
        {51, 100, 5, 1},  // pixel 76 of 150: the sixth oldest, one row in
        {1, 100, 0, 0},   {0, 100, 0, 0}, {100, 100, 9, 14}, {99, 100, 9, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        window->SetScrollLock(false);
        window->OnScroll(c.position, c.range);
        EXPECT_EQ(IndexOf(window->firstVisible), c.firstVisible);
        EXPECT_EQ(window->offset, c.offset);
        EXPECT_TRUE(window->ScrollLocked());
    }
    // The thumb: track top + 139 x (rows above the top) / 150.
    window->firstVisible = EntryAt(5);
    window->offset = 1;
    window->SyncThumb();
    EXPECT_EQ(window->thumb->y, 72 + 139 * 76 / 150);
    // Dragging the thumb scrolls the window.
    window->OnThumbMoved(0, 138, window->thumb);
    EXPECT_EQ(IndexOf(window->firstVisible), 0);
}

// The thumb is placed by the framework's rule over the scroll state the framework reports, so a new line
// that the window follows puts it where that state says.
TEST_F(TextGump, ANewLineSyncsTheThumbThroughTheFrameworksScrollState) {
    Fill(3, 15);
    auto* window = Open();
    GetGumpBoundary().textListScroll.StandIn([](CGump*, int32_t* above, int32_t* offset, int32_t* total) {
        *above = 50;
        *offset = 0;
        *total = 100;
    });
    AddJournalTextA("15", 0);
    EXPECT_EQ(window->thumb->y, 72 + 139 * 50 / 100);
    GetGumpBoundary().textListScroll.Reset();
    WireJournalWindow();
}

TEST_F(TextGump, ArrowsAndWheelStepSixRowsAndSetTheLock) {
    Fill(3, 15);
    auto* window = Open();
    struct Case {
        int start, offset;
        void (*act)(CTextGump*);
        int firstVisible, expectedOffset;
    };
    const Case cases[] = {
        {1, 2, [](CTextGump* w) { JournalScrollUp(w); }, 0, 11},
        {0, 2, [](CTextGump* w) { JournalScrollUp(w); }, 0, 0},     // nothing older: the top
        {0, 10, [](CTextGump* w) { JournalScrollDown(w); }, 1, 1},  // passes into the next line
        {2, 12, [](CTextGump* w) { JournalScrollDown(w); }, 2, 14}, // the newest keeps its last row
        {1, 8, [](CTextGump* w) { w->OnWheel(0, 0, 2); }, 1, 2},
        {1, 8, [](CTextGump* w) { w->OnWheel(0, 0, -1); }, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "/" << c.offset);
        window->SetScrollLock(false);
        window->firstVisible = EntryAt(c.start);
        window->offset = c.offset;
        c.act(window);
        EXPECT_EQ(IndexOf(window->firstVisible), c.firstVisible);
        EXPECT_EQ(window->offset, c.expectedOffset);
        EXPECT_TRUE(window->ScrollLocked());
    }
}

TEST_F(TextGump, PagingOnTheTrackNeverLeavesTheThumbBeyondThePressPoint) {
    // 30 lines of 15 (450 rows); the thumb runs 72-210 over 139 rows.
    Fill(30, 15);
    auto* window = Open();
    struct Case {
        int start, pressY, firstVisible, offset, thumbY;
    };
    const Case cases[] = {
        {19, 100, 9, 14, 118},  // up ten lines; the thumb stays below the press point
        {9, 100, 4, 5, 92},     // up to the oldest would pass it: held at 100 - 8, the view from there
        {0, 150, 10, 0, 118},   // down ten lines
        {10, 150, 15, 3, 142},  // down to line 20 would pass it: held at 142
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " at " << c.pressY);
        window->firstVisible = EntryAt(c.start);
        window->offset = c.start == 19 || c.start == 9 ? 14 : 0;
        window->SetScrollLock(false);
        window->OnLeftDown(264, c.pressY);
        window->OnHover();  // the first tick pages
        EXPECT_EQ(IndexOf(window->firstVisible), c.firstVisible);
        EXPECT_EQ(window->offset, c.offset);
        EXPECT_EQ(window->thumb->y, c.thumbY);
        EXPECT_TRUE(window->ScrollLocked());
        const JournalEntry* held = window->firstVisible;
        window->OnHover();  // the second does not
        EXPECT_EQ(window->firstVisible, held);
        window->OnLeftUp(264, c.pressY);
    }
    // Outside the strip nothing pages.
    window->firstVisible = EntryAt(19);
    window->OnLeftDown(231, 100);
    window->OnHover();
    EXPECT_EQ(IndexOf(window->firstVisible), 19);
    window->OnLeftUp(231, 100);
}

TEST_F(TextGump, TheLockHoldsTheViewAndTheDroppedTopLineMovesOn) {
    Fill(100, 15);
    auto* window = Open();
    // Scrolled to the top with the lock on: the 101st line drops the top line; the view starts at the
    // second oldest, which is now the oldest.
    window->OnScroll(0, 100);
    ASSERT_EQ(window->firstVisible, GetJournal().head);
    JournalEntry* second = GetJournal().head->next;
    AddJournalTextA("15", 0);
    EXPECT_EQ(window->firstVisible, second);
    EXPECT_EQ(window->firstVisible, GetJournal().head);
    EXPECT_EQ(window->offset, 0);
    // Turning the lock off (the toggle's release) jumps to the newest lines.
    window->scrollLock->OnLeftDown(1, 1);
    window->scrollLock->OnLeftUp(1, 1);
    EXPECT_FALSE(window->ScrollLocked());
    EXPECT_EQ(IndexOf(window->firstVisible), 89);
    // Unlocked, new lines keep the newest in view.
    AddJournalTextA("15", 0);
    EXPECT_EQ(IndexOf(window->firstVisible), 89);
    EXPECT_EQ(window->firstVisible->next->next->next->next->next->next->next->next->next->next, GetJournal().tail);
}

TEST_F(TextGump, ResizeToMovesTheChildrenWithTheEdges) {
    Fill(40, 15);
    auto* window = Open();
    CGump* grip = ChildAtPlace(window, 137, 277);
    CGump* down = ChildAtPlace(window, 249, 228);
    CGump* up = ChildAtPlace(window, 249, 56);
    CGump* minimize = ChildAtPlace(window, 137, 0);
    window->Resize(304, 400, 0);
    EXPECT_EQ(window->height, 400);
    EXPECT_EQ(window->textBottom, 322);
    EXPECT_EQ(grip->y, 377);
    EXPECT_EQ(down->y, 328);
    EXPECT_EQ(up->y, 56);
    EXPECT_EQ(minimize->y, 0);
    EXPECT_EQ(window->scrollLock->y, 328);
    EXPECT_EQ(window->thumb->maxY, 310);
    ASSERT_NE(window->CurrentSurface(), nullptr);
    EXPECT_EQ(window->CurrentSurface()->height, 400);
    // Room 250 now: the newest lines fill it.
    EXPECT_EQ(IndexOf(window->firstVisible), 39 - 16);
    // The width stays the background's, the height at least 300.
    window->ResizeTo(500, 250);
    EXPECT_EQ(window->width, 304);
    EXPECT_EQ(window->height, 300);
    EXPECT_EQ(grip->y, 277);
}

TEST_F(TextGump, TheGripsFrameKeepsTheWidthAndResizesOnlyALiveWindow) {
    auto* window = Open();
    const int gripX = 137 + 5;
    const int gripY = 277 + 5;
    OnLeftMouseDown(gripX, gripY);
    auto* frame = dynamic_cast<CResizeGump*>(TopGumpList);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->kindName, "resize gump");
    EXPECT_EQ(GetMouseCaptureGump(), frame);
    EXPECT_EQ(frame->minWidth, 304);
    EXPECT_EQ(frame->maxWidth, 304);
    EXPECT_EQ(frame->minHeight, 220);
    EXPECT_EQ(frame->maxHeight, GetScreenHeight() - 20);
    EXPECT_EQ(frame->currentHeight, gripY);  // sized to the press
    // Whatever the pointer's x, the width stays; a release at 250 leaves the window at its least 300.
    frame->OnMouseMove(600, 250);
    EXPECT_EQ(frame->currentWidth, 304);
    EXPECT_EQ(frame->edges[1]->x, 302);
    EXPECT_EQ(frame->edges[2]->y, 248);
    OnLeftMouseUp(600, 250);
    EXPECT_EQ(FindGumpByKindName("resize gump"), nullptr);
    EXPECT_EQ(window->height, 300);
    // Taller: 400; beyond the screen: held at the maximum.
    OnLeftMouseDown(gripX, gripY);
    auto* second = dynamic_cast<CResizeGump*>(TopGumpList);
    ASSERT_NE(second, nullptr);
    second->OnMouseMove(10, 5000);
    EXPECT_EQ(second->currentHeight, GetScreenHeight() - 20);
    second->OnMouseMove(10, 400);
    OnLeftMouseUp(10, 400);
    EXPECT_EQ(window->height, 400);
    // The window closes before the release: the frame ends without touching it.
    OnLeftMouseDown(gripX, gripY + 100);
    ASSERT_NE(dynamic_cast<CResizeGump*>(TopGumpList), nullptr);
    delete window;
    OnLeftMouseUp(10, 500);
    EXPECT_EQ(FindGumpByKindName("resize gump"), nullptr);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

// The window closes while its frame is held and another window is made at the same address (forced here by
// placing both in one storage): the release resizes neither.
TEST_F(TextGump, TheGripsFrameDoesNotResizeAWindowThatTookTheClosedOnesAddress) {
    struct Sized : SolidGump {
        Sized() : SolidGump(0, 0, 40, 40, Rgb(1, 1, 1)) {}
        void Resize(int w, int h, int) override { resizedTo.emplace_back(w, h); }
        std::vector<std::pair<int, int>> resizedTo;
    };
    alignas(Sized) unsigned char storage[sizeof(Sized)];
    auto* closed = new (storage) Sized;
    auto* frame = new CResizeGump(0, 0, 100, 150, 10, 10, 400, 400, closed, 0);
    frame->OnMouseMove(200, 220);
    closed->~Sized();
    auto* newcomer = new (storage) Sized;
    ASSERT_TRUE(IsValidObject(closed));
    frame->OnLeftUp(200, 220);
    EXPECT_TRUE(newcomer->resizedTo.empty());
    newcomer->~Sized();
    // With the window still there the release resizes it.
    auto* live = new (storage) Sized;
    frame = new CResizeGump(0, 0, 100, 150, 10, 10, 400, 400, live, 0);
    frame->OnMouseMove(200, 220);
    frame->OnLeftUp(200, 220);
    EXPECT_EQ(live->resizedTo, (std::vector<std::pair<int, int>>{{200, 220}}));
    live->~Sized();
}

TEST_F(TextGump, OddWidthLimitsBecomeEven) {
    auto* target = Open();
    auto* frame = new CResizeGump(0, 0, 101, 150, 93, 98, 301, 500, target, 0);
    EXPECT_EQ(frame->minWidth, 94);
    EXPECT_EQ(frame->maxWidth, 302);
    EXPECT_EQ(frame->width, 302);
    frame->OnMouseMove(95, 120);
    EXPECT_EQ(frame->currentWidth, 96);
    frame->OnMouseMove(10, 10);
    EXPECT_EQ(frame->currentWidth, 94);
    EXPECT_EQ(frame->currentHeight, 98);
    EXPECT_FALSE(frame->HitTest(5, 5));
    delete frame;
}

TEST_F(TextGump, ArtSevenOpensOneJournalAndRaisesAndRestoresIt) {
    CGump* first = OpenGumpByArtId(nullptr, kJournalGumpArt, 0, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsTextGump());
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->y, 0);
    auto* other = new SolidGump(300, 300, 20, 20, Rgb(1, 1, 1));
    CGump::Attach(other, nullptr);
    first->Minimize();
    EXPECT_EQ(OpenGumpByArtId(nullptr, kJournalGumpArt, 0, 0, 0), first);
    EXPECT_EQ(TopGumpList, first);
    EXPECT_EQ(first->minimized, 0);
}

TEST_F(TextGump, MouseDragsClosesAndRestoresTheMinimisedWindow) {
    Fill(5, 15);
    auto* window = Open();
    // A press and a move of more than 4 pixels drags the window by the distance.
    window->OnLeftDown(100, 100);
    window->OnMouseMove(103, 102);
    EXPECT_EQ(window->x, 0);
    window->OnMouseMove(110, 120);
    EXPECT_EQ(window->dragging, 1);
    EXPECT_EQ(window->x, 10);
    EXPECT_EQ(window->y, 20);
    window->OnLeftUp(100, 100);
    EXPECT_EQ(window->dragging, 0);
    // Minimised it shows and hit-tests only its small picture; a double click restores it.
    CButtonGump* minimize = static_cast<CButtonGump*>(ChildAtPlace(window, 137, 0));
    minimize->OnLeftDown(1, 1);
    minimize->OnLeftUp(1, 1);
    ASSERT_EQ(window->minimized, 1);
    EXPECT_TRUE(window->HitTest(30, 20));
    EXPECT_FALSE(window->HitTest(100, 100));
    EXPECT_EQ(window->ChildAt(30, 20, nullptr), window);
    window->OnLeftDown(30, 20);
    window->OnLeftUp(30, 20);
    window->OnLeftDown(30, 20);
    window->OnLeftUp(30, 20);
    EXPECT_EQ(window->minimized, 0);
    EXPECT_EQ(window->x, 10);
    // A right click closes it.
    window->OnRightUp(5, 5);
    EXPECT_FALSE(IsValidObject(window));
}

}  // namespace
