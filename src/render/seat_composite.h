// The composition of a seated body: the body's and its worn items' standing frames composed into a small
// buffer, resampled through a pose table of the facing into the draw target. Main thread only; there is one
// composition, rebuilt by every seated draw and hit test.
#pragma once

#include <cstdint>

#include "render/art.h"

inline constexpr int kSeatCompositeWidth = 64;
inline constexpr int kSeatCompositeHeight = 128;
/// The frames' reference point inside the buffer.
inline constexpr int kSeatAnchorColumn = 32;
inline constexpr int kSeatAnchorRow = 80;

/// Four tables of 128 rows x 64 source indices (row x 64 + column into the buffer): the pose of facings 0-1,
/// 2-3, 4-5 and 6-7.
struct SeatPoseTables {
    uint32_t index[4][kSeatCompositeHeight][kSeatCompositeWidth];
};

/// The one composition: the seat it sits on, the caller's clip (referenced), the pixels (0 transparent),
/// the buffer's top-left in view coordinates, whether frames are written mirrored, and the facing.
struct SeatComposite {
    uint32_t seatDefinitionId = 0;
    const ClipRect* clip = nullptr;
    uint16_t pixels[kSeatCompositeWidth * kSeatCompositeHeight] = {};
    int32_t x = 0;
    int32_t y = 0;
    bool mirror = false;
    int32_t direction = 0;
};

SeatComposite& GetSeatComposite();

/// Fills the pose tables (once, at start-up; later calls keep them).
void BuildSeatPoseTables();
const SeatPoseTables& GetSeatPoseTables();

/// The allowed facing nearest to a facing for a seat: the first of d, d + 1, d - 1, d + 2, d - 2, d + 3,
/// d - 3 (modulo 8) whose bit d is set in the seat's allowed-direction mask, else d + 4. A seat without a
/// definition leaves the facing.
int32_t ChooseSeatDirection(uint32_t seatDefinitionId, int32_t direction);
/// The same choice from an allowed-direction mask.
int32_t ChooseSeatFacing(uint32_t mask, int32_t direction);
/// The seat's vertical offset for a facing (facings 0 and 6 take the second value); 0 without a definition.
int32_t GetSeatVerticalOffset(uint32_t seatDefinitionId, int32_t direction);

/// Starts a composition: the clip, the mirror flag, the anchor in world pixels and the facing; the pixels
/// emptied.
void BeginSeatComposite(const ClipRect& clip, bool mirror, int32_t x, int32_t y, int32_t direction);
/// Adds a frame through its palette and hue word (0 none; bit 0x8000 hues grey colours through entry
/// n - 1; otherwise every colour through entry h - 1, entry 0 past the table). Runs outside the buffer are
/// cut at its edges.
void CompositeAnimFrame(uint16_t hue, const uint16_t* palette, const RleFrame& frame);
/// Resamples the composition through the facing's pose table into the draw target, inside the clip,
/// with the buffer lowered by `seatOffset` rows.
void DrawSeatCompositePixels(int32_t seatOffset);
/// The composed pixel under a world point once the buffer is lowered by `seatOffset`; 0 outside.
uint16_t SeatCompositePixelAt(int32_t x, int32_t y, int32_t seatOffset);
