// Fuzz target: status bars, the party table and windows, damage numbers and moving effects driven in any
// order, with mobiles removed by the server (0x1D), view-centre moves and scrolls, drags over the bars and
// frame ticks. After every step: no serial is held twice in the health-bar slots, group links are
// symmetric, nothing names a released mobile, and the damage-number list is exactly the live numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "game_windows/damage_numbers.h"
#include "game_windows/health_bar_slots.h"
#include "game_windows/party_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/status_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/effect_queue.h"
#include "gumps/missile_gump.h"
#include "net/packet_dispatch.h"
#include "platform/clock.h"
#include "world/character_records.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"
#include "world/world_view.h"
#include "world_fuzz_harness.h"
#include "fuzz_input.h"

namespace {

constexpr uint32_t kMobiles[] = {0xF01, 0xF02, 0xF03, 0xF04, 0xF05, 0xF06, 0xF07, 0xF08, 0xF09, 0xF0A, 0xF0B, 0xF0C};
// Kept apart from `kMobiles`, from which the removal operation picks, so that operation does not
// take this one away.
constexpr uint32_t kPlayer = 0xABC;

uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};
bool g_alt = false;

// The low three bits of `where` are the x offset and the next three the y offset, so a mobile
// lands in an 8 by 8 square from (1000, 1000): 0x0B gives (1003, 1001).
void MakeMobile(uint32_t serial, uint8_t where) {
    UpdateWorldObject(serial, 400, 0, 1, 1000 + (where & 7), 1000 + (where >> 3 & 7), 0, 0, 0, 0, 0, 0, 0);
}

// Remainder 12 of 13 is the player, and other bytes index the mobiles modulo 12: 25 gives the
// player, 13 gives 0xF02. The mobile may have been removed, so callers that need the object must
// look it up.
uint32_t PickSerial(FuzzInput& in) {
    const uint8_t pick = in.U8();
    return pick % 13 == 12 ? kPlayer : kMobiles[pick % 12];
}

// A snapshot in list order. Its pointers hold only until something deletes a gump.
std::vector<CStatusGump*> Bars() {
    std::vector<CStatusGump*> bars;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsStatusGump()) bars.push_back(static_cast<CStatusGump*>(gump));
    return bars;
}

// Compares addresses with the bars now in the list and does not read through `bar`, so it can be
// asked about a bar that may already be deleted.
bool IsLiveBar(const CStatusGump* bar) {
    for (CStatusGump* live : Bars())
        if (live == bar) return true;
    return false;
}

void Check() {
    // Slots: a serial at most once.
    std::set<uint32_t> seen;
    // 0 is an empty slot and may repeat; for other serials a failed insert means a second slot
    // holds the same one.
    for (uint32_t serial : HealthBarSlots)
        if (serial != 0 && !seen.insert(serial).second) std::abort();
    // Groups: links both ways, heads live, owners live.
    for (CStatusGump* bar : Bars()) {
        // The neighbour must be found in the list before its own link is read. If A has B on its
        // right, B must have A on its left; the other three sides follow the same rule.
        if (bar->leftNeighbour != nullptr && (!IsLiveBar(bar->leftNeighbour) || bar->leftNeighbour->rightNeighbour != bar))
            std::abort();
        if (bar->rightNeighbour != nullptr && (!IsLiveBar(bar->rightNeighbour) || bar->rightNeighbour->leftNeighbour != bar))
            std::abort();
        if (bar->topNeighbour != nullptr && (!IsLiveBar(bar->topNeighbour) || bar->topNeighbour->bottomNeighbour != bar))
            std::abort();
        if (bar->bottomNeighbour != nullptr && (!IsLiveBar(bar->bottomNeighbour) || bar->bottomNeighbour->topNeighbour != bar))
            std::abort();
        // A head is its own head, so every bar in a group names it directly. A chain in which A
        // names B and B names C fails.
        if (bar->groupHead != nullptr && (!IsLiveBar(bar->groupHead) || bar->groupHead->groupHead != bar->groupHead))
            std::abort();
        // Mobiles are removed under open bars, so an owner that is still set must be a valid
        // object; null is allowed.
        if (bar->owner != nullptr && !IsValidObject(bar->owner)) std::abort();
        // Any step can close a bar, so this holds between drags too: a closed bar may not remain
        // another bar's candidate.
        if (bar->snapCandidate != nullptr && !IsLiveBar(bar->snapCandidate)) std::abort();
    }
    // Effects: a homing or carrying mobile is alive; a mobile's attachments belong to live effects.
    std::set<uint64_t> effects;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        CMissileGump* missile = AsMissile(gump);
        if (missile == nullptr) continue;
        // All live ids must be collected before the attachments below are compared with them.
        effects.insert(missile->gumpId);
        // The effect and its item must point at each other; an effect without an item passes.
        if (missile->item != nullptr && missile->item->owner != missile) std::abort();
    }
    // A removed mobile has no attachments to look at and is skipped. On a live one, an id that
    // matches no effect in the gump list means the effect ended without being detached.
    for (uint32_t serial : kMobiles) {
        CItem* object = FindObjBySerial(serial);
        if (object == nullptr || !object->IsMobile()) continue;
        for (const CMobile::Attachment& a : static_cast<CMobile*>(object)->attachments)
            if (effects.count(a.effectId) == 0) std::abort();
    }
    // Damage numbers: the list is the live numbers.
    std::set<const CGump*> numbers;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsDamageNumbersGump()) numbers.insert(gump);
    // Both tests are needed: the size alone would accept a dead number in place of a live one, and
    // membership alone would accept a list that lacks one.
    if (numbers.size() != DamageNumbersList.size()) std::abort();
    for (const CDamageNumbersGump* number : DamageNumbersList)
        if (numbers.count(number) == 0) std::abort();
}

void Frame() {
    g_now += 17;
    CGump* gump = TopGumpList;
    while (gump != nullptr) {
        CGump* following = gump->next;
        // The next gump is kept in the shared cursor while this one ticks, and is read back
        // afterwards. A tick can delete the gump that follows, and a local pointer to it would
        // then dangle; the cursor can be moved on.
        GumpTickCursor = following;
        gump->Tick();
        following = GumpTickCursor;
        gump = following;
    }
    // Null outside the walk, so that no gump from the last frame stays named.
    GumpTickCursor = nullptr;
    // A copy, because a number that leaves the list during these calls would break a loop over the
    // list itself.
    std::vector<CDamageNumbersGump*> numbers(DamageNumbersList.begin(), DamageNumbersList.end());
    for (CDamageNumbersGump* number : numbers) {
        number->UpdatePosition();
        number->Draw(GumpRect{0, 0, 640, 480});
    }
    for (CStatusGump* bar : Bars()) bar->UpdateFields(1, 1, 1, 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-status-party-effects");
    Fuzz::EnsureTileData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartWorldAgain(0, 1000, 1000);
    // Set before the clock override goes in, so the first reading of every input is 1000.
    g_now = 1000;
    Platform::SetClockOverride(&kClock);
    // Only 0x12, the Alt key, can read as held; the machine's real keyboard has no say.
    GetGumpBoundary().isKeyDown.StandIn([](uint32_t key) { return key == 0x12 && g_alt; });
    ClearPartyTable();
    ClearHealthBarSlots();
    // The serial's low byte is the place, which gives each mobile its own tile: 0xF07 stands at
    // (1007, 1000) and 0xF08 at (1000, 1001).
    for (uint32_t serial : kMobiles) MakeMobile(serial, static_cast<uint8_t>(serial));
    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        // The case and its variant come from the same byte: 20 is 0x14, so it runs case 0 with bit
        // 0x10 set.
        switch (op % 10) {
            case 0: {
                // A bar pulled off a mobile (small) or opened as the paperdoll opens it.
                const uint32_t serial = PickSerial(in);
                // Opening by serial is tried even for a removed mobile. The constructor takes the
                // object itself, so that path needs the lookup to succeed.
                if ((op & 0x10) != 0) {
                    OpenStatusForSerial(serial);
                } else if (CItem* object = FindObjBySerial(serial)) {
                    CGump::Attach(new CStatusGump(object, (op & 0x20) != 0), nullptr);
                }
                break;
            }
            case 1: {
                const uint32_t serial = PickSerial(in);
                const uint8_t amount = in.U8();
                // The amount runs from -8 to 247, so zero and negative damage come up too.
                ShowDamageNumber(serial, amount - 8);
                break;
            }
            case 2: {
                const auto kind = static_cast<MissileKind>(in.U8() % 4);
                // Bit 0 chooses a mobile or a bare tile, bits 1 to 4 give x and bits 5 to 7 give
                // y. 0x25 picks a mobile, with x = 995 + 2 and y = 995 + 1. `b` is read the same
                // way for the other end.
                const uint8_t a = in.U8();
                const uint8_t b = in.U8();
                const EffectEnd from{(a & 1) != 0 ? PickSerial(in) : 0, static_cast<int16_t>(995 + (a >> 1 & 15)),
                                     static_cast<int16_t>(995 + (a >> 5)), 0};
                const EffectEnd to{(b & 1) != 0 ? PickSerial(in) : 0, static_cast<int16_t>(995 + (b >> 1 & 15)),
                                   static_cast<int16_t>(995 + (b >> 5)), 0};
                if ((kind == MissileKind::StationaryOnMobile || kind == MissileKind::Lightning) && from.mobile != 0 &&
                    FindObjBySerial(from.mobile) == nullptr)
                    break;
                // An end that names a removed mobile drops the whole effect. This happens before
                // the seven bytes below are read, so those bytes become the next operations.
                if (from.mobile != 0 && FindObjBySerial(from.mobile) == nullptr) break;
                if (to.mobile != 0 && FindObjBySerial(to.mobile) == nullptr) break;
                // One read per statement: the order of a call's arguments is the compiler's choice.
                uint8_t v[7];
                for (uint8_t& value : v) value = in.U8();
                AttachMissile(kind, static_cast<uint16_t>(0x3700 + v[0]), from, to, v[1], v[2], v[3] & 1, v[4] & 3, v[5],
                              v[6]);
                break;
            }
            case 3: {
                // The server removes a mobile (0x1D), or it comes back.
                const uint32_t serial = kMobiles[in.U8() % std::size(kMobiles)];
                // The mobile's presence decides between removal and return, so repeating the
                // operation switches it off and on.
                if (FindObjBySerial(serial) != nullptr) {
                    // The serial goes in high byte first: 0xF05 becomes 1D 00 00 0F 05.
                    const uint8_t packet[5] = {0x1D, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
                                               static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
                    // With no handler registered for the packet, the mobile is released directly,
                    // so it goes away on either path.
                    if (const PacketHandler handler = GetPacketDispatchEntry(0x1D).handler; handler != nullptr)
                        handler({packet, 5});
                    else
                        FindObjBySerial(serial)->Release();
                } else {
                    MakeMobile(serial, in.U8());
                }
                break;
            }
            case 4:
                if ((op & 0x10) != 0)
                {
                    // Signed bytes, so the effects shift by -128 to 127 on each axis, far beyond
                    // the tiles in use.
                    const auto dx = static_cast<int8_t>(in.U8());
                    const auto dy = static_cast<int8_t>(in.U8());
                    ShiftMissileGumps(dx, dy);
                }
                else
                    DestroyAllMissileGumps();
                break;
            case 5: {
                // A drag over the bars: press, moves, release (Alt sometimes held).
                std::vector<CStatusGump*> bars = Bars();
                // Leaves before the remainder below, which would divide by zero.
                if (bars.empty()) break;
                CStatusGump* bar = bars[in.U8() % bars.size()];
                const int pressX = in.U8() % 40;
                const int pressY = in.U8() % 40;
                bar->OnLeftDown(pressX, pressY);
                // The count includes 0, so there are one to four moves. Each move can close the
                // bar, so it is looked for again before every call.
                for (int moves = in.U8() % 4; moves >= 0 && IsLiveBar(bar); --moves) {
                    const auto moveX = static_cast<int8_t>(in.U8());
                    const auto moveY = static_cast<int8_t>(in.U8());
                    bar->OnMouseMove(moveX, moveY);
                }
                // Alt goes down only after the moves and comes up right after the release, so the
                // moves run without it.
                g_alt = (op & 0x20) != 0;
                if (IsLiveBar(bar)) bar->OnLeftUp(0, 0);
                g_alt = false;
                break;
            }
            case 6:
                // The high four bits give 1 to 16 frames: 0xF6 runs 16 and moves the clock by 272.
                for (int frame = op >> 4; frame >= 0; --frame) Frame();
                break;
            case 7: {
                // The party changes: a member joins or leaves, and the bars follow.
                const uint32_t serial = PickSerial(in);
                // Read for both variants, so joining and leaving take the same number of bytes.
                const int slot = in.U8() % kPartySize;
                if ((op & 0x10) != 0) {
                    // The slot is overwritten whatever it held, and the table changes before the
                    // bar is moved to match it.
                    PartyMembers[slot].serial = serial;
                    MoveStatusGumpToPartySlot(serial);
                } else {
                    // The serial need not be a member, so leaving is also tried for mobiles
                    // outside the party.
                    RemovePartyMember(serial);
                    MoveStatusGumpOutOfParty(serial, (op & 0x20) != 0);
                }
                break;
            }
            case 8: {
                std::vector<CStatusGump*> bars = Bars();
                if (bars.empty()) break;
                CStatusGump* bar = bars[in.U8() % bars.size()];
                // One variant goes through the bar's mouse handler, the other takes it straight
                // out of its group; either way `Check` then finds any link its neighbours still
                // have to it.
                if ((op & 0x10) != 0)
                    bar->OnRightUp(0, 0);
                else
                    bar->DetachFromGroup();
                break;
            }
            default:
                if ((op & 0x10) != 0)
                {
                    // The centre stays within 16 tiles of (1000, 1000) on each axis, so the
                    // mobiles' square is scrolled about but remains near.
                    const int x = 1000 + (in.U8() & 15);
                    const int y = 1000 + (in.U8() & 15);
                    SetViewCentre(x, y, 0);
                }
                else
                    CloseStatusGumpOf(PickSerial(in));
                break;
        }
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    // Comes after the gumps are deleted, so that nothing their destructors write to these tables
    // reaches the next input.
    ClearPartyTable();
    ClearHealthBarSlots();
    GetGumpBoundary().isKeyDown.Reset();
    Platform::SetClockOverride(nullptr);
    Fuzz::EndWorldKeepingLand();  // the next input finds the land in place when the view did not move
    return 0;
}
