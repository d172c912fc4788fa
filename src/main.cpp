// The client's entry point: hands over to WinMain, then runs the exit-time clean-ups.
#include <cstdio>
#include <cstdlib>

#include "base/exit_list.h"
#include "frame/entry.h"
#include "frame/main_loop.h"
#include "frontend/acct_login.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_start.h"
#include "net/game_connection.h"

namespace {
// With KZ_STARTUP_TRACE set, start-up steps, clean-ups and the first frames are written to stderr,
// so that a test driving the real binary can see what ran and in which order.
bool g_traceFrames = false;
int g_tracedFrames = 0;
// With KZ_TEST_LOGIN set, the first frame that finds the account login window presses its Login button,
// as a click would: a test seam for tests that run this binary, which cannot type into its window from
// outside. The fields hold what the configuration remembers; the login goes on as the button's own, except
// that the queued account request is pushed out at once, so that a test may end the client right after.
bool g_loginWhenMenuShows = false;

void TraceToStderr(const char* what, const char* label) { std::fprintf(stderr, "%s: %s\n", what, label); }

void ObserveFrames(FrameEvent event) {
    if (event != FrameEvent::Tick) return;
    if (g_loginWhenMenuShows && CurrentAcctLogin != nullptr) {
        g_loginWhenMenuShows = false;
        OnAcctLogin(CurrentAcctLogin);
        if (C2DClientSock* link = GetMainConnection()) link->FlushAll();
        std::fprintf(stderr, "test login: %s\n", IsClientSocketOpen() ? "connected" : "failed");
    }
    if (g_traceFrames && g_tracedFrames < 3) std::fprintf(stderr, "frame: %d\n", ++g_tracedFrames);
}
}  // namespace

int main(int argc, char** argv) {
    g_traceFrames = std::getenv("KZ_STARTUP_TRACE") != nullptr;
    g_loginWhenMenuShows = std::getenv("KZ_TEST_LOGIN") != nullptr;
    if (g_traceFrames) SetStartupTrace(TraceToStderr);
    if (g_traceFrames || g_loginWhenMenuShows) SetFrameObserver(ObserveFrames);
    const int exitCode = WinMain(argc, argv, 1);
    RunExitList();
    return exitCode;
}
