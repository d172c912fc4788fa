// House designs and the remaining minor packets over an entered world.
#include "house_minor_harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "gumps/label_cache.h"
#include "net/game_connection.h"
#include "net/handlers/transfer_log.h"
#include "net/net_boundary.h"
#include "net/net_options.h"
#include "net/packet_dispatch.h"
#include "net/packet_table.h"
#include "world/design_cache.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"

namespace Fuzz {

namespace {

// Feeds arbitrary bytes to packet handlers as whole packets over an entered world and aborts when
// a result outgrows its bound. RunHouseDesign builds one design message for a custom house and
// then measures the cached design and the house. RunMinorPackets cuts its input into a run of
// packets and watches the transfer log after each. Both send through Deliver and finish with
// Leave, so the next input starts without this one's world and settings.
constexpr uint32_t kHouse = 0x40000F0A;
constexpr uint16_t kHouseMulti = 0x64;

constexpr uint8_t kMinorChoices[] = {0xDB, 0xE5, 0xE6, 0xD0, 0xC9, 0xCA, 0xBB, 0xC6, 0xCD, 0xE7, 0xE9, 0xEA, 0x69,
                                     0x6A, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x57, 0x92, 0x94};

bool g_serverFiles = false;

void Fault(const char* what) {
    std::fprintf(stderr, "house/minor packets: %s\n", what);
    std::abort();
}

/// Hands the packet to its handler from a buffer of exactly its size.
void Deliver(const std::vector<uint8_t>& bytes) {
    // A vector may have spare capacity behind its last byte, which would hide a read past the end;
    // this allocation has none.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    const PacketHandler handler = GetPacketDispatchEntry(bytes[0]).handler;
    if (handler != nullptr) handler({exact.get(), static_cast<uint32_t>(bytes.size())});
}

void EnterWithHouse() {
    EnsureTileData();
    StartWorldAgain(0, 1000, 1000);
    InitMultiCache();
    auto multi = std::make_shared<KZMultiCollection>(kHouseMulti, 3);
    multi->SetComponent(0, 0x0064, 0, 0, 0, false, false, {}, nullptr);
    // The corners at (-1, -1) and (1, 1) give the definition its 3 x 3 bounds. It is registered
    // before the house below names it.
    multi->SetComponent(1, 0x0065, -1, -1, 0, false, false, {}, nullptr);
    multi->SetComponent(2, 0x0066, 1, 1, 0, false, false, {}, nullptr);
    AddMultiDefinition(kHouseMulti, multi);
    UpdateWorldObject(kHouse, kHouseMulti, 0, 1, 1004, 1000, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
}

// Runs after both kinds of input and again from LeaveHouseMinor, so each call must accept having
// nothing to undo.
void Leave() {
    FreeMultiCache();
    ClearObjectLabels();
    EndWorldKeepingLand();
    ClearMultiDefinitions();
    ClearDirectServer();
    RuntimeDebugMsg = false;
}

uintmax_t LogSize() {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(kTransferLogFileName, error);
    // A missing log counts as empty. On failure file_size answers the largest value, which would
    // wrap the bound computed from it.
    return error ? 0 : size;
}

}  // namespace

void RunHouseDesign(const uint8_t* data, size_t size) {
    if (size < 6) return;
    EnterOwnWorldFolder("kz-fuzz-house-design");
    EnterWithHouse();
    const uint16_t count = static_cast<uint16_t>(data[2] << 8 | data[3]);
    std::vector<uint8_t> packet{0xD8, 0, 0, data[0], data[1], 0x40, 0x00, 0x0F, 0x0A, 0, 0, 0, 1,
                                data[2], data[3], data[4], data[5]};
    // The head is 17 bytes and at most 0xFFFF - 17 follow from the input, so the total still fits
    // the 16-bit length patched in below.
    packet.insert(packet.end(), data + 6, data + std::min<size_t>(size, 0xFFFF - 11));
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    Deliver(packet);
    if (!GetDesignCache().empty() && GetDesignCache().front().entries.size() > static_cast<size_t>(count) + 1)
        Fault("a design past its capacity");
    const CItem* house = FindObjBySerial(kHouse);
    if (house != nullptr && house->multiComponents != nullptr &&
        CountComponents(*house->multiComponents) > static_cast<int32_t>(count))
        Fault("a house with more components than the design's count");
    Leave();
}

void RunMinorPackets(const uint8_t* data, size_t size) {
    if (size < 1) return;
    EnterOwnWorldFolder("kz-fuzz-minor-packets");
    EnsureTileData();
    StartWorldAgain(0, 1000, 1000);
    if ((data[0] & 1) != 0) SetDirectServer(0x7F000001, 2593);
    g_serverFiles = (data[0] & 2) != 0;
    GetNetBoundary().usesServerFiles.StandIn(+[] { return g_serverFiles; });
    RuntimeDebugMsg = (data[0] & 4) != 0;
    size_t at = 1;
    while (at + 3 <= size) {
        const uint8_t id = kMinorChoices[data[at] % sizeof(kMinorChoices)];
        // The stated length is cut to what is left: with 10 bytes of input, at = 1 and a length of
        // 16, n is 6 and the loop ends at 10.
        const size_t n = std::min<size_t>(static_cast<size_t>(data[at + 1] << 8 | data[at + 2]), size - at - 3);
        std::vector<uint8_t> packet{id};
        if (IsVariableLengthId(id)) {
            packet.push_back(0);
            packet.push_back(0);
            packet.insert(packet.end(), data + at + 3, data + at + 3 + std::min<size_t>(n, 0xFFFF - 3));
            packet[1] = static_cast<uint8_t>(packet.size() >> 8);
            packet[2] = static_cast<uint8_t>(packet.size());
        } else {
            packet.insert(packet.end(), data + at + 3, data + at + 3 + n);
            packet.resize(PacketTableLengthOfId(id), 0);
        }
        const uintmax_t before = LogSize();
        Deliver(packet);
        // A record is a header of a few hundred bytes and a bounded line per few bytes of the packet.
        if (LogSize() > before + 1024 + 64 * packet.size()) Fault("the transfer log outgrew its packet");
        at += 3 + n;
    }
    std::error_code error;
    // The next input's log then starts from nothing; the error code keeps a missing file from
    // throwing.
    std::filesystem::remove(kTransferLogFileName, error);
    GetNetBoundary().usesServerFiles.StandIn(nullptr);
    Leave();
}

void LeaveHouseMinor() {
    Leave();
    EndWorld();
}

}  // namespace Fuzz
