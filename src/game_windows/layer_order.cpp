// Equipment layer order: the base tables, the pairwise moves, the hidden-layer test and the footwear remap.
#include "game_windows/layer_order.h"

#include <algorithm>
#include <initializer_list>

#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

const uint8_t kLayerOrderTables[3][kLayerOrderLength] = {
    {20, 5, 4, 3, 24, 19, 13, 17, 8, 14, 15, 7, 23, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 9, 25},
    {20, 5, 4, 3, 24, 13, 17, 8, 14, 15, 19, 7, 23, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 9, 25},
    {20, 13, 5, 4, 3, 24, 17, 8, 14, 15, 19, 7, 23, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 9, 25},
};

namespace {

constexpr int32_t kRaceThree = 3;

/// Robes and the like that leave some hoods and the torso alone.
constexpr uint16_t kOpenRobes[] = {39301, 39302, 41674, 41675, 42002};

bool OneOf(int32_t value, std::initializer_list<int32_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}
bool Between(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }
bool IsOpenRobe(uint16_t graphic) {
    return std::find(std::begin(kOpenRobes), std::end(kOpenRobes), graphic) != std::end(kOpenRobes);
}

/// Boots drawn over the lower garment.
bool IsHighBoots(int32_t animation) { return OneOf(animation, {491, 506, 512}); }
/// Robes that leave the layers under them drawn.
bool IsLayeredRobe(int32_t animation) { return Between(animation, 1256, 1259) || Between(animation, 1506, 1509); }

/// Object property lists: character-list flag 0x20, or a directly configured server.
bool PropertyListsEnabled() { return IsFeature5Enabled() || IsDirectServerMode(); }

int PositionOf(const uint8_t order[kLayerOrderLength], int32_t layer) {
    for (int i = 0; i < kLayerOrderLength; ++i)
        if (order[i] == layer) return i;
    return -1;
}

/// Takes the entry at `from` out and puts it at `to` (an index of the order after the removal).
void MoveEntry(uint8_t order[kLayerOrderLength], int from, int to) {
    const uint8_t moved = order[from];
    if (from < to) {
        std::copy(order + from + 1, order + to + 1, order + from);
    } else {
        std::copy_backward(order + to, order + from, order + from + 1);
    }
    order[to] = moved;
}

bool HiddenLikeLayer6(const uint16_t graphics[kLayerGraphicsCount], int32_t race) {
    const int32_t robe = graphics[22];
    if (OneOf(robe, {8270, 8271, 12217, 12659}) || Between(robe, 9859, 9863)) return true;
    return (OneOf(robe, {19357, 30742}) || Between(robe, 41131, 41135)) && race != kRaceThree;
}

}  // namespace

bool IsLayerHiddenOnMobile(int32_t layer, const CMobile& wearer) {
    uint16_t graphics[kLayerGraphicsCount] = {};
    for (int l = 0; l < kLayerGraphicsCount; ++l) {
        const CItem* item = wearer.GetEquipment(l);
        graphics[l] = item != nullptr ? item->graphic : 0;
    }
    return IsLayerHiddenByOthers(layer, graphics, wearer.race);
}

int32_t GetTileAnimation(uint16_t graphic) { return graphic == 0 ? 0 : GetStaticTileRecord(graphic).animation; }

void MoveLayerAfter(uint8_t order[kLayerOrderLength], int32_t a, int32_t b) {
    const int from = PositionOf(order, a);
    const int anchor = PositionOf(order, b);
    if (from < 0 || anchor < 0 || from == anchor) return;
    // After taking a out, b's index drops by one when a came before it.
    MoveEntry(order, from, from < anchor ? anchor : anchor + 1);
}

void MoveLayerAcross(uint8_t order[kLayerOrderLength], int32_t a, int32_t b) {
    const int from = PositionOf(order, a);
    const int anchor = PositionOf(order, b);
    if (from < 0 || anchor < 0 || from == anchor) return;
    // b earlier: a takes b's index and b moves up; b later: b moves down and a takes its old index.
    MoveEntry(order, from, anchor);
}

void ComputeLayerOrder(uint8_t order[kLayerOrderLength], const uint16_t graphics[kLayerGraphicsCount]) {
    const auto animation = [&](int layer) { return GetTileAnimation(graphics[layer]); };
    // 1.-3. The base table.
    int table = 0;
    if (OneOf(animation(19), {528, 947, 975, 989})) table = 1;
    const int32_t hood = animation(13);
    if (hood == 538) {
        table = 1;
    } else if (Between(hood, 921, 925) && PropertyListsEnabled()) {
        table = 2;
    }
    std::copy(kLayerOrderTables[table], kLayerOrderTables[table] + kLayerOrderLength, order);
    // 4. A shirt over a lower garment of animation 920.
    const int32_t lower = animation(4);
    if (graphics[5] != 0 && lower == 920) MoveLayerAcross(order, 4, 5);
    // 5. The lower garment against the footwear.
    if (IsHighBoots(lower)) {
        const int pants = PositionOf(order, 4);
        const int shoes = PositionOf(order, 3);
        if (pants >= 0 && shoes >= 0 && pants < shoes) std::swap(order[pants], order[shoes]);
    } else if ((lower == 1299 || lower == 1300 || lower == 996) && graphics[3] != 0) {
        MoveLayerAcross(order, 4, 3);
    }
    // 6. An apron of animation 568, and a layered robe over it.
    if (animation(17) == 568) {
        MoveLayerAfter(order, 17, 12);
        if (graphics[22] != 0 && IsLayeredRobe(animation(22))) MoveLayerAcross(order, 22, 10);
    }
    // 7. Some cloaks over the robe.
    if (OneOf(animation(20), {896, 1523})) MoveLayerAfter(order, 20, 22);
    // 8. The torso layer against the neck and the robe.
    const int32_t torso = animation(6);
    if (OneOf(torso, {425, 513})) {
        if (OneOf(animation(10), {456, 471, 472})) MoveLayerAfter(order, 10, 6);
    } else if (OneOf(torso, {1513, 1514})) {
        const int32_t robe = animation(22);
        if (graphics[22] != 0 && Between(robe, 1506, 1509)) MoveLayerAcross(order, 6, 22);
    }
}

bool IsLayerHiddenByOthers(int32_t layer, const uint16_t graphics[kLayerGraphicsCount], int32_t race) {
    const auto animation = [&](int l) { return GetTileAnimation(graphics[l]); };
    const uint16_t robe = graphics[22];
    switch (layer) {
        case 3:
            return animation(22) == 1284 || OneOf(animation(4), {1299, 1300}) || graphics[24] != 0 ||
                   graphics[4] == 5137;
        case 4: {
            if (graphics[24] != 0 || animation(22) == 1284) return true;
            if (!IsHighBoots(animation(4))) return false;
            const int32_t over = animation(23);
            const int32_t robeAnimation = animation(22);
            return (graphics[23] != 0 && over != 455 && over != 484) ||
                   (robe != 0 && robeAnimation != 553 && !IsLayeredRobe(robeAnimation));
        }
        case 10: {
            const int32_t robeAnimation = animation(22);
            return robe != 0 && !IsLayeredRobe(robeAnimation) && robeAnimation != 1522 && robeAnimation != 1525 &&
                   animation(10) == 1516;
        }
        case 11:
            if (graphics[6] == 42027 || graphics[6] == 42028) return true;
            return HiddenLikeLayer6(graphics, race);
        case 6:
            return HiddenLikeLayer6(graphics, race);
        case 13:
            if (robe != 0 && !IsOpenRobe(robe)) return true;
            return !OneOf(graphics[17], {0, 5441, 5442}) && OneOf(graphics[13], {30762, 30763});
        case 17:
            return robe != 0 && animation(17) == 568 && !IsOpenRobe(robe);
        case 19:
            return robe != 0 && !IsOpenRobe(robe);
        case 23:
            return OneOf(animation(23), {455, 484}) && IsHighBoots(animation(4));
        default:
            return false;
    }
}

void RemapLayerGumpByGraphics(int32_t* gump, int32_t layer, const uint16_t graphics[kLayerGraphicsCount]) {
    if (gump == nullptr || layer != 4 || GetTileAnimation(graphics[3]) != 476) return;
    static constexpr int32_t kRemap[][2] = {{50423, 59992}, {50487, 59991}, {50488, 59990}, {50489, 59989},
                                            {50552, 59988}, {60423, 59998}, {60487, 59997}, {60488, 59996},
                                            {60489, 59995}, {60552, 59994}};
    for (const auto& [from, to] : kRemap) {
        if (*gump == from) {
            *gump = to;
            return;
        }
    }
}
