// Pending: empty bodies for the world model.
#include "world/pending_world.h"

#include "base/pending_calls.h"

#include "world/corpse.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/world_object.h"
#include "world/world_options.h"
#include "world/path_search.h"
#include "world/walk_queue.h"
#include "world/picking.h"

void InitWorldViewState() {}
void InitFlaggedDrawList() {}
void CreatePlacementPreview() {}




// Makes no label, only a report. A null object is reported with graphic -1 and null text as an
// empty string, so both may be passed.
void ShowOverheadTextOnObject(CObj* object, const char* text, int32_t hue, int32_t font) {
    ReportPendingCall("ShowOverheadTextOnObject", {object != nullptr ? object->graphic : -1, hue, font},
                      text != nullptr ? text : "");
}
// The parameter is unnamed because it is not read: every graphic gets class 0.
int32_t ClassifyItemGraphic(uint16_t) { return 0; }
void StopSteeredMovement() {}
void DropWithoutItem(int32_t x, int32_t y) { ReportPendingCall("DropWithoutItem", {x, y}); }


void ReloadWorld() {}
// A constant answer, whatever the season.
bool SeasonKeepsFoliage() { return false; }

// The spellbook, spell icon and ability windows.
