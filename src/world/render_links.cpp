// The world's answers to the renderer (light sources, cells, the player) and its readings of the renderer's
// and the asset system's tables (seasons, the circle of transparency, the alias tables).
#include "world/render_links.h"

#include "assets/legacy/body_types.h"
#include "assets/legacy/def_tables.h"
#include "render/circle_trans.h"
#include "render/layer_draw_order.h"
#include "render/mount_tables.h"
#include "render/seasons.h"
#include "world/cell_grid.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/seated_body.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walking.h"
#include "world/world_boundary.h"

// Copies world objects into the plain view structs that the renderer reads, and forwards questions
// the other way to the season, transparency, alias, mount and seat code. Light sources pass
// through MakeLightSourceView, which resolves a held item to its holder, and
// AddObjectLightDirtyRect uses the same view, so collecting and marking dirty agree on where a
// light is. The alias queries for bodies, corpses, textures and actions share TableAlias and leave
// their outputs untouched when they answer false. The functions keep no state of their own.
void CollectLightSources(std::vector<LightSourceView>* out) {
    for (CObj* object = LightSourceList; object != nullptr; object = object->lightNext)
        out->push_back(MakeLightSourceView(*object));
}

// Appends to the vector without clearing it, so the caller must pass an empty one to get this cell
// alone. The order is that of the cell's linked list.
void CollectCellItems(int32_t x, int32_t y, std::vector<CellItemView>* out) {
    for (CDrawItem* item = CellHead(x, y); item != nullptr; item = item->nextInCell) {
        CellItemView view;
        view.z = item->z;
        // Components of a big mobile count as mobiles here, although IsMobile is asked separately.
        view.mobile = item->IsMobile() || item->IsBigMobComponent();
        view.hidden = item->IsHidden();
        view.land = item->IsMapTile();
        view.tileFlags = item->GetTileFlags();
        out->push_back(view);
    }
}

bool IsPlayerAGhost() { return g_player != nullptr && g_player->IsGhost(); }

int32_t GetPlayerTileX() { return g_player != nullptr ? g_player->x : 0; }

bool ArtAlias(uint32_t artId, uint32_t* target) {
    // The range test must come before the cast: 0x10005 cut to 16 bits would look up entry 5.
    if (DefTables.art == nullptr || artId > 0xFFFF || !DefTables.art->Contains(static_cast<uint16_t>(artId)))
        return false;
    *target = DefTables.art->PickRandomAlias(static_cast<uint16_t>(artId), 0);
    return true;
}

uint16_t ArtAliasHue(uint32_t artId) {
    if (DefTables.art == nullptr || artId > 0xFFFF) return 0;
    return static_cast<uint16_t>(DefTables.art->LookupHue(static_cast<uint16_t>(artId)));
}

namespace {

/// An id of a table that holds it: the alias drawn with seed 0 and, when asked for, the stored hue.
bool TableAlias(const ArtTable* table, int32_t id, int32_t* alias, uint16_t* hue) {
    // The range test keeps a negative or oversized id from being cut to 16 bits and matching
    // another entry. Both outputs are written only after the id is known to be in the table.
    if (table == nullptr || id < 0 || id > 0xFFFF || !table->Contains(static_cast<uint16_t>(id))) return false;
    *alias = table->PickRandomAlias(static_cast<uint16_t>(id), 0);
    if (hue != nullptr) *hue = static_cast<uint16_t>(table->LookupHue(static_cast<uint16_t>(id)));
    return true;
}

}  // namespace

bool BodyAlias(int32_t body, int32_t* alias, uint16_t* hue) { return TableAlias(DefTables.body, body, alias, hue); }

bool CorpseAlias(int32_t body, int32_t* alias, uint16_t* hue) {
    return TableAlias(DefTables.corpse, body, alias, hue);
}

/// The land graphics remapped before their texture is looked up.
bool TextureAlias(int32_t graphic, int32_t* alias) { return TableAlias(DefTables.texterr, graphic, alias, nullptr); }

/// The action table of a body type: animals, the human types, monsters, sea monsters.
bool ActionAlias(int32_t type, int32_t action, int32_t* alias) {
    const ArtTable* table = nullptr;
    // Every type other than monster, sea monster and animal falls to the anim2 table, including a
    // type value this switch does not know.
    switch (type) {
        case kMobMonster:
            table = DefTables.anim3;
            break;
        case kMobSeaMonster:
            table = DefTables.anim4;
            break;
        case kMobAnimal:
            table = DefTables.anim1;
            break;
        default:
            table = DefTables.anim2;
            break;
    }
    return TableAlias(table, action, alias, nullptr);
}

// Fills the row before it asks whether the graphic is a mount item, so the caller must go by the
// answer and not by the row's content.
bool MountRowOf(uint16_t graphic, MountRow* row) {
    const MountAnimEntry& entry = GetMountAnimEntry(graphic);
    row->body = entry.body;
    row->riderOffset = entry.value1;
    row->width = entry.value2;
    row->height = entry.value3;
    return IsMountItem(graphic);
}

// FindSeatUnder also records the seat's id in the shared seat composite. SeatFacing, DrawSeated,
// SeatedRect and HitTestSeated read the id from there, not from their seat argument, so this call
// has to come first for the same mobile.
CObj* SeatUnder(const CMobile& mobile) { return FindSeatUnder(mobile); }

int32_t SeatFacing(int32_t direction) { return LookupAnimFrame(direction); }

void DrawSeated(CObj&, CMobile& mobile, const ClipRect& clip) { DrawSeatedFigure(mobile, clip); }

void SeatedRect(CObj&, CMobile& mobile, WorldRect& rect) { ComputeSeatedFigureRect(mobile, rect); }

bool HitTestSeated(CObj&, CMobile& mobile, int32_t px, int32_t py) {
    return SeatedFigureHitTest(mobile, px, py) != 0;
}

// An empty layer 3 is passed on as animation 0.
void RemapWornItemAction(int32_t* animation, uint16_t* hue, int32_t layer, const CMobile& wearer) {
    const CItem* layer3 = wearer.GetEquipment(3);
    RemapSpecialBodyAction(animation, hue, layer, layer3 != nullptr ? layer3->GetAnimId() : 0);
}

// Without a player there is no circle, so the answer is false.
bool ObjectInTransparencyCircle(const CObj& object) {
    if (g_player == nullptr) return false;
    const ClipRect rect{object.screenRect.left, object.screenRect.top, object.screenRect.right,
                        object.screenRect.bottom};
    return IsInTransparencyCircle(object.IsDynamic(), object.graphic, object.z + object.GetHeight(), g_player->z,
                                  rect);
}

void AddObjectLightDirtyRect(CObj& object) { AddLightDirtyRect(MakeLightSourceView(object)); }

uint16_t SeasonLandGraphic(uint16_t graphic) {
    return static_cast<uint16_t>(SeasonLandTile(uint32_t{graphic}));
}

uint16_t SeasonStaticGraphic(uint16_t graphic) {
    return static_cast<uint16_t>(SeasonStaticTile(uint32_t{graphic}));
}

// Builds the view from two objects: graphic, light byte and tile data come from the source, while
// position and visibility come from the holder. A torch in a mobile's hand therefore shines from
// where the mobile stands.
LightSourceView MakeLightSourceView(const CObj& source) {
    LightSourceView view;
    // The holder is the source itself, or the container or wearer of a held item.
    const CDrawItem* holder = &source;
    // Only a dynamic object is an item with a parent, so this test must guard the cast. One step
    // up is taken: for an item in a bag that a mobile carries, the holder is the bag.
    if (source.IsDynamic()) {
        const CItem* parent = static_cast<const CItem&>(source).parent;
        if (parent != nullptr) holder = parent;
    }
    const StaticTileRecord& tile = GetStaticTileRecord(source.TileGraphic());
    view.graphic = source.graphic;
    view.lightByte = source.direction;
    view.heldByOther = holder != &source;
    // The tile record's value field: the light id while another object holds the item.
    view.tileLight = tile.animation;
    view.tileFlags = tile.flags;
    view.tileByte9 = tile.layer;
    // A hidden holder, or one not placed in the world, marks the light as not shown whatever the
    // source's own state is.
    view.holderShown = holder->placed != 0 && !holder->IsHidden();
    view.x = holder->x;
    view.y = holder->y;
    view.z = holder->z;
    if (holder->IsMobile()) {
        view.holderIsMobile = true;
        const CMobile& mobile = static_cast<const CMobile&>(*holder);
        // The player's height and offset come from the walking code. Another mobile's own pixel
        // offsets are negated, so the offset can be added in both cases: a pixelOffsetX of 6 gives
        // offsetX -6.
        if (holder->IsPlayer()) {
            view.drawZ = GetPlayerDrawZ();
            GetWalkScrollOffset(&view.offsetX, &view.offsetY);
        } else {
            view.drawZ = mobile.z;
            view.offsetX = -mobile.pixelOffsetX;
            view.offsetY = -mobile.pixelOffsetY;
        }
    }
    return view;
}
