// The world's links to the renderer's lighting, seasons and alias tables.
#include "world/render_links.h"

#include "assets/legacy/def_tables.h"
#include "render/seasons.h"
#include "world/cell_grid.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/pending_world.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_seams.h"

namespace {

void CollectLightSources(std::vector<LightSourceView>* out) {
    for (CObj* object = LightSourceList; object != nullptr; object = object->lightNext)
        out->push_back(MakeLightSourceView(*object));
}

void CollectCellItems(int32_t x, int32_t y, std::vector<CellItemView>* out) {
    for (CDrawItem* item = CellHead(x, y); item != nullptr; item = item->nextInCell) {
        CellItemView view;
        view.z = item->z;
        view.mobile = item->IsMobile() || item->IsBigMobComponent();
        view.hidden = item->IsHidden();
        view.land = item->IsMapTile();
        view.tileFlags = item->GetTileFlags();
        out->push_back(view);
    }
}

bool IsPlayerAGhost() { return g_player != nullptr && g_player->IsGhost(); }

int32_t PlayerX() { return g_player != nullptr ? g_player->x : 0; }

bool ArtAlias(uint32_t artId, uint32_t* target) {
    if (DefTables.art == nullptr || artId > 0xFFFF || !DefTables.art->Contains(static_cast<uint16_t>(artId)))
        return false;
    *target = DefTables.art->PickRandomAlias(static_cast<uint16_t>(artId), 0);
    return true;
}

uint16_t ArtAliasHue(uint32_t artId) {
    if (DefTables.art == nullptr || artId > 0xFFFF) return 0;
    return static_cast<uint16_t>(DefTables.art->LookupHue(static_cast<uint16_t>(artId)));
}

}  // namespace

LightSourceView MakeLightSourceView(const CObj& source) {
    LightSourceView view;
    // The holder is the source itself, or the container or wearer of a held item.
    const CDrawItem* holder = &source;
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
    view.holderShown = holder->placed != 0 && !holder->IsHidden();
    view.x = holder->x;
    view.y = holder->y;
    view.z = holder->z;
    if (holder->IsMobile()) {
        view.holderIsMobile = true;
        const CMobile& mobile = static_cast<const CMobile&>(*holder);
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

void ConnectLighting() {
    LightingHooks hooks;
    hooks.collectLightSources = CollectLightSources;
    hooks.collectCellItems = CollectCellItems;
    hooks.isPlayerGhost = IsPlayerAGhost;
    SetLightingHooks(hooks);
    SetSeasonPlayerXSource(PlayerX);
    WorldSeams seams = GetWorldSeams();
    seams.addLightDirtyRect = [](CObj& object) { AddLightDirtyRect(MakeLightSourceView(object)); };
    seams.season = GetEffectiveSeason;
    seams.seasonLandTile = [](uint16_t graphic) { return static_cast<uint16_t>(SeasonLandTile(graphic)); };
    SetWorldSeams(seams);
}

void ConnectAliasTables() {
    WorldSeams seams = GetWorldSeams();
    seams.artAlias = ArtAlias;
    seams.artAliasHue = ArtAliasHue;
    SetWorldSeams(seams);
}
