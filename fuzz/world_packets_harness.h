// World packets received into a world that a scripted login confirmation set up: shared by the fuzz target
// and the test that replays its kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// Input layout: byte 0 low nibble: a world tick after every n packets (0: none); high nibble: the size of
/// each read in 7-byte steps (0: everything at once); the rest are the bytes a game server sends on an
/// uncompressed main link. A world with a little of every kind of tile data is entered by a login
/// confirmation for the player 0xABC at (1000, 1000, 0); the packets are framed by the length table and
/// dispatched, and their objects persist until the input ends. After every packet the object list, the
/// ground and contents links and the parent chains are checked (no ring, every child held by its parent),
/// and the cell grid with them once the input ends; a fault aborts. Runs in a temporary folder of its own. The world stays for the next input, which takes
/// away what this one made (entering afresh when the view moved), and so does the main connection object
/// it needs; the windows the packets opened and the sockets a packet closed go before the input ends.
void RunWorldPackets(const uint8_t* data, size_t size);
/// Takes down the world the inputs ran in and ends the connection (at the end of a process or a replay).
void LeaveWorldPackets();

}  // namespace Fuzz
