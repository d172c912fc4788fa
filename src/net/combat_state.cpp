// The combat state of the game session.
#include "net/combat_state.h"

namespace {

// Keeps three independent serials, 0 for none; each setter stores its value as given and leaves
// the other two alone.
uint32_t g_currentOpponent = 0;
uint32_t g_attackTarget = 0;
uint32_t g_combatant = 0;

}  // namespace

uint32_t GetCurrentOpponentSerial() { return g_currentOpponent; }
void SetCurrentOpponentSerial(uint32_t serial) { g_currentOpponent = serial; }
uint32_t GetAttackTargetSerial() { return g_attackTarget; }
void SetAttackTargetSerial(uint32_t serial) { g_attackTarget = serial; }

uint32_t GetCombatantSerial() { return g_combatant; }
void SetCombatantSerial(uint32_t serial) { g_combatant = serial; }

// Nothing else here clears the serials, so one left out would carry into the next session.
void ResetCombatState() {
    g_currentOpponent = 0;
    g_attackTarget = 0;
    g_combatant = 0;
}
