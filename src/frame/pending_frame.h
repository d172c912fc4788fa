// Pending: calls into parts of the application frame that are not built yet (empty bodies).
// Each later piece replaces its declarations here with its real header.
#pragma once

#include <cstdint>

#include "platform/crash_handler.h"
#include "platform/messages.h"

// Built: the debug text screen, the main menu and the accelerator table.
#include "frame/debug_screen.h"
#include "frame/window_commands.h"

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

// Client configuration: the options and calls that start-up and the window use.
#include "frame/client_config.h"

// Client options: writes the options file.
void SaveOptions();
