// Pending: calls into parts of the application frame that are not built yet (empty bodies).
// Each later piece replaces its declarations here with its real header.
#pragma once

#include <cstdint>

#include "platform/crash_handler.h"

// Server-stored settings.
namespace CServerSettingsSync {
bool UsesServerFiles();
void Update(bool force);
}  // namespace CServerSettingsSync

// Patch hand-over: true when a pending patch list was found and applied.
bool PatchListExists();
bool ApplyPatchList();

// Crash diagnostics: the crash report packet is built (frame/crash_report.h); the stack walk is pending.
#include "frame/crash_report.h"

// Hardware survey.
void HardwareSurvey();

// Server-stored settings: bit 1 of the character list's flags switches them (claimed into the net's
// boundary table at start-up).
namespace CServerSettingsSync {
void SetUsesServerFiles(bool on);
/// Writes a settings file the server sent in 0xD0 (claimed into the handlers' boundary table).
void StoreReceivedSlot(uint8_t slot, const uint8_t* data, uint32_t length);
}  // namespace CServerSettingsSync

// Installation flags (0x01: a partial installation).
bool IsInstallFlagSet(uint32_t mask);
