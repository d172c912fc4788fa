// The client's own calls behind overhead text labels' seams.
#include "game_windows/bark_seams.h"

#include "game_windows/map_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "net/facet_table.h"
#include "net/target_cursor.h"

namespace {

bool FacetWarning() { return GetCurrentFacetFlag() != 0; }

void ResetPointer() { GetGumpBoundary().setDefaultCursor(0); }

constexpr BarkSeams kClientCalls{
    IsTargetCursorActive,
    GetTargetCursorAnswer,
    GetTargetCursorKind,
    EndTargetCursor,
    FacetWarning,
    ResetPointer,
    DoubleClickWorldObject,
    ShowCriminalTargetWarning,
    GetWorldViewLastPressPoint,
    GetWindowLastPressPoint,
};

// Program lifetime: the client's calls, unless a test stood its own in.
BarkSeams g_seams = kClientCalls;

}  // namespace

void GetWindowLastPressPoint(CGump* window, int32_t* x, int32_t* y) {
    *x = window != nullptr ? window->pressX : 0;
    *y = window != nullptr ? window->pressY : 0;
}

BarkSeams& GetBarkSeams() { return g_seams; }
void ResetBarkSeams() { g_seams = kClientCalls; }
