// Rules of the custom house: after world entry a house (the sample install's multi) stands four tiles east
// of the player and the shard names its design revision (0xBF 0x1D). A client without that revision in its
// design cache asks for the design (0xBF 0x1E) and gets it as planes (0xD8 encoding 3): a plank floor on
// the first level and stone walls along its north and west edges, with the acknowledge flag set; the
// client's acknowledgement (0xD7 command 15) is logged as "design acknowledged". After world entry the shard also sends a transfer log of two items (0xDB), which the
// client appends to its "translog.txt", and the trader's overview-map label (0xE5 kind 6).
#include <string>
#include <vector>

#include "asset_system_data.h"
#include "client_link.h"
#include "general_info_rule.h"
#include "house_data.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "support/house_packet_bytes.h"
#include "support/packet_bytes.h"
#include "support/status_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "house";

constexpr uint32_t kHouseSerial = 0x40000C00;
constexpr uint32_t kRevision = 1;
constexpr uint8_t kMultiKind = 2;
constexpr uint16_t kHouseX = SampleData::kStartX + 4;
constexpr uint16_t kHouseY = SampleData::kStartY;
constexpr uint16_t kHouseRevisionSub = 0x1D;
constexpr uint16_t kDesignRequestSub = 0x1E;
constexpr uint16_t kAcknowledgeCommand = 15;
constexpr uint8_t kPlanesEncoding = 3;
constexpr uint8_t kFloorPlane = 1;      // entries without z, on the level of the plane's index
constexpr uint8_t kPositionedPlane = 0;  // entries with their own z
constexpr uint8_t kFirstLevel = 1;      // z 7
constexpr int8_t kFirstLevelZ = 7;
constexpr uint32_t kTransferId = 4711;
constexpr uint16_t kLabelKind = 6;

TestSupport::Bytes DesignPacket() {
    // The floor covers the foundation's 3 x 3 tiles; the walls stand on its north and west edges.
    TestSupport::Bytes floor;
    for (int8_t y = -1; y <= 1; ++y) {
        for (int8_t x = -1; x <= 1; ++x) {
            TestSupport::Put16(floor, SampleData::kHouseFloorGraphic);
            floor.push_back(static_cast<uint8_t>(x));
            floor.push_back(static_cast<uint8_t>(y));
        }
    }
    TestSupport::Bytes walls;
    for (int8_t x = -1; x <= 1; ++x) TestSupport::PutDesignEntry(walls, SampleData::kHouseWallGraphic, x, -1, kFirstLevelZ);
    for (int8_t y = 0; y <= 1; ++y) TestSupport::PutDesignEntry(walls, SampleData::kHouseWallGraphic, -1, y, kFirstLevelZ);
    const uint16_t count = static_cast<uint16_t>(floor.size() / 4 + walls.size() / 5);
    return TestSupport::HouseDesignPacket(
        kPlanesEncoding, 1, kHouseSerial, kRevision, count,
        TestSupport::DesignPlanesData({TestSupport::DesignPlane(kFloorPlane, kFirstLevel, floor),
                                       TestSupport::DesignPlane(kPositionedPlane, 0, walls)}));
}

void RaiseHouse(RuleContext& context) {
    TestSupport::WorldObjectFields multi;
    multi.kind = kMultiKind;
    multi.serial = kHouseSerial;
    multi.graphic = static_cast<uint16_t>(SampleData::kSampleMulti);
    multi.x = kHouseX;
    multi.y = kHouseY;
    context.link.Send(TestSupport::WorldObjectPacket(multi));
    TestSupport::Bytes revision;
    TestSupport::Put32(revision, kHouseSerial);
    TestSupport::Put32(revision, kRevision);
    context.link.Send(TestSupport::GeneralInfoPacket(kHouseRevisionSub, revision));
}

void SendTransferLogAndLabel(RuleContext& context) {
    context.link.Send(TestSupport::TransferLogPacket(
        kTransferId, {{0x40000C01, {{SampleData::kClilocTransferMoved, u"a bag"}}, false},
                      {0x40000C02, {{0, u""}}, true}}));
    TestSupport::Bytes label{0xE5, 0, 0};
    TestSupport::Put32(label, kTraderSerial);
    TestSupport::Put16(label, SampleData::kStartX + 2);
    TestSupport::Put16(label, SampleData::kStartY + 2);
    label.push_back(0);
    label.push_back(0);
    TestSupport::Put16(label, kLabelKind);
    TestSupport::Put16(label, 0);
    TestSupport::Put32(label, SampleData::kClilocTraderLabel);
    for (char16_t unit : std::u16string(u"Orla")) {
        label.push_back(static_cast<uint8_t>(unit));
        label.push_back(static_cast<uint8_t>(unit >> 8));
    }
    context.link.Send(TestSupport::Close(label));
}

// 0xBF 0x1E: the design of a house.
void AnswerDesignRequest(RuleContext& context, PacketView packet) {
    PacketReader reader(packet);
    reader.U16();
    const uint32_t serial = reader.U32();
    if (!reader.Ok()) return;
    if (serial != kHouseSerial) {
        context.link.Log("a design asked for serial " + std::to_string(serial) + ", which is no house");
        return;
    }
    context.link.Log("design sent");
    context.link.Send(DesignPacket());
}

// 0xD7 command 15: the client has applied a design.
void LogDesignAcknowledged(RuleContext& context, PacketView) { context.link.Log("design acknowledged"); }

}  // namespace

void AddHouseRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, RaiseHouse);
    rules.AfterWorldEntry(kTopic, SendTransferLogAndLabel);
    OnGeneralInfo(rules, kDesignRequestSub, kTopic, AnswerDesignRequest);
    OnEncodedCommand(rules, kAcknowledgeCommand, kTopic, LogDesignAcknowledged);
}

}  // namespace TestShard
