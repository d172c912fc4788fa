// Rules of buying from and selling to the shard's trader. After world entry the trader wears two stock
// containers (graphic 11000, 0x2E at layers 26 and 27). The words "buy" and "sell", or the trader's menu
// entries "Buy" and "Sell" (handed on by the property topic), open her shop: for buying the stock (0x3C into
// each container, their prices and names in 0x74, then 0x24 with art 48 on the trader); for selling the
// things of the player's backpack she takes (0x9E). A buy bill (0x3B) the player can pay puts the goods into
// the backpack (0x25), lowers the gold (the status topic keeps it and sends 0x11 again) and is answered with
// flag 0, which closes the shop; a bill too dear is answered with the trader's words over her (0xAE) and
// flag 1, and the shop stays open for changes. A sell bill (0x9F) raises the gold by what the lines are worth and closes the shop.
#include <map>
#include <string>
#include <vector>

#include "client_link.h"
#include "rule_book.h"
#include "shop_window_data.h"
#include "support/packet_bytes.h"
#include "support/shop_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "shop";

constexpr uint32_t kStockContainer = 0x40000D00;
constexpr uint32_t kResaleContainer = 0x40000D01;
constexpr uint8_t kStockLayer = 26;
constexpr uint8_t kResaleLayer = 27;
constexpr uint16_t kShopArt = 48;
constexpr uint32_t kPlayerBackpack = 0x40000104;
/// The serials the bought goods take in the backpack, one new one per line of a bill.
constexpr uint32_t kFirstBoughtSerial = 0x40000E80;

/// One thing the trader sells.
struct Ware {
    uint32_t serial;
    uint16_t graphic;
    uint16_t amount;
    uint32_t price;
    const char* name;
    uint8_t layer;
};
constexpr Ware kWares[] = {
    {0x40000D10, SampleData::kShopDaggerGraphic, 30, 12, "a dagger", kStockLayer},
    {0x40000D11, SampleData::kShopBreadGraphic, 20, 3, "a loaf of bread", kStockLayer},
    {0x40000D12, SampleData::kShopLanternGraphic, 5, 45, "a lantern", kStockLayer},
    {0x40000D20, SampleData::kShopShieldGraphic, 1, 320, "an old shield", kResaleLayer},
};

/// What the trader pays for the things of the player's backpack (the container topic's serials).
struct Offer {
    uint32_t serial;
    uint16_t graphic;
    uint16_t amount;
    uint16_t price;
    const char* name;
};
constexpr Offer kOffers[] = {
    {0x40000110, 0x0012, 5, 4, "stones"},
    {0x40000113, 0x0E79, 1, 15, "a pouch"},
};

/// What the trader says to a bill the player's gold does not cover.
constexpr const char16_t* kTooDear = u"You cannot afford all that.";

// The next serial of bought goods, by link number.
std::map<int, uint32_t> g_nextBought;

const Ware* FindWare(uint32_t serial) {
    for (const Ware& ware : kWares)
        if (ware.serial == serial) return &ware;
    return nullptr;
}

void DressTrader(RuleContext& context) {
    g_nextBought[context.link.Number()] = kFirstBoughtSerial;
    SendTraderStockContainers(context.link);
}

/// The stock of a container and its prices, in the order the client keeps its contents (by x).
void SendStock(ClientLink& link, uint32_t container, uint8_t layer) {
    std::vector<TestSupport::ContentFields> contents;
    std::vector<TestSupport::PriceFields> prices;
    uint16_t x = 0;
    for (const Ware& ware : kWares) {
        if (ware.layer != layer) continue;
        contents.push_back({ware.serial, ware.graphic, 0, ware.amount, x, 0, container, 0});
        prices.push_back({ware.price, ware.name});
        ++x;
    }
    link.Send(TestSupport::ContainerContentsPacket(contents));
    link.Send(TestSupport::VendorPricesPacket(container, prices));
}

void OpenBuy(RuleContext& context) {
    ClientLink& link = context.link;
    SendStock(link, kStockContainer, kStockLayer);
    SendStock(link, kResaleContainer, kResaleLayer);
    link.Send(TestSupport::OpenGumpPacket(kTraderSerial, kShopArt));
    link.Log("shop: the buy window opened");
}

void OpenSell(RuleContext& context) {
    std::vector<TestSupport::SellFields> lines;
    for (const Offer& offer : kOffers)
        lines.push_back({offer.serial, offer.graphic, 0, offer.amount, offer.price, offer.name, std::nullopt});
    context.link.Send(TestSupport::SellListPacket(kTraderSerial, lines));
    context.link.Log("shop: the sell list sent");
}

// 0x3B: the player's bill.
void AnswerBuy(RuleContext& context, PacketView packet) {
    ClientLink& link = context.link;
    const TestSupport::BillRequest bill =
        TestSupport::ReadBuyBill(TestSupport::Bytes(packet.data, packet.data + packet.size));
    if (!bill.ok || bill.vendor != kTraderSerial) {
        link.Log("shop: a bill the shard cannot read");
        return;
    }
    uint64_t cost = 0;
    for (const TestSupport::BillRequestLine& line : bill.lines)
        if (const Ware* ware = FindWare(line.item)) cost += uint64_t{ware->price} * line.quantity;
    if (cost > PlayerGold(context)) {
        link.Log("shop: a bill of " + std::to_string(cost) + " gold is too dear");
        // The answer only reopens the bill; her words tell the player why.
        SayOverTrader(context, kTooDear);
        link.Send(TestSupport::BuyAnswerPacket(kTraderSerial, 1));
        return;
    }
    // The goods into the backpack, side by side.
    uint16_t x = 50;
    for (const TestSupport::BillRequestLine& line : bill.lines) {
        const Ware* ware = FindWare(line.item);
        if (ware == nullptr) continue;
        const uint32_t serial = g_nextBought[link.Number()]++;
        link.Send(TestSupport::ItemIntoContainerPacket({serial, ware->graphic, 0, line.quantity, x, 100,
                                                        kPlayerBackpack, 0}));
        x = static_cast<uint16_t>(x + 20);
    }
    ChangePlayerGold(context, -static_cast<int64_t>(cost));
    link.Send(TestSupport::BuyAnswerPacket(kTraderSerial, 0));
    link.Log("shop: bought " + std::to_string(bill.lines.size()) + " lines for " + std::to_string(cost) + " gold");
}

// 0x9F: the player's sale.
void AnswerSell(RuleContext& context, PacketView packet) {
    ClientLink& link = context.link;
    const TestSupport::BillRequest bill =
        TestSupport::ReadSellBill(TestSupport::Bytes(packet.data, packet.data + packet.size));
    if (!bill.ok || bill.vendor != kTraderSerial) {
        link.Log("shop: a sale the shard cannot read");
        return;
    }
    uint64_t worth = 0;
    for (const TestSupport::BillRequestLine& line : bill.lines)
        for (const Offer& offer : kOffers)
            if (offer.serial == line.item) worth += uint64_t{offer.price} * line.quantity;
    ChangePlayerGold(context, static_cast<int64_t>(worth));
    link.Send(TestSupport::BuyAnswerPacket(kTraderSerial, 0));
    link.Log("shop: sold " + std::to_string(bill.lines.size()) + " lines for " + std::to_string(worth) + " gold");
}

}  // namespace

void SendTraderStockContainers(ClientLink& link) {
    link.Send(TestSupport::WornItemPacket(kStockContainer, SampleData::kShopStockGraphic, 0, kStockLayer,
                                          kTraderSerial, 0));
    link.Send(TestSupport::WornItemPacket(kResaleContainer, SampleData::kShopStockGraphic, 0, kResaleLayer,
                                          kTraderSerial, 0));
}

void OpenTraderShop(RuleContext& context, bool sell) {
    if (sell)
        OpenSell(context);
    else
        OpenBuy(context);
}

void AddShopRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, DressTrader);
    rules.OnPacket(0x3B, kTopic, AnswerBuy);
    rules.OnPacket(0x9F, kTopic, AnswerSell);
    RegisterSpokenWord("buy", [](RuleContext& context, const std::string&) { OpenBuy(context); });
    RegisterSpokenWord("sell", [](RuleContext& context, const std::string&) { OpenSell(context); });
}

}  // namespace TestShard
