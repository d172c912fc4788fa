// The server's target cursors (0x6C, 0x99, 0xB4) and their answer, object removal (0x1D), a mobile's death
// (0xAF), the version check (0xBE) and the marked mobiles (0xC4).
#pragma once

#include <cstdint>
#include <set>

#include "net/packet_codec.h"
#include "world/fwd.h"

/// What the last server target picked: kind 1 object, 2 land, 3 static (0 none yet), with its serial,
/// location and graphic.
struct LastTarget {
    uint8_t kind = 0;
    uint32_t serial = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    uint16_t graphic = 0;
};
// Serves tests.
const LastTarget& GetLastTarget();
/// The open target cursor answered with the last target (an object by its serial, land by its place, a
/// static by its place and graphic) and ended; nothing while no cursor is up or nothing was targeted yet.
void AnswerTargetWithLastTarget();
/// The serial of the last target object (0 none).
uint32_t LastTargetSerial();
/// The last target becomes the object with the serial (kind 1), as a chosen target of the target system.
void SetLastTargetObject(uint32_t serial);

/// The server target cursor: its id, target type (0 object, 1 location) and flags (0 neutral, 1 harmful,
/// 2 helpful; non-zero while a server target is active).
struct ServerTargetCursor {
    bool active = false;
    uint32_t cursorId = 0;
    uint8_t targetType = 0;
    uint8_t flags = 0;
};

/// `TargetObject`: the answer to a click while a server target is active: a land tile or a static answers
/// its location, a world object itself (it becomes the last target unless it is the player, and a mobile
/// new to that place gets the target window). The answer 0x6C is sent and the cursor ends.
void TargetObject(CDrawItem* target);
/// `CancelTarget`: the cancel answer (type 0, serial 0, x and y 0xFFFF), and the cursor ends.
void CancelTarget();

// Serves tests.
/// The serials drawn in the marked hue.
const std::set<uint32_t>& GetMarkedMobiles();
/// Forgets the server target, the last target and the marked mobiles (a new world session, tests).
void ResetTargetState();

void HandleRemoveObjectPacket(PacketView packet);                // 0x1D
void HandleTargetCursorPacket(PacketView packet);                // 0x6C
void HandleMultiPlacementCursorPacket(PacketView packet);        // 0x99
void HandleObjectListPlacementCursorPacket(PacketView packet);   // 0xB4
void HandleDeathPacket(PacketView packet);                       // 0xAF
void HandleVersionCheckPacket(PacketView packet);                // 0xBE
void HandleMarkedMobilePacket(PacketView packet);                // 0xC4
