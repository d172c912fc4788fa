// The fourteen backpack searches and their orders of preference.
#include "gumps/backpack_finders.h"

#include <array>
#include <cstddef>

#include "world/container.h"
#include "world/player.h"
#include "world/property_cache.h"

namespace {

constexpr int32_t kBackpackLayer = 21;

/// One kind: the title numbers that end the walk at their first object, and the lesser numbers in order of
/// preference, of which the last object met counts. A kind with a graphic matches that graphic instead.
struct KindSearch {
    std::array<uint32_t, 7> preferred{};
    std::array<uint32_t, 2> lesser{};
    uint16_t graphic = 0;
};

// Kinds 1-14 in order; unused entries are 0, which no title has.
constexpr std::array<KindSearch, 14> kKinds = {{
    {{1041330}, {1041329, 1041328}},
    {{1041317}, {1041316, 1041315}},
    {{1041327}, {1041326}},
    {{1041321}, {1041320}},
    {{1041319}, {1041318}},
    {{1041333}, {1041332, 1041331}},
    {{1072098}, {1072095}},
    {{1032248}, {}},
    {{1062926}, {}},
    {{1053122}, {}},
    {{1015093, 1022473, 1022474, 1023709, 1027808, 1027809, 1044309}, {}},
    {{}, {}, 10248},
    {{1095376}, {}},
    {{1095377}, {}},
}};

template <size_t N>
bool Holds(const std::array<uint32_t, N>& numbers, uint32_t title) {
    if (title == 0) return false;
    for (uint32_t number : numbers)
        if (number == title) return true;
    return false;
}

const CContainer* PlayerBackpack() {
    if (g_player == nullptr) return nullptr;
    const CItem* pack = g_player->GetEquipment(kBackpackLayer);
    return pack != nullptr && pack->IsContainer() ? static_cast<const CContainer*>(pack) : nullptr;
}

}  // namespace

CObj* FindBackpackItemOfKind(int32_t kind) {
    if (kind < kFirstBackpackItemKind || kind > kLastBackpackItemKind) return nullptr;
    const KindSearch& search = kKinds[static_cast<size_t>(kind - kFirstBackpackItemKind)];
    const CContainer* pack = PlayerBackpack();
    if (pack == nullptr) return nullptr;

    std::array<CObj*, 2> lastLesser{};
    for (CObj* object = pack->firstContent; object != nullptr; object = object->groundNext) {
        if (search.graphic != 0) {
            if (object->graphic == search.graphic) return object;
            continue;
        }
        // Only items have a serial and so a property list.
        if (!object->IsDynamic()) continue;
        const uint32_t title = GetObjectTitleCliloc(static_cast<CItem*>(object)->serial);
        if (Holds(search.preferred, title)) return object;
        for (size_t i = 0; i < search.lesser.size(); ++i)
            if (search.lesser[i] != 0 && search.lesser[i] == title) lastLesser[i] = object;
    }
    for (CObj* object : lastLesser)
        if (object != nullptr) return object;
    return nullptr;
}
