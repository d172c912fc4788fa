// Rules of the scene items' property lists and the trader's context menu. After world entry the shard
// announces a revision (0xDC) of each movable thing of the scene; the client's requests for the lists
// (0xD6 with many serials, or 0xBF 0x10 one at a time) are answered with a two-entry list: the thing's name
// and its weight. Asking for the trader's context menu (0xBF 0x13) brings three entries: "Buy", "Sell"
// and "Train Lumberjacking" (in the full view only); a choice (0xBF 0x15) is logged, and "Buy" or "Sell"
// opens the trader's shop (the shop topic).
#include <string>
#include <vector>

#include "client_link.h"
#include "context_menu_data.h"
#include "general_info_rule.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/property_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "properties";
constexpr uint32_t kItemBit = 0x40000000;
constexpr uint32_t kRevision = 1;
constexpr uint16_t kPropertyRequest = 0x10;
constexpr uint16_t kContextMenuRequest = 0x13;
constexpr uint16_t kContextMenuChoice = 0x15;
constexpr uint16_t kBuyEntry = 1;
constexpr uint16_t kSellEntry = 2;

/// The movable things of the scene whose lists the shard announces.
constexpr uint32_t kAnnounced[] = {kItemBit | 0x601, kItemBit | 0x500, kItemBit | 0x501, kItemBit | 0x502,
                                   kItemBit | 0x503, kItemBit | 0x110, kItemBit | 0x111, kItemBit | 0x112,
                                   kItemBit | 0x113, kItemBit | 0x800, kItemBit | 0x801};

std::u16string Units(const std::string& text) { return std::u16string(text.begin(), text.end()); }

/// A name for a graphic of the scene.
std::string NameOf(uint16_t graphic) {
    switch (graphic) {
        case 0x0EED: return "gold coins";
        case 0x0E75: return "a bag";
        case 0x0E79: return "a pouch";
        case 0x0FA6: return "a crate";
        case 0x0012: return "stones";
        case 0x0003: return "a block of wood";
        default: return "a thing";
    }
}

void SendList(ClientLink& link, uint32_t serial) {
    SceneItemLook look;
    if (!FindSceneItem(link, serial, look)) {
        link.Log("a property list asked for serial " + std::to_string(serial) + ", which the scene lacks");
        return;
    }
    const std::u16string weight = Units(std::to_string(1 + look.amount / 10));
    link.Send(TestSupport::PropertyListPacket(
        serial, kRevision,
        {{SampleData::kPropertyName, Units(NameOf(look.graphic))}, {SampleData::kPropertyWeight, weight}}));
}

void AnnounceRevisions(RuleContext& context) {
    for (uint32_t serial : kAnnounced) context.link.Send(TestSupport::PropertyRevisionPacket(serial, kRevision));
}

// 0xD6: the serials whose lists the client wants.
void AnswerListRequest(RuleContext& context, PacketView packet) {
    PacketReader reader(packet);
    while (reader.Remaining() >= 4) SendList(context.link, reader.U32());
}

// 0xBF 0x10: one serial.
void AnswerOneRequest(RuleContext& context, PacketView packet) {
    PacketReader reader(packet);
    reader.U16();
    const uint32_t serial = reader.U32();
    if (reader.Ok()) SendList(context.link, serial);
}

// 0xBF 0x13: the trader's menu; other objects have none.
void AnswerContextMenu(RuleContext& context, PacketView packet) {
    PacketReader reader(packet);
    reader.U16();
    const uint32_t serial = reader.U32();
    if (!reader.Ok()) return;
    if (serial != kTraderSerial) {
        context.link.Log("a context menu asked for serial " + std::to_string(serial) + ": none");
        return;
    }
    context.link.Send(TestSupport::ContextMenuPacket(serial, {{1, SampleData::kContextBuyIndex, 0x00, 0},
                                                              {2, SampleData::kContextSellIndex, 0x00, 0},
                                                              {3, SampleData::kContextTrainIndex, 0x02, 0}}));
}

// 0xBF 0x15: the choice.
void LogChoice(RuleContext& context, PacketView packet) {
    PacketReader reader(packet);
    reader.U16();
    const uint32_t serial = reader.U32();
    const uint16_t tag = reader.U16();
    if (!reader.Ok()) return;
    context.link.Log("context menu choice: serial " + std::to_string(serial) + ", entry " + std::to_string(tag));
    // The trader's "Buy" and "Sell" open her shop.
    if (serial == kTraderSerial && (tag == kBuyEntry || tag == kSellEntry)) OpenTraderShop(context, tag == kSellEntry);
}

}  // namespace

void AddPropertyRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, AnnounceRevisions);
    rules.OnPacket(0xD6, kTopic, AnswerListRequest);
    OnGeneralInfo(rules, kPropertyRequest, kTopic, AnswerOneRequest);
    OnGeneralInfo(rules, kContextMenuRequest, kTopic, AnswerContextMenu);
    OnGeneralInfo(rules, kContextMenuChoice, kTopic, LogChoice);
}

}  // namespace TestShard
