// What the player does to a world object with the mouse: use it (double click), pick it up to drag it, the
// visibility test that dropping and targeting share, and the object under a point of the world view.
#pragma once

#include <cstdint>

#include "world/fwd.h"

// The drag picture, the amount window, the Shift key, the target cursor's text commands and the target
// lists lie above the world: these calls reach them through world/world_boundary.h.

/// The graphic of a bandage, remembered apart when used.
inline constexpr uint16_t kBandageGraphic = 3617;
/// The layer of a mount: never picked up.
inline constexpr uint8_t kMountLayer = 25;

/// The last object used (its serial and graphic) and the last bandage used; the macros read them.
struct LastUsedObjects {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint32_t bandageSerial = 0;
};
const LastUsedObjects& GetLastUsedObjects();
/// Serves tests: forgets them, so that a test starts with nothing used.
void ClearLastUsedObjects();

/// `UseObject`: the double-click use of a server object. A map asks for its course window (or raises an
/// open one); the scroll graphics start a "scroll" text command with a target instead of a use request;
/// any other object sends the use request (0x06). An object without a serial (a static) does nothing.
void UseObject(CObj* object);

/// `PickUpObject`: starts carrying `amount` of a server object (0: the whole amount, except that a stack of
/// two or more with Shift up opens the amount window and stops there). A mount is never taken. The object
/// leaves the world at once; the drag record keeps what puts it back if the server refuses (0x27); the
/// pick-up request (0x07) goes out and the drag picture is made.
void PickUpObject(CObj* object, int32_t amount);

/// True while an item is carried with the mouse (from the pick-up until its picture goes).
bool IsHoldingObject();

/// `CanPlayerSeeObject`: an object inside containers stands at its outermost container's place (yes at
/// once when that is the player); no beyond 2 tiles of the view centre; else yes when nothing impassable
/// lies on the line from it to the player (the player's z + 12). No without a player.
bool CanPlayerSeeObject(const CObj* object);

/// `PickObjAtScreenPoint`: the world object (item, mobile or static; not land) drawn at a view point, or
/// null. Objects hidden by the cut-away are never picked, so `allowHidden` finds nothing more.
CObj* PickObjAtScreenPoint(int32_t x, int32_t y, bool allowHidden);
