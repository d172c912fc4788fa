// The hue control's value grids, painting and pointer handling.
#include "gumps/hue_control.h"

#include <algorithm>
#include <iterator>

#include "base/std_random.h"
#include "gumps/gump_handle.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "render/colors.h"
#include "render/hues/hues.h"

namespace {

// The fixed lists of the skin, hair and horn grids, row by row.
constexpr int32_t kElfSkin[] = {1245, 1899, 2100, 1071, 588, 589, 590, 190, 1190, 864, 884,  870, 999, 989, 850, 2306,
                                1900, 899,  1400, 1000, 883, 904, 900, 885, 1342, 896, 897, 898, 1898, 996, 1308, 997};
constexpr int32_t kElfHair[] = {51,  52,  53,  54,  55,   56,   256, 1719, 518, 528, 619, 706, 712, 483,
                                568, 872, 1436, 2130, 141, 142,  143, 144,  145, 344, 345, 346, 347, 348,
                                349, 444, 1828, 87,   295, 302,  498, 592,  796, 797, 798, 799, 800, 801,
                                802, 803, 804,  805,  901, 902,  903, 904,  905, 901, 902, 903};
constexpr int32_t kGargoyleSkin[] = {1754, 1755, 1756, 1757, 1758, 1759, 1760, 1761, 1762, 1763,
                                     1764, 1765, 1766, 1767, 1768, 1769, 1770, 1771, 1772, 1773,
                                     1774, 1775, 1776, 1777, 1778, 1754, 1755, 1756};
constexpr int32_t kGargoyleHorn[] = {1800, 1802, 1804, 1806, 1808, 1890, 1892, 1895, 1898,
                                     1778, 1776, 1774, 1763, 1761, 1759, 1800, 1802, 1804};
/// Kind 6 opens on this hue though its first cell holds another.
constexpr uint16_t kElfSkinFirstHue = 904;
/// The doubling grids' values stop here.
constexpr int32_t kDoublingCap = 1001;

// One pointer shared by all hue controls. It is read while a control is being built, so changing
// it leaves existing controls as they are.
CHueControl::RandomSource g_hueControlRandom = nullptr;

// The constructor takes the result modulo the row and column counts, so a negative value would
// index outside the grid.
int NextRandom() { return g_hueControlRandom != nullptr ? g_hueControlRandom() : DrawStdRandom(); }

}  // namespace

uint16_t HueSwatchColour(int32_t value) {
    // Colour 16 is read in 555 form. On a 565 screen red and green move up one bit and blue stays,
    // leaving green's new low bit 0: 0x7FFF becomes 0xFFDF.
    uint16_t colour = g_hueTable[ClampHueIndex(value)].colours[16];
    if (g_use565) colour = static_cast<uint16_t>(((colour & 0xFFE0) << 1) | (colour & 0x1F));
    return colour;
}

void CHueControl::SetRandomSource(RandomSource source) { g_hueControlRandom = source; }

CHueControl::CHueControl(int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t gridKind, CGump* ownerGump,
                         int32_t backgroundArtId, bool randomise)
    : CGump(gx, gy, 0, nullptr, 1, w, h) {
    kindName = "hue control";
    kind = gridKind;
    ownerWindow = ownerGump;
    backgroundArt = backgroundArtId;
    artId = 2310;
    visible = 0;
    // Must run before the sizes below, which divide by the `rows` and `columns` it sets.
    BuildGrid();
    cellWidth = columns > 0 ? w / columns : 0;
    cellHeight = rows > 0 ? h / rows : 0;
    // Whole-pixel cells rarely fill the control, so half of the remainder goes to the left and
    // top. With w 100 and 6 columns, a cell is 16 wide, the grid 96, and `gridLeft` is 2.
    gridLeft = (w - columns * cellWidth) / 2;
    gridTop = (h - rows * cellHeight) / 2;
    gridWidth = columns * cellWidth;
    gridHeight = rows * cellHeight;
    // The first choice: a random cell, or the first one.
    if (randomise) {
        // The row is drawn before the column, so a scripted source must supply its values in that
        // order.
        selectedRow = NextRandom() % rows;
        selectedColumn = NextRandom() % columns;
        selectedHue = static_cast<uint16_t>(values[selectedRow][selectedColumn]);
    } else {
        selectedRow = 0;
        selectedColumn = 0;
        // For kind 6 the hue and the marked cell differ at first: cell (0, 0) holds 1245, while
        // 904 sits at row 5, column 1. The first `SelectAt` brings them together.
        selectedHue = kind == 6 ? kElfSkinFirstHue : static_cast<uint16_t>(values[0][0]);
    }
    // `DrawSwatches` returns without painting when there is no surface, so the surface comes
    // first.
    MakeSurface(0, w, h);
    DrawSwatches();
}

CHueControl::~CHueControl() = default;

// Lays a list out row by row: with 6 columns, entry 7 lands at row 1, column 1. `rows` and
// `columns` must be set and `count` must be at least 1, because the minimum and maximum are
// dereferenced. Entries past the last row are dropped but still count towards `smallest` and
// `largest`.
void CHueControl::FillFromList(const int32_t* list, int count) {
    smallest = *std::min_element(list, list + count);
    largest = *std::max_element(list, list + count);
    for (int i = 0; i < count && i / columns < rows; ++i) values[i / columns][i % columns] = list[i];
}

// Values run down each column, then on to the next. With 8 rows from 1101, cell (2, 3) is 1101 + 2
// + 24 = 1127. In the default 8 x 8 grid the last column starts at 1057, the limit, so all eight
// of its cells hold 1057.
void CHueControl::FillByRule(int32_t first, int32_t last) {
    smallest = first;
    largest = last;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) values[r][c] = std::min(smallest + r + c * rows, largest);
}

// Row starts sit 200, 400 and 800 above `base`. When the next doubling would pass the cap, `base`
// grows by one and the offset restarts at 100. The starts therefore run 201, 401, 801, 102, 202,
// 402, 802, 103 and so on, and each column adds 5.
void CHueControl::FillDoubling() {
    smallest = kDoublingCap;
    largest = 0;
    int32_t base = 1;
    int32_t step = 100;
    for (int r = 0; r < rows; ++r) {
        step *= 2;
        int32_t start = 0;
        if (base + step > kDoublingCap) {
            ++base;
            // The next row doubles this before using it, so the row after a restart is 200 above
            // the new `base`.
            step = 100;
            start = base + 100;
        } else {
            start = base + step;
        }
        for (int c = 0; c < columns; ++c) {
            values[r][c] = std::min(start + 5 * c, kDoublingCap);
            smallest = std::min(smallest, values[r][c]);
            largest = std::max(largest, values[r][c]);
        }
    }
}

// Each case sets the dimensions before filling, since the fill methods read them. They must stay
// above 0 for the constructor's modulo and within `kMaxRows` and `kMaxColumns`. Each fixed list
// has exactly rows x columns entries, so resize the grid and its list together.
void CHueControl::BuildGrid() {
    switch (kind) {
        case 1:
        case 2:
            rows = 8;
            columns = 6;
            FillByRule(1101, 1148);
            break;
        case 3:
        case 4:
        case 5:
            rows = 50;
            columns = 20;
            FillDoubling();
            break;
        case 6:
            rows = 8;
            columns = 4;
            FillFromList(kElfSkin, static_cast<int>(std::size(kElfSkin)));
            break;
        case 7:
            rows = 9;
            columns = 6;
            FillFromList(kElfHair, static_cast<int>(std::size(kElfHair)));
            break;
        case 8:
            rows = 7;
            columns = 4;
            FillFromList(kGargoyleSkin, static_cast<int>(std::size(kGargoyleSkin)));
            break;
        case 9:
        case 10:
            rows = 3;
            columns = 6;
            FillFromList(kGargoyleHorn, static_cast<int>(std::size(kGargoyleHorn)));
            break;
        default:
            rows = 8;
            columns = 8;
            FillByRule(1001, 1057);
            break;
    }
}

void CHueControl::DrawSwatches() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // 1. The background art under everything.
    TileArtOverSurface(backgroundArt, surface);
    // 2. One swatch per cell.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const uint16_t colour = HueSwatchColour(values[r][c]);
            const int left = gridLeft + c * cellWidth;
            const int top = gridTop + r * cellHeight;
            // Rows and columns are cut to the surface, so a cell that reaches past an edge writes
            // nothing outside the pixel buffer.
            for (int py = std::max(top, 0); py < std::min(top + cellHeight, static_cast<int>(surface.height)); ++py) {
                uint16_t* row = surface.Pixels() + static_cast<size_t>(py) * surface.width;
                std::fill(row + std::clamp(left, 0, static_cast<int>(surface.width)),
                          row + std::clamp(left + cellWidth, 0, static_cast<int>(surface.width)), colour);
            }
        }
    }
    // 3. The mark in the middle of the selected cell.
    const int markX = gridLeft + selectedColumn * cellWidth + cellWidth / 2 - 1;
    // The mark is one pixel. No erase step is needed when the choice moves, because the swatches
    // above have already covered the old one.
    const int markY = gridTop + selectedRow * cellHeight + cellHeight / 2;
    if (markX >= 0 && markY >= 0 && markX < surface.width && markY < surface.height)
        surface.At(markX, markY) = kMarkColour;
}

void CHueControl::SelectAt(int px, int py) {
    // A point in the margin picks the nearest edge cell. With `gridLeft` 2, six columns and cells
    // 16 wide, px 99 gives 97 / 16 = 6, clamped to column 5.
    const int column = cellWidth > 0 ? (px - gridLeft) / cellWidth : 0;
    const int row = cellHeight > 0 ? (py - gridTop) / cellHeight : 0;
    selectedColumn = std::clamp(column, 0, std::max(columns - 1, 0));
    selectedRow = std::clamp(row, 0, std::max(rows - 1, 0));
    selectedHue = static_cast<uint16_t>(values[selectedRow][selectedColumn]);
}

void CHueControl::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    CGump::Draw(clip);
}

// A hidden control takes no hits. The point is local to the control, and the right and bottom
// edges are outside.
bool CHueControl::HitTest(int px, int py) { return visible != 0 && px >= 0 && py >= 0 && px < width && py < height; }

void CHueControl::OnLeftDown(int px, int py) {
    SelectAt(px, py);
    // The owner may destroy this control while it hears of the choice.
    const GumpHandle self(this);
    // The owner is told while the control is still visible and the new choice is already in
    // `selectedHue`.
    if (ownerWindow != nullptr && IsValidObject(ownerWindow)) ownerWindow->OnChildKey(this);
    // Once the handle is empty no member may be touched, so hiding and repainting come after this
    // test.
    if (self.Get() == nullptr) return;
    visible = 0;
    DrawSwatches();
}

void CHueControl::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }
void CHueControl::OnRightUp(int, int) { SetMouseCaptureGump(nullptr); }

void CHueControl::OnMouseOver(int px, int py) {
    SelectAt(px, py);
    DrawSwatches();
    // Telling the owner stays last, so nothing here uses the control after the owner has reacted.
    if (ownerWindow != nullptr && IsValidObject(ownerWindow)) ownerWindow->OnChildKey(this);
}
