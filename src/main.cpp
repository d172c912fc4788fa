// The client's entry point: hands over to WinMain, then runs the exit-time clean-ups.
#include <cstdio>
#include <cstdlib>

#include "base/exit_list.h"
#include "frame/entry.h"
#include "frame/main_loop.h"

namespace {
// With KZ_STARTUP_TRACE set, start-up steps, clean-ups and the first frames are written to stderr,
// so that a test driving the real binary can see what ran and in which order.
int g_tracedFrames = 0;

void TraceToStderr(const char* what, const char* label) { std::fprintf(stderr, "%s: %s\n", what, label); }

void TraceFrames(FrameEvent event) {
    if (event == FrameEvent::Tick && g_tracedFrames < 3) {
        std::fprintf(stderr, "frame: %d\n", ++g_tracedFrames);
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("KZ_STARTUP_TRACE") != nullptr) {
        SetStartupTrace(TraceToStderr);
        SetFrameObserver(TraceFrames);
    }
    const int exitCode = WinMain(argc, argv, 1);
    RunExitList();
    return exitCode;
}
