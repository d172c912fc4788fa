// The blend tables of the blend modes, the current table the spans read, and the grey-level table.
#pragma once

#include <array>
#include <cstdint>

// A blend table gives, for a target channel value d and a source channel value s (both 0-31), the
// channel value B[d][s] that blending writes. A blend mode is a small integer of which only the low
// four bits count:
//   0 plain drawing (its table is the plain copy, B[d][s] = s)   1 (and any mode with bit 0x8) (d s) >> 5
//   2 min(d + s, 31)   3 min(d + s + ((d s) >> 5), 31)   4 min(((d + s) >> 1) + ((d s) >> 5), 31)
//   5 min(((d + s) >> 2) + ((d s) >> 5), 31)   6 max(d - s, 0)   7 max(s - d, 0)
// The tables are fixed and computed at compile time. Main thread only.

using BlendTable = std::array<std::array<uint16_t, 32>, 32>;
inline constexpr int kBlendTableCount = 8;

constexpr uint16_t BlendChannel(int mode, int d, int s) {
    auto atMost31 = [](int v) { return v < 31 ? v : 31; };
    switch (mode) {
        case 1:
            return static_cast<uint16_t>((d * s) >> 5);
        case 2:
            return static_cast<uint16_t>(atMost31(d + s));
        case 3:
            return static_cast<uint16_t>(atMost31(d + s + ((d * s) >> 5)));
        case 4:
            return static_cast<uint16_t>(atMost31(((d + s) >> 1) + ((d * s) >> 5)));
        case 5:
            return static_cast<uint16_t>(atMost31(((d + s) >> 2) + ((d * s) >> 5)));
        case 6:
            return static_cast<uint16_t>(d > s ? d - s : 0);
        case 7:
            return static_cast<uint16_t>(s > d ? s - d : 0);
        default:
            return static_cast<uint16_t>(s);
    }
}

constexpr std::array<BlendTable, kBlendTableCount> BuildBlendTables() {
    std::array<BlendTable, kBlendTableCount> tables{};
    for (int mode = 0; mode < kBlendTableCount; ++mode)
        for (int d = 0; d < 32; ++d)
            for (int s = 0; s < 32; ++s)
                tables[mode][d][s] = BlendChannel(mode, d, s);
    return tables;
}

inline constexpr std::array<BlendTable, kBlendTableCount> kBlendTables = BuildBlendTables();

/// The table `BlendSpan`, `HueBlendSpan` and the rotated drawers read; mode 0's table at start.
extern const BlendTable* g_currentBlendTable;

/// True when mode & 0xF is 0.
bool IsPlainBlendMode(int mode);
/// Makes the mode's table the current one (bit 0x8 selects mode 1's table) and returns mode & 0xF.
int GetBlendTable(int mode);

/// The grey level of a 16-bit pixel: (((p >> 11) & 15) + ((p >> 5) & 31) + (p & 31)) / 3.
const std::array<uint8_t, 65536>& GreyLevelTable();
