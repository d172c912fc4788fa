// The macro runner and its actions' memories.
#include "frontend/macro_runner.h"

int ActionDelayCounter = 0;

int FindMacroForKey(uint32_t, bool, bool, bool) { return -1; }
void StartMacro(int) {}
void MacroTick() {}
void StopMacro() {}
bool IsMacroRunning() { return false; }
bool RunMacroAction(int, int) { return true; }
DressSet* FindDressSet(int32_t) { return nullptr; }
ArmSet* FindArmSet(int32_t) { return nullptr; }
void ResetMacroRunner() {}
