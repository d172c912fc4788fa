// The sample install's mahjong art as the board's text window uses it: the journal's lines have a ground
// wherever the window writes them.
#include <gtest/gtest.h>

#include "journal_data.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_text_gump.h"
#include "render/text/gump_art.h"
#include "support/sample_install.h"

namespace {

// The window writes from (15, 15) to (321, 315) of itself, and draws art 2080 (the journal strip's top, far
// smaller) at its corner: below and beside that art the board's own picture must hold the panel.
TEST(MahjongSampleArt, TheTextWindowsLinesLieOnItsArtOrOnTheBoardsPanelEverywhere) {
    TestSupport::SampleInstallSession install;
    ASSERT_TRUE(install.Open());
    int artWidth = 0;
    int artHeight = 0;
    GetGumpArtSize(CMahjongTextGump::kBackgroundArt, &artWidth, &artHeight);
    ASSERT_GT(GumpArtWidth(CMahjongBoardGump::kBoardArt), 0);
    int bare = 0;
    for (int y = 15; y < 315; ++y) {
        for (int x = 15; x < 321; ++x) {
            const bool onArt = x < artWidth && y < artHeight &&
                               GetGumpArtPixel(CMahjongTextGump::kBackgroundArt, x, y) != 0;
            const uint16_t board =
                GetGumpArtPixel(CMahjongBoardGump::kBoardArt, CMahjongTextGump::kX + x, CMahjongTextGump::kY + y);
            if (!onArt && board != SampleData::kJournalPanel) ++bare;
        }
    }
    EXPECT_EQ(bare, 0) << "pixels of the text area with neither";
}

}  // namespace
