// Pending: empty bodies for the world view and character windows.
#include "game_windows/pending_game_windows.h"

#include "base/pending_calls.h"
#include "gumps/gump_boundary.h"
#include "world/item.h"

#include <algorithm>
#include <cstdlib>

#include "game_windows/status_gump_stand_in.h"
#include "world/player.h"
#include "world/world_object.h"

bool AutoTargetRequested = false;

namespace CTimerManager {
void CheckTimers(int64_t) {}
}
void LoadSkillNames() {}
void InitTranslationClient() {}
void AutoTargetTick() {}
bool IsTargetCursorUp() { return false; }
void RefreshSpeechInputText() {}

void SetItemPropsMode(int32_t, bool) {}

void ShutdownTranslationClient() {}
void CloseRadarGump() { ReportPendingCall("CloseRadarGump"); }
void RefreshPlayerStatusGumps() { ReportPendingCall("RefreshPlayerStatusGumps"); }
bool IsStatusGumpOpen(uint32_t) { return false; }
void RefileAllTargetObjects() { ReportPendingCall("RefileAllTargetObjects"); }
void SetSkillGumpWanted(bool wanted) { ReportPendingCall("SetSkillGumpWanted", {wanted ? 1 : 0}); }
void ClearPartyMembers() {}
void ResetTargetSystem() {}
void ClearDataRepository() {}
void ClearTargetMarkers() {}
void DropGameAreaHighlight() { ReportPendingCall("DropGameAreaHighlight"); }
void SetPlayerWarButtonArts(uint16_t normal, uint16_t highlighted, uint16_t pressed) {
    ReportPendingCall("SetPlayerWarButtonArts", {normal, highlighted, pressed});
}
void ReturnOptionsWindowFromTargeting() { ReportPendingCall("ReturnOptionsWindowFromTargeting"); }
void ResetHouseDesignTool() { ReportPendingCall("ResetHouseDesignTool"); }

void ShowClilocMessage(int32_t cliloc) { ReportPendingCall("ShowClilocMessage", {cliloc}); }
bool IsPartyMember(uint32_t) { return false; }
CGump* CreateStatusGump(CObj* object) { return new CStatusGumpStandIn(object); }
void PlaceStatusGumpInPartySlot(CGump*) {}
void RequestPlayerPaperdoll() { ReportPendingCall("RequestPlayerPaperdoll"); }
void SelectTargetObject(CObj* object) {
    ReportPendingCall("SelectTargetObject", {object != nullptr ? GetDrawItemSerial(*object) : 0});
}
bool IsInFollowerList(uint32_t) { return false; }
bool IsFollowerMobile(const CMobile*) { return false; }
int32_t TileDistanceToPlayer(const CObj* object) {
    if (object == nullptr || g_player == nullptr) return 0;
    return std::max(std::abs(object->x - g_player->x), std::abs(object->y - g_player->y));
}
void GetItemPropSerials(uint32_t* shown, uint32_t* preparing) {
    if (shown != nullptr) *shown = 0;
    if (preparing != nullptr) *preparing = 0;
}
void ShowItemPropsOnHover(uint32_t serial) { ReportPendingCall("ShowItemPropsOnHover", {serial}); }
void HideItemPropGump(int32_t how) { ReportPendingCall("HideItemPropGump", {how}); }
void HouseDesignHoverUpdate(CObj*) {}
void BeginStatusGumpPull(CGump* status) {
    auto* bar = dynamic_cast<CStatusGumpStandIn*>(status);
    if (bar == nullptr) return;
    bar->grabX = bar->width / 2;
    bar->grabY = bar->height / 2;
    bar->pulling = 1;
}
void RemoveFromTargetLists(uint32_t serial) { ReportPendingCall("RemoveFromTargetLists", {serial}); }

void CloseStatusGumpOf(uint32_t) {}
void InvalidatePaperdollsOf(CMobile&) {}
void UpdateSplatIfTarget(uint32_t) {}
bool RaiseCourseGump(CMapItem&) { return false; }
void RefileInTargetLists(CItem&) {}
void DestroyMissileGumps() {}
void RebuildRadarGump() {}
void AdvanceAnimationSequence(int32_t) {}
void DrawItemArtInRect(uint16_t, uint16_t, const ClipRect&, const ClipRect&) {}
uint32_t CurrentTargetSerial() { return 0; }
uint32_t HelpQueueSelectedSerial() { return 0; }
bool IsHouseDesignMode() { return false; }
bool IsPlayerInsideDesign() { return false; }
void DesignStepDone() {}
int32_t DesignComponentStateOf(const CObj&) { return -1; }
bool DesignHidesObject(const CObj&) { return false; }
bool DesignTileIsThreeUnitOffset(uint16_t) { return false; }
CGump* CreateMenuBarGump() { return CreateMenuBarStandIn(); }
void RadarTick() {}
void ItemPropTick() {}
void UpdateStatusGumpFields(CGump* status) {
    ReportPendingCall("UpdateStatusGumpFields", {status != nullptr && status->owner != nullptr ? GetDrawItemSerial(*status->owner) : 0});
}
void UpdateTargetStatusGump() {}
bool StatusGroupEdges(CGump*, int32_t*, int32_t*, int32_t*, int32_t*) { return false; }
CGump* ShopCompanionWindow(CGump*) { return nullptr; }
void LoadSkillGroups() {}
void ClearWindowGlobals() {}
void CommitProfileGump(CGump*) {}
void CommitEscalateGump(CGump*) {}
void CommitStackGumpAmount(CGump*) {}
void CommitSkillGroupRename(CGump*) {}
void CloseTargetStatusGumpsOf(CMobile&) {}

void OpenItemPropWindowAtEntry() { ReportPendingCall("OpenItemPropWindowAtEntry"); }
