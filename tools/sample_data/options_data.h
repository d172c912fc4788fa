// The sample install's options window: the English "options" table and the window's art, each button and
// tab carrying its words so that a newcomer can read the window.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

constexpr uint16_t OptionsRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The window's side arts (50 wide each, so the window is 655 wide and its right tabs stand clear of the
/// frame and the scroll bar) and its slider track (ends 5 wide, middle 30 wide: a track of 100), thumb 10 x 12.
inline constexpr int kOptionsSideWidth = 50;
/// The colour swatch 212: a 24 x 16 rim whose inside is left empty for the row's colour.
inline constexpr int kOptionsSwatchWidth = 24;
inline constexpr int kOptionsSwatchHeight = 16;

/// A page of the window: its number, its name in the table (the heading over its rows) and that name as its
/// tab's art carries it, in lines of at most six letters (a tab is 40 wide), a long word broken by a hyphen.
struct OptionsPage {
    int tab;
    const char* name;
    const char* tabLines[3];
};
inline constexpr OptionsPage kOptionsPages[] = {
    {0, "Sound and Music", {"Sound", "and", "Music"}}, {1, "Colours", {"Col-", "ours"}},
    {3, "Fonts", {"Fonts"}},                         {4, "Macros", {"Macros"}},
    {5, "Display", {"Dis-", "play"}},                 {6, "Many rows", {"Many", "rows"}},
    {7, "Interface", {"Inter-", "face"}},            {8, "Misc", {"Misc"}},
    {9, "Filter and Ignore", {"Filter", "and", "Ignore"}},
};

/// The "options" table: tab 0 sound, music, volume and footsteps; tab 1 speech hue and help text colour;
/// tab 3 the help text font; tab 5 the game-play window size; tab 6 thirty sliders of no option, to scroll;
/// tab 7 the item property mode and pop-up help; tab 8 always run and the automatic target of a cast; tab
/// 4 six and tab 9 five labels.
TestSupport::StringTableContents OptionsTable();

/// Adds the window's art that the install does not hold yet to the gump-art package's entries.
void AddOptionsGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
