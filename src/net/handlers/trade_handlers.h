// The secure trade packet (0x6F received): the server opens, drives and closes the trade window.
#pragma once

#include "net/packet_codec.h"

/// 0x6F: u8 action, u32 first, u32 second, u32 third, u8 name flag, then 30 bytes of name when the flag is
/// set; a packet cut short is dropped whole. Action 0 opens a trade with the mobile `first` (containers
/// `second` and `third`), or cancels it at once when the partner is ignored; actions 1-4 go to the trade
/// window that shows the trade container `first`: close, accept states, the partner's offer, the player's
/// balances. Other actions do nothing.
void HandleSecureTrade(PacketView packet);
