// The login, character-list and session packets received: their handlers and the refusal tables (the
// packets the login sends are built by net/login_packets.h).
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

// ---- Handlers (registered by packet id in the dispatch table) ----

void HandleLoginDeniedPacket(PacketView packet);                 // 0x82
void HandleOldCharacterListPacket(PacketView packet);            // 0x81
void HandleRelayToGameServerPacket(PacketView packet);           // 0x8C
void HandleFeatureFlagsPacket(PacketView packet);                // 0xB9
void HandleDeleteRefusedPacket(PacketView packet);               // 0x85
void HandleCharacterListAfterDeletionPacket(PacketView packet);  // 0x86
void HandleGameLoginErrorPacket(PacketView packet);              // 0x53
void HandleClientVersionRequestPacket(PacketView packet);        // 0xBD
void HandleKeepAlivePacket(PacketView packet);                   // 0x73
void HandleLogoutConfirmationPacket(PacketView packet);          // 0xD1
void HandleShardListPacket(PacketView packet);                   // 0xA8
void HandleCharacterListPacket(PacketView packet);               // 0xA9

// ---- The refusal tables ----

/// What a refusal shows: a localised text number (0: a fixed text) over a window, and the box's logout flag.
struct LoginRefusal {
    uint32_t cliloc = 0;
    bool logoutWhenClosed = false;
};
/// The login denial's text for a reason (254 has none: it returns to the main menu).
LoginRefusal LoginDeniedText(uint8_t reason);
/// The delete refusal's fixed text for a reason.
const char* DeleteRefusedText(uint8_t reason);
