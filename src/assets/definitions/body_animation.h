// The animation sequence and track set of a body: found through the body's object definition (body +
// 10000000) and kept per sequence id, so that every mobile of a body shares them.
#pragma once

#include <cstdint>

#include "assets/definitions/animation_definition.h"
#include "assets/definitions/animation_track_set.h"

/// The sequence that the body's definition names, from the cache by sequence id or fetched; empty without
/// a definition or a sequence.
SharedPtr<CAnimationDefinition> GetBodySequence(uint32_t body);
/// The track set of the body's sequence, from the cache by sequence id or built from the fetched sequence
/// (`FillTrackSet`) and cached; empty without a definition or a sequence.
void GetBodyTrackSet(SharedPtr<CAnimationTrackSet>& trackSet, uint32_t body);

/// Fills a track set from its sequence: the direction map reset, then for every action in id order and
/// every direction that is not mirrored one track of the action's frames (a shared timing for an action
/// without frame events, else a private one with the events), each frame's value its index in the frame
/// index space. A track whose action and stored direction are taken is reported ("Frameset (id=%u, dir=%u)
/// already exists in animation component #%u.") and dropped.
void FillTrackSet(CAnimationTrackSet& trackSet, const CAnimationDefinition& sequence);

/// Empties both caches (the asset system's shutdown).
void ClearBodyAnimationCaches();
