// Two small requests of the game link: the information request 0x69 and a server-stored settings file
// 0xD0 going up.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

// The client never calls it: no window sends the 0x69 request.
/// `BuildPacket69`: u8 kind; kind 0 then a u8 0; kinds 1 and 2 then two texts of the session, the account
/// name and the character name, each as a big-endian u16 byte count and its 8-bit characters (no NUL);
/// any other kind the kind byte alone.
void BuildPacket69(OutPacket& packet, uint8_t kind);

/// The most file bytes one 0xD0 carries (the packet's length field counts its 4-byte head too).
inline constexpr uint32_t kMostSettingsFileBytes = 0xFFFF - 4;

/// `BuildSettingsFilePacket`: with the debug messages on, "Sending config file packet to server!  File
/// %d." first; then, only while the settings live on the server, 0xD0 with the file number and the file's
/// (compressed) bytes. False when nothing should be sent: the settings are local, or the data is longer
/// than one packet holds (an error line says so).
bool BuildSettingsFilePacket(OutPacket& packet, uint8_t file, const uint8_t* data, uint32_t length);
/// Builds and sends it.
void SendSettingsFilePacket(uint8_t file, const uint8_t* data, uint32_t length);
