// House designs and the remaining minor packets over an entered world: shared by their fuzz targets and
// the test that replays the kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// House design input: u8 encoding, u8 acknowledge flag, u16 component count c, u16 stated data length,
/// then the data to the end, sent as 0xD8 for a custom house (a multi whose definition spans x -1..1,
/// y -1..1) beside the player in an entered world. The packet lies in a buffer of exactly its size, so a
/// read outside it is caught; afterwards the cached design holds at most c + 1 entries and the house at
/// most c components, else the run aborts. Runs in a temporary folder of its own.
void RunHouseDesign(const uint8_t* data, size_t size);

/// Minor packets input: byte 0: bit 0 a direct server link, bit 1 the settings kept on the server, bit 2
/// the debug messages; then packets of {u8 choice, u16 length, that many bytes} to the end, the choice
/// picking one of 0xDB, 0xE5, 0xE6, 0xD0, the packets read and ignored, and the development packets (a
/// fixed packet takes its table length, cut or padded). The transfer log must grow by no more than a
/// bound proportional to the packet's length, else the run aborts.
void RunMinorPackets(const uint8_t* data, size_t size);

/// Takes down what the inputs ran in (at the end of a process or a replay).
void LeaveHouseMinor();

}  // namespace Fuzz
