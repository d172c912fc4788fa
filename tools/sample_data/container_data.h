// The sample install's container art: the backpack, the plain box, the trade view, the game boards and
// the pictures of the things they hold.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t ContainerRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The backpack 60 (230 x 204): a leather bag with transparent corners (cut 24 pixels along each edge),
/// a flap band at the top; its minimised picture 80 (40 x 40).
inline constexpr int kBackpackArt = 60;
inline constexpr int kBackpackWidth = 230;
inline constexpr int kBackpackHeight = 204;
inline constexpr int kBackpackCut = 24;
inline constexpr uint16_t kBackpackLeather = ContainerRgb(16, 10, 5);
inline constexpr uint16_t kBackpackFlap = ContainerRgb(11, 6, 3);
inline constexpr int kBackpackMinimizedArt = 80;
inline constexpr int kBackpackMinimizedSize = 40;
/// The plain box 9 (150 x 210), its light's two frames 69 and 70 (12 x 16).
inline constexpr int kPlainBoxArt = 9;
inline constexpr int kPlainBoxWidth = 150;
inline constexpr int kPlainBoxHeight = 210;
inline constexpr uint16_t kPlainBoxWood = ContainerRgb(18, 13, 8);
inline constexpr int kFlameArt = 69;
inline constexpr uint16_t kFlameColours[2] = {ContainerRgb(31, 24, 4), ContainerRgb(31, 12, 2)};
/// The trade view 82 (110 x 62), a dark cloth.
inline constexpr int kTradeViewArt = 82;
inline constexpr uint16_t kTradeCloth = ContainerRgb(6, 8, 12);
/// The boards 2330 (282 x 230) and 2350 (282 x 210), squares of 30 pixels, and a piece for them: gump
/// art 2332 (20 x 26), shown by item graphic 2332 + 11369.
inline constexpr int kCheckerBoardArt = 2330;
inline constexpr int kBoardWidth = 282;
inline constexpr int kCheckerBoardHeight = 230;
inline constexpr int kBackgammonBoardArt = 2350;
inline constexpr int kBackgammonBoardHeight = 210;
inline constexpr uint16_t kBoardLight = ContainerRgb(24, 22, 16);
inline constexpr uint16_t kBoardDark = ContainerRgb(8, 6, 4);
inline constexpr int kBoardPieceArt = 2332;
inline constexpr uint16_t kBoardPieceGraphic = 2332 + 11369;
inline constexpr uint16_t kBoardPieceColour = ContainerRgb(28, 4, 4);
/// Item art: the pouch 3705 (30 x 24, a grey pouch that hues fully); the pile is the world art's stone 0x12
/// and the gold coins its 3821-3823.
inline constexpr uint16_t kPouchGraphic = 3705;
/// Copper coins 654-656 and silver coins 3824-3826 by amount (1, 2-5, 6 and more), like the gold 3821-3823.
inline constexpr uint16_t kCopperCoinGraphic = 654;
inline constexpr uint16_t kSilverCoinGraphic = 3824;

/// Adds the container windows' art to the gump-art package's entries.
void AddContainerGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// Adds the pictures of the things in containers to the art package's entries.
void AddContainerItemArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
