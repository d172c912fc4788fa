// The game link's remaining small packets: the server-stored settings files, the map-block report switch,
// the overview-map labels, the packets read and ignored, and the development packets of a direct server.
#pragma once

#include <cstddef>

#include "net/packet_codec.h"

/// Label texts are cut to this many characters.
inline constexpr size_t kMostOverviewLabelUnits = 1024;

/// 0xD0: u8 file number, the file's data to the end; handed to the settings synchroniser only while the
/// settings live on the server. With the debug messages on, a trace line either way.
void HandleServerSettingsFilePacket(PacketView packet);
/// 0xC6: switches the map-block check on.
void HandleEnableMapBlockReportsPacket(PacketView packet);
/// 0xE5: a label of kind 6 is stored for the object; the overview map is rebuilt for any kind.
void HandleOverviewMapLabelPacket(PacketView packet);
/// 0xE6: the object's label is forgotten and the overview map rebuilt.
void HandleRemoveOverviewMapLabelPacket(PacketView packet);

// Read and ignored: 0xC9 and 0xCA (trip-time probes), 0xBB (two u32), 0xCD (no effect), 0xE7, 0xE9,
// 0xEA, 0x69 (two u8) and 0x6A (two u8).
void HandleTripTimeProbePacket(PacketView packet);
void HandleTwoWordPacket(PacketView packet);
void HandleNoEffectPacket(PacketView packet);
void HandleIgnoredE7Packet(PacketView packet);
void HandleIgnoredE9Packet(PacketView packet);
void HandleIgnoredEAPacket(PacketView packet);
void HandleInformationPacket(PacketView packet);
void HandleTwoBytePacket(PacketView packet);

// The development packets act only on a direct (unencrypted) server link; otherwise they are read and
// dropped.
/// 0x3E, 0x3F, 0x40, 0x43, 0x44, 0x45, 0x57, 0x92: no effect in either mode.
void HandleDevelopmentPacket(PacketView packet);
/// 0x41: u32 group, then the group's bytes, written back to the tile data (land groups below 512).
void HandleTileDataUpdatePacket(PacketView packet);
/// 0x42: u32 art id, u32 value, u32 length (-1 erases), the record's bytes (at most 65536, all present).
void HandleArtPatchPacket(PacketView packet);
/// 0x94: u8 value, u32 record number, the record's bytes to the end: written to the index/data pair 10/11.
void HandleIndexedRecordWritePacket(PacketView packet);
