// The movement, combat and animation packets. Each reads its fields in order through the bounded reader;
// a short packet reads zeros and is dropped where a wrong value would move the player.
#include "net/handlers/movement_handlers.h"

#include "base/threads/text_utils.h"
#include "game_windows/target_system.h"
#include "net/combat_state.h"
#include "net/login_flow.h"
#include "net/packet_reader.h"
#include "render/text/unicode_speech.h"
#include "world/facet_map.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/path_search.h"
#include "world/overhead_text.h"
#include "world/player.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_view.h"

namespace {

constexpr int32_t kOverheadFont = 3;
constexpr int32_t kDefaultHue = 0;
// Types 0 to 15 are passed on to the mobile; 16 and above are dropped before the mobile is looked
// up.
constexpr int32_t kFirstIgnoredAnimationType = 16;
constexpr const char* kNoLongerFollowingText = "No longer following.";
constexpr const char* kNowFollowingText = "Now following.";

// Copies at most 30 characters into the shared speaker name. It has to run before the overhead
// text is made, because that text takes its journal name from there.
void SetSpeakerName(const char* name) { CopyStringN(sizeof g_lastSpeakerName, g_lastSpeakerName, name, 30); }

}  // namespace

void HandleMoveAcceptedPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t sequence = in.U8();
    const int8_t notoriety = in.S8();
    // Tested once after all the reads: a short packet yields zeros, which would otherwise confirm
    // step 0 and clear the notoriety.
    if (!in.Ok()) return;
    // The notoriety is stored before the target lists are refiled below, so that the refiling sees
    // the new value. Without a player the step is still confirmed.
    if (g_player != nullptr) g_player->SetNotoriety(static_cast<uint8_t>(notoriety));
    ConfirmWalk(sequence);
    // Notoriety may have changed what the target lists hold.
    RefileAllTargetObjects();
}

void HandleMoveRejectedPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t sequence = in.U8();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const uint8_t direction = in.U8();
    const int8_t z = in.S8();
    if (!in.Ok()) return;
    ResetPlayerPosition(sequence, x, y, z);
    // Only the low three bits are kept, so the direction stays within 0 to 7: 0x83 becomes 3.
    if (g_player != nullptr) g_player->direction = direction & 7;
}

void HandleServerStepPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t direction = in.U8();
    if (in.Ok()) ServerWalk(direction);
}

void HandlePathToLocationPacket(PacketView packet) {
    PacketReader in(packet);
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const uint16_t z = in.U16();
    // The height is read as unsigned bits and turned back into a signed value here: 0xFFFB becomes
    // -5.
    if (in.Ok()) PathfindTo(x, y, static_cast<int16_t>(z));
}

void HandleFacetChangePacket(PacketView packet) {
    PacketReader in(packet);
    // The position fields are ignored: the player keeps its place.
    in.U16();
    // The unused values must still be read: the three reads step over six bytes, so that the next
    // byte is the facet.
    in.U16();
    in.U16();
    const uint8_t facet = in.U8();
    MapArea area;
    area.x = in.U16();
    area.y = in.U16();
    area.width = in.U16();
    area.height = in.U16();
    // Nothing has been applied up to here, so a short packet leaves the area, the facet and the
    // login state as they were.
    if (!in.Ok()) return;
    SetMapArea(area);
    SetCurrentFacet(facet);
    SetViewCentre(-1, -1, -1);
    GetLoginFlow().inWorld = true;
}

void HandleFollowStatePacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t follower = in.U32();
    const uint32_t followed = in.U32();
    if (!in.Ok()) return;
    WalkQueue& queue = GetWalkQueue();
    // A zero in either serial ends the following, and the wait is cleared even when there is no
    // player to show the text over.
    if (follower == 0 || followed == 0) {
        SetSpeakerName("YOU");
        if (g_player != nullptr)
            ShowObjectOverheadText(g_player->serial, kNoLongerFollowingText, kDefaultHue, kOverheadFont);
        queue.followWait = 0;
    }
    // A followed serial that is not zero but belongs to no known object shows no text and leaves
    // the wait as it is.
    const CItem* target = followed != 0 ? FindObjBySerial(followed) : nullptr;
    if (target != nullptr) {
        SetSpeakerName("???");
        ShowObjectOverheadText(target->serial, kNowFollowingText, kDefaultHue, kOverheadFont);
        queue.followWait = 1;
    }
}

void HandleCombatNoticePacket(PacketView packet) {
    PacketReader in(packet);
    // The first five bytes are read only to reach the opponent's serial behind them.
    in.U8();
    in.U32();
    const uint32_t opponent = in.U32();
    if (in.Ok()) SetCurrentOpponentSerial(opponent);
}

void HandleAttackTargetPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    // A serial with no known object is stored as 0, the same as a zero sent by the server, so the
    // attack target is never set here to an object that cannot be found.
    SetAttackTargetSerial(serial != 0 && FindObjBySerial(serial) != nullptr ? serial : 0);
}

void HandleMobileAnimationPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t action = in.U16();
    const uint16_t frameCount = in.U16();
    const uint16_t repeatCount = in.U16();
    const uint8_t backward = in.U8();
    const uint8_t repeat = in.U8();
    const uint8_t delay = in.U8();
    if (!in.Ok()) return;
    CMobile* mobile = FindMobileBySerial(serial);
    // The arguments are not in packet order: the delay, read last, goes in before the repeat
    // count.
    if (mobile != nullptr) mobile->PlayGroup(action, frameCount, delay, repeatCount, backward, repeat);
}

void HandleTypedMobileAnimationPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t type = in.U16();
    const uint16_t action = in.U16();
    const uint8_t variant = in.U8();
    if (!in.Ok() || type >= kFirstIgnoredAnimationType) return;
    // The mobile maps the type to its own action; type 10 plays as 9 unless flying animations are on.
    CMobile* mobile = FindMobileBySerial(serial);
    if (mobile != nullptr) mobile->PlayAction(type, action, variant);
}

void HandleClockSynchronisationPacket(PacketView packet) {
    PacketReader in(packet);
    const uint64_t t1 = in.U64();
    const uint64_t t2 = in.U64();
    const uint64_t t3 = in.U64();
    // The three values take 24 bytes; with fewer, none of them is passed on.
    if (in.Ok()) OnClockSync(t1, t2, t3);
}
