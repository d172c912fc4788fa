// The server's target cursors and their answer, object removal, a mobile's death, the version check and the
// marked mobiles.
#include "net/handlers/target_handlers.h"

#include <cstring>
#include <vector>

#include "game_windows/kept_texts.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "net/handlers/handler_boundary.h"
#include "net/handlers/play_commands.h"
#include "net/login_packets.h"
#include "net/packet_reader.h"
#include "net/target_cursor.h"
#include "net/window_requests.h"
#include "net/world_requests.h"
#include "world/character_records.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/placement_preview.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/world_options.h"

namespace {

constexpr uint8_t kCancelFlags = 3;
constexpr uint16_t kNoPosition = 0xFFFF;
constexpr uint32_t kAllMarked = 0xFFFFFFFF;

// World session: the server target, the last target and the marked mobiles.
ServerTargetCursor g_cursor;
LastTarget g_lastTarget;
std::set<uint32_t> g_marked;

bool IsPlayerObject(const CDrawItem* item) { return item != nullptr && g_player != nullptr && item == g_player; }

/// z of a picked object for the answer: on a surface the top of it.
int32_t AnswerZ(const CObj& object) {
    int32_t z = object.z;
    if ((object.GetTileFlags() & kTileFlagSurface) != 0) z += object.GetHeight();
    return z;
}

void EndServerCursor() {
    EndTargetCursor();
    g_cursor.active = false;
    g_cursor.flags = 0;
}

void SendAnswer(TargetResponse response) {
    response.cursorId = g_cursor.cursorId;
    response.cursorFlags = g_cursor.flags;
    PacketBuffer<32> packet;
    BuildTargetResponsePacket(packet, response);
    SendPacket(packet);
}

/// The cursor's answer routine as the windows call it with an object.
void TargetObjectAnswer(CObj* target) { TargetObject(target); }

/// A server target is up while the cursor that shows answers with `TargetObject`: however the cursor ended
/// (a text command's target, Escape, a window), the server's target ended with it.
bool ServerCursorUp() { return IsTargetCursorActive() && GetTargetCursorAnswer() == TargetObjectAnswer; }

void BeginServerCursor(uint8_t type, uint32_t cursorId, uint8_t flags) {
    g_cursor.active = true;
    g_cursor.cursorId = cursorId;
    g_cursor.targetType = type;
    g_cursor.flags = flags;
    BeginTargetCursor(type == 1 ? 1 : 2, TargetObjectAnswer);
}

int32_t SquaredDistanceToPlayer(const CObj& object) {
    if (g_player == nullptr) return -1;
    const int32_t dx = object.x - g_player->x;
    const int32_t dy = object.y - g_player->y;
    return dx * dx + dy * dy;
}

bool IsHostileNotoriety(const CMobile& mobile) {
    const int32_t notoriety = mobile.GetNotoriety();
    return notoriety >= 3 && notoriety <= 6;
}

}  // namespace

const LastTarget& GetLastTarget() { return g_lastTarget; }
uint32_t LastTargetSerial() { return g_lastTarget.kind == 1 ? g_lastTarget.serial : 0; }

void SetLastTargetObject(uint32_t serial) {
    g_lastTarget = LastTarget{};
    g_lastTarget.kind = 1;
    g_lastTarget.serial = serial;
}

void AnswerTargetWithLastTarget() {
    if (!IsTargetCursorActive() || g_lastTarget.kind == 0) return;
    if (g_lastTarget.kind == 1) {
        // An object answers as itself when it is still in the world.
        if (CItem* object = FindObjBySerial(g_lastTarget.serial)) AnswerTargetCursor(object);
        return;
    }
    if (!ServerCursorUp()) return;
    TargetResponse answer;
    answer.type = 1;
    answer.x = static_cast<uint16_t>(g_lastTarget.x);
    answer.y = static_cast<uint16_t>(g_lastTarget.y);
    answer.z = static_cast<uint16_t>(g_lastTarget.z);
    if (g_lastTarget.kind == 3) answer.graphic = g_lastTarget.graphic;
    SendAnswer(answer);
    EndServerCursor();
}

const std::set<uint32_t>& GetMarkedMobiles() { return g_marked; }

void ResetTargetState() {
    g_cursor = ServerTargetCursor();
    g_lastTarget = LastTarget();
    g_marked.clear();
}

// ---- The answer ----

void TargetObject(CDrawItem* target) {
    TargetResponse answer;
    if (target != nullptr && (target->IsMapTile() || target->IsStretchedLand())) {
        // 1. Land: its location.
        g_lastTarget.kind = 2;
        g_lastTarget.x = target->x;
        g_lastTarget.y = target->y;
        g_lastTarget.z = target->z;
        answer.type = 1;
        answer.x = static_cast<uint16_t>(target->x);
        answer.y = static_cast<uint16_t>(target->y);
        answer.z = static_cast<uint16_t>(target->z);
    } else if (target != nullptr && target->IsObj() && target->IsDynamic()) {
        // 2. A world object: itself; it becomes the last target unless it is the player.
        auto* item = static_cast<CItem*>(target);
        if (!IsPlayerObject(target)) {
            const uint32_t previous = g_lastTarget.kind == 1 ? g_lastTarget.serial : 0;
            g_lastTarget.kind = 1;
            g_lastTarget.serial = item->serial;
            if (item->IsMobile() && item->serial != previous) OpenTargetGump(item);
        }
        answer.type = 0;
        answer.serial = item->serial;
        answer.x = static_cast<uint16_t>(item->x);
        answer.y = static_cast<uint16_t>(item->y);
        answer.z = static_cast<uint16_t>(AnswerZ(*item));
        answer.graphic = item->graphic;
    } else if (target != nullptr && target->IsObj()) {
        // 3. A static: its location and graphic.
        auto* object = static_cast<CObj*>(target);
        g_lastTarget.kind = 3;
        g_lastTarget.x = object->x;
        g_lastTarget.y = object->y;
        g_lastTarget.z = AnswerZ(*object);
        g_lastTarget.graphic = object->graphic;
        answer.type = 1;
        answer.x = static_cast<uint16_t>(object->x);
        answer.y = static_cast<uint16_t>(object->y);
        answer.z = static_cast<uint16_t>(AnswerZ(*object));
        answer.graphic = object->graphic;
    } else {
        // Nothing a target can be (a missile, a piece of a figure): the cursor stays.
        return;
    }
    // 4. The answer, and the cursor ends.
    SendAnswer(answer);
    EndServerCursor();
}

void CancelTarget() {
    TargetResponse answer;
    answer.x = kNoPosition;
    answer.y = kNoPosition;
    SendAnswer(answer);
    CancelTargetRequest();
    g_cursor.active = false;
    g_cursor.flags = 0;
}

// ---- What the world view and the windows ask of the cursor ----

int GetTargetCursorType() { return ServerCursorUp() ? g_cursor.flags : 0; }
bool TargetCursorAsksLocation() {
    if (ServerCursorUp()) return g_cursor.targetType == 1;
    return GetTargetCursorKind() == static_cast<int>(TextCommandTarget::Location);
}
bool IsTargetCursorTargeting() { return IsTargetCursorActive(); }
bool IsServerMarkedSerial(uint32_t serial) { return g_marked.count(serial) != 0; }

void AnswerTargetCursor(CDrawItem* target) {
    if (ServerCursorUp()) {
        TargetObject(target);
        return;
    }
    if (IsTextCommandTargetPending()) {
        if (target == nullptr) {
            CompleteTargetRequest(nullptr);
            return;
        }
        TargetPick pick;
        pick.onObject = target->IsObj() && target->IsDynamic();
        pick.serial = pick.onObject ? static_cast<CItem*>(target)->serial : 0;
        pick.ofRequestedSort = pick.onObject;
        pick.x = target->x;
        pick.y = target->y;
        pick.z = target->z;
        CompleteTargetRequest(&pick);
        return;
    }
    if (TargetCursorAnswer answer = GetTargetCursorAnswer(); answer != nullptr) {
        answer(target != nullptr && target->IsObj() ? static_cast<CObj*>(target) : nullptr);
    }
}

void CancelTargetCursor() {
    if (ServerCursorUp()) {
        CancelTarget();
        return;
    }
    CancelTargetRequest();
}

// ---- Packets ----

void HandleTargetCursorPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t type = in.U8();
    const uint32_t cursorId = in.U32();
    const uint8_t flags = in.U8();
    if (!in.Ok()) return;
    if (flags == kCancelFlags) {
        // The server withdraws its target: one answer that names nothing, and no cursor is left.
        CancelTarget();
        return;
    }
    BeginServerCursor(type, cursorId, flags);
}

void HandleMultiPlacementCursorPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t type = in.U8();
    const uint32_t cursorId = in.U32();
    in.U32();
    in.U16();
    in.U16();
    in.S16();
    in.U16();
    const uint16_t multi = in.U16();
    const int16_t dx = in.S16();
    const int16_t dy = in.S16();
    const int16_t dz = in.S16();
    const uint32_t hue = in.U32();
    if (!in.Ok()) return;
    BeginServerCursor(type, cursorId, g_cursor.flags);
    BeginMultiPlacementPreview(multi, dx, dy, dz, static_cast<uint16_t>(hue));
}

void HandleObjectListPlacementCursorPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t type = in.U8();
    const uint32_t cursorId = in.U32();
    const uint16_t baseX = in.U16();
    const uint16_t baseY = in.U16();
    const uint16_t baseZ = in.U16();
    const uint16_t count = in.U16();
    // Each record is ten bytes: a count larger than the packet holds drops it.
    if (in.Ok() && count > in.Remaining() / 10) in.Fail();
    std::vector<PreviewInputRecord> records(in.Ok() ? count : 0);
    for (PreviewInputRecord& record : records) {
        record.graphic = in.U16();
        record.hue = in.U16();
        record.x = in.U16();
        record.y = in.U16();
        record.z = in.U16();
    }
    if (!in.Ok()) return;
    BeginServerCursor(type, cursorId, g_cursor.flags);
    BeginObjectListPlacementPreview(records, baseX, baseY, baseZ);
}

void HandleRemoveObjectPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    if (object == g_player) {
        // The player only leaves the world, and waits for the server's position before walking again.
        if (g_player->detached == 0) {
            GetWalkQueue().walkBlocked = 1;
            g_player->RemoveFromWorld();
        }
        return;
    }
    // 1. A dying mobile whose corpse is on its way stays for its death.
    if (object->IsMobile() && IsInDeathTable(0, serial)) return;
    // 2. The last target's health bars close.
    if (g_lastTarget.kind == 1 && g_lastTarget.serial == serial) {
        for (int32_t kind = 1; kind <= 3; ++kind) CloseTargetGumpOfKind(kind);
    }
    // 3. A status bar of the object closes.
    if (IsStatusGumpOpen(serial)) CloseStatusGumpOf(serial);
    // 4. Out of the target categories.
    const int32_t category = GetTargetCategory(object);
    if (category != -1) {
        if (CurrentTargetSerial() == serial) ClearTargetMarkers();
        RemoveFromTargetLists(serial, category);
        if (category >= 0 && category <= 2) RemoveFromTargetLists(serial, 4);
    }
    // 5. Its overhead texts wait for an object of the same serial; then it goes.
    SavePendingTexts(*object);
    object->Release();
}

void HandleDeathPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint32_t corpse = in.U32();
    const uint32_t third = in.U32();
    if (!in.Ok()) return;
    if (g_player != nullptr && serial == g_player->serial) return;
    CItem* object = FindObjBySerial(serial);
    CMobile* mobile = object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
    // 1. The death itself.
    if (mobile != nullptr) mobile->ShowDeath(corpse, third == 0 ? 1 : 0);
    // 2. Its health bar goes, unless it is a party member's.
    if (!PartyHasMember(serial) && IsStatusGumpOpen(serial)) CloseStatusGumpOf(serial);
    // 3. No longer the current target.
    if (CurrentTargetSerial() == serial) ClearTargetMarkers();
    // 4. A hostile foe next to the player is remembered for its corpse.
    const bool nearFoe = OpenNewCorpses && mobile != nullptr && SquaredDistanceToPlayer(*mobile) >= 0 &&
                         SquaredDistanceToPlayer(*mobile) <= 2 && IsHostileNotoriety(*mobile);
    // 5. Out of the mobile categories.
    for (int32_t category : {0, 1, 2, 4}) RemoveFromTargetLists(serial, category);
    // 6. In war mode its corpse opens.
    if (OpenNewCorpses && nearFoe && IsPlayerInWarMode() && corpse != 0) {
        PacketBuffer<8> use;
        BuildDoubleClickPacket(use, corpse);
        SendPacket(use);
    }
}

void HandleVersionCheckPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t value = in.U32();
    if (!in.Ok()) return;
    const char* version = GetHandlerBoundary().clientVersionString();
    if (version == nullptr) version = "";
    PacketBuffer<128> answer;
    PacketBegin(answer, 0xBE);
    PacketWriteU32(answer, value);
    PacketWriteBytes(answer, version, static_cast<uint32_t>(std::strlen(version)));
    PacketWriteU8(answer, 0);
    SendPacket(answer);
}

void HandleMarkedMobilePacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint8_t on = in.U8();
    if (!in.Ok()) return;
    if (serial == kAllMarked) {
        const std::set<uint32_t> marked = std::move(g_marked);
        g_marked.clear();
        for (uint32_t each : marked)
            if (CItem* object = FindObjBySerial(each)) object->Invalidate();
        return;
    }
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    if (on != 0) {
        g_marked.insert(serial);
    } else {
        g_marked.erase(serial);
    }
    object->Invalidate();
}
