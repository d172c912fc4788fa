// Where the tests of overhead text labels replace what the labels ask of the target cursor and the world
// view: each slot starts as the client's own call.
#pragma once

#include <cstdint>

class CGump;
class CObj;

/// A target cursor's answer routine.
using BarkTargetAnswer = void (*)(CObj* target);

// The target cursor (net) and the world view (this floor) are plain calls for the labels; they go through
// this table only so that tests can stand recorders in. Every slot is set (`ResetBarkSeams` puts the
// client's calls back). What the labels ask of chat and the journal is not here: it goes up through
// game_windows/game_window_boundary.h. Main thread only.
struct BarkSeams {
    // ---- The target cursor ----
    /// True while a target cursor is up.
    bool (*targetCursorUp)();
    /// The cursor's answer routine (null when it has none), and its type (1 harmful, 2 helpful).
    BarkTargetAnswer (*targetCursorAnswer)();
    int32_t (*targetCursorType)();
    /// `EndTargetCursor` (the cursor's kind goes with it).
    void (*endTargetCursor)();
    /// The current facet's warning flag (`GetCurrentFacetFlag`).
    bool (*facetWarningFlag)();
    /// `SetDefaultCursor` with 0.
    void (*resetPointer)();

    // ---- The world view ----
    /// The world view's double-click action on an object (`DoubleClickWorldObject`).
    void (*doubleClickObject)(CObj* object);
    /// Opens the criminal-action warning for a target (`ShowCriminalTargetWarning`).
    void (*showCriminalTargetWarning)(uint32_t serial);
    /// The world view's last press point, in game-area coordinates.
    void (*worldViewPressPoint)(int32_t* x, int32_t* y);
    /// The last press point of a container window or paperdoll, in the window's coordinates.
    void (*windowPressPoint)(CGump* window, int32_t* x, int32_t* y);
};

/// The table in use.
BarkSeams& GetBarkSeams();
/// Every slot back to the client's own call. Serves tests.
void ResetBarkSeams();

/// The last press point a window keeps (a container window or a paperdoll), in the window's coordinates;
/// (0, 0) for no window.
void GetWindowLastPressPoint(CGump* window, int32_t* x, int32_t* y);
