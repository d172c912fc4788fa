// Fuzz target: the effect, sound, music, weather, season, time, buff, damage and sequence packets in any
// order, with mobiles that come and go and world ticks between them. After every step no effect stands on
// a mobile that is gone and every weather slot is empty or a gump of the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gumps/effect_gumps.h"
#include "gumps/effect_queue.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/weather.h"
#include "net/packet_dispatch.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"
#include "fuzz_input.h"

namespace {

constexpr uint8_t kIds[] = {0x70, 0xC0, 0xC7, 0x54, 0x6D, 0x65, 0xBC, 0x5B, 0xDF, 0x0B, 0x7B};
constexpr uint32_t kMobiles[] = {0xF01, 0xF02, 0xF03};

/// Reads the input a byte at a time; zeros past the end.
void MakeMobile(uint32_t serial, uint8_t dx) {
    UpdateWorldObject(serial, 400, 0, 1, 1000 + (dx & 7), 1000 + (dx >> 3 & 7), 0, 0, 0, 0, 0, 0, 0);
}

void CheckWeatherSlots() {
    for (const WeatherParticle& particle : GetWeatherState().slots) {
        if (particle.gump != nullptr && !IsWeatherParticleLive(particle)) std::abort();
    }
}

/// A missile may outlive its mobile (it stays where it was), but none starts on a mobile that is gone.
void CheckNewMissiles(const std::vector<const CGump*>& before) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        const CMissileGump* missile = AsMissile(gump);
        if (missile == nullptr) continue;
        bool old = false;
        for (const CGump* seen : before) old = old || seen == gump;
        if (old) continue;
        if (missile->source.mobile != 0 && !IsLiveMobile(missile->source.mobile)) std::abort();
        if (missile->target.mobile != 0 && !IsLiveMobile(missile->target.mobile)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-effect-packets");
    Fuzz::EnsureTileData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartWorldAgain(0, 1000, 1000);
    InitWeather();
    for (uint32_t serial : kMobiles) MakeMobile(serial, static_cast<uint8_t>(serial));
    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        std::vector<const CGump*> before;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) before.push_back(gump);
        switch (op % 4) {
            case 0: {
                // A packet: an id from the list, its length from the table (or the next byte), the bytes.
                const uint8_t id = kIds[in.U8() % std::size(kIds)];
                uint32_t length = GetPacketDispatchEntry(id).length;
                if (length == 0) length = 3 + in.U8();
                std::vector<uint8_t> packet(length, 0);
                packet[0] = id;
                for (uint32_t i = 1; i < length; ++i) packet[i] = in.U8();
                if (GetPacketDispatchEntry(id).length == 0) {
                    packet[1] = static_cast<uint8_t>(length >> 8);
                    packet[2] = static_cast<uint8_t>(length);
                }
                // Serials in effect packets name the test's mobiles often enough to matter.
                if ((id == 0x70 || id == 0xC0 || id == 0xC7) && length > 9 && (op & 0x10) != 0) {
                    packet[5] = static_cast<uint8_t>(kMobiles[op >> 5 & 1] >> 8);
                    packet[6] = static_cast<uint8_t>(kMobiles[op >> 5 & 1]);
                    packet[2] = packet[3] = packet[4] = 0;
                }
                if (const PacketHandler handler = GetPacketDispatchEntry(id).handler; handler != nullptr)
                    handler({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 1: {
                // A mobile goes or comes back.
                const uint32_t serial = kMobiles[in.U8() % std::size(kMobiles)];
                if (CItem* mobile = FindObjBySerial(serial); mobile != nullptr)
                    mobile->Release();
                else
                    MakeMobile(serial, in.U8());
                break;
            }
            case 2:
                // World ticks.
                for (int i = op >> 2; i >= 0; --i) UpdateWeather();
                break;
            default: {
                // Drawn frames: every effect ticks; some end and hand their sequences on.
                for (int frame = op >> 2; frame >= 0; --frame) {
                    CGump* gump = TopGumpList;
                    while (gump != nullptr) {
                        CGump* following = gump->next;
                        if (CMissileGump* missile = AsMissile(gump)) {
                            GumpTickCursor = following;
                            missile->Tick();
                            following = GumpTickCursor;
                        }
                        gump = following;
                    }
                    GumpTickCursor = nullptr;
                }
                break;
            }
        }
        CheckNewMissiles(before);
        CheckWeatherSlots();
    }
    ResetEffectQueue();
    ClearWeatherEffects();
    while (TopGumpList != nullptr) delete TopGumpList;
    Fuzz::EndWorldKeepingLand();
    return 0;
}
