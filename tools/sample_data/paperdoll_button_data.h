// The sample install's paperdoll buttons: a face per state (up, pressed, hover) with the button's word, as
// the game's own art has its words painted in.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// Every button face is 60 x 22.
inline constexpr int kPaperdollButtonWidth = 60;
inline constexpr int kPaperdollButtonHeight = 22;

/// One button of the column: its up, pressed and hover arts and its word.
struct PaperdollButtonArt {
    int up, pressed, hover;
    const char* word;
};
/// The column top to bottom, the peace button (shown outside war mode) before the war button.
const std::vector<PaperdollButtonArt>& PaperdollButtonArts();

/// The fills of the three states (up, pressed, hover), and the war button's.
constexpr uint16_t ButtonRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
inline constexpr uint16_t kPaperdollButtonFills[3] = {ButtonRgb(13, 9, 4), ButtonRgb(7, 5, 2), ButtonRgb(19, 14, 6)};
inline constexpr uint16_t kWarButtonFills[3] = {ButtonRgb(18, 4, 3), ButtonRgb(10, 2, 1), ButtonRgb(25, 7, 5)};
inline constexpr uint16_t kPaperdollButtonLetters = ButtonRgb(31, 29, 22);

/// Adds the faces of every paperdoll button to the gump-art package's entries.
void AddPaperdollButtonArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
