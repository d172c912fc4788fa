// The help request.
#include "chat/help_requests.h"

#include <array>

#include "net/packet_codec.h"
#include "net/window_requests.h"

// The 258-byte buffer lives in this stack frame, so the packet is built and sent before returning.
void SendHelpRequest() {
    std::array<uint8_t, 258> storage{};
    OutPacket packet(storage.data(), static_cast<uint32_t>(storage.size()));
    BuildHelpQueueRequestPacket(packet, 0, "");
    SendPacket(packet);
}
