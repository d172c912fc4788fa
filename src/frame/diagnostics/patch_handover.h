// The patch hand-over: the patcher cannot replace files while the launcher runs, so it leaves a patch list
// ("patpat.def") beside the client and starts it. The very first thing the client does is to look for the
// list; when it is there, the client stops the launcher, moves the new files into place, records the new
// patch numbers in "verinfo", starts the launcher again in its own place and so ends. All names are
// relative to the current folder or built from the folder of the client's own program file; the file
// manager is not set up yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kPatchListFileName = "patpat.def";
inline constexpr const char* kPatchVersionFileName = "verinfo";
/// The launcher's named marker: while it exists the launcher is still letting go of its files.
inline constexpr const char* kLauncherMarkerName = "KzStarterApp";
/// A patch list holds at least one byte and less than this.
inline constexpr size_t kPatchListSizeLimit = 1048576;
/// "verinfo" keeps at most this many entries.
inline constexpr int kMaxPatchEntries = 512;

/// What the hand-over asks of its surroundings; tests replace it (null members keep the real ones).
struct PatchHandoverEnvironment {
    std::string (*executablePath)() = nullptr;  ///< the client's own program file
    void (*sleepMs)(uint32_t milliseconds) = nullptr;
};
// Serves tests: lets a test replace the program path and the pause.
/// Installs replacements (null: the real ones). The pointer must outlive its use.
void SetPatchHandoverEnvironment(const PatchHandoverEnvironment* environment);

/// True when "patpat.def" can be opened for reading in the current folder.
bool PatchListExists();
/// Applies the patch list: true when it was read and applied (the launcher was restarted in this process's
/// place, or that failed); false when there was none or it was empty, too large or unreadable (the list is
/// gone either way). A launcher that cannot be stopped is a fatal error.
bool ApplyPatchList();
/// The list's commands, in file order: "moveandreplacefile target source" and "changepatchnumber name
/// number" (command words without regard to case); other lines are ignored.
void RunPatchCommands(const char* text, size_t length);

/// The key's path into the buffer: "ExePath" the client, "InstCDPath" the folder, "StartExePath" the
/// launcher ("kz"), "PatchExePath" the patcher ("kzpatch"), any other key the folder alone; null when the
/// program's path is unknown or the result does not fit.
char* GetInstallPath(char* buffer, size_t size, const char* key);
/// Stops the launcher: waits up to 15 seconds for it to end, then ends it; then waits 5 s more while its
/// marker exists. True when no launcher is left running.
bool StopLauncher();
/// The id of a process of this user whose program file is named `name` (without regard to case), 0 when
/// none.
int FindProcessByName(const char* name);
bool IsProcessRunning(const char* name);
/// Moves the source over the target in one rename. Only names inside the current folder are taken; a
/// missing target is never made (the source keeps its name).
void ReplaceFileWith(const char* target, const char* source);
/// Sets the number of every "verinfo" entry of exactly this name; the file is rewritten (without its
/// header record) only when one matched.
void SetPatchNumber(const char* name, long number);
/// Replaces this process by the launcher, started in its own folder with its path as its only argument.
void RestartLauncher();
// The client never calls these three: file and process services kept with the hand-over, unused by it.
/// Rewrites the target from the source when their bytes differ; false only when the rewrite failed.
/// Files that cannot be opened change nothing.
bool ReplaceFileIfDifferent(const char* target, const char* source);
/// Starts a command line (at most 259 characters, words separated by blanks, no shell); the new
/// process's id, or -1.
int StartProcess(const char* commandLine);
/// Frees every text of a list made with malloc, clears the entries and sets the count to 0.
void FreeTextList(int& count, char** texts);
