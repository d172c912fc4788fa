// Pending: empty bodies for the world view and character windows.
#include "game_windows/pending_game_windows.h"

#include <cstdio>

#include "world/character_records.h"

#include "base/pending_calls.h"
#include "gumps/gump_boundary.h"
#include "world/item.h"

#include <algorithm>
#include <cstdlib>

#include "game_windows/paperdoll_gump.h"
#include "game_windows/target_system.h"
#include "net/target_cursor.h"
#include "game_windows/status_gump_stand_in.h"
#include "world/player.h"
#include "world/world_object.h"

bool AutoTargetRequested = false;

void LoadSkillNames() {}
void InitTranslationClient() {}

void ShutdownTranslationClient() {}
void CloseRadarGump() { ReportPendingCall("CloseRadarGump"); }
void RefreshPlayerStatusGumps() { ReportPendingCall("RefreshPlayerStatusGumps"); }
bool IsStatusGumpOpen(uint32_t) { return false; }
void SetSkillGumpWanted(bool wanted) { ReportPendingCall("SetSkillGumpWanted", {wanted ? 1 : 0}); }
void ClearPartyMembers() { ClearPartyTable(); }
void DropGameAreaHighlight() { ReportPendingCall("DropGameAreaHighlight"); }
void SetPlayerWarButtonArts(uint16_t normal, uint16_t highlighted, uint16_t pressed) {
    // The status gumps' half waits for the status bars; the paperdolls take theirs now.
    ReportPendingCall("SetPlayerWarButtonArts", {normal, highlighted, pressed});
    SetPaperdollWarButtonArts(normal, highlighted, pressed);
}
void ReturnOptionsWindowFromTargeting() { ReportPendingCall("ReturnOptionsWindowFromTargeting"); }
void ResetHouseDesignTool() { ReportPendingCall("ResetHouseDesignTool"); }

void ShowClilocMessage(int32_t cliloc) { ReportPendingCall("ShowClilocMessage", {cliloc}); }
bool IsPartyMember(uint32_t serial) { return PartyHasMember(serial); }

void SetPartyMemberForTests(int32_t slot, uint32_t serial, const char* name) {
    if (slot < 0 || slot >= kPartySize) return;
    PartyMember& entry = PartyMembers[slot];
    entry.serial = serial;
    std::snprintf(entry.name, sizeof entry.name, "%s", name != nullptr ? name : "");
}
CGump* CreateStatusGump(CObj* object) { return new CStatusGumpStandIn(object); }
void PlaceStatusGumpInPartySlot(CGump*) {}
void RequestPlayerPaperdoll() { RequestOwnPaperdoll(); }
void HouseDesignHoverUpdate(CObj*) {}
void BeginStatusGumpPull(CGump* status) {
    auto* bar = dynamic_cast<CStatusGumpStandIn*>(status);
    if (bar == nullptr) return;
    bar->grabX = bar->width / 2;
    bar->grabY = bar->height / 2;
    bar->pulling = 1;
}

void CloseStatusGumpOf(uint32_t) {}
bool RaiseCourseGump(CMapItem&) { return false; }
void DestroyMissileGumps() {}
void RebuildRadarGump() {}
void DrawItemArtInRect(uint16_t, uint16_t, const ClipRect&, const ClipRect&) {}
uint32_t HelpQueueSelectedSerial() { return 0; }
bool IsHouseDesignMode() { return false; }
bool IsPlayerInsideDesign() { return false; }
void DesignStepDone() {}
int32_t DesignComponentStateOf(const CObj&) { return -1; }
bool DesignHidesObject(const CObj&) { return false; }
bool DesignTileIsThreeUnitOffset(uint16_t) { return false; }
void RadarTick() {}
void UpdateStatusGumpFields(CGump* status) {
    ReportPendingCall("UpdateStatusGumpFields", {status != nullptr && status->owner != nullptr ? GetDrawItemSerial(*status->owner) : 0});
}
bool StatusGroupEdges(CGump*, int32_t*, int32_t*, int32_t*, int32_t*) { return false; }
CGump* ShopCompanionWindow(CGump*) { return nullptr; }
void LoadSkillGroups() {}
void ClearWindowGlobals() {}
void CommitProfileGump(CGump*) {}
void CommitStackGumpAmount(CGump*) {}
void CommitSkillGroupRename(CGump*) {}
void CloseTargetStatusGumpsOf(CMobile&) {}



// Status, skill, party and general-information windows.
void UpdateHealthBarGumps(uint32_t serial, int32_t hits, int32_t maxHits) {
    ReportPendingCall("UpdateHealthBarGumps", {serial, hits, maxHits});
}
void UpdateStatusGumpFields(uint32_t serial) { ReportPendingCall("UpdateStatusGumpFields", {serial}); }
void CopyStatusToStatusGumps(uint32_t serial, bool renamable) {
    ReportPendingCall("CopyStatusToStatusGumps", {serial, renamable ? 1 : 0});
}
void SetShopGumpGold(uint16_t gold) { ReportPendingCall("SetShopGumpGold", {gold}); }
void RefreshRacialAbilityIcon() { ReportPendingCall("RefreshRacialAbilityIcon"); }
void RefreshSpellBookGumpsOfKind(int32_t kind) { ReportPendingCall("RefreshSpellBookGumpsOfKind", {kind}); }
void SetStatusGumpLocks(uint32_t serial, int32_t strength, int32_t dexterity, int32_t intelligence) {
    ReportPendingCall("SetStatusGumpLocks", {serial, strength, dexterity, intelligence});
}
void MoveStatusGumpToPartySlot(uint32_t serial) { ReportPendingCall("MoveStatusGumpToPartySlot", {serial}); }
void MoveStatusGumpOutOfParty(uint32_t serial, bool destroyWhenStuck) {
    ReportPendingCall("MoveStatusGumpOutOfParty", {serial, destroyWhenStuck ? 1 : 0});
}
void ShowPartyGumpControls(bool leader) { ReportPendingCall("ShowPartyGumpControls", {leader ? 1 : 0}); }
void AddPartyChatLine(const char16_t*) { ReportPendingCall("AddPartyChatLine"); }
void ShowDamageNumber(uint32_t serial, int32_t amount) { ReportPendingCall("ShowDamageNumber", {serial, amount}); }
void RaceChangeGump(int32_t first, int32_t second) { ReportPendingCall("RaceChangeGump", {first, second}); }
void CloseRaceChangeGump() { ReportPendingCall("CloseRaceChangeGump"); }
void ShowSkillChangeMessage(int32_t skill, int32_t newValue) {
    ReportPendingCall("ShowSkillChangeMessage", {skill, newValue});
}
bool IsSkillGumpWanted() { return false; }
void BringUpSkillGump() { ReportPendingCall("BringUpSkillGump"); }
void OpenLockStateSkillGump() { ReportPendingCall("OpenLockStateSkillGump"); }
void SetSkillGumpEntry(bool lockStateWindow, int32_t index, int32_t value, int32_t baseValue, int32_t lock,
                       int32_t cap) {
    ReportPendingCall("SetSkillGumpEntry", {lockStateWindow ? 1 : 0, index, value, baseValue, lock, cap});
}
void RedrawSkillGumps() { ReportPendingCall("RedrawSkillGumps"); }
void DeleteModalMessageBox() { ReportPendingCall("DeleteModalMessageBox"); }
void DeleteAllOverheadTexts() { ReportPendingCall("DeleteAllOverheadTexts"); }
void StartDeathScreenEffect() { ReportPendingCall("StartDeathScreenEffect"); }
uint32_t GetDesignHouseSerial() { return 0; }
void RefreshDesignView() { ReportPendingCall("RefreshDesignView"); }
namespace CCustomHouseState {
void BeginCustomizing(uint32_t serial) { ReportPendingCall("CCustomHouseState::BeginCustomizing", {serial}); }
void EndDesign() { ReportPendingCall("CCustomHouseState::EndDesign"); }
void AddComponent(uint32_t serial, uint16_t graphic, int16_t x, int16_t y, int8_t z) {
    ReportPendingCall("CCustomHouseState::AddComponent", {serial, graphic, x, y, z});
}
void RemoveComponent(uint32_t serial, uint16_t graphic, int16_t x, int16_t y, int8_t z) {
    ReportPendingCall("CCustomHouseState::RemoveComponent", {serial, graphic, x, y, z});
}
void RefreshFloorView() { ReportPendingCall("CCustomHouseState::RefreshFloorView"); }
void RecountComponents() { ReportPendingCall("CCustomHouseState::RecountComponents"); }
void ComputeFloorCount() { ReportPendingCall("CCustomHouseState::ComputeFloorCount"); }
}  // namespace CCustomHouseState
namespace HouseDesignGrid {
void RebuildFromHouse() { ReportPendingCall("HouseDesignGrid::RebuildFromHouse"); }
}  // namespace HouseDesignGrid

void TargetCurrentTarget() { ReportPendingCall("TargetCurrentTarget"); }
void ChannelSelectGump(int32_t x, int32_t y, int32_t w, int32_t h) { ReportPendingCall("ChannelSelectGump", {x, y, w, h}); }
void CContextHelpInterface() { ReportPendingCall("CContextHelpInterface"); }
void RequestCharacterProfile(uint32_t serial) { ReportPendingCall("RequestCharacterProfile", {serial}); }

// ---- Built by the status bars and party issue at the same time; drop this block when those land. ----
bool HasHealthBarState(uint32_t, int32_t) { return false; }
void OpenStatusFromPaperdoll(CGump*) { ReportPendingCall("OpenStatusFromPaperdoll"); }
void OpenPartyManifest() { ReportPendingCall("OpenPartyManifest"); }
uint32_t HealthBarSlots[20] = {};
// ---- end of the status bars and party block ----

bool IsTargetCursorUp() { return IsTargetCursorActive(); }

// The status messages' calls into the target markers wait for the status issue's wiring.
void UpdateTargetStatusGump(uint32_t serial, const char* name, int32_t hits, int32_t maxHits) {
    ReportPendingCall("UpdateTargetStatusGump", {serial, hits, maxHits}, name != nullptr ? name : "");
}
void SetSplatHealth(uint32_t serial, int32_t hits, int32_t maxHits) {
    ReportPendingCall("SetSplatHealth", {serial, hits, maxHits});
}
void UpdateTargetGumps(uint32_t serial, bool mobileExists, int32_t hits, int32_t maxHits) {
    ReportPendingCall("UpdateTargetGumps", {serial, mobileExists ? 1 : 0, hits, maxHits});
}
