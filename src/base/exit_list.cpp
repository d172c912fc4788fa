// The runtime's exit list, kept by us so that start-up can register clean-ups and tests can run them.
#include "base/exit_list.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
struct ExitEntry {
    CleanupFn fn;
    const char* label;
};

std::vector<ExitEntry>& ExitFunctions() {
    static std::vector<ExitEntry> list;
    return list;
}

ExitTraceFn g_exitTrace = nullptr;
bool g_exiting = false;
int g_exitCode = 0;
}  // namespace

void AtExit(CleanupFn fn, const char* label) {
    if (fn != nullptr) ExitFunctions().push_back({fn, label != nullptr ? label : ""});
}

void RunExitList() {
    auto& list = ExitFunctions();
    // Pop one at a time: a clean-up may register another, which then runs next.
    while (!list.empty()) {
        ExitEntry entry = list.back();
        list.pop_back();
        if (g_exitTrace != nullptr) g_exitTrace(entry.label);
        entry.fn();
    }
}

void ExitRuntime(int exitCode) {
    g_exitCode = exitCode;
    RunExitList();
    std::fflush(nullptr);
    std::exit(exitCode);
}

int GetRuntimeExitCode() { return g_exitCode; }

int ExitListSize() { return static_cast<int>(ExitFunctions().size()); }

void SetExitListTrace(ExitTraceFn trace) { g_exitTrace = trace; }

bool IsExiting() { return g_exiting; }
void MarkExiting() { g_exiting = true; }
