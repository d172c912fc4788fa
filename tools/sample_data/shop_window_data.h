// The sample install's art of the vendor shop and bill windows, and the trader's wares: the shop and bill
// backgrounds for buying and selling, the row bar, and the items the test shard's trader sells.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t ShopRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The backgrounds: shop 2160 (buy) and 2162 (sell), 260 x 250, a wooden frame with a title, a paper list
/// well (30, 58)-(228, 236) and the scroll strip at its right; bill 2161 (buy) and 2163 (sell), 260 x 230,
/// a paper sheet with its list (17, 66)-(243, 156), the totals' labels, the OK mark that signs and the CLEAR cross.
inline constexpr int kShopBuyArt = 2160;
inline constexpr int kShopSellArt = 2162;
inline constexpr int kBillBuyArt = 2161;
inline constexpr int kBillSellArt = 2163;
inline constexpr int kShopWidth = 260;
inline constexpr int kShopHeight = 250;
inline constexpr int kBillWidth = 260;
inline constexpr int kBillHeight = 230;
inline constexpr uint16_t kShopWood = ShopRgb(12, 7, 3);
inline constexpr uint16_t kShopPaper = ShopRgb(28, 26, 20);
inline constexpr uint16_t kShopInk = ShopRgb(4, 3, 2);
inline constexpr uint16_t kBillPaper = ShopRgb(29, 28, 24);
/// The row bar: left cap 57, middle 58, right cap 59, 4 pixels high.
inline constexpr int kShopBarArt = 57;
inline constexpr uint16_t kShopBar = ShopRgb(18, 12, 6);

/// The trader's wares and her stock containers' graphic (a container in the sample tile data).
inline constexpr uint16_t kShopStockGraphic = 11000;
inline constexpr uint16_t kShopDaggerGraphic = 0x0F52;
inline constexpr uint16_t kShopBreadGraphic = 0x103B;
inline constexpr uint16_t kShopLanternGraphic = 0x0A25;
inline constexpr uint16_t kShopShieldGraphic = 0x1B72;

/// Adds the shop and bill windows' art to the gump-art package's entries.
void AddShopWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// Adds the wares' item art to the art package's entries.
void AddShopItemArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
