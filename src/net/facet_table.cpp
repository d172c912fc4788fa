// The facet table in its two variants, and the current facet.
#include "net/facet_table.h"

#include <cstring>

#include "base/log.h"
#include "base/log_limit.h"
#include "net/feature_flags.h"

namespace {

struct FacetRow {
    const char* name;
    int32_t mapWidth;
    int32_t mapHeight;
    int32_t wrapWidth;
    int32_t wrapHeight;
    int fileA;  // statics
    int fileB;  // statics
    int fileC;  // map
    uint8_t flag;
};

constexpr int kRowCount = kFacetCount + 1;

// The second variant differs only in the data-file rows of facets 0, 1, 2 and 5.
constexpr FacetRow kFirstVariant[kRowCount] = {
    {"Orvane", 7168, 4096, 5120, 4096, 2, 1, 0, 1},
    {"Ithmere", 7168, 4096, 5120, 4096, 46, 45, 44, 0},
    {"Kostrel", 2304, 1600, 2304, 1600, 29, 28, 27, 0},
    {"Dunmar", 2560, 2048, 2560, 2048, 36, 35, 34, 0},
    {"Sarune Islands", 1448, 1448, 1448, 1448, 41, 40, 39, 0},
    {"Vel Kar", 1280, 4096, 1280, 4096, 49, 48, 47, 0},
    {"Unknown", 0, 0, 0, 0, -1, -1, -1, 0},
};
constexpr FacetRow kSecondVariant[kRowCount] = {
    {"Orvane", 7168, 4096, 5120, 4096, 52, 51, 50, 1},
    {"Ithmere", 7168, 4096, 5120, 4096, 55, 54, 53, 0},
    {"Kostrel", 2304, 1600, 2304, 1600, 64, 63, 62, 0},
    {"Dunmar", 2560, 2048, 2560, 2048, 36, 35, 34, 0},
    {"Sarune Islands", 1448, 1448, 1448, 1448, 41, 40, 39, 0},
    {"Vel Kar", 1280, 4096, 1280, 4096, 67, 66, 65, 0},
    {"Unknown", 0, 0, 0, 0, -1, -1, -1, 0},
};

// Character-list flag bit 15 selects the second variant; bit 2 forces the current facet's flag to 1.
constexpr int kSecondVariantFlag = 15;
constexpr int kForcedFacetFlag = 2;

int g_currentFacet = 0;

const FacetRow* Variant() {
    return IsCharacterListFlagSet(kSecondVariantFlag) ? kSecondVariant : kFirstVariant;
}

// A server may repeat an unknown facet number as often as it likes: a few lines a second. The facet the
// server sets (0xBF 0x08, 0x76) and the facet a lookup is asked for (a help page's, a window's) are bounded
// apart, so that a flood of the one does not hold back the first line of the other.
void ReportUnknownFacet(int facet, LogLineLimit& limit) {
    if (limit.Allow()) LogError("Unknown facet %d.\n", facet);
}
LogLineLimit& LookedUpFacets() {
    static LogLineLimit limit("unknown facets looked up");
    return limit;
}

/// The row of a facet for the numeric lookups. Row 6's sizes of 0 would be divided by, so an unknown facet
/// answers with the current facet's row.
const FacetRow& RowOf(int facet) {
    if (!IsValidFacet(facet)) {
        ReportUnknownFacet(facet, LookedUpFacets());
        facet = g_currentFacet;
    }
    return Variant()[facet];
}

}  // namespace

bool IsValidFacet(int facet) { return facet >= 0 && facet < kFacetCount; }

const char* GetFacetName(int facet) {
    if (!IsValidFacet(facet)) {
        ReportUnknownFacet(facet, LookedUpFacets());
        facet = kUnknownFacet;
    }
    return Variant()[facet].name;
}

int32_t GetFacetMapWidth(int facet) { return RowOf(facet).mapWidth; }
int32_t GetFacetMapHeight(int facet) { return RowOf(facet).mapHeight; }
int32_t GetFacetWrapWidth(int facet) { return RowOf(facet).wrapWidth; }
int32_t GetFacetWrapHeight(int facet) { return RowOf(facet).wrapHeight; }
int GetFacetFileIdA(int facet) { return RowOf(facet).fileA; }
int GetFacetFileIdB(int facet) { return RowOf(facet).fileB; }
int GetFacetFileIdC(int facet) { return RowOf(facet).fileC; }
// The client never calls it: no caller asks a facet's flag.
uint8_t GetFacetFlag(int facet) { return RowOf(facet).flag; }

uint8_t GetCurrentFacetFlag() {
    if (IsCharacterListFlagSet(kForcedFacetFlag)) return 1;
    return Variant()[g_currentFacet].flag;
}

// The client never calls it: no text is searched for a facet name.
int FindFacetInText(const char* text) {
    if (text == nullptr) return kUnknownFacet;
    const bool secondToo = IsCharacterListFlagSet(kSecondVariantFlag);
    for (int facet = 0; facet < kFacetCount; ++facet) {
        if (std::strstr(text, kFirstVariant[facet].name) != nullptr) return facet;
        if (secondToo && std::strstr(text, kSecondVariant[facet].name) != nullptr) return facet;
    }
    return kUnknownFacet;
}

int GetCurrentFacet() { return g_currentFacet; }

bool StoreCurrentFacet(int facet) {
    if (!IsValidFacet(facet)) {
        static LogLineLimit stored("unknown facets set");
        ReportUnknownFacet(facet, stored);
        return false;
    }
    g_currentFacet = facet;
    return true;
}
