// The speech, window and target packets received into a world, mixed with clicks that answer the target
// cursors: shared by the fuzz target and the test that replays its kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// Input: operations to the end, each an operation byte (its value modulo 5) and its operands. A packet
/// operation takes one of the ids of the speech, notice, book, board, menu, shop, dye, map, sign, target,
/// removal, death, marked-mobile, object-state and list packets, a body length and the body's bytes (a fixed
/// id cut or padded to its table length); a world operation makes an item or a mobile of a small set of
/// serials; a click answers the target cursor with one of those objects, a land tile, the player or nothing;
/// a cancel ends it; a tick ages the kept texts. After every operation the world's lists are checked and
/// every window's owner must be a live object of the world; a fault aborts. The world (the player at
/// (1000, 1000) on facet 0) is entered by the world harness and keeps its land for the next input.
void RunSpeechWindowPackets(const uint8_t* data, size_t size);
/// Takes the world down (at the end of a process or a replay).
void LeaveSpeechWindowPackets();

}  // namespace Fuzz
