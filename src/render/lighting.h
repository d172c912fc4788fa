// Lighting of the world view: darkness by the world's light level, brightened around light sources.
#pragma once

#include <cstdint>
#include <vector>

#include "render/art.h"

// After the objects of a dirty rectangle are drawn, the rectangle is darkened by the light level and
// brightened where light sources stamp their light images ("light.mul", indexed by "lightidx.mul"). Plain
// lighting keeps one darkness per pixel, coloured lighting one per channel so lights tint. The pass also
// turns the area into 565 while the back buffer is 565. Work goes in blocks of 64 x 48 pixels whose
// darkness lives on the stack. The light sources and what the rules read of them come from the world
// model through the renderer's boundary table. Main thread only.

inline constexpr int32_t kLightBlockWidth = 64;
inline constexpr int32_t kLightBlockHeight = 48;
/// Light ids from this number on are not lights.
inline constexpr int32_t kFirstNonLightId = 100;

/// One light image: width x height signed strengths, row by row, inside the mapped "light.mul".
struct LightImage {
    const int8_t* strengths = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

/// Maps both light files from the data folder; a missing file leaves lights without images.
void LoadLights();
void UnloadLights();
/// The image of a light id; false when the id has no entry, or its entry does not lie inside the files
/// (width x height must fit its length, and its bytes must lie inside "light.mul").
bool GetLightImage(int32_t id, LightImage* image);

/// What the rules read of one light source r and its holder s (r itself, or the container or wearer that
/// holds it), as the world model hands it.
struct LightSourceView {
    uint16_t graphic = 0;      ///< r's graphic
    uint8_t lightByte = 0;     ///< r's own light byte
    bool heldByOther = false;  ///< r is a dynamic object with a parent
    uint16_t tileLight = 0;    ///< the light field of r's tile data entry
    uint64_t tileFlags = 0;    ///< r's tile data flags
    uint8_t tileByte9 = 0;     ///< byte 9 of r's tile data entry
    bool holderShown = true;   ///< s is placed in the world and not hidden
    /// Where s stands: tile position; a mobile also its draw z and the pixels its light moves by (the
    /// player's walk scroll, another mobile's movement offsets taken off).
    int32_t x = 0, y = 0, z = 0;
    bool holderIsMobile = false;
    int32_t drawZ = 0;
    int32_t offsetX = 0, offsetY = 0;
};

/// One draw item of a cell, as the cover test reads it.
struct CellItemView {
    int32_t z = 0;
    bool mobile = false;  ///< a mobile or a part of a big mobile
    bool hidden = false;
    bool land = false;
    uint64_t tileFlags = 0;
};

// The light sources, the cell items and the ghost test come from the world model through
// render/render_boundary.h (no light sources, no cell items, no ghost while it has not claimed them).

/// Plain and coloured lighting of one dirty rectangle, in view coordinates of the draw target.
void ApplyPlainLighting(const ClipRect& rect);
void ApplyColoredLighting(const ClipRect& rect);

// The client never calls these two: the coloured pass shades whole blocks of darkness at once, not rows of
// interleaved triples.
/// The coloured pass's shading of one row of `count` pixels, stored as 555: each channel goes through the
/// shade row of its own darkness (`darkness[i]` holds red, green, blue, 0-31; a value above 31 counts as
/// 31). Nothing for a null row or a count of 0 or less.
void ApplyColoredShadeRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count);
/// The same after each darkness is lowered (not below 0) by 16 for red, 16 for green and 26 for blue; the
/// darkness itself is left as it is.
void ApplyTintedShadeRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count);

/// Lists as dirty the view area a light source's light covers; nothing for ids of 100 and above.
void AddLightDirtyRect(const LightSourceView& light);

// The rules, alone (what the passes apply).

/// The ambient darkness of a pass (0-31).
int32_t PlainAmbientDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost);
int32_t ColoredAmbientDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost);
/// The light id and colour code of a source under the coloured rules, and whether it is placed 60 pixels
/// higher; false when it casts no light.
bool ColoredLightRule(const LightSourceView& light, int32_t* id, int32_t* colour, bool* raised);
/// The light id under the plain rules (the tile data's byte 9 when `useByte9` and flag 0x10); -1 for none.
int32_t PlainLightId(const LightSourceView& light, bool useByte9);
/// The view rectangle of a light image of w x h whose centre is placed for the source.
ClipRect LightImageRect(const LightSourceView& light, int32_t width, int32_t height, bool raised);
/// True when the cover test hides the source: an item above s.z + 4 in the cell south-east of s.
bool IsLightCovered(const LightSourceView& light, const std::vector<CellItemView>& items);
/// The darkness of each channel after a light of strength l and colour code c (plain: any code but the
/// listed ones takes all three channels alike). Serves tests, as the curves below do: the coloured pass
/// applies the same losses through the lights it prepared.
void ApplyLightColour(int32_t colour, int32_t strength, uint8_t* red, uint8_t* green, uint8_t* blue);
/// The light response curves by strength 0-31 (curves 1, 3, 4, 5 and 6).
int32_t LightCurve(int curve, int32_t strength);
