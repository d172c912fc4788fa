// What the player does to a world object with the mouse: use it (double click), pick it up to drag it, the
// visibility test that dropping and targeting share, and the object under a point of the world view.
#pragma once

#include <cstdint>

#include "world/fwd.h"

class CGump;

// The drag picture and the amount window lie above the world, and so do the target cursor's text commands
// and the target lists: the world reaches them through these slots, which start-up fills (the frame) and
// tests replace. A null slot does what its comment says. Main thread only.
struct ObjectActionSeams {
    /// The Shift key's state. Null: up.
    bool (*isShiftDown)() = nullptr;
    /// Opens (or raises) the amount window for a stack (the splitter, standard gump 49), which follows the
    /// pointer holding the mouse capture. Null: none opens.
    CGump* (*openAmountWindow)(CItem& item) = nullptr;
    /// Makes the picture of the carried item from the drag record; it replaces an older one. Null: none.
    void (*createDragPicture)() = nullptr;
    /// Takes an object out of the target lists (`RemoveFromTargetLists`). Null: nothing.
    void (*removeFromTargetLists)(CItem& item) = nullptr;
    /// Starts the text command "scroll" that waits for a target of a kind (0 none, 1 location, 2 object),
    /// with the serial sent in place of the text (`StartTargetRequest`). Null: nothing.
    void (*startScrollTarget)(int32_t kind, uint32_t serial) = nullptr;
};
const ObjectActionSeams& GetObjectActionSeams();
void SetObjectActionSeams(const ObjectActionSeams& seams);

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
/// Forgets them (a new world session).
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
