// The pointer's pictures: hot spots from the marker pixels of cursor art, and the images built from that art.
#pragma once

#include <cstdint>
#include <vector>

#include "render/art.h"

// Cursor art is item art (ids 24659-24697). Its top row and left column carry green (0x03E0) markers that
// say where the hot spot lies; the picture is the rest of the art, without the right column either. Records
// come from data files: every scan and copy stays inside the record. Main thread only (the images are made
// at start-up and, for the peace set, when first needed).

inline constexpr int kCursorFirstArtId = 24659;
inline constexpr int kCursorLastArtId = 24697;
inline constexpr int kCursorArtCount = kCursorLastArtId - kCursorFirstArtId + 1;
/// The art ids tinted with `CombatHueColor`: the war set's arrows and pointers.
inline constexpr int kCursorLastTintedArtId = 24681;
inline constexpr uint16_t kHotSpotMarker = 0x03E0;
/// The hue the peace set is drawn in (a 0-based hue table index).
inline constexpr int kPeaceSetHueIndex = 50;

struct CursorHotSpot {
    int x = 0;
    int y = 0;
};
/// x: the first j whose pixel j of the first run of the top row is the marker; y: the first row whose first
/// run begins with the marker. A coordinate without marker stays 0; an invalid record gives (0, 0).
CursorHotSpot FindCursorHotSpot(const ArtImage& art);

/// One picture of the pointer: 555 pixels, 0 transparent.
struct CursorImage {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;

    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }
};
/// The largest picture side: hot spots are bytes, so nothing of a pointer lies further in. Larger art is
/// cut, so that a record's header cannot make the picture's allocation grow without bound.
inline constexpr int kCursorPictureLimit = 256;
/// The art's picture: the art's size with an odd width losing its last column, the art drawn into it
/// through a clip that leaves out the top row, the left column and the right column. Empty for an invalid
/// record; at most 256 x 256 (the art's top-left part). The draw target is put back as it was.
CursorImage BuildCursorImage(const ArtImage& art);
/// Tints every non-zero pixel of red level R to ((R x e.red) >> 5, (R x e.green) >> 5, (R x e.blue) >> 5)
/// for the 555 colour e.
void TintCursorImage(CursorImage& image, uint16_t colour);
/// Every non-zero pixel, each zero channel first raised to 1, becomes the hue's colour at its red level.
void HueCursorImage(CursorImage& image, int hueIndex);
