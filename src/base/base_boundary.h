// What the runtime library asks of the program above it: the set-up of the debug text screen when the log
// opens, and leaving full screen before the out-of-memory box. One table, claimed at start-up by the frame's
// wiring.
#pragma once

#include "base/boundary.h"

// Unclaimed, a slot does nothing. Main thread only.
struct BaseBoundary : BoundaryTable {
    BaseBoundary() : BoundaryTable("base") {}

    /// Called once when the log opens (the frame sets up its debug text screen before anything can log).
    BoundarySlot<void()> logOpened{this, "logOpened"};
    /// Called by the out-of-memory report before it shows its box and ends the program: the frame leaves
    /// full screen there when the renderer's flag says so, so that the box is seen.
    BoundarySlot<void()> outOfMemory{this, "outOfMemory"};
};

/// The table in use.
BaseBoundary& GetBaseBoundary();
