// Helpers shared by the surface blitters and the gump-art drawers.
#pragma once

#include <algorithm>

#include "render/text/surface.h"

namespace SurfaceInternal {

/// The source rows and columns whose pixels land inside a window of the drawn (turned) image.
struct SourceRange {
    int firstRow, lastRow;        // inclusive
    int firstColumn, lastColumn;  // inclusive
};

/// For a W x H source and a non-empty window of its drawn image in an orientation 1-3.
inline SourceRange TurnedSourceRange(int orientation, int width, int height, const BlitWindow& window) {
    const int c0 = window.firstColumn, c1 = window.endColumn - 1;
    const int r0 = window.firstRow, r1 = window.lastRow;
    switch (orientation) {
        case 1: return {c0, c1, width - 1 - r1, width - 1 - r0};
        case 2: return {height - 1 - r1, height - 1 - r0, width - 1 - c1, width - 1 - c0};
        default: return {height - 1 - c1, height - 1 - c0, r0, r1};  // 3
    }
}

/// Walks the source pixels of a turned image that land inside the window. For each source row r of the
/// range, `rowOf(r, firstColumn, endColumn)` gives the pixels of columns [firstColumn, endColumn) of that
/// row (a pointer to the first of them); then `plot(drawnRow, drawnColumn, pixel pointer)` is called for
/// each of them.
template <typename RowOf, typename Plot>
void ForEachTurnedPixel(int orientation, int width, int height, const BlitWindow& window, RowOf rowOf,
                        Plot plot) {
    const SourceRange range = TurnedSourceRange(orientation, width, height, window);
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        const uint16_t* pixels = rowOf(r, range.firstColumn, range.lastColumn + 1);
        if (pixels == nullptr) continue;
        for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
            const TurnedPoint point = TurnPoint(orientation, r, c, width, height);
            plot(point.row, point.column, pixels + (c - range.firstColumn));
        }
    }
}

}  // namespace SurfaceInternal
