// Scenes built from arbitrary bytes, drawn and picked: shared by the fuzz target and the test that replays
// its kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// The body types the drawing harness and the drawing tests load ("mobtypes.txt" lines).
inline constexpr const char* kDrawBodyTypes =
    "10 MONSTER 0\n11 MONSTER 2000\n12 MONSTER 20\n13 MONSTER 440\n14 SEA_MONSTER 4\n200 ANIMAL 0\n"
    "201 ANIMAL 4000\n202 ANIMAL 10000\n203 ANIMAL 2000\n400 HUMAN 0\n401 HUMAN 0\n";

/// A scene from the bytes, then a frame and picks. The current folder gets (once) an install with a few
/// item arts and animation records of the bodies above, and the body type table. Input: operations to the
/// end, each a byte and its operands: an item (graphic, place, altitude, hue, amount, status, direction),
/// a mobile (body, place, direction, hue, status, notoriety), a worn item (wearer, layer, graphic, hue),
/// a corpse (body, direction, an item on a layer), a switch (blood and flesh options, the circle, the
/// range colouring, a ghost player, the roof and level cut), a pick at a view point, or a frame.
void RunWorldDrawInput(const uint8_t* data, size_t size);

}  // namespace Fuzz
