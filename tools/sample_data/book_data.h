// The sample install's book window art: the open book, its back and forward page corners.
#pragma once

#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The open book (art 510): two parchment pages on a dark cover, 412 x 260; the text areas run from
/// (38, 32) to (194, 242) and from (224, 32) to (380, 242).
inline constexpr int kBookArt = 510;
inline constexpr int kBookWidth = 412;
inline constexpr int kBookHeight = 260;
/// The corners (arts 511 and 512): dark folded corners marked with an arrow, 28 x 28.
inline constexpr int kBookBackCornerArt = 511;
inline constexpr int kBookForwardCornerArt = 512;
inline constexpr int kBookCornerSize = 28;

void AddBookGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
