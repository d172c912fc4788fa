// The body conversion table: for each body, the number under which each of the four animation file sets holds
// it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kBodyConvRows = 16384;
inline constexpr const char* kBodyConvFileName = "bodyconv.def";

/// Column k-1 of row b: the body number in animation file set k (1-4), -1 when the set does not hold b.
using BodyConvRow = std::array<int32_t, 4>;
/// All -1 at start. Main thread only.
extern std::array<BodyConvRow, kBodyConvRows> BodyConvTable;

/// Reads "bodyconv.def" from the data folder: lines of "%d %d %d %d %d" (body, then sets 1-4); text after
/// "#" is a comment; lines with fewer than five numbers and bodies outside the table are skipped. A
/// missing file leaves the table unchanged.
void LoadBodyConvTable();
/// The same operation under the name the client-state texts use.
inline void LoadBodyConversionTable() { LoadBodyConvTable(); }
/// Applies one line of the file; false when it was skipped.
bool ApplyBodyConvLine(const char* line);
