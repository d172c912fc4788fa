// The world's seams: the slots and the neutral answers of the empty ones.
#include "world/world_seams.h"

#include "render/light_level.h"
#include "world/update_range.h"

namespace {

// Program lifetime; set at start-up and by tests.
WorldSeams g_seams;

}  // namespace

// Passes the world model's outward calls through one shared table of function pointers. Except for
// ChangePersonalLightLevel, which goes straight to the renderer's light level, the wrappers test
// their slot at each call and then forward or give a neutral answer, so replacing the table takes
// effect at the next call.
const WorldSeams& GetWorldSeams() { return g_seams; }
// Copies the whole record: to change one slot, start from a copy of GetWorldSeams(), or the other
// slots are overwritten too.
void SetWorldSeams(const WorldSeams& seams) { g_seams = seams; }

int32_t GetEffectiveUpdateRange() {
    return g_seams.effectiveUpdateRange != nullptr ? g_seams.effectiveUpdateRange() : ComputeEffectiveUpdateRange();
}

int32_t SeamSeason() { return g_seams.season != nullptr ? g_seams.season() : 0; }

bool SeamSeasonOption() { return g_seams.seasonOption != nullptr && g_seams.seasonOption(); }

// With the slot empty, graphic 0x244 comes back as 0x244.
uint16_t SeamSeasonLandTile(uint16_t graphic) {
    return g_seams.seasonLandTile != nullptr ? g_seams.seasonLandTile(graphic) : graphic;
}

void AddLightDirtyRect(CObj& object) {
    if (g_seams.addLightDirtyRect != nullptr) g_seams.addLightDirtyRect(object);
}

void ChangePersonalLightLevel(int32_t delta) { AddToPersonalLightLevel(delta); }

// Without a slot `target` stays unwritten, so read it only after a true result.
bool LookupArtAlias(uint32_t artId, uint32_t* target) {
    return g_seams.artAlias != nullptr && g_seams.artAlias(artId, target);
}

uint16_t LookupArtAliasHue(uint32_t artId) {
    return g_seams.artAliasHue != nullptr ? g_seams.artAliasHue(artId) : 0;
}

void RefileTargetObject(CItem& item) {
    if (g_seams.refileTargetObject != nullptr) g_seams.refileTargetObject(item);
}

void DestroyAllMissiles() {
    if (g_seams.destroyAllMissiles != nullptr) g_seams.destroyAllMissiles();
}

void RebuildRadar() {
    if (g_seams.rebuildRadar != nullptr) g_seams.rebuildRadar();
}

void AdvanceSequence(int32_t sequence) {
    if (g_seams.advanceSequence != nullptr) g_seams.advanceSequence(sequence);
}

// Without a slot the line is dropped, not kept for later.
void SeamShowSystemMessage(uint16_t hue, uint16_t font, const char* text) {
    if (g_seams.showSystemMessage != nullptr) g_seams.showSystemMessage(hue, font, text);
}
