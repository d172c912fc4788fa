// Fuzz target: the desktop file's reader over arbitrary bytes (truncated records, unknown types, more
// pending entries than the table holds) with the player in a world, read plainly or as a generic desktop.
// Afterwards the pending table holds at most its 49 entries and every window it made can be destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gumps/desktop_layout.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "world_fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-desktop-file");
    Fuzz::EnsureTileData();
    // Headless answers for the boxes a missing art opens.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Fuzz::StartWorld(0, 1000, 1000);
    ResetDesktopState();
    // The first byte chooses the generic mode; the rest is the file.
    GetDesktopState().genericMode = (data[0] & 1) != 0;
    LoadDesktop(data + 1, size - 1);
    const DesktopState& state = GetDesktopState();
    if (state.pendingCount < 0 || state.pendingCount > kMaxPendingDesktopEntries) std::abort();
    if (state.restoring != (state.pendingCount > 0)) std::abort();
    while (TopGumpList != nullptr)
        delete TopGumpList;
    ResetDesktopState();
    Fuzz::EndWorld();
    return 0;
}
