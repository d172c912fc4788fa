// The handlers of the book, bulletin board, pick menu, vendor price, buy reply, dye, course map, map pin and
// sign packets: each opens or fills the window of a readable or usable object.
#pragma once

#include "net/packet_codec.h"

void HandleBookHeaderPacket(PacketView packet);                // 0x93
void HandleBookHeaderLengthPrefixedPacket(PacketView packet);  // 0xD4
void HandleBookPagesPacket(PacketView packet);                 // 0x66
void HandleBulletinBoardPacket(PacketView packet);             // 0x71
void HandlePickMenuPacket(PacketView packet);                  // 0x7C
void HandleVendorPricesPacket(PacketView packet);              // 0x74
void HandleBuyReplyPacket(PacketView packet);                  // 0x3B
void HandleDyeWindowPacket(PacketView packet);                 // 0x95
void HandleCourseMapPacket(PacketView packet);                 // 0x90
void HandleCourseMapWithFacetPacket(PacketView packet);        // 0xF5
void HandleMapPinPacket(PacketView packet);                    // 0x56
void HandleSignPacket(PacketView packet);                      // 0x8B

/// Course maps open only for gump art from this number on.
inline constexpr uint16_t kFirstCourseMapArt = 5021;
/// The book window's art and text kinds (1: the 8-bit header, 2: the length-prefixed one).
inline constexpr uint16_t kBookArt = 510;
/// The most body lines a bulletin message window takes.
inline constexpr int32_t kMaxBulletinBodyLines = 80;
inline constexpr const char* kEditDeniedText = "Request to edit denied.";
