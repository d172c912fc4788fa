// What the packet handlers ask of the frame above them and of the chat beside them: the main window's title,
// the client's version text, the window size setting, the hardware survey and the mail lists. One table,
// claimed at start-up by the frame's wiring.
#pragma once

#include <cstdint>

#include "base/boundary.h"

// The handlers sit above every window folder they open and below the frame. Unclaimed, a slot does nothing
// and answers null (an empty version text, no window size). Main thread only.
struct HandlerBoundary : BoundaryTable {
    HandlerBoundary() : BoundaryTable("net/handlers") {}

    /// `SetMainWindowTitle`: the base title, or the base title and the text (null: the base title alone).
    BoundarySlot<void(const char* text)> setMainWindowTitle{this, "setMainWindowTitle"};
    /// `GetClientVersionString`: "%d.%d.%d.%d".
    BoundarySlot<const char*()> clientVersionString{this, "clientVersionString"};
    /// The `GamePlayWindowSize` text ("800x600").
    BoundarySlot<const char*()> gamePlayWindowSize{this, "gamePlayWindowSize"};
    /// `SendMetricsIfDue`, run when the shard list arrives: the hardware survey's report, at most hourly.
    BoundarySlot<void()> sendMetricsIfDue{this, "sendMetricsIfDue"};
    /// `ClearMailMessages`, `ClearMailAddresses` (a return to the main menu forgets the old mail).
    BoundarySlot<void()> clearMailLists{this, "clearMailLists"};
    /// Applies one configuration key (by number) from the chosen character's file, ahead of the full read
    /// at world entry: the login confirmation's tip request goes by the character's tip settings.
    BoundarySlot<void(int32_t key)> loadCharacterConfigKey{this, "loadCharacterConfigKey"};
    /// `FinishWorldEntry`: the rest of world entry once the server says the world is complete.
    BoundarySlot<void()> finishWorldEntry{this, "finishWorldEntry"};
    /// The hue of the `PartyMessageColor` setting, in which party messages show.
    BoundarySlot<uint16_t()> partyMessageHue{this, "partyMessageHue"};
    /// `CServerSettingsSync::StoreReceivedSlot`: a settings file the server sent (file number, its bytes).
    BoundarySlot<void(uint8_t slot, const uint8_t* data, uint32_t length)> storeReceivedSettingsSlot{
        this, "storeReceivedSettingsSlot"};
    /// The server's logout answer reaches the settings synchroniser: its check timer and the character flag
    /// cleared (`CServerSettingsSync::ClearForLogoutAnswer`). The handler clears the flag itself too.
    BoundarySlot<void()> clearSettingsForLogoutAnswer{this, "clearSettingsForLogoutAnswer"};
    /// The token of a quit that waits for the server's logout answer (settings kept on the server). Unclaimed:
    /// none.
    BoundarySlot<void*()> pendingQuitToken{this, "pendingQuitToken"};
};

/// The table in use.
HandlerBoundary& GetHandlerBoundary();
