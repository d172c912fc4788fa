// The journal window drawn headless from the sample install: narrow and wide lines in the readable hues,
// scrolled back with the lock on and the thumb up its track, then minimised; checked by chosen pixels and
// against the pictures that were looked at (KZ_JOURNAL_PPM names a file to write the first to).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gump_fixture.h"
#include "frame/boundary_wiring.h"
#include "frontend/minimized_gumps.h"
#include "gumps/gump_manager.h"
#include "gumps/thumb_gump.h"
#include "journal_data.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_options.h"
#include "server_windows/text_gump.h"

namespace {

using namespace GumpTest;

/// The pictures that were checked by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedOpenHash = 0x51046F2F8572B792ULL;
constexpr uint64_t kExpectedMinimizedHash = 0x1A594213E15F2092ULL;

class JournalPicture : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("journal picture"));
        JournalSaveEnabled = false;
        ClearMinimizedSlots();  // the minimised book takes the grid's first cell, whatever went before
        InitJournal();
        WireJournalWindow();
    }
    void TearDown() override {
        DestroyAllGumps();
        ReadableJournal = false;
        screen_.Close();
    }
    std::vector<uint16_t> Draw() {
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }
    Screen screen_;
};

TEST_F(JournalPicture, NarrowAndWideLinesScrolledThenMinimisedDrawTheKnownPictures) {
    ReadableJournal = true;
    for (int n = 1; n <= 12; ++n) AddJournalTextA(("System line number " + std::to_string(n) + ".").c_str(), 40);
    AddJournalTextA("A narrow line long enough to wrap over two or three rows of the journal's text area.", 40);
    AddJournalText(u"Wide: greetings from afar", 40);
    AddJournalText(u"A wide line that also wraps because it is long enough for that.", 40);
    for (int n = 13; n <= 15; ++n) AddJournalTextA(("Later line " + std::to_string(n) + ".").c_str(), 40);

    auto* window = static_cast<CTextGump*>(OpenJournalWindow());
    CGump::MoveTo(window, 40, 30, true, nullptr, false);
    const int thumbAtBottom = window->thumb->y;
    for (int step = 0; step < 20; ++step) window->ScrollUp();
    ASSERT_TRUE(window->ScrollLocked());
    ASSERT_LT(window->thumb->y, thumbAtBottom);

    const std::vector<uint16_t> open = Draw();
    WorldTest::SaveFramePpm(open, "KZ_JOURNAL_PPM");
    const auto at = [&open](int x, int y) { return open[static_cast<size_t>(y) * kW + x]; };
    // The strip is centred: art column c at window x c + 2. Its frame, its panel, the thumb's groove.
    const int wx = 40;
    const int wy = 30;
    EXPECT_EQ(at(wx + 2 + 20, wy + 150), SampleData::kJournalFrame);
    EXPECT_EQ(at(wx + 2 + 260, wy + 150), SampleData::kJournalGroove);
    // The lock's lit square, the thumb's face (drawn one pixel right of its place), the arrows' faces.
    EXPECT_EQ(at(wx + 233 + 6, wy + 228 + 6), SampleData::kJournalArrowMark);
    EXPECT_EQ(at(wx + 256 + 1 + 1, wy + window->thumb->y + 1), SampleData::kJournalThumbFace);
    EXPECT_EQ(at(wx + 249 + 1, wy + 56 + 1), SampleData::kJournalArrowFace);
    // Text in the area, none beside it on the frame.
    int textPixels = 0;
    for (int y = window->textTop; y <= window->textBottom; ++y)
        for (int x = window->textLeft; x <= window->textRight; ++x)
            if (at(wx + x, wy + y) != SampleData::kJournalPanel) ++textPixels;
    EXPECT_GT(textPixels, 500);
    // The wide lines in colour 30 of their readable hue.
    int wideHuePixels = 0;
    for (int y = window->textTop; y <= window->textBottom; ++y)
        for (int x = window->textLeft; x <= window->textRight; ++x)
            if (at(wx + x, wy + y) == GetHueColor(91, 30) || at(wx + x, wy + y) == GetHueColor(-1, 30)) ++wideHuePixels;
    EXPECT_GT(wideHuePixels, 20);
    const uint64_t openHash = HashFrame(open);
    EXPECT_EQ(openHash, kExpectedOpenHash) << "open hash 0x" << std::hex << openHash;

    // Minimised: the small book where the window went, nothing of the window left.
    window->Minimize();
    window->currentSurface = 1;
    const std::vector<uint16_t> small = Draw();
    WorldTest::SaveFramePpm(small, "KZ_JOURNAL_MIN_PPM");
    const auto atSmall = [&small](int x, int y) { return small[static_cast<size_t>(y) * kW + x]; };
    const int mx = window->x;
    const int my = window->y;
    EXPECT_EQ(atSmall(mx + 4, my + 4), SampleData::kJournalCover);
    EXPECT_EQ(atSmall(mx + 55, my + 10), SampleData::kJournalPages);
    EXPECT_NE(atSmall(wx + 2 + 20, wy + 150), SampleData::kJournalFrame);
    const uint64_t smallHash = HashFrame(small);
    EXPECT_EQ(smallHash, kExpectedMinimizedHash) << "minimised hash 0x" << std::hex << smallHash;
}

}  // namespace
