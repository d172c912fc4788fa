// The main window's menu, accelerator table and menu commands: our own command-id dispatcher.
#pragma once

#include "platform/messages.h"

/// The menu command ids, as the menu, the accelerators and other code send them.
namespace MenuCommand {
inline constexpr int kExit = 40001;
inline constexpr int kOptions = 40004;
inline constexpr int kFullScreenSwitchAlt = 40043;
inline constexpr int kMusic = 40073;
inline constexpr int kSound = 40074;
inline constexpr int kFullScreenSwitch = 40089;
inline constexpr int kWarMode = 40115;
inline constexpr int kSpellbook = 40116;
inline constexpr int kRadarMap = 40120;
inline constexpr int kObscenityFilter = 40124;
inline constexpr int kOptionsAlt = 40125;
inline constexpr int kHelpRequest = 40140;
inline constexpr int kFootsteps = 40143;
}  // namespace MenuCommand

/// Gump art ids of the windows that menu commands open.
inline constexpr int kOptionsGumpArt = 5000;
inline constexpr int kRadarMapGumpArt = 5010;

/// Loads the main menu with every check mark clear; `DestroyMainMenu` removes it (a clean-up that does
/// nothing when it is gone).
void LoadMainMenu();
void DestroyMainMenu();
/// The check mark of a command's menu item; nothing without a menu.
void SetMenuCheck(int commandId, bool checked);
// Serves tests: lets a test read a check mark.
bool IsMenuChecked(int commandId);

/// The accelerator table: keys that send menu commands. Loaded once at start-up.
void LoadAcceleratorTable();
/// When the message is a key press bound in the accelerator table, sends its command to the window
/// first; the message itself is still dispatched afterwards.
void TranslateAcceleratorMessage(const Platform::Message& message);

/// Runs a menu command. False for an id that is not a command (the default handling, which does nothing).
bool ExecuteMenuCommand(int commandId);

// The client never calls it: a typing aid of the window that no command or key uses.
/// Types a text through the common key command entry, "|" as a carriage return. "{" starts a menu path
/// instead: names separated by "{" and ended by "|" or the end, looked up level by level in the main
/// menu without regard to case; the id of the last item found is sent to the window as a command (-1 for
/// an item that opens a submenu), and the ending "|" is not typed.
void TypeMenuPathText(const char* text);
