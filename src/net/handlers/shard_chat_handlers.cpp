// The received shard chat stanza packet.
#include "net/handlers/shard_chat_handlers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "net/chat_stanza_packet.h"
#include "net/packet_reader.h"
#include "server_windows/shard_chat_stanzas.h"

// Passes the stanza on as a view over the taken bytes instead of a copy, measured with strnlen so
// that text without a NUL ends where those bytes do, while a lone kind byte gives an empty text.
void HandleShardChatPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t kind = in.U8();
    if (!in.Ok()) return;
    const uint32_t available = std::min(in.Remaining(), kStanzaTextLimit);
    const std::span<const uint8_t> bytes = in.Take(available);
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    const size_t length = bytes.empty() ? 0 : strnlen(text, bytes.size());
    HandleShardChatStanza(kind, std::string_view(text != nullptr ? text : "", length));
}
