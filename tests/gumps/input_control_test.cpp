// Text input controls: the key rules as one table of cases, the window's notifications, the caret on a press,
// drawing (masked, hues of the name field), and the player pick's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gump_fixture.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_text.h"

namespace {

using namespace GumpTest;

// Editing keys share one uint32_t stream with typed characters, since SendKeyToFocusGump() takes
// both. The four 0xE0xx codes lie above any byte, so Keys(), which yields 0 to 255, cannot produce
// them by accident.
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kHome = 0xE024;
constexpr uint32_t kLeft = 0xE025;
constexpr uint32_t kDelete = 0xE02E;
constexpr uint32_t kEnd = 0xE023;

/// The window of the fields: counts what its fields tell it.
class FieldWindow : public CGump {
public:
    FieldWindow() : CGump(0, 0, 0, nullptr, 0, 400, 300) {}
    void OnChildKey(CGump*) override { ++changes; }
    void OnTab() override { log += "tab "; }
    void OnEnter() override { log += "enter "; }
    void OnEscape() override { log += "escape "; }
    void OnInputClicked(CGump*) override { log += "clicked "; }
    int changes = 0;
    // Each entry ends in a space, so one string comparison checks both which notifications came
    // and their order.
    std::string log;
};

// The cast goes through unsigned char because a signed char above 127 would sign-extend: 0xE9
// would arrive as 0xFFFFFFE9 instead of 0xE9.
std::vector<uint32_t> Keys(const std::string& typed) {
    std::vector<uint32_t> keys;
    for (char c : typed) keys.push_back(static_cast<unsigned char>(c));
    return keys;
}

// Lets a case mix typed text with editing keys. The left side is taken by value and returned, so
// sums can be chained. A bare brace list cannot be an operand of +, which is why the cases spell
// out the vector type.
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class InputControl : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("input controls"));
        window_ = new FieldWindow();
        CGump::Attach(window_, nullptr);
    }
    void TearDown() override { screen_.Close(); }
    // The field gets the focus last because the tests type through SendKeyToFocusGump(), which
    // reaches the focused gump. maxLength is a count of characters for a text field but the
    // highest value for a number field: with 100, typing "1000" stays at 100.
    CInputControl* MakeField(int kind, int maxLength, int width) {
        auto* field = new CInputControl(CInputControl::NoArt::Field, 10, 10, window_, width, 20, kind, maxLength, kFont,
                                        0, 1, 0, 0);
        CGump::Attach(field, window_);
        SetFocusGump(field);
        return field;
    }
    static constexpr int kFont = 0;  // one width for every character
    Screen screen_;
    FieldWindow* window_ = nullptr;
};

// Each case types its keys into a fresh field and compares the end state, so a rule is checked
// through the same focus route as real typing.
TEST_F(InputControl, KeysEditTheTextOrNumberByTheRules) {
    // Widths are counted in glyphs of 'a' so the cases hold for whatever width the fixture font gives it.
    const int w = GetGlyphWidth(kFont, 'a');
    ASSERT_GT(w, 2);
    // A character without a glyph is ignored by any field. Without this check a sign such as 0xD7
    // could be refused for its missing glyph, and the name field case would pass without testing
    // the name rule.
    for (int code : {0xE9, 0xD7, 0xC4, 0xA9, 0x80, 0x8A, 0xBF}) ASSERT_TRUE(HasGlyph(kFont, code)) << code;
    struct Case {
        const char* name;
        int kind;
        int maxLength;
        int width;
        bool nameCharacters;
        // The drawn width limits the text instead of scrolling it. In the case below the width is
        // 5 * w + 6, so the limit is 5 * w: "abc" with the caret mark stays under it, and a fourth
        // letter would reach it.
        bool fitWidth;
        std::vector<uint32_t> keys;
        std::string text;  // kind 0
        // Backspace works on the value, not on digits kept as text: "1000" stops at 100, and 100 /
        // 10 leaves 10.
        int value;         // kind 1
        int caret;         // -1: not checked
        // Counted in characters, not pixels. Thirty typed with nine shown gives 30 - 9 = 21. Nine
        // Lefts bring the caret from 30 to 21, still shown; the tenth puts it at 20, and the
        // offset drops by eight to 13.
        int scrollOffset;  // -1: not checked
    };
    const Case cases[] = {
        {"a number to its maximum", 1, 100, 100, false, false, Keys("100"), "", 100, -1, -1},
        {"a digit past the maximum is ignored", 1, 100, 100, false, false, Keys("1000"), "", 100, -1, -1},
        {"Backspace divides a number by ten", 1, 100, 100, false, false, Keys("1000") + std::vector<uint32_t>{kBackspace},
         "", 10, -1, -1},
        {"a number takes digits only", 1, 999, 100, false, false, Keys("4x2"), "", 42, -1, -1},
        {"text up to its maximum", 0, 3, 100, false, false, Keys("abcd"), "abc", 0, 3, 0},
        {"Backspace at the maximum", 0, 3, 100, false, false, Keys("abcd") + std::vector<uint32_t>{kBackspace}, "ab",
         0, 2, 0},
        {"Delete at the end does nothing", 0, 16, 100, false, false, Keys("abc") + std::vector<uint32_t>{kDelete},
         "abc", 0, 3, 0},
        {"Delete at the start removes the first character", 0, 16, 100, false, false,
         Keys("abc") + std::vector<uint32_t>{kHome, kDelete}, "bc", 0, 0, 0},
        {"Backspace at the start removes nothing", 0, 16, 100, false, false,
         Keys("abc") + std::vector<uint32_t>{kHome, kBackspace}, "abc", 0, 0, 0},
        {"typing inside the text inserts at the caret", 0, 16, 100, false, false,
         Keys("ac") + std::vector<uint32_t>{kLeft} + Keys("b") + std::vector<uint32_t>{kEnd} + Keys("d"), "abcd", 0, 4,
         0},
        {"a fitted field refuses what would reach width - 6 with the caret mark", 0, 16, 5 * w + 6, false, true, Keys("abcde"),
         "abc", 0, 3, 0},
        // Nine glyphs fit in width - 12 (a glyph fits only with room to spare).
        {"typing past the right edge scrolls", 0, 64, 9 * w + 13, false, false, Keys(std::string(30, 'a')),
         std::string(30, 'a'), 0, 30, 21},
        {"Left past the shown part jumps back eight", 0, 64, 9 * w + 13, false, false,
         Keys(std::string(30, 'a')) + std::vector<uint32_t>(10, kLeft), std::string(30, 'a'), 0, 20, 13},
        {"a name field refuses an exclamation mark", 0, 16, 100, true, false, Keys("a!b'-. 1"), "ab'-. 1", 0, 7, 0},
        // Above 127 only the code page's letters: é, Ä and Š, not ×, ©, € or ¿.
        {"a name field takes letters above 127, not signs", 0, 16, 100, true, false,
         {0xE9, 0xD7, 0xC4, 0xA9, 0x80, 0x8A, 0xBF}, "\xE9\xC4\x8A", 0, 3, 0},
        {"characters without a glyph are ignored", 0, 16, 100, false, false,
         Keys("a") + std::vector<uint32_t>{0x263A, 0x01, 'b'}, "ab", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInputControl* field = MakeField(c.kind, c.maxLength, c.width);
        // The flags are plain members that must be set before the first key, since they decide
        // which keys are accepted.
        field->nameCharacters = c.nameCharacters ? 1 : 0;
        field->fitWidth = c.fitWidth ? 1 : 0;
        // Tests the way from the focus to the field as well as the key rules.
        for (uint32_t key : c.keys) SendKeyToFocusGump(key);
        // A case fills in the expectation of its own kind; the other column holds a filler and is
        // not compared.
        if (c.kind == CInputControl::kNumber) {
            EXPECT_EQ(field->value, c.value);
        } else {
            EXPECT_EQ(field->text, c.text);
        }
        if (c.caret >= 0) {
            EXPECT_EQ(field->caret, c.caret);
        }
        if (c.scrollOffset >= 0) {
            EXPECT_EQ(field->scrollOffset, c.scrollOffset);
        }
        // The checks above are EXPECTs, so a failed case still gets here, and its field does not
        // stay in the window beside the next one.
        delete field;
    }
}

TEST_F(InputControl, TheWindowHearsOfEditsTabEnterEscapeAndPressesAndLockedFieldsIgnoreKeys) {
    CInputControl* field = MakeField(CInputControl::kText, 16, 100);
    SendKeyToFocusGump('a');
    SendKeyToFocusGump(kBackspace);
    // One notification for the typed letter and one for its removal.
    EXPECT_EQ(window_->changes, 2);
    // 9, 13 and 27 are the control codes of Tab, Enter and Escape. They go to the window and leave
    // no text behind.
    SendKeyToFocusGump(9);
    SendKeyToFocusGump(13);
    SendKeyToFocusGump(27);
    EXPECT_EQ(window_->log, "tab enter escape ");
    // A locked field neither edits nor passes keys on: 'b' leaves the text empty and Tab adds
    // nothing to the log.
    field->locked = 1;
    SendKeyToFocusGump('b');
    SendKeyToFocusGump(9);
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(window_->log, "tab enter escape ");
    // A press tells the window and places the caret where the press was (an editable field takes the focus).
    field->locked = 0;
    field->SetText("abcdef");
    // Takes the focus away first; MakeField() had given it, so the check after the press would
    // otherwise prove nothing.
    CommitFocusGump();
    const int w = GetGlyphWidth(kFont, 'a');
    // The press lands inside the fourth glyph, and the caret goes in front of that glyph: 3, not
    // 4.
    field->OnLeftDown(1 + w * 3 + 2, 5);  // three characters and a little more from the left
    EXPECT_EQ(window_->log, "tab enter escape clicked ");
    EXPECT_EQ(FocusGump, field);
    EXPECT_EQ(field->caret, 3);
    field->OnLeftUp(0, 0);
}

TEST_F(InputControl, APasswordShowsAsterisksAndTheNameFieldTakesItsHues) {
    // Built by hand because MakeField() makes the base control. The hue given here is 33; the
    // hover and selected hues below differ from it and from each other, so that the pictures can
    // be told apart.
    auto* field = new CNameInputControl(10, 10, window_, 100, 20, CInputControl::kText, 16, kFont, 33, 1, 0, 0);
    CGump::Attach(field, window_);
    field->password = 1;
    field->hoverHue = 44;
    field->selectedHue = 55;
    field->SetText("abc");
    // A copy, since the later Redraw() calls draw into the same surface. SetText() has already
    // redrawn the field, so no call is needed before it.
    const std::vector<uint16_t> masked = field->surfaces[0].surface->pixels;
    field->password = 0;
    // Changing the flag alone does not change the picture; it takes effect at the next draw.
    field->Redraw();
    EXPECT_NE(field->surfaces[0].surface->pixels, masked);
    field->password = 1;
    field->Redraw();
    // Back to the same state, back to the same pixels: the difference above came from the mask and
    // not from drawing twice.
    EXPECT_EQ(field->surfaces[0].surface->pixels, masked);
    // The text hue: the selected hue wins over the hover hue, and the hue applies otherwise.
    const auto picture = [&] {
        field->Redraw();
        return field->surfaces[0].surface->pixels;
    };
    const std::vector<uint16_t> plain = picture();
    field->hovered = 1;
    const std::vector<uint16_t> hovered = picture();
    // The hover flag stays set here, so this picture is taken with both flags on.
    field->selected = 1;
    const std::vector<uint16_t> selected = picture();
    field->hovered = 0;
    // Dropping the hover flag changes nothing, which shows that the selected hue had already won
    // while both were set.
    EXPECT_EQ(picture(), selected);
    EXPECT_NE(plain, hovered);
    EXPECT_NE(hovered, selected);
}

TEST_F(InputControl, AFieldThatLosesTheFocusDropsItsCaret) {
    CInputControl* field = MakeField(CInputControl::kText, 16, 100);
    field->SetText("ab");
    // End leaves the caret behind the last letter and brings the picture up to date with the caret
    // in it.
    SendKeyToFocusGump(kEnd);
    const std::vector<uint16_t> focused = field->surfaces[0].surface->pixels;
    CommitFocusGump();
    // No Redraw() stands between: losing the focus has to redraw the field by itself.
    EXPECT_NE(field->surfaces[0].surface->pixels, focused);
    SetFocusGump(field);
    field->Redraw();
    EXPECT_EQ(field->surfaces[0].surface->pixels, focused);
}

std::vector<std::string> g_lines;

TEST_F(InputControl, APickOnTheGroundSaysNotAMobileAndEndsThePick) {
    GetGumpBoundary().showSystemMessage.StandIn(
        [](uint16_t, uint16_t, const char* text) { g_lines.push_back(text); });
    // The lines outlive a test run, so a repeated run in the same process must start from an empty
    // list.
    g_lines.clear();
    CInputControl* field = MakeField(CInputControl::kText, 16, 100);
    // With this flag set, a double click on the field starts a player pick.
    field->pickPlayer = 1;
    // A double click asks for a player.
    field->OnLeftDown(5, 5);
    field->OnLeftUp(5, 5);
    field->OnLeftDown(5, 5);
    field->OnLeftUp(5, 5);
    // A single line after two clicks: the first click alone asks for nothing.
    EXPECT_EQ(g_lines, std::vector<std::string>{"Select a player. Press ESC to cancel."});
    EXPECT_EQ(GetActivePickField(), field);
    // A null target is a pick that hit the ground.
    OnPickTarget(nullptr);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"Select a player. Press ESC to cancel.", "Not a mobile."}));
    // A wrong target ends the pick too; the player is not asked again, and the field's text stays
    // as it was.
    EXPECT_EQ(GetActivePickField(), nullptr);
    EXPECT_EQ(field->text, "");
    // A field destroyed while it runs a pick is forgotten.
    field->OnLeftDown(5, 5);
    field->OnLeftUp(5, 5);
    field->OnLeftDown(5, 5);
    field->OnLeftUp(5, 5);
    EXPECT_EQ(GetActivePickField(), field);
    delete field;
    // The field's destruction has to clear the active pick, or the next answer would go to a
    // deleted field.
    EXPECT_EQ(GetActivePickField(), nullptr);
    // A late answer with no pick running: the call has to return without a field to write to.
    OnPickTarget(nullptr);
}

}  // namespace
