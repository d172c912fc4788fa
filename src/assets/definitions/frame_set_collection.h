// Frame-set collections of an animation sequence: which action (frame set) to play for a movement, a state
// transition or an event, by direction, with a fallback chain; and the process-wide animation settings.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

/// The three settings that shape how sequences answer. Process-wide, main thread.
struct AnimationSettings {
    bool fullFrames = true;    ///< clear: stand frame sets report one frame
    uint32_t detailLevel = 2;  ///< 0: direction-independent, first variant; 1: per direction; 2+: variants
    bool flyingAnimations = false;  ///< clear: action 19 plays as 0, actions 61-63 take the rates of 1-3
};
/// Stores the three settings (the asset-system set-up gives true, 2 and the `FlyingAnimations` option).
void SetAnimationSettings(bool fullFrames, uint32_t detailLevel, bool flyingAnimations);
const AnimationSettings& GetAnimationSettings();

/// Movement keys, transition keys and event kinds of the collections' maps.
enum AnimationMovement : int32_t { kMovementStand = 0, kMovementWalk = 1, kMovementRun = 2 };
enum AnimationTransition : int32_t { kTransitionCombat = 0, kTransitionPeace = 1, kTransitionMount = 2, kTransitionFly = 3 };
inline constexpr int32_t kAnimationEventKindCount = 16;
/// Stands for every direction in the event map.
inline constexpr uint8_t kAnyDirection = 255;

/// The names of the keys, as validation reports them: a movement key outside the vocabulary is "stand",
/// a transition key "combat", an event kind "unknown".
const char* MovementKeyName(int32_t key);
const char* TransitionKeyName(int32_t key);
const char* EventKindName(int32_t kind);

/// One collection. A frame set is an action id of the same sequence. The parent, when there is one, is a
/// collection of the same sequence created before this one (or the shared empty collection), so the chain
/// always ends.
class CFrameSetCollection {
public:
    using EventKey = std::pair<int32_t, uint8_t>;  ///< (event kind, direction; 255 any)
    struct Movement {
        uint32_t withoutStaff = 0;
        uint32_t withStaff = 0;
    };

    CFrameSetCollection() = default;
    CFrameSetCollection(uint32_t defaultFrameSet, const CFrameSetCollection* parent)
        : parent_(parent), defaultFrameSet_(defaultFrameSet) {}
    virtual ~CFrameSetCollection();

    /// The event's frame set along the chain: (kind, direction), else (kind, 255); a non-empty list gives
    /// the entry the variant picks, an empty or missing one passes to the parent, and the last collection
    /// answers its default. Detail level below 2 takes variant 0; level 0 direction 255.
    uint32_t FindFrameSet(int32_t kind, uint8_t direction, int8_t variant) const;
    /// The first movement entry of the key along the chain (with or without staff); else the default of
    /// the last collection of the chain.
    uint32_t LookupValue(int32_t key, bool withStaff) const;
    /// Whether this collection's stand entry holds the frame set (the parent is not asked).
    bool IsStandFrameSet(uint32_t frameSet) const;

    // Filling: the reader's.
    void SetTransition(int32_t key, uint32_t frameSet) { transitions_[key] = frameSet; }
    /// Replaces both frame sets of a movement key.
    void SetMovementPair(int32_t key, uint32_t withoutStaff, uint32_t withStaff) {
        movement_[key] = {withoutStaff, withStaff};
    }
    /// Replaces the list of an event key.
    void SetEventList(EventKey key, std::vector<uint32_t> frameSets) { events_[key] = std::move(frameSets); }

    // The client never calls these: collections come whole from the sequence records, and the world
    // model asks them only for events, movements and stand frame sets.
    /// A new key gets the frame set for both; an existing one only in the slot the flag picks.
    void SetMovement(int32_t key, bool withStaff, uint32_t frameSet);
    /// Appends to the list of (kind, direction) unless the direction is 255, and always to (kind, 255).
    void AddEventFrameSet(int32_t kind, uint8_t direction, uint32_t frameSet);
    /// The first transition entry of the key along the chain; false above detail level 2 or without one.
    bool FindTransition(int32_t key, uint32_t& frameSet) const;
    /// A movement entry along the chain holds the frame set.
    bool IsMovementFrameSet(uint32_t frameSet) const;
    /// Along the chain: the default of a collection without a parent, or some movement, transition or
    /// event entry, is the frame set.
    bool UsesFrameSet(uint32_t frameSet) const;

    const CFrameSetCollection* GetParent() const { return parent_; }
    uint32_t GetDefaultFrameSet() const { return defaultFrameSet_; }
    const std::map<int32_t, uint32_t>& GetTransitions() const { return transitions_; }
    const std::map<int32_t, Movement>& GetMovements() const { return movement_; }
    const std::map<EventKey, std::vector<uint32_t>>& GetEvents() const { return events_; }
    std::map<EventKey, std::vector<uint32_t>>& GetEvents() { return events_; }

    /// The one empty collection (no entries, no parent, default 0) that lookups of a missing key answer.
    static const CFrameSetCollection& GetSharedEmpty();

private:
    std::map<int32_t, uint32_t> transitions_;
    std::map<int32_t, Movement> movement_;
    std::map<EventKey, std::vector<uint32_t>> events_;
    const CFrameSetCollection* parent_ = nullptr;
    uint32_t defaultFrameSet_ = 0;
};
