// The party notices of the general-information packet (0xBF sub-command 6).
#pragma once

class PacketReader;

/// `HandlePartyPacket`: the reader stands after the sub-command. Action 1 member list, 2 member removed,
/// 3-5 a message, 6 nothing, 7 an invitation. A member count above ten keeps the first ten members (the
/// other serials are read and dropped); a body cut short changes nothing.
void HandlePartyPacket(PacketReader& reader);

/// The longest party message taken, in UTF-16 units.
inline constexpr int kMostPartyMessageUnits = 2048;
