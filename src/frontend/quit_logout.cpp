// Leaving the world: the quit that ends the program.
#include "frontend/quit_logout.h"

#include "base/exit_list.h"
#include "gumps/gump_manager.h"
#include "gumps/pending_gumps.h"
#include "net/pending_net.h"

void QuitGame(void* /*token*/) {
    // 1. The settings live on this machine: the desktop layout is saved here and now.
    SaveDesktopLayout();
    // 2. The world session ends with its windows.
    ResetSessionState();
    CloseWorldSessionGumps();
    // 3. The program ends through the runtime's exit, so the exit-time clean-ups run.
    ExitRuntime(kQuitExitCode);
}
