// The world's answers to the renderer (light sources, cells, the player's ghost and position) and its
// readings of the renderer's and the asset system's tables (seasons, the circle of transparency, the alias
// tables), in the shapes of the boundary tables that the frame wires at start-up.
#pragma once

#include <cstdint>
#include <vector>

#include "render/lighting.h"
#include "world/fwd.h"

struct ClipRect;
struct MountRow;
struct WorldRect;

/// What the lighting rules read of a light source and the object that holds it.
LightSourceView MakeLightSourceView(const CObj& source);

// ---- What the renderer asks of the world (render/render_boundary.h) ----

/// The light sources in list order.
void CollectLightSources(std::vector<LightSourceView>* out);
/// The draw items of the cell at a tile position, as the light cover test reads them.
void CollectCellItems(int32_t x, int32_t y, std::vector<CellItemView>* out);
/// The player exists and is a ghost.
bool IsPlayerAGhost();
/// The player's tile x (0 without a player), which the seasons read.
int32_t GetPlayerTileX();

// ---- What the world reads of the renderer's and the asset system's tables (world/world_boundary.h) ----

/// Marks dirty the area an object's light covers.
void AddObjectLightDirtyRect(CObj& object);
/// The land and the static graphic for the current season.
uint16_t SeasonLandGraphic(uint16_t graphic);
uint16_t SeasonStaticGraphic(uint16_t graphic);
/// The circle's test of an object as the world holds it: its top is z + its tile height, against the
/// player's z.
bool ObjectInTransparencyCircle(const CObj& object);
/// The alias tables, each alias drawn with seed 0: art ("art.def", with its hue), body, corpse, texture and
/// action (by body type).
bool ArtAlias(uint32_t artId, uint32_t* target);
uint16_t ArtAliasHue(uint32_t artId);
bool BodyAlias(int32_t body, int32_t* alias, uint16_t* hue);
bool CorpseAlias(int32_t body, int32_t* alias, uint16_t* hue);
bool TextureAlias(int32_t graphic, int32_t* alias);
bool ActionAlias(int32_t type, int32_t action, int32_t* alias);
/// The mount table's row of a mount item graphic: its body, the rider's offset and the picture box; false
/// (slot 0's row still given) when the table lists no slot for the graphic.
bool MountRowOf(uint16_t graphic, MountRow* row);
/// The seated bodies: the seat under a mobile (null: none), the nearest facing it allows, and the seated
/// draw, rectangle and hit test of the mobile on it.
CObj* SeatUnder(const CMobile& mobile);
int32_t SeatFacing(int32_t direction);
void DrawSeated(CObj& seat, CMobile& mobile, const ClipRect& clip);
void SeatedRect(CObj& seat, CMobile& mobile, WorldRect& rect);
bool HitTestSeated(CObj& seat, CMobile& mobile, int32_t px, int32_t py);
/// The equipment rule of a worn item's animation and hue on a layer, read against the wearer's layer 3.
void RemapWornItemAction(int32_t* animation, uint16_t* hue, int32_t layer, const CMobile& wearer);
