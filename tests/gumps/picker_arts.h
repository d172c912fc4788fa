// The arts of the options scroll bar, the palette window and the death menu, each piece in a colour of its
// own so that a test sees which art lands where; written over the sample install's gump art for one suite.
#pragma once

#include <cstdint>

#include "gump_fixture.h"

namespace GumpTest {

/// Buttons 16 x 16 (250-253), thumb 16 x 12 (254); track caps 21 high (257 top, 255 bottom), middle 30 high
/// (256), all 16 wide.
inline constexpr uint16_t kBarUpColour = Rgb(31, 0, 0);
inline constexpr uint16_t kBarDownColour = Rgb(0, 31, 0);
inline constexpr uint16_t kBarThumbColour = Rgb(31, 31, 0);
inline constexpr uint16_t kTopCapColour = Rgb(0, 0, 31);
inline constexpr uint16_t kMiddleColour = Rgb(0, 20, 20);
inline constexpr uint16_t kBottomCapColour = Rgb(20, 0, 20);
/// The palette picture 2310: 270 x 175 in one colour; OK 2311-2313 40 x 20; shade thumb 2117/2118 12 x 12.
inline constexpr uint16_t kPicturePanelColour = Rgb(10, 9, 8);
/// The framed panel 5100-5108, 8 x 8 pieces; the death menu's buttons 5050/5051, 16 x 16.
inline constexpr uint16_t kPanelPieceColour = Rgb(12, 10, 6);
inline constexpr uint16_t kChoiceButtonColour = Rgb(4, 20, 4);

/// The sample install with these arts as its whole gump art; once per suite.
class PickerArtInstall : public SharedInstall {
public:
    static bool Open();
};

}  // namespace GumpTest
