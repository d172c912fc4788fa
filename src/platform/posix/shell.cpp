// The desktop opener started with posix_spawnp and an argument vector; its exit is collected in the background.
#include "platform/shell.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

constexpr const char* kDefaultOpener = "xdg-open";

std::mutex g_openerLock;
std::string g_opener = kDefaultOpener;

std::string CurrentOpener() {
    std::lock_guard<std::mutex> lock(g_openerLock);
    return g_opener;
}

}  // namespace

void SetUrlOpenerProgram(const std::string& program) {
    std::lock_guard<std::mutex> lock(g_openerLock);
    g_opener = program.empty() ? kDefaultOpener : program;
}

bool OpenUrl(const std::string& url) {
    const std::string program = CurrentOpener();
    // argv[0] is the program's name, argv[1] the URL: exactly two entries, whatever the URL holds.
    std::vector<char> programText(program.begin(), program.end());
    programText.push_back('\0');
    std::vector<char> urlText(url.begin(), url.end());
    urlText.push_back('\0');
    char* argv[] = {programText.data(), urlText.data(), nullptr};

    pid_t child = 0;
    if (posix_spawnp(&child, programText.data(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may run as long as the browser does; the caller must not wait for it.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Platform
