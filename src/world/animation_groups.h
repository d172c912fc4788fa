// Animation group selection: which group of which animation file set, and which frame, a body shows.
#pragma once

#include <cstdint>

#include "world/fwd.h"

// Every body (creatures, characters, and the animation numbers of worn items) has its frames in one of
// five animation file sets, grouped by action and direction: a body's groups start at its first group and
// hold five directions per action. A group index is first group + action x 5 + the direction's column.
// Group numbers are computed in 64 bits: the body numbers come from data files (conversion and alias
// tables) and a bad one may give a negative or huge group, which the frame lookup treats as no frame.
// Main thread only.

/// The stored column of a direction (0-7, higher bits ignored): 3, 2, 1, 0, 1, 2, 3, 4. Directions 0-2 are
/// drawn mirrored from the columns of 6, 5 and 4.
int32_t DirectionColumn(int32_t direction);
/// True for directions 0, 1 and 2 (higher bits ignored).
bool IsMirroredDirection(int32_t direction);

/// What a selection gives: the group, the frame within it, the file set chosen for the frame reads (0-4)
/// and the group's offset without the body's first group.
struct AnimationChoice {
    int64_t group = 0;
    int32_t frameIndex = 0;
    uint8_t fileSet = 0;
    int64_t baseGroup = 0;
};

/// `SelectAnimationGroup`: frame -1 asks for the default action of the mobile's state (standing, war
/// mode, mounted, moving = the running state, what it holds) and the frame frameCounter % cycle; any other
/// frame plays action + actionOffset through the body's alias, remap and flag rules and passes the frame
/// through. The chosen action goes back through `action`. The mobile may be null (no state: not standing,
/// no war mode, nothing held). The file set is selected for the next frame read.
AnimationChoice SelectAnimationGroup(int32_t body, int32_t direction, uint32_t frameCounter, int32_t frame,
                                     int32_t& action, int32_t actionOffset, bool moving,
                                     const CMobile* mobile);
/// `SelectCorpseAnimationGroup`: the group and frame of a corpse's last death frame; the direction's
/// running bit (0x80) picks the second death action.
AnimationChoice SelectCorpseAnimationGroup(int32_t body, int32_t direction);

/// The random numbers of the group rules that pick one of two actions; null: the client's own.
using AnimationRandomSource = uint32_t (*)();
/// Serves tests: replaces the source, so that a test chooses which action a rule picks.
void SetAnimationRandomSource(AnimationRandomSource source);
