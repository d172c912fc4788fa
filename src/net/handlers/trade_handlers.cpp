// The secure trade packet's handler.
#include "net/handlers/trade_handlers.h"

#include <string>

#include "gumps/gump.h"
#include "net/packet_reader.h"
#include "net/trade_request.h"
#include "net/word_lists.h"
#include "net/world_requests.h"
#include "server_windows/trade_gump.h"
#include "world/mobile.h"
#include "world/object_lists.h"

namespace {

constexpr uint32_t kNameBytes = 30;

enum : uint8_t { kOpen = 0, kClose = 1, kAcceptStates = 2, kPartnerOffer = 3, kBalances = 4 };

/// The open window of the trade with these two containers, or null.
CTradeGump* FindSameTrade(uint32_t myContainer, uint32_t theirContainer) {
    CTradeGump* window = FindTradeGumpForContainer(myContainer);
    if (window == nullptr || window->MyContainerSerial() != myContainer ||
        window->TheirContainerSerial() != theirContainer) {
        return nullptr;
    }
    return window;
}

void OpenTrade(uint32_t partnerSerial, uint32_t myContainer, uint32_t theirContainer, bool named,
               const std::string& name) {
    // A repeated opening of a trade that is on screen raises its window rather than stacking another.
    if (CTradeGump* open = FindSameTrade(myContainer, theirContainer)) {
        open->BringToFront(false);
        return;
    }
    CItem* partner = FindObjBySerial(partnerSerial);
    if (partner == nullptr || !partner->IsMobile()) return;
    // An ignored player's trade is cancelled before anything shows.
    if (IsSerialInIgnoreList(partnerSerial)) {
        PacketBuffer<32> cancel;
        BuildTradePacket(cancel, TradeAction::Cancel, myContainer, 0, 0);
        SendPacket(cancel);
        return;
    }
    auto* window = new CTradeGump(static_cast<CMobile*>(partner), myContainer, theirContainer, name.c_str());
    CGump::Attach(window, nullptr);
    // Without a name the window shows the one the server gives for the mobile when asked.
    if (!named) {
        PacketBuffer<16> request;
        BuildNameRequestPacket(request, partnerSerial);
        SendPacket(request);
    }
}

}  // namespace

void HandleSecureTrade(PacketView packet) {
    PacketReader in(packet);
    const uint8_t action = in.U8();
    const uint32_t first = in.U32();
    const uint32_t second = in.U32();
    const uint32_t third = in.U32();
    const bool named = in.U8() != 0;
    const std::string name(named ? in.FixedText(kNameBytes) : std::string_view());
    if (!in.Ok()) return;

    if (action == kOpen) {
        OpenTrade(first, second, third, named, name);
        return;
    }
    CTradeGump* window = FindTradeGumpForContainer(first);
    if (window == nullptr) return;
    switch (action) {
        case kClose:
            delete window;
            break;
        case kAcceptStates:
            window->ShowAcceptStates(second != 0, third != 0);
            break;
        case kPartnerOffer:
            window->ShowPartnerOffer(second, third);
            break;
        case kBalances:
            window->ShowBalances(second, third);
            break;
        default:
            break;
    }
}
