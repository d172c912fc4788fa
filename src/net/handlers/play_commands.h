// The play state beside the connection: text commands that need a target, war mode (the request and the
// server's answer, 0x72) and the server's update range (0xC8). Main thread only.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// What a text command's target cursor picked: an object (its serial, and whether it is of the sort the
/// command asked for) or a location; x, y, z are the object's or the location's.
struct TargetPick {
    bool onObject = false;
    uint32_t serial = 0;
    bool ofRequestedSort = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

/// The kinds of a text command's target.
enum class TextCommandTarget : int { None = 0, Location = 1, Object = 2 };

/// `StartTargetRequest`: keeps the command (its text, the kind of target and, when `hasSerial`, a serial sent
/// in place of the text); kind None completes at once, the others put up the target cursor.
void StartTargetRequest(const char* text, TextCommandTarget kind, bool hasSerial, uint32_t serial);
/// True while a text command waits for its target (the world view then hands the pick here).
bool IsTextCommandTargetPending();
/// The completion with the picked thing (null: none): sends the command as 0x12 when the pick suits its
/// kind, then ends the target cursor.
void CompleteTargetRequest(const TargetPick* pick);

/// `SetWarMode` (1 war, 0 peace, -1 the opposite of the war mode last requested, else of the player's):
/// a dead player first sends 0x2C; then 0x72 with the mode and the three war-mode bytes.
void SetWarMode(int mode);
/// `ApplyWarMode`: the server's war mode reaches the player and its windows; the request it answers ends.
void ApplyWarMode(uint8_t mode);
/// The war mode requested and not yet confirmed (1 or 0), or -1 when none.
int GetLastWarModeRequest();
// Serves tests.
/// The three war-mode bytes sent with each request: the fighting style (net/fighting_style.h), 4, 0, 0 from
/// start-up; each 0x72 and the fighting-style window's apply replace them.
const uint8_t* GetWarModeBytes();
/// Forgets the war-mode request of the session (world entry); the fighting style's bytes stay.
void ResetWarModeState();

void HandleWarModePacket(PacketView packet);     // 0x72
void HandleUpdateRangePacket(PacketView packet);  // 0xC8
