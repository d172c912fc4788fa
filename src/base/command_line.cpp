// The program's argument vector.
#include "base/command_line.h"

#include <cstring>

namespace {
std::vector<std::string> g_commandLineArgs;
}

void SetCommandLineArgs(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        // A null entry becomes an empty string: std::string cannot be built from null, and
        // skipping it would shift later positions.
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    SetCommandLineArgs(std::move(args));
}

void SetCommandLineArgs(std::vector<std::string> args) { g_commandLineArgs = std::move(args); }

const std::vector<std::string>& GetCommandLineArgs() { return g_commandLineArgs; }

bool HasCommandLineSwitch(const char* name) {
    for (size_t i = 1; i < g_commandLineArgs.size(); ++i) {
        if (g_commandLineArgs[i] == name) return true;
    }
    return false;
}

const std::string* GetCommandLineSwitchValue(const char* name) {
    // Comparing i + 1 avoids size() - 1, which would wrap on an empty list.
    for (size_t i = 1; i + 1 < g_commandLineArgs.size(); ++i) {
        // Points into the stored list, so replacing the arguments invalidates it; the following
        // argument is returned even if it is itself a switch.
        if (g_commandLineArgs[i] == name) return &g_commandLineArgs[i + 1];
    }
    return nullptr;
}
