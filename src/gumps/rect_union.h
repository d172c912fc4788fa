// RectUnion: the pixels that overlapping rectangles cover, cut into rectangles that do not overlap, so that
// the gump pass saves and restores each pixel of the world under its windows once.
#pragma once

#include <cstddef>
#include <vector>

#include "render/gump_rect.h"

class RectUnion {
public:
    /// Appends to `out` rectangles that cover exactly the pixels of `rects` (empty ones add nothing). They
    /// are disjoint when the answer is true. The cut walks bands of rows between the rectangles' top and
    /// bottom edges; where that walk would cost more than copying the overlap twice (many small or thinly
    /// stacked rectangles) the non-empty rectangles are appended as they are, and the answer is false.
    /// The scratch space is kept between calls, so a steady frame allocates nothing. Main thread only.
    bool Cover(const std::vector<GumpRect>& rects, std::vector<GumpRect>& out);

private:
    struct Span {
        int left;
        int right;
        bool operator==(const Span&) const = default;
    };
    std::vector<int> edges_;
    std::vector<const GumpRect*> byTop_;
    std::vector<const GumpRect*> active_;
    std::vector<Span> spans_;
    std::vector<Span> lastSpans_;
};
