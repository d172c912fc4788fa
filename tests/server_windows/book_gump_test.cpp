// Tests of the book window without a server: the page editor's keys as a table over a font of 8-pixel
// glyphs, the flow of text between lines and pages, the page store's limits, page turns and the click
// timing, and the spread drawn with its caret.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/boundary.h"
#include "frame/boundary_wiring.h"
#include "gump_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/unicode_input_control.h"
#include "interface_data.h"
#include "platform/clock.h"
#include "render/frame_drawing.h"
#include "server_windows/book_gump.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/localisation_writers.h"

namespace {

using namespace GumpTest;
using Pages = std::map<int32_t, std::vector<std::u16string>>;

/// Every printable character of Unicode font 1 a 7 x 10 box: 8-pixel advances, so a page's 156-pixel
/// line holds 19 characters. Bitmap font 4's "Aq" is 14 high: 15 lines to a page.
bool WriteBookFonts(const std::filesystem::path& folder) {
    // Font 4 alone is replaced in the sample set, because its height fixes the book's line height.
    // The result is written only if both files can be written; a failure of the first skips the
    // second and returns false.
    std::vector<TestSupport::FontSpec> fonts = SampleData::SampleFonts();
    TestSupport::FontSpec& four = fonts[4];
    four.present = true;
    // The glyph list is replaced whole, so no sample glyph of another height can change the line
    // height. Each box then needs exactly 6 * 14 = 84 pixels to match its stated size.
    four.glyphs.assign(224, {});
    for (TestSupport::GlyphSpec& glyph : four.glyphs) {
        glyph.width = 6;
        glyph.height = 14;
        glyph.pixels.assign(6 * 14, 0x7FFF);
    }
    return TestSupport::WriteBytesToFile(folder / "fonts.mul", TestSupport::BuildFontsFile(fonts)) &&
           TestSupport::WriteBytesToFile(folder / "unifont1.mul", TestSupport::BoxGlyphUnicodeFontFile(7, 1000, 0));
}

class BookInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith(WriteBookFonts, false); }
};

// The time carries over from test to test, since SetUp does not put it back. Tests therefore only
// add to it and measure from its current value, never from a fixed moment.
uint32_t g_nowMs = 1000;
uint32_t NowMs() { return g_nowMs; }
const Platform::ClockOverride kClock{NowMs, nullptr, nullptr};

// The install is opened once for the suite, because the fonts never change. The screen, the window
// wiring and the clock are set up anew for each test.
class BookGump : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(BookInstall::Open()); }
    static void TearDownTestSuite() { BookInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("book gump"));
        WireBookWindows();
        Platform::SetClockOverride(&kClock);
    }
    void TearDown() override {
        // Books that a test leaves open are destroyed here, while the screen, and the boundaries
        // wired for them, still exist. Resetting the boundaries comes last for the same reason.
        DestroyAllGumps();
        Platform::SetClockOverride(nullptr);
        screen_.Close();
        ResetAllBoundaries();
    }
    /// A writable, editable book of no item at (0, 0), attached, with the pages given.
    static CBookGump* Open(uint16_t pageCount, const Pages& pages, int32_t writable = 1) {
        // The one flag is passed for two constructor arguments, so a book made here is either
        // wholly editable or wholly read-only.
        auto* book = new CBookGump(0, 0, CBookGump::kArt, nullptr, u"Title", u"Author", pageCount, writable, writable,
                                   CBookGump::HeaderFormat::kFixed);
        CGump::Attach(book, nullptr);
        // Pages arrive through the same entry a received page uses. Its line limits apply, but
        // long lines are not wrapped: a 22-character line stays one line until a key reflows it.
        for (const auto& [page, lines] : pages) book->ReceivePage(static_cast<uint16_t>(page), lines);
        return book;
    }
    // Copies only the lines in use, not the empty slots after them. A page without a record and a
    // page with zero lines both give an empty list, so the table can write either as {}.
    static std::vector<std::u16string> Lines(const CBookGump& book, int32_t page) {
        const BookPageRecord* record = book.FindPage(page);
        if (record == nullptr) return {};
        return {record->lines.begin(), record->lines.begin() + record->lineCount};
    }
    Screen screen_;
};

// Numbered(u"x", 15) gives x0 to x14. The last line is three characters long, which is why the
// table puts the caret at column 3 for the end of such a page.
std::vector<std::u16string> Numbered(const char16_t* prefix, int count) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
        std::u16string line = prefix;
        for (char c : std::to_string(i)) line.push_back(static_cast<char16_t>(c));
        lines.push_back(line);
    }
    return lines;
}

// The list is taken by value, so the caller's lines stay as they were and one base page can serve
// several rows. The index must lie within the list.
std::vector<std::u16string> With(std::vector<std::u16string> lines, size_t at, std::u16string line) {
    lines[at] = std::move(line);
    return lines;
}

// ---- The editor's keys ----

struct Caret {
    // Even in all rows: 0 is the cover's spread, and each turn adds or takes two.
    uint16_t leftPage;
    int32_t left;
    int32_t line;
    int32_t column;
};

struct EditCase {
    const char* name;
    uint16_t pageCount;
    Pages pages;
    Caret before;
    std::u16string keys;
    Pages after;  ///< the pages named; the others as before
    Caret caret;
};

// The named keys are Windows virtual-key codes added to 0xE000, in Unicode's private use area, so
// they cannot be mistaken for typed letters in the same string. Backspace and Enter are plain
// control characters.
constexpr char16_t kPgUp = 0xE021, kPgDn = 0xE022, kEnd = 0xE023, kHome = 0xE024, kLeft = 0xE025, kUp = 0xE026,
                   kRight = 0xE027, kDown = 0xE028, kDel = 0xE02E, kBack = 8, kEnter = 13;

// The space at index 10 is where the line may break. A twentieth character forces the break: the
// first 11 characters stay, the nine b's move on, and the caret goes from column 20 to 20 - 11 =
// 9.
const std::u16string kFullPageLast = u"aaaaaaaaaa bbbbbbbb";  // 19 characters: 150 pixels, the page's width

std::vector<EditCase> EditCases() {
    // Fifteen lines of height 14 fill a page, so one more line has to go to the next page or be
    // lost.
    const std::vector<std::u16string> fifteen = Numbered(u"x", 15);
    const std::vector<std::u16string> fullEndingInWords = With(fifteen, 14, kFullPageLast);
    // In the first row the typed b makes 23 characters. The line breaks after the space at 11, and
    // the remaining 12 b's run straight into "cc". The caret keeps its place after the typed
    // letter: 23 - 11 = 12.
    return {
        {"a word wrapped to the next line joins its text without a space",
         3, {{1, {u"aaaaaaaaaa bbbbbbbbbbb", u"cc"}}}, {0, 0, 0, 22}, u"b",
         {{1, {u"aaaaaaaaaa ", u"bbbbbbbbbbbbcc"}}}, {0, 0, 1, 12}},
        {"typing at the end of a full page moves the last word to the next page, the caret with it",
         3, {{1, fullEndingInWords}}, {0, 0, 14, 19}, u"b",
         {{1, With(fifteen, 14, u"aaaaaaaaaa ")}, {2, {u"bbbbbbbbb"}}}, {2, 1, 0, 9}},
        {"on the book's last page the overflowing word is dropped and the caret stops before it",
         1, {{1, fullEndingInWords}}, {0, 0, 14, 19}, u"b",
         {{1, With(fifteen, 14, u"aaaaaaaaaa ")}}, {0, 0, 14, 10}},
        {"Enter on the last line of a full right page turns to the next spread",
         3, {{1, fifteen}}, {0, 0, 14, 3}, std::u16string(1, kEnter),
         {{1, fifteen}, {2, {u""}}}, {2, 1, 0, 0}},
        {"Enter splits the line at the caret",
         3, {{1, {u"abcd", u"z"}}}, {0, 0, 0, 2}, std::u16string(1, kEnter),
         {{1, {u"ab", u"cd", u"z"}}}, {0, 0, 1, 0}},
        {"Backspace at the start of the right page joins its first line to the left page's last",
         5, {{2, {u"ab"}}, {3, {u"cd", u"ef"}}}, {2, 0, 0, 0}, std::u16string(1, kBack),
         {{2, {u"abcd"}}, {3, {u"ef"}}}, {2, 1, 0, 2}},
        {"Backspace at the start of the left page joins it to the previous spread's right page",
         5, {{3, {u"ab"}}, {4, {u"cd"}}}, {4, 1, 0, 0}, std::u16string(1, kBack),
         {{3, {u"abcd"}}, {4, {}}}, {2, 0, 0, 2}},
        {"Backspace at the start of page 1 does nothing",
         3, {{1, {u"ab"}}}, {0, 0, 0, 0}, std::u16string(1, kBack), {{1, {u"ab"}}}, {0, 0, 0, 0}},
        {"deleting the only character of the only line leaves no line",
         3, {{1, {u"a"}}}, {0, 0, 0, 1}, std::u16string(1, kBack), {{1, {}}}, {0, 0, 0, 0}},
        {"a line joined up on a full page takes the next page's first line",
         3, {{1, Numbered(u"l", 15)}, {2, {u"next", u"more"}}}, {0, 0, 5, 0}, std::u16string(1, kBack),
         {{1, [] {
               std::vector<std::u16string> lines = Numbered(u"l", 15);
               lines[4] = u"l4l5";
               lines.erase(lines.begin() + 5);
               lines.push_back(u"next");
               return lines;
           }()},
          {2, {u"more"}}},
         {0, 0, 4, 2}},
        {"Delete removes the character after the caret",
         3, {{1, {u"abc"}}}, {0, 0, 0, 1}, std::u16string(1, kDel), {{1, {u"ac"}}}, {0, 0, 0, 1}},
        {"Delete at the very end of a full page deletes nothing",
         3, {{1, fifteen}}, {0, 0, 14, 3}, std::u16string(1, kDel), {{1, fifteen}}, {0, 0, 14, 3}},
        {"Left and Right stop at the page's edges",
         5, {{2, {u"ab"}}, {3, {u"cd"}}}, {2, 0, 0, 0}, {kLeft, kRight, kRight, kRight, kRight},
         {{3, {u"cd"}}}, {2, 0, 1, 0}},
        {"Up crosses from the right page to the left page's line after its last",
         5, {{2, {u"abc", u"d"}}, {3, {u"xyz"}}}, {2, 0, 0, 3}, {kUp}, {}, {2, 1, 2, 0}},
        {"Up on the left page's first line stays",
         5, {{2, {u"abc"}}}, {2, 1, 0, 1}, {kUp}, {}, {2, 1, 0, 1}},
        {"Down goes from the end of the left page to the right page, and never turns a spread",
         5, {{2, {u"abc"}}, {3, {u"d"}}}, {2, 1, 1, 0}, {kDown, kDown, kDown, kDown}, {}, {2, 0, 1, 0}},
        {"Page Down turns to the next spread from the right page's last line",
         5, {{1, {u"one"}}, {2, {u"two", u"lines"}}}, {0, 0, 0, 3}, {kPgDn}, {}, {2, 1, 0, 3}},
        {"Page Up turns back from the left page's first line",
         5, {{2, {u"two"}}, {1, {u"one", u"x"}}}, {2, 1, 0, 2}, {kPgUp}, {}, {0, 0, 0, 2}},
        {"Home and End",
         3, {{1, {u"abcdef"}}}, {0, 0, 0, 2}, {kEnd}, {}, {0, 0, 0, 6}},
        {"a character without a glyph is ignored, a space is taken",
         3, {{1, {u"ab"}}}, {0, 0, 0, 2}, {0x4E00, u' ', u'c'}, {{1, {u"ab c"}}}, {0, 0, 0, 4}},
        {"typing on an empty page makes its first line",
         3, {}, {0, 0, 0, 0}, u"hi", {{1, {u"hi"}}}, {0, 0, 0, 2}},
        {"Home before End: column 0",
         3, {{1, {u"abcdef"}}}, {0, 0, 0, 4}, {kHome}, {}, {0, 0, 0, 0}},
    };
}

TEST_F(BookGump, EditorKeysAsTheTableSays) {
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.name);
        CBookGump* book = Open(c.pageCount, c.pages);
        // The full-page rows count on 15 lines to a page. With another font height all of them
        // would fail in confusing ways, so the test stops here first.
        ASSERT_EQ(book->lineHeight, 14);
        // Position is written straight into the fields, so a row can start anywhere without
        // depending on page turns or on finding the caret by a click.
        book->leftPage = c.before.leftPage;
        book->caretLeft = c.before.left;
        book->caretLine = c.before.line;
        book->caretColumn = c.before.column;
        SetFocusGump(book);
        for (char16_t key : c.keys) book->OnKey(key);
        // Pages that a row does not name under after must still hold their starting text. This
        // catches an edit that spills into a page it should leave alone.
        Pages expected = c.pages;
        for (const auto& [page, lines] : c.after) expected[page] = lines;
        for (const auto& [page, lines] : expected) EXPECT_EQ(Lines(*book, page), lines) << "page " << page;
        EXPECT_EQ(book->leftPage, c.caret.leftPage);
        EXPECT_EQ(book->caretLeft, c.caret.left);
        EXPECT_EQ(book->caretLine, c.caret.line);
        EXPECT_EQ(book->caretColumn, c.caret.column);
        EXPECT_EQ(FocusGump, book) << "the editor keeps the focus, also after it turned a page";
        // The next row needs a book without this one's text, and the focus must not stay on an old
        // window.
        delete book;
    }
}

TEST_F(BookGump, ReadOnlyBooksTakeNoTyping) {
    CBookGump* book = Open(3, {}, 0);
    book->OnKey(u'a');
    // The record is read without asking whether it exists: a read-only book has one for page 1
    // from the start, while a writable one keeps a page only once something is put in it.
    EXPECT_EQ(book->FindPage(1)->lineCount, 0);
}

TEST_F(BookGump, PushAndPullKeepTheLastPagesLinesWithinTheBook) {
    CBookGump* book = Open(2, {{1, Numbered(u"p", 15)}, {2, Numbered(u"q", 15)}});
    // The first page passes its last line on; the last page's own last line is lost.
    ASSERT_TRUE(book->PushLineDown(1) == false) << "a page that fits passes nothing";
    // Enter before p0 puts an empty line at the top of page 1. That pushes p14 over to page 2,
    // where fifteen lines become sixteen and q14 falls off the end of the book.
    book->leftPage = 0;
    book->caretLine = 0;
    book->caretColumn = 0;
    SetFocusGump(book);
    book->OnKey(kEnter);
    EXPECT_EQ(Lines(*book, 1).size(), 15u);
    EXPECT_EQ(Lines(*book, 2).front(), u"p14");
    EXPECT_EQ(Lines(*book, 2).back(), u"q13") << "q14 had nowhere to go";
    // Removing a line of the full first page pulls page 2's first line up.
    EXPECT_TRUE(book->PullLineUp(1, 0));
    EXPECT_EQ(Lines(*book, 1).back(), u"p14");
    // The line taken from page 2 leaves an empty slot at its head, and the gap is not closed by
    // this call. The true returned above says that the next page has to be pulled in turn.
    EXPECT_EQ(Lines(*book, 2).front(), u"");
    // Removing the empty slot moves q0 to the front. The result is false because page 2 is the
    // book's last, so no further page gave a line and the chain ends.
    EXPECT_FALSE(book->PullLineUp(2, 0));
    EXPECT_EQ(Lines(*book, 2).front(), u"q0");
}

// ---- The page store ----

TEST_F(BookGump, WritablePagesAreKeptOnlyOnceSomethingIsPutInThem) {
    CBookGump* book = Open(65535, {});
    EXPECT_EQ(book->KeptPageCount(), 0u) << "a header of 65,535 pages allocates nothing";
    book->ReceivePage(40000, {u"far"});
    // Pages are numbered from 1, so this one is refused, and the count below stays at the single
    // page 40000.
    book->ReceivePage(0, {u"no page 0"});
    EXPECT_EQ(book->KeptPageCount(), 1u);
    EXPECT_EQ(Lines(*book, 40000), std::vector<std::u16string>{u"far"});
}

TEST_F(BookGump, ReceivedPagesKeep21LinesOf78Characters) {
    CBookGump* book = Open(3, {});
    // Both sizes lie beyond the limits, 25 lines against 21 and 100 characters against 78, so each
    // cut is seen separately.
    std::vector<std::u16string> many(25, std::u16string(100, u'w'));
    book->ReceivePage(1, many);
    ASSERT_EQ(Lines(*book, 1).size(), 21u);
    EXPECT_EQ(Lines(*book, 1)[0].size(), 78u);
    // A shorter page empties the slots after its lines.
    book->ReceivePage(1, {u"one"});
    // The slot is read from the record itself, since Lines stops at the line count and would hide
    // old text left behind it.
    EXPECT_TRUE(book->FindPage(1)->lines[1].empty());
}

TEST_F(BookGump, SpreadsTurnWithinTheBook) {
    struct TurnCase {
        const char* name;
        uint16_t pageCount;
        // The left page number moves in steps of two from 0, so the last spread is the page count
        // rounded down to an even number: 5 gives 4, 6 gives 6, and 1 gives 0.
        uint16_t lastLeft;
    } cases[] = {
        {"no pages: the cover alone", 0, 0},
        {"one page: the cover and page 1, no turn", 1, 0},
        {"five pages: the last spread shows 4 and 5", 5, 4},
        {"six pages: page 6 alone on the left", 6, 6},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBookGump* book = Open(c.pageCount, {});
        // Ten turns are more than the three that the longest book here allows, so the surplus ones
        // show that turning stops at the end. The loop below does the same at the cover.
        for (int i = 0; i < 10; ++i) book->NextPage();
        EXPECT_EQ(book->leftPage, c.lastLeft);
        EXPECT_EQ(book->titleControl->visible, c.lastLeft == 0 ? 1 : 0);
        for (int i = 0; i < 10; ++i) book->PrevPage();
        EXPECT_EQ(book->leftPage, 0);
        EXPECT_EQ(book->titleControl->visible, 1);
        // A double click on the forward corner goes to the last spread, on the back corner to the cover.
        book->HandleDoubleClick(book->width - 2, 2);
        EXPECT_EQ(book->leftPage, c.lastLeft);
        book->HandleDoubleClick(2, 2);
        EXPECT_EQ(book->leftPage, 0);
        delete book;
    }
}

TEST_F(BookGump, ASingleClickTurnsOnlyOnceTheDoubleClickTimeHasPassed) {
    CBookGump* book = Open(6, {});
    const int cornerX = book->width - 2;
    book->OnLeftDown(cornerX, 2);
    book->OnLeftUp(cornerX, 2);
    // The release only leaves a click pending; the hover pass decides when it counts. At this
    // point no time has gone by since the press.
    book->OnHover();
    EXPECT_EQ(book->leftPage, 0) << "a second click may still come";
    g_nowMs += 501;
    book->OnMouseMove(0, 0);  // the button is up: no drag
    book->OnHover();
    EXPECT_EQ(book->leftPage, 2) << "the single click acts at the press point";
    // A double click acts at once on the release: the last spread.
    book->OnLeftDown(cornerX, 2);
    book->OnLeftUp(cornerX, 2);
    book->OnLeftDown(cornerX, 2);
    book->OnLeftUp(cornerX, 2);
    // Had the two clicks acted singly they would have gone from spread 2 to 4 and then to 6 by
    // turns; the double click goes there in one step, without waiting for the hover pass.
    EXPECT_EQ(book->leftPage, 6);
    // A press held past the time is a drag: its release turns nothing.
    g_nowMs += 1000;
    // This is the back corner, so a turn counted by mistake would show as spread 4. The hover pass
    // while the button is held makes it a drag, and the later one proves that no click was left
    // pending.
    book->OnLeftDown(2, 2);
    g_nowMs += 501;
    book->OnHover();
    book->OnLeftUp(2, 2);
    g_nowMs += 501;
    book->OnHover();
    EXPECT_EQ(book->leftPage, 6);
}

TEST_F(BookGump, PlaceCaretFindsLineAndColumnUnderThePoint) {
    CBookGump* book = Open(5, {{2, {u"abcdef", u"gh"}}, {3, {u""}}});
    book->leftPage = 2;
    struct Case {
        int x, y;
        int32_t left, line, column;
    } cases[] = {
        {38 + 20, 32 + 2, 1, 0, 2},     // 20 pixels: two 8-pixel characters and part of a third
        {38 + 60, 32 + 14, 1, 1, 2},    // past the end of line 1
        {38, 32 + 14 * 9, 1, 2, 0},     // below the lines: the position after the last
        {224 + 30, 40, 0, 0, 0},        // the right page's one empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        book->PlaceCaret(c.x, c.y);
        EXPECT_EQ(FocusGump, book);
        EXPECT_EQ(book->caretLeft, c.left);
        EXPECT_EQ(book->caretLine, c.line);
        EXPECT_EQ(book->caretColumn, c.column);
    }
}

// ---- Drawing ----

TEST_F(BookGump, ASpreadIsDrawnWithItsLinesCaretAndPageNumbers) {
    CBookGump* book = Open(5, {{2, {u"Hello", u"ab"}}, {3, {u"World"}}});
    book->NextPage();
    book->caretLeft = 1;
    book->caretLine = 0;
    book->caretColumn = 2;
    SetFocusGump(book);
    // The caret fields were set directly, which paints nothing, so the book has to be redrawn
    // before the frame is taken.
    book->Redraw();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    // The frame is one row after another, kW pixels each. The book stands at (0, 0), so its own
    // coordinates serve as screen coordinates.
    const auto at = [&frame](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    // The back buffer keeps 15 bits of each colour.
    constexpr uint16_t kLine = 0xc8c6 & 0x7FFF;
    constexpr uint16_t kCaret = 0x9821 & 0x7FFF;
    constexpr uint16_t kInk = 0xa106 & 0x7FFF;
    // Glyph boxes are lit on their left column and their top and bottom rows.
    EXPECT_EQ(at(38, 32), kLine) << "line 0 of the left page";
    EXPECT_EQ(at(38, 32 + 18), kLine) << "line 1, a Unicode line step lower";
    EXPECT_EQ(at(224, 32), kLine) << "the right page";
    // Column 2 lies two 8-pixel advances from the text's left edge, so the caret starts at x 38 +
    // 16 = 54.
    EXPECT_EQ(at(38 + 16, 32 + 4 + 9), kCaret) << "the caret's bottom row under the third character";
    // One digit is 8 pixels wide, so centring it puts its lit left column 4 pixels before the
    // centre: 116 - 4 = 112.
    EXPECT_EQ(at(116 - 4, 234), kInk) << "page 2's number centred on x 116";
    EXPECT_EQ(at(302 - 4, 234), kInk) << "page 3's number centred on x 302";
    EXPECT_EQ(at(2, 2), at(book->width - 2, 2)) << "both corners";
    EXPECT_NE(at(2, 2), at(2, 40)) << "a corner over the cover's edge";
    // Without the focus the caret goes.
    CommitFocusGump();
    // No Redraw is called this time: losing the focus has to repaint the book by itself, or the
    // old caret would still be in the frame.
    DrawFrame();
    ASSERT_TRUE(screen_.ReadBack(frame));
    EXPECT_NE(at(38 + 16, 32 + 4 + 9), kCaret);
}

TEST_F(BookGump, TheCoverShowsByAndNoPageNumberOnTheLeft) {
    CBookGump* book = Open(1, {{1, {u"x"}}});
    // The colours are read from the window's own surface, not from the back buffer, so they keep
    // their top bit and are compared without the 0x7FFF mask.
    const GumpSurface& surface = *book->surfaces[0].surface;
    EXPECT_EQ(surface.At(41, 132), 0xa106) << "\"by\"";
    EXPECT_EQ(surface.At(302 - 4, 234), 0xa106) << "page 1's number";
    EXPECT_NE(surface.At(116 - 4, 234), 0xa106);
    EXPECT_EQ(surface.At(book->width - 2, 2), surface.At(book->width - 2, 40)) << "no forward corner: one page";
}

}  // namespace
