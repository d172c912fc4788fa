// The sample install's art of the Unicode edit list: its background and the part behind its rows. The
// list's scroll arrows (2435-2438) come with the selection screens' art.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t EditListRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The background 2431, the art the options window gives its obscene-word list, and, one number below
/// it, the art behind the rows 2430; both 170 x 160.
inline constexpr int32_t kUnicodeEditListArt = 2431;
inline constexpr int kUnicodeEditListWidth = 170;
inline constexpr int kUnicodeEditListHeight = 160;
inline constexpr uint16_t kUnicodeEditListBackground = EditListRgb(9, 7, 5);
inline constexpr uint16_t kUnicodeEditListRows = EditListRgb(20, 18, 12);

/// Adds the edit list's art to the gump-art package's entries.
void AddEditListGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
