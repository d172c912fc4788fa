// Fuzz target: moving multi steps (0xF6) mixed with world packets and ticks over a fixture boat: a boat
// multi with a mobile aboard beside the player; objects come and go while the boat moves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "net/handlers/moving_multi_handlers.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/multi_move.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"

namespace {

constexpr uint32_t kBoat = 0x40000B00;
constexpr uint32_t kSailor = 0x00000203;
constexpr uint16_t kBoatMulti = 0x20;

void MakeBoat() {
    UpdateWorldObject(kBoat, kBoatMulti, 0, 1, 1002, 1002, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-multi-move");
    Fuzz::EnsureTileData();
    auto boat = std::make_shared<KZMultiCollection>(kBoatMulti, 6);
    boat->SetComponent(0, 0x3E4E, 0, 0, 0, false, false, {}, nullptr);
    // The two offsets stay within -1 to 1: i = 1 gives (0, -1), i = 3 gives (-1, 0) and i = 5
    // gives (1, 0). i = 4 gives (0, 0), the same place as component 0, so two components share the
    // centre. Components 4 and 5 each set one flag that the others leave false.
    for (uint32_t i = 1; i < 6; ++i)
        boat->SetComponent(i, static_cast<uint16_t>(0x3E50 + i), static_cast<int16_t>(i % 3 - 1),
                           static_cast<int16_t>(i / 3 - 1), 0, i == 4, i == 5, {}, nullptr);
    AddMultiDefinition(kBoatMulti, boat);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartWorld(0, 1000, 1000);
    GetMultiMoveManager().Clear();
    MakeBoat();
    UpdateWorldObject(kSailor, 400, 0, 0, 1002, 1002, 0, 0, 0, 0, 0, 0, 0);
    size_t at = 0;
    // The input is a run of records: an op byte, a length byte, then the payload. A length beyond
    // the end is cut to the bytes left, so the last record still runs with a shorter payload, and
    // a lone trailing byte is ignored. The position grows by at least 2 each round, which ends the
    // loop.
    while (at + 2 <= size) {
        const uint8_t op = data[at];
        const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* payload = data + at + 2;
        at += 2 + n;
        switch (op % 6) {
            case 0: {
                std::vector<uint8_t> packet = {0xF6, 0, 0};
                packet.insert(packet.end(), payload, payload + n);
                // The length counts the whole packet, high byte first, so it is filled in after
                // the payload is appended. The longest payload, 255 bytes, makes 258, stored as
                // 0x01 0x02.
                packet[1] = static_cast<uint8_t>(packet.size() >> 8);
                packet[2] = static_cast<uint8_t>(packet.size());
                HandleMovingMultiPacket({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 1:
                GetMultiMoveManager().MultiMoveUpdateAll(n > 0 ? payload[0] * 8u : 76u);
                break;
            case 2:
                // Looked up by serial each time, because an earlier record may already have
                // released the boat.
                if (CItem* boat = FindObjBySerial(kBoat)) boat->Release();
                break;
            case 3:
                MakeBoat();
                break;
            case 4:
                if (CItem* sailor = FindObjBySerial(kSailor)) {
                    sailor->Release();
                } else {
                    UpdateWorldObject(kSailor, 400, 0, 0, 1002, 1002, 0, 0, 0, 0, 0, 0, 0);
                }
                break;
            case 5: {
                // A step of the player, as a confirmed position.
                const int dx = n > 0 ? payload[0] % 3 - 1 : 0;
                // Bytes 3, 4 and 5 give -1, 0 and 1; a missing byte means no movement on that
                // axis.
                const int dy = n > 1 ? payload[1] % 3 - 1 : 0;
                g_player->MoveToInWorld(g_player->x + dx, g_player->y + dy, g_player->z);
                break;
            }
        }
    }
    GetMultiMoveManager().Clear();
    Fuzz::EndWorld();
    return 0;
}
