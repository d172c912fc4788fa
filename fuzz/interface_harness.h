// The fuzz harness of the interface's data: gump-art records, "fonts.mul" and cursor art, shared by the fuzz
// targets and the test that replays their kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// A gump-art record of arbitrary bytes through the size, every drawer (each orientation), the rectangle
/// copy and the pixel test, at places in and around a small destination.
void RunGumpArt(const uint8_t* data, size_t size);
/// Arbitrary bytes as "fonts.mul" through loading, then every font through drawing, measuring, the
/// ellipsis, wrapping, carets and fitting.
void RunFonts(const uint8_t* data, size_t size);
/// Arbitrary bytes as a cursor art record through the hot-spot scan and the picture's building, tint and hue.
void RunCursorArt(const uint8_t* data, size_t size);

}  // namespace Fuzz
