// The sample install's art and texts of the shard and character selection screens and their controls.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

constexpr uint16_t SelectionRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The settings toggle: 16 x 16 boxes, off 210 (empty) and on 211 (ticked).
inline constexpr int kToggleOffArt = 210;
inline constexpr int kToggleOnArt = 211;
inline constexpr int kToggleSize = 16;
/// The scroll bar: arrows 250-253 (16 x 16), thumb 254 (16 x 12), track bottom 255, middle 256, top 257
/// (16 x 8 each).
inline constexpr int kScrollArrowSize = 16;
inline constexpr int kTrackPieceHeight = 8;
/// Row markers 2360-2362, 10 x 10 squares in red, green and blue.
inline constexpr uint16_t kMarkerColours[3] = {SelectionRgb(28, 4, 4), SelectionRgb(4, 26, 4), SelectionRgb(4, 8, 28)};
/// The three sort buttons, 100 x 26 each: up, down and hover faces 2363-2371, labelled "Sort: zone",
/// "Sort: load" and "Sort: ping". Every button of the screens carries its label in white.
inline constexpr int kSortButtonWidth = 100;
inline constexpr int kSortButtonHeight = 26;
/// The shard window's decoration (1417, 340 x 70), last-shard button (5608-5610, 70 x 40), arrows
/// (Back 5537-5539 and Next 5540-5542, 24 x 24: a white arrow to the left or right, no word, as they are the
/// menu bar's toggle too); the character window's New (5533-5535) and Delete (5530-5532) buttons, 90 x 26.
inline constexpr int kDecorationWidth = 340;
inline constexpr int kDecorationHeight = 70;
inline constexpr int kArrowButtonSize = 24;
/// The play dialog: background 1140 (320 x 240), password field 1141-1143 (200 x 22), Cancel 1144-1146
/// and OK 1147-1149 (60 x 22).
inline constexpr int kPlayDialogWidth = 320;
inline constexpr int kPlayDialogHeight = 240;
/// An edit list's background pair (200 x 110 each; the second shows behind the used rows).
inline constexpr int kEditListArt = 9900;
/// The drop-down arrow 2437 and the list arrows 2435-2438 (14 x 12).
inline constexpr uint16_t kSelectionFace = SelectionRgb(12, 10, 6);
inline constexpr uint16_t kSelectionLight = SelectionRgb(26, 22, 12);

/// Adds the screens' gump arts.
void AddSelectionScreenGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// The screens' localised texts: the headings and sort label of the shard list and the settings toggle's
/// label.
std::vector<TestSupport::ClilocRecord> SelectionScreenTexts();

}  // namespace SampleData
