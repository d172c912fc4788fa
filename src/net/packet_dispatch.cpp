// Dispatch of received packets: the table of { name, length, handler } by packet id and the dispatcher.
#include "net/packet_dispatch.h"

#include <array>

#include "net/packet_reader.h"
#include "net/packet_table.h"

namespace {

// Routes one framed packet at a time: the link filter comes first, then the count, then either the
// pause packet or a handler call. The handlers sit in one table shared by all links, which starts
// with null handlers and is filled through SetPacketHandler. Until an id has a handler, its
// packets are counted and ignored.
constexpr uint8_t kPausePacketId = 0x33;

// Ids past kPacketIdCount keep their zeroed entry, so indexing with any uint8_t is in bounds.
std::array<PacketDispatchEntry, 256> MakeTable() {
    std::array<PacketDispatchEntry, 256> table{};
    for (int id = 0; id < kPacketIdCount; ++id) {
        const uint8_t packetId = static_cast<uint8_t>(id);
        table[id] = {ReceivedPacketName(packetId), PacketLengthTable[id], nullptr};
    }
    return table;
}

// Built on the first call; later handler changes take no lock.
std::array<PacketDispatchEntry, 256>& Table() {
    static std::array<PacketDispatchEntry, 256> table = MakeTable();
    return table;
}

}  // namespace

// Serves tests.
const PacketDispatchEntry& GetPacketDispatchEntry(uint8_t id) { return Table()[id]; }

PacketHandler SetPacketHandler(uint8_t id, PacketHandler handler) {
    // Null here looks the same to the caller as an id that had no handler before.
    if (!IsKnownPacketId(id)) return nullptr;
    PacketHandler previous = Table()[id].handler;
    Table()[id].handler = handler;
    return previous;
}

bool IsAllowedOnSecondaryCompressedLink(uint8_t id) {
    switch (id) {
    case 0x0E: case 0x1B: case 0x33: case 0x35: case 0x73: case 0x8C:
    case 0xA9: case 0xBD: case 0xBE: case 0xBF: case 0xC3: case 0xCB:
        return true;
    default:
        return false;
    }
}

void DispatchPacket(PacketLink& link, PacketView packet) {
    if (packet.size == 0 || packet.data == nullptr) return;
    const uint8_t id = packet.data[0];
    // A compressed link next to the main one only carries the login and relay traffic.
    if (!link.IsMainConnection() && link.IsCompressedLink() && !IsAllowedOnSecondaryCompressedLink(id)) return;
    link.CountIncomingPacket(id, PacketGetLength(packet));
    if (id == kPausePacketId) {
        PacketReader in(packet);
        const uint8_t flag = in.U8();
        // A packet too short to hold the flag fails the read and starts no pause.
        if (in.Ok() && flag != 0) link.Framer().BeginPause();
        // Returns for flag 0 too, so a handler set for 0x33 is never called.
        return;
    }
    if (const PacketHandler handler = Table()[id].handler) handler(packet);
}
