// The sample install's buff bar and item property art and texts: the bar's frames, cell and rotation
// button, three buff icons, the property window's collapsed pictures and tiles, and the texts they show.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

constexpr uint16_t BuffRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The bar's frames: vertical ones (orientations 0 and 1) 80 x 110, horizontal ones 110 x 40.
inline constexpr int kBuffFrameArts[4] = {30081, 30079, 30080, 30082};
inline constexpr int kBuffVerticalFrameWidth = 80;
inline constexpr int kBuffVerticalFrameHeight = 110;
inline constexpr int kBuffHorizontalFrameWidth = 110;
inline constexpr int kBuffHorizontalFrameHeight = 40;
inline constexpr uint16_t kBuffFrameFill = BuffRgb(8, 6, 3);
/// The cell (26 x 26) and the rotation button (16 x 16, hovered face 30089).
inline constexpr int kBuffCellArt = 30010;
inline constexpr int kBuffCellSize = 26;
inline constexpr int kBuffButtonArt = 30085;
inline constexpr int kBuffButtonHoverArt = 30089;
inline constexpr int kBuffButtonSize = 16;
inline constexpr uint16_t kBuffButtonFills[2] = {BuffRgb(20, 16, 4), BuffRgb(31, 27, 8)};
/// Three buff icons (26 x 26): 30028 red, 30046 blue, 30029 green.
inline constexpr int kBuffIconArts[3] = {30028, 30046, 30029};
inline constexpr uint16_t kBuffIconFills[3] = {BuffRgb(26, 4, 4), BuffRgb(4, 8, 26), BuffRgb(4, 22, 6)};
/// The letters the icons carry: night sight, bless, protection.
inline constexpr const char* kBuffIconMarks[3] = {"N", "B", "P"};
/// The property window's collapsed pictures 225 (Follow Mouse), 236 (others as an icon) and 227 (the collapsed
/// window) are the options window's current tabs of pages 5, 4 and 6 as well, one picture per number: the tab
/// (40 x 60, drawn with the options window's art) with the property window's badge at its top, a rimmed
/// 24 x 24 box at (8, 4) with an "i" in the fill below. The tab's page name stays below the badge.
inline constexpr int kItemPropIconArt = 225;
inline constexpr int kItemPropOtherIconArt = 236;
inline constexpr int kItemPropCollapsedArt = 227;
inline constexpr int kItemPropBadgeLeft = 8;
inline constexpr int kItemPropBadgeTop = 4;
inline constexpr int kItemPropBadgeSize = 24;
/// The property window's edge tiles 9204 and 9203 (8 x 8).
inline constexpr int kItemPropEdgeArts[2] = {9204, 9203};
inline constexpr int kItemPropEdgeSize = 8;
/// The badges' rim (not the tabs' ink, so the tab's name reads alone) and fills: 225, 236, 227, then the edge
/// tiles' (inside a rim of kBuffRim).
inline constexpr uint16_t kItemPropBadgeRim = BuffRgb(2, 3, 8);
inline constexpr uint16_t kItemPropIconFill = BuffRgb(6, 14, 20);
inline constexpr uint16_t kItemPropOtherIconFill = BuffRgb(20, 14, 6);
inline constexpr uint16_t kItemPropCollapsedFill = BuffRgb(10, 10, 18);
inline constexpr uint16_t kItemPropEdgeFill = BuffRgb(14, 12, 8);
inline constexpr uint16_t kBuffRim = BuffRgb(3, 2, 1);

/// Adds the bar's and the property window's art to the gump-art package's entries (the collapsed pictures
/// come with the options window's tabs).
void AddBuffGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// The property window's badge over a picture: whether (x, y) of collapsed picture `art` lies in its badge,
/// and that pixel. False for other arts.
bool ItemPropBadgePixel(int32_t art, int x, int y, uint16_t& pixel);
/// The texts: the tooltip's lines, the three buffs' titles and descriptions, the label's texts.
std::vector<TestSupport::ClilocRecord> BuffTexts();

// The buffs' texts.
inline constexpr uint32_t kBuffNoIconText = 1075891;
inline constexpr uint32_t kBuffSecondsText = 1075611;
inline constexpr uint32_t kCraftedByText = 1037009;
inline constexpr uint32_t kUnidentifiedText = 1038000;
inline constexpr uint32_t kBuffTitleTexts[3] = {1075655, 1075656, 1075657};
inline constexpr uint32_t kBuffDescriptionTexts[3] = {1075814, 1075815, 1075816};
/// The old-style label of the sample dagger: its title and two properties.
inline constexpr uint32_t kLabelTitleText = 1020000;
inline constexpr uint32_t kLabelPropertyTexts[2] = {1060400, 1060401};
/// The test shard's old-style labels of the scene's things: a title per graphic (the title number is
/// kLabelTitleText + graphic), the crafter they name and the two properties above.
struct LabelSceneTitle {
    uint16_t graphic;
    const char* text;
};
inline constexpr LabelSceneTitle kLabelSceneTitles[] = {
    {0x0003, "a block of wood"}, {0x0012, "stones"},  {0x0E75, "a bag"},   {0x0E79, "a pouch"},
    {0x0EED, "gold coins"},      {0x0FA6, "a crate"}, {0x1517, "a shirt"}, {0x152E, "pants"},
};
constexpr uint32_t LabelTitleText(uint16_t graphic) { return kLabelTitleText + graphic; }
inline constexpr const char* kLabelCrafter = "Ann";

}  // namespace SampleData
