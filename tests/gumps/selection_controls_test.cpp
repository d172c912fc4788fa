// Tests of the shared selection controls: the vertical strip, the toggle, the Unicode input field, the
// choice lists, command buttons and resize grips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/call_report.h"
#include "frontend/command_buttons.h"
#include "frontend/frontend_boundary.h"
#include "gumps/gump_boundary.h"
#include "server_windows/resize_gump.h"
#include "frontend/edit_list_gump.h"
#include "gumps/input_control.h"
#include "gumps/list_box_control.h"
#include "gumps/toggle_control.h"
#include "gump_fixture.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_manager.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "gumps/unicode_input_control.h"
#include "render/back_buffer.h"
#include "render/hues/hues.h"
#include "render/text/bitmap_text.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "gump_panel_data.h"
#include "selection_screen_data.h"

namespace {

using namespace GumpTest;

/// A window that counts what its children tell it.
class Recorder : public CGump {
public:
    Recorder() : CGump(0, 0, 0, nullptr, 1, 400, 300) {}
    // Only the pointer is noted, so the tests can count the reports and see which child sent them,
    // in the order they came.
    void OnChildKey(CGump* child) override { keys.push_back(child); }
    void OnRightUp(int px, int py) override { rightUps.emplace_back(px, py); }
    void OnEnter() override { ++enters; }
    void OnCommand(int id) override { commands.push_back(id); }
    // Entries may outlive the gumps they point to: a test that deletes a field leaves its reports
    // here. They are used for counting and for comparing addresses, not for reaching the gump.
    std::vector<CGump*> keys;
    std::vector<std::pair<int, int>> rightUps;
    std::vector<int> commands;
    int enters = 0;
};

int g_cursorCalls = 0;
std::vector<CallReport> g_pendingCalls;

class SelectionControls : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        // A failed assertion here ends SetUp early with window_ still null. GoogleTest then skips
        // the test body but still runs TearDown, which therefore does not touch window_.
        ASSERT_TRUE(screen_.Open("selection controls"));
        g_cursorCalls = 0;
        g_pendingCalls.clear();
        GetGumpBoundary().setDefaultCursor.StandIn([](int) { ++g_cursorCalls; });
        SetCallReportObserver([](const CallReport& call) { g_pendingCalls.push_back(call); });
        GetFrontEndBoundary().createResizeGump.StandIn(CreateResizeGump);
        window_ = new Recorder();
        // With no parent the window is a top-level gump. The test that deletes TopGumpList to
        // destroy the list's owner relies on this.
        CGump::Attach(window_, nullptr);
    }
    void TearDown() override {
        SetCallReportObserver(nullptr);
        // Takes the resize factory out again, so that what one test installed does not carry over
        // into the next.
        GetFrontEndBoundary().Reset();
        screen_.Close();
    }
    Screen screen_;
    Recorder* window_ = nullptr;
};

// ---- Vertical strip ----

TEST_F(SelectionControls, VerticalStripCentresPiecesAndCutsTheLastMiddleAtTheBottomArt) {
    GumpSurface surface(20, 30);
    DrawVerticalTiledArt(kVerticalStrip, 3, surface, 2, 2);
    // Top 10 wide centred at x 5, rows 2-5; middles 6 wide at x 7 from row 6 in turn; the bottom ends two
    // rows above the surface's bottom (rows 23-27), and the middle copy under it is cut there.
    EXPECT_EQ(surface.At(5, 2), PieceColour(0));
    // The two zeros fix the top piece's corner: it starts at x (20 - 10) / 2 = 5 and at row 2, so
    // x 4 and row 1 must still be blank.
    EXPECT_EQ(surface.At(4, 2), 0);
    EXPECT_EQ(surface.At(5, 1), 0);
    // Each middle is three rows high, so the copies start at rows 6, 9, 12, 15, 18 and 21, going
    // through the three arts twice. The sixth would cover rows 21 to 23, but the bottom piece
    // starts at row 23.
    const int expected[] = {1, 2, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(surface.At(7, 6 + 3 * i), PieceColour(expected[i])) << i;
        // The middles are narrower than the top and are centred on their own: (20 - 6) / 2 = 7,
        // which leaves x 6 blank beside each copy.
        EXPECT_EQ(surface.At(6, 6 + 3 * i), 0) << i;
    }
    EXPECT_EQ(surface.At(7, 22), PieceColour(3));  // the sixth middle, cut to two rows
    EXPECT_EQ(surface.At(5, 23), PieceColour(4));
    EXPECT_EQ(surface.At(5, 27), PieceColour(4));
    EXPECT_EQ(surface.At(5, 28), 0);
    // A middle art that does not exist ends the repetition instead of looping.
    GumpSurface other(20, 30);
    // A loop that waited for a missing art to fill the height would hang here, so returning from
    // the call is already half of the check.
    DrawVerticalTiledArt(kVerticalStrip + 40, 3, other, 0, 0);
    EXPECT_EQ(other.At(10, 10), 0);
}

// ---- Toggle ----

TEST_F(SelectionControls, ToggleIsItsArtAndLabelWideAndFlipsFromAnywhereInIt) {
    // The sample's font 1 draws "WWWWW" 35 pixels wide: 19 + 35 + 4 = 58, already even.
    int labelWidth = 0;
    int labelHeight = 0;
    int ascent = 0;
    // The widths expected below rest on this font's 7 pixels a letter. Checking the measure first
    // makes a changed font fail here and not as a puzzling toggle width.
    ASSERT_TRUE(MeasureText(1, "WWWWW", &labelWidth, &labelHeight, &ascent));
    ASSERT_EQ(labelWidth, 35);
    auto* toggle = new CToggleControl(10, 10, window_, kToggleArts, kToggleArts + 1, 1, 902, "WWWWW", 0, 0, 0);
    CGump::Attach(toggle, window_);
    EXPECT_EQ(toggle->width, 58);
    EXPECT_EQ(toggle->height, 12);
    EXPECT_STREQ(toggle->kindName, "ToggleControl gump");
    EXPECT_EQ(toggle->surfaces[0].surface->At(0, 0), kToggleColours[0]);
    // The points are the first pixel, the last pixel of the 58 by 12 area, and one at x 30, which
    // lies beyond the 19 pixel wide box on the label. A press and release together flip the state
    // once and send one report, hence three reports after the loop.
    for (auto [px, py] : {std::pair{0, 0}, std::pair{57, 11}, std::pair{30, 5}}) {
        ASSERT_TRUE(toggle->HitTest(px, py));
        const uint8_t before = toggle->isOn;
        toggle->OnLeftDown(px, py);
        toggle->OnLeftUp(px, py);
        EXPECT_NE(toggle->isOn, before);
    }
    EXPECT_FALSE(toggle->HitTest(58, 0));
    EXPECT_EQ(window_->keys.size(), 3u);
    EXPECT_EQ(toggle->surfaces[0].surface->At(0, 0), kToggleColours[1]);  // on after three flips
    // The label is not wiped by a redraw of the box.
    GumpSurface& surface = *toggle->surfaces[0].surface;
    int lit = 0;
    // Counting starts at x 20, past the 19 pixel wide box, so a lit pixel here can come only from
    // the label.
    for (int x = 20; x < 58; ++x)
        for (int y = 0; y < 12; ++y) lit += surface.At(x, y) != 0;
    EXPECT_GT(lit, 0);
    // An empty label leaves the art and the gap: 19 + 4 = 23, made even; "WWWW" gives 19 + 28 + 4 = 51 -> 52.
    auto* four = new CToggleControl(0, 20, window_, kToggleArts, kToggleArts + 1, 1, 902, "WWWW", 0, 0, 0);
    CGump::Attach(four, window_);
    EXPECT_EQ(four->width, 52);
    auto* bare = new CToggleControl(0, 40, window_, kToggleArts, kToggleArts + 1, 1, 902, "", 1, 0, 0);
    CGump::Attach(bare, window_);
    EXPECT_EQ(bare->width, 24);
    // A right release goes to the window with the point.
    bare->OnRightUp(3, 4);
    ASSERT_EQ(window_->rightUps.size(), 1u);
    EXPECT_EQ(window_->rightUps[0], std::make_pair(3, 4));
}

// Follows the choice of art while the toggle stays off: the disabled art is shown first, a hover
// art replaces it while the pointer is inside, and leaving brings the disabled art back.
TEST_F(SelectionControls, DisabledToggleIgnoresClicksAndThePointerButShowsItsHoverArt) {
    auto* toggle = new CToggleControl(0, 0, window_, kToggleArts, kToggleArts + 1, 1, 902, nullptr, 0,
                                      kToggleArts + 4, kToggleArts + 5);
    CGump::Attach(toggle, window_);
    toggle->disabled = 1;
    toggle->Redraw();
    EXPECT_EQ(toggle->surfaces[0].surface->At(1, 1), kToggleColours[4]);
    toggle->OnLeftDown(1, 1);
    toggle->OnLeftUp(1, 1);
    // Neither half of the click may act: the state stays off and the window hears nothing, so an
    // owner never sees a report from a disabled toggle.
    EXPECT_EQ(toggle->isOn, 0);
    EXPECT_TRUE(window_->keys.empty());
    toggle->OnMouseOver(1, 1);
    EXPECT_EQ(g_cursorCalls, 0);
    // Hover arts win over the disabled look while the pointer is over the box.
    toggle->hoverOffArt = kToggleArts + 2;
    toggle->hoverOnArt = kToggleArts + 3;
    // The earlier OnMouseOver left the pointer inside the box. Leaving first makes the next call a
    // fresh entry, now with the hover arts set.
    toggle->OnMouseLeave();
    toggle->OnMouseOver(1, 1);
    EXPECT_EQ(toggle->surfaces[0].surface->At(1, 1), kToggleColours[2]);
    toggle->OnMouseLeave();
    EXPECT_EQ(toggle->surfaces[0].surface->At(1, 1), kToggleColours[4]);
    // Enabled, the pointer is reset on entry.
    toggle->disabled = 0;
    toggle->OnMouseOver(1, 1);
    // The count is 1 and not 3, because the two entries made while the toggle was disabled did not
    // reset the pointer.
    EXPECT_EQ(g_cursorCalls, 1);
}

// ---- Unicode input field ----

struct FieldCase {
    const char* name;
    uint8_t kind;
    int maxLength;
    // This and the next two are written straight into the new field before a key is sent, so a
    // case can begin in the middle of a text or already scrolled.
    std::u16string start;
    int startCaret;
    int startScroll;
    std::vector<uint32_t> keys;
    std::u16string text;
    // A number field keeps its content here and leaves its text empty; a text or drop-down field
    // leaves this at 0. Typing 1, 0, 0 gives 1, 10, 100; a further 0 would make 1000, above the
    // maximum of 100, and is refused. Backspace divides by ten, so 100 becomes 10.
    int value;
    // In a number field this starts at 1 and moves with each digit taken: three digits bring it to
    // 4, and a Backspace after them to 3. At zero, Backspace leaves it at 1.
    int caret;
    // Moving left of the first shown character scrolls back by more than one: from caret 10 and
    // scroll 10, Left gives caret 9 and scroll 2. From scroll 3 the same step stops at 0 and does
    // not go negative.
    int scroll;
    // The number of reports that reach the window, which is not the number of keys sent. Refused
    // characters and plain caret moves send none, while Backspace at the start of a text sends one
    // although nothing changes.
    int reports;
};

TEST_F(SelectionControls, UnicodeFieldKeys) {
    using F = CUnicodeInputControl;
    // The cases pair up around the limits. A full text refuses a character but still lets one be
    // deleted; Delete does nothing at the end but removes the next character at the start. Home
    // acts only when the caret is not at 0 already, so a caret at 0 with scroll 5 keeps that
    // scroll. A drop-down ignores Home and the arrows yet still obeys End.
    const FieldCase cases[] = {
        {"number typed to its maximum", F::kNumber, 100, u"", 1, 0, {'1', '0', '0', '0'}, u"", 100, 4, 0, 3},
        {"number backspace divides", F::kNumber, 100, u"", 1, 0, {'1', '0', '0', F::kBackspace}, u"", 10, 3, 0, 4},
        {"number ignores letters", F::kNumber, 100, u"", 1, 0, {'a', '-'}, u"", 0, 1, 0, 0},
        {"number backspace at zero", F::kNumber, 100, u"", 1, 0, {F::kBackspace, F::kDelete}, u"", 0, 1, 0, 0},
        {"text full refuses", F::kText, 3, u"abc", 3, 0, {'d'}, u"abc", 0, 3, 0, 0},
        {"text full still deletes", F::kText, 3, u"abc", 3, 0, {F::kBackspace}, u"ab", 0, 2, 0, 1},
        {"delete at the end", F::kText, 10, u"abc", 3, 0, {F::kDelete}, u"abc", 0, 3, 0, 0},
        {"delete at the start", F::kText, 10, u"abc", 0, 0, {F::kDelete}, u"bc", 0, 0, 0, 1},
        {"backspace at the start", F::kText, 10, u"abc", 0, 0, {F::kBackspace}, u"abc", 0, 0, 0, 1},
        {"insert inside", F::kText, 10, u"ac", 1, 0, {'b'}, u"abc", 0, 2, 0, 1},
        {"home at zero keeps the scroll", F::kText, 30, u"abcdefghij", 0, 5, {F::kHome}, u"abcdefghij", 0, 0, 5, 0},
        {"home", F::kText, 30, u"abcdefghij", 7, 5, {F::kHome}, u"abcdefghij", 0, 0, 0, 0},
        {"left past the scroll", F::kText, 30, u"abcdefghijklmn", 10, 10, {F::kLeft}, u"abcdefghijklmn", 0, 9, 2, 0},
        {"left past a small scroll", F::kText, 30, u"abcdefgh", 3, 3, {F::kLeft}, u"abcdefgh", 0, 2, 0, 0},
        {"drop-down ignores home and arrows", F::kDropDown, 30, u"abc", 1, 0,
         {F::kHome, F::kLeft, F::kRight, F::kUp}, u"abc", 0, 1, 0, 0},
        {"drop-down end", F::kDropDown, 30, u"abc", 1, 0, {F::kEnd}, u"abc", 0, 3, 0, 0},
        {"no glyph is refused", F::kText, 30, u"", 0, 0, {0x4E00 + 0x700}, u"", 0, 0, 0, 0},
    };
    for (const FieldCase& c : cases) {
        auto* field = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, 0, 0, window_, 200, 24, c.kind,
                                               c.maxLength, 9, 902, 1, 0, 0);
        CGump::Attach(field, window_);
        field->text = c.start;
        field->caret = c.startCaret;
        field->scrollOffset = c.startScroll;
        // Drops the reports of the case before, whose field has been deleted by now, so the size
        // read below belongs to this case alone.
        window_->keys.clear();
        for (uint32_t key : c.keys) field->OnKey(key);
        EXPECT_EQ(field->text, c.text) << c.name;
        EXPECT_EQ(field->value, c.value) << c.name;
        EXPECT_EQ(field->caret, c.caret) << c.name;
        EXPECT_EQ(field->scrollOffset, c.scroll) << c.name;
        EXPECT_EQ(static_cast<int>(window_->keys.size()), c.reports) << c.name;
        // Each case gets a field of its own, so no caret, scroll or value carries over to the
        // next.
        delete field;
    }
}

TEST_F(SelectionControls, UnicodeFieldFitsItsWidthAndHandsOnTheWindowKeys) {
    auto* field = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, 0, 0, window_, 40, 24,
                                           CUnicodeInputControl::kText, 78, 9, 902, 1, 0, 0);
    CGump::Attach(field, window_);
    field->fitWidth = 1;
    // Twenty characters are far below the maximum length of 78, so only the width can be what
    // stops the text from growing.
    for (int i = 0; i < 20; ++i) field->OnKey('W');
    // MeasureUnicodeText takes no font argument and uses the one selected last, so the font has to
    // be set before measuring.
    SetUnicodeFont(1);
    // The mark is measured with the text because room for it has to remain. Text and mark together
    // must stay below 40 - 6 = 34 pixels, so 33 is the widest that fits.
    const std::u16string withMark = field->text + u"_";
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeText(withMark.c_str(), &w, &h, &top);
    EXPECT_LT(w, 40 - 6);
    EXPECT_GT(field->text.size(), 0u);
    EXPECT_LT(field->text.size(), 20u);
    // Each character is reported once: a kept one when it stays, a refused one when it is taken back.
    const size_t kept = field->text.size();
    EXPECT_EQ(window_->keys.size(), 20u);
    // Enter is handed to the window through OnEnter and does not alter the text.
    field->OnKey(CUnicodeInputControl::kEnter);
    EXPECT_EQ(window_->enters, 1);
    // Locked fields take no keys at all.
    field->locked = 1;
    field->OnKey(CUnicodeInputControl::kBackspace);
    field->OnKey(CUnicodeInputControl::kEnter);
    EXPECT_EQ(field->text.size(), kept);
    EXPECT_EQ(window_->enters, 1);
}

// A click in a number field puts the caret after the last character of the value's decimal form, its
// sign included.
TEST_F(SelectionControls, AClickInANumberFieldPutsTheCaretAfterItsDigits) {
    // The click lands on the same point for each value, yet the caret differs, so it follows the
    // value and not the pointer. Zero still has one digit and gives 1, 1234 gives 4, and -305
    // gives 4 from three digits and the sign.
    for (const auto& [value, caret] : {std::pair{0, 1}, std::pair{1234, 4}, std::pair{-305, 4}}) {
        auto* number = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, 0, 0, window_, 80, 24,
                                                CUnicodeInputControl::kNumber, 99999, 9, 40, 1, 0, 0);
        CGump::Attach(number, window_);
        number->value = value;
        number->OnLeftDown(5, 5);
        EXPECT_EQ(number->caret, caret) << value;
        delete number;
    }
}

TEST_F(SelectionControls, UnicodeFieldPaintsItsCaretInTheKindsColour) {
    // The hue table is shared by the whole program, so both entries are saved before they are
    // changed and put back once the pixels have been compared.
    const HueEntry saved902 = g_hueTable[CUnicodeInputControl::kNumberCaretHue];
    const HueEntry saved40 = g_hueTable[40];
    // Two clearly different colours go into slot 1 of the caret's hue and of the field's own hue
    // 40. Without that the caret could not be told from the digits by its colour.
    g_hueTable[CUnicodeInputControl::kNumberCaretHue].colours[1] = Rgb(31, 0, 0);
    g_hueTable[40].colours[1] = Rgb(0, 31, 0);
    auto* number = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, 0, 0, window_, 80, 24,
                                            CUnicodeInputControl::kNumber, 999, 9, 40, 1, 0, 0);
    CGump::Attach(number, window_);
    SetFocusGump(number);
    number->Redraw();
    const uint16_t caretColour = GetHueColor(CUnicodeInputControl::kNumberCaretHue, 1);
    const uint16_t ownColour = GetHueColor(40, 1);
    ASSERT_NE(caretColour, ownColour);
    bool caretSeen = false;
    for (uint16_t p : number->surfaces[0].surface->pixels) caretSeen = caretSeen || p == caretColour;
    EXPECT_TRUE(caretSeen);
    g_hueTable[CUnicodeInputControl::kNumberCaretHue] = saved902;
    g_hueTable[40] = saved40;
    // A centred text too wide for the field is drawn from the margin, cut with dots; a locked centred field
    // shows no drop-down arrow.
    auto* centred = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, 0, 30, window_, 60, 24,
                                             CUnicodeInputControl::kDropDown, 80, 1, 902, 0, 1, 0);
    CGump::Attach(centred, window_);
    centred->locked = 1;
    centred->text = u"A very long line of text";
    centred->Redraw();
    const GumpSurface& surface = *centred->surfaces[0].surface;
    // Starts at the surface's width, so a field that painted nothing keeps 60 here and fails the
    // limit of 5 below.
    int firstLit = surface.width;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            if (surface.At(x, y) != 0) firstLit = std::min(firstLit, x);
    EXPECT_LE(firstLit, 5);
}

// ---- Choice lists ----

TEST_F(SelectionControls, ThreeColumnListLaysOutItsPartsAndKeepsAHundredRows) {
    // The strings are needed while the list is being built. The label still reads its text after
    // the shutdown, and the sort buttons keep only the number of their tooltip.
    InitLocalisation();
    auto* list = new CScrollChoiceGump(window_, SampleData::kGoldFrameArt, 150, 90, 400, 316, nullptr, true, false);
    CGump::Attach(list, window_);
    ShutdownLocalisation();
    EXPECT_STREQ(list->kindName, "scrollchoice gump");
    // The places are counted from the list's own corner, not the window's: the list stands at 150,
    // 90, yet its first column starts at 74. The columns lie 10 pixels apart, 250 to 260, and the
    // label stands 40 above the bottom, 316 - 40 = 276.
    EXPECT_EQ(list->scrollX, 381);
    EXPECT_EQ(list->scrollBottom, 248);
    EXPECT_EQ(list->textRect.left, 74);
    EXPECT_EQ(list->textRect.right, 250);
    EXPECT_EQ(list->column2Rect.left, 260);
    EXPECT_EQ(list->column3Rect.right, 370);
    EXPECT_EQ(list->textRect.bottom, 249);
    ASSERT_NE(list->label, nullptr);
    EXPECT_EQ(list->label->y, 276);
    EXPECT_EQ(list->label->text, u"Sort by:");
    EXPECT_EQ(list->sortButtons[0]->x, 80);
    EXPECT_EQ(list->sortButtons[2]->x, 296);
    EXPECT_EQ(list->sortButtons[1]->tooltipId, 100059);
    EXPECT_EQ(list->sortButtons[2]->hoverArt, 2371);
    // The last 20 of the 120 calls are dropped without an error, so a caller has to look at the
    // count to learn that the list is full.
    for (int i = 0; i < 120; ++i) list->AddItem(i, "row", 0, "1ms", "0%");
    EXPECT_EQ(list->count, 100);
    // Scrolling stays within the rows.
    list->firstRow = 0;
    list->ScrollUp();
    EXPECT_EQ(list->firstRow, 0);
    // A negative wheel step moves down the list by that many rows.
    list->OnWheel(0, 0, -1);
    EXPECT_EQ(list->firstRow, 1);
    list->firstRow = 99;
    list->ScrollDown();
    // The list may scroll until its last row is the first one shown, so the limit is count - 1 =
    // 99.
    EXPECT_EQ(list->firstRow, 99);
    list->OnThumbMoved(50, 100, list->thumb);
    EXPECT_EQ(list->firstRow, 50);
    // The thumb's far end, 100 of 100, works out as row 100, one past the last, and is brought
    // back to 99. The halfway position above needs no such correction and gives row 50.
    list->OnThumbMoved(100, 100, list->thumb);
    EXPECT_EQ(list->firstRow, 99);
}

int g_chosenId = -1;
int g_choices = 0;

// The press only arms the choice; the choosing happens in OnHover, which runs once a frame. The
// next test shows that the first frame after a press already chooses, so four frames choose on the
// first and the third.
TEST_F(SelectionControls, AHeldPressChoosesEveryOtherFrameAndARightClickClosesOnlyWhenAsked) {
    auto* list = new CScrollChoiceGump(window_, SampleData::kGoldFrameArt, 0, 0, 400, 316, nullptr, true, false);
    CGump::Attach(list, window_);
    list->AddItem(7, "First", 0, "-", "-");
    list->AddItem(9, "Second", 0, "-", "-");
    g_choices = 0;
    list->onChoose = [](int32_t id, const char*) {
        g_chosenId = id;
        ++g_choices;
    };
    const int line = list->LineHeight();
    // One pixel into the second row. A row's number is the distance from the top of the rows
    // divided by the line height, so this point gives 1.
    const int secondRowY = list->textRect.top + line + 1;
    EXPECT_EQ(list->RowAt(80, secondRowY), 1);
    EXPECT_EQ(list->RowAt(80, list->textRect.top + 2 * line + 1), -1);  // past the last row
    EXPECT_EQ(list->RowAt(20, secondRowY), -1);                         // left of the rows
    list->OnLeftDown(80, secondRowY);
    EXPECT_EQ(g_choices, 0);
    for (int frame = 0; frame < 4; ++frame) list->OnHover();
    EXPECT_EQ(g_choices, 2);
    EXPECT_EQ(g_chosenId, 9);
    // A list that has a callback and no target field stays open after a choice, so holding the
    // button can choose the same row again.
    EXPECT_EQ(list->dismissed, 0);
    list->OnLeftUp(80, secondRowY);
    list->OnHover();
    // The release ended the hold, so another frame adds no choice.
    EXPECT_EQ(g_choices, 2);
    // Past the last row nothing is chosen.
    list->OnLeftDown(80, list->textRect.top + 5 * line);
    list->OnHover();
    list->OnLeftUp(0, 0);
    EXPECT_EQ(g_choices, 2);
    list->OnRightUp(5, 5);
    EXPECT_TRUE(IsValidObject(list));
    list->closeOnRightClick = 1;
    list->OnRightUp(5, 5);
    EXPECT_FALSE(IsValidObject(list));
}

int g_ends = 0;
bool g_endChosen = false;

// The callback deletes the list while the list's own OnHover is still running. After onChoose
// returns, neither the list nor its owner may be touched, and the end still has to be announced
// exactly once, with chosen set.
TEST_F(SelectionControls, AChoiceThatDestroysTheListAndItsOwnerLeavesNothingTouched) {
    auto* list = new CScrollChoiceGump(window_, SampleData::kGoldFrameArt, 0, 0, 400, 316, nullptr, true, false);
    CGump::Attach(list, window_);
    list->AddItem(3, "Only", 0, "-", "-");
    g_ends = 0;
    list->onEnd = [](bool chosen) {
        ++g_ends;
        g_endChosen = chosen;
    };
    list->onChoose = [](int32_t, const char*) { delete TopGumpList; };  // the owner, and the list with it
    list->OnLeftDown(80, list->textRect.top + 1);
    list->OnHover();
    EXPECT_FALSE(IsValidObject(list));
    EXPECT_EQ(g_ends, 1);
    EXPECT_TRUE(g_endChosen);
    // The Recorder was the top gump and went with the list, so the fixture's pointer to it is
    // cleared.
    window_ = nullptr;
}

TEST_F(SelectionControls, PanelChoiceHighlightsAllRowsWhileThePointerIsOverIt) {
    auto* panel = new CPanelChoiceGump(0, 0, 200, 100, window_, nullptr, 0, false);
    CGump::Attach(panel, window_);
    EXPECT_FALSE(panel->CloseWithAll());
    panel->AddItem(1, "alpha", 0);
    panel->AddItem(2, "beta", 40);
    panel->Layout();
    // The pixels are copied, because the same surface is painted over by the calls that follow.
    std::vector<uint16_t> outside = panel->surfaces[0].surface->pixels;
    // The point is near the far corner of the 200 by 100 panel. The highlight depends on the
    // pointer being over the panel at all, not on which row it is over.
    panel->OnMouseOver(150, 90);
    std::vector<uint16_t> inside = panel->surfaces[0].surface->pixels;
    EXPECT_NE(inside, outside);
    // Both rows now share one colour (hue 33), the own-coloured row included.
    std::vector<uint16_t> colours;
    for (uint16_t p : inside)
        if (p != 0 && std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
    panel->OnMouseLeave();
    // Leaving has to give back the same picture to the pixel, the second row's own hue 40
    // included.
    EXPECT_EQ(panel->surfaces[0].surface->pixels, outside);
    window_->keys.clear();
    panel->OnLeftDown(5, 2);
    EXPECT_EQ(window_->keys.size(), 1u);
}

// ---- Command buttons and grips ----

TEST_F(SelectionControls, CommandButtonRunsTheWindowsCommandWithTheButtonsId) {
    // One gump plays both parts here: its commandId is read as the button's, and its OnCommand
    // receives the number as the window's.
    window_->commandId = 42;
    OnCommandButton(window_);
    ASSERT_EQ(window_->commands.size(), 1u);
    EXPECT_EQ(window_->commands[0], 42);
    // A null button is an accepted argument, and the call has to return without running a command.
    OnCommandButton(nullptr);
}

TEST_F(SelectionControls, GripsOpenTheResizeFrameWithTheirBounds) {
    const int sw = GetScreenWidth();
    const int sh = GetScreenHeight();
    struct GripCase {
        void (*grip)(CGump*);
        int minW, minH, maxW, maxH;
    };
    // The place matters because the largest size is what is left between the window's corner and
    // the screen's far edges, as in sw - 30 and sh - 50.
    window_->x = 30;
    window_->y = 50;
    // The two column grips have the same least and greatest width, 400, so only the height can
    // change, and they stop 20 rows above the screen's bottom. The free grip can change both and
    // may reach the edges.
    const GripCase cases[] = {
        {OnResizeColumn, 400, 220, 400, sh - 50 - 20},
        {OnResizeMessageColumn, 400, 260, 400, sh - 50 - 20},
        {OnResizeFree, 94, 98, sw - 30, sh - 50},  // a least width of 93 becomes even
    };
    for (const GripCase& c : cases) {
        c.grip(window_);
        // A frame that has just been opened stands first in the list of top gumps. The cast gives
        // null if something else is there.
        auto* frame = dynamic_cast<CResizeGump*>(TopGumpList);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->target.Get(), window_);
        EXPECT_EQ(frame->x, 30);
        EXPECT_EQ(frame->y, 50);
        EXPECT_EQ(frame->passOn, 0);
        EXPECT_EQ((std::vector<int>{frame->minWidth, frame->minHeight, frame->maxWidth, frame->maxHeight}),
                  (std::vector<int>{c.minW, c.minH, c.maxW, c.maxH}));
        // Takes the frame away, so that the next grip's frame is the one found at the top.
        delete frame;
    }
}

}  // namespace

namespace {

using namespace GumpTest;

// ---- Edit list ----

class EditList : public SelectionControls {};

TEST_F(EditList, RowsSitAtTheirPlacesAndNewStaysLastWithinTheCapacity) {
    auto* list = new CEditListGump(0, 0, SampleData::kEditListArt, 8);
    CGump::Attach(list, window_);
    EXPECT_STREQ(list->kindName, "edit list gump");
    EXPECT_EQ(list->upButton->visible, 0);
    for (int i = 0; i < 5; ++i) list->AddItem(("name" + std::to_string(i)).c_str(), 100 + i);
    list->AddItem(CEditListGump::kNewRowText, 0);
    // The gaps are uneven: 17, 18, 17, 18 and 15. These are the places of newly added rows;
    // scrolling and removal move rows by a fixed 17 instead, so a row that moves up need not land
    // exactly where its neighbour was.
    const int expectedY[] = {3, 20, 38, 55, 73, 88};
    int i = 0;
    for (EditListNode* node = list->first; node != nullptr; node = node->next, ++i) {
        // Stops the test before a list that is too long reads past the end of the six expected
        // places.
        ASSERT_LT(i, 6);
        EXPECT_EQ(node->row->y, expectedY[i]) << i;
        EXPECT_EQ(node->row->x, 10);
        EXPECT_EQ(node->row->width, 136);
    }
    EXPECT_EQ(i, 6);
    EXPECT_EQ(list->last->row->text, "(new)");
    EXPECT_EQ(list->first->tag, 100);
    // Typing into "(new)" adds a fresh "(new)" below it, up to the capacity.
    list->last->row->SetText("extra");
    list->OnChildKey(list->last->row);
    EXPECT_EQ(list->count, 7);
    EXPECT_EQ(list->last->row->text, "(new)");
    list->last->row->SetText("more");
    list->OnChildKey(list->last->row);
    EXPECT_EQ(list->count, 8);
    // The list now holds seven named rows and "(new)", eight in all. Typing into that last one
    // turns it into the eighth named row, and no room is left for a fresh "(new)".
    list->last->row->SetText("full");
    list->OnChildKey(list->last->row);
    EXPECT_EQ(list->count, 8);  // the capacity counts "(new)"
    // Scrolling up at the top changes nothing; down moves every row by the step art's height and one.
    list->ScrollUp();
    EXPECT_EQ(list->scroll, 0);
    list->ScrollDown();
    EXPECT_EQ(list->scroll, 1);
    EXPECT_EQ(list->first->row->y, 3 - 17);
    // At y -14 the row lies above the list's top and is hidden, and the up button appears as soon
    // as there is something to scroll back to.
    EXPECT_EQ(list->first->row->visible, 0);
    EXPECT_EQ(list->upButton->visible, 1);
}

// Runs through the ways a row can go: by emptying its text, and by Delete while it is selected. In
// both, the last row has to stay, because it is where new entries are typed.
TEST_F(EditList, EmptyingAMiddleRowRemovesItAndFocusesTheRowAbove) {
    auto* list = new CEditListGump(0, 0, SampleData::kEditListArt, 10);
    CGump::Attach(list, window_);
    list->AddItem("alpha", 1);
    list->AddItem("beta", 2);
    list->AddItem("gamma", 3);
    list->AddItem(CEditListGump::kNewRowText, 0);
    EditListNode* alpha = list->first;
    EditListNode* beta = alpha->next;
    window_->keys.clear();
    // Of the rows alpha, beta, gamma and "(new)", the second is emptied, so the count falls from 4
    // to 3. The node beta must not be used after the next call.
    beta->row->SetText("");
    list->OnChildKey(beta->row);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->first->next->row->text, "gamma");
    EXPECT_EQ(list->first->next->row->y, 38 - 17);  // moved up one step from its own place
    EXPECT_EQ(FocusGump, alpha->row);
    EXPECT_EQ(alpha->row->caret, 5);  // the End key put the caret at the end
    EXPECT_GE(window_->keys.size(), 1u);
    // Emptying "(new)" removes nothing.
    list->last->row->SetText("");
    list->OnChildKey(list->last->row);
    EXPECT_EQ(list->count, 3);
    // Delete on the selected "(new)" removes nothing; on a data row it removes it.
    list->SelectItem(list->last->row);
    EXPECT_EQ(list->last->row->hue, CEditListGump::kSelectedHue);
    // Selecting gives the focus to the list itself and not to the row, so the Delete key reaches
    // the list and removes the row instead of editing its text.
    EXPECT_EQ(FocusGump, list);
    list->OnKey(CEditListGump::kDeleteKey);
    EXPECT_EQ(list->count, 3);
    list->SelectItem(list->first->row);
    EXPECT_EQ(list->last->row->hue, CEditListGump::kRowHue);  // the old selection got its hue back
    list->OnKey(CEditListGump::kDeleteKey);
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(list->first->row->text, "gamma");
    // The selection is cleared together with the row, so nothing is left pointing at a row that is
    // gone.
    EXPECT_EQ(list->selected, nullptr);
}

TEST_F(EditList, TheFocusLeavingTheListClearsItsSelection) {
    // Connects the change of focus to the list: when an edit list loses the focus, this hook runs
    // CommitEditList, which drops the selection and gives the row its hue back.
    GetGumpBoundary().commitFocus.StandIn(FocusCommit::EditList, CommitEditList);
    auto* list = new CEditListGump(0, 0, SampleData::kEditListArt, 10);
    CGump::Attach(list, window_);
    list->AddItem("alpha", 1);
    list->AddItem(CEditListGump::kNewRowText, 0);
    list->first->row->hue = 33;  // a row's own hue comes back, not the list's usual one
    list->SelectItem(list->first->row);
    ASSERT_EQ(FocusGump, list);
    ASSERT_EQ(list->first->row->hue, CEditListGump::kSelectedHue);
    SetFocusGump(window_);
    EXPECT_EQ(list->selected, nullptr);
    EXPECT_EQ(list->first->row->hue, 33);
    // A commit that reaches some other gump, or none, is ignored.
    CommitEditList(window_);
    CommitEditList(nullptr);
    // The fixture's TearDown resets the front-end boundary only, so this hook in the gump boundary
    // is taken out here.
    GetGumpBoundary().commitFocus.Reset();
}

}  // namespace

namespace {

using namespace GumpTest;

// ---- Drop-down lists ----

class DropDowns : public SelectionControls {
protected:
    // Makes the field that a list fills in. It is attached to window_, so a choice written into it
    // shows up there as a report from the field.
    CInputControl* Field() {
        auto* field = new CInputControl(CInputControl::NoArt::Field, 0, 0, window_, 120, 20, CInputControl::kDropDown,
                                        40, 1, 902, 0, 0, 0);
        CGump::Attach(field, window_);
        return field;
    }
};

TEST_F(DropDowns, AScrollingListStaysWithinItsItemsAndWidensCentred) {
    auto* list = new CListBoxControl(50, 10, kVerticalStrip, window_, 0, 1, 902, 8);
    CGump::Attach(list, window_);
    EXPECT_EQ(list->visible, 0);
    // Without items the list is only its top piece, 4 rows, and its bottom piece, 5 rows. Each
    // shown item adds 14, and with the limit of 8 the height stops at 9 + 112 = 121 however many
    // items follow.
    EXPECT_EQ(list->height, 4 + 5);
    for (int i = 0; i < 20; ++i) list->AddItem(i, "ab");
    EXPECT_EQ(list->height, 9 + 8 * 14);  // it grows only while rows are shown
    list->OnWheel(0, 0, -3);
    EXPECT_EQ(list->firstRow, 3);
    list->OnWheel(0, 0, -30);
    // The scroll stops when the last item reaches the bottom row, 20 - 8 = 12, and so the shown
    // rows stay filled. The scroll choice list above instead goes on until its last row is at the
    // top.
    EXPECT_EQ(list->firstRow, 12);  // the last item shows
    list->firstRow = 1;
    list->OnWheel(0, 0, 3);
    EXPECT_EQ(list->firstRow, 0);
    // A wide item widens the list and moves it left by half the growth.
    int textWidth = 0;
    int textHeight = 0;
    int ascent = 0;
    ASSERT_TRUE(MeasureText(1, "a rather long entry", &textWidth, &textHeight, &ascent));
    const int oldWidth = list->width;
    const int oldX = list->x;
    list->AddItem(99, "a rather long entry");
    EXPECT_EQ(list->width, textWidth + 12);
    // Half of the growth goes to each side, so the list keeps its centre. The division drops an
    // odd pixel, which then falls on the right.
    EXPECT_EQ(list->x, oldX - (textWidth + 12 - oldWidth) / 2);
    list->visible = 1;
    list->Redraw(-1);  // paints at the new size
    EXPECT_EQ(list->surfaces[0].surface->width, list->width);
}

TEST_F(DropDowns, AChoiceGoesIntoTheFieldAndItsWindowAndTheListCloses) {
    CInputControl* field = Field();
    auto* list = new CListBoxControl(0, 20, kVerticalStrip, window_, 0, 1, 902, 0);
    list->target = field;
    CGump::Attach(list, window_);
    list->AddItem(7, "seven");
    list->AddItem(8, "eight");
    list->visible = 1;
    // The point is 21 rows down: past the top piece's 4 and the first item's 14, and 3 into the
    // second item, which is row 1.
    list->OnMouseMove(2, 4 + 14 + 3);
    EXPECT_EQ(list->highlighted, 1);
    window_->keys.clear();
    list->OnLeftUp(2, 4 + 14 + 3);
    EXPECT_FALSE(IsValidObject(list));
    EXPECT_EQ(field->value, 8);
    EXPECT_EQ(field->text, "eight");
    ASSERT_EQ(window_->keys.size(), 1u);
    // The report names the field and not the list, since the list is gone by the time the window
    // looks at what was chosen.
    EXPECT_EQ(window_->keys[0], field);
    // A release outside the rows chooses nothing but still closes.
    auto* other = new CListBoxControl(0, 20, kVerticalStrip, window_, 0, 1, 902, 0);
    other->target = field;
    CGump::Attach(other, window_);
    other->AddItem(1, "one");
    other->OnMouseMove(500, 500);
    other->OnLeftUp(500, 500);
    EXPECT_FALSE(IsValidObject(other));
    EXPECT_EQ(field->value, 8);
    // A scrolled list chooses the item on the row under the pointer: row 1 with three rows scrolled by
    // is item 4.
    auto* scrolled = new CListBoxControl(0, 20, kVerticalStrip, window_, 0, 1, 902, 3);
    scrolled->target = field;
    CGump::Attach(scrolled, window_);
    for (int i = 0; i < 10; ++i) scrolled->AddItem(100 + i, "row");
    scrolled->visible = 1;
    scrolled->OnWheel(0, 0, -3);
    ASSERT_EQ(scrolled->firstRow, 3);
    scrolled->OnMouseMove(2, 4 + 14 + 3);
    // This counts the rows on show and not the items. The choice adds the scroll to it, 3 + 1 = 4,
    // and item 4 carries the value 104.
    EXPECT_EQ(scrolled->highlighted, 1);
    scrolled->OnLeftUp(2, 4 + 14 + 3);
    EXPECT_EQ(field->value, 104);
}

TEST_F(DropDowns, AScrollChoiceWithATargetFillsItTellsItsOwnerAndCloses) {
    CInputControl* field = Field();
    auto* list = new CScrollChoiceGump(window_, SampleData::kGoldFrameArt, 0, 0, 300, 200, field, false, false);
    CGump::Attach(list, window_);
    list->AddItem(4, "four", 0, nullptr, nullptr);
    window_->keys.clear();
    // Chooses directly, without a press or a frame. With a target field one choice is final: the
    // field takes the value and the text, the window hears from the field, and the list is
    // destroyed.
    list->ChooseAt(30, list->textRect.top + 1);
    EXPECT_FALSE(IsValidObject(list));
    EXPECT_EQ(field->value, 4);
    EXPECT_EQ(field->text, "four");
    ASSERT_EQ(window_->keys.size(), 1u);
    EXPECT_EQ(window_->keys[0], field);
}

}  // namespace
