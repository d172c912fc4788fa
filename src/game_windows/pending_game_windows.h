// Pending: calls into the world view and character windows that are not built yet (empty bodies).
#pragma once

#include <cstdint>

namespace CTimerManager {
void CheckTimers(int64_t now);
}

void LoadSkillNames();
void InitTranslationClient();
void PathFollowTick();
/// Set by a spell cast that asked for automatic targeting.
extern bool AutoTargetRequested;
void AutoTargetTick();

/// True while a target cursor is up.
bool IsTargetCursorUp();

// The world view's pieces that overhead text uses.
class CGump;
class CObj;
/// The warning shown before a harmful or helpful action on the wrong kind of target.
void ShowCriminalTargetWarning(uint32_t serial);
/// The world view's last left press point, in game-area coordinates.
void GetWorldViewLastPressPoint(int32_t* x, int32_t* y);
/// The last press point a container window or paperdoll keeps, in the window's coordinates.
void GetWindowLastPressPoint(CGump* window, int32_t* x, int32_t* y);

/// Has the speech input line render its text again (it carries the frame rate while the counter is on).
void RefreshSpeechInputText();

// The call that applying the `ItemPropsMode` option makes.
/// Sets the item property display mode (0 at icon, 1 always up, 2 follow mouse, 3 single click; above 3
/// gives 0), storing it when asked.
void SetItemPropsMode(int32_t mode, bool store);

// Unicode system lines and the translation client's end.
void ShutdownTranslationClient();

// The overview map, status bars, target lists and the skills window, as the world packets call them.
/// Closes the open overview map (`CRadarGump`).
void CloseRadarGump();
/// `CStatusGump::UpdateFields`(1, 1, 1, 1) on every top-level status gump that shows the player.
void RefreshPlayerStatusGumps();
/// True when a status gump (health bar) of the serial is open, searched from the topmost gump down.
bool IsStatusGumpOpen(uint32_t serial);
/// Re-files every object in the target lists.
void RefileAllTargetObjects();
/// Whether the next full skill list opens the skills window.
void SetSkillGumpWanted(bool wanted);

// What leaving the world clears of the world view and character windows.
/// Hides the world view gump.
void HideWorldViewGump();
/// Empties the party table.
void ClearPartyMembers();
/// Empties the follower and hostile target lists and resets the target system.
void ResetTargetSystem();
/// `CDataRepository`: forgets every record.
void ClearDataRepository();
/// Clears the target markers on the world's objects.
void ClearTargetMarkers();

// What key commands and war mode ask of the world view and the character windows.
/// Drops the game area's highlighted object (it is redrawn).
void DropGameAreaHighlight();
/// Sets the war-mode button of every open status gump and paperdoll of the player to the three arts
/// (normal, highlighted, pressed).
void SetPlayerWarButtonArts(uint16_t normal, uint16_t highlighted, uint16_t pressed);
/// An open options window waiting for a target (state 70) goes back to its state 9.
void ReturnOptionsWindowFromTargeting();
/// While the house design window is open, its tool goes back to tool mode 6.
void ResetHouseDesignTool();

// The world view's gestures that the name plates call.
class CObj;
/// `DoubleClickWorldObject`: the double-click action on a world object.
void DoubleClickWorldObject(CObj* object);
/// `TargetWithNotorietyCheck`: answers the open target cursor with the object, asking first when the
/// answer may be a criminal act.
void TargetWithNotorietyCheck(CObj* object);
/// `CMapGump::DragObject` of the world view: a mobile's status bar is pulled off, an item picked up.
void DragObjectFromWorldView(CObj* object);
