// Other processes of the same user and this process's own program file: what the patch hand-over needs to
// find, stop and start the launcher.
#pragma once

#include <string>
#include <vector>

namespace Platform {

/// A running process: its id and the full path of its program file.
struct ProcessEntry {
    int pid = 0;
    std::string executable;
};

/// The processes of the calling user whose program file can be read (zombies have none), this one included.
std::vector<ProcessEntry> ListOwnProcesses();

/// Whether a process has ended: gone, or ended and not yet collected by its parent.
bool HasProcessEnded(int pid);
/// Ends a process at once (SIGKILL); false when it cannot be signalled.
bool KillProcess(int pid);

/// The full path of this process's program file; empty when unknown.
std::string OwnExecutablePath();
/// Makes a folder the current folder.
bool ChangeCurrentFolder(const std::string& folder);
/// Replaces this process by the program, started with `arguments` (the first is its own name); returns
/// only when that fails.
void ReplaceProcess(const std::string& program, const std::vector<std::string>& arguments);
/// Starts the program with the arguments (no shell; the program is looked up on PATH when it names no
/// folder) in the current folder; the new process's id, or -1.
int StartProgram(const std::vector<std::string>& arguments);

}  // namespace Platform
