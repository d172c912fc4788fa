// The current blend table, the blend-mode selector and the grey-level table.
#include "render/blend_tables.h"

// Keeps a shared pointer to the blend table in use and builds a 65536-entry grey lookup on first
// call.
const BlendTable* g_currentBlendTable = &kBlendTables[0];

bool IsPlainBlendMode(int mode) { return (mode & 0xF) == 0; }

int GetBlendTable(int mode) {
    const int low = mode & 0xF;
    // Bit 0x8 overrides the rest, keeping the index below 8: mode 0xA picks table 1 yet returns
    // 10.
    g_currentBlendTable = &kBlendTables[(low & 0x8) != 0 ? 1 : low];
    return low;
}

const std::array<uint8_t, 65536>& GreyLevelTable() {
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> levels{};
        for (uint32_t p = 0; p < levels.size(); ++p)
            levels[p] = static_cast<uint8_t>((((p >> 11) & 15) + ((p >> 5) & 31) + (p & 31)) / 3);
        return levels;
    }();
    return table;
}
