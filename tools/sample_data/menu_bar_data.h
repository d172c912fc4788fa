// The sample install's menu bar buttons, drawn by code.
#pragma once

#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The narrow (2443) and wide (2445) button faces, 24 high. Six narrow and four wide buttons right of the
/// 30-pixel toggle fill 638 pixels, so the whole bar shows in a 640-wide window; the narrow face holds a
/// six-letter label of Unicode font 1 and the wide one a nine-letter label.
inline constexpr int kMenuBarNarrowWidth = 52;
inline constexpr int kMenuBarWideWidth = 74;
inline constexpr int kMenuBarButtonHeight = 24;

/// Adds the menu bar's button faces.
void AddMenuBarGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
