// Rules of secure trade with the shard's trader. An item the client drops on the trader opens a trade:
// a trade container for each side (0x25 into the player and into the trader), the trade itself (0x6F action
// 0 with the trader's name), the dropped item in the player's trade container, the trader's pouch in its
// own, the player's balances and the trader's offer. Then the shard plays the trader's part of 0x6F: the
// player's accept is answered with the trader's own, and with both accepted the trade completes as a
// server completes it - each side's items go into the other's backpack (0x25), the trade closes (0x6F
// action 1) and the trade containers go (0x1D); an offer is noted, and a cancel closes the trade and gives
// the item back.
#include <map>
#include <string>

#include "client_link.h"
#include "rule_book.h"
#include "support/packet_bytes.h"
#include "support/trade_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "trade";

constexpr const char* kTraderName = "Orla";
// The trade containers (backpack graphics, a container in the sample tile data) and where they lie.
constexpr uint32_t kPlayerTradeContainer = 0x40000F00;
constexpr uint32_t kTraderTradeContainer = 0x40000F01;
constexpr uint16_t kTradeContainerGraphic = 0x0E75;
// The backpacks in the world topic's scene: the player's (a cancelled trade gives the item back into it)
// and the trader's.
constexpr uint32_t kPlayerBackpack = 0x40000104;
constexpr uint32_t kTraderBackpack = 0x40000204;
// Where the items land in the backpacks at the end of a trade.
constexpr uint16_t kTradedX = 60;
constexpr uint16_t kTradedY = 60;
// The player's balances and the trader's standing offer: amounts that show their digit grouping.
constexpr uint32_t kGoldBalance = 12500;
constexpr uint32_t kPlatinumBalance = 12;
constexpr uint32_t kTraderGold = 25000;
constexpr uint32_t kTraderPlatinum = 3;

constexpr uint8_t kOpen = 0;
constexpr uint8_t kClose = 1;
constexpr uint8_t kAccept = 2;
constexpr uint8_t kOffer = 3;
constexpr uint8_t kBalances = 4;

// An item the shard does not know shows in the trade as a coin.
constexpr uint16_t kCoins = 0x0EED;

/// A trade in progress on a link.
struct Trade {
    uint32_t item = 0;
    uint16_t graphic = kCoins;
    uint16_t amount = 1;
};
// By link number; the shard answers its links one at a time.
std::map<int, Trade> g_trades;

SceneItemLook Describe(const ClientLink& link, uint32_t serial) {
    SceneItemLook look;
    if (!FindSceneItem(link, serial, look)) look = {kCoins, 0, 1};
    return look;
}

TestSupport::ContentFields Content(uint32_t serial, uint16_t graphic, uint16_t amount, uint16_t x, uint16_t y,
                                   uint32_t container) {
    TestSupport::ContentFields f;
    f.serial = serial;
    f.graphic = graphic;
    f.amount = amount;
    f.x = x;
    f.y = y;
    f.container = container;
    return f;
}

/// Ends the link's trade: the window closes (the client lets go of both containers) and the item goes back.
void EndTrade(ClientLink& link, const std::string& why) {
    const auto found = g_trades.find(link.Number());
    if (found == g_trades.end()) return;
    const Trade trade = found->second;
    g_trades.erase(found);
    link.Send(TestSupport::SecureTradePacket(kClose, kPlayerTradeContainer, 0, 0));
    link.Send(TestSupport::ItemIntoContainerPacket(
        Content(trade.item, trade.graphic, trade.amount, 60, 60, kPlayerBackpack)));
    link.Log("trade closed (" + why + "); item " + std::to_string(trade.item) + " back in the backpack");
}

/// Both sides accepted: the items change hands, the trade closes and its containers go.
void CompleteTrade(ClientLink& link) {
    const auto found = g_trades.find(link.Number());
    if (found == g_trades.end()) return;
    const Trade trade = found->second;
    g_trades.erase(found);
    const SceneItemLook offer = Describe(link, kTraderOfferSerial);
    link.Send(TestSupport::ItemIntoContainerPacket(
        Content(trade.item, trade.graphic, trade.amount, kTradedX, kTradedY, kTraderBackpack)));
    TestSupport::ContentFields pouch =
        Content(kTraderOfferSerial, offer.graphic, offer.amount, kTradedX, kTradedY, kPlayerBackpack);
    pouch.hue = offer.hue;
    link.Send(TestSupport::ItemIntoContainerPacket(pouch));
    link.Send(TestSupport::SecureTradePacket(kClose, kPlayerTradeContainer, 0, 0));
    for (uint32_t container : {kPlayerTradeContainer, kTraderTradeContainer}) {
        TestSupport::Bytes remove = {0x1D};
        TestSupport::Put32(remove, container);
        link.Send(remove);
    }
    link.Log("trade completed: item " + std::to_string(trade.item) + " to the trader, the trader's pouch " +
             std::to_string(kTraderOfferSerial) + " into the player's backpack");
}

// 0x6F from the client: the trader's answers.
void AnswerTrade(RuleContext& context, PacketView packet) {
    ClientLink& link = context.link;
    const std::optional<TestSupport::TradeRequest> request =
        TestSupport::ReadTradeRequest(packet.data, packet.size);
    if (!request) {
        link.Log("a trade request that does not read: ignored");
        return;
    }
    if (g_trades.count(link.Number()) == 0 || request->container != kPlayerTradeContainer) {
        link.Log("a trade request for no open trade: ignored");
        return;
    }
    switch (request->action) {
        case kClose:
            EndTrade(link, "the player cancelled");
            break;
        case kAccept:
            // The trader agrees with whatever the player decides; both accepting completes the trade.
            link.Send(TestSupport::SecureTradePacket(kAccept, kPlayerTradeContainer, request->first,
                                                     request->first != 0 ? 1 : 0));
            link.Log(request->first != 0 ? "the player accepts; so does the trader"
                                         : "the player withdraws; so does the trader");
            if (request->first != 0) CompleteTrade(link);
            break;
        case kOffer:
            link.Log("the player offers " + std::to_string(request->first) + " gold and " +
                     std::to_string(request->second) + " platinum");
            break;
        default:
            link.Log("a trade request with action " + std::to_string(request->action) + ": ignored");
            break;
    }
}

}  // namespace

bool StartTradeOnDrop(RuleContext& context, uint32_t itemSerial) {
    ClientLink& link = context.link;
    const uint32_t player = link.State().playerSerial;
    if (!link.State().inWorld || g_trades.count(link.Number()) != 0) return false;
    const SceneItemLook item = Describe(link, itemSerial);
    const SceneItemLook offer = Describe(link, kTraderOfferSerial);
    g_trades[link.Number()] = {itemSerial, item.graphic, item.amount};

    link.Send(TestSupport::ItemIntoContainerPacket(
        Content(kPlayerTradeContainer, kTradeContainerGraphic, 1, 0, 0, player)));
    link.Send(TestSupport::ItemIntoContainerPacket(
        Content(kTraderTradeContainer, kTradeContainerGraphic, 1, 0, 0, kTraderSerial)));
    link.Send(TestSupport::SecureTradePacket(kOpen, kTraderSerial, kPlayerTradeContainer,
                                             kTraderTradeContainer, std::string(kTraderName)));
    link.Send(TestSupport::ItemIntoContainerPacket(
        Content(itemSerial, item.graphic, item.amount, 40, 20, kPlayerTradeContainer)));
    TestSupport::ContentFields pouch = Content(kTraderOfferSerial, offer.graphic, offer.amount, 40, 20,
                                               kTraderTradeContainer);
    pouch.hue = offer.hue;
    link.Send(TestSupport::ItemIntoContainerPacket(pouch));
    link.Send(
        TestSupport::SecureTradePacket(kBalances, kPlayerTradeContainer, kGoldBalance, kPlatinumBalance));
    link.Send(TestSupport::SecureTradePacket(kOffer, kPlayerTradeContainer, kTraderGold, kTraderPlatinum));
    link.Log("trade opened with the trader for item " + std::to_string(itemSerial));
    return true;
}

void AddTradeRules(RuleBook& rules) { rules.OnPacket(0x6F, kTopic, AnswerTrade); }

}  // namespace TestShard
