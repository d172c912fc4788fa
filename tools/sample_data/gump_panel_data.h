// The sample install's window art: the stone panel (2600-2608), the gold frame (3500-3508) and the message
// box buttons (1150-1155).
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The nine pieces of the stone panel: corners 40 x 40, top and bottom edges 30 x 40, left and right edges
/// 40 x 30, centre 40 x 40. The windows that take their margins from the corner's size (the delete
/// dialog's field and buttons, the character window's slots) need corners that large to fit; the stone is
/// the outer 12 pixels of them, the rest the centre's parchment.
inline constexpr int kStonePanelArt = 2600;
inline constexpr int kStoneCorner = 40;
inline constexpr int kStoneBand = 12;
inline constexpr int kStoneEdge = 30;
inline constexpr int kStoneCentre = 40;
/// The nine pieces of the gold frame: corners 6 x 6, edges 12 long and 6 thick, a 12 x 12 centre of the
/// panel's parchment.
inline constexpr int kGoldFrameArt = 3500;
inline constexpr int kGoldCorner = 6;
inline constexpr int kGoldEdge = 12;
/// The message box buttons: green 60 x 22 (normal 1150, hover 1151, pressed 1152) with "Cancel" on it and
/// blue 80 x 24 (normal 1153, hover 1154, pressed 1155) with "OK" on it, both with cut corners.
inline constexpr int kGreenButtonArt = 1150;
inline constexpr int kBlueButtonArt = 1153;
inline constexpr int kGreenButtonWidth = 60;
inline constexpr int kGreenButtonHeight = 22;
inline constexpr int kBlueButtonWidth = 80;
inline constexpr int kBlueButtonHeight = 24;

constexpr uint16_t PanelRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
inline constexpr uint16_t kPanelRim = PanelRgb(6, 5, 4);
inline constexpr uint16_t kPanelStone = PanelRgb(17, 15, 12);
inline constexpr uint16_t kPanelStoneLight = PanelRgb(20, 18, 14);
inline constexpr uint16_t kPanelStud = PanelRgb(26, 21, 8);
inline constexpr uint16_t kParchment = PanelRgb(27, 25, 19);
inline constexpr uint16_t kParchmentDot = PanelRgb(24, 22, 16);
inline constexpr uint16_t kFrameGold = PanelRgb(30, 25, 9);
inline constexpr uint16_t kFrameGoldDark = PanelRgb(18, 13, 3);
inline constexpr uint16_t kButtonRim = PanelRgb(3, 5, 3);
inline constexpr uint16_t kButtonLetters = PanelRgb(29, 30, 27);
/// The button faces' fill: green normal, hover, pressed; blue normal, hover, pressed.
inline constexpr uint16_t kButtonFills[6] = {PanelRgb(6, 18, 8),  PanelRgb(10, 24, 12), PanelRgb(4, 12, 5),
                                              PanelRgb(6, 10, 22), PanelRgb(10, 15, 28), PanelRgb(4, 6, 14)};

/// Piece `piece` (0-8) of the stone panel at (x, y).
uint16_t StonePanelPixel(int piece, int x, int y);
/// Piece `piece` (0-8) of the gold frame at (x, y).
uint16_t GoldFramePixel(int piece, int x, int y);
/// A button face of w x h with the fill: cut corners, a rim, "Cancel" or "OK" in the middle.
uint16_t MessageButtonPixel(int x, int y, int width, int height, uint16_t fill, bool cancel);

/// Adds the panel, frame and button arts to the gump-art package's entries.
void AddPanelGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
