// The general-information, party, status and skill packets over an entered world.
#include "general_info_status_harness.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/game_connection.h"
#include "net/packet_dispatch.h"
#include "net/packet_table.h"
#include "render/frame_drawing.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/character_records.h"
#include "world/weapon_abilities.h"
#include "world_fuzz_harness.h"

namespace Fuzz {

namespace {

/// The packets the client sends go nowhere.
struct Discard : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};

constexpr uint8_t kChoices[] = {0xBF, 0x11, 0x2D, 0xA1, 0xA2, 0xA3, 0x3A, 0x88, 0x2C, 0x39, 0x1D};
constexpr uint32_t kMobiles[] = {0x200, 0x300};

void Fault(const std::string& what, uint8_t id) {
    std::fprintf(stderr, "after packet 0x%02X: %s\n", id, what.c_str());
    std::abort();
}

void CheckAfter(uint8_t id) {
    const std::string fault = TestSupport::CheckWorldLists(TestSupport::Cells::Skip);
    if (!fault.empty()) Fault(fault, id);
    if (PartyMemberCount() > kPartySize) Fault("more than ten party members", id);
    for (const PartyMember& member : PartyMembers)
        if (std::memchr(member.name, 0, sizeof(member.name)) == nullptr)
            Fault("a party name without its end", id);
    if (std::memchr(LastStatus.name, 0, sizeof(LastStatus.name)) == nullptr)
        Fault("a status name without its end", id);
}

void Deliver(uint8_t id, const uint8_t* body, size_t n) {
    TestSupport::Bytes packet = {id};
    if (IsVariableLengthId(id)) {
        packet.push_back(0);
        packet.push_back(0);
        packet.insert(packet.end(), body, body + n);
        TestSupport::Close(packet);
    } else {
        packet.insert(packet.end(), body, body + n);
        packet.resize(PacketTableLengthOfId(id), 0);
    }
    const PacketHandler handler = GetPacketDispatchEntry(id).handler;
    if (handler != nullptr) handler(TestSupport::View(packet));
    CheckAfter(id);
}

}  // namespace

void RunGeneralInfoStatus(const uint8_t* data, size_t size) {
    if (size < 1) return;
    EnterOwnWorldFolder("kz-fuzz-general-info-status");
    EnsureTileData();
    StartWorldAgain(0, 1000, 1000);
    static Discard discard;
    SetMainPacketTarget(&discard);
    for (uint32_t serial : kMobiles) {
        TestSupport::MobileFields m;
        m.serial = serial;
        m.x = 1001;
        m.y = 1000;
        const TestSupport::Bytes packet = TestSupport::MobileIncomingPacket(0x78, m, {});
        GetPacketDispatchEntry(0x78).handler(TestSupport::View(packet));
    }
    // A secondary connection: a socket that is not the main one, with its record current. One socket
    // serves every input (its buffers are large to make), emptied after each.
    static C2DClientSock secondary;
    CConnectionRecord record;
    record.socket = &secondary;
    if ((data[0] & 1) != 0) SetCurrentRecord(&record);

    size_t at = 1;
    while (at + 2 <= size) {
        const uint8_t id = kChoices[data[at] % sizeof(kChoices)];
        const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
        Deliver(id, data + at + 2, n);
        at += 2 + n;
    }

    SetCurrentRecord(nullptr);
    secondary.Reset();
    // A death notice starts the fade; it runs out here so the next input (or test) starts without it.
    while (IsScreenEffectActive()) ScreenEffectStep();
    while (TopGumpList != nullptr)
        delete TopGumpList;
    ClearPartyTable();
    ResetWeaponAbilities();
    EndWorldKeepingLand();
    SetMainPacketTarget(nullptr);
}

}  // namespace Fuzz
