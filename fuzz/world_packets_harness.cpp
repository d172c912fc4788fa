// World packets received into a world that a scripted login confirmation set up.
#include "world_packets_harness.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/time_source.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/game_connection.h"
#include "net/handlers/world_entry_handlers.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/handlers/play_commands.h"
#include "net/login_flow.h"
#include "platform/messages.h"
#include "receive_path_harness.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/light_level.h"
#include "world/cut_away.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/update_range.h"
#include "world/walking.h"
#include "world/world_view.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world/property_requests.h"
#include "world_fuzz_harness.h"

namespace Fuzz {

namespace {

constexpr uint32_t kPlayerSerial = 0x00000ABC;
constexpr uint32_t kWorldTickMs = 76;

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

void Check(TestSupport::Cells cells, const char* after) {
    const std::string fault = TestSupport::CheckWorldLists(cells);
    if (fault.empty()) return;
    std::fprintf(stderr, "world broken after %s: %s\n", after, fault.c_str());
    std::abort();
}

/// The lists after every packet; the grid, whose walk takes far longer, once the input has ended.
void AfterPacket(PacketView packet) {
    char after[32];
    std::snprintf(after, sizeof after, "packet 0x%02X", packet.Id());
    Check(TestSupport::Cells::Skip, after);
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

// The world as the login confirmation leaves it. Entering it whole (the confirmation handled in a fresh
// world) loads every land tile around the player; an input that leaves the view where it was leaves those
// tiles as they were, so the next input only takes the objects away and makes the player again, as the
// confirmation makes it.
constexpr int32_t kEntryX = 1000;
constexpr int32_t kEntryY = 1000;
constexpr uint16_t kEntryBody = 400;
bool g_entered = false;
MapArea g_entryArea;

void EnterWorldWhole() {
    if (g_entered) EndWorld();
    StartWorld(0, kEntryX, kEntryY);
    OpenMainRecord();
    const TestSupport::Bytes confirm = TestSupport::LoginConfirmPacket(kPlayerSerial, kEntryBody, kEntryX, kEntryY, 0, 0);
    HandleLoginConfirmPacket(TestSupport::View(confirm));
    AfterPacket(TestSupport::View(confirm));
    g_entryArea = GetMapArea();
    g_entered = true;
}

/// True when the last input left the land of the entry in place: the same facet, view centre and map area.
bool LandStayed() {
    const MapArea& area = GetMapArea();
    return g_entered && GetCurrentFacet() == 0 && GetViewCentreX() == kEntryX && GetViewCentreY() == kEntryY &&
           GetViewCentreZ() == 0 && area.x == g_entryArea.x && area.y == g_entryArea.y &&
           area.width == g_entryArea.width && area.height == g_entryArea.height;
}

/// The confirmation's work on a world whose land is in place: the player made and placed, the world's
/// states reset, the view set at the entry (which loads nothing new).
void EnterWorldAgain() {
    // A back buffer that an input's packets made (the logout's main menu makes one) goes: the world begins
    // without one, as at the first entry.
    if (GetBackBufferBits() != nullptr) FreeBackBufferDib();
    OpenMainRecord();
    SavedPlayerSerial = kPlayerSerial;
    CreatePlayerObject(kPlayerSerial);
    g_player->updateRange = 18;
    g_player->SetBody(kEntryBody);
    g_player->movementMode = 0;
    ResetWorldView();
    ResetLightLevels();
    ResetWalkState();
    ResetUpdateRange();
    g_player->direction = 0;
    g_player->z = 0;
    g_player->MoveTo(kEntryX, kEntryY, 0);
    SetViewCentre(kEntryX, kEntryY, 0);
    GetLoginFlow().inWorld = true;
    UpdateRoofHeight();
    ResetPropertyListQueue();
    ResetWarModeState();
}

void EnterWorld() {
    if (LandStayed() && ReleaseObjectsKeepingLand()) {
        EnterWorldAgain();
    } else {
        EnterWorldWhole();
    }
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
    EnsureTileData();
    EnterWorld();

    g_tickEvery = data[0] & 0x0F;
    g_packets = 0;
    FeedMainLink(data + 1, size - 1, size_t{static_cast<uint8_t>(data[0] >> 4)} * 7, AfterPacket);
    Check(TestSupport::Cells::Check, "the input");
    // The windows the packets opened (server gumps, containers, boxes) go with the input that opened them.
    while (TopGumpList != nullptr) delete TopGumpList;
    // The sockets a packet closed (a logout closes every connection) go, as the client's next poll lets them.
    DeleteScheduledSockets();
    SetCurrentRecord(nullptr);
    SetIdleRandomSource(nullptr);
    g_timeSource = savedClock;
    Platform::ClearMessageQueue();
}

void LeaveWorldPackets() {
    if (g_entered) {
        EndWorld();
        GetLoginFlow().inWorld = false;
        g_entered = false;
    }
    ShutdownClientSocket();
}

}  // namespace Fuzz
