// The typed line: the frame-rate prefix, sizes and positions of both forms, the grow-only buffer, clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_windows/input_gump.h"
#include "gumps/mouse_input.h"
#include "overhead_fixture.h"
#include "render/game_view.h"
#include "render/render_options.h"
#include "render/text/bitmap_text.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

using namespace OverheadTest;

// Checks the gump that shows the line being typed, in its 8-bit and its Unicode form. The 8-bit
// tests render the same text directly through Expected and compare size and pixels with the gump's
// surface; the Unicode test compares with a separate measurement. SetText renders anew on each
// call, which is what moves the frame rate on and makes the buffer grow or be reused. Clock, view
// size, desktop height and mouse capture are set by the tests, as the gump depends on them.
class TypedLine : public OverheadFixture {
protected:
    /// The pixels an 8-bit line renders to, drawn directly.
    static std::vector<uint16_t> Expected(const std::string& line, uint16_t font, int& w, int& h) {
        int ascent = 0;
        MeasureText(font, line.c_str(), &w, &h, &ascent);
        w = std::max(w, 2);
        h = std::max(h, 1);
        std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0);
        DrawText(0, ascent, font, kLabelHue, line.c_str(), pixels.data(), w, GumpRect{0, 0, w, h});
        return pixels;
    }
};

TEST_F(TypedLine, TheFrameCounterReadsTheRateOfTheLastTwoRenderings) {
    FrameCounter = true;
    // The constructor's rendering is the first of the two that a rate needs, so the clock must be
    // set before it.
    SetNow(5000);
    auto* line = new CInputGump("say", kLabelHue, kFont, false);
    struct Case {
        uint32_t after;
        const char* shown;
    };
    // The rate is 1000 divided by the milliseconds between renderings, in whole numbers and padded
    // to three places: 1000 / 33 is 30. No time passed reads 0 instead of dividing by zero.
    for (const Case& c : {Case{33, " 30 fps say"}, Case{0, "  0 fps say"}, Case{1000, "  1 fps say"}}) {
        SCOPED_TRACE(c.shown);
        SetNow(Now() + c.after);
        line->SetText("say", kLabelHue, kFont);
        int w = 0;
        int h = 0;
        const std::vector<uint16_t> expected = Expected(c.shown, kFont, w, h);
        EXPECT_EQ(line->width, w);
        EXPECT_EQ(line->height, h);
        EXPECT_EQ(Pixels(line), expected);
        // The line stands on the bottom edge, so a taller line starts higher.
        EXPECT_EQ(line->y, 480 - h);
    }
    delete line;
}

TEST_F(TypedLine, AnEmptyLineIsTwoByOneAndAMissingFontKeepsTheSize) {
    auto* line = new CInputGump("", kLabelHue, kFont, false);
    EXPECT_EQ(line->width, 2);
    EXPECT_EQ(line->height, 1);
    EXPECT_STREQ(line->kindName, "normal gump");
    EXPECT_TRUE(line->IsInputGump());
    EXPECT_FALSE(line->CloseWithAll());
    line->SetText("wider", kLabelHue, kFont);
    const int w = line->width;
    line->SetText("x", kLabelHue, 4);  // font 4 is not loaded
    // The call with the missing font leaves the width of "wider", though "x" is shorter.
    EXPECT_EQ(line->width, w);
    delete line;
}

TEST_F(TypedLine, TheUnicodeLineKeepsClearOfTheDesktopsBottom) {
    SetGameViewSize(800, 600);
    struct Case {
        int32_t desktop;
        bool raised;
    };
    for (const Case& c : {Case{600, true}, Case{768, false}}) {
        // Static because the lambda below captures nothing and can still read it. The initialiser
        // runs once, so each case assigns its own value.
        static int32_t desktop = 0;
        desktop = c.desktop;
        SetDesktopHeightSource([] { return desktop; });
        auto* line = new CInputGump(u"hello", kLabelHue, kFont);
        const int32_t h = line->height;
        int mw = 0;
        int mh = 0;
        int top = 0;
        const int saved = GetUnicodeFont();
        // The measuring font is global state: it is switched for this one measurement and put back
        // at once.
        SetUnicodeFont(1);
        MeasureUnicodeText(u"hello", &mw, &mh, &top);
        SetUnicodeFont(saved);
        EXPECT_EQ(h, mh + 2);
        // With a 600-high view on a 600-high desktop the line is raised by 25; on a 768-high
        // desktop it stands on the view's bottom.
        EXPECT_EQ(line->y, c.raised ? 600 - h - 25 : 600 - h) << c.desktop;
        // Colour 30 of the hue, outlined in colour 1.
        const std::vector<uint16_t> pixels = Pixels(line);
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), kLabelColour), 0);
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), uint16_t{1}), 0);
        delete line;
    }
}

TEST_F(TypedLine, TheBufferGrowsAndIsReusedAndClicksOnlyReleaseTheCapture) {
    auto* line = new CInputGump("short", kLabelHue, kFont, false);
    const size_t small = line->BufferCapacity();
    // Two bytes for each 16-bit pixel and four more.
    EXPECT_EQ(small, static_cast<size_t>(line->width) * line->height * 2 + 4);
    line->SetText("a much longer line of typed text", kLabelHue, kFont);
    const size_t large = line->BufferCapacity();
    EXPECT_GT(large, small);
    // Taken after the growth, since growing may move the buffer.
    const uint16_t* data = Pixels(line).empty() ? nullptr : line->CurrentSurface()->Pixels();
    line->SetText("tiny", kLabelHue, kFont);
    // The capacity stays at its largest although the gump's width shrinks with the text.
    EXPECT_EQ(line->BufferCapacity(), large);
    EXPECT_EQ(line->CurrentSurface()->Pixels(), data) << "no reallocation for a shorter line";
    SetMouseCaptureGump(line);
    line->OnLeftDown(1, 1);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    delete line;
}

}  // namespace
