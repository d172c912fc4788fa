// The one place where the program's upper floors claim the slots through which the lower floors call up.
#pragma once

/// Claims every slot of every boundary table, each for its one owner (start-up, before anything else runs).
/// A second run refuses every claim and logs each refusal.
void WireUpcalls();

// One boundary at a time, for tests that wire a floor's table as start-up does (reset it first: a table that
// already has owners refuses the claims).
void WireNetUpcalls();
void WireHandlerUpcalls();
void WireRenderUpcalls();
