// Pending: empty bodies for the world view and character windows.
#include "game_windows/pending_game_windows.h"

#include "base/pending_calls.h"
#include "world/item.h"

bool AutoTargetRequested = false;

namespace CTimerManager {
void CheckTimers(int64_t) {}
}
void LoadSkillNames() {}
void InitTranslationClient() {}
void PathFollowTick() {}
void AutoTargetTick() {}
bool IsTargetCursorUp() { return false; }
void ShowCriminalTargetWarning(uint32_t serial) { ReportPendingCall("ShowCriminalTargetWarning", {serial}); }
void GetWorldViewLastPressPoint(int32_t* x, int32_t* y) {
    ReportPendingCall("GetWorldViewLastPressPoint");
    *x = 0;
    *y = 0;
}
void GetWindowLastPressPoint(CGump*, int32_t* x, int32_t* y) {
    ReportPendingCall("GetWindowLastPressPoint");
    *x = 0;
    *y = 0;
}
void RefreshSpeechInputText() {}

void SetItemPropsMode(int32_t, bool) {}

void ShutdownTranslationClient() {}
void CloseRadarGump() { ReportPendingCall("CloseRadarGump"); }
void RefreshPlayerStatusGumps() { ReportPendingCall("RefreshPlayerStatusGumps"); }
bool IsStatusGumpOpen(uint32_t) { return false; }
void RefileAllTargetObjects() { ReportPendingCall("RefileAllTargetObjects"); }
void SetSkillGumpWanted(bool wanted) { ReportPendingCall("SetSkillGumpWanted", {wanted ? 1 : 0}); }
void HideWorldViewGump() {}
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

namespace {
int64_t SerialOf(CObj* object) {
    return object != nullptr && object->IsDynamic() ? static_cast<CItem*>(object)->serial : -1;
}
}  // namespace
void DoubleClickWorldObject(CObj* object) { ReportPendingCall("DoubleClickWorldObject", {SerialOf(object)}); }
void TargetWithNotorietyCheck(CObj* object) { ReportPendingCall("TargetWithNotorietyCheck", {SerialOf(object)}); }
void DragObjectFromWorldView(CObj* object) { ReportPendingCall("DragObjectFromWorldView", {SerialOf(object)}); }
