// The per-facet lists of map and statics blocks that the server has patched, and the counts that bound them.
#include "assets/legacy/difference_lists.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"
#include "net/facet_table.h"

namespace {

constexpr int kFacetCount = 6;

using DiffList = std::map<uint32_t, int32_t>;

int32_t g_staticsDiffCounts[kFacetCount] = {};
int32_t g_mapDiffCounts[kFacetCount] = {};
DiffList g_staticsDiffLists[kFacetCount];
DiffList g_mapDiffLists[kFacetCount];
// The counts the lists were last read with: a list is read again only when its facet's count differs.
// All 0 at start, which empty lists match.
int32_t g_staticsListCounts[kFacetCount] = {};
int32_t g_mapListCounts[kFacetCount] = {};

/// The last `FindMapDiff` answer.
struct MapDiffMemo {
    int facet = -1;
    int64_t block = -1;
    int32_t result = -1;
};
MapDiffMemo g_mapDiffMemo;

void LoadDiffLists(const char* nameFormat, const int32_t (&counts)[kFacetCount], DiffList (&lists)[kFacetCount],
                   int32_t (&listCounts)[kFacetCount]) {
    for (int facet = 0; facet < kFacetCount; ++facet) {
        listCounts[facet] = counts[facet];
        char name[32];
        std::snprintf(name, sizeof name, nameFormat, facet);
        DiffList& list = lists[facet];
        list.clear();
        std::FILE* file = PathResolver::OpenFile(MakeDataFilePath(name), "rb");
        if (file == nullptr) continue;
        uint8_t bytes[4];
        for (int32_t patch = 0; patch < counts[facet] && std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
             ++patch) {
            const uint32_t block = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                   static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
            list[block] = patch;
        }
        std::fclose(file);
    }
}

int32_t Lookup(const DiffList& list, uint32_t block) {
    const auto found = list.find(block);
    return found == list.end() ? -1 : found->second;
}

bool IsFacet(int facet) { return facet >= 0 && facet < kFacetCount; }

bool SameCounts(const int32_t (&a)[kFacetCount], const int32_t (&b)[kFacetCount]) {
    return std::equal(std::begin(a), std::end(a), std::begin(b));
}

}  // namespace

void SetStaticsDiffCount(int facet, int32_t count) {
    if (IsFacet(facet)) g_staticsDiffCounts[facet] = count;
}
void SetMapDiffCount(int facet, int32_t count) {
    if (IsFacet(facet)) g_mapDiffCounts[facet] = count;
}
int32_t GetStaticsDiffCount(int facet) { return IsFacet(facet) ? g_staticsDiffCounts[facet] : 0; }
int32_t GetMapDiffCount(int facet) { return IsFacet(facet) ? g_mapDiffCounts[facet] : 0; }

// A cleared count also forgets what the lists were read with, so the next reload reads them afresh.
void ClearStaticsDiffCounts() {
    for (int32_t& count : g_staticsDiffCounts) count = 0;
    for (int32_t& count : g_staticsListCounts) count = -1;
}
void ClearMapDiffCounts() {
    for (int32_t& count : g_mapDiffCounts) count = 0;
    for (int32_t& count : g_mapListCounts) count = -1;
}

void ReloadMapDiffs() {
    if (!SameCounts(g_staticsDiffCounts, g_staticsListCounts)) LoadStaticsDiffList();
    if (!SameCounts(g_mapDiffCounts, g_mapListCounts)) LoadMapDiffList();
}

void LoadStaticsDiffList() {
    LoadDiffLists("stadifl%d.mul", g_staticsDiffCounts, g_staticsDiffLists, g_staticsListCounts);
}

void LoadMapDiffList() {
    LoadDiffLists("mapdifl%d.mul", g_mapDiffCounts, g_mapDiffLists, g_mapListCounts);
    // The memo answered for the old lists.
    g_mapDiffMemo = MapDiffMemo{};
}

int32_t FindStaticsDiff(uint32_t block, int facet) {
    if (!IsValidFacet(facet)) return -1;
    return Lookup(g_staticsDiffLists[facet], block);
}

int32_t FindMapDiff(uint32_t block, int facet) {
    if (!IsValidFacet(facet)) return -1;
    if (g_mapDiffMemo.facet == facet && g_mapDiffMemo.block == static_cast<int64_t>(block)) {
        return g_mapDiffMemo.result;
    }
    const int32_t result = Lookup(g_mapDiffLists[facet], block);
    g_mapDiffMemo = MapDiffMemo{facet, static_cast<int64_t>(block), result};
    return result;
}
