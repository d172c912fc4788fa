// The target system's keyboard and macro actions: choosing a target of a category, and attacking, using or
// targeting the current target.
#pragma once

#include <cstdint>

/// How the next target of a category is chosen.
enum class TargetChoice : uint8_t { Next, Previous, Nearest };

/// Chooses the next, previous or nearest object of the category (0-4). When the category has nothing
/// selected, says so and returns 0. A chosen object that is gone, off the game area, hidden or a placement
/// ghost leaves the category's list and 0 is returned; else it becomes the current target with its health
/// bar and splat, and its serial is returned.
uint32_t ChooseTargetOfCategory(TargetChoice choice, int32_t category);
/// Attacks the current target unless the blocking options or its category refuse it; an innocent on a
/// warning facet asks first.
void AttackCurrentTarget();
/// Double-clicks the current target as the world view does; says so when there is none.
void UseCurrentTarget();
/// Answers the open target cursor with the current target mobile, asking first when the answer may be a
/// criminal act.
void TargetCurrentTargetWithWarning();
