// The body animation caches and the filling of track sets.
#include "assets/definitions/body_animation.h"

#include <map>

#include "assets/definitions/object_definition.h"
#include "assets/legacy/animation_manager.h"

namespace {

// Resolves a body to a sequence id through its object definition, then looks the id up in one of
// two maps, one for sequences and one for track sets. Bodies that name the same sequence thus
// share one object. A track set not yet in its map is built by FillTrackSet from a fetched
// sequence, which is not entered in the sequence map.
constexpr uint32_t kSequenceTrackKind = 1;

// From the first body animated through the asset system to the asset system's shutdown; main thread.
std::map<uint32_t, SharedPtr<CAnimationDefinition>>& SequenceCache() {
    static std::map<uint32_t, SharedPtr<CAnimationDefinition>> g_sequences;
    return g_sequences;
}

std::map<uint32_t, SharedPtr<CAnimationTrackSet>>& TrackSetCache() {
    static std::map<uint32_t, SharedPtr<CAnimationTrackSet>> g_trackSets;
    return g_trackSets;
}

/// The sequence id that the body's definition names; false without a definition.
bool BodySequenceId(uint32_t body, uint32_t& sequenceId) {
    const SharedPtr<CObjectDefinition> definition = GetObjectDefinition(GetBodyDefinitionId(body));
    if (!definition) return false;
    sequenceId = definition->GetAnimationSequenceId();
    return true;
}

}  // namespace

SharedPtr<CAnimationDefinition> GetBodySequence(uint32_t body) {
    uint32_t sequenceId = 0;
    if (!BodySequenceId(body, sequenceId)) return {};
    // The lookup inserts an empty entry for a new id. If the fetch yields nothing, the entry stays
    // empty and the next call tries again.
    SharedPtr<CAnimationDefinition>& cached = SequenceCache()[sequenceId];
    if (!cached) cached = GetType12Asset(sequenceId);
    return cached;
}

void GetBodyTrackSet(SharedPtr<CAnimationTrackSet>& trackSet, uint32_t body) {
    // Emptied first, so that the early returns below cannot leave the caller with the set of a
    // previous body.
    trackSet.reset();
    uint32_t sequenceId = 0;
    if (!BodySequenceId(body, sequenceId)) return;
    const auto cached = TrackSetCache().find(sequenceId);
    if (cached != TrackSetCache().end()) {
        trackSet = cached->second;
        return;
    }
    const SharedPtr<CAnimationDefinition> sequence = GetType12Asset(sequenceId);
    if (!sequence) return;
    trackSet = std::make_shared<CAnimationTrackSet>(sequenceId);
    TrackSetCache()[sequenceId] = trackSet;
    FillTrackSet(*trackSet, *sequence);
}

void FillTrackSet(CAnimationTrackSet& trackSet, const CAnimationDefinition& sequence) {
    // Has to come before any track is added: a new set is in single-direction mode, where all
    // directions map to 0 and an action's second track would be refused.
    trackSet.ResetDirectionMap();
    // Every action id from 0 to the highest that the sequence has, in id order.
    for (const auto& [action, fields] : sequence.GetActions()) {
        const float duration = 1.0F / sequence.GetFrameRate(action);
        for (uint32_t direction = 0; direction < 8; ++direction) {
            bool mirrored = false;
            uint32_t frames = 0;
            const uint32_t base = sequence.GetActionInfo(action, direction, mirrored, frames);
            // After the reset, direction 0 is stored under 6. A track added for it would take that
            // key, and direction 6, which comes later in the loop, would be dropped as a
            // duplicate.
            if (mirrored) continue;
            auto track = std::make_shared<CAnimationInstance>(action, sequence.GetName(), frames, kSequenceTrackKind);
            if (sequence.ActionHasNoFrameEvents(action))
                track->SetTiming(frames, duration);
            else
                track->Setup(frames, sequence);
            for (uint32_t j = 0; j < frames; ++j) track->SetFrameValue(j, base + j);
            if (!trackSet.AddInstance(direction, std::move(track)))
                ReportDefinitionError(nullptr, "Frameset (id=%u, dir=%u) already exists in animation component #%u.",
                                      action, direction, sequence.GetSequenceId());
        }
    }
}

void ClearBodyAnimationCaches() {
    // Only the caches' shares are released; a sequence or track set that a caller still holds
    // lives on.
    SequenceCache().clear();
    TrackSetCache().clear();
}
