// The world's objects as the packet handlers and the world tick see them: creation or update, containers,
// the pools, clearing, range releases and the per-tick pass.
#pragma once

#include <cstdint>

#include "world/fwd.h"
#include "world/object_pool.h"

// Main thread only.

/// Start-up: empties the lists, allocates and loads the tile data, clears the live-mobile count and flags
/// the public-housing request of the next tick.
void InitWorldModel();

/// The graphic of the object with the serial, -1 when there is none (the word lists ask it).
int32_t ObjectGraphicBySerial(uint32_t serial);
/// Replaces every placed object of an item graphic (an art patch changed its picture).
void ReplaceObjectsOfItemGraphic(uint16_t graphic);

/// Takes a static object from the static pool for a static of a map block: its graphic, amount and hue
/// from the graphic's tile data, its art graphic by the alias table, its draw hue by the hue rules.
CObj* AllocStaticObj(uint16_t graphic);
/// Gives a released static object back to its pool.
void ReturnStaticObj(CObj* object);

/// The kinds of `UpdateWorldObject`.
inline constexpr uint8_t kWorldObjectKindMulti = 2;
inline constexpr uint8_t kWorldObjectKindItem = 3;

/// Creates the object of the serial when it does not exist and brings it up to date from a world-object
/// packet; an object that ends outside the update range is released before the call returns. Returns the
/// object, or null when it was released. `secondAmount` is not used.
CItem* UpdateWorldObject(uint32_t serial, uint16_t graphic, uint8_t increment, uint16_t amount, int32_t x,
                         int32_t y, int8_t z, uint8_t direction, uint16_t hue, uint8_t status,
                         uint16_t secondAmount, uint8_t kind, int16_t loopAnimation);
/// Creates an object inside a container or on a mobile, replacing an object of the same serial. Nothing
/// happens when the container is missing or is no container, and (so that no live object is released from
/// under the caller) when the serial is the player's, the container's own, or one of the containers that
/// hold the container. Returns the new object or null.
CItem* AddObjectToContainer(uint32_t serial, uint16_t graphic, uint8_t increment, uint16_t amount, int16_t x,
                            int16_t y, uint32_t containerSerial, uint16_t hue);

/// An object of a serial by its graphic alone (never a mobile): a corpse for 0x2006, a map item, a
/// spellbook, a container by the tile data, or a pooled item (with the loop-animation byte set).
CItem* CreateObjectOfGraphic(uint32_t serial, uint16_t graphic, uint8_t increment, uint16_t amount);
/// A worn item that is not in the world yet: a spellbook, a container by the tile data, or a pooled item.
CItem* CreateWornItem(uint32_t serial, uint16_t graphic, uint8_t increment);
/// The server sent an object again: one without a parent lies in the world once more (on the ground list
/// and in the grid) at its own position.
void RestoreToWorld(CItem& object);
/// The altitude on top of a tile: the land's (the mean of its right and left corners; 0 while land is
/// flat) or the highest top (z + tile height) of an object that is not hidden on the ground there. A
/// result of -127 is 0.
int32_t GetTopZAt(int32_t x, int32_t y);

/// Leaving the world or entering it anew: the view's drawing state, facet 0, the player's movement mode,
/// the light levels, the world's objects, the map caches, the walk state and the update range are reset.
void ResetWorldState();
/// The world built again around the player (a new facet or season), when the player has a position:
/// light levels and view state reset, the grid emptied, the walk state reset, the player put back at its
/// place, the view centred on it with its map blocks loaded, the back buffer cleared, the roof height
/// recomputed and the view redrawn. False, nothing done, while the player is not in the world (at login
/// and on leaving).
bool ReloadWorld();
/// Leaving the world: the player leaves the world, what it wears on layers 0-25 is released, then every
/// object on the ground (the player aside) is released.
void ClearWorld();
/// Switching to another shard's connection: every object but the player released (what it wears too, as
/// `ClearWorld` does, which empties the map caches as well) and the walk state reset; a player in the world
/// stays there, where it stands, until the shard it switches to moves it.
void ClearWorldButPlayer();
/// After the update range shrank: every object without a parent that is not in update range is released.
void ReleaseOutOfRange();
/// Multi components: in update range and detached ones move to their position, out of range and
/// attached ones leave the world.
void RefreshComponentPlacement();
/// Walking the ground list from its tail, the first object at (x, y) that covers the altitude: its z at
/// most z and its z + height above z. Null when none.
CObj* FindGroundObjectCovering(int32_t x, int32_t y, int32_t z);

/// The world tick's object pass: multi components, the public-housing request, then every object of the
/// object list is kept (it has a parent or is in update range; mobiles step, the player ticks) or released;
/// then the animated-item pass.
void ObjectTick();
/// The world tick's name for `ObjectTick`.
void WorldObjectsTick();
