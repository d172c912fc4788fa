// What the renderer asks of the floors above it: the gump pass, the game windows' steps, the world's objects
// and lights, speech shown in the world, and the frame's pointer state. One table, claimed at start-up by
// the frame's wiring.
#pragma once

#include <cstdint>

#include "base/upcalls.h"

// Unclaimed, a slot does nothing and answers false, 0 or null, except where its comment documents another
// default. Main thread only.
struct RenderUpcalls : UpcallTable {
    RenderUpcalls() : UpcallTable("render") {}

    // ---- The windows ----
    /// `ShowSystemMessage`: a line of system text (the spam limiter's notice).
    Upcall<void(uint16_t hue, uint16_t font, const char* text)> showSystemMessage{this, "showSystemMessage"};
};

/// The table in use.
RenderUpcalls& GetRenderUpcalls();
