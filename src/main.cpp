// The client's entry point: hands over to WinMain, then runs the exit-time clean-ups.
#include <cstdio>
#include <cstdlib>

#include "base/exit_list.h"
#include "frame/entry.h"
#include "frame/main_loop.h"
#include "net/login_flow.h"

namespace {
// With KZ_STARTUP_TRACE set, start-up steps, clean-ups and the first frames are written to stderr,
// so that a test driving the real binary can see what ran and in which order.
bool g_traceFrames = false;
int g_tracedFrames = 0;
// With KZ_TEST_CONNECT set, the first frame connects to the login server that the settings choose, as
// the account login window will: until the front end is built nothing else connects, and the tests must
// drive a client that is connected. It sends nothing beyond what the connection itself sends.
bool g_connectOnFirstFrame = false;

void TraceToStderr(const char* what, const char* label) { std::fprintf(stderr, "%s: %s\n", what, label); }

void ObserveFrames(FrameEvent event) {
    if (event != FrameEvent::Tick) return;
    if (g_connectOnFirstFrame) {
        g_connectOnFirstFrame = false;
        const bool connected = ConnectToLoginServer();
        std::fprintf(stderr, "test connect: %s\n", connected ? "connected" : "failed");
    }
    if (g_traceFrames && g_tracedFrames < 3) std::fprintf(stderr, "frame: %d\n", ++g_tracedFrames);
}
}  // namespace

int main(int argc, char** argv) {
    g_traceFrames = std::getenv("KZ_STARTUP_TRACE") != nullptr;
    g_connectOnFirstFrame = std::getenv("KZ_TEST_CONNECT") != nullptr;
    if (g_traceFrames) SetStartupTrace(TraceToStderr);
    if (g_traceFrames || g_connectOnFirstFrame) SetFrameObserver(ObserveFrames);
    const int exitCode = WinMain(argc, argv, 1);
    RunExitList();
    return exitCode;
}
