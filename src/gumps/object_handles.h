// The object handles (name plates): when they are shown, the registry that finds a plate by serial, and
// the deferred destruction of plates that end themselves while a walk is under way.
#pragma once

#include <cstddef>
#include <cstdint>

class CGump;

// While the player holds Ctrl and Shift in the game (and the `ObjectHandles` option is on) every eligible
// object in view gets a name plate. The plate class lives with the world view's windows above the
// framework; the framework makes, places and names plates through its boundary (gumps/gump_boundary.h).
//
// A plate ends itself when its object leaves the view or the world, often in the middle of a walk over the
// gump list or the registry. It then asks for a deferred destruction: it is hidden at once and destroyed
// at the end of the walk (the gump pass, the per-frame placement, the re-placing after a view scroll).
// Main thread only; the registry lives as long as the program and is emptied at logout and shut-down.

/// `UpdateObjectHandles`: nothing when `show` equals the remembered state; hiding destroys every plate
/// and empties the registry; showing makes a plate for each eligible object from the head of the object
/// list, at most 100 (mobiles only with the flag).
void UpdateObjectHandles(bool show, bool mobilesOnly);
/// The draw step's pass: `UpdateObjectHandles` with the option, connection and key state, then every
/// plate is placed over its object (not forced).
void ObjectHandleTick();
/// True while the option is on, the world is entered and both Ctrl and Shift are held.
bool ObjectHandlesWanted();

/// `FindObjectHandleGump`: the registry's plate for the serial, or null.
CGump* FindObjectHandleGump(uint32_t serial);
/// `ForgetObjectHandleGump`: removes the registry entry when it names the plate (and the plate's deferred
/// destruction, which its destruction makes moot).
void ForgetObjectHandleGump(uint32_t serial, CGump* plate);
/// Empties the registry without destroying plates, and forgets the remembered state.
void ClearObjectHandleRegistry();
// Serves tests.
/// The number of plates in the registry.
size_t GetObjectHandleCount();

/// The plate of a serial takes a name (the name reply); nothing when it has none.
void SetNamePlateName(uint32_t serial, const char* name);

/// Hides the plate and destroys it at the end of the current walk.
void DestroyObjectHandleLater(CGump* plate);
/// Destroys every plate that asked for it (the end of a walk).
void DestroyPendingObjectHandles();

/// The most plates that showing makes.
inline constexpr int kMostObjectHandles = 100;
