// What the packet handlers ask of the frame above them: the main window's title, the client's version text,
// the window size setting and the hardware survey. One table, claimed at start-up by the frame's wiring.
#pragma once

#include "base/upcalls.h"

// The handlers sit above every window folder they open and below the frame. Unclaimed, a slot does nothing
// and answers null (an empty version text, no window size). Main thread only.
struct HandlerUpcalls : UpcallTable {
    HandlerUpcalls() : UpcallTable("net/handlers") {}

    /// `SetMainWindowTitle`: the base title, or the base title and the text (null: the base title alone).
    Upcall<void(const char* text)> setMainWindowTitle{this, "setMainWindowTitle"};
    /// `GetClientVersionString`: "%d.%d.%d.%d".
    Upcall<const char*()> clientVersionString{this, "clientVersionString"};
    /// The `GamePlayWindowSize` text ("800x600").
    Upcall<const char*()> gamePlayWindowSize{this, "gamePlayWindowSize"};
    /// `HardwareSurvey`, run when the shard list arrives.
    Upcall<void()> hardwareSurvey{this, "hardwareSurvey"};
};

/// The table in use.
HandlerUpcalls& GetHandlerUpcalls();
