// What the net core asks of the floors above it: the front end's boxes and system lines, the main window's
// title and frame, and the configuration. One table, claimed at start-up by the frame's wiring.
#pragma once

#include <cstdint>

#include "base/boundary.h"

// The net core speaks to the wire; where a login or a lost link must show something, or a counter must be
// kept in the configuration, it calls up through these slots. Unclaimed, a slot does nothing and answers
// false. Main thread only.
struct NetBoundary : BoundaryTable {
    NetBoundary() : BoundaryTable("net") {}

    // ---- The front end and the system lines ----
    /// `ShowSystemMessage`: a line of system text.
    BoundarySlot<void(uint16_t hue, uint16_t font, const char* text)> showSystemMessage{this,
                                                                                        "showSystemMessage"};
    /// A relay to address 0 ended the login: the localised box in place of the progress box.
    BoundarySlot<void()> showRelayToNowhere{this, "showRelayToNowhere"};
    /// The game server did not answer the relay's connects: the box that says so, over the account login.
    BoundarySlot<void()> showGameServerUnreachable{this, "showGameServerUnreachable"};
    /// The main link was lost during a login: "Connection lost" in place of the progress box.
    BoundarySlot<void()> showConnectionLost{this, "showConnectionLost"};

    // ---- The frame ----
    /// `SetMainWindowTitle` with a text.
    BoundarySlot<void(const char* text)> setMainWindowTitle{this, "setMainWindowTitle"};
    /// Draws and presents one frame, so the screen stays alive while a lost link's notice is up.
    BoundarySlot<void()> drawFrame{this, "drawFrame"};
    /// `WriteConfigKey` (newline flag clear) and `WriteGlobalConfigKey`, the key named as in "kz.cfg".
    BoundarySlot<bool(const char* key, const char* value)> writeConfigKey{this, "writeConfigKey"};
    BoundarySlot<bool(const char* key, const char* value)> writeGlobalConfigKey{this, "writeGlobalConfigKey"};
    /// Whether the settings live on the server (`CServerSettingsSync::UsesServerFiles`).
    BoundarySlot<bool()> usesServerFiles{this, "usesServerFiles"};
    /// Bit 1 of the character list's flags: the server-stored settings switch.
    BoundarySlot<void(bool useServerFiles)> serverFilesSwitch{this, "serverFilesSwitch"};

    // ---- The world ----
    /// The graphic of the object with a serial (the ignore list spares one body). Unclaimed: -1, no object.
    BoundarySlot<int32_t(uint32_t serial)> objectGraphic{this, "objectGraphic", NoObjectGraphic};

private:
    static int32_t NoObjectGraphic(uint32_t) { return -1; }
};

/// The table in use.
NetBoundary& GetNetBoundary();
