// The facet table (names, map and wrap sizes, data-file rows, flag) in its two variants, and the current
// facet.
#pragma once

#include <cstdint>

/// Facets 0-5 are real; row 6 is the "Unknown" row (sizes 0, file rows -1).
inline constexpr int kFacetCount = 6;
inline constexpr int kUnknownFacet = 6;

/// True for the facets 0-5.
bool IsValidFacet(int facet);

// Lookups answer from the variant in use: the second one while character-list flag bit 15 is set.
// A facet outside 0-5 logs "Unknown facet %d.\n" and, since row 6 has sizes of 0 that callers divide by,
// the numeric lookups answer with the current facet's row; the name lookup answers "Unknown".

const char* GetFacetName(int facet);
int32_t GetFacetMapWidth(int facet);
int32_t GetFacetMapHeight(int facet);
int32_t GetFacetWrapWidth(int facet);
int32_t GetFacetWrapHeight(int facet);
/// The data-file rows: A and B the facet's two statics files, C its map file.
int GetFacetFileIdA(int facet);
int GetFacetFileIdB(int facet);
int GetFacetFileIdC(int facet);
uint8_t GetFacetFlag(int facet);

/// 1 while character-list flag bit 2 is set, else the current facet's flag byte.
uint8_t GetCurrentFacetFlag();

/// The first facet 0-5 whose name occurs in the text, or 6 when none does (or the text is null).
int FindFacetInText(const char* text);

/// The current facet: 0-5, 0 at start and with every new world.
int GetCurrentFacet();
/// Stores a facet that the server or the login flow names. A facet outside 0-5 is refused: the current
/// facet stays, "Unknown facet %d.\n" is logged, and the answer is false.
bool StoreCurrentFacet(int facet);
