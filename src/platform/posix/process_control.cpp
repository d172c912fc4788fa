// Processes over /proc, signals, exec and posix_spawn.
#include "platform/process_control.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Finds, inspects, kills and launches processes through /proc and direct POSIX calls, keeping no
// state between calls. ListOwnProcesses pairs pids with executable paths, and the link reading it
// uses also gives this process's own path. A pid from that list or from StartProgram can be handed
// to HasProcessEnded or KillProcess. Both ways of launching build their argv with one helper, but
// ReplaceProcess overlays the current process while StartProgram makes a child.
extern char** environ;

namespace Platform {

namespace {

// readlink adds no terminating NUL, so the string is built from the returned length; a failure
// gives an empty string.
std::string ReadLink(const std::string& path) {
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    return std::string(target, static_cast<size_t>(n));
}

// The pointers borrow the text of the arguments, which must stay alive and unchanged until the
// exec or spawn call is done.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::vector<ProcessEntry> ListOwnProcesses() {
    std::vector<ProcessEntry> list;
    DIR* folder = opendir("/proc");
    if (folder == nullptr) return list;
    const uid_t user = getuid();
    while (dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // "self" gives no digits and "12ab" stops at 'a', so only entirely numeric folder names
        // pass.
        if (pid <= 0 || end == entry->d_name || *end != '\0') continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        struct stat info {};
        // Another user's process is never ours to find, let alone to stop.
        if (stat(base.c_str(), &info) != 0 || info.st_uid != user) continue;
        std::string executable = ReadLink(base + "/exe");
        if (executable.empty()) continue;
        list.push_back({static_cast<int>(pid), std::move(executable)});
    }
    closedir(folder);
    return list;
}

// A zombie counts as ended: its /proc entry remains until its parent collects it.
bool HasProcessEnded(int pid) {
    if (pid <= 0) return true;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return true;
    // "pid (name) state ...": the name may hold blanks and parentheses; the state follows the last ')'.
    char text[512];
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = '\0';
    // For "42 (a) b) Z 1" the last ')' puts 'Z' at close[2]; the first one would give 'b'.
    const char* close = std::strrchr(text, ')');
    if (close == nullptr || close[1] != ' ') return false;
    const char state = close[2];
    return state == 'Z' || state == 'X' || state == 'x';
}

// kill takes 0 or a negative pid as a process group or more, hence the check.
bool KillProcess(int pid) { return pid > 0 && kill(pid, SIGKILL) == 0; }

std::string OwnExecutablePath() { return ReadLink("/proc/self/exe"); }

bool ChangeCurrentFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

// Returns only when execv fails; execv does not search PATH.
void ReplaceProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv = ArgumentVector(arguments);
    execv(program.c_str(), argv.data());
}

int StartProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return -1;
    std::vector<char*> argv = ArgumentVector(arguments);
    // The new program inherits none of this process's files beyond the standard three.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    // Unlike execv, this looks a bare program name up in PATH.
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? static_cast<int>(pid) : -1;
}

}  // namespace Platform
