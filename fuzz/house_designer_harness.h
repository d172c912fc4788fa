// The house designer driven by arbitrary bytes over an entered world: shared by its fuzz target and the
// test that replays the kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// House designer input: u16 n, then n bytes written as "suppinfo.txt" (none when n is 0), then steps to
/// the end, each a choice byte and its fields: a design change 0xBF 0x20 (u8 type, u8 serial choice, u16
/// graphic, s8 x, s8 y, s8 z), a revision 0xBF 0x1D (u8 serial choice, u8 revision), design data 0xD8 (u8
/// encoding, u8 flag, u8 serial choice, u16 count, u16 data length, the data), a player move (s8 dx, s8 dy,
/// u8 z), a tool click (u8 tool, u16 graphic, s8 x, s8 y, u8 component choice), a window button (u8
/// button), the window's close, and a hover of tools 0-5 (u8 tool, u16 graphic, s8 x, s8 y, u8 flags). The
/// house is an 8 x 8 foundation at (1000, 1000, 0) beside the player; the staircase tool's odd graphics
/// take a four-step staircase. After each step a highlighted placeholder must be one the design owns.
/// After each design data message applied to the house being designed the counts must equal a recount, every
/// placeholder must lie inside the design's bounds and none under a flat component, else the run aborts.
/// Runs in a temporary folder of its own.
void RunHouseDesigner(const uint8_t* data, size_t size);

/// Takes down what the inputs ran in (at the end of a process or a replay).
void LeaveHouseDesigner();

}  // namespace Fuzz
