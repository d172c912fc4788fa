// What the net core asks of the floors above it: the front end's boxes and system lines, the main window's
// title and frame, and the configuration. One table, claimed at start-up by the frame's wiring.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/boundary.h"

/// What each shard connection keeps of the player for the way back to that shard: the serial, the position,
/// the status flag byte, the facet, the update range and the five fast-walk keys.
struct PlayerShardState {
    uint32_t serial = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    uint8_t flags = 0;
    int32_t facet = 0;
    int32_t updateRange = 0;
    uint32_t fastWalkKeys[5] = {};
};

/// One entry of the pop-up menu of the open connections: the shown text, the command it answers with (the
/// connection's socket handle) and whether it can be chosen.
struct ConnectionMenuEntry {
    std::string label;
    int32_t command = 0;
    bool disabled = false;
};
/// Runs with the chosen entry's command once the player picks one; a menu closed without a choice runs
/// nothing.
using ConnectionMenuChosen = void (*)(int32_t command);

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

    // ---- Switching between shard connections ----
    /// The player's state as it is now; false (the state untouched) without a player.
    BoundarySlot<bool(PlayerShardState& state)> readPlayerState{this, "readPlayerState"};
    /// The player takes a shard's state: its serial, update range (when not 0), fast-walk keys, facet and
    /// status flag byte. The position is the shard's to send after the teleport the switch asks for.
    BoundarySlot<void(const PlayerShardState& state)> applyPlayerState{this, "applyPlayerState"};
    /// Clears the world for another shard: the effect sequences, every object but the player (what it wears
    /// goes too), the map caches and the walk state.
    BoundarySlot<void()> clearWorldButPlayer{this, "clearWorldButPlayer"};
    /// Says an 8-bit line as speech of type 0 (a staff command such as a teleport).
    BoundarySlot<void(const char* text)> sayText{this, "sayText"};
    /// Shows the pop-up menu of the open connections at the pointer; the player's pick runs `chosen`.
    BoundarySlot<void(const std::vector<ConnectionMenuEntry>& entries, ConnectionMenuChosen chosen)>
        showConnectionMenu{this, "showConnectionMenu"};

private:
    static int32_t NoObjectGraphic(uint32_t) { return -1; }
};

/// The table in use.
NetBoundary& GetNetBoundary();
