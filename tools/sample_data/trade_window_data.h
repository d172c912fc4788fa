// The sample install's art of the secure trade window: its background and the accept toggle's faces.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t TradeRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The background (320 x 270): a rimmed brown panel with a darker well under each container view
/// (25, 115) and (190, 115), and a lighter band under each row of amounts.
inline constexpr int kTradeBackgroundArt = 2186;
inline constexpr int kTradeBackgroundWidth = 320;
inline constexpr int kTradeBackgroundHeight = 270;
inline constexpr uint16_t kTradeFill = TradeRgb(14, 10, 6);
inline constexpr uint16_t kTradeRim = TradeRgb(5, 3, 2);
inline constexpr uint16_t kTradeWell = TradeRgb(8, 6, 4);
inline constexpr uint16_t kTradeBand = TradeRgb(18, 14, 9);
/// The accept toggle's faces, 16 x 16: off, disabled off, on, disabled on (2151-2154).
inline constexpr int kTradeToggleArt = 2151;
inline constexpr int kTradeToggleSize = 16;
inline constexpr uint16_t kTradeToggleFace = TradeRgb(22, 20, 14);
inline constexpr uint16_t kTradeToggleGreyFace = TradeRgb(14, 14, 14);
inline constexpr uint16_t kTradeToggleMark = TradeRgb(2, 20, 4);

/// Adds the trade window's art to the gump-art package's entries.
void AddTradeWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
