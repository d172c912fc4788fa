// The sample install's art of the small world windows: the tooltip's background and the amount splitter's
// background, slider thumb and OK button. The splitter and its button carry their words.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t WorldWindowRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The tooltip's background (32 x 32, one dark blue colour).
inline constexpr int kToolTipBackgroundArt = 9274;
inline constexpr int kToolTipBackgroundSize = 32;
inline constexpr uint16_t kToolTipBackgroundFill = WorldWindowRgb(2, 4, 10);
/// The splitter's background (150 x 64) with its track; the thumb (14 x 14: normal 2117, hover 2118); the
/// OK button (40 x 20: normal 2141, pressed 2142; the hover face is the front end's 2076).
inline constexpr int kSplitterArt = 2140;
inline constexpr int kSplitterWidth = 150;
inline constexpr int kSplitterHeight = 64;
inline constexpr uint16_t kSplitterFill = WorldWindowRgb(24, 21, 15);
inline constexpr uint16_t kSplitterRim = WorldWindowRgb(9, 7, 4);
inline constexpr uint16_t kSplitterTrack = WorldWindowRgb(12, 10, 6);
/// The splitter's caption at its top-left, above the track's start (in the rim's colour).
inline constexpr const char* kSplitterCaption = "Amount";
inline constexpr int kSplitterCaptionLeft = 6;
inline constexpr int kSplitterCaptionTop = 5;
inline constexpr int kSplitterThumbArt = 2117;
inline constexpr int kSplitterThumbSize = 14;
inline constexpr uint16_t kSplitterThumbFills[2] = {WorldWindowRgb(6, 10, 20), WorldWindowRgb(10, 16, 28)};
inline constexpr int kSplitterOkArt = 2141;
inline constexpr int kSplitterOkWidth = 40;
inline constexpr int kSplitterOkHeight = 20;
inline constexpr const char* kSplitterOkWord = "OK";
inline constexpr uint16_t kSplitterOkFills[2] = {WorldWindowRgb(6, 14, 6), WorldWindowRgb(3, 7, 3)};

/// Adds the tooltip's and the splitter's art to the gump-art package's entries.
void AddWorldWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
