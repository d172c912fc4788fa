// The "options" table's grammar: tabs, rows and their type lines, the places where reading stops, and the
// limits on radio choices and on the labels of the two fixed pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/options_table.h"

namespace {

using Entries = std::vector<std::u16string>;

/// The notice and one tab 0 header, then the given entries.
Entries WithTab0(Entries rest) {
    // The header takes four entries: the "##", the "#TAB0" line, the name and the description.
    // Whatever comes first in rest is therefore read as a row's label or as the next header, and
    // an empty rest gives a table that ends right after its header.
    Entries entries = {u"notice", u"##", u"#TAB0", u"General", u"What you hear"};
    entries.insert(entries.end(), rest.begin(), rest.end());
    return entries;
}

TEST(OptionsTable, RowsTakeTheirKindKeyAndTab) {
    const OptionsTableLayout table = ParseOptionsTable(WithTab0({
        u"Sound", u"#CHECKBOX%Sound",
        u"Speech", u"#HUE%%SpeechHue",
        u"Help colour", u"#COLOR%PopupHelpTextColor",
        u"Volume", u"#SLIDER[0-255]%SoundVol",
        u"Font", u"#UNIFONT%PopupHelpTextFont",
        u"Mode", u"#RADIO[At Icon|Always Up]%ItemPropsMode",
        u"#1000", u"#DUMMY",
        u"##", u"#TAB9", u"Lists", u"Filter",
        u"Filter", u"#DUMMY",
    }));
    EXPECT_EQ(table.notice, u"notice");
    EXPECT_EQ(table.tabNames[0], u"General");
    EXPECT_EQ(table.tabDescriptions[0], u"What you hear");
    EXPECT_EQ(table.tabNames[9], u"Lists");
    // Seven rows stand before the second "##" and one after it. "Lists" and the first "Filter" are
    // taken as tab 9's name and description, so the second "Filter" is the label of the eighth
    // row.
    ASSERT_EQ(table.rows.size(), 8u);
    const struct {
        OptionRowKind kind;
        // The key starts after the first percent sign. "#HUE%%SpeechHue" therefore keeps the
        // second one and gives "%SpeechHue", the form under which the hue row's value is stored.
        const char16_t* key;
        int tab;
    } expected[] = {{OptionRowKind::Checkbox, u"Sound", 0},
                    {OptionRowKind::Hue, u"%SpeechHue", 0},
                    {OptionRowKind::Color, u"PopupHelpTextColor", 0},
                    {OptionRowKind::Slider, u"SoundVol", 0},
                    {OptionRowKind::Unifont, u"PopupHelpTextFont", 0},
                    {OptionRowKind::Radio, u"ItemPropsMode", 0},
                    {OptionRowKind::Dummy, u"", 0},
                    {OptionRowKind::Dummy, u"", 9}};
    // The size check above ends the test on a wrong count, so the index stays inside the eight
    // expected rows.
    for (size_t i = 0; i < table.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.rows[i].kind, expected[i].kind);
        EXPECT_EQ(table.rows[i].key, expected[i].key);
        EXPECT_EQ(table.rows[i].tab, expected[i].tab);
    }
    // The indexes follow the order of the entries: the slider is the fourth pair and the radio row
    // the sixth.
    EXPECT_EQ(table.rows[3].minimum, 0);
    EXPECT_EQ(table.rows[3].maximum, 255);
    EXPECT_EQ(table.rows[5].choices, (std::vector<std::u16string>{u"At Icon", u"Always Up"}));
    EXPECT_EQ(table.rows[6].label, u"#1000") << "the window looks the number up";
}

TEST(OptionsTable, ReadingStopsWhereTheGrammarBreaksAndKeepsWhatCameBefore) {
    const struct {
        const char* name;
        Entries entries;
        // The rows read before the break. In the "#BUTTON" case a good row "C" follows the bad one
        // and the count is still 1, so a bad type ends the reading instead of being skipped. The
        // ':' of "#TAB:" is the character right after '9', the nearest one past the digits.
        size_t rows;
    } cases[] = {
        {"a tab letter", WithTab0({u"A", u"#DUMMY", u"##", u"#TABA", u"x", u"y", u"B", u"#DUMMY"}), 1},
        {"a sign after the digits", WithTab0({u"A", u"#DUMMY", u"##", u"#TAB:", u"x", u"y", u"B", u"#DUMMY"}), 1},
        {"no digit", WithTab0({u"A", u"#DUMMY", u"##", u"#TAB", u"x", u"y"}), 1},
        {"a header in lower case", WithTab0({u"A", u"#DUMMY", u"##", u"#tab1", u"x", u"y"}), 1},
        {"a header without its description", WithTab0({u"A", u"#DUMMY", u"##", u"#TAB1", u"x"}), 1},
        {"an unknown type", WithTab0({u"A", u"#DUMMY", u"B", u"#BUTTON%Sound", u"C", u"#DUMMY"}), 1},
        {"a type in lower case", WithTab0({u"A", u"#checkbox%Sound"}), 0},
        {"a label without its type line", WithTab0({u"A"}), 0},
        {"#END in any case", WithTab0({u"A", u"#DUMMY", u"#end", u"B", u"#DUMMY"}), 1},
        {"a row before any tab", {u"notice", u"A", u"#DUMMY", u"##", u"#TAB0", u"x", u"y"}, 0},
        {"the end of the table", WithTab0({}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseOptionsTable(c.entries).rows.size(), c.rows);
    }
    // With no entries there is not even a notice, so the parser must look at the size before it
    // takes the first entry.
    EXPECT_TRUE(ParseOptionsTable({}).notice.empty());
}

TEST(OptionsTable, ATabDeclaredAgainTakesTheNewTextsAndKeepsItsRows) {
    const OptionsTableLayout table = ParseOptionsTable(WithTab0(
        {u"A", u"#DUMMY", u"##", u"#TAB5", u"Five", u"5", u"B", u"#DUMMY", u"##", u"#TAB0", u"Again", u"0", u"C", u"#DUMMY"}));
    EXPECT_EQ(table.tabNames[0], u"Again");
    // The first tab 0 row "A" outlives the second header. Rows stay in reading order and are not
    // grouped by tab: "A" on 0, "B" on 5, "C" on 0.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1].tab, 5);
    EXPECT_EQ(table.rows[2].tab, 0);
}

TEST(OptionsTable, RowsWithoutAKeyAndLabelsPastTheFixedPagesRoomAreNotKept) {
    // These three land on tab 0, as no new header has come yet. The two without a usable key are
    // dropped without ending the reading: the label after them is kept, and so are the tabs that
    // follow.
    Entries rest = {u"No key", u"#CHECKBOX", u"Empty key", u"#SLIDER[0-9]%", u"Label", u"#DUMMY"};
    for (int tab : {4, 9}) {
        // The tab number is built as a single digit character, so this works for 0 to 9.
        rest.insert(rest.end(), {u"##", u"#TAB" + std::u16string(1, static_cast<char16_t>(u'0' + tab)), u"t", u"d"});
        // Eight labels must stay more than either page's limit, or the counts below would no
        // longer show a cut.
        for (int i = 0; i < 8; ++i) rest.insert(rest.end(), {u"L", u"#DUMMY"});
    }
    const OptionsTableLayout table = ParseOptionsTable(WithTab0(rest));
    int perTab[10] = {};
    for (const OptionRowLayout& row : table.rows) {
        ++perTab[row.tab];
        // A label is the one kind of row that may come without a key.
        EXPECT_TRUE(row.kind == OptionRowKind::Dummy || !row.key.empty());
    }
    EXPECT_EQ(perTab[0], 1);
    EXPECT_EQ(perTab[4], kMaxMacroPageLabels);
    EXPECT_EQ(perTab[9], kMaxListsPageLabels);
}

TEST(OptionsTable, RadioChoicesAndSliderRanges) {
    const struct {
        const char16_t* line;
        // An empty part between two bars counts as a choice, so "[a||b]" gives three, while "[]"
        // gives none. Without the closing bracket the last choice runs to the end of the line.
        std::vector<std::u16string> choices;
    } radios[] = {
        {u"#RADIO[]%K", {}},
        {u"#RADIO[one]%K", {u"one"}},
        {u"#RADIO[a||b]%K", {u"a", u"", u"b"}},
        {u"#RADIO[a|b", {u"a", u"b"}},
        {u"#RADIO%K", {}},
    };
    for (const auto& r : radios) {
        SCOPED_TRACE(std::string(r.line, r.line + std::char_traits<char16_t>::length(r.line)));
        EXPECT_EQ(ParseRadioChoices(r.line), r.choices);
    }
    // Past twelve choices the rest are not kept.
    std::u16string many = u"#RADIO[";
    // Letters a to n, so the twelfth and last one kept is "l". The bar after "n" does no harm,
    // being past the limit as well.
    for (int i = 0; i < 14; ++i) many += std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"|";
    many += u"]%K";
    const std::vector<std::u16string> kept = ParseRadioChoices(many);
    ASSERT_EQ(kept.size(), kMaxRadioChoices);
    EXPECT_EQ(kept.back(), u"l");
    // Slider ranges, read as the wide string reads "[low-high]": a missing part reads 0, and a number too
    // long for 32 bits wraps as the range reader's arithmetic does.
    const OptionsTableLayout table = ParseOptionsTable(WithTab0({u"S", u"#SLIDER[5-5]%A", u"T", u"#SLIDER%B", u"U",
                                                              u"#SLIDER[99999999999-3]%C"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].minimum, 5);
    EXPECT_EQ(table.rows[0].maximum, 5);
    EXPECT_EQ(table.rows[1].maximum, 0);
    // 99999999999 less 23 times 4294967296 is 1215752191, which still fits a signed 32-bit number.
    // The low end is now above the high end, and the parser leaves the two as they were read.
    EXPECT_EQ(table.rows[2].minimum, 1215752191);
    EXPECT_EQ(table.rows[2].maximum, 3);
}

}  // namespace
