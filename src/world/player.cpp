// CPlayer: the player object and its global, its update range, personal light and following.
#include "world/player.h"

#include <iterator>

#include "net/facet_table.h"
#include "net/net_boundary.h"
#include "render/frame_drawing.h"
#include "world/facet_map.h"
#include "world/object_lists.h"
#include "world/update_range.h"
#include "world/world_boundary.h"

// Keeps the one player object and the free functions through which other code reads and changes
// it. Those that reach through `g_player` check it for null first, so they may be called before
// creation and after deletion. `ReadPlayerShardState` and `ApplyPlayerShardState` are a pair: one
// copies the player's state out, the other puts part of it back, leaving the position aside.
CPlayer* g_player = nullptr;
bool g_playerSilentMount = false;

CPlayer::CPlayer(uint32_t playerSerial, uint16_t body, uint8_t playerDirection)
    : CMobile(playerSerial, body, 0) {
    direction = playerDirection;
}

CPlayer::~CPlayer() {
    // The comparison keeps the destruction of some other `CPlayer` from clearing the global.
    if (g_player == this) g_player = nullptr;
}

void CPlayer::SetNotoriety(int32_t value) {
    notoriety = value;
    for (CMobile* mobile = MobileListHead; mobile != nullptr; mobile = mobile->mobileNext)
        mobile->Invalidate();
}

void CPlayer::SetUpdateRange(uint8_t range, bool force) {
    const int32_t viewRange = GetEffectiveUpdateRange();
    // With a view range of 18, a request for 24 stores 18, or 24 when forced; a request for 15
    // stores 15 either way.
    updateRange = viewRange >= range || force ? range : static_cast<uint8_t>(viewRange);
}

void CPlayer::ResetUpdateRange() {
    // Written directly, so the view range does not limit it. The `::` on the next call is needed
    // because the plain name would find the two-argument member.
    updateRange = kDefaultUpdateRange;
    ::SetUpdateRange(kDefaultUpdateRange);
}

void CPlayer::SetPersonalLight(int32_t level) {
    if (level == personalLight) return;
    // Takes a difference, so going from level 5 to 8 passes 3. The new level must be stored after
    // this call, or the difference would be 0.
    ChangePersonalLightLevel(level - personalLight);
    if (detached == 0) {
        RebuildRadar();
        InvalidateWorldView();
    }
    personalLight = level;
}

void CreatePlayerObject(uint32_t savedSerial) {
    if (g_player != nullptr) return;
    g_player = new CPlayer(savedSerial, 0, 0);
}

void DeletePlayerObject() {
    if (g_player == nullptr) return;
    CPlayer* player = g_player;
    // Cleared before the release, so code that runs during it already finds no player.
    g_player = nullptr;
    player->Release();
}

uint32_t GetPlayerSerial(const CPlayer* player) { return player != nullptr ? player->serial : 0; }

void SetPlayerSerial(CPlayer* player, uint32_t serial) { SetItemSerial(player, serial); }

int32_t GetPlayerUpdateRange() { return g_player != nullptr ? g_player->updateRange : 0; }

bool ReadPlayerShardState(PlayerShardState& state) {
    if (g_player == nullptr) return false;
    state.serial = g_player->serial;
    state.x = g_player->x;
    state.y = g_player->y;
    state.z = g_player->z;
    state.flags = g_player->statusFlags;
    state.facet = GetCurrentFacet();
    state.updateRange = g_player->updateRange;
    for (size_t i = 0; i < std::size(state.fastWalkKeys); ++i)
        state.fastWalkKeys[i] = g_player->fastWalkKeys[i];
    return true;
}

void ApplyPlayerShardState(const PlayerShardState& state) {
    if (g_player == nullptr) return;
    SetPlayerSerial(g_player, state.serial);
    // Forced, so the kept range comes back in full even when the present view range is smaller.
    if (state.updateRange > 0) g_player->SetUpdateRange(static_cast<uint8_t>(state.updateRange), true);
    for (size_t i = 0; i < std::size(state.fastWalkKeys); ++i)
        g_player->fastWalkKeys[i] = state.fastWalkKeys[i];
    SetCurrentFacet(state.facet);
    g_player->SetStatus(state.flags);
}

CGump* GetPlayerHoverGump() { return g_player != nullptr ? g_player->hoverGump : nullptr; }

void ClearPlayerHoverTarget() {
    if (g_player == nullptr) return;
    if (g_player->hoverSerial != 0) {
        // The object may be gone by now; the target is cleared all the same.
        if (CItem* object = FindObjBySerial(g_player->hoverSerial)) object->Invalidate();
    }
    g_player->hoverGump = nullptr;
    g_player->hoverSerial = 0;
}

bool IsPlayerInWarMode() { return g_player != nullptr && g_player->warMode != 0; }

bool IsPlayerFollowing(uint32_t serial) {
    // The flag is needed besides the serial: a cleared state holds serial 0, which would otherwise
    // match a query for 0.
    return g_player != nullptr && g_player->followState[CPlayer::kFollowFlag] != 0 &&
           static_cast<uint32_t>(g_player->followState[CPlayer::kFollowedSerial]) == serial;
}

void StopFollowing(uint32_t serial) {
    if (!IsPlayerFollowing(serial)) return;
    // Only the flag and the serial are cleared; the follow offsets keep their last values.
    g_player->followState[CPlayer::kFollowFlag] = 0;
    g_player->followState[CPlayer::kFollowedSerial] = 0;
}
