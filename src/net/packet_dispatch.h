// Dispatch of received packets: the table of { name, length, handler } by packet id and the dispatcher.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"
#include "net/packet_framer.h"

/// A packet handler: reads the whole packet (id at offset 0) with the bounded readers of net/packet_codec.h.
/// It runs with the delivering connection's record current.
using PacketHandler = void (*)(PacketView packet);

struct PacketDispatchEntry {
    const char* name;     // trace name; null when the client handles no such packet
    uint16_t length;      // the length table entry (kVariablePacketLength for a variable id)
    PacketHandler handler;  // null: the packet is ignored (0x33 is handled by the dispatcher itself)
};

/// The entry of an id; ids 0xFD to 0xFF get an empty entry.
const PacketDispatchEntry& GetPacketDispatchEntry(uint8_t id);
/// Replaces the handler of an id; returns the previous one. Ids without a length entry cannot get a handler.
/// The table starts without handlers: the handlers live above the net core, listed once in
/// net/handlers/packet_handlers.cpp, and the frame's wiring gives them at start-up; tests swap single ones.
PacketHandler SetPacketHandler(uint8_t id, PacketHandler handler);

/// True for the few ids that a compressed connection other than the main one passes on:
/// 0x0E, 0x1B, 0x33, 0x35, 0x73, 0x8C, 0xA9, 0xBD, 0xBE, 0xBF, 0xC3 and 0xCB.
bool IsAllowedOnSecondaryCompressedLink(uint8_t id);

/// The dispatcher's work after the connection made its record current (C2DClientSock::HandlePacket):
/// 1. on a compressed link that is not the main connection, drops every id outside the whitelist uncounted;
/// 2. counts the packet through link.CountIncomingPacket;
/// 3. 0x33 with a non-zero flag pauses link.Framer(); 0x33 with flag 0 does nothing here (a resume only
///    matters while paused, where the framer handles it);
/// 4. otherwise calls the id's handler, if any.
void DispatchPacket(PacketLink& link, PacketView packet);
