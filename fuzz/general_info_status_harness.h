// The general-information, party, status, skill, paperdoll, death and group packets received into an entered
// world over the main or a secondary connection: shared by the fuzz target and the test that replays its
// kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// Input layout: byte 0 bit 0: the packets come over a secondary connection (else the main one); then
/// records of {u8 packet choice, u8 length n, n body bytes} to the end. The choice picks (modulo 11) 0xBF,
/// 0x11, 0x2D, 0xA1, 0xA2, 0xA3, 0x3A, 0x88, 0x2C, 0x39 or the release 0x1D; the body follows the id (and,
/// for a variable id, its length field); a fixed id's body is cut or padded with zeros to its length. The
/// world holds the player 0xABC and the mobiles 0x200 and 0x300. After every packet the world's lists are
/// checked and the party table must hold at most ten members with terminated names; a fault aborts.
void RunGeneralInfoStatus(const uint8_t* data, size_t size);

}  // namespace Fuzz
