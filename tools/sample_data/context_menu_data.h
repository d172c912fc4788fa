// The sample install's art and texts of the context menu and the property lists: the menu's panel
// (2620-2628), its "more" button (5602 normal, 5606 pressed), and the texts the test shard's lists and
// menus name.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

inline constexpr int kContextPanelArt = 2620;
/// The panel's pieces: corners 4 x 4, edges 4 thick and 8 long, an 8 x 8 centre.
inline constexpr int kContextPanelCorner = 4;
inline constexpr int kContextPanelEdge = 8;
inline constexpr int kMoreButtonArt = 5602;
inline constexpr int kMoreButtonPressedArt = 5606;
inline constexpr int kMoreButtonSize = 14;

constexpr uint16_t MenuRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
inline constexpr uint16_t kContextPanelRim = MenuRgb(12, 12, 14);
inline constexpr uint16_t kContextPanelFill = MenuRgb(3, 3, 5);
inline constexpr uint16_t kMoreButtonFaces[2] = {MenuRgb(20, 20, 8), MenuRgb(12, 12, 4)};

// The texts of the test shard's menus and lists.
/// The trader's menu: text indices from 3000000.
inline constexpr uint16_t kContextBuyIndex = 6103;
inline constexpr uint16_t kContextSellIndex = 6104;
inline constexpr uint16_t kContextTrainIndex = 6146;
/// The property lists: the item's name line and two properties.
inline constexpr uint32_t kPropertyWeight = 1072788;
inline constexpr uint32_t kPropertyDurability = 1060639;
inline constexpr uint32_t kPropertyName = 1050045;

/// Adds the panel's and the button's arts to the gump-art package's entries.
void AddContextMenuGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// The English texts of the menus and lists.
std::vector<TestSupport::ClilocRecord> ContextMenuTexts();

}  // namespace SampleData
