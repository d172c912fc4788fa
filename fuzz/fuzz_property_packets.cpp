// Fuzz target: the property-list packets (0xD6, 0xDC, 0xBF 0x10) and the context menu's entry message
// (0xBF 0x14), mixed with objects released and world ticks. After every step at most 15 requests are
// outstanding and no menu is open for an object that is gone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/time_source.h"
#include "gumps/context_menu.h"
#include "gumps/gump_manager.h"
#include "net/feature_flags.h"
#include "net/handlers/general_info_handlers.h"
#include "net/handlers/property_list_handlers.h"
#include "net/login_flow.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/property_cache.h"
#include "world/property_requests.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"

namespace {

class Sink : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};
Sink g_sink;
uint32_t g_now = 1;

constexpr uint32_t kItems = 0x40000100;
constexpr int kItemCount = 24;

/// A packet of the id with a length field and the payload from the input.
std::vector<uint8_t> Variable(uint8_t id, const uint8_t* data, size_t n) {
    std::vector<uint8_t> packet = {id, 0, 0};
    packet.insert(packet.end(), data, data + n);
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

void Check() {
    uint32_t outstanding = 0;
    for (const auto& [serial, sent] : GetPropertyRequestQueue().requests) outstanding += sent != 0 ? 1 : 0;
    if (outstanding > 15) std::abort();
    if (const ContextMenuGump* menu = GetContextMenu(); menu != nullptr && FindObjBySerial(menu->serial) == nullptr)
        std::abort();
}

/// The world's release joins the menu as the frame's wiring has it (`StartWorld` resets the tables).
void JoinMenuToReleases() { GetWorldBoundary().itemReleased.Join(ContextMenuObjectReleased, "gumps/context_menu"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-property-packets");
    Fuzz::EnsureTileData();
    g_timeSource = [] { return g_now; };
    SetMainPacketTarget(&g_sink);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartWorld(0, 1000, 1000);
    JoinMenuToReleases();
    GetLoginFlow().inWorld = true;
    GetPropertyCache().Clear();
    GetPropertyRequestQueue() = PropertyRequestQueue();
    for (int i = 0; i < kItemCount; ++i)
        UpdateWorldObject(kItems + static_cast<uint32_t>(i), 0x0F00, 0, 1, 1000 + i % 5, 1000 + i / 5, 0, 0, 0, 0,
                          0, 0, 0);
    SetCharacterListFlags(size > 0 && (data[0] & 1) != 0 ? 0x28 : 0x08);
    size_t at = size > 0 ? 1 : 0;
    // Steps: an op byte, a length byte, that many payload bytes.
    while (at + 2 <= size) {
        const uint8_t op = data[at];
        const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* payload = data + at + 2;
        at += 2 + n;
        const uint32_t pick = kItems + (n > 0 ? payload[0] % kItemCount : 0);
        switch (op % 8) {
            case 0: {
                const auto packet = Variable(0xD6, payload, n);
                HandleObjectPropertyListPacket({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 1: {
                std::vector<uint8_t> packet = {0xDC};
                packet.insert(packet.end(), payload, payload + std::min<size_t>(n, 8));
                packet.resize(9, 0);
                HandlePropertyListRevisionPacket({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 2:
            case 3: {
                std::vector<uint8_t> body = {0x00, static_cast<uint8_t>(op % 8 == 2 ? 0x10 : 0x14)};
                body.insert(body.end(), payload, payload + n);
                const auto packet = Variable(0xBF, body.data(), body.size());
                HandleGeneralInformation({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 4:
                if (CItem* object = FindObjBySerial(pick)) object->Release();
                break;
            case 5:
                g_now += 100u * (n > 0 ? payload[0] : 1);
                BuildPropertyListRequests();
                break;
            case 6:
                QueuePropertyListRequest(pick);
                break;
            case 7:
                RequestContextMenu(pick);
                break;
        }
        Check();
    }
    CloseContextMenu();
    GetLoginFlow().inWorld = false;
    GetPropertyCache().Clear();
    while (TopGumpList != nullptr) delete TopGumpList;  // the old-style descriptions' labels
    Fuzz::EndWorld();
    return 0;
}
