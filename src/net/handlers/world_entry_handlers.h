// The login confirmation: the player placed in the world and the first requests of the game.
#pragma once

#include "net/packet_codec.h"

/// The system texts of world entry.
inline constexpr const char* kLoginConfirmText = "Login confirm on %s";
inline constexpr const char* kWelcomeText = "Welcome to Veloria Online!";
inline constexpr uint16_t kLoginConfirmHue = 55;

void HandleLoginConfirmPacket(PacketView packet);  // 0x1B
/// 0x55: the login flow's last two windows (its box, and the main menu or the shard window) go; then the
/// rest of world entry (`FinishWorldEntry`). Only the first 0x55 after a login confirmation does this; a
/// repeat is ignored.
void HandleWorldEntryCompletePacket(PacketView packet);
