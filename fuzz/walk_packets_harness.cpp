// Walking under fuzzed movement packets, walk keys and world ticks.
#include "walk_packets_harness.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/time_source.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "net/packet_table.h"
#include "world/cell_grid.h"
#include "world/draw_item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_view.h"
#include "world_fuzz_harness.h"

namespace Fuzz {

namespace {

// Reads the input as a script of walk keys, ticks, resets and movement packets for a player who
// starts at (1000, 1000) among a few walls and stairs. RunWalkPackets installs its own clocks and
// packet target before the world starts and takes them out after it ends. Operation bytes and
// packet bodies come from one stream, so Dispatch moves the caller's read position. CheckWalkState
// runs on the fresh scene and after each operation that leaves a player.
constexpr uint8_t kPacketIds[] = {0x22, 0x21, 0x97, 0x38, 0x76, 0x15, 0x2F, 0x30, 0x72, 0x6E, 0xE2, 0xF2, 0xC8};
constexpr uint8_t kTick = 0x10;
constexpr uint8_t kPlayerResync = 0x11;
constexpr uint8_t kWalkReset = 0x12;
constexpr uint16_t kWall = 0x0600;
constexpr uint16_t kStair = 0x0601;
constexpr int32_t kWalkViewRange = 8;

/// The packets the client sends go nowhere.
struct Discard : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};

// Moves only with the tick operation, by 76 each time, and carries on from one input to the next.
uint32_t g_now = 1000000;
uint32_t Clock() { return g_now; }
uint64_t MovementClock() { return 5000; }

void Fail(const char* what) {
    std::fprintf(stderr, "walk state broken: %s\n", what);
    std::abort();
}

// Holds 0 <= shownIndex <= count <= maxStepsAhead, so with a count of 3 a shownIndex of 3 passes
// and 4 aborts. The whole grid is walked because the player could be filed twice or under a wrong
// cell. g_player must not be null.
void CheckWalkState() {
    const WalkQueue& queue = GetWalkQueue();
    if (queue.count < 0 || queue.count > queue.maxStepsAhead) Fail("count beyond maxStepsAhead");
    if (queue.shownIndex < 0 || queue.shownIndex > queue.count) Fail("shownIndex beyond count");
    int filed = 0;
    for (CDrawItem* head : WorldCellGrid)
        for (CDrawItem* item = head; item != nullptr; item = item->nextInCell) filed += item == g_player ? 1 : 0;
    if (filed > 1) Fail("the player is filed more than once");
    if ((filed == 1) != (g_player->placed != 0)) Fail("the player's placed flag disagrees with the grid");
}

void Dispatch(uint8_t id, const uint8_t*& data, const uint8_t* end) {
    // Drops the top bit of the table value; when nothing else is set, no packet is made and no
    // input is consumed.
    const uint16_t length = PacketTableLengthOfId(id) & 0x7FFF;
    if (length == 0) return;
    std::vector<uint8_t> packet(length, 0);
    packet[0] = id;
    // Input that runs out leaves the rest zero: with a length of 4 and one byte left, the packet
    // is the id, that byte and two zeros.
    for (uint16_t i = 1; i < length && data < end; ++i) packet[i] = *data++;
    if (IsVariableLengthId(id)) {
        // Overwrites two bytes taken from the input with the true length, high byte first, so the
        // handler sees a field that matches the packet.
        packet[1] = static_cast<uint8_t>(length >> 8);
        packet[2] = static_cast<uint8_t>(length);
    }
    const PacketHandler handler = GetPacketDispatchEntry(id).handler;
    if (handler != nullptr) handler(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
}

void BuildScene() {
    EditStaticTileRecord(kWall)->flags = kTileFlagImpassable;
    EditStaticTileRecord(kWall)->height = 20;
    EditStaticTileRecord(kStair)->flags = kTileFlagSurface | kTileFlagBridge | 0x40000000ull;
    EditStaticTileRecord(kStair)->height = 10;
    const int32_t walls[][2] = {{1001, 999}, {999, 1001}, {1002, 1000}};
    for (const auto& w : walls) AllocStaticObj(kWall)->MoveTo(w[0], w[1], 0);
    AllocStaticObj(kStair)->MoveTo(1000, 998, 0);
    // Starts 5 above the stair before it, half the record's height of 10, so that the two form a
    // climb away from the player.
    AllocStaticObj(kStair)->MoveTo(1000, 997, 5);
}

}  // namespace

void RunWalkPackets(const uint8_t* data, size_t size) {
    EnterOwnWorldFolder("kz-fuzz-walk-packets");
    static Discard discard;
    const TimeSourceFn savedClock = g_timeSource;
    g_timeSource = Clock;
    SetMovementClockSource(MovementClock);
    // Nothing here changes tile data but the scene's two records, which it sets again for every input.
    EnsureTileData();
    // The walk meets its scene within three tiles, so the view loads its land within a short range: a
    // start and every step load a fraction of the tiles the usual 18 would.
    StartWorldAgain(0, 1000, 1000, kWalkViewRange);
    SetMainPacketTarget(&discard);
    ResetWalkState();
    ClearWalkResyncSent();
    g_player->stamina = g_player->maxStamina = 20;
    BuildScene();
    CheckWalkState();

    const uint8_t* end = data + size;
    while (data < end) {
        const uint8_t op = *data++;
        if (op < 0x10) {
            // The low three bits are the direction and bit 3 adds a request: 0x0B gives direction
            // 3 to both calls.
            WalkCommand(op & 7, 0);
            if ((op & 8) != 0) RequestWalk(op & 7, 1, 1);
        } else if (op == kTick) {
            g_now += 76;
            PlayerWalkTick(76);
        } else if (op == kPlayerResync) {
            ClearWalkBlocked();
            ResetPlayerPosition(-1, -1, -1, -1);
            ClearWalkResyncSent();
        } else if (op == kWalkReset) {
            ResetWalkState();
        } else {
            Dispatch(kPacketIds[op % sizeof kPacketIds], data, end);
        }
        // A packet may have removed the player, whom the check below dereferences.
        if (g_player == nullptr) break;
        CheckWalkState();
    }
    ResetWalkState();
    SetMainPacketTarget(nullptr);
    // The scene goes with the input; the land stays for the next one when the walk ended where it began.
    for (CObj* object = GroundListHead; object != nullptr;) {
        // Read before the release, which may unlink or free the object.
        CObj* const next = object->groundNext;
        if (!object->IsDynamic()) object->Release();
        object = next;
    }
    EndWorldKeepingLand();
    SetMovementClockSource(nullptr);
    g_timeSource = savedClock;
}

}  // namespace Fuzz
