// Lighting of the world view: light files, the rules for light sources, and the plain and coloured passes.
#include "render/lighting.h"

#include <algorithm>
#include <cstring>

#include "base/files/data_paths.h"
#include "base/files/mapped_file.h"
#include "render/colors.h"
#include "render/frame_drawing.h"
#include "render/light_level.h"
#include "render/render_boundary.h"
#include "render/render_options.h"
#include "render/shade_table.h"

namespace {

constexpr size_t kLightIndexEntry = 12;
constexpr uint64_t kTileFlagLightByte9 = 0x10;
constexpr uint64_t kTileFlagCoverless = 0x4;
constexpr int32_t kDefaultColour = 666;
constexpr int32_t kRaisedLightPixels = 60;
constexpr int32_t kDarkNightsPlainLevel = 12;
constexpr int32_t kDarkNightsColouredLevel = 12;
// What the tinted row takes off each channel's darkness before shading.
constexpr int32_t kTintLowerRed = 16;
constexpr int32_t kTintLowerGreen = 16;
constexpr int32_t kTintLowerBlue = 26;

// Program: the two light files, mapped from start-up to exit.
CMappedFile g_lightIndex;
CMappedFile g_lightData;

using Curve = std::array<uint8_t, 32>;
constexpr Curve kCurve1 = {0,  1,  2,  4,  6,  8,  11, 14, 17, 20, 23, 26, 29, 30, 31, 31,
                           31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31};
constexpr Curve kCurve3 = {0, 0, 0, 0, 0, 0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,
                           5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 19, 21, 23, 25, 27};
constexpr Curve kCurve4 = {0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                           1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28};
constexpr Curve kCurve5 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr Curve kCurve6 = {0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                           0, 1, 5, 10, 15, 20, 25, 30, 30, 18, 18, 18, 18, 18, 18, 18};

// Colour codes by graphic, applied in order so that a later row wins.
struct ColourRow {
    uint16_t first, last;
    int16_t colour;
};
constexpr ColourRow kColourRows[] = {
    {14732, 14751, 666}, {2188, 2188, 31},   {4012, 4012, 30},   {4017, 4017, 60},   {5703, 5703, 61},
    {6587, 6587, 40},    {7979, 7979, 40},   {2555, 2580, 30},   {2581, 2601, 666},  {2842, 2856, 666},
    {3553, 3562, 31},    {6217, 6224, 61},   {6227, 6234, 61},   {6522, 6569, 60},   {6571, 6582, 60},
    {7885, 7890, 1},     {8148, 8148, 2},    {3948, 3948, 2},    {3629, 3632, 62},   {3633, 3635, 40},
    {3676, 3690, 6},     {4846, 4941, 31},   {12394, 12955, 31}, {13371, 13420, 31}, {13639, 13644, 31},
    {14612, 14633, 1},   {14662, 14692, 6},  {14695, 14714, 6},  {14732, 14751, 31}, {15874, 15883, 1},
    {15911, 15930, 31},  {16638, 16638, 40}, {16639, 16639, 10}, {16640, 16640, 20}, {16641, 16641, 32},
    {38971, 38973, 30},  {38975, 38977, 30},
};

bool In(uint32_t g, uint32_t first, uint32_t last) { return g >= first && g <= last; }

uint8_t Channel(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 31)); }

// A light of a rectangle, ready for its blocks.
struct PreparedLight {
    LightImage image;
    ClipRect rect;  // view coordinates
    int32_t colour = kDefaultColour;
};

// Reused between rectangles, so a pass allocates nothing once warm.
std::vector<LightSourceView> g_sources;
std::vector<CellItemView> g_cellItems;
std::vector<PreparedLight> g_prepared;

bool IsGhost() { return GetRenderBoundary().isPlayerGhost(); }

// 2a-2d for every source of the list, once per rectangle.
void PrepareLights(bool coloured) {
    g_prepared.clear();
    g_sources.clear();
    const RenderBoundary& world = GetRenderBoundary();
    world.collectLightSources(&g_sources);
    for (const LightSourceView& light : g_sources) {
        if (!light.holderShown) continue;
        g_cellItems.clear();
        world.collectCellItems(light.x + 1, light.y + 1, &g_cellItems);
        if (IsLightCovered(light, g_cellItems)) continue;
        PreparedLight prepared;
        bool raised = false;
        int32_t id = -1;
        if (coloured) {
            if (!ColoredLightRule(light, &id, &prepared.colour, &raised)) continue;
        } else {
            id = PlainLightId(light, false);
        }
        if (id < 0 || !GetLightImage(id, &prepared.image)) continue;
        prepared.rect = LightImageRect(light, prepared.image.width, prepared.image.height, raised);
        g_prepared.push_back(prepared);
    }
}

struct Overlap {
    int32_t left, top, right, bottom;
};
bool Intersect(const ClipRect& a, const ClipRect& b, Overlap* out) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return out->left < out->right && out->top < out->bottom;
}

uint16_t Store(int r, int g, int b, bool use565) {
    return static_cast<uint16_t>(use565 ? (r << 11 | g << 6 | b) : (r << 10 | g << 5 | b));
}

// Step 3 of the coloured pass for one row: each channel through the shade row of its own darkness. A
// darkness above 31 (only a caller outside the pass can hand one in) counts as 31.
void ShadeColouredRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count, bool use565) {
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t p = pixels[i];
        pixels[i] = Store(kShadeTable[std::min<uint8_t>(darkness[i][0], 31)][(p >> 10) & 31],
                          kShadeTable[std::min<uint8_t>(darkness[i][1], 31)][(p >> 5) & 31],
                          kShadeTable[std::min<uint8_t>(darkness[i][2], 31)][p & 31], use565);
    }
}

void PlainBlock(const ClipRect& block, int32_t ambient) {
    uint8_t darkness[kLightBlockHeight][kLightBlockWidth];
    std::memset(darkness, ambient, sizeof(darkness));
    for (const PreparedLight& light : g_prepared) {
        Overlap o;
        if (!Intersect(block, light.rect, &o)) continue;
        const int32_t width = o.right - o.left;
        for (int32_t y = o.top; y < o.bottom; ++y) {
            const int8_t* source = light.image.strengths +
                                   static_cast<ptrdiff_t>(y - light.rect.top) * light.image.width +
                                   (o.left - light.rect.left);
            uint8_t* row = darkness[y - block.top] + (o.left - block.left);
            for (int32_t i = 0; i < width; ++i)
                row[i] = Channel(row[i] - source[i]);
        }
    }
    uint16_t* const bits = GetDrawTargetBits();
    const int pitch = GetDrawTargetPitch();
    const bool use565 = g_use565;
    for (int32_t y = block.top; y < block.bottom; ++y) {
        uint16_t* pixel = bits + static_cast<ptrdiff_t>(y) * pitch + block.left;
        const uint8_t* row = darkness[y - block.top];
        for (int32_t i = 0; i < block.right - block.left; ++i) {
            const auto& shade = kShadeTable[row[i]];
            const uint16_t p = pixel[i];
            pixel[i] = Store(shade[(p >> 10) & 31], shade[(p >> 5) & 31], shade[p & 31], use565);
        }
    }
}

void ColouredBlock(const ClipRect& block, int32_t ambient) {
    uint8_t darkness[kLightBlockHeight][kLightBlockWidth][3];
    std::memset(darkness, ambient, sizeof(darkness));
    for (const PreparedLight& light : g_prepared) {
        Overlap o;
        if (!Intersect(block, light.rect, &o)) continue;
        const int32_t width = o.right - o.left;
        for (int32_t y = o.top; y < o.bottom; ++y) {
            const int8_t* source = light.image.strengths +
                                   static_cast<ptrdiff_t>(y - light.rect.top) * light.image.width +
                                   (o.left - light.rect.left);
            auto* row = darkness[y - block.top] + (o.left - block.left);
            for (int32_t i = 0; i < width; ++i)
                ApplyLightColour(light.colour, source[i], &row[i][0], &row[i][1], &row[i][2]);
        }
    }
    uint16_t* const bits = GetDrawTargetBits();
    const int pitch = GetDrawTargetPitch();
    const bool use565 = g_use565;
    for (int32_t y = block.top; y < block.bottom; ++y)
        ShadeColouredRow(bits + static_cast<ptrdiff_t>(y) * pitch + block.left, darkness[y - block.top],
                         block.right - block.left, use565);
}

// In daylight most blocks have no darkness and no light over them: shade row 0 keeps every channel, so the
// shading would only store each pixel again without its top bit. That is all such a block gets.
bool AnyLightOver(const ClipRect& block) {
    Overlap o;
    for (const PreparedLight& light : g_prepared)
        if (Intersect(block, light.rect, &o)) return true;
    return false;
}

void ClearTopBits(const ClipRect& block) {
    uint16_t* const bits = GetDrawTargetBits();
    const ptrdiff_t pitch = GetDrawTargetPitch();
    const ptrdiff_t width = block.right - block.left;
    // Sixteen pixels a vector: this build does not vectorise the plain loop.
    using Pixels = uint16_t __attribute__((vector_size(32)));
    constexpr ptrdiff_t kLanes = sizeof(Pixels) / sizeof(uint16_t);
    for (int32_t y = block.top; y < block.bottom; ++y) {
        uint16_t* pixel = bits + y * pitch + block.left;
        ptrdiff_t i = 0;
        for (; i + kLanes <= width; i += kLanes) {
            Pixels vector;
            std::memcpy(&vector, pixel + i, sizeof vector);
            vector &= 0x7FFF;
            std::memcpy(pixel + i, &vector, sizeof vector);
        }
        for (; i < width; ++i) pixel[i] = static_cast<uint16_t>(pixel[i] & 0x7FFF);
    }
}

template <typename BlockFn>
void WalkBlocks(const ClipRect& rect, int32_t ambient, BlockFn block) {
    if (GetDrawTargetBits() == nullptr) return;
    for (int32_t top = rect.top; top < rect.bottom; top += kLightBlockHeight) {
        for (int32_t left = rect.left; left < rect.right; left += kLightBlockWidth) {
            const ClipRect piece{left, top, std::min(left + kLightBlockWidth, rect.right),
                                 std::min(top + kLightBlockHeight, rect.bottom)};
            if (ambient == 0 && !g_use565 && !AnyLightOver(piece)) {
                ClearTopBits(piece);
            } else {
                block(piece, ambient);
            }
        }
    }
}

}  // namespace

void LoadLights() {
    UnloadLights();
    g_lightIndex.SetPath(MakeDataFilePath("lightidx.mul"));
    g_lightIndex.Open(false);
    g_lightData.SetPath(MakeDataFilePath("light.mul"));
    g_lightData.Open(false);
}

void UnloadLights() {
    g_lightIndex.Close();
    g_lightData.Close();
}

bool GetLightImage(int32_t id, LightImage* image) {
    const uint8_t* index = g_lightIndex.GetData();
    const uint8_t* data = g_lightData.GetData();
    if (id < 0 || index == nullptr || data == nullptr) return false;
    const auto indexSize = static_cast<uint64_t>(std::max(g_lightIndex.GetSize(), 0));
    const auto dataSize = static_cast<uint64_t>(std::max(g_lightData.GetSize(), 0));
    const uint64_t at = static_cast<uint64_t>(id) * kLightIndexEntry;
    if (at + kLightIndexEntry > indexSize) return false;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::memcpy(&offset, index + at, 4);
    std::memcpy(&length, index + at + 4, 4);
    std::memcpy(&width, index + at + 8, 2);
    std::memcpy(&height, index + at + 10, 2);
    // An entry is used only when its image fits its length and its bytes lie inside "light.mul".
    if (width == 0 || height == 0 || uint64_t{width} * height > length ||
        uint64_t{offset} + length > dataSize)
        return false;
    *image = {reinterpret_cast<const int8_t*>(data + offset), width, height};
    return true;
}

int32_t PlainAmbientDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost) {
    int32_t d = global - personal;
    // Squaring a negative difference would turn a bright personal light into darkness: only d > 0 counts.
    if (darkNights && global > kDarkNightsPlainLevel && d > 0) {
        const int32_t p = d * (d >> 1);
        d = p > 16 ? 24 : p;
    }
    if (ghost) return 0;
    return std::clamp(d, 0, 31);
}

int32_t ColoredAmbientDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost) {
    int32_t d = global - personal;
    if (darkNights && global >= kDarkNightsColouredLevel && d >= kDarkNightsColouredLevel) d = 30;
    if (ghost) return 0;
    return std::clamp(d, 0, 31);
}

int32_t PlainLightId(const LightSourceView& light, bool useByte9) {
    int32_t t = light.heldByOther ? light.tileLight : light.lightByte;
    if (useByte9 && (light.tileFlags & kTileFlagLightByte9) != 0) t = light.tileByte9;
    return t < kFirstNonLightId ? t : -1;
}

bool ColoredLightRule(const LightSourceView& light, int32_t* id, int32_t* colour, bool* raised) {
    const uint32_t g = light.graphic;
    const bool byte9 = (light.tileFlags & kTileFlagLightByte9) != 0;
    int32_t t = light.heldByOther ? light.tileLight : light.lightByte;
    int32_t c = kDefaultColour;
    *raised = false;
    if (byte9) t = light.tileByte9;
    if (In(g, 15874, 15883) || In(g, 14612, 14633)) t = 2;
    if (g == 41962) t = light.tileLight;
    if (t >= 200 && !byte9) {
        c = t - 200;
        t = 1;
    } else if (t >= kFirstNonLightId) {
        return false;
    }
    if (In(g, 42486, 42493) || In(g, 42939, 42946) || In(g, 43478, 43485)) {
        t = 2;
        c = 63;
        *raised = true;
    }
    if (In(g, 15911, 15930)) c = kDefaultColour;
    for (const ColourRow& row : kColourRows)
        if (In(g, row.first, row.last)) c = row.colour;
    *id = t;
    *colour = c;
    return true;
}

ClipRect LightImageRect(const LightSourceView& light, int32_t width, int32_t height, bool raised) {
    const int32_t k = FacetExtent;
    int32_t cx = 0;
    int32_t cy = 0;
    if (light.holderIsMobile) {
        cx = (light.x - light.y + k) * 22 - ViewCorner.x + 1 + light.offsetX;
        cy = (light.x + light.y) * 22 + (5 - light.drawZ) * 4 - ViewCorner.y + light.offsetY;
    } else {
        cx = (light.x + k - light.y) * 22 - ViewCorner.x;
        cy = (light.x + light.y) * 22 - light.z * 4 + 43 - ViewCorner.y;
    }
    if (raised) cy -= kRaisedLightPixels;
    const int32_t left = cx - width / 2;
    const int32_t top = cy - height / 2 - 22;
    return {left, top, left + width, top + height};
}

bool IsLightCovered(const LightSourceView& light, const std::vector<CellItemView>& items) {
    for (const CellItemView& item : items) {
        if (item.z <= light.z + 4 || item.mobile || item.hidden) continue;
        if (item.land || (item.tileFlags & kTileFlagCoverless) == 0) return true;
    }
    return false;
}

int32_t LightCurve(int curve, int32_t strength) {
    // Strengths are signed bytes: the curves are read inside their 32 entries.
    const auto l = static_cast<size_t>(std::clamp(strength, 0, 31));
    switch (curve) {
        case 1:
            return kCurve1[l];
        case 3:
            return kCurve3[l];
        case 4:
            return kCurve4[l];
        case 5:
            return kCurve5[l];
        case 6:
            return kCurve6[l];
        default:
            return static_cast<int32_t>(l);
    }
}

void ApplyLightColour(int32_t colour, int32_t l, uint8_t* red, uint8_t* green, uint8_t* blue) {
    int32_t r = 0, g = 0, b = 0;  // what each channel loses
    switch (colour) {
        case 1:
            g = LightCurve(4, l);
            break;
        case 2:
            r = l / 2, g = l / 2, b = l;
            break;
        case 6:
            r = LightCurve(5, l), b = LightCurve(4, l);
            break;
        case 10:
            r = l / 4, g = l / 4, b = l;
            break;
        case 20:
            g = l;
            break;
        case 30:
            r = LightCurve(1, l), g = LightCurve(1, l) / 2;
            break;
        case 31:
            r = LightCurve(4, l), g = LightCurve(4, l) / 2;
            break;
        case 32:
            r = l, b = l;
            break;
        case 40:
            r = l;
            break;
        case 50:
            r = l, g = l;
            break;
        case 60:
            r = g = LightCurve(4, l);
            break;
        case 61:
            r = g = LightCurve(3, l);
            break;
        case 62:
            r = g = b = LightCurve(3, l);
            break;
        case 63:
            r = g = b = LightCurve(6, l);
            break;
        default:
            r = g = b = l;
            break;
    }
    *red = Channel(*red - r);
    *green = Channel(*green - g);
    *blue = Channel(*blue - b);
}

void ApplyPlainLighting(const ClipRect& rect) {
    const int32_t ambient =
        PlainAmbientDarkness(GetGlobalLightLevel(), GetPersonalLightLevel(), DarkNights, IsGhost());
    PrepareLights(false);
    WalkBlocks(rect, ambient, PlainBlock);
}

void ApplyColoredLighting(const ClipRect& rect) {
    const int32_t ambient =
        ColoredAmbientDarkness(GetGlobalLightLevel(), GetPersonalLightLevel(), DarkNights, IsGhost());
    PrepareLights(true);
    WalkBlocks(rect, ambient, ColouredBlock);
}

void ApplyColoredShadeRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count) {
    if (pixels == nullptr || darkness == nullptr) return;
    ShadeColouredRow(pixels, darkness, count, false);
}

void ApplyTintedShadeRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count) {
    if (pixels == nullptr || darkness == nullptr) return;
    // The tint takes a fixed amount of darkness off each channel, more off blue; one short row at a time
    // keeps the lowered darkness off the heap.
    constexpr int32_t kChunk = 64;
    uint8_t lowered[kChunk][3];
    for (int32_t done = 0; done < count; done += kChunk) {
        const int32_t n = std::min(count - done, kChunk);
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t* d = darkness[done + i];
            lowered[i][0] = Channel(std::min<int32_t>(d[0], 31) - kTintLowerRed);
            lowered[i][1] = Channel(std::min<int32_t>(d[1], 31) - kTintLowerGreen);
            lowered[i][2] = Channel(std::min<int32_t>(d[2], 31) - kTintLowerBlue);
        }
        ShadeColouredRow(pixels + done, lowered, n, false);
    }
}

void AddLightDirtyRect(const LightSourceView& light) {
    const int32_t id = PlainLightId(light, true);
    LightImage image;
    if (id < 0 || !GetLightImage(id, &image)) return;
    AddDirtyRect(LightImageRect(light, image.width, image.height, false));
}
