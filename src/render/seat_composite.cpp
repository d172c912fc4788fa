// The composition of a seated body and its pose tables.
#include "render/seat_composite.h"

#include <algorithm>
#include <cstring>

#include "assets/definitions/object_definition.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "render/rle_runs_internal.h"

namespace {

// Program lifetime: the one composition and the pose tables, built once.
SeatComposite g_seatComposite;
SeatPoseTables g_seatPoseTables;
bool g_seatPoseTablesBuilt = false;

constexpr int32_t kPartialHueBit = 0x8000;
// Keeps the low 14 bits, so both 0x8000 and 0x4000 drop out of the number.
constexpr int32_t kHueNumberMask = 0x3FFF;

/// The source pixel of destination (r, c) in pose table t.
uint32_t PoseSource(int t, int r, int c) {
    int rs = r;
    int cs = c;
    const bool sideways = t == 1 || t == 2;
    // Table 2 reads further right and table 1 further left, so the two bends mirror each other.
    const int sign = t == 2 ? 1 : -1;
    if (!sideways) {
        // Reading 26 rows higher moves the whole figure down without bending it; table 0 also
        // moves it 3 columns right, table 3 moves it 3 left.
        rs = r - 26;
        cs = t == 0 ? c - 3 : c + 3;
    } else if (r < 56) {
        rs = r - 12;
    } else if (r < 72) {
        // Sixteen rows shear the figure between its upper and lower parts. At r = 64, k is 8, so
        // the source is row 54, 4 columns aside; from r = 72 the shift stays at 8 columns.
        const int k = r - 56;
        rs = r - 12 + k / 4;
        cs = c + sign * (k / 2);
    } else {
        rs = r - 8;
        cs = c + sign * 8;
    }
    // Columns shifted past an edge repeat the edge column: in table 0, columns 0 to 3 all read
    // column 0.
    cs = std::clamp(cs, 0, kSeatCompositeWidth - 1);
    // Rows above the buffer all read its top-left pixel, so they are only as empty as that corner.
    if (rs < 0) return 0;
    rs = std::min(rs, kSeatCompositeHeight - 1);
    return static_cast<uint32_t>(rs * kSeatCompositeWidth + cs);
}

/// Bit d of the allowed-direction mask stands for facing d.
bool FacingAllowed(uint32_t mask, int32_t direction) { return (mask >> (direction & 7) & 1) != 0; }

uint16_t HuedPixel(uint16_t hue, uint16_t c) {
    const int32_t number = hue & kHueNumberMask;
    // A zero number leaves the colour unhued even with the partial bit set, and keeps both indices
    // below from going negative.
    if (number == 0) return c;
    const int level = (c >> 10) & 31;
    if ((hue & kPartialHueBit) != 0) {
        if (!RenderInternal::IsGrey(c)) return c;
        // A partial hue past the table takes entry 0, as a whole one does.
        const int32_t partialIndex = number - 1 < kHueCount ? number - 1 : 0;
        return g_hueTable[partialIndex].colours[level];
    }
    // The whole word names the entry; past the table, entry 0.
    int32_t index = hue - 1;
    if (index >= kHueCount) index = 0;
    return g_hueTable[index].colours[level];
}

}  // namespace

SeatComposite& GetSeatComposite() { return g_seatComposite; }

void BuildSeatPoseTables() {
    if (g_seatPoseTablesBuilt) return;
    for (int t = 0; t < 4; ++t)
        for (int r = 0; r < kSeatCompositeHeight; ++r)
            for (int c = 0; c < kSeatCompositeWidth; ++c) g_seatPoseTables.index[t][r][c] = PoseSource(t, r, c);
    g_seatPoseTablesBuilt = true;
}

const SeatPoseTables& GetSeatPoseTables() {
    // Builds on first use, so callers depend on no start-up order.
    BuildSeatPoseTables();
    return g_seatPoseTables;
}

int32_t ChooseSeatDirection(uint32_t seatDefinitionId, int32_t direction) {
    const SharedPtr<CObjectDefinition> seat = GetObjectDefinition(seatDefinitionId);
    if (seat == nullptr) return direction & 7;
    return ChooseSeatFacing(seat->GetSittingValue(0), direction);
}

int32_t ChooseSeatFacing(uint32_t mask, int32_t direction) {
    const int32_t d = direction & 7;
    // The order settles ties upwards: with mask 0x44 and d = 4, facings 4, 5 and 3 fail and 6 is
    // taken before 2 is tried.
    constexpr int32_t kTries[] = {0, 1, -1, 2, -2, 3, -3};
    for (const int32_t step : kTries) {
        const int32_t candidate = (d + step + 8) & 7;
        if (FacingAllowed(mask, candidate)) return candidate;
    }
    // The seven tries leave out only the opposite facing, so it is returned untested; an empty
    // mask also ends here.
    return (d + 4) & 7;
}

int32_t GetSeatVerticalOffset(uint32_t seatDefinitionId, int32_t direction) {
    const SharedPtr<CObjectDefinition> seat = GetObjectDefinition(seatDefinitionId);
    if (seat == nullptr) return 0;
    const int32_t d = direction & 7;
    return static_cast<int32_t>(seat->GetSittingValue(d == 0 || d == 6 ? 5 : 4));
}

void BeginSeatComposite(const ClipRect& clip, bool mirror, int32_t x, int32_t y, int32_t direction) {
    SeatComposite& composite = g_seatComposite;
    // Only the address is kept, so the caller's clip must outlive the drawing call.
    composite.clip = &clip;
    composite.mirror = mirror;
    composite.direction = direction & 7;
    std::memset(composite.pixels, 0, sizeof composite.pixels);
    // Places the buffer so that its anchor pixel falls on the given point: x = 500 with the view
    // corner at 400 gives 68, and 68 + 32 = 100.
    composite.x = x - ViewCorner.x - kSeatAnchorColumn;
    composite.y = y - ViewCorner.y - kSeatAnchorRow;
}

void CompositeAnimFrame(uint16_t hue, const uint16_t* palette, const RleFrame& frame) {
    if (palette == nullptr) return;
    SeatComposite& composite = g_seatComposite;
    RenderInternal::ForEachRleRun(frame, [&](const RenderInternal::RleRun& run) {
        const int row = kSeatAnchorRow + run.yOffset;
        // Offsets from -80 to 47 land inside the buffer.
        if (row >= kSeatCompositeHeight) return false;
        if (row < 0) return true;
        // Mirrored, the run covers [32 - x - n, 32 - x) with its last byte leftmost.
        const int left = composite.mirror ? kSeatAnchorColumn - run.xOffset - run.count
                                          : kSeatAnchorColumn + run.xOffset;
        for (int i = 0; i < run.count; ++i) {
            const int column = left + i;
            if (column >= kSeatCompositeWidth) break;
            if (column < 0) continue;
            // Mirrored with xOffset 5 and count 3, columns 24 to 26 take pixels 2, 1 and 0;
            // unmirrored, columns 37 to 39 take 0, 1 and 2.
            const uint8_t index = run.pixels[composite.mirror ? run.count - 1 - i : i];
            // Later frames overwrite earlier ones, so the order of calls is the layering order.
            composite.pixels[row * kSeatCompositeWidth + column] = HuedPixel(hue, palette[index]);
        }
        return true;
    });
}

void DrawSeatCompositePixels(int32_t seatOffset) {
    const SeatComposite& composite = g_seatComposite;
    uint16_t* target = GetDrawTargetBits();
    if (target == nullptr || composite.clip == nullptr) return;
    const ClipRect& clip = *composite.clip;
    const int pitch = GetDrawTargetPitch();
    const int32_t top = composite.y + seatOffset;
    const auto& table = GetSeatPoseTables().index[composite.direction / 2];
    for (int r = 0; r < kSeatCompositeHeight; ++r) {
        const int32_t vy = top + r;
        if (vy < clip.top || vy >= clip.bottom) continue;
        for (int c = 0; c < kSeatCompositeWidth; ++c) {
            const int32_t vx = composite.x + c;
            if (vx < clip.left || vx >= clip.right) continue;
            const uint16_t v = composite.pixels[table[r][c]];
            // The clip alone bounds this write, so it must lie within the draw target.
            if (v != 0) target[static_cast<ptrdiff_t>(vy) * pitch + vx] = v;
        }
    }
}

uint16_t SeatCompositePixelAt(int32_t x, int32_t y, int32_t seatOffset) {
    const SeatComposite& composite = g_seatComposite;
    const int32_t vx = x - ViewCorner.x;
    const int32_t vy = y - ViewCorner.y;
    const int32_t top = composite.y + seatOffset;
    if (vx < composite.x || vx >= composite.x + kSeatCompositeWidth || vy < top ||
        vy >= top + kSeatCompositeHeight)
        return 0;
    // Reads through the same table as the drawing, so a hit matches the posed figure; the clip is
    // not consulted.
    return composite.pixels[GetSeatPoseTables().index[composite.direction / 2][vy - top][vx - composite.x]];
}
