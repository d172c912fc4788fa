// What the runtime library asks of the program above it: the set-up of the debug text screen when the log
// opens. One table, claimed at start-up by the frame's wiring.
#pragma once

#include "base/boundary.h"

// Unclaimed, a slot does nothing. Main thread only.
struct BaseBoundary : BoundaryTable {
    BaseBoundary() : BoundaryTable("base") {}

    /// Called once when the log opens (the frame sets up its debug text screen before anything can log).
    BoundarySlot<void()> logOpened{this, "logOpened"};
};

/// The table in use.
BaseBoundary& GetBaseBoundary();
