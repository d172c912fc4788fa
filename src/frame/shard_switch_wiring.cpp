// The claims of the shard switch: what the net core asks of the world, the speech line and the connection
// menu when a staff member moves between shard connections.
#include <cstring>

#include "chat/connection_menu.h"
#include "frame/boundary_wiring.h"
#include "gumps/effect_queue.h"
#include "net/net_boundary.h"
#include "render/text/narrow_speech.h"
#include "world/player.h"
#include "world/world_objects.h"

namespace {

void SayLine(const char* text) {
    if (text != nullptr) SayNarrowText(text, static_cast<int32_t>(std::strlen(text)), 0);
}

/// The left shard's world goes, all but the player. Its effect sequences go first: their records name that
/// shard's serials, and each effect that the clearing ends would start the next record.
void ClearShardWorld() {
    ResetEffectQueue();
    ClearWorldButPlayer();
}

}  // namespace

void WireShardSwitch() {
    NetBoundary& net = GetNetBoundary();
    net.readPlayerState.Claim(ReadPlayerShardState, "world/player");
    net.applyPlayerState.Claim(ApplyPlayerShardState, "world/player");
    net.clearWorldButPlayer.Claim(ClearShardWorld, "frame/shard_switch_wiring");
    net.sayText.Claim(SayLine, "render/text/narrow_speech");
    net.showConnectionMenu.Claim(ShowConnectionMenu, "chat/connection_menu");
}
