// The shard chat windows' claims: art 1596 for the gump framework, and the chat settings the received
// stanzas read.
#include "chat/chat_options.h"
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "gumps/gump_boundary.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/shard_chat_gump.h"

namespace {

constexpr const char* kShardChatWindow = "server_windows/shard_chat_gump";
constexpr const char* kChatOptions = "chat/chat_options";

int32_t NameColour() { return ChatColorName; }
int32_t TextColour() { return ChatColorText; }

}  // namespace

void WireShardChat() {
    GetGumpBoundary().openShardChat.Claim(OpenShardChatWindow, kShardChatWindow);
    GetGumpBoundary().minimizeShardChat.Claim(ShardChatMinimizeWithPanel, kShardChatWindow);
    ServerWindowBoundary& windows = GetServerWindowBoundary();
    windows.shardChatNameColour.Claim(NameColour, kChatOptions);
    windows.shardChatTextColour.Claim(TextColour, kChatOptions);
    windows.obscenityFilterOn.Claim(IsObscenityFilterOn, "frame/client_config");
}
