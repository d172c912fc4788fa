// The sample install's shop and bill art and the trader's wares, drawn by code.
#include "shop_window_data.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

constexpr uint16_t kStrip = ShopRgb(20, 14, 8);
constexpr uint16_t kLetters = ShopRgb(30, 28, 18);
constexpr uint16_t kMark = ShopRgb(6, 14, 6);
constexpr uint16_t kClearMark = ShopRgb(20, 5, 4);
/// The rule under the bill's list, the row below the list's last.
constexpr int kBillListRule = 157;

void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

void AddItem(std::vector<KzpEntry>& art, uint16_t graphic, int width, int height,
             const std::function<int(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kArtRow, 0x4000 + graphic, name);
    art.push_back({name, TestSupport::BuildItemArt(width, height, pixelAt)});
}

/// A shop: the wooden frame with its title, the paper list and the scroll strip with its two arrows.
std::function<uint16_t(int, int)> ShopPixel(const std::string& title) {
    return [title](int x, int y) -> uint16_t {
        if (x >= 30 && x <= 228 && y >= 58 && y <= 236) return kShopPaper;
        if (x >= 232 && x <= 252 && y >= 48 && y <= 236) {
            const bool up = y >= 50 && y <= 59 && std::abs(x - 242) <= (y - 50) / 2;
            const bool down = y >= 194 && y <= 203 && std::abs(x - 242) <= (203 - y) / 2;
            return up || down ? kLetters : kStrip;
        }
        if (PatternTextPixel(title, LabelLeft(title, kShopWidth), 24, 2, x, y)) return kLetters;
        return x < 3 || y < 3 || x >= kShopWidth - 3 || y >= kShopHeight - 3 ? kShopInk : kShopWood;
    };
}

/// A bill: paper with a list ruled above and below (the list ends at 156, so that a line cut there reads as
/// cut rather than as part of the totals), the totals' labels, the OK mark that signs and the CLEAR cross.
std::function<uint16_t(int, int)> BillPixel(const std::string& title, bool sell) {
    return [title, sell](int x, int y) -> uint16_t {
        if (x < 2 || y < 2 || x >= kBillWidth - 2 || y >= kBillHeight - 2) return kShopInk;
        if (PatternTextPixel(title, LabelLeft(title, kBillWidth), 30, 2, x, y)) return kShopInk;
        if (x >= 17 && x <= 243 && y == 64) return kShopInk;
        if (x >= 17 && x <= 231 && y == kBillListRule) return kShopInk;
        if (x >= 232 && x <= 251 && ((y >= 50 && y <= 62) || (y >= 156 && y <= 171))) return kStrip;
        if (!sell && PatternTextPixel("TOTAL", 24, 168, 1, x, y)) return kShopInk;
        if (PatternTextPixel(sell ? "TOTAL" : "GOLD", 150, 168, 1, x, y)) return kShopInk;
        if (x >= 34 && x <= 54 && y >= 196 && y <= 218)
            return PatternTextPixel("OK", 39, 204, 1, x, y) ? kLetters : kMark;
        if (x >= 207 && x <= 223 && y >= 200 && y <= 215)
            return std::abs((x - 207) - (y - 200)) <= 1 || std::abs((x - 207) - (215 - y)) <= 1 ? kClearMark
                                                                                                 : kBillPaper;
        if (PatternTextPixel("CLEAR", 170, 218, 1, x, y)) return kShopInk;
        return kBillPaper;
    };
}

}  // namespace

void AddShopWindowGumpArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, kShopBuyArt, kShopWidth, kShopHeight, ShopPixel("BUY"));
    Add(gumps, kShopSellArt, kShopWidth, kShopHeight, ShopPixel("SELL"));
    Add(gumps, kBillBuyArt, kBillWidth, kBillHeight, BillPixel("BILL", false));
    Add(gumps, kBillSellArt, kBillWidth, kBillHeight, BillPixel("OFFER", true));
    // The row bar: rounded caps and a middle piece.
    Add(gumps, kShopBarArt, 4, 4, [](int x, int y) -> uint16_t { return x == 0 && (y == 0 || y == 3) ? 0 : kShopBar; });
    Add(gumps, kShopBarArt + 1, 8, 4, [](int, int y) -> uint16_t { return y == 1 ? kShopWood : kShopBar; });
    Add(gumps, kShopBarArt + 2, 4, 4, [](int x, int y) -> uint16_t { return x == 3 && (y == 0 || y == 3) ? 0 : kShopBar; });
}

void AddShopItemArt(std::vector<KzpEntry>& art) {
    constexpr int kSteel = 24 << 10 | 24 << 5 | 26;
    constexpr int kDarkSteel = 12 << 10 | 12 << 5 | 14;
    constexpr int kLeather = 14 << 10 | 8 << 5 | 3;
    constexpr int kCrust = 24 << 10 | 15 << 5 | 5;
    constexpr int kCrumb = 30 << 10 | 25 << 5 | 14;
    constexpr int kFlame = 31 << 10 | 26 << 5 | 6;
    // A dagger: a blade leaning up to the right, a cross guard and a leather grip.
    AddItem(art, kShopDaggerGraphic, 30, 30, [](int x, int y) {
        const int along = x + (29 - y);
        const int across = x - (29 - y);
        if (std::abs(across) <= 1 && along >= 22 && along <= 56) return along == 22 ? kDarkSteel : kSteel;
        if (std::abs(along - 20) <= 1 && std::abs(across) <= 7) return kDarkSteel;
        if (std::abs(across) <= 1 && along < 19 && along >= 6) return kLeather;
        return -1;
    });
    // A loaf: a rounded crust with a lighter cut.
    AddItem(art, kShopBreadGraphic, 32, 20, [](int x, int y) {
        const int dx = x - 16;
        const int dy = 2 * (y - 11);
        if (dx * dx + dy * dy > 256) return -1;
        return y == 8 && x % 6 < 3 ? kCrumb : kCrust;
    });
    // A lantern: a frame round a flame, a ring on top.
    AddItem(art, kShopLanternGraphic, 18, 34, [](int x, int y) {
        if (y < 6) return std::abs(x - 9) + std::abs(y - 3) == 3 ? kDarkSteel : -1;
        if (x == 2 || x == 15 || y == 6 || y == 33) return kDarkSteel;
        if (x < 2 || x > 15) return -1;
        const int dx = x - 9;
        return dx * dx + (y - 21) * (y - 21) / 2 <= 16 ? kFlame : kCrumb;
    });
    // A round shield with a boss and a rim.
    AddItem(art, kShopShieldGraphic, 36, 36, [](int x, int y) {
        const int d = (x - 18) * (x - 18) + (y - 18) * (y - 18);
        if (d > 324) return -1;
        if (d > 256 || d <= 9) return kSteel;
        return (x + y) % 8 < 4 ? kLeather : kDarkSteel;
    });
}

}  // namespace SampleData
