// The sample install's interface data: bitmap fonts, gump art for the splash, frames and buttons, cursor art.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/interface_writers.h"
#include "support/kzp_writer.h"

namespace SampleData {

// Gump art numbers of the sample install, beside the few plain images the writer adds elsewhere.
/// Record 0 exists, so that a drawer that refuses number 0 shows it refuses a real record.
inline constexpr int kZeroArt = 0;          ///< 8 x 8, kFrameFill
inline constexpr int kSplashArt = 333;          ///< 640 x 480
inline constexpr int kSplashArtJapanese = 332;  ///< 640 x 480
inline constexpr int kBevelFrameArt = 2790;     ///< 120 x 80 bevelled frame
inline constexpr int kDoubleFrameArt = 2791;    ///< 200 x 120 frame with a double border
inline constexpr int kCheckerPanelArt = 2702;   ///< 300 x 200 panel of 8 x 8 checks
inline constexpr int kButtonArt = 2640;         ///< 64 x 20 button
inline constexpr int kButtonPressedArt = 2641;  ///< 64 x 20 button, pressed
inline constexpr int kRadioArt = 2792;          ///< 12 x 12 round button with transparent corners

/// The sample's colours, for tests that compute pixels by hand.
inline constexpr uint16_t kFrameLight = 0x6318;  ///< (24, 24, 24)
inline constexpr uint16_t kFrameDark = 0x2108;   ///< (8, 8, 8)
inline constexpr uint16_t kFrameFill = 0x3DEF;   ///< (15, 15, 15)
inline constexpr uint16_t kCheckA = 0x5AD6;      ///< (22, 22, 22)
inline constexpr uint16_t kCheckB = 0x4E73;      ///< (19, 19, 19)
inline constexpr uint16_t kButtonFace = 0x4D0A;  ///< (19, 8, 10)
inline constexpr uint16_t kSplashBand = 0x7E00;  ///< (31, 16, 0)

/// The splash's title (the product's name) in white, centred in the band, at 5 times the pattern.
inline constexpr int kSplashTitleScale = 5;
inline constexpr int kSplashTitleLeft = 113;
inline constexpr int kSplashTitleTop = 222;
/// The splash's colour at a pixel: a 4-pixel grey border, a gold band over rows 200-279 with the title,
/// and a sky whose blue rises by one level every 24 rows (red and green 2 and 4 in 333; red 6, green 2 in
/// 332).
uint16_t SplashPixel(int art, int x, int y);
/// The panel's checks: kCheckA where (x / 8 + y / 8) is even, else kCheckB.
uint16_t CheckerPixel(int x, int y);

/// Fonts present in the sample "fonts.mul"; every other of the 25 is absent.
inline constexpr int kSampleFonts[] = {0, 1, 2, 3, 5, 6, 8, 9};
/// The sample fonts' blocks: glyphs drawn by code from a 5 x 7 pattern (characters 32-126 and 0xE9) at
/// each font's scale, in grey, with coloured outlines or shadows in some fonts; each glyph's cell has two
/// blank rows per scaled pattern row above the letter, the spacing of its lines.
std::vector<TestSupport::FontSpec> SampleFonts();
/// Writes "fonts.mul"; false when it cannot be written.
bool WriteSampleFonts(const std::filesystem::path& folder);

/// Adds the splash, frames and buttons to the gump-art package's entries.
void AddInterfaceGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// Adds cursor art 24659-24697 (item art with green hot-spot markers in the top row and left column) to the
/// art package's entries.
void AddCursorArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
