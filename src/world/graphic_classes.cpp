// Fixed classes of graphics: gore, blood and the short blood list, by graphic and for objects.
#include "world/graphic_classes.h"

#include "world/world_object.h"

namespace {

// Sorts graphic numbers into fixed classes by looking them up in small constant tables of ranges,
// with both ends included. The functions by number do the lookup, and the CObj methods pass them
// the object's TileGraphic.
struct GraphicRange {
    int32_t first;
    int32_t last;
};

// N comes from the array itself, so a table can gain a row without a count to update. Rows may
// stand in any order.
template <size_t N>
bool InRanges(const GraphicRange (&ranges)[N], int32_t graphic) {
    for (const GraphicRange& range : ranges)
        if (graphic >= range.first && graphic <= range.last) return true;
    return false;
}

constexpr GraphicRange kGore[] = {{6941, 6942}, {7389, 7408}, {7583, 7588}, {7597, 7602}};
// Shares no number with kGore: 7388 and 7409 are here, 7389 to 7408 there.
constexpr GraphicRange kBlood[] = {{3616, 3616}, {3618, 3619}, {4379, 4385}, {4622, 4630}, {4650, 4656},
                                   {4677, 4685}, {4702, 4705}, {4719, 4722}, {4728, 4731}, {5701, 5701},
                                   {6270, 6273}, {7367, 7388}, {7409, 7442}, {7570, 7582}};
// Lies wholly within kBlood, so an addition here belongs there too; 7570 is only in kBlood, 7575
// in both.
constexpr GraphicRange kShortBlood[] = {{3616, 3616}, {3618, 3619}, {4379, 4385}, {4622, 4630}, {4677, 4685},
                                        {4702, 4705}, {4719, 4722}, {4728, 4731}, {7575, 7582}};

}  // namespace

bool IsGoreGraphicNumber(int32_t graphic) { return InRanges(kGore, graphic); }
bool IsCoinGraphic(int32_t graphic) { return graphic == 654 || graphic == 3821 || graphic == 3824; }
bool IsListedGraphicNumber(int32_t graphic) { return InRanges(kBlood, graphic); }
bool IsShortListedGraphic(int32_t graphic) { return InRanges(kShortBlood, graphic); }

bool CObj::IsGoreGraphic() const { return IsGoreGraphicNumber(TileGraphic()); }
bool CObj::IsListedGraphic() const { return IsListedGraphicNumber(TileGraphic()); }
