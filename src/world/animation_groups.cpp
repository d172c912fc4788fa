// Animation group selection: default actions by body type and state, action remaps, flag rules, layouts.
#include "world/animation_groups.h"

#include <array>
#include <random>

#include "assets/legacy/body_types.h"
#include "assets/legacy/data_files.h"
#include "net/body_conversion.h"
#include "net/feature_flags.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace {

/// Where a body's groups start and how many each body holds.
enum class Layout { Monster, Animal, Human };

constexpr int32_t kDefaultCycle = 10;
constexpr int32_t kActionCount = 35;
constexpr int32_t kNoSourceType = -1;
constexpr int32_t kHandLayer1 = 1;
constexpr int32_t kHandLayer2 = 2;

AnimationRandomSource g_random = nullptr;

uint32_t NextRandom() {
    if (g_random != nullptr) return g_random();
    static std::minstd_rand engine(0x5EED);
    return static_cast<uint32_t>(engine());
}

int64_t FirstGroup(Layout layout, int64_t b) {
    switch (layout) {
        case Layout::Monster:
            return b * 110;
        case Layout::Animal:
            return 22000 + (b - 200) * 65;
        case Layout::Human:
            return 35000 + (b - 400) * 175;
    }
    return 0;
}

/// The body in its file set: the first set k (1-4) in use whose conversion gives a number, else set 0.
int64_t ConvertBody(int32_t body, uint8_t& fileSet) {
    fileSet = 0;
    if (body < 0 || body >= 2048) return body;
    for (int k = 1; k <= 4; ++k) {
        if (!IsAnimationSetAvailable(k)) continue;
        const int32_t converted = BodyConvTable[static_cast<size_t>(body)][static_cast<size_t>(k - 1)];
        if (converted == -1) continue;
        fileSet = static_cast<uint8_t>(k);
        return converted;
    }
    return body;
}

/// The tile data animation of a worn item.
int32_t ItemAnimation(const CItem* item) { return item != nullptr ? item->GetAnimId() : 0; }

bool InW1(int32_t animation) {
    switch (animation) {
        case 611:
        case 612:
        case 613:
        case 614:
        case 615:
        case 616:
        case 617:
        case 621:
        case 624:
        case 626:
        case 628:
        case 634:
        case 636:
        case 639:
        case 641:
        case 646:
        case 648:
        case 649:
        case 651:
            return true;
        default:
            return false;
    }
}

bool InW2(int32_t animation) {
    return (animation >= 576 && animation <= 582) || animation == 992 || animation == 993;
}

/// The state of the mobile the default actions read.
struct MobileState {
    bool standing = false;
    bool warMode = false;
    bool ghost = false;
    bool flying = false;
    bool humanMounted = false;   // a HUMAN body with a mount item and its mounted flag
    bool mountItemOnly = false;  // a mount item while the mounted flag is clear
    const CItem* layer1 = nullptr;
    const CItem* layer2 = nullptr;
    bool light = false;  // the held item (layer 2, of the body being drawn) gives light
};

MobileState ReadState(const CMobile* mobile, int32_t body) {
    MobileState state;
    if (mobile == nullptr) return state;
    state.standing = mobile->standing != 0;
    state.warMode = mobile->warMode != 0;
    state.ghost = mobile->IsGhost();
    state.flying = mobile->IsFlying();
    const bool hasMount = mobile->HasMountItem();
    state.humanMounted =
        GetMobileTypeTable().GetType(mobile->graphic) == kMobHuman && hasMount && mobile->mounted != 0;
    state.mountItemOnly = hasMount && mobile->mounted == 0;
    state.layer1 = mobile->GetEquipment(kHandLayer1);
    state.layer2 = mobile->GetEquipment(kHandLayer2);
    state.light = state.layer2 != nullptr && ItemAnimation(state.layer2) == body &&
                  (state.layer2->GetTileFlags() & kTileFlagLightSource) != 0;
    return state;
}

/// The default action and its cycle of a human-layout body.
void DefaultHumanAction(const MobileState& s, bool moving, int32_t& action, int32_t& cycle) {
    if (s.standing) {
        cycle = 1;
        if (s.humanMounted) {
            action = s.light ? 28 : 25;
            if (s.light) cycle = 7;
        } else if (!s.warMode || s.ghost) {
            action = s.light ? 0 : 4;
            if (s.light) cycle = kDefaultCycle;
        } else if (s.light) {
            action = 2;
        } else {
            action = InW1(ItemAnimation(s.layer1)) || InW1(ItemAnimation(s.layer2)) ? 8 : 7;
        }
        return;
    }
    const bool armed = s.layer2 != nullptr && !InW2(ItemAnimation(s.layer2));
    if (s.humanMounted) {
        action = moving ? 24 : 23;
        cycle = 5;
    } else if (s.mountItemOnly) {
        action = 4;
        cycle = 1;
    } else if (moving) {
        action = armed ? 3 : 2;
    } else if (!s.warMode || s.ghost) {
        action = armed ? 1 : 0;
    } else {
        action = 15;
    }
}

/// An action by number in a remap table; actions past its end (or below 0) take `otherwise`.
template <size_t N>
int32_t RemapAction(const std::array<int8_t, N>& table, int32_t s, int32_t otherwise) {
    return s >= 0 && s < static_cast<int32_t>(N) ? table[static_cast<size_t>(s)] : otherwise;
}

// The actions 0, 1, 2, ... of a monster's frames as a human, a land animal and a sea monster show them,
// and an animal's as a monster shows them.
constexpr std::array<int8_t, 22> kMonsterAsHuman = {0, 4,  21, 22, 9,  11, 13, 18, 19, 9, 20,
                                                    4, 16, 17, 16, 30, 30, 5,  6,  1,  4, 20};
constexpr std::array<int8_t, 22> kMonsterAsAnimal = {0, 2, 8, 12, 5, 6, 5, 5,  5, 5, 7,
                                                     3, 5, 5, 5,  2, 2, 9, 10, 1, 2, 7};
constexpr std::array<int8_t, 22> kMonsterAsSeaMonster = {0, 2, 8, 8, 5, 6, 5, 5, 5, 5, 7,
                                                         2, 5, 5, 5, 2, 2, 3, 4, 1, 2, 7};
constexpr std::array<int8_t, 13> kAnimalAsMonster = {0, 19, 1, 11, 1, 4, 5, 10, 2, 17, 18, 10, 3};

/// The action of a body drawn with the frames of another type.
int32_t RemapSourceType(int32_t source, int32_t current, int32_t s) {
    if (source == kMobMonster && current == kMobHuman) return RemapAction(kMonsterAsHuman, s, 4);
    if (source == kMobMonster && current == kMobAnimal) return RemapAction(kMonsterAsAnimal, s, 2);
    if (source == kMobMonster && current == kMobSeaMonster) return RemapAction(kMonsterAsSeaMonster, s, 2);
    if (source == kMobAnimal && current == kMobMonster) return RemapAction(kAnimalAsMonster, s, 1);
    return s;
}

/// The first flag rule the body has, after 0x80's.
int32_t ApplyFlagRules(const CMobTypeTable& types, int32_t body, int32_t s) {
    if (types.HasFlag80(body) && s == 4) s = 5;
    if (types.HasFlag200(body)) {
        if (s >= 7 && s <= 16) return 4;
        if (s == 19) return 0;
        return s > 19 ? 1 : s;
    }
    if (types.HasFlag100(body)) {
        if (s == 10 || s == 15 || s == 16) return 1;
        return s == 11 ? 17 : s;
    }
    if (types.HasFlag1(body)) return s == 21 ? 10 : s;
    if (types.HasFlag400(body)) {
        static constexpr int32_t kMap[22] = {0, 4,  21, 22, 9,  11, 13, 18, 19, 9, 20,
                                             3, 16, 17, 16, 30, 30, 5,  6,  1,  4, 20};
        if (s < 0) return s;
        return s > 21 ? 4 : kMap[s];
    }
    return s;
}

/// The group action of bodies that borrow another type's groups.
int32_t GroupAction(const CMobTypeTable& types, int32_t body, int32_t s) {
    if (types.HasFlag20(body)) {
        static constexpr int32_t kMap[13] = {0, 19, 1, 1, 1, -1, -1, 1, 2, 17, -2, 1, 3};
        if (s < 0) return s;
        if (s > 12) return 1;
        if (kMap[s] == -1) return types.HasFlag2(body) ? 4 : ((NextRandom() & 1) != 0 ? 5 : 6);
        if (kMap[s] == -2) return types.HasFlag2(body) ? 17 : 18;
        return kMap[s];
    }
    if (types.HasFlag40(body)) {
        static constexpr int32_t kMap[22] = {0, 2, 8, 12, 5, 6, 5, 5,  5, 5, 7,
                                             3, 5, 5, 5,  2, 2, 9, 10, 1, 2, 7};
        if (s < 0) return s;
        return s > 21 ? 2 : kMap[s];
    }
    return s;
}

}  // namespace

int32_t DirectionColumn(int32_t direction) {
    static constexpr int32_t kColumns[8] = {3, 2, 1, 0, 1, 2, 3, 4};
    return kColumns[direction & 7];
}

bool IsMirroredDirection(int32_t direction) { return (direction & 7) <= 2; }

void SetAnimationRandomSource(AnimationRandomSource source) { g_random = source; }

AnimationChoice SelectAnimationGroup(int32_t body, int32_t direction, uint32_t frameCounter, int32_t frame,
                                     int32_t& action, int32_t actionOffset, bool moving,
                                     const CMobile* mobile) {
    AnimationChoice choice;
    // 1. Body 0 has no animation; the first file set is chosen.
    if (body == 0) {
        SelectArtFileSetOnce(0);
        return choice;
    }
    const CMobTypeTable& types = GetMobileTypeTable();
    const int32_t column = DirectionColumn(direction);
    // 2. A drawn alias of another type keeps the source type, which remaps the action below.
    int32_t sourceType = kNoSourceType;
    int32_t alias = body;
    if (LookupDrawBodyAlias(body, &alias, nullptr)) {
        if (types.GetType(alias) != types.GetType(body)) sourceType = types.GetType(body);
        body = alias;
    }
    // 3. The body within its file set.
    const int64_t b = ConvertBody(body, choice.fileSet);
    SelectArtFileSetOnce(choice.fileSet);

    // 4. The layout, and for frame -1 the default action of the state.
    const int32_t type = types.GetType(body);
    const MobileState state = ReadState(mobile, body);
    Layout layout = Layout::Human;
    int32_t defaultAction = 0;
    int32_t cycle = kDefaultCycle;
    const auto asAnimal = [&] {
        layout = Layout::Animal;
        if (state.standing) {
            defaultAction = 2;
            cycle = 1;
        } else {
            defaultAction = moving ? 1 : 0;
            cycle = 5;
        }
    };
    if (type == kMobSeaMonster) {
        layout = Layout::Monster;
        if (state.standing) {
            defaultAction = 2;
            cycle = 1;
        } else {
            defaultAction = moving ? 1 : 0;
        }
    } else if (type == kMobAnimal && !types.HasFlag20(body)) {
        asAnimal();
    } else if (type == kMobMonster || type == kMobAnimal) {
        if (types.HasFlag400(body)) {
            layout = Layout::Human;
        } else if (types.HasFlag40(body)) {
            asAnimal();
        } else {
            layout = Layout::Monster;
            if (state.flying) {
                defaultAction = 19;
            } else if (state.standing) {
                defaultAction = types.HasFlag4(body) ? 8 : 1;
                cycle = types.HasFlag4(body) ? 6 : 1;
            } else if (moving) {
                defaultAction = types.HasFlag8(body) ? 19 : 0;
            }
        }
    } else {
        DefaultHumanAction(state, moving, defaultAction, cycle);
    }
    const int64_t first = FirstGroup(layout, b);

    if (frame == -1) {
        const int32_t previous = action;
        choice.frameIndex =
            cycle <= 1 ? 0 : static_cast<int32_t>(frameCounter % static_cast<uint32_t>(cycle));
        action = defaultAction;
        choice.group = first + int64_t{defaultAction} * 5 + column;
        choice.baseGroup = (int64_t{previous} + actionOffset) * 5 + column;
        return choice;
    }

    // 5. The action with its offset; action 12 without the flag-1000 rule becomes the type's own.
    int32_t s = static_cast<int32_t>(static_cast<int64_t>(action) + actionOffset);
    if (s == 12 && !types.CheckFlag1000Rule(body))
        s = type == kMobMonster ? 4 : (type == kMobSeaMonster || type == kMobAnimal) ? 5 : 16;
    // 6. The type's action alias, and each type's highest action.
    const int32_t tableType = type >= kMobHuman ? kMobHuman : type;
    int32_t aliased = s;
    if (LookupActionAlias(tableType, s, &aliased)) {
        s = aliased;
        sourceType = kNoSourceType;
    }
    if (type == kMobMonster && s > 21) s = 1;
    if (type == kMobSeaMonster && s > 8) s = 2;
    if (type == kMobAnimal && s > 12) s = 2;
    // 7. An aliased body's action, remapped from its source type.
    if (sourceType != kNoSourceType) {
        s = RemapSourceType(sourceType, type, s);
        action = s;
    }
    // 8.-9. The body's flag rules, then its group of the action.
    s = ApplyFlagRules(types, body, s);
    int32_t h = GroupAction(types, body, s);
    // 10. An action out of range shows action 0 from its first frame.
    h &= 0x7F;
    choice.frameIndex = frame;
    if (h >= kActionCount) {
        h = 0;
        choice.frameIndex = 0;
    }
    choice.group = first + int64_t{h} * 5 + column;
    choice.baseGroup = int64_t{h} * 5 + column;
    return choice;
}

AnimationChoice SelectCorpseAnimationGroup(int32_t body, int32_t direction) {
    AnimationChoice choice;
    const CMobTypeTable& types = GetMobileTypeTable();
    int32_t alias = body;
    if (LookupCorpseAlias(body, &alias, nullptr)) body = alias;
    const int64_t b = ConvertBody(body, choice.fileSet);
    SelectArtFileSetOnce(choice.fileSet);
    const int32_t column = DirectionColumn(direction);
    const int64_t r = (direction & 0x80) != 0 ? 1 : 0;
    choice.frameIndex = 5;
    const int32_t type = types.GetType(body);
    const auto asAnimal = [&] { choice.group = FirstGroup(Layout::Animal, b) + (8 + 4 * r) * 5 + column; };
    const auto asHuman = [&] { choice.group = FirstGroup(Layout::Human, b) + (21 + r) * 5 + column; };
    if (type == kMobSeaMonster) {
        choice.group = FirstGroup(Layout::Monster, b) + 8 * 5 + column;
    } else if (type == kMobAnimal && !types.HasFlag20(body)) {
        asAnimal();
    } else if (type == kMobMonster || type == kMobAnimal) {
        if (types.HasFlag40(body)) {
            asAnimal();
        } else if (types.HasFlag400(body)) {
            asHuman();
        } else {
            choice.group = FirstGroup(Layout::Monster, b) + (2 + r) * 5 + column;
            choice.frameIndex = 3;
        }
    } else {
        asHuman();
    }
    return choice;
}
