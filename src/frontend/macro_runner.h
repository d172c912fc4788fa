// Running macros: the key lookup, the step-by-step runner on the world tick, and the memories its actions use.
//
// `StartMacro` starts a macro of the list (macro_model.h); `MacroTick`, called once per world tick while
// connected, runs at most one step of it. The runner keeps the running macro's position in the list, so
// replacing or reloading the list stops it. Main thread only.
#pragma once

#include <array>
#include <cstdint>

/// Ticks an arm or disarm waits before the next one; set when one starts, lowered by one each world tick.
extern int ActionDelayCounter;

/// The position of the first macro bound to the virtual key with exactly these modifier states, or -1.
int FindMacroForKey(uint32_t virtualKey, bool ctrl, bool alt, bool shift);
/// Starts macro `position` of the list. While a macro runs, only ends its current delay or target wait
/// (the pressed macro does not start). A position outside the list does nothing.
void StartMacro(int position);
/// One world tick of the runner: a delay counts on, a target wait holds it (the world tick counts the wait,
/// `CountTargetWait`), else the next step runs.
void MacroTick();
/// Stops the running macro and forgets its delay and wait (the list it ran in is being replaced).
void StopMacro();
/// Whether a macro is running. Serves tests.
bool IsMacroRunning();

/// Runs one step of a macro; false only when the step must be tried again ("LastTarget" with no cursor up).
bool RunMacroAction(int position, int stepIndex);

// ---- The dress and arm sets that "RecordDress" and "RecordArm" fill and the file stores ----

/// The 19 layers a dress set covers, in order; the file stores the first 17 of them.
inline constexpr std::array<int32_t, 19> kDressLayers{3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 17, 18, 19, 20,
                                                      22, 23, 24, 25};
inline constexpr int32_t kStoredDressLayers = 17;
inline constexpr int32_t kMacroSetCount = 4;

using DressSet = std::array<uint32_t, kDressLayers.size()>;
using ArmSet = std::array<uint32_t, 2>;  ///< layers 1 and 2

/// Set `set` (1-4) of each kind; null for another number.
DressSet* FindDressSet(int32_t set);
ArmSet* FindArmSet(int32_t set);

/// Forgets the runner's state and every memory. Serves tests.
void ResetMacroRunner();
