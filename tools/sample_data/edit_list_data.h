// The sample install's art of the Unicode edit list: its background and the part behind its rows. The
// list's scroll arrows (2435-2438) come with the selection screens' art.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t EditListRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The background 3600 and, one number below it, the art behind the rows 3599; both 170 x 160. (A server
/// names the list's art; 2443 is the text fields' and the menu bar's small button.)
inline constexpr int32_t kUnicodeEditListArt = 3600;
inline constexpr int kUnicodeEditListWidth = 170;
inline constexpr int kUnicodeEditListHeight = 160;
inline constexpr uint16_t kUnicodeEditListBackground = EditListRgb(9, 7, 5);
inline constexpr uint16_t kUnicodeEditListRows = EditListRgb(20, 18, 12);

/// Adds the edit list's art to the gump-art package's entries.
void AddEditListGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
