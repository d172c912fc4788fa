// CRadarGump: the overview map around the player - one pixel per map tile, coloured from "radarcol.mul",
// shaded by slope and light, with statics, tree tops, houses, fixed items and waypoints over the land,
// turned into a diamond inside its background art, with a blinking dot for the player.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/gump.h"

// At most one radar exists; it is opened through the standard gump opener with its background art (5010
// small, 5011 large) and destroyed like any gump. The picture is recomputed only when the player's tile,
// the light, the facet change or a rebuild is asked for (`RequestRebuild`), and then at most twice a
// second from the frame pass (the time of each rebuild is kept); the frame pass also blinks the dot.
// Main thread only.
class CRadarGump : public CGump {
public:
    CRadarGump(int32_t gx, int32_t gy, int32_t backgroundArt);
    /// Clears the global radar.
    ~CRadarGump() override;

    /// The picture, or the small grey block while minimised (transparent pixels show through).
    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    /// A double click opens the large radar in place of this one (the radar may be gone afterwards).
    void OnLeftUp(int px, int py) override;
    /// Closes the radar.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    bool IsRadarGump() const override { return true; }

    /// Recomputes the tile image and the picture when something it shows changed; else nothing.
    void Rebuild();
    /// `Rebuild` when 500 ms have passed since the last one.
    void RebuildIfDue();
    /// Builds the picture from the background art and the tile image turned 45 degrees.
    void Compose();
    /// Toggles the player's dot every fifth call.
    void BlinkPlayer();
    /// The next `Rebuild` recomputes even without a change.
    void RequestRebuild() { rebuildRequested = 1; }

    // ---- Fields ----
    int32_t moved = 0;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    int32_t buttonDown = 0;
    std::vector<uint16_t> landColours;
    std::vector<uint16_t> staticColours;
    /// The map tile at the tile image's top-left corner, as of the last rebuild.
    int16_t cornerX = 0;
    int16_t cornerY = 0;
    /// The tile image's size in tiles: half the background art's.
    int16_t tileW = 0;
    int16_t tileH = 0;
    /// tileW x tileH: the top z + 128 drawn at each pixel (255 under a tree top).
    std::vector<uint8_t> zBuffer;
    /// tileW x tileH: the tile image.
    std::vector<uint16_t> tiles;
    uint16_t savedCentrePixel = 0;
    bool centreSaved = false;
    uint16_t blinkCounter = 0;
    uint32_t lastRebuildTime = 0;
    int32_t lastPlayerX = 0;
    int32_t lastPlayerY = 0;
    int32_t lastLight = 0;
    int32_t lastPersonalLight = 0;
    int32_t lastFacet = 0;
    uint8_t rebuildRequested = 0;
    /// The pixel value that marks where the tile image shows through the background (also the colour of
    /// land tiles outside the colour table).
    uint16_t windowColour = 0;
    /// How many times the tile image was recomputed (benchmarks and tests count rebuilds by it).
    uint32_t rebuildCount = 0;

    static constexpr int32_t kSmallArt = 5010;
    static constexpr int32_t kLargeArt = 5011;
    static constexpr int32_t kWaypointArt = 9754;
    static constexpr uint32_t kRebuildIntervalMs = 500;
    /// The room a dragged radar keeps on the screen.
    static constexpr int32_t kKeptOnScreen = 160;
    static constexpr uint16_t kMinimizedFill = 0x1414;
    static constexpr int32_t kMinimizedW = 40;
    static constexpr int32_t kMinimizedH = 20;

private:
    void DrawLand(int32_t playerX);
    void DrawStatics(int32_t playerX);
    void DrawObjects();
    void DrawWaypoints();
    /// A static, component or item at a tile: replaces the pixel when it lies at least as high.
    void PlotObject(int32_t wx, int32_t wy, int32_t z, uint16_t graphic, uint16_t hue, bool brighten);
    void PlotCanopy(int32_t wx, int32_t wy, int32_t z, uint16_t graphic, uint16_t hue);
    uint16_t StaticColour(uint16_t graphic, uint16_t hue) const;
    void LoadColours();
};

/// The open radar, or null. Serves tests: the client finds the radar among the open windows.
CRadarGump* GetRadarGump();

// ---- The colour rules, apart from the window so that tests and benchmarks reach them ----

/// A tile's slope class (0 none, 1-4 darken, 5-7 brighten) from its four corner heights: a at (x, y), b at
/// (x + 1, y + 1), c at (x, y + 1), d at (x + 1, y); `steepness` gets |b - a| + |c - d|, at most 20.
int32_t RadarSlopeClass(int32_t a, int32_t b, int32_t c, int32_t d, int32_t* steepness);
/// The per-mille intensity a slope class and steepness give the colour (1000: unchanged).
int32_t RadarSlopeFactor(int32_t slopeClass, int32_t steepness);
/// The per-mille intensity of a static of a tile-data height (1000 outside 1-19).
int32_t RadarHeightFactor(int32_t height);
/// True for the statics drawn brighter than their colour (lamps, fires and the like).
bool IsRadarBrightGraphic(uint16_t graphic);
/// The offsets of the three 17-pixel tree-top patterns.
struct RadarOffset {
    int8_t dx, dy;
};
extern const RadarOffset kRadarCanopies[3][17];

// ---- The calls the rest of the client makes ----

/// Opens a radar of the background art at (0, 0) (the standard gump opener attaches it).
CGump* CreateRadarGump(int32_t backgroundArt);
/// Closes the open radar (`CloseRadarGump`).
void CloseRadarGump();
/// Something the radar shows changed (map blocks, houses, labels, the light): the next due frame recomputes
/// it.
void RebuildRadarGump();
/// The frame pass: the rebuild when due, then the blink.
void RadarTick();
