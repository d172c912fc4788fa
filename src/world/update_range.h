// The update range: the distance in tiles within which the server sends objects and the client keeps and
// draws them. Keeps the range the client wants, the one waiting to be proposed to the server, the rate
// limit of proposals, and applies the range the server sets. Main thread only.
#pragma once

#include <cstdint>

/// The most and the least range ever proposed.
inline constexpr int32_t kLeastUpdateRange = 5;
inline constexpr int32_t kMostUpdateRange = 24;
/// A proposal waits until more than this many milliseconds passed since the last one.
inline constexpr uint32_t kUpdateRangeSendGapMs = 750;

/// The state of the module.
struct UpdateRangeState {
    int32_t desiredRange = 0;
    int32_t lastSentRange = -1;  ///< -1: none sent since the reset
    uint8_t rangePending = 0;
    int32_t pendingRange = 0;
    uint32_t lastRangeSendTime = 0;  ///< 0 after a reset
    uint8_t lockToZoom = 1;          ///< the desired range follows the view's size each world tick
};
/// Serves tests: the state as it stands.
const UpdateRangeState& GetUpdateRangeState();

/// The view-dependent limits, from the game view's size in pixels.
int32_t MaxRangeForView();
int32_t DefaultRangeForView();
int32_t ZoomRangeForView();

/// The pending range while one is pending; else the player's range when there is a player; else the
/// desired range. (The world reads it through `GetEffectiveUpdateRange`.)
int32_t ComputeEffectiveUpdateRange();

/// At world entry: follow the view again, nothing sent yet; the player's range is reset.
void ResetUpdateRange();
/// Proposes the range (clamped to 5-24) now.
void SetUpdateRange(int32_t range);
/// Proposes the range that fills the game view (`DefaultRangeForView`): a new view size asks for it.
void SetUpdateRangeForView();
/// The macro form: proposes the range unless it (held to the view's limit) is the current one.
void RequestUpdateRange(int32_t range);
/// The server's range (0xC8): the player's range becomes it (held to the view's limit); objects that fall
/// outside are released and the edge redrawn. Without `keepDesired` it also becomes the desired range.
void ApplyServerUpdateRange(int32_t range, bool keepDesired);
/// Sends the pending proposal when the rate limit allows (also run each world tick).
void SendPendingRange();
/// Each world tick while in the world: follows the view when locked to it, then sends what is pending.
void UpdateRangeWorldTick();
/// The world tick's entry.
void UpdateRangeTick();

// The macro actions; each stops the range following the view until the next reset.
void SetUpdateRangeTo(int32_t range);
void ChangeUpdateRangeBy(int32_t delta);
void IncreaseUpdateRange();
void DecreaseUpdateRange();
void MaximumUpdateRange();
void MinimumUpdateRange();
/// Shows the current (and desired) range as a system message.
void UpdateRangeCommand();

/// The range display switch (the configuration's "ColorOutOfRange"): objects outside the range are drawn
/// grey. A change redraws the range's edge.
void SetRangeDisplay(bool flag);
bool GetRangeDisplay();
/// The three display macros.
void RangeDisplayOn();
void RangeDisplayOff();
void ToggleRangeDisplay();
