// The sample install's front-end data: the main menu's and account window's art, their buttons, the message
// boxes' art, the name field's panel, the front end's texts, the "tooltips" table and "verinfo". As the
// game's own art has its words painted in, every button carries what it does and the pictures a title.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

/// The main menu's ground tile (32 x 32), its top-left picture (300 x 110) and the strip over it
/// (640 x 12); the account window's picture in English and in Japanese (640 x 480, a panel behind the
/// fields, transparent elsewhere).
inline constexpr int kMenuTileArt = 3604;
inline constexpr int kMenuPictureArt = 336;
inline constexpr int kMenuStripArt = 337;
inline constexpr int kLoginPictureArt = 334;
inline constexpr int kLoginPictureJapaneseArt = 335;
/// The name field's framed panel 3000-3008: 3 x 3 corners, 3-pixel edges, a 12 x 12 centre.
inline constexpr int kNameFieldPanelArt = 3000;
/// The yes/no box: background 171 x 101, buttons 40 x 20 (No 2071-2073, Yes 2074-2076: up, down, hover).
inline constexpr int kYesNoArt = 2070;
inline constexpr int kYesNoWidth = 171;
inline constexpr int kYesNoHeight = 101;
/// The OK box's outer frame 5054-5062: 10 x 10 pieces.
inline constexpr int kOkFrameArt = 5054;
/// The rating board's button (60 x 60).
inline constexpr int kRatingArt = 9013;
/// The credits screen's background (640 x 480): a dark field in a thin frame, "Credits" at its top left.
inline constexpr int kCreditsBackgroundArt = 1280;

/// The colours of the menu's art, for tests that compute pixels by hand.
constexpr uint16_t FrontRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
inline constexpr uint16_t kMenuTileA = FrontRgb(4, 6, 10);
inline constexpr uint16_t kMenuTileB = FrontRgb(5, 7, 12);
inline constexpr uint16_t kMenuPictureFill = FrontRgb(10, 4, 14);
inline constexpr uint16_t kLoginPanelFill = FrontRgb(14, 12, 8);
inline constexpr uint16_t kLabelColour = FrontRgb(31, 31, 31);
inline constexpr uint16_t kCreditsBackgroundFill = FrontRgb(2, 3, 6);
/// The title the splash and the main menu's picture show.
inline constexpr const char* kProductTitle = "Veloria Online";
/// The fills of a button art's three states: up, down, hover.
inline constexpr uint16_t kButtonStateFills[3] = {FrontRgb(6, 14, 6), FrontRgb(3, 7, 3), FrontRgb(10, 22, 10)};

/// A button of the account window: its three arts (up, down, hover), its size and the label drawn into it.
struct FrontEndButtonArt {
    int up, down, hover;
    int width, height;
    const char* label;
};
/// The account window's buttons in the order of the window's table: login, home page, quit, account
/// page, support page, intro, credits.
const std::vector<FrontEndButtonArt>& FrontEndButtonArts();

/// The sample "credits.dat": 27 lines to show in three colours and fonts 0, 1 and 3, with songs 1 and 2.
std::string SampleCreditsFile();

/// True when (x, y) lies on a stroke of the text drawn from (left, top) with the 5 x 7 pattern at a scale
/// (each character 6 columns apart): how the sample arts write their labels, titles and numbers.
bool PatternTextPixel(const std::string& text, int left, int top, int scale, int x, int y);
/// The left column that centres a label of the pattern at scale 1 in a width.
int LabelLeft(const std::string& label, int width);

/// Adds the front end's gump art to the gump-art package's entries.
void AddFrontEndGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// The front end's localised texts (login refusals, the saving notice).
std::vector<TestSupport::ClilocRecord> FrontEndTexts();
/// The "tooltips" table: row n is the tooltip of id 100000 + n.
TestSupport::StringTableContents TooltipsTable();
/// The patch line the sample "verinfo" holds, and its number.
inline constexpr const char* kSampleVerInfo = "Win32_KZQL 12\n";
inline constexpr int kSamplePatch = 12;
/// Writes "language\tooltips.enu" and "verinfo"; false when a file cannot be written.
bool WriteFrontEndData(const std::filesystem::path& folder);

}  // namespace SampleData
