// The dice window: its width, the faces it draws, setting a die, the roll with an injected generator, the
// double click, the right release and the place kept inside the parent.
#include <gtest/gtest.h>

#include <vector>

#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "server_windows/dice_gump.h"
#include "small_windows_fixture.h"

namespace {

using namespace SmallWindowsTest;

// The generator is a plain static hook without state of its own, so the draws and the read
// position live at file scope, and SetUp resets both for each test.
std::vector<int32_t> g_draws;
size_t g_next = 0;
// Draws repeat from the start once used up. The empty check keeps the modulo from dividing by
// zero, and its 0 rolls a 1.
int32_t Scripted() { return g_draws.empty() ? 0 : g_draws[g_next++ % g_draws.size()]; }

class Dice : public SmallWindows {
protected:
    void SetUp() override {
        SmallWindows::SetUp();
        g_draws.clear();
        g_next = 0;
        CDiceGump::randomSource = Scripted;
    }
    void TearDown() override {
        // The hook is static and outlives the window, so the generator saved for the suite goes
        // back before the next test.
        CDiceGump::randomSource = DrawStdRandomDefault();
        SmallWindows::TearDown();
    }
    static CDiceGump::RandomSource DrawStdRandomDefault() { return saved_; }
    static void SetUpTestSuite() {
        SmallWindows::SetUpTestSuite();
        // Read once before the first SetUp installs Scripted; read any later, it would save the
        // script itself.
        saved_ = CDiceGump::randomSource;
    }
    static CDiceGump* Open(int count, CGump* parent = nullptr) {
        auto* window = new CDiceGump(30, 40, count);
        CGump::Attach(window, parent);
        return window;
    }
    /// The face art a die shows, read from its first pixel.
    static int32_t FaceAt(CDiceGump* window, int index) {
        // Dice stand 20 pixels apart, so die 2 is sampled at x = 45, five pixels inside its face.
        const uint16_t pixel = window->surfaces[0].surface->At(index * 20 + 5, 5);
        for (int32_t art = 11280; art <= 11285; ++art)
            if (ArtColour(art) == pixel) return art;
        // 0 means nothing is drawn there, -1 a colour that belongs to none of the six faces.
        return pixel == 0 ? 0 : -1;
    }
    static CDiceGump::RandomSource saved_;
};
CDiceGump::RandomSource Dice::saved_ = nullptr;

TEST_F(Dice, WidthAndFaces) {
    CDiceGump* window = Open(3);
    EXPECT_STREQ(window->kindName, "dice gump");
    EXPECT_EQ(window->width, 64) << "3 dice of 20 pixels, raised to a multiple of 8";
    EXPECT_EQ(window->height, 20);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FaceAt(window, i), 11280) << "every die shows 1";
    EXPECT_EQ(window->surfaces[0].surface->At(62, 5), 0) << "past the dice: transparent";
    // Setting a die: value 4 draws art 11283; indexes outside the dice change nothing.
    window->SetDie(1, 4, true);
    EXPECT_EQ(FaceAt(window, 1), 11283);
    CDiceGump* four = Open(4);
    // Four dice take indexes 0 to 3, so 4 is the first one past the end.
    for (int index : {5, 4, -1, -100}) four->SetDie(index, 6, true);
    EXPECT_EQ(four->dice, (std::vector<int32_t>{1, 1, 1, 1}));
    // Without a redraw the face waits for the next one.
    window->SetDie(2, 6, false);
    EXPECT_EQ(FaceAt(window, 2), 11280);
    window->Redraw();
    EXPECT_EQ(FaceAt(window, 2), 11285);
    // Without dice the width is 1, not 0.
    EXPECT_EQ(Open(0)->width, 1);
}

TEST_F(Dice, ADoubleClickRollsWithTheGenerator) {
    CDiceGump* window = Open(3);
    // Each draw becomes its remainder by 6 plus 1: 0 gives 1, 7 gives 2, 17 gives 6.
    g_draws = {0, 7, 17};
    Click(window->x + 5, window->y + 5);
    EXPECT_EQ(window->dice, (std::vector<int32_t>{1, 1, 1})) << "one click rolls nothing";
    Click(window->x + 5, window->y + 5);
    EXPECT_EQ(window->dice, (std::vector<int32_t>{1, 2, 6}));
    EXPECT_EQ(FaceAt(window, 2), 11285);
    // Another callback replaces the roll.
    static int called = 0;
    window->onActivate = [](CDiceGump*) { ++called; };
    Click(window->x + 5, window->y + 5);
    Click(window->x + 5, window->y + 5);
    EXPECT_EQ(called, 1);
}

TEST_F(Dice, RightReleaseKeepsItAndMovesStayInsideTheParent) {
    CGump* other = new GumpTest::SolidGump(0, 0, 10, 10, 0x1234);
    CGump::Attach(other, nullptr);
    CDiceGump* window = Open(3);
    CGump::Attach(other, nullptr);  // the other window above it
    RightClick(window->x + 5, window->y + 5);
    EXPECT_TRUE(IsValidObject(window));
    EXPECT_EQ(TopGumpList, window) << "raised";
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);

    auto* table = new GumpTest::SolidGump(100, 100, 200, 100, 0x2345);
    CGump::Attach(table, nullptr);
    CDiceGump* child = Open(3, table);
    // The 64 x 20 child in a 200 x 100 parent can reach x = 200 - 64 = 136 and y = 100 - 20 = 80.
    // Each move starts where the last one ended, beginning at (30, 40), so the order of the rows
    // matters.
    const struct {
        int dx, dy, x, y;
    } moves[] = {{500, 0, 136, 40}, {-900, 0, 0, 40}, {0, 300, 0, 80}, {0, -300, 0, 0}, {20, 10, 20, 10}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.dx);
        child->OnLeftDown(0, 0);
        child->OnMouseMove(m.dx, m.dy);
        child->OnLeftUp(m.dx, m.dy);
        EXPECT_EQ(child->x, m.x);
        EXPECT_EQ(child->y, m.y);
    }
}

}  // namespace
