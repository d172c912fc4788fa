// The server's context help command (0xBF sub-command 0x17): show a topic, clear the "< ? >" highlight,
// place, lock or pin the context help window.
#pragma once

class PacketReader;

/// `HandleContextHelpPacket`: reads u8 command, the u32 topic (command 1 only) and the u8 value from a
/// reader that stands after the sub-command; a short packet changes nothing.
void HandleContextHelpPacket(PacketReader& reader);
