// Fuzz target: the pointer arrow (0xBA) and combatant (0xAA) packets and the target system's entry points
// with fuzzed serials, mixed with removals, moves, notoriety and body changes, clicks on the health bar and
// the arrows, and frames. After every step each selection names an entry of its list, the splat, the health
// bar and the plates show live objects or are gone, and one health bar exists at most.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game_windows/menu_bar.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/label_cache.h"
#include "gumps/gump_manager.h"
#include "net/packet_dispatch.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"
#include "fuzz_input.h"

namespace {

// A small fixed pool, so that separate operations often hit the same objects. The mobiles lack bit
// 0x40000000 and the items carry it, which is how Make tells them apart.
constexpr uint32_t kMobiles[] = {0xF01, 0xF02, 0xF03, 0xF04};
constexpr uint32_t kItems[] = {0x40000F01, 0x40000F02};

// Bytes 0 to 159 give a known mobile, 160 to 219 a known item, and 220 to 255 a serial of 16
// fuzzed bits that usually names nothing. For example, 5 gives 5 % 4 = 1, so 0xF02, and 161 gives
// 161 % 2 = 1, so 0x40000F02. Callers must therefore expect a lookup to find no object.
uint32_t PickSerial(FuzzInput& in) {
    const uint8_t pick = in.U8();
    if (pick < 160) return kMobiles[pick % std::size(kMobiles)];
    if (pick < 220) return kItems[pick % std::size(kItems)];
    return static_cast<uint32_t>(in.U8()) << 8 | in.U8();
}

// The low three bits of the place set x and the next three set y, each from 997 to 1004. Place
// 0x05 gives x = 1000 + 5 - 3 = 1002 and y = 1000 + 0 - 3 = 997.
void Make(uint32_t serial, uint8_t place) {
    const bool mobile = (serial & 0x40000000U) == 0;
    UpdateWorldObject(serial, mobile ? 400 : 0x0F00, 0, 1, 1000 + (place & 7) - 3, 1000 + (place >> 3 & 7) - 3, 0,
                      0, 0, mobile ? 0 : 0x20, 0, 0, 0);
}

void Check() {
    TargetSystemState& state = GetTargetSystemState();
    for (int list = 0; list < kTargetCategoryCount; ++list) {
        // Serial 0 means that nothing is selected in this list, so there is no entry to look for.
        if (state.selected[list] == 0) continue;
        bool found = false;
        for (const TargetEntry& entry : state.lists[list]) found = found || entry.serial == state.selected[list];
        if (!found) std::abort();
    }
    int bars = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) std::abort();
        bars += gump->IsTargetStatusGump() ? 1 : 0;
    }
    if (bars > 1) std::abort();
    if (CSplatGump* splat = GetSplat(); splat != nullptr && FindObjBySerial(splat->serial) == nullptr) {
        // A splat whose object went ends at its parts' next frame; until then it must still be whole.
        if (splat->ring == nullptr && splat->frame == nullptr) std::abort();
    }
    for (TargetGump* plate : TargetGumps())
        if (!IsValidObject(plate)) std::abort();
}

void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        CGump* gump = TopGumpList;
        while (gump != nullptr) {
            CGump* following = gump->next;
            // The next gump is kept in the shared cursor during the tick and read back afterwards,
            // so a change made to the cursor while the gump ticks decides where the walk goes on.
            // A local pointer alone could be left on a gump that the tick deleted.
            GumpTickCursor = following;
            gump->Tick();
            following = GumpTickCursor;
            gump = following;
        }
        // Outside a walk the cursor names no gump.
        GumpTickCursor = nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-target-windows");
    Fuzz::EnsureTileData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartWorldAgain(0, 1000, 1000);
    GetGumpBoundary().createPointGump.StandIn(NewPointGump);
    // The places come from the serials alone, so every input starts with the same layout: 0xF01 *
    // 5 ends in byte 0x05, which puts that mobile at 1002, 997.
    for (uint32_t serial : kMobiles) Make(serial, static_cast<uint8_t>(serial * 5));
    for (uint32_t serial : kItems) Make(serial, static_cast<uint8_t>(serial * 3));
    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        // The remainder picks the operation and the upper bits of the same byte pick its variant.
        // For example, 24 (0x18) gives case 0 with bit 0x10 set, so an arrow packet, while 12
        // gives case 0 with a combatant packet.
        switch (op % 12) {
            case 0: {
                // 0xBA or 0xAA with fuzzed fields.
                const bool arrow = (op & 0x10) != 0;
                std::vector<uint8_t> packet(arrow ? 10 : 5, 0);
                packet[0] = arrow ? 0xBA : 0xAA;
                if (arrow) {
                    for (size_t i = 1; i < packet.size(); ++i) packet[i] = in.U8();
                } else {
                    const uint32_t serial = PickSerial(in);
                    // The serial goes in high byte first: 0xF02 becomes 00 00 0F 02 after the
                    // packet number.
                    for (int i = 0; i < 4; ++i) packet[1 + i] = static_cast<uint8_t>(serial >> (24 - 8 * i));
                }
                if (const PacketHandler handler = GetPacketDispatchEntry(packet[0]).handler; handler != nullptr)
                    handler({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 1:
                // The lookup may find nothing, so refiling is also tried with null.
                RefileTargetObject(FindObjBySerial(PickSerial(in)));
                break;
            case 2:
                RefileAllTargetObjects();
                break;
            case 3: {
                // Gives -1 to 5, so a negative category is tried as well.
                const int32_t category = static_cast<int32_t>(in.U8() % 7) - 1;
                switch (op >> 4 & 3) {
                    case 0: SelectNextTarget(category); break;
                    case 1: SelectPreviousTarget(category); break;
                    case 2: SelectNearestTarget(category); break;
                    default: ShowTargetCategoryMessage(category); break;
                }
                break;
            }
            case 4:
                SelectTargetObject(FindObjBySerial(PickSerial(in)));
                break;
            case 5: {
                // 0x1D in effect: the object goes, out of every list first, as the removal does.
                const uint32_t serial = PickSerial(in);
                RemoveFromTargetLists(serial);
                // An object that exists is released and one that is missing is made, so a serial
                // can vanish and come back within one input. The player is taken out of the lists
                // but never released.
                if (CItem* object = FindObjBySerial(serial); object != nullptr && object != g_player)
                    object->Release();
                else if (object == nullptr)
                    Make(serial, in.U8());
                break;
            }
            case 6:
                if (CItem* object = FindObjBySerial(PickSerial(in)); object != nullptr && object != g_player) {
                    // The signed byte divided by 8 gives -16 to 15, so x stays within 984 to 1015;
                    // 0xF0 is -16 and gives 998. The fields are written directly and nothing is
                    // refiled here, so the lists meet the new position only in a later step.
                    object->x = static_cast<int16_t>(1000 + static_cast<int8_t>(in.U8()) / 8);
                    object->y = static_cast<int16_t>(1000 + static_cast<int8_t>(in.U8()) / 8);
                }
                break;
            case 7:
                if (CItem* object = FindObjBySerial(PickSerial(in)); object != nullptr && object->IsMobile()) {
                    auto* mobile = static_cast<CMobile*>(object);
                    // Gives 0 to 8. The body below changes only when bit 0x10 is set, and may then
                    // be any 16-bit value.
                    mobile->notoriety = in.U8() % 9;
                    if ((op & 0x10) != 0) mobile->graphic = in.U16();
                }
                break;
            case 8:
                if (CTargetStatusGump* bar = GetTargetHealthBar()) {
                    const int px = in.U8() % 64;
                    const int py = in.U8() % 64;
                    bar->OnLeftDown(px, py);
                    if ((op & 0x10) != 0) bar->OnMouseMove(px + 10, py);
                    // The press or the move may have ended the bar, so it is tested again before
                    // the release.
                    if (IsValidObject(bar)) bar->OnLeftUp(px, py);
                    // Comparing with the current bar avoids using a pointer to one that the
                    // release closed or replaced.
                    if ((op & 0x20) != 0 && GetTargetHealthBar() == bar) bar->OnRightUp(px, py);
                }
                break;
            case 9: {
                const uint8_t arrowX = in.U8();
                const uint8_t arrowY = in.U8();
                // Only four ids, so an input soon shows an arrow under an id it has already used.
                const int arrowId = in.U8() % 4;
                if (auto* arrow = static_cast<PointGump*>(ShowPointGump(arrowX, arrowY, 1, arrowId))) {
                    if ((op & 0x10) != 0)
                        arrow->OnLeftUp(0, 0);
                    else
                        arrow->OnRightUp(0, 0);
                }
                break;
            }
            case 10:
                // The upper four bits give 1 to 16 frames: 10 runs one and 250 (0xFA) runs 16.
                Frames(1 + (op >> 4));
                break;
            default:
                // Bits 4 and 5 choose the call, and bits 6 and 7 are the two switches of
                // SetTargetSystem: 95 (0x5F) passes true and false.
                switch (op >> 4 & 3) {
                    case 0: ClearTargetMarkers(); break;
                    case 1: SetTargetSystem((op & 0x40) != 0, (op & 0x80) != 0); break;
                    case 2: OpenTargetGump(static_cast<CObj*>(FindObjBySerial(PickSerial(in)))); break;
                    default: TargetTick(); break;
                }
                break;
        }
        Check();
    }
    // The target system and the arrows are cleared first, then the gumps still listed are deleted,
    // and the world ends last, so no gump is carried into the next input.
    ResetTargetSystem();
    ClearPointGumps();
    while (TopGumpList != nullptr) delete TopGumpList;
    Fuzz::EndWorldKeepingLand();  // the next input finds the land in place when the view did not move
    return 0;
}
