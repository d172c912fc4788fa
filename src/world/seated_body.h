// Seated bodies: an idle, unmounted human standing on an object whose definition carries sitting data is
// drawn, bounded and hit-tested seated on it. Main thread only.
#pragma once

#include <cstdint>

#include "render/art.h"
#include "world/draw_item.h"
#include "world/fwd.h"

/// The object's graphic when it is a world object (not a mobile) whose definition has sitting data; else 0.
uint32_t GetSeatDefinitionId(const CDrawItem& object);
/// The seat the mobile sits on (its graphic becomes the composition's seat id), or null: a human body of
/// 400-1999 in the world, not a ghost, not stepping, unmounted, not in war mode (the player: no walk
/// pending), on an object of its cell at its x and y and a z within 1 whose sitting data allows it.
CObj* FindSeatUnder(const CMobile& mobile);
/// `LookupAnimFrame`: the facing nearest to `direction` that the current seat allows.
int32_t LookupAnimFrame(int32_t direction);
/// The legacy record that holds a body's seated source frame for a facing (its file set selected for the
/// next read of the animation pair); the frame number is 0.
int32_t GetSeatedFrameIndex(int32_t body, int32_t direction, uint8_t* fileSet);

/// The seated draw of a mobile or the player (seat found by `FindSeatUnder` just before).
void DrawSeatedFigure(CMobile& mobile, const ClipRect& clip);
/// Its screen rectangle while seated.
void ComputeSeatedFigureRect(CMobile& mobile, WorldRect& rect);
/// The composed pixel under a world point; 0 for a miss.
uint16_t SeatedFigureHitTest(CMobile& mobile, int32_t x, int32_t y);
/// The order table (index 0-4 of `LayerDrawOrder`) of a seated figure from the animations on its arms,
/// inner torso, shirt and cloak layers (0: none).
int SeatedOrderTable(bool player, int32_t arms, int32_t innerTorso, int32_t shirt, int32_t cloak, bool feature5);
/// True when the player's body is 987; false without a player.
bool IsPlayerBody987();
