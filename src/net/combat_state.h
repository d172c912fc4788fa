// The combat state of the game session: the current opponent and the attack target.
#pragma once

#include <cstdint>

// Written by the combat packets (0x2F, 0x30), read by the player's turn toward its opponent. Game
// session lifetime, main thread only.

/// The serial of the last combat notice (0x2F), 0 when none.
uint32_t GetCurrentOpponentSerial();
void SetCurrentOpponentSerial(uint32_t serial);
// Serves tests: lets a test read the attack target.
/// The serial of the player's attack target (0x30), 0 when none. Kept as a serial, not an object, so that
/// a target that leaves the world is simply not found.
uint32_t GetAttackTargetSerial();
void SetAttackTargetSerial(uint32_t serial);
/// The server's current combatant (0xAA), 0 when none.
uint32_t GetCombatantSerial();
void SetCombatantSerial(uint32_t serial);
// Serves tests.
/// Forgets them (a new session).
void ResetCombatState();
