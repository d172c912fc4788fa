// Pending: calls into parts of the application frame that are not built yet (empty bodies).
// Each later piece replaces its declarations here with its real header.
#pragma once

#include <cstdint>

#include "platform/crash_handler.h"
#include "platform/messages.h"

// Shell services: the debug text screen.
void InitDebugScreen();
void SetDebugScreenScrolling();

// Main window: the accelerator table (menu commands from keys) and the main menu.
void TranslateAcceleratorMessage(const Platform::Message& message);
void DestroyMainMenu();
void LoadAcceleratorTable();
void SetMenuCheck(int commandId, bool checked);

// Server-stored settings.
namespace CServerSettingsSync {
bool UsesServerFiles();
void Update(bool force);
}  // namespace CServerSettingsSync

// Patch hand-over: true when a pending patch list was found and applied.
bool PatchListExists();
bool ApplyPatchList();

// Crash diagnostics: sends the one crash report packet (the packet and the stack walk are pending).
void SendCrashReport(const Platform::CrashInfo* info, const char* reason);

// Hardware survey.
void HardwareSurvey();

// Client configuration: the settings and calls that start-up uses.
#include <cstddef>
extern bool ShowIntroAnim;
extern bool ClientFirstLaunch;
extern bool AllowWindowResize;
/// The `GamePlayWindowSize` text ("640x480" by default).
const char* GetGamePlayWindowSize();
/// Writes one key to the working directory's configuration file (no character chosen).
bool WriteConfigKey(const char* key, const char* value, bool newlineFirst);
/// Reads one key's value into out; false when the key is absent.
bool ReadConfigKey(const char* key, char* out, size_t outSize);
/// One row of the per-language font table used on first launch.
struct LanguageFontRow {
    int chatFont;
    int barkFont;
    int popupHelpFont;
    int toolTipFont;
};
const LanguageFontRow& GetLanguageFontRow(int languageIndex);
/// Copies a row into the current font options.
void ApplyLanguageFontRow(const LanguageFontRow& row);
/// True when the obscenity filter is on.
bool IsObscenityFilterOn();
