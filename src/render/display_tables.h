// Start-up display tables: the grey table of every 555 colour and the per-body movement timing table.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kGreyTableSize = 32768;
inline constexpr size_t kAnimInfoCount = 2000;
inline constexpr int8_t kDefaultWalkTicks = 4;
inline constexpr int8_t kDefaultRunTicks = 2;

/// The grey of each 555 colour: k = ((536 r + 104 g + 160 b) / 100) >> 3 in all three channels; entry 0
/// is 0. Drawers use it to show art in grey.
extern uint16_t GreyTable[kGreyTableSize];

/// The movement timing values of one body, as "animinfo.mul" stores them.
struct AnimInfo {
    int8_t walkTicks = kDefaultWalkTicks;
    int8_t runTicks = kDefaultRunTicks;
};
/// One entry per body number; read by the world model.
extern AnimInfo AnimInfoTable[kAnimInfoCount];

/// Start-up initialiser: builds `GreyTable` and reads `AnimInfoTable` from "animinfo.mul" through the
/// file manager. A missing file leaves every entry at 4 and 2; pairs holding a 0, and pairs the file is
/// too short to hold, get 4 and 2 as well, with one "File Error" warning box for the whole file.
void InitDisplayTables();

/// Builds `GreyTable` alone.
void BuildGreyTable();
