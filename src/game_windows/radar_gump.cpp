// The overview map: the colour table, the tile image (land, statics, tree tops, houses, fixed items,
// waypoints), the turned picture, the blinking dot and the mouse.
#include "game_windows/radar_gump.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_bitmaps.h"
#include "gumps/label_cache.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/light_level.h"
#include "render/seasons.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_options.h"
#include "world/world_view.h"

namespace {

// Program lifetime: the one radar.
CRadarGump* g_radar = nullptr;

constexpr const char* kColourFile = "radarcol.mul";
constexpr size_t kLandColourCount = kLandTileCount;
constexpr size_t kStaticColourCount = kStaticTileCount;
/// Grey (243, 243, 243) in 555: the land tile 2 and colours the table marks as white.
constexpr uint16_t kGrey = 30 << 10 | 30 << 5 | 30;
// White in 555 has its fifteen colour bits set. Land and static colours equal to it are replaced
// by kGrey before any slope or height factor is applied.
constexpr uint16_t kWhite555 = 0x7FFF;
constexpr uint16_t kWhite565 = 0xFFFF;
// A 555 colour fills fifteen bits. The land, static and canopy plotters set the sixteenth in that
// mode, so a tile they drew differs from the 0 of an undrawn one even when its colour is black.
constexpr uint16_t kTopBit = 0x8000;
// The value that marks the map's opening in the background art. Compose replaces only pixels equal
// to it, so it must match the pixel format: red, green and blue are 1, 1, 1 in 555 and 1, 2, 1 in
// 565.
constexpr uint16_t kWindowColour555 = 0x421;
constexpr uint16_t kWindowColour565 = 0x841;
// Heights must differ by more than this, so a step of 2 still counts as level and a step of 3 as a
// slope.
constexpr int32_t kSlopeThreshold = 2;
// Caps the steepness so that RadarSlopeFactor stays between 600 and 1400.
constexpr int32_t kMostSteepness = 20;
constexpr int32_t kBrightFactor = 1280;
// Moves a signed height of -128 to 127 into the 0 to 255 range of a z-buffer byte.
constexpr int32_t kZBias = 128;
// The top z-buffer value. After a canopy is plotted, only something whose top is at height 127 or
// more can still cover that tile.
constexpr uint8_t kCanopyZ = 255;
constexpr int32_t kWaypointOffset = 5;
/// Blocks on the far side of this x from the player belong to the other half of the world.
constexpr int32_t kWorldHalfX = 5120;
constexpr int32_t kBlinkFrames = 5;
constexpr int32_t kDragDistance = 4;
// PlotObject moves a graphic with this flag one tile back on both axes and counts its top one
// higher.
constexpr uint64_t kFlagShifted = 0x10000000;
constexpr uint64_t kFlagLowered = 0x10;
constexpr uint8_t kFixedWeight = 255;
/// An object's hue without its drawing modifiers.
constexpr uint16_t kHueNumberMask = 0x3FFF;
/// The seasons in which trees have no tops unless the canopies option asks for them.
constexpr int32_t kBareSeasons[] = {3, 4};

// Both ends belong to the range, so a single graphic is written with first equal to last.
struct GraphicRange {
    uint16_t first, last;
};
constexpr GraphicRange kBrightGraphics[] = {
    {4846, 4892},   {4974, 4974},   {4990, 4994},   {5465, 5465},   {6039, 6044},   {8710, 8748},
    {8762, 8777},   {11070, 11109}, {12950, 12953}, {13371, 13420}, {13422, 13445}, {13456, 13483},
    {13493, 13525}, {13549, 13616},
};
/// Land tiles shown flat whatever their slope.
constexpr GraphicRange kUnshadedLand[] = {{168, 171}, {310, 311}, {500, 503}};

bool InRanges(uint16_t graphic, const GraphicRange* ranges, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (graphic >= ranges[i].first && graphic <= ranges[i].last) return true;
    return false;
}

// The % operator takes the sign of the dividend, which would give negative positions west or north
// of the origin. Here -3 with modulus 8 gives 5. The modulus must be positive.
int32_t FloorMod(int32_t value, int32_t modulus) {
    const int32_t rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

/// A land cell as the radar reads it.
struct LandCell {
    // The default values, id 0 at height 0, stand for a cell whose map block could not be had;
    // positions outside the readable area give kMissingLandGraphic instead.
    uint16_t id = 0;
    int32_t z = 0;
};

/// Reads land cells of the current facet with the radar's wrap rule: inside the wrapping part of the
/// world positions wrap round; a player in the strip beyond it sees only that strip.
class LandReader {
public:
    // The rule is chosen once, from the player's x and not from the cell's, so one image never
    // mixes wrapped and strip cells.
    explicit LandReader(int32_t playerX) : map_(GetMapState()), wraps_(playerX < map_.wrapWidth) {}

    LandCell At(int32_t x, int32_t y) const {
        if (wraps_) {
            // FloorMod would divide by zero with an empty map size.
            if (map_.wrapWidth <= 0 || map_.wrapHeight <= 0) return {kMissingLandGraphic, 0};
            x = FloorMod(x, map_.wrapWidth);
            y = FloorMod(y, map_.wrapHeight);
        } else if (x < map_.wrapWidth || x >= map_.mapWidth || y < 0 || y >= map_.mapHeight) {
            return {kMissingLandGraphic, 0};
        }
        // Blocks are 8 by 8 cells and numbered down the columns. With 512 blocks in height, cell
        // (100, 20) lies in block 12 * 512 + 2 = 6146.
        const uint8_t* block = GetMapBlock((x >> 3) * map_.blocksHigh + (y >> 3));
        if (block == nullptr) return {};
        // Cells take three bytes and run row by row inside the block. Cell (100, 20) is at column
        // 4, row 4, so it starts (4 * 8 + 4) * 3 = 108 bytes after the header.
        const uint8_t* cell = block + kMapBlockHeaderBytes + ((y & 7) * 8 + (x & 7)) * 3;
        // The id is stored low byte first. The height byte is signed, and without the cast a
        // height of -5 would read as 251.
        return {static_cast<uint16_t>(cell[0] | cell[1] << 8), static_cast<int8_t>(cell[2])};
    }

private:
    const MapState& map_;
    bool wraps_;
};

}  // namespace

// Three tree top shapes of 17 offsets, all within two tiles of the trunk and starting with the
// trunk's own tile. PlotCanopy loops over exactly 17 entries, so a changed shape must keep that
// count.
const RadarOffset kRadarCanopies[3][17] = {
    {{0, 0}, {0, -2}, {1, -2}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {1, 0}, {2, 0}, {-2, 1},
     {-1, 1}, {0, 1}, {1, 1}, {-1, 2}, {0, 2}},
    {{0, 0}, {-1, -2}, {0, -2}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {-2, 1},
     {-1, 1}, {0, 1}, {1, 1}, {0, 2}, {1, 2}},
    {{0, 0}, {-1, -2}, {1, -2}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {1, 0}, {-2, 1}, {-1, 1},
     {0, 1}, {1, 1}, {2, 1}, {-1, 2}, {1, 2}},
};

// Sorts the slope of a tile by its four corners: a is its own, d the next in x, c the next in y
// and b the one diagonally opposite. Class 0 means no shading. With a = 0, b = 5, c = 5, d = 0
// both differences pass the threshold, which gives class 2 and steepness 10.
int32_t RadarSlopeClass(int32_t a, int32_t b, int32_t c, int32_t d, int32_t* steepness) {
    // Written before the class is known, so the caller gets a value for class 0 too. A null
    // pointer skips it.
    if (steepness != nullptr) *steepness = std::min(std::abs(b - a) + std::abs(c - d), kMostSteepness);
    if (b - a > kSlopeThreshold) {
        if (c == d) return 1;
        return c - d > kSlopeThreshold ? 2 : 0;
    }
    if (a - b > kSlopeThreshold) {
        if (c == d) return 5;
        if (c - d > kSlopeThreshold) return 4;
        return d - c > kSlopeThreshold ? 6 : 0;
    }
    if (d - c > kSlopeThreshold) return 7;
    return c - d > kSlopeThreshold ? 3 : 0;
}

// Classes 1 to 4 darken and 5 to 7 brighten, by 2 percent per step of steepness. Steepness 10
// gives 800 or 1200.
int32_t RadarSlopeFactor(int32_t slopeClass, int32_t steepness) {
    if (slopeClass >= 1 && slopeClass <= 4) return 1000 - 20 * steepness;
    if (slopeClass >= 5 && slopeClass <= 7) return 1000 + 20 * steepness;
    return 1000;
}

// Taller statics come out brighter: height 5 gives 1300 and height 19 gives 2140. Height 0 and
// heights from 20 up keep the colour.
int32_t RadarHeightFactor(int32_t height) { return height >= 1 && height <= 19 ? 1000 + 60 * height : 1000; }

bool IsRadarBrightGraphic(uint16_t graphic) {
    return InRanges(graphic, kBrightGraphics, std::size(kBrightGraphics));
}

// ---- The window ----

CRadarGump::CRadarGump(int32_t gx, int32_t gy, int32_t backgroundArt)
    : CGump(gx, gy, 0, nullptr, 2, std::max(GumpArtWidth(backgroundArt), 0), std::max(GumpArtHeight(backgroundArt), 0)) {
    kindName = "radar gump";
    artId = backgroundArt;
    g_radar = this;
    // Set before Rebuild, because both DrawLand and Compose use it.
    windowColour = g_use565 ? kWindowColour565 : kWindowColour555;
    // The tile image has half the picture's size on both axes, and the z-buffer has one byte per
    // tile of it.
    tileW = static_cast<int16_t>(width / 2);
    tileH = static_cast<int16_t>(height / 2);
    zBuffer.assign(static_cast<size_t>(tileW) * static_cast<size_t>(tileH), 0);
    tiles.assign(zBuffer.size(), 0);
    // Surface 0 is the picture; surface 1 the block shown while minimised.
    MakeSurface(0, width, height);
    MakeSurface(1, kMinimizedW, kMinimizedH);
    std::fill(surfaces[1].surface->pixels.begin(), surfaces[1].surface->pixels.end(), kMinimizedFill);
    minimizedWidth = kMinimizedW;
    minimizedHeight = kMinimizedH;
    cornerX = static_cast<int16_t>(GetViewCentreX() - tileW / 2);
    cornerY = static_cast<int16_t>(GetViewCentreY() - tileH / 2);
    // The tables must be filled before the first Rebuild, which looks every tile's colour up in
    // them.
    LoadColours();
    lastRebuildTime = 0;
    // Forces the first Rebuild through its test for changes, whatever the remembered values hold.
    rebuildRequested = 1;
    Rebuild();
}

// Another radar may have registered itself since, and its pointer must survive the end of this
// one.
CRadarGump::~CRadarGump() {
    if (g_radar == this) g_radar = nullptr;
}

// The file holds 16-bit values, low byte first: the land colours, then the static colours. Both
// tables get their full size before the file is opened, so without it lookups stay in range and
// give 0.
void CRadarGump::LoadColours() {
    landColours.assign(kLandColourCount, 0);
    staticColours.assign(kStaticColourCount, 0);
    std::FILE* file = FileManager::open(kColourFile, "rb");
    if (file == nullptr) return;
    // A short file leaves the colours it does not reach at 0.
    std::vector<uint8_t> bytes((kLandColourCount + kStaticColourCount) * 2, 0);
    FileManager::read(bytes.data(), 1, bytes.size(), file);
    FileManager::close(file);
    for (size_t i = 0; i < kLandColourCount; ++i)
        landColours[i] = static_cast<uint16_t>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
    const uint8_t* statics = bytes.data() + kLandColourCount * 2;
    for (size_t i = 0; i < kStaticColourCount; ++i)
        staticColours[i] = static_cast<uint16_t>(statics[i * 2] | statics[i * 2 + 1] << 8);
}

void CRadarGump::Rebuild() {
    // 1. Nothing changed, nothing to do.
    const int32_t px = GetViewCentreX();
    const int32_t py = GetViewCentreY();
    const int32_t light = GetGlobalLightLevel();
    const int32_t personal = GetPersonalLightLevel();
    const int32_t facet = GetMapState().currentFacet;
    if (rebuildRequested == 0 && px == lastPlayerX && py == lastPlayerY && light == lastLight &&
        personal == lastPersonalLight && facet == lastFacet)
        return;
    lastPlayerX = px;
    lastPlayerY = py;
    lastLight = light;
    lastPersonalLight = personal;
    lastFacet = facet;
    rebuildRequested = 0;
    // Set only when a rebuild really runs. A radar that has stood unchanged longer than the
    // interval therefore shows the next change at the first tick.
    lastRebuildTime = g_timeSource();
    ++rebuildCount;
    // 2. The image follows the player: its corner moves with every rebuild, so statics stay on their land.
    cornerX = static_cast<int16_t>(px - tileW / 2);
    cornerY = static_cast<int16_t>(py - tileH / 2);
    std::fill(zBuffer.begin(), zBuffer.end(), 0);
    std::fill(tiles.begin(), tiles.end(), 0);
    // The order matters. Land writes every tile and its height without a test, statics and objects
    // are then tested against those heights, and waypoints go over the result. A background
    // without a size leaves the image empty and skips all four.
    if (!tiles.empty()) {
        DrawLand(px);
        DrawStatics(px);
        DrawObjects();
        DrawWaypoints();
    }
    Compose();
}

// Limits the rate of real rebuilds; once the interval is over, Rebuild itself decides whether
// anything changed.
void CRadarGump::RebuildIfDue() {
    if (g_timeSource() - lastRebuildTime >= kRebuildIntervalMs) Rebuild();
}

// Reads ids and heights in a first pass and colours the tiles in a second, since the slope of a
// tile needs the heights of its neighbours to the right and below.
void CRadarGump::DrawLand(int32_t playerX) {
    const LandReader reader(playerX);
    const int32_t w = tileW;
    const int32_t h = tileH;
    // Corner heights: one row and column more than the image.
    std::vector<int32_t> heights(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1));
    std::vector<uint16_t> ids(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Both loops include the end value: the last row and column supply heights only, and ids are
    // kept for the w by h image alone.
    for (int32_t ty = 0; ty <= h; ++ty) {
        for (int32_t tx = 0; tx <= w; ++tx) {
            const LandCell cell = reader.At(cornerX + tx, cornerY + ty);
            // Rows here are w + 1 long, while rows of ids and tiles are w long; mixing the two
            // would skew the image.
            heights[static_cast<size_t>(ty) * (w + 1) + tx] = cell.z;
            if (tx < w && ty < h) ids[static_cast<size_t>(ty) * w + tx] = cell.id;
        }
    }
    for (int32_t ty = 0; ty < h; ++ty) {
        for (int32_t tx = 0; tx < w; ++tx) {
            uint16_t id = ids[static_cast<size_t>(ty) * w + tx];
            uint32_t alias = 0;
            // The alias replaces the id before the colour lookup and before the test for unshaded
            // land, so both go by the replacement.
            if (LookupArtAlias(id, &alias)) id = static_cast<uint16_t>(alias);
            uint16_t colour = 0;
            if (id == 2 && !DrawAllGraphics) {
                colour = kGrey;
            } else {
                colour = id < kLandColourCount ? landColours[id] : windowColour;
                if (colour == kWhite555) colour = kGrey;
            }
            const size_t top = static_cast<size_t>(ty) * (w + 1) + tx;
            const int32_t a = heights[top];
            const int32_t d = heights[top + 1];
            const int32_t c = heights[top + w + 1];
            const int32_t b = heights[top + w + 2];
            if (!InRanges(id, kUnshadedLand, std::size(kUnshadedLand))) {
                int32_t steepness = 0;
                const int32_t slopeClass = RadarSlopeClass(a, b, c, d, &steepness);
                if (slopeClass != 0) colour = AdjustColor555(colour, RadarSlopeFactor(slopeClass, steepness));
            }
            colour = ShadeColor555(colour);
            const size_t at = static_cast<size_t>(ty) * w + tx;
            tiles[at] = g_use565 ? colour : static_cast<uint16_t>(colour | kTopBit);
            // The tile's own corner gives the height that statics must reach: land at 0 stores
            // 128, so an object whose top is below 0 stays hidden there.
            zBuffer[at] = static_cast<uint8_t>(std::clamp(a + kZBias, 0, 255));
        }
    }
}

// Hues from 1 to kHueCount - 1 recolour the static, with its red part as the position in the hue's
// ramp: 0x5294 has red 20 and takes entry 20 of hue - 1. Hue 0 or a hue past the range keeps the
// table colour.
uint16_t CRadarGump::StaticColour(uint16_t graphic, uint16_t hue) const {
    uint16_t colour = graphic < kStaticColourCount ? staticColours[graphic] : 0;
    if (hue >= 1 && hue < kHueCount) colour = GetHueColor(hue - 1, (colour >> 10) & 31);
    return colour == kWhite555 ? kGrey : colour;
}

// Plots one object as a single tile if its top is not below what the tile already shows. The
// statics pass asks for brightening by graphic and height; the objects pass does not.
void CRadarGump::PlotObject(int32_t wx, int32_t wy, int32_t z, uint16_t graphic, uint16_t hue, bool brighten) {
    const StaticTileRecord& record = GetStaticTileRecord(graphic);
    int32_t topZ = z + record.height;
    if ((record.flags & kFlagShifted) != 0) {
        --wx;
        --wy;
        ++topZ;
    }
    if ((record.flags & kFlagLowered) != 0) --topZ;
    const int32_t ix = wx - cornerX;
    const int32_t iy = wy - cornerY;
    // Tested after the shift, so an object just outside the image can move in and one on its first
    // row or column can drop out.
    if (ix < 0 || iy < 0 || ix >= tileW || iy >= tileH) return;
    const size_t at = static_cast<size_t>(iy) * tileW + ix;
    // An equal height passes, so of two objects with the same top the later one shows. With topZ
    // 10 the value is 138, and a stored 138 is overwritten while 139 stays.
    if (topZ + kZBias < zBuffer[at]) return;
    zBuffer[at] = static_cast<uint8_t>(std::clamp(topZ + kZBias, 0, 255));
    uint16_t colour = StaticColour(graphic, hue);
    if (brighten) {
        // This factor and the height factor below add up: a listed graphic of height 5 is
        // brightened by 1.28 and then by 1.3.
        if (IsRadarBrightGraphic(graphic)) colour = AdjustColor555(colour, kBrightFactor);
        if (RadarHeightFactor(record.height) != 1000) colour = AdjustColor555(colour, RadarHeightFactor(record.height));
    }
    colour = ShadeColor555(colour);
    tiles[at] = g_use565 ? colour : static_cast<uint16_t>(colour | kTopBit);
}

// Spreads one tree over the tiles of a pattern without a height test, so it covers whatever was
// plotted there before.
void CRadarGump::PlotCanopy(int32_t wx, int32_t wy, int32_t z, uint16_t graphic, uint16_t hue) {
    const int32_t topZ = z + GetStaticTileRecord(graphic).height;
    // The shape depends only on place, height and graphic, so a tree keeps it from one rebuild to
    // the next. FloorMod keeps the index in 0 to 2 when a negative height makes the sum negative.
    const RadarOffset* pattern = kRadarCanopies[FloorMod(wx + wy + topZ + graphic, 3)];
    const uint16_t colour = StaticColour(graphic, hue);
    for (int i = 0; i < 17; ++i) {
        const int32_t ix = wx - cornerX + pattern[i].dx;
        const int32_t iy = wy - cornerY + pattern[i].dy;
        // Checked tile by tile, so a tree at the border, or with its trunk just outside, still
        // shows the part that falls inside.
        if (ix < 0 || iy < 0 || ix >= tileW || iy >= tileH) continue;
        const size_t at = static_cast<size_t>(iy) * tileW + ix;
        zBuffer[at] = kCanopyZ;
        // Shades the top across the diagonal: offset (2, -1) gets 1000 + 200 * -3 = 400, the
        // trunk's tile 1000 and offset (-2, 1) 1600.
        const uint16_t shaded = ShadeColor555(AdjustColor555(colour, 1000 + 200 * (pattern[i].dy - pattern[i].dx)));
        tiles[at] = g_use565 ? shaded : static_cast<uint16_t>(shaded | kTopBit);
    }
}

void CRadarGump::DrawStatics(int32_t playerX) {
    const MapState& map = GetMapState();
    // Only blocks that touch the image are visited, held to the map's edges. Unlike the land,
    // statics are not wrapped round.
    const int32_t firstX = std::max(cornerX / 8, 0);
    const int32_t lastX = std::min((cornerX + tileW) / 8, map.blocksWide - 1);
    const int32_t firstY = std::max(cornerY / 8, 0);
    const int32_t lastY = std::min((cornerY + tileH) / 8, map.blocksHigh - 1);
    const int32_t season = GetSeason();
    const bool canopies = TreeCanopies || std::find(std::begin(kBareSeasons), std::end(kBareSeasons), season) ==
                                              std::end(kBareSeasons);
    const bool playerEast = playerX >= kWorldHalfX;
    for (int32_t bx = firstX; bx <= lastX; ++bx) {
        if ((bx * 8 >= kWorldHalfX) != playerEast) continue;
        for (int32_t by = firstY; by <= lastY; ++by) {
            int32_t length = 0;
            const uint8_t* block = GetStaticsBlock(bx * map.blocksHigh + by, &length, nullptr);
            if (block == nullptr) continue;
            // Whole records only: a block whose length is not a multiple of 7 loses its tail.
            for (int32_t offset = 0; offset + kMapStaticRecordBytes <= length; offset += kMapStaticRecordBytes) {
                const uint8_t* r = block + offset;
                // Remapped first, so the no-draw test, the foliage flag, the height and the colour
                // all belong to the graphic that is shown.
                const uint16_t graphic = RemapArtGraphic(static_cast<uint16_t>(r[0] | r[1] << 8));
                // Bytes 2 and 3 are the position within the block and byte 4 is a signed height.
                const int32_t wx = bx * 8 + r[2];
                const int32_t wy = by * 8 + r[3];
                const int32_t z = static_cast<int8_t>(r[4]);
                const uint16_t hue = static_cast<uint16_t>(r[5] | r[6] << 8);
                if (IsNoDrawGraphic(graphic)) continue;
                if ((GetItemTileDataFlags(graphic) & kTileFlagFoliage) != 0 && canopies) {
                    PlotCanopy(wx, wy, z, graphic, hue);
                } else {
                    PlotObject(wx, wy, z, graphic, hue, true);
                }
            }
        }
    }
}

void CRadarGump::DrawObjects() {
    // House and multi components, then the fixed items lying in the world.
    for (CObj* part = ComponentListHead; part != nullptr; part = part->componentNext)
        PlotObject(part->x, part->y, part->z, part->artGraphic, part->hue & kHueNumberMask, false);
    for (CItem* item = ObjectListHead; item != nullptr; item = item->objectNext) {
        // Mobiles and items that do not lie in the world are passed over; of the rest, the next
        // test keeps only those whose tile weight is 255.
        if (item->IsMobile() || !item->IsInWorld()) continue;
        if (GetStaticTileRecord(item->TileGraphic()).weight != kFixedWeight) continue;
        PlotObject(item->x, item->y, item->z, item->artGraphic, item->hue & kHueNumberMask, false);
    }
}

void CRadarGump::DrawWaypoints() {
    // The label's first byte after its position names its facet.
    struct Context {
        CRadarGump* radar;
        int32_t facet;
    } context{this, lastFacet};
    ForEachObjectLabel(
        [](const ObjectLabel& label, void* raw) {
            const auto& c = *static_cast<Context*>(raw);
            if (label.values[3] != c.facet) return;
            CRadarGump& radar = *c.radar;
            // Drawn into the tile image and not the finished picture, so the marks pass through
            // Compose like the land. The offset of 5 sets the art's corner up and left of the
            // labelled tile.
            DrawGumpArt(CopySpanTransparent, kWaypointArt, label.values[2] - radar.cornerX - kWaypointOffset,
                        label.values[1] - radar.cornerY - kWaypointOffset, radar.tiles.data(), radar.tileW,
                        radar.tileH);
        },
        &context);
}

void CRadarGump::Compose() {
    GumpSurface& picture = *surfaces[0].surface;
    // The art is copied with transparency, so pixels it leaves out would otherwise keep the
    // previous picture.
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0);
    DrawGumpArt(CopySpanTransparent, artId, 0, 0, picture.Pixels(), picture.width, picture.height);
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    // Each tile row runs down-right along two neighbouring diagonals, one pixel per tile, showing only
    // through the background's window.
    for (int32_t row = 0; row < tileH && 2 * row < h; ++row) {
        for (int32_t half = 0; half < 2; ++half) {
            const int32_t startX = w / 2 - 1 - row;
            const int32_t startY = 2 * row + half;
            if (startY >= h) break;
            for (int32_t k = 1; k < tileW; ++k) {
                const int32_t cx = startX + k;
                const int32_t cy = startY + k;
                if (cx >= w || cy >= h) break;
                if (cx < 0) continue;
                uint16_t& pixel = picture.At(cx, cy);
                // Frame pixels differ from the window colour and stay as drawn, which lets the art
                // decide the shape of the visible map.
                if (pixel == windowColour) pixel = tiles[static_cast<size_t>(row) * tileW + k];
            }
        }
    }
    // The saved pixel belonged to the old picture and must not be put back into the new one. A
    // counter of 100 is past the limit, so the call below paints the dot at once.
    centreSaved = false;
    blinkCounter = 100;
    BlinkPlayer();
}

// Swaps the centre pixel between white and its saved colour on every fifth call.
void CRadarGump::BlinkPlayer() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    ++blinkCounter;
    if (blinkCounter < kBlinkFrames) return;
    blinkCounter = 0;
    GumpSurface& picture = *surfaces[0].surface;
    if (picture.width == 0 || picture.height == 0) return;
    uint16_t& centre = picture.At(picture.width / 2, picture.height / 2);
    if (!centreSaved) {
        savedCentrePixel = centre;
        centreSaved = true;
        centre = g_use565 ? kWhite565 : kWhite555;
    } else {
        centre = savedCentrePixel;
        centreSaved = false;
        savedCentrePixel = 0;
    }
}

void CRadarGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

void CRadarGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    buttonDown = 1;
    BringToFront(false);
    // A press after a completed first click makes state 2, which OnLeftUp reads as a double click.
    // OnHover drops state 1 once the double click time is over, so a late press starts again at 1.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = g_timeSource();
    }
}

void CRadarGump::OnMouseMove(int px, int py) {
    if (buttonDown == 0) return;
    if (clickState != 0) {
        // A press that may still be a click leaves the radar where it lies: the kept-on-screen limits below
        // would pull a radar opened near the corner under the pointer at once, and the click would become a
        // drag, so that a double click only moved it.
        if (std::abs(px - pressX) <= kDragDistance && std::abs(py - pressY) <= kDragDistance) return;
        moved = 1;
        clickState = 0;
    }
    // The radar follows the pointer but keeps 160 pixels of itself on the screen.
    int32_t nx = x + px - pressX;
    int32_t ny = y + py - pressY;
    // With a screen width of 800 and a radar 300 wide, x stays between -140 and 640.
    nx = std::min(std::max(nx, kKeptOnScreen - width), GetScreenWidth() - kKeptOnScreen);
    ny = std::min(std::max(ny, kKeptOnScreen - height), GetScreenHeight() - kKeptOnScreen);
    GumpRect area;
    MoveTo(this, nx, ny, true, &area, false);
}

void CRadarGump::OnHover() {
    if (clickState == 1 && g_timeSource() - clickTime > kDoubleClickTimeMs) {
        clickState = 0;
        // A press held past the double click time counts as a drag, so its release does not start
        // or finish a click.
        if (buttonDown != 0) moved = 1;
    }
}

void CRadarGump::OnLeftUp(int, int) {
    buttonDown = 0;
    // Worked out before the drag state is cleared below, since clearing moved first would hide
    // that a drag took place.
    const bool doubleClick = moved == 0 && clickState == 2;
    if (moved != 0) {
        moved = 0;
        clickState = 0;
    }
    ReleaseCaptureIfGump(this);
    if (!doubleClick) return;
    // Reset before the opener runs; as that call replaces this radar, no member may be touched
    // after it.
    clickState = 0;
    // The opener replaces this radar with the other size at its place.
    OpenGumpByArtId(nullptr, kLargeArt, 0, 0, 0);
}

void CRadarGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    // The object is gone after this, so it must stay the last statement.
    delete this;
}

CRadarGump* GetRadarGump() { return g_radar; }

CGump* CreateRadarGump(int32_t backgroundArt) { return new CRadarGump(0, 0, backgroundArt); }

void CloseRadarGump() {
    if (CRadarGump* radar = g_radar; radar != nullptr && IsValidObject(radar)) delete radar;
}

void RebuildRadarGump() {
    // The next due frame rebuilds once, however many changes are announced meanwhile.
    if (CRadarGump* radar = g_radar; radar != nullptr && IsValidObject(radar)) radar->RequestRebuild();
}

// The rebuild comes first: a new picture already shows the dot, and the blink then counts on from
// it.
void RadarTick() {
    CRadarGump* radar = g_radar;
    if (radar == nullptr || !IsValidObject(radar)) return;
    radar->RebuildIfDue();
    radar->BlinkPlayer();
}
