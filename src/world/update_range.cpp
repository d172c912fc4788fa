// The update range: the desired and pending ranges, the rate limit of proposals, and the server's range.
#include "world/update_range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/time_source.h"
#include "net/login_flow.h"
#include "net/packet_codec.h"
#include "net/play_requests.h"
#include "render/game_view.h"
#include "world/cell_grid.h"
#include "world/player.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"

namespace {

// Holds the range the client wants and negotiates it with the server. The setters and macro
// actions end in `Propose`, which records a pending value and tries to send it at once; a value
// held back by the rate limit stays pending and the world tick tries it again. The server's range
// arrives separately through `ApplyServerUpdateRange`, which writes the player's own range. Both
// paths share `g_state`, which `ResetUpdateRange` puts back to its starting values at world entry.
constexpr float kTileWidth = 44.0f;
constexpr int32_t kZoomExtraTiles = 3;
constexpr int32_t kWideViewRange = 24;
constexpr int32_t kNarrowViewRange = 18;
constexpr int kNarrowViewWidth = 800;
constexpr int kNarrowViewHeight = 600;
constexpr uint16_t kCommandFont = 3;

// World session: reset at world entry.
UpdateRangeState g_state;

uint32_t Now() { return g_timeSource != nullptr ? g_timeSource() : 0; }

int32_t ClampToProposal(int32_t range) { return std::clamp(range, kLeastUpdateRange, kMostUpdateRange); }

// Does not clamp: callers pass a value already within 5-24. A newer proposal overwrites one still
// waiting, so only the latest value goes out.
void Propose(int32_t range) {
    g_state.rangePending = 1;
    g_state.pendingRange = g_state.desiredRange = range;
    SendPendingRange();
}

/// Redraws what crosses the range's edge, the range itself unchanged (the display switch changed).
void RefreshRangeEdge() {
    // Uses the player without a null test; `SetRangeDisplay` makes that test before calling.
    const int32_t range = g_player->GetUpdateRange();
    RefreshRangeTransitions(GetViewCentreX(), GetViewCentreY(), range, GetViewCentreX(), GetViewCentreY(), range,
                            true);
}

}  // namespace

const UpdateRangeState& GetUpdateRangeState() { return g_state; }

// One larger dimension is enough: 800 by 600 gives 18, 801 by 600 gives 24.
int32_t MaxRangeForView() {
    return GetGameViewWidth() > kNarrowViewWidth || GetGameViewHeight() > kNarrowViewHeight ? kWideViewRange
                                                                                          : kNarrowViewRange;
}

// A width of 640 is 14.5 tiles and gives 15. There is no lower limit here: a width of 100 gives 3,
// which `SetUpdateRange` raises to 5 but `ResetUpdateRange` stores as it is.
int32_t DefaultRangeForView() {
    const float tiles = static_cast<float>(GetGameViewWidth()) / kTileWidth;
    return std::min(static_cast<int32_t>(std::ceil(tiles)), MaxRangeForView());
}

// A width of 640 gives 14.5 + 3 tiles, rounded up to 18; a width of 1024 gives 27, cut to 24.
int32_t ZoomRangeForView() {
    const float tiles = static_cast<float>(GetGameViewWidth()) / kTileWidth + kZoomExtraTiles;
    const int32_t range = static_cast<int32_t>(std::ceil(tiles));
    return range < kLeastUpdateRange ? kLeastUpdateRange : std::min(range, MaxRangeForView());
}

int32_t ComputeEffectiveUpdateRange() {
    // The pending value comes first so that a repeated request for it compares as equal and is not
    // proposed again.
    if (g_state.rangePending != 0) return g_state.pendingRange;
    if (g_player != nullptr) return g_player->GetUpdateRange();
    return g_state.desiredRange;
}

void ResetUpdateRange() {
    g_state = UpdateRangeState();
    g_state.desiredRange = DefaultRangeForView();
    ForgetPreviousViewCentre();
    if (g_player != nullptr) g_player->ResetUpdateRange();
}

void SetUpdateRange(int32_t range) { Propose(ClampToProposal(range)); }

void RequestUpdateRange(int32_t range) {
    // The view's limit serves the comparison only. In a narrow view with 18 in effect, a request
    // for 22 compares as 18 and proposes nothing.
    const int32_t target = range < kLeastUpdateRange ? kLeastUpdateRange : std::min(range, MaxRangeForView());
    if (target == GetEffectiveUpdateRange()) return;
    Propose(ClampToProposal(range));
}

void SetUpdateRangeForView() { SetUpdateRange(DefaultRangeForView()); }

void SendPendingRange() {
    if (!GetLoginFlow().inWorld || g_state.rangePending == 0) return;
    // A repeat of the last value sent is held back until a server range or a reset puts
    // `lastSentRange` back to -1.
    if (g_state.lastSentRange != -1 && g_state.lastSentRange == g_state.pendingRange) return;
    const uint32_t now = Now();
    // Returning here leaves `rangePending` set, which is what lets a later tick send the value.
    if (ElapsedTicks(now, g_state.lastRangeSendTime) <= kUpdateRangeSendGapMs) return;
    g_state.lastSentRange = g_state.pendingRange;
    PacketBuffer<4> packet;
    // The cast to one byte loses nothing, since proposals stay within 5-24.
    BuildUpdateRangePacket(packet, static_cast<uint8_t>(g_state.pendingRange));
    SendPacket(packet);
    g_state.lastRangeSendTime = now;
    g_state.rangePending = 0;
}

void UpdateRangeWorldTick() {
    if (!GetLoginFlow().inWorld) return;
    // Runs each tick while locked; the equality test in `RequestUpdateRange` keeps it from making
    // a new proposal each time.
    if (g_state.lockToZoom != 0) RequestUpdateRange(ZoomRangeForView());
    SendPendingRange();
}

void UpdateRangeTick() { UpdateRangeWorldTick(); }

void ApplyServerUpdateRange(int32_t range, bool keepDesired) {
    if (g_player != nullptr) {
        // Read before the player's range is overwritten: the release and the redraw below both
        // depend on the old value.
        const int32_t old = g_player->GetUpdateRange();
        // Once the server has set a range, the client may propose the same value as before again.
        g_state.lastSentRange = -1;
        g_player->updateRange = static_cast<uint8_t>(std::clamp(range, 0, MaxRangeForView()));
        if (range < old) ReleaseOutOfRange();
        // With the display on, the edge is refreshed even for an unchanged range; the last
        // argument is then false.
        if (range != old || GetRangeDisplay()) {
            RefreshRangeTransitions(GetViewCentreX(), GetViewCentreY(), old, GetViewCentreX(), GetViewCentreY(),
                                    range, range != old);
        }
    }
    if (!keepDesired) g_state.desiredRange = range;
}

void SetUpdateRangeTo(int32_t range) {
    RequestUpdateRange(range);
    // Cleared even when nothing was proposed; otherwise the next world tick would ask for the
    // view's range again.
    g_state.lockToZoom = 0;
}

// Steps count from the desired range, not from the one in effect, so quick presses add up while
// the server has not answered.
void ChangeUpdateRangeBy(int32_t delta) { SetUpdateRangeTo(g_state.desiredRange + delta); }
void IncreaseUpdateRange() { SetUpdateRangeTo(g_state.desiredRange + 1); }
void DecreaseUpdateRange() { SetUpdateRangeTo(g_state.desiredRange - 1); }
void MaximumUpdateRange() { SetUpdateRangeTo(MaxRangeForView()); }

void MinimumUpdateRange() {
    if (GetEffectiveUpdateRange() != kLeastUpdateRange) Propose(kLeastUpdateRange);
    g_state.lockToZoom = 0;
}

void UpdateRangeCommand() {
    if (g_player == nullptr) return;
    char text[96];
    const int32_t current = g_player->GetUpdateRange();
    // One number is shown when the player's range matches the desired one, both when they differ.
    if (current == g_state.desiredRange) {
        std::snprintf(text, sizeof(text), "Current update range is %d", current);
    } else {
        std::snprintf(text, sizeof(text), "Desired update range is %d, current is %d", g_state.desiredRange,
                      current);
    }
    GetWorldBoundary().showSystemMessage(0, kCommandFont, text);
}

void SetRangeDisplay(bool flag) {
    // Compared before the assignment, so setting the same value again costs no redraw. Without a
    // player the switch is only stored.
    const bool changed = ColorOutOfRange != flag;
    ColorOutOfRange = flag;
    if (changed && g_player != nullptr) RefreshRangeEdge();
}

bool GetRangeDisplay() { return ColorOutOfRange; }
void RangeDisplayOn() { SetRangeDisplay(true); }
void RangeDisplayOff() { SetRangeDisplay(false); }
void ToggleRangeDisplay() { SetRangeDisplay(!ColorOutOfRange); }
