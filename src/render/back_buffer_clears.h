// Blanking the screen memory when the world is replaced: the whole back buffer, and the game view's band
// of rows of its wrapping ring.
#pragma once

#include <cstdint>

/// `ClearBackBuffer`: every screen width x screen height pixel of the back buffer set to 0; nothing
/// without a back buffer.
void ClearBackBuffer();

/// `ClearBackBufferRing`: for each of the game view's rows, the view's width in pixels cleared from the
/// ring start on (a row that runs past the ring's end goes on at its start), then the start moves one
/// screen row on, wrapping at the ring's end. Nothing without a back buffer.
void ClearBackBufferRing();

/// The same band from an explicit start (0 <= start < width x height, taken modulo otherwise) for a ring
/// of width x height pixels: `rows` rows of `count` pixels each (each at most a ring's worth).
void ClearRingRows(uint16_t* ring, int width, int height, int64_t start, int rows, int count);
