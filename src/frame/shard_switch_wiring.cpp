// The claims of the shard switch: what the net core asks of the world, the speech line and the connection
// menu when a staff member moves between shard connections.
#include <cstring>

#include "chat/connection_menu.h"
#include "frame/boundary_wiring.h"
#include "net/net_boundary.h"
#include "render/text/narrow_speech.h"
#include "world/player.h"
#include "world/world_objects.h"

namespace {

void SayLine(const char* text) {
    if (text != nullptr) SayNarrowText(text, static_cast<int32_t>(std::strlen(text)), 0);
}

}  // namespace

void WireShardSwitch() {
    NetBoundary& net = GetNetBoundary();
    net.readPlayerState.Claim(ReadPlayerShardState, "world/player");
    net.applyPlayerState.Claim(ApplyPlayerShardState, "world/player");
    net.clearWorldButPlayer.Claim(ClearWorldButPlayer, "world/world_objects");
    net.sayText.Claim(SayLine, "render/text/narrow_speech");
    net.showConnectionMenu.Claim(ShowConnectionMenu, "chat/connection_menu");
}
