// The program's entry: start-up in its fixed order, the main loop, and the shut-down.
#pragma once

#include <cstdint>

#include "platform/crash_handler.h"

/// Runs the client; returns the exit code (the quit message's code, or 0 after a patch hand-over).
/// The exit-time clean-ups are left for the caller to run (RunExitList), as the runtime does.
int WinMain(int argc, const char* const* argv, int showCommand);

/// The crash filter: sends the crash report once per process, then ends the process with -1.
void CrashReportFilter(const Platform::CrashInfo& info);

/// The splash art number: 332 for Japanese, else 333; reads the server feature flags first.
int GetSplashArtId();
/// Runs when the splash screen ends (with the splash's art number): main menu, intro movie, first-launch
/// settings.
void OnSplashDone(int artId = 0);
/// The splash of start-up: its art by language, for 5000 ms, then `OnSplashDone`.
void ShowStartupSplash();
/// Check marks of the obscenity filter (40124), music (40073) and sound (40074) commands.
void UpdateMenuChecks();

/// Asks whether to run a second client; No ends the process with exit code 1 and no clean-ups.
void AskSecondInstance();

/// The mode-switch flag: set while the window switches between full screen and window.
extern bool g_modeSwitching;

// Serves tests: lets a test see the registry made and freed.
/// The object registry: while it exists, destructors of world objects and gumps release related objects.
bool ObjectRegistryExists();

/// One start-up row: its set-up (or none) and its clean-ups (or none). A second clean-up is
/// registered after the first, so it runs before it.
struct StartupRow {
    const char* label;
    void (*init)();
    void (*cleanup)();
    void (*secondCleanup)();
    const char* secondLabel;
};

// Serves tests: lets a test check the table's rows.
/// The start-up initialisers in their fixed order.
const StartupRow* GetStartupTable(int& count);

/// Runs every row of the table in order, registering its clean-ups.
void RunStartupInitialisers();

/// An observer told each start-up step and clean-up ("startup: <label>", "cleanup: <label>").
using StartupTraceFn = void (*)(const char* what, const char* label);
void SetStartupTrace(StartupTraceFn trace);

/// Exit codes of start-up refusals.
inline constexpr int kRefusalExitCode = 1;
