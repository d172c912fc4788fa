// The server's pick menus and text query: the item picker's strip, label, slides and answers; the text
// picker's radio toggles, its refusal without a choice and its answers; the query's keys, limits and bytes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/toggle_control.h"
#include "gumps/waiting_gump.h"
#include "render/colors.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "server_windows/picker_gumps.h"
#include "server_windows/string_query_gump.h"
#include "small_windows_fixture.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "world/tile_data.h"

namespace {

using namespace SmallWindowsTest;

// The fixture's item art: a grey picture 30 x 20 and a tall one 24 x 50; no item art 0, so every other
// graphic is a picture without art, 44 wide.
constexpr uint16_t kWide = 0x100;
// With 50 rows this picture is taller than the picker's strip of 44, which is what the cutting
// check needs.
constexpr uint16_t kTall = 0x101;
// Five bits for each channel, all at 20. The equal channels make it a grey, and 20 is the level at
// which the hue check below reads the ramp.
constexpr uint16_t kWideColour = 20 << 10 | 20 << 5 | 20;
// Three different channel values, so the colour cannot be mistaken for the grey picture or the
// strip.
constexpr uint16_t kTallColour = 3 << 10 | 25 << 5 | 9;
constexpr uint16_t kNoArt = 0x0EED;
constexpr uint16_t kCrate = 0x0FA6;  // named "crate" with the article "a" in the sample tile data

// Writes a packed art archive with just the two pictures, each filled with one colour, so that a
// single pixel tells which picture was drawn there.
bool WriteItemArt(const std::filesystem::path& folder) {
    std::vector<TestSupport::KzpEntry> art;
    const struct {
        uint16_t graphic;
        int w, h;
        uint16_t colour;
    } pictures[] = {{kWide, 30, 20, kWideColour}, {kTall, 24, 50, kTallColour}};
    for (const auto& p : pictures) {
        char name[kPackedNameSize];
        // Item art is stored 0x4000 above its graphic: graphic 0x100 is found under record 0x4100.
        BuildPackedRecordName(kArtRow, 0x4000 + p.graphic, name);
        art.push_back({name, TestSupport::BuildItemArt(p.w, p.h, [&p](int, int) { return int{p.colour}; })});
    }
    // The archive gets the file name that the data file table gives for art, so the install finds
    // it where it looks for the real one.
    return TestSupport::WriteKzp(folder / GetDataFileDesc(kArtRow)->fileName, art);
}

/// The sample install (the pickers' own art) with the fixture's item art and its tile data.
class PickerInstall : public GumpTest::SharedInstall {
public:
    // The order counts: the install has to be open before the tile data is read from it, and the
    // tables are allocated before they are filled. When opening fails, nothing has been allocated.
    static bool Open() {
        if (!OpenWith(WriteItemArt, true)) return false;
        AllocTileData();
        LoadTileData();
        return true;
    }
};

class Pickers : public SmallWindows {
protected:
    // The install is opened once for all tests of the suite and closed after the last one, so a
    // test must not change it.
    static void SetUpTestSuite() { ASSERT_TRUE(PickerInstall::Open()); }
    static void TearDownTestSuite() {
        // Closing runs in the reverse order of opening: first the tables read from the install,
        // then the install.
        FreeTileData();
        PickerInstall::Close();
    }
    void TearDown() override {
        // The gumps go first, while everything the base fixture set up for them is still there.
        GumpTest::DestroyAllGumps();
        SmallWindows::TearDown();
    }
    // The serial 0x40000E00 and the menu id 7 come back in the answers, as the bytes 40 00 0E 00
    // and 00 07 after the command byte.
    static CObjPickerGump* OpenPictures(std::vector<PickMenuEntry> entries) {
        return static_cast<CObjPickerGump*>(OpenObjPickerGump(0x40000E00, 7, "Pick one", entries));
    }
    // Serial and id differ from the item picker's, so the expected answers of the two cannot be
    // confused: 40 00 0E 02 and 00 08.
    static CStringPickerGump* OpenTexts(std::vector<PickMenuEntry> entries) {
        return static_cast<CStringPickerGump*>(OpenStringPickerGump(0x40000E02, 8, "Where to?", entries));
    }
    // Two clicks on one point with nothing between them, which the interface takes as a double
    // click.
    static void DoubleClick(int x, int y) {
        Click(x, y);
        Click(x, y);
    }
    std::vector<uint16_t> Frame() {
        DrawFrame();
        std::vector<uint16_t> pixels;
        // The check is an EXPECT because googletest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(screen_.ReadBack(pixels));
        return pixels;
    }
    static uint16_t At(const std::vector<uint16_t>& pixels, int x, int y) {
        // Pixels lie row after row, kW to a row, so the point 40,59 is at 59 * kW + 40.
        return pixels[static_cast<size_t>(y) * GumpTest::kW + x];
    }
};

TEST_F(Pickers, TheItemPickerDrawsItsStripCentredHuedAndFromTheFirstVisiblePicture) {
    // The strip starts at x 40 and covers rows 47 to 90. The pictures follow each other without
    // gaps: the wide one takes columns 40 to 69, the tall one 70 to 93, and the hued one starts at
    // 94 and ends at 123.
    CObjPickerGump* picker = OpenPictures({{kWide, 0, "wide"}, {kTall, 0, "tall"}, {kWide, 0x35, "hued"}});
    EXPECT_STREQ(picker->kindName, "objpicker gump");
    EXPECT_EQ(picker->x, 0);
    EXPECT_EQ(picker->y, 0);
    const std::vector<uint16_t> pixels = Frame();
    // The strip's own colour shows where no picture lies.
    EXPECT_EQ(At(pixels, 200, 50), MakeColor(8, 8, 8));
    // The wide picture from the strip's left edge, centred in its 44 rows: rows 59 to 78.
    EXPECT_EQ(At(pixels, 40, 59), kWideColour);
    // The 20 rows leave 44 - 20 = 24 free, 12 of them above: 47 + 12 = 59 for the first row and 78
    // for the last. The two checks after this one look at the rows just outside.
    EXPECT_EQ(At(pixels, 69, 78), kWideColour);
    EXPECT_EQ(At(pixels, 40, 58), MakeColor(8, 8, 8));
    EXPECT_EQ(At(pixels, 40, 79), MakeColor(8, 8, 8));
    // The tall one is taller than the strip: from its top, cut at its bottom.
    EXPECT_EQ(At(pixels, 70, 47), kTallColour);
    // Row 90 is the last of the strip. Uncut, the 50 rows would reach down to 96, so row 92 must
    // not show the picture.
    EXPECT_EQ(At(pixels, 93, 90), kTallColour);
    EXPECT_NE(At(pixels, 93, 92), kTallColour);
    // The third through hue 0x35's ramp (table entry 0x34) at the grey's level.
    EXPECT_EQ(At(pixels, 94, 60), GetHueColor(0x34, 20));
}

TEST_F(Pickers, TheLabelNamesThePictureUnderThePointerOrItsTileDataName) {
    CObjPickerGump* picker = OpenPictures({{kWide, 0, "a wide thing"}, {kCrate, 0, ""}});
    // An entry sent without a text gets its label from the tile data when the picker opens,
    // article first. The first entry keeps the text it came with.
    EXPECT_EQ(picker->texts[1], "a crate");
    picker->OnMouseOver(45, 60);
    EXPECT_EQ(picker->hovered, 0);
    EXPECT_EQ(picker->label->text, "a wide thing");
    // The wide picture ends at column 69, so the crate covers 70 to 113. Column 113 still finds
    // it; 114 is past the last picture, which gives no entry and clears the label.
    picker->OnMouseOver(40 + 30 + 43, 60);  // the last column of the 44-wide crate
    EXPECT_EQ(picker->label->text, "a crate");
    picker->OnMouseOver(40 + 30 + 44, 60);
    EXPECT_EQ(picker->hovered, -1);
    EXPECT_EQ(picker->label->text, "");
}

TEST_F(Pickers, SlidesMoveByTheirStepAndCrawlTheLastPixels) {
    const struct {
        const char* name;
        uint16_t first;  // the picture the slide uncovers or hides
        bool right;
        // A slide to the right starts at 1 and ends at the first offset beyond the picture's
        // width: 46 for 44, 31 for 30. One to the left starts at the width less 1 and ends at the
        // first offset below 0. The 30-wide picture drops to steps of 3 with 5 pixels left, while
        // the 44-wide one with 7 left still takes its whole step of 9.
        std::vector<int32_t> offsets;  // after the start, then after each frame; the last frame ends it
        int32_t firstVisibleAfter;
    } cases[] = {
        {"right over a picture without art", kNoArt, true, {1, 10, 19, 28, 37, 46}, 1},
        {"left back onto a picture without art", kNoArt, false, {43, 34, 25, 16, 7, -2}, 0},
        {"right over the 30-wide picture: step 6, then 3s", kWide, true, {1, 7, 13, 19, 25, 28, 31}, 1},
        {"left onto the 30-wide picture: step -6 to 6, then -3s", kWide, false, {29, 23, 17, 11, 5, 2, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObjPickerGump* picker = OpenPictures({{c.first, 0, "one"}, {kNoArt, 0, "two"}, {kNoArt, 0, "three"}});
        // A slide to the left needs a picture before the first visible one, so the case's own
        // picture is hidden first.
        if (!c.right) picker->firstVisible = 1;
        c.right ? picker->SlideRight() : picker->SlideLeft();
        ASSERT_TRUE(picker->scrolling);
        std::vector<int32_t> seen = {picker->slideOffset};
        // A slide in progress takes no second start and no picking.
        c.right ? picker->SlideLeft() : picker->SlideRight();
        // The point lies over the pictures, so the -1 comes from the slide in progress and not
        // from a miss.
        EXPECT_EQ(picker->EntryAt(100, 60), -1);
        // The limit of 20 frames turns a slide that does not end into a failed check instead of an
        // endless loop.
        for (int frame = 0; frame < 20 && picker->scrolling; ++frame) {
            picker->Tick();
            seen.push_back(picker->slideOffset);
        }
        EXPECT_FALSE(picker->scrolling);
        EXPECT_EQ(seen, c.offsets);
        EXPECT_EQ(picker->firstVisible, c.firstVisibleAfter);
        delete picker;
        // Empties the record of sent packets, so that the next case starts with none.
        Take();
    }
}

TEST_F(Pickers, SlidesStopAtTheEnds) {
    CObjPickerGump* picker = OpenPictures({{kNoArt, 0, "one"}, {kNoArt, 0, "two"}});
    // The picker opens at its first picture, so there is nothing to slide back to. Moving
    // firstVisible by hand to the last of the two makes the same check at the other end.
    picker->SlideLeft();
    EXPECT_FALSE(picker->scrolling) << "nothing before the first picture";
    picker->firstVisible = 1;
    picker->SlideRight();
    EXPECT_FALSE(picker->scrolling) << "nothing after the last picture";
    // The slide areas act at the press.
    picker->firstVisible = 0;
    // Only the press has happened when the slide is checked; the release after it keeps the button
    // from staying down for the next test.
    OnLeftMouseDown(picker->x + 265, picker->y + 70);
    EXPECT_TRUE(picker->scrolling);
    OnLeftMouseUp(picker->x + 265, picker->y + 70);
}

TEST_F(Pickers, TheItemPickerAnswersOnceWithTheDoubleClickedPictureOrNothing) {
    // A double click on the second picture (after the 30-wide one).
    CObjPickerGump* picker = OpenPictures({{kWide, 0, "wide"}, {kNoArt, 0x35, "coin"}});
    // The 30-wide picture ends at column 69, so 71 is just inside the second one.
    DoubleClick(40 + 31, 60);
    // After the command byte come the serial, the menu id 7, the choice counted from 1 (here 2),
    // the graphic 0x0EED and the hue 0x35. Choice 0 is kept for "nothing chosen", with graphic and
    // hue 0 as well.
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x7D, 0x40, 0, 0x0E, 0, 0, 7, 0, 2, 0x0E, 0xED, 0, 0x35}}));
    EXPECT_EQ(TopGumpList, nullptr);
    // A single click answers nothing; a right click answers no choice.
    picker = OpenPictures({{kWide, 0, "wide"}, {kNoArt, 0x35, "coin"}});
    Click(45, 60);
    EXPECT_TRUE(Take().empty());
    // The single click leaves the picker open, so the right click that follows acts on the same
    // gump and sends its only answer.
    EXPECT_EQ(TopGumpList, picker);
    RightClick(45, 60);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x7D, 0x40, 0, 0x0E, 0, 0, 7, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(TopGumpList, nullptr);
}

TEST_F(Pickers, TextPickerTogglesActAsRadioButtons) {
    CStringPickerGump* picker = OpenTexts({{0x10, 0, "Inn"}, {0x20, 0, "Tower"}, {0x30, 0, "Bridge"}});
    EXPECT_STREQ(picker->kindName, "stringpicker gump");
    EXPECT_EQ(ModalGump, picker);
    EXPECT_EQ(picker->width, 400);
    EXPECT_EQ(picker->x, (GumpTest::kW - 400) / 2);
    ASSERT_EQ(picker->toggles.size(), 3u);
    // Reads the states of all toggles together, so that a second one left on shows up in the
    // comparison.
    auto on = [picker] {
        std::vector<int> states;
        for (CToggleControl* toggle : picker->toggles) states.push_back(toggle->isOn);
        return states;
    };
    // Toggle places are relative to the picker, so its own corner is added; 2 more pixels put the
    // click inside the toggle.
    auto clickToggle = [picker](int index) {
        const CToggleControl* toggle = picker->toggles[static_cast<size_t>(index)];
        Click(picker->x + toggle->x + 2, picker->y + toggle->y + 2);
    };
    const struct {
        const char* name;
        int clicked;
        std::vector<int> after;
    } steps[] = {
        {"the first turns on", 0, {1, 0, 0}},
        {"the third takes over", 2, {0, 0, 1}},
        {"the chosen one stays chosen", 2, {0, 0, 1}},
        {"the second takes over", 1, {0, 1, 0}},
    };
    // The steps build on each other: each click starts from the state the one before left, so
    // their order cannot be changed.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        clickToggle(step.clicked);
        EXPECT_EQ(on(), step.after);
    }
    // Choosing among the toggles sends nothing by itself; an answer goes out only through Choose
    // or a cancel.
    EXPECT_TRUE(Take().empty());
    // Toggles lie one under another from below the title, 20 pixels in.
    EXPECT_EQ(picker->toggles[0]->x, 20);
    EXPECT_LT(picker->toggles[0]->y, picker->toggles[1]->y);
}

TEST_F(Pickers, TextPickerAnswersTheChosenEntryAndRefusesNoneOrAnUnchoosableOne) {
    const struct {
        const char* name;
        int chosen;  // -1: none
        bool answered;
        Bytes packet;
    } cases[] = {
        {"no choice", -1, false, {}},
        {"an entry whose id is 0xFFFF", 2, false, {}},
        {"the second entry", 1, true, {0x7D, 0x40, 0, 0x0E, 2, 0, 8, 0, 2, 0, 0x20, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPickerGump* picker = OpenTexts({{0x10, 0, "Inn"}, {0x20, 0, "Tower"}, {0xFFFF, 0, "Nowhere"}});
        // Sets the toggle directly instead of clicking, so Choose is tested apart from the radio
        // behaviour.
        if (c.chosen >= 0) picker->toggles[static_cast<size_t>(c.chosen)]->isOn = 1;
        picker->Choose();
        if (c.answered) {
            EXPECT_EQ(Take(), (std::vector<Bytes>{c.packet}));
            EXPECT_EQ(TopGumpList, nullptr);
            EXPECT_EQ(ModalGump, nullptr);
        } else {
            EXPECT_TRUE(Take().empty());
            // A refusal sends nothing and puts a message gump on top of the picker, which stays
            // open below it so that the player can still choose.
            ASSERT_TRUE(TopGumpList != nullptr && TopGumpList->IsWaitingGump());
            EXPECT_EQ(static_cast<CWaitingGump*>(TopGumpList)->message8, "Must choose one to continue.");
            EXPECT_EQ(TopGumpList->next, picker) << "the picker stays";
        }
        GumpTest::DestroyAllGumps();
    }
}

TEST_F(Pickers, TextPickerCancelAndRightClickAnswerNoChoice) {
    for (const bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick ? "right click" : "Cancel");
        CStringPickerGump* picker = OpenTexts({{0x10, 0, "Inn"}});
        // A toggle is on in both rounds, so the answer of choice 0 shows that cancelling drops the
        // selection already made.
        picker->toggles[0]->isOn = 1;
        if (rightClick) {
            RightClick(picker->x + 200, picker->y + 10);
        } else {
            // Cancel is placed from the bottom edge, 44 pixels up, because the picker's height is
            // not a fixed number here.
            Click(picker->x + 40 + 5, picker->y + picker->height - 44 + 5);
        }
        EXPECT_EQ(Take(), (std::vector<Bytes>{{0x7D, 0x40, 0, 0x0E, 2, 0, 8, 0, 0, 0, 0, 0, 0}}));
        EXPECT_EQ(TopGumpList, nullptr);
    }
}

TEST_F(Pickers, QueryKeysAnswerOrNot) {
    // The packet counts itself: 1 command byte, 2 of length, 4 of serial, 2 of id, 1 for OK or
    // Cancel and 2 of text length make 12. The text "42" with its closing zero adds 3, so the
    // length is 15, 0x0F, and the text length 3.
    const Bytes okFortyTwo = {0xAC, 0, 0x0F, 0x40, 0, 0x0E, 1, 0, 3, 1, 0, 3, '4', '2', 0};
    const struct {
        const char* name;
        // Style 0 has no field, 1 takes text and 2 a number. A cancel value of 0 leaves out the
        // Cancel button, and Escape then has nothing to act for.
        uint8_t cancel, style;
        std::string typed;
        uint32_t key;  // 13 Enter, 27 Escape
        std::vector<Bytes> sent;
    } cases[] = {
        {"a number with Enter: its decimal text", 1, 2, "42", 13, {okFortyTwo}},
        {"Escape with a Cancel button: the text goes too", 1, 1, "hi", 27,
         {{0xAC, 0, 0x0F, 0x40, 0, 0x0E, 1, 0, 3, 0, 0, 3, 'h', 'i', 0}}},
        {"Escape without a Cancel button does nothing", 0, 1, "hi", 27, {}},
        {"Enter without a field: an empty text", 0, 0, "", 13, {{0xAC, 0, 0x0D, 0x40, 0, 0x0E, 1, 0, 3, 1, 0, 1, 0}}},
        {"Escape without a field but with Cancel", 1, 0, "", 27,
         {{0xAC, 0, 0x0D, 0x40, 0, 0x0E, 1, 0, 3, 0, 0, 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGump* query = OpenStringQueryGump(0x40000E01, 3, "How many?", c.cancel, c.style, 500, "At most 500");
        EXPECT_EQ(ModalGump, query);
        // The keys go to whatever has the focus, without a click first, so the query must take the
        // keyboard when it opens.
        for (char ch : c.typed) SendKeyToFocusGump(static_cast<uint32_t>(ch));
        SendKeyToFocusGump(c.key);
        EXPECT_EQ(Take(), c.sent);
        // Both directions are checked: an answered query is gone, and one that sent nothing is
        // still on top.
        EXPECT_EQ(TopGumpList == query, c.sent.empty()) << "the query closes with its answer";
        GumpTest::DestroyAllGumps();
    }
}

TEST_F(Pickers, QueryButtonsAndRightClick) {
    auto* query = static_cast<CStringQueryGump*>(OpenStringQueryGump(0x40000E01, 3, "Name?", 1, 1, 30, ""));
    EXPECT_STREQ(query->kindName, "Stringquery gump");
    EXPECT_EQ(query->x, 121);
    EXPECT_EQ(query->y, 102);
    EXPECT_EQ(FocusGump, query->field);
    RightClick(121 + 10, 102 + 10);
    EXPECT_EQ(TopGumpList, query) << "a right click does not close the query";
    SendKeyToFocusGump('a');
    Click(121 + 204 + 5, 102 + 190 + 5);  // Cancel
    // Cancel sends the typed text too, marked by the 0 before the text length: 12 bytes, the "a"
    // and its zero give 14, 0x0E.
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0xAC, 0, 0x0E, 0x40, 0, 0x0E, 1, 0, 3, 0, 0, 2, 'a', 0}}));
    // Without a Cancel button OK stands alone in the middle.
    OpenStringQueryGump(0x40000E01, 3, "Name?", 0, 0, 30, "");
    // With Cancel beside it OK stands at 117, alone it stands at 161. The click at the old place
    // has to miss, and it leaves the query open for the next one.
    Click(121 + 117 + 5, 102 + 190 + 5);
    EXPECT_TRUE(Take().empty()) << "no button where OK stands with Cancel beside it";
    Click(121 + 161 + 5, 102 + 190 + 5);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0xAC, 0, 0x0D, 0x40, 0, 0x0E, 1, 0, 3, 1, 0, 1, 0}}));
}

TEST_F(Pickers, QueryLimitsAreHeldToWhatTheFieldAndTheAnswerCarry) {
    // The limit of a text is held to what the packet's 16-bit length can carry: 65535 less the 12
    // bytes before the text and its closing zero is 65522. For a number the same member holds the
    // largest value, held to the signed range: 0x80000000 is one above INT32_MAX and is lowered to
    // it.
    const struct {
        const char* name;
        uint8_t style;
        uint32_t limit;
        int32_t maxLength;
    } cases[] = {
        {"a text of any length", 1, 0xFFFFFFFF, 65522},
        {"a short text", 1, 12, 12},
        {"a number past the signed range", 2, 0xFFFFFFFF, INT32_MAX},
        {"a number at the signed range's end", 2, 0x80000000u, INT32_MAX},
        {"a small number", 2, 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* query = static_cast<CStringQueryGump*>(OpenStringQueryGump(1, 1, "?", 1, c.style, c.limit, ""));
        ASSERT_NE(query->field, nullptr);
        EXPECT_EQ(query->field->maxLength, c.maxLength);
        // What can be typed is not refused: the huge limits took it before.
        SendKeyToFocusGump('7');
        // A text field keeps the key as text and a number field as a value, so one check with
        // either result serves both styles.
        EXPECT_TRUE(query->field->text == "7" || query->field->value == 7);
        GumpTest::DestroyAllGumps();
    }
}

}  // namespace
