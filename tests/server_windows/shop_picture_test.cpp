// The sell window and its bill drawn headless from the sample install, the bill half signed: the panels,
// the rows with their pictures and the separator bar, the quantity, the total, the line buttons and the
// signature cut at its signed width (KZ_SHOP_PPM names a file to write the picture to).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "net/login_flow.h"
#include "render/frame_drawing.h"
#include "render/text/bitmap_text.h"
#include "server_windows/bill_gump.h"
#include "server_windows/shop_gump.h"
#include "shop_window_data.h"
#include "support/headless_world_view.h"

namespace {

using namespace GumpTest;

class ShopPicture : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("shop picture"));
        g_loginChoices.characterName = "Tester";
    }
    void TearDown() override {
        DestroyAllGumps();
        g_loginChoices = LoginChoices();
        screen_.Close();
    }
    Screen screen_;
};

TEST_F(ShopPicture, ASellWindowAndItsHalfSignedBillDrawTheirPartsWhereTheyBelong) {
    const std::vector<SellRecord> records = {{0x40000D30, SampleData::kShopDaggerGraphic, 0, 7, 4, "dagger"},
                                             {0x40000D31, SampleData::kShopShieldGraphic, 0, 1, 9, "old shield"}};
    auto* shop = new CShopGump(10, 10, nullptr, records);
    CGump::Attach(shop, nullptr);
    CBillGump* bill = shop->Bill();
    ASSERT_NE(bill, nullptr);
    ASSERT_EQ(shop->width, SampleData::kShopWidth);
    ASSERT_EQ(bill->width, SampleData::kBillWidth);
    for (int i = 0; i < 3; ++i) {
        shop->OnLeftDown(100, 80);
        shop->OnLeftUp(100, 80);
        shop->OnLeftDown(100, 80);
        shop->OnLeftUp(100, 80);
    }
    ASSERT_EQ(shop->FindBillQuantity(0x40000D30), 3);
    EXPECT_EQ(bill->total, 12u);

    // The signature grows 6 pixels a frame to the name's width + 2 (at most 124).
    int nameWidth = 0;
    int nameHeight = 0;
    int ascent = 0;
    ASSERT_TRUE(MeasureText(5, "Tester", &nameWidth, &nameHeight, &ascent));
    const int full = std::min(nameWidth + 2, CBillGump::kMostSignatureWidth);
    ASSERT_GT(full, 18);
    bill->Accept();
    for (int frame = 1; frame <= 3; ++frame) {
        bill->Tick();
        EXPECT_EQ(bill->signedWidth, 6 * frame);
    }
    EXPECT_TRUE(bill->signing) << "half signed";

    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_SHOP_PPM");
    const auto at = [&frame](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    const auto inked = [&](int left, int top, int right, int bottom, uint16_t background) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += at(x, y) != background ? 1 : 0;
        return n;
    };
    const int sx = shop->x;
    const int sy = shop->y;
    const int bx = bill->x;
    const int by = bill->y;
    // The panels: the shop's frame and list, the bill's paper.
    EXPECT_EQ(at(sx + 5, sy + 50), SampleData::kShopWood);
    EXPECT_EQ(at(sx + 200, sy + 230), SampleData::kShopPaper);
    EXPECT_EQ(at(bx + 120, by + 190), SampleData::kBillPaper);
    // The first row: its picture from the list's left, its number at the right; the bar below it.
    EXPECT_GT(inked(sx + 32, sy + 66, sx + 92, sy + 110, SampleData::kShopPaper), 40);
    EXPECT_GT(inked(sx + 190, sy + 66, sx + 227, sy + 110, SampleData::kShopPaper), 3) << "4 left of 7";
    EXPECT_EQ(at(sx + 100, sy + 58 + 8 + 44), SampleData::kShopBar);
    // The bill's line: its quantity right-aligned at the list's left + 27, then its name.
    EXPECT_GT(inked(bx + 19, by + 68, bx + 45, by + 90, SampleData::kBillPaper), 3);
    EXPECT_GT(inked(bx + 54, by + 68, bx + 184, by + 90, SampleData::kBillPaper), 20);
    // The signature: ink in the first 18 columns, none past them.
    EXPECT_GT(inked(bx + 74, by + 194, bx + 74 + 18, by + 194 + nameHeight, SampleData::kBillPaper), 5);
    EXPECT_EQ(inked(bx + 74 + 18, by + 194, bx + 74 + full, by + 194 + nameHeight, SampleData::kBillPaper), 0);
    // The rest of the signature comes frame by frame, and then the bill is sent.
    int frames = 3;
    while (bill->signing && frames < 40) {
        bill->Tick();
        ++frames;
    }
    EXPECT_EQ(frames, (full + 5) / 6);
    EXPECT_TRUE(shop->awaitingAnswer);
}

// A third line is cut where the bill's list ends: the rule under the list closes it, and the paper between
// the rule and the totals' labels stays clear of its wrapped name.
TEST_F(ShopPicture, TheBillsThirdLineEndsAtTheRuleAboveTheTotals) {
    const std::vector<SellRecord> records = {{0x40000D30, SampleData::kShopDaggerGraphic, 0, 7, 4, "a dagger"},
                                             {0x40000D31, SampleData::kShopBreadGraphic, 0, 1, 9, "a loaf of bread"},
                                             {0x40000D32, SampleData::kShopShieldGraphic, 0, 1, 9, "an old shield"}};
    auto* shop = new CShopGump(10, 10, nullptr, records);
    CGump::Attach(shop, nullptr);
    for (uint16_t i = 0; i < 3; ++i) shop->AdjustSellQuantity(i, 1);
    CBillGump* bill = shop->Bill();
    ASSERT_NE(bill, nullptr);
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_SHOP_PPM");
    const auto at = [&frame](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    const int bx = bill->x;
    const int by = bill->y;
    int inked = 0;
    for (int x = 20; x < 200; ++x) {
        EXPECT_EQ(at(bx + x, by + CBillGump::kListBottom + 1), SampleData::kShopInk) << "the rule at x " << x;
        for (int y = CBillGump::kListBottom + 2; y < 168; ++y) inked += at(bx + x, by + y) != SampleData::kBillPaper;
    }
    EXPECT_EQ(inked, 0) << "nothing of the third line below the rule";
    int third = 0;
    for (int y = 138; y < CBillGump::kListBottom; ++y)
        for (int x = 54; x < 184; ++x) third += at(bx + x, by + y) != SampleData::kBillPaper;
    EXPECT_GT(third, 20) << "the third line is drawn above the rule";
}

}  // namespace
