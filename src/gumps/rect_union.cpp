// RectUnion: the union of rectangles as disjoint rectangles, band by band.
#include "gumps/rect_union.h"

#include <algorithm>
#include <cstdint>

namespace {

// What one rectangle's visit of one band costs, in pixels copied: the cut is taken only where the walk's
// visits cost less than the pixels saved and restored.
constexpr int64_t kVisitCostPixels = 32;

}  // namespace

bool RectUnion::Cover(const std::vector<GumpRect>& rects, std::vector<GumpRect>& out) {
    // 1. The non-empty rectangles by their top, and every row where one starts or ends: between two such
    // rows each band is covered by the same rectangles throughout.
    byTop_.clear();
    edges_.clear();
    int64_t area = 0;
    for (const GumpRect& r : rects) {
        if (r.IsEmpty()) continue;
        byTop_.push_back(&r);
        edges_.push_back(r.top);
        edges_.push_back(r.bottom);
        area += (int64_t{r.right} - r.left) * (int64_t{r.bottom} - r.top);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    // 2. Each rectangle is visited once in every band it spans; a walk dearer than the pixels keeps them.
    int64_t visits = 0;
    for (const GumpRect* r : byTop_) {
        const auto top = std::lower_bound(edges_.begin(), edges_.end(), r->top);
        const auto bottom = std::lower_bound(top, edges_.end(), r->bottom);
        visits += bottom - top;
    }
    if (visits * kVisitCostPixels > area) {
        for (const GumpRect* r : byTop_) out.push_back(*r);
        return false;
    }
    std::stable_sort(byTop_.begin(), byTop_.end(), [](const GumpRect* a, const GumpRect* b) { return a->top < b->top; });
    // 3. Band by band: the rectangles that cover it, their columns merged into spans. A band cut like the
    // one above it lengthens that band's rectangles instead of starting new ones.
    active_.clear();
    lastSpans_.clear();
    size_t opened = out.size();
    size_t nextByTop = 0;
    for (size_t band = 0; band + 1 < edges_.size(); ++band) {
        const int top = edges_[band];
        const int bottom = edges_[band + 1];
        active_.erase(std::remove_if(active_.begin(), active_.end(), [top](const GumpRect* r) { return r->bottom <= top; }),
                      active_.end());
        for (; nextByTop < byTop_.size() && byTop_[nextByTop]->top <= top; ++nextByTop)
            active_.push_back(byTop_[nextByTop]);
        spans_.clear();
        for (const GumpRect* r : active_) spans_.push_back(Span{r->left, r->right});
        std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        size_t merged = 0;
        for (size_t i = 0; i < spans_.size(); ++i) {
            if (merged > 0 && spans_[i].left <= spans_[merged - 1].right) {
                spans_[merged - 1].right = std::max(spans_[merged - 1].right, spans_[i].right);
            } else {
                spans_[merged++] = spans_[i];
            }
        }
        spans_.resize(merged);
        if (!spans_.empty() && spans_ == lastSpans_) {
            for (size_t i = opened; i < out.size(); ++i) out[i].bottom = bottom;
            continue;
        }
        opened = out.size();
        for (const Span& s : spans_) out.push_back(GumpRect{s.left, top, s.right, bottom});
        lastSpans_.swap(spans_);
    }
    return true;
}
