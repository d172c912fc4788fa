// Fuzz target: buff packets (0xDF) through their handler with the buff bar open or shut, turned and
// reopened, timer checks on a moving wall clock and the repository emptied. After every step the store holds
// at most one entry per type, and every icon of the bar belongs to a stored buff of its type, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "fuzz_folder.h"
#include "game_windows/buff_icons_gump.h"
#include "game_windows/data_repository.h"
#include "game_windows/timer_manager.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/standard_gumps.h"
#include "net/handlers/effect_handlers.h"
#include "platform/clock.h"
#include "fuzz_input.h"

namespace {

/// Types that matter: buffs with icons, two that share an art, one without an art, two outside the range.
constexpr uint16_t kTypes[] = {1001, 1005, 1010, 1026, 1061, 1003, 1000, 1195, 1100, 1194};

int64_t g_wallNow = 1'000'000;
int64_t WallClock() { return g_wallNow; }
const Platform::ClockOverride kClock{nullptr, nullptr, WallClock};

void RebuildFromRepository() { GetDataRepository().RebuildBuffBar(); }

void CheckInvariants() {
    std::map<int32_t, int> types;
    for (const DataRepositoryEntry& entry : GetDataRepository().Entries())
        if (++types[entry.typeId] > 1) std::abort();
    const CBuffIconsGump* bar = GetBuffIconsGump();
    if (bar == nullptr) return;
    std::map<int32_t, int> icons;
    for (const BuffIconRecord& icon : bar->Icons()) {
        if (types.count(icon.masterId) == 0) std::abort();
        if (++icons[icon.masterId] > 1) std::abort();
    }
}

/// 0xDF: a type from the list (or any), an entry count, then bytes from the input.
std::vector<uint8_t> BuffPacket(FuzzInput& in) {
    const uint8_t pick = in.U8();
    const uint16_t type = pick < 0xF0 ? kTypes[pick % std::size(kTypes)] : in.U16BigEndian();
    const uint8_t count = in.U8() % 4;
    const size_t body = in.U8();
    std::vector<uint8_t> packet = {0xDF, 0, 0, 0, 0, 0, 1, static_cast<uint8_t>(type >> 8),
                                   static_cast<uint8_t>(type), 0, count};
    for (size_t i = 0; i < body; ++i) packet.push_back(in.U8());
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-buff-packets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::SetClockOverride(&kClock);
    GetGumpBoundary().createBuffIconsGump.StandIn(CreateBuffIconsGump);
    GetGumpBoundary().rebuildBuffBar.StandIn(RebuildFromRepository);
    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        switch (op % 6) {
            case 0:
            case 1: {
                const std::vector<uint8_t> packet = BuffPacket(in);
                HandleBuffPacket({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 2:
                ToggleBuffIconsGump();
                break;
            case 3:
                // A turn, and the next frame's reopening.
                if (CBuffIconsGump* bar = GetBuffIconsGump(); bar != nullptr && bar->visible != 0)
                    bar->HandleRotationButtonPressed();
                BuffBarOpenRequested = false;
                ReopenBuffIconsGump();
                break;
            case 4:
                g_wallNow += op >> 3;
                GetTimerManager().CheckTimers(g_wallNow);
                break;
            default:
                GetDataRepository().ClearAll();
                break;
        }
        CheckInvariants();
    }
    GetDataRepository().ClearAll();
    GetTimerManager().ResetForTests();
    while (TopGumpList != nullptr) delete TopGumpList;
    GetDesktopState().buffBar = DesktopPlacement{kDefaultBuffBarX, kDefaultBuffBarY};
    Platform::SetClockOverride(nullptr);
    return 0;
}
