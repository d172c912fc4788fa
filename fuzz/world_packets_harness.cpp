// World packets received into a world that a scripted login confirmation set up.
#include "world_packets_harness.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/time_source.h"
#include "net/game_connection.h"
#include "net/handlers/world_entry_handlers.h"
#include "net/login_flow.h"
#include "platform/messages.h"
#include "receive_path_harness.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/mobile.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"

namespace Fuzz {

namespace {

constexpr uint32_t kPlayerSerial = 0x00000ABC;
constexpr uint32_t kWorldTickMs = 76;
/// A container graphic of the fuzz tile data.
constexpr uint32_t kMarkerGraphic = 19;

/// The packets the client sends go nowhere.
struct Discard : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};

// Deterministic clocks and idles, so that an input always runs the same way.
uint32_t g_now = 1000000;
uint32_t Clock() { return g_now; }
uint32_t NoIdle() { return 7; }

uint32_t g_tickEvery = 0;
uint32_t g_packets = 0;

void AfterPacket(PacketView packet) {
    const std::string fault = TestSupport::CheckWorldLists();
    if (!fault.empty()) {
        std::fprintf(stderr, "world broken after packet 0x%02X: %s\n", packet.Id(), fault.c_str());
        std::abort();
    }
    if (g_tickEvery != 0 && ++g_packets % g_tickEvery == 0) {
        g_now += kWorldTickMs;
        ObjectTick();
    }
}

/// The main connection (never connected, made once) with its record current, as during a dispatch; what
/// it sends is discarded.
void OpenMainRecord() {
    static Discard discard;
    if (GetMainConnection() == nullptr || GetConnectionCount() != 1 ||
        GetConnectionRecord(0)->socket != GetMainConnection()) {
        ShutdownClientSocket();
        EnsureClientSocket();
        auto* record = new CConnectionRecord();
        record->serverName = std::string("Fuzz Shard");
        record->socket = GetMainConnection();
        AddConnectionRecord(record);
    }
    SetCurrentRecord(GetConnectionRecord(0));
    SetMainPacketTarget(&discard);
}

}  // namespace

void RunWorldPackets(const uint8_t* data, size_t size) {
    if (size < 1) return;
    EnterOwnWorldFolder("kz-fuzz-world-packets");
    const TimeSourceFn savedClock = g_timeSource;
    g_timeSource = Clock;
    SetIdleRandomSource(NoIdle);
    Platform::ClearMessageQueue();
    // The packets never change the tile data: it is filled once (again when something else replaced it).
    const StaticTileRecord* marker = EditStaticTileRecord(kMarkerGraphic);
    if (marker == nullptr || (marker->flags & kTileFlagContainer) == 0) FillTileData();
    StartWorld(0, 1000, 1000);
    OpenMainRecord();
    const TestSupport::Bytes confirm = TestSupport::LoginConfirmPacket(kPlayerSerial, 400, 1000, 1000, 0, 0);
    HandleLoginConfirmPacket(TestSupport::View(confirm));
    AfterPacket(TestSupport::View(confirm));

    g_tickEvery = data[0] & 0x0F;
    g_packets = 0;
    FeedMainLink(data + 1, size - 1, size_t{static_cast<uint8_t>(data[0] >> 4)} * 7, AfterPacket);
    EndWorld();
    SetCurrentRecord(nullptr);
    GetLoginFlow().inWorld = false;
    SetIdleRandomSource(nullptr);
    g_timeSource = savedClock;
    Platform::ClearMessageQueue();
}

}  // namespace Fuzz
