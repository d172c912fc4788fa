// The sample install's art and texts of the mahjong board and its pieces: the board, the dealer window, the
// dealer and wall-break indicators, the score stick, the tile back and 34 labelled tile faces, the dealer's
// buttons and switches, the own-option switch and the text window's thumb, with every text they show.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

constexpr uint16_t MahjongRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The board 11264 (670 x 670): green felt, the hand strips a shade darker, a rim, and the journal's panel
/// under the text window. That window (at (170, 170), 336 x 330) draws art 2080 at its top and writes the
/// journal's lines from (15, 15) to (321, 315), far past that art, which is the journal strip's 300 x 60 top
/// and must stay so for the journal's windows: the board gives the lines their ground.
inline constexpr int kMahjongBoardArt = 11264;
inline constexpr int kMahjongBoardSize = 670;
inline constexpr uint16_t kMahjongFelt = MahjongRgb(4, 14, 6);
inline constexpr uint16_t kMahjongStrip = MahjongRgb(3, 10, 4);
inline constexpr int kMahjongTextPanelLeft = 170;
inline constexpr int kMahjongTextPanelTop = 170;
inline constexpr int kMahjongTextPanelWidth = 336;
inline constexpr int kMahjongTextPanelHeight = 330;
/// The dealer window 11265 (170 x 520).
inline constexpr int kMahjongDealerArt = 11265;
inline constexpr int kMahjongDealerWidth = 170;
inline constexpr int kMahjongDealerHeight = 520;
/// The tile back 11340 and the faces 11341-11374 (20 x 30): ivory with a two-line label.
inline constexpr int kMahjongTileArt = 11340;
inline constexpr uint16_t kMahjongTileFace = MahjongRgb(30, 29, 24);
inline constexpr uint16_t kMahjongTileBack = MahjongRgb(6, 16, 10);
/// The score stick 11321 (10 x 44).
inline constexpr int kMahjongStickArt = 11321;

/// The label a face shows (1-34): "D1".."D9" dots, "B1".."B9" bamboo, "C1".."C9" characters, "E" "S" "W"
/// "N" winds, "R" "G" "Wh" dragons.
const char* MahjongFaceLabel(int face);

std::vector<TestSupport::ClilocRecord> MahjongBoardTexts();
void AddMahjongBoardGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
