// Walking under fuzzed movement packets, walk keys and world ticks: shared by the fuzz target and the test
// that replays its kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// Input: a series of operations, one byte each, with packet bodies after their byte. 0x00-0x07: a walk
/// key in that screen direction (0x08 added: running); 0x10: a world tick; 0x11: a resync of the player
/// (the player update's calls); 0x12: the world's walk reset; other bytes pick a packet id of the movement
/// packets (0x22, 0x21, 0x97, 0x38, 0x76, 0x15, 0x2F, 0x30, 0x72, 0x6E, 0xE2, 0xF2, 0xC8) by their value
/// modulo 13, and the packet's table length less one of the following bytes make its body (zeros when the
/// input ends). Played into a world on a fixture map entered at (1000, 1000, 0), with a few walls and stair
/// pieces around the player. After every operation: `count` within `maxStepsAhead`, `shownIndex` within
/// `count`, and the player filed in the cell grid at most once; a fault aborts.
void RunWalkPackets(const uint8_t* data, size_t size);

}  // namespace Fuzz
