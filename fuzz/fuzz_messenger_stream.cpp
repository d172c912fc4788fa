// Fuzz target: the messenger link's received stream in chunks of any size, cut into messages and handled
// by the protocol, with the GM chat window and the mailbox opening and closing between chunks, and the
// commands the handling sends queued on the link. After every step: the receive buffer holds no more than
// its size and no complete message, the send buffer no more than its size, and the mail list state is one
// of its four values. A buffer filled without a message end is dropped, as the poll drops the link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "net/game_connection.h"
#include "net/messenger_boundary.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"

namespace {

bool g_gmChatOpen = false;
bool g_mailboxOpen = false;
int32_t g_storedIndex = -1;

void StandIn() {
    MessengerBoundary& up = GetMessengerBoundary();
    up.gmChatBounds.StandIn([](int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
        *x = 10;
        *y = 20;
        *w = 300;
        *h = 200;
        return g_gmChatOpen;
    });
    up.closeGMChat.StandIn([] { g_gmChatOpen = false; });
    up.isMailboxOpen.StandIn([] { return g_mailboxOpen; });
    up.storeMailBody.StandIn([](const char16_t* text) {
        if (text == nullptr) std::abort();
        return g_storedIndex;
    });
    up.countUnreadMail.StandIn([] { return g_storedIndex & 3; });
}

/// A 16-bit NUL at a unit boundary: a message end that the cutting missed.
bool HoldsCompleteMessage(const CGMSSock& link) {
    const std::span<const uint8_t> bytes = link.ReceivedBytes();
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == 0 && bytes[i + 1] == 0) return true;
    return false;
}

void Check(const CGMSSock& link) {
    if (link.ReceiveLength() > CGMSSock::kReceiveBufferSize) std::abort();
    if (link.SendLength() > CGMSSock::kSendBufferSize) std::abort();
    if (MessengerState < 0 || MessengerState > 3) std::abort();
    if (HoldsCompleteMessage(link)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-messenger-stream");
    // Each run makes link objects; none needs the host's own address looked up.
    SetLocalIPv4AddressOverride(0x7F000001u);
    StandIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    ResetMessengerProtocol();
    // One link object for every run; closing it empties both buffers.
    CreateMessengerConnection();
    GetMessengerLink()->Close();
    g_gmChatOpen = false;
    g_mailboxOpen = false;
    g_storedIndex = -1;
    while (in.More()) {
        const uint8_t step = in.U8();
        switch (step % 4) {
            case 0:  // the windows open and close
                g_gmChatOpen = (step & 0x10) != 0;
                g_mailboxOpen = (step & 0x20) != 0;
                g_storedIndex = (step & 0x40) != 0 ? in.U8() : -1;
                break;
            case 1: {  // a big read: repeated bytes without an end, as a flood would bring
                const std::vector<uint8_t> pattern = in.Take(1 + in.U8() % 4);
                std::vector<uint8_t> chunk;
                const size_t length = static_cast<size_t>(in.U16()) * 16;
                if (!pattern.empty()) {
                    chunk.resize(length);
                    for (size_t i = 0; i < length; ++i)
                        chunk[i] = pattern[i % pattern.size()];
                }
                GetMessengerLink()->TakeReceived(chunk);
                break;
            }
            default: {  // a read of the next bytes of the input
                const uint8_t length = in.U8();
                GetMessengerLink()->TakeReceived(in.Take(length));
                break;
            }
        }
        const CGMSSock& link = *GetMessengerLink();
        GetMessengerLink()->SplitMessages();
        Check(link);
        // The poll drops a link whose buffer filled without a message end; the commands the handling sent
        // would go out on the next poll. Either way a fresh link goes on.
        if (link.ReceiveLength() == CGMSSock::kReceiveBufferSize ||
            link.SendLength() > CGMSSock::kSendBufferSize / 2)
            GetMessengerLink()->Close();
    }
    return 0;
}
