// The sample install's game view borders (2700, 2701) and name plate frame (9400-9408).
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t FrameRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The border along the top and bottom (32 x 8) and along the sides (8 x 32): a dark rim on the outside,
/// a bronze band with a rivet every tile, a light rim on the inside.
inline constexpr int kEdgeArt = 2700;
inline constexpr int kSideArt = 2701;
inline constexpr int kEdgeLength = 32;
inline constexpr int kEdgeThickness = 8;
inline constexpr uint16_t kEdgeDark = FrameRgb(5, 4, 3);
inline constexpr uint16_t kEdgeBronze = FrameRgb(19, 13, 6);
inline constexpr uint16_t kEdgeRivet = FrameRgb(28, 24, 14);
inline constexpr uint16_t kEdgeLight = FrameRgb(25, 20, 12);

/// The name plate's nine pieces: corners 4 x 4, edges 8 long and 4 thick, an 8 x 8 centre; greys, so that
/// a hue shows on them: a light rim, a mid-grey band and a dark centre behind the text.
inline constexpr int kPlateFrameArt = 9400;
inline constexpr int kPlateCorner = 4;
inline constexpr int kPlateEdge = 8;
inline constexpr uint16_t kPlateRim = FrameRgb(24, 24, 24);
inline constexpr uint16_t kPlateBand = FrameRgb(14, 14, 14);
inline constexpr uint16_t kPlateCentre = FrameRgb(4, 4, 4);

/// Pixel (x, y) of the top/bottom border tile and of the side tile.
uint16_t EdgePixel(int x, int y);
uint16_t SidePixel(int x, int y);
/// Pixel (x, y) of plate piece `piece` (0-8).
uint16_t PlatePixel(int piece, int x, int y);

/// Adds the border and plate arts to the gump-art package's entries.
void AddWorldFrameGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
