// The trade window drawn headless from the sample install: both names, grouped balances and offers, the
// player's toggle off and the partner's (display only) on; checked by chosen pixels and against the picture
// that was looked at (KZ_TRADE_PPM names a file to write it to).
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "base/number_grouping.h"
#include "gump_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/toggle_control.h"
#include "net/login_flow.h"
#include "render/frame_drawing.h"
#include "server_windows/trade_gump.h"
#include "trade_window_data.h"

namespace {

using namespace GumpTest;

/// The picture that was checked by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedHash = 0x83AA748FAF66A5B9ULL;

class CommaGrouping : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

class TradePicture : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("trade picture"));
        SetNumberGroupingLocale(std::locale(std::locale::classic(), new CommaGrouping));
        g_loginChoices.characterName = "Bob";
    }
    void TearDown() override {
        DestroyAllGumps();
        ResetNumberGroupingLocale();
        g_loginChoices = LoginChoices();
        screen_.Close();
    }
    Screen screen_;
};

TEST_F(TradePicture, NamesGroupedAmountsAndTogglesDrawTheKnownPicture) {
    auto* window = new CTradeGump(nullptr, 0, 0, "Orla");
    CGump::Attach(window, nullptr);
    CGump::MoveTo(window, 40, 30, true, nullptr, false);
    window->ShowBalances(12500, 7);
    window->ShowPartnerOffer(25000, 3);
    window->ShowAcceptStates(false, true);
    ASSERT_EQ(window->width, SampleData::kTradeBackgroundWidth);
    EXPECT_EQ(window->GoldText()->text, "12,500");
    EXPECT_EQ(window->TheirGold()->text, "25,000");

    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_TRADE_PPM");
    const int wx = 40;
    const int wy = 30;
    const auto at = [&frame](int x, int y) {
        return frame[static_cast<size_t>(wy + y) * kW + wx + x];
    };
    // The panel, the player's toggle off and the partner's on in its disabled face.
    EXPECT_EQ(at(150, 40), SampleData::kTradeFill);
    EXPECT_EQ(at(38 + 2, 31 + 2), SampleData::kTradeToggleFace);
    EXPECT_EQ(at(38 + 8, 31 + 8), SampleData::kTradeToggleFace);
    EXPECT_EQ(at(257 + 2, 241 + 2), SampleData::kTradeToggleGreyFace);
    EXPECT_EQ(at(257 + 8, 241 + 8), SampleData::kTradeToggleMark);
    // Text: the player's name from x 70 near the top, the partner's ending left of x 251 near the bottom.
    const auto inked = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (at(x, y) != SampleData::kTradeFill) ++n;
        return n;
    };
    EXPECT_GT(inked(70, 30, 110, 50), 10);
    EXPECT_EQ(inked(56, 30, 69, 50), 0);
    EXPECT_GT(inked(200, 240, 251, 262), 10);
    EXPECT_EQ(inked(252, 244, 256, 262), 0);
    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedHash) << "hash 0x" << std::hex << hash;
}

}  // namespace
