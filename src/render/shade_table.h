// The shade table that darkens 5-bit channels, and the two small arithmetic tables built beside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The tables are fixed and computed at compile time, so they exist before any drawing and need no
// start-up step or release.

using ShadeTableRows = std::array<std::array<uint8_t, 32>, 32>;
using ProductTableRows = std::array<std::array<int32_t, 32>, 32>;

/// Row d (darkness 0-31), channel c (0-31): c x (32 - d) / 32, remainder dropped. Row 0 keeps a
/// channel, row 31 turns every channel to 0.
constexpr ShadeTableRows BuildShadeTable() {
    ShadeTableRows table{};
    for (int d = 0; d < 32; ++d)
        for (int c = 0; c < 32; ++c)
            table[d][c] = static_cast<uint8_t>(c * (32 - d) / 32);
    return table;
}
/// (i x j) / 32.
constexpr ProductTableRows BuildProductTable() {
    ProductTableRows table{};
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            table[i][j] = i * j / 32;
    return table;
}
/// min(i + j, 31).
constexpr ShadeTableRows BuildSaturatedSumTable() {
    ShadeTableRows table{};
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            table[i][j] = static_cast<uint8_t>(i + j < 31 ? i + j : 31);
    return table;
}

inline constexpr ShadeTableRows kShadeTable = BuildShadeTable();
inline constexpr ProductTableRows kProductTable = BuildProductTable();
inline constexpr ShadeTableRows kSaturatedSumTable = BuildSaturatedSumTable();

/// A 555 colour with each channel passed through shade row `level` (0-31).
inline uint16_t ShadeColor(uint16_t color, int level) {
    const auto& row = kShadeTable[static_cast<size_t>(level) & 31];
    return static_cast<uint16_t>(row[(color >> 10) & 31] << 10 | row[(color >> 5) & 31] << 5 |
                                 row[color & 31]);
}
