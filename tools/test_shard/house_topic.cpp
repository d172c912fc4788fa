// Rules of the custom house: after world entry a house (the sample install's 8 x 8 foundation) stands
// eight tiles east of the player and the shard names its design revision (0xBF 0x1D). A client without that
// revision in its design cache asks for the design (0xBF 0x1E) and gets it as planes (0xD8 encoding 3): a
// plank floor on the first level, stone walls along its north and west edges and a stray floor tile on the
// foundation's north row (which the designer shows as illegal), with the acknowledge flag set; the
// client's acknowledgement (0xD7 command 15) is logged as "design acknowledged". Spoken words run the
// designer: "customize" puts the player inside on the first storey (0x20) and begins design mode (0xBF 0x20
// type 4); "upstairs" and "downstairs" move the player a storey (20) up or down and name the same revision
// again, for the client's refresh; "end design" ends design mode (type 5). Every design request the client
// sends (0xD7) is logged, the window's closing as "design closed". After world entry the shard also sends a transfer log of two items (0xDB), which the
// client appends to its "translog.txt", and the trader's overview-map label (0xE5 kind 6).
#include <algorithm>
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
constexpr uint16_t kHouseX = SampleData::kStartX + 8;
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
constexpr uint16_t kDesignChangeSub = 0x20;
constexpr uint8_t kBeginDesign = 4;
constexpr uint8_t kEndDesign = 5;
constexpr uint16_t kPlayerBody = 400;
constexpr int8_t kStoreyHeight = 20;
constexpr int8_t kTopStoreyZ = 67;
/// The stray floor tile: on the foundation's north row, where no floor can be legal.
constexpr int8_t kStrayX = 0;
constexpr int8_t kStrayY = -3;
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
    TestSupport::PutDesignEntry(walls, SampleData::kHouseFloorGraphic, kStrayX, kStrayY, kFirstLevelZ);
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
    multi.graphic = static_cast<uint16_t>(SampleData::kFoundationMulti);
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

/// The design requests the client sends, each logged by name (its u32 arguments after it).
struct DesignCommand {
    uint16_t command;
    const char* name;
};
constexpr DesignCommand kDesignCommands[] = {
    {2, "design backup"}, {3, "design restore"}, {4, "design commit"}, {5, "design erase"},
    {6, "design place"}, {12, "design closed"}, {13, "design staircase"}, {14, "design synch"},
    {16, "design clear"}, {18, "design storey"}, {19, "design roof place"}, {20, "design roof erase"},
    {26, "design revert"},
};

void LogDesignCommand(RuleContext& context, PacketView packet, const char* name) {
    PacketReader reader(packet);
    reader.Skip(6);  // serial, command
    std::string line = name;
    while (reader.Remaining() >= 5) {
        const uint8_t tag = reader.U8();
        const uint32_t value = reader.U32();
        if (!reader.Ok() || tag != 0) break;
        line += " " + std::to_string(static_cast<int32_t>(value));
    }
    context.link.Log(line);
}

void SendDesignChange(RuleContext& context, uint8_t type) {
    TestSupport::Bytes change;
    TestSupport::Put32(change, kHouseSerial);
    change.push_back(type);
    TestSupport::Put16(change, 0);
    TestSupport::Put16(change, 0);
    TestSupport::Put16(change, 0);
    change.push_back(0);
    context.link.Send(TestSupport::GeneralInfoPacket(kDesignChangeSub, change));
}

/// The player put at (x, y, z) in the world (0x20), where the shard now has it too.
void PlacePlayer(RuleContext& context, uint16_t x, uint16_t y, int8_t z) {
    Session& session = context.link.State();
    session.x = x;
    session.y = y;
    session.z = z;
    context.link.Send(TestSupport::PlayerUpdatePacket(session.playerSerial, kPlayerBody, 0, 0, x, y, session.facing, z));
}

void SendRevision(RuleContext& context) {
    TestSupport::Bytes revision;
    TestSupport::Put32(revision, kHouseSerial);
    TestSupport::Put32(revision, kRevision);
    context.link.Send(TestSupport::GeneralInfoPacket(kHouseRevisionSub, revision));
}

// "customize": inside the house on its first storey, then design mode.
void BeginCustomizing(RuleContext& context, const std::string&) {
    PlacePlayer(context, kHouseX, kHouseY, kFirstLevelZ);
    SendDesignChange(context, kBeginDesign);
    context.link.Log("design begun");
}

// "upstairs" and "downstairs": a storey up or down within the house's four, then the revision again.
void ChangeStorey(RuleContext& context, int8_t delta) {
    const Session& session = context.link.State();
    const int z = std::clamp(session.z + delta, static_cast<int>(kFirstLevelZ), static_cast<int>(kTopStoreyZ));
    PlacePlayer(context, session.x, session.y, static_cast<int8_t>(z));
    SendRevision(context);
}

// "end design".
void EndDesign(RuleContext& context, const std::string&) {
    SendDesignChange(context, kEndDesign);
    context.link.Log("design ended");
}

}  // namespace

void AddHouseRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, RaiseHouse);
    rules.AfterWorldEntry(kTopic, SendTransferLogAndLabel);
    OnGeneralInfo(rules, kDesignRequestSub, kTopic, AnswerDesignRequest);
    OnEncodedCommand(rules, kAcknowledgeCommand, kTopic, LogDesignAcknowledged);
    for (const DesignCommand& command : kDesignCommands) {
        const char* name = command.name;
        OnEncodedCommand(rules, command.command, kTopic,
                         [name](RuleContext& context, PacketView packet) { LogDesignCommand(context, packet, name); });
    }
    RegisterSpokenWord("customize", BeginCustomizing);
    RegisterSpokenWord("upstairs", [](RuleContext& context, const std::string&) { ChangeStorey(context, kStoreyHeight); });
    RegisterSpokenWord("downstairs",
                       [](RuleContext& context, const std::string&) { ChangeStorey(context, -kStoreyHeight); });
    RegisterSpokenWord("end design", EndDesign);
}

}  // namespace TestShard
