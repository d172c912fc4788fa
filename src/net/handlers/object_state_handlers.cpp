// The object state packets and the server's followers and hostiles lists.
#include "net/handlers/object_state_handlers.h"

#include "game_windows/status_bars.h"
#include "game_windows/target_system.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/packet_reader.h"
#include "world/item.h"
#include "world/object_lists.h"

namespace {

// World session: the server's lists.
std::vector<uint32_t> g_followers;
// Each list is replaced whole by its own packet and is never patched. A packet cut short leaves
// the last list standing.
std::vector<uint32_t> g_hostiles;

// One entry takes three bytes in the packet, the figure the count check in ReadStates divides by.
// Level 0 means that the kind is taken off the object.
struct StateEntry {
    uint16_t kind;
    uint8_t level;
};

/// Reads u32 serial, u16 count and the entries; false for a packet cut short.
bool ReadStates(PacketView packet, uint32_t& serial, std::vector<StateEntry>& entries) {
    PacketReader in(packet);
    serial = in.U32();
    const uint16_t count = in.U16();
    // With 10 bytes left, 10 / 3 gives 3, so a count of 4 fails the reader before a single entry
    // is stored.
    if (in.Ok() && count > in.Remaining() / 3) in.Fail();
    for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        const uint16_t kind = in.U16();
        const uint8_t level = in.U8();
        entries.push_back({kind, level});
    }
    return in.Ok();
}

// The packet is read to its end before the object is touched, so one cut short changes nothing. An
// unknown serial is dropped.
void ApplyStates(PacketView packet, bool clearFirst) {
    uint32_t serial = 0;
    std::vector<StateEntry> entries;
    if (!ReadStates(packet, serial, entries)) return;
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    if (clearFirst) ClearObjectStates(*object);
    for (const StateEntry& entry : entries) {
        // A level of 0 erases the kind, so this loop never stores a zero level in the map.
        if (entry.level != 0) {
            object->objectStates[entry.kind] = entry.level;
        } else {
            object->objectStates.erase(entry.kind);
        }
        // Comes after the map has changed, so that the refresh works from the new level.
        RefreshAttachedGumps(*object, entry.kind);
    }
}

/// u32 (not used), u8 count, then the serials, each followed by `skip` bytes.
bool ReadSerialList(PacketView packet, uint32_t skip, std::vector<uint32_t>& serials) {
    PacketReader in(packet);
    in.U32();
    const uint8_t count = in.U8();
    for (uint8_t i = 0; i < count && in.Ok(); ++i) {
        // A read past the end may push a meaningless serial. The false result makes the callers
        // throw the vector away.
        serials.push_back(in.U32());
        in.Skip(skip);
    }
    return in.Ok();
}

}  // namespace

void RefreshAttachedGumps(CItem& object, uint16_t kind) {
    if (kind != 1 && kind != 2) return;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if ((gump->owner == &object || gump->ownerSerial == object.serial) && gump->IsStatusGump())
            UpdateStatusGumpFields(gump);
}

void ClearObjectStates(CItem& object) {
    // Taken out first: a refresh must not see a state that is going.
    const std::map<uint16_t, uint8_t> states = std::move(object.objectStates);
    // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
    object.objectStates.clear();
    for (const auto& [kind, level] : states) RefreshAttachedGumps(object, kind);
}

const std::vector<uint32_t>& GetFollowersList() { return g_followers; }
const std::vector<uint32_t>& GetHostilesList() { return g_hostiles; }
void ClearServerTargetLists() {
    g_followers.clear();
    g_hostiles.clear();
}

void HandleObjectStateFullPacket(PacketView packet) { ApplyStates(packet, true); }
void HandleObjectStateChangesPacket(PacketView packet) { ApplyStates(packet, false); }

void HandleFollowersListPacket(PacketView packet) {
    std::vector<uint32_t> serials;
    // In this list one byte follows each serial and is skipped.
    if (!ReadSerialList(packet, 1, serials)) return;
    g_followers = std::move(serials);
    RebuildFollowerTargetList();
}

void HandleHostilesListPacket(PacketView packet) {
    std::vector<uint32_t> serials;
    if (!ReadSerialList(packet, 0, serials)) return;
    // Stored before the rebuild, so that GetHostilesList already gives the new serials.
    g_hostiles = std::move(serials);
    RebuildHostileTargetList();
}
