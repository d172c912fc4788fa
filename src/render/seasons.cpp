// Seasons: the season state and the land and static substitution tables.
#include "render/seasons.h"
#include "render/render_boundary.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Bounds both the allocation and the lookup, so the two must stay in step. It lies below the
// 16-bit maximum: ids 65500 to 65535 have no entry and must be turned away before indexing.
constexpr uint32_t kLandTableSize = 65500;

// Program: the current season.
int32_t g_season = 1;

// The land tables of seasons 0-3, built on first use.
std::unique_ptr<uint16_t[]> g_landTables[4];

// Reads 0 while there is no player, which puts the caller west of the season 4 limit.
int32_t PlayerX() { return GetRenderBoundary().playerX(); }

// `from` only refers to its array and does not own it, so an entry must not be kept beyond the
// braced list that made it.
struct Substitution {
    std::initializer_list<uint32_t> from;
    uint32_t to;
};

// Fills all four tables in one go, because the lookup tests only table 0 to learn whether they
// exist. Each starts as the identity, and only table 3 is then changed, so seasons 0 to 2 return
// every land id as it came.
void BuildSeasonLandTables() {
    for (auto& table : g_landTables) {
        table = std::make_unique<uint16_t[]>(kLandTableSize);
        for (uint32_t id = 0; id < kLandTableSize; ++id)
            table[id] = static_cast<uint16_t>(id);
    }
    const Substitution winterLand[] = {
        {{196, 248, 1521, 1529}, 282},
        {{197, 249, 1522, 1530, 1533, 1536}, 283},
        {{198, 250, 1523, 1531, 1534, 1537, 1539}, 284},
        {{199, 251, 1524, 1532, 1535, 1538, 1540}, 285},
        {{206}, 1472},
    };
    for (const Substitution& s : winterLand)
        for (uint32_t id : s.from)
            g_landTables[3][id] = static_cast<uint16_t>(s.to);
    // A run of six ids keeps its order: 804 becomes 913, 806 becomes 915 and 809 becomes 918.
    for (uint32_t i = 0; i < 6; ++i)
        g_landTables[3][804 + i] = static_cast<uint16_t>(913 + i);
}

// Scans in list order and the first match wins. The result is not looked up again, so replacements
// never chain.
uint32_t Lookup(std::initializer_list<Substitution> list, uint32_t graphic) {
    for (const Substitution& s : list)
        for (uint32_t id : s.from)
            if (id == graphic) return s.to;
    return graphic;
}

bool InRange(uint32_t graphic, uint32_t first, uint32_t last) { return graphic >= first && graphic <= last; }

uint32_t SpringStatic(uint32_t g) {
    return Lookup({{{3239}, 3204},
                   {{3244}, 3142},
                   {{3245}, 3144},
                   {{3246, 3253}, 3146},
                   {{3247}, 3150},
                   {{3248}, 3149},
                   {{3254, 3341, 3348}, 3371},
                   {{3340}, 3369},
                   {{3342}, 3262},
                   {{3343}, 3263},
                   {{3344}, 3264},
                   {{3345}, 3207},
                   {{3346}, 3128},
                   {{3347}, 3375}},
                  g);
}

uint32_t FallStatic(uint32_t g) {
    if (InRange(g, 3211, 3214)) return 3270;
    return Lookup({{{3204, 3248}, 6946}, {{3230, 3305}, 3391}, {{3239}, 3144}, {{3244}, 6943}, {{3245}, 6944},
                   {{3246}, 6945},       {{3247}, 3341},       {{3253}, 3344}, {{3254}, 3371}, {{3271}, 3150},
                   {{3278}, 3279},       {{3281}, 3282},       {{3284}, 3285}, {{3291}, 3292}, {{3294}, 3295},
                   {{3297}, 3298},       {{3300}, 3301},       {{3303}, 3304}, {{3306}, 3392}, {{3477}, 3479},
                   {{3481}, 3483}},
                  g);
}

uint32_t DesolationStatic(uint32_t g) {
    // The ranges include both ends and are tested before the list, so a list entry for an id
    // inside one, such as 3250, would never be reached.
    if (InRange(g, 3231, 3236) || InRange(g, 3248, 3252) || InRange(g, 3340, 3342)) return 7086;
    if (InRange(g, 3257, 3262)) return 7053;
    return Lookup({{{3127, 3128, 3143, 3146, 3147, 3149, 3212, 3213, 3219, 3220,
                     3224, 3255, 3269, 3344, 3346, 3347, 3352, 3353, 3373, 3375},
                    7086},
                   {{3141, 3144, 3150, 3205, 3239, 3246, 3247, 3253, 3349, 3369}, 7068},
                   {{3142, 3145, 3254}, 7069},
                   {{3148}, 6934},
                   {{3204, 3211}, 7044},
                   {{3214, 3225, 3244, 3350}, 7053},
                   {{3230}, 4482},
                   {{3245}, 6881},
                   {{3256}, 7402},
                   {{3271}, 6925},
                   {{3305}, 3799},
                   {{3306}, 3391},
                   {{3343}, 6940},
                   {{3345, 3348, 3351}, 4651},
                   {{3371}, 6933},
                   {{7038}, 7732}},
                  g);
}

}  // namespace

int32_t GetSeason() { return g_season; }

void SetSeason(int32_t season) {
    if (season >= 0 && season < kSeasonCount) g_season = season;
}

// The player's position is read only in season 4. At x 6143 the answer is 4, at 6144 it is 1.
int32_t GetEffectiveSeason() { return g_season == 4 && PlayerX() >= kSeasonFourWestLimit ? 1 : g_season; }

uint32_t SeasonLandTile(uint32_t landId) {
    if (g_landTables[0] == nullptr) BuildSeasonLandTables();
    // Season 4 has no table, so this test also keeps the index inside the array of four. The lower
    // bound rests on `SetSeason` refusing negative values.
    if (g_season > 3 || landId >= kLandTableSize) return landId;
    return g_landTables[g_season][landId];
}

uint32_t SeasonStaticTile(uint32_t graphic) {
    switch (g_season) {
        case 0:
            return SpringStatic(graphic);
        case 2:
            return FallStatic(graphic);
        case 4:
            // The player's position decides, not the object's, and it is read on each call: the
            // same graphic can change as the player crosses the limit, so a stored result may go
            // stale.
            return PlayerX() < kSeasonFourWestLimit ? DesolationStatic(graphic) : graphic;
        default:
            return graphic;
    }
}

