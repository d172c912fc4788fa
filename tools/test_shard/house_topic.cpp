// Rules of the custom house: after world entry a house (the sample install's 8 x 8 foundation) stands
// eight tiles east of the player and the shard names its design revision (0xBF 0x1D). A client without that
// revision in its design cache asks for the design (0xBF 0x1E) and gets it as planes (0xD8 encoding 3): the
// foundation's tiles, a plank floor on the first level, stone walls along its north and west edges and a
// stray floor tile on the foundation's north row (which the designer shows as illegal), with the
// acknowledge flag set; the client's acknowledgement (0xD7 command 15) is logged as "design acknowledged".
// Spoken words run the designer: "customize" puts the player inside on the first storey (0x20) and begins
// design mode (0xBF 0x20 type 4); "upstairs" and "downstairs" move the player a storey (20) up or down and
// name the same revision again, for the client's refresh; "end design" ends design mode (type 5).
//
// The design requests (0xD7) work on a working copy of the design, each logged by name: 6 and 19 add a piece
// (on the player's storey; a roof at its height above it), 5 and 20 take one away (a floor taken away on the
// first storey leaves the blank floor 12788, except on that storey's north row and west column, where no
// floor is legal, and the blank floor itself is never taken away), 13 adds a staircase, 18
// moves the player to the storey's floor (z 20n - 13 above the house) and names the revision again, 14
// sends the working design again, 16 clears it to the foundation and sends it, 26 goes back to the
// committed design, 2 keeps a backup and 3 restores it (each sending the design), and 4 commits: the
// revision grows by one, the committed design and revision are kept until the shard stops (so a relog shows
// them), the design comes with the acknowledge flag and design mode ends (type 5). The window's closing
// (12) is logged as "design closed" and brings a player left on an upper storey back to the ground floor
// (the first storey's, z 7). While design mode is on a design request is answered with the working
// copy: the client counts its own changes into its cached revision, so after a change the revision named at
// a storey change differs, the client asks again, and it must get the design it is building, not the
// committed one. After world entry the shard also sends a transfer log of two items (0xDB), which the client
// appends to its "translog.txt", and the trader's overview-map label (0xE5 kind 6).
#include <algorithm>
#include <string>
#include <vector>

#include "asset_system_data.h"
#include "client_link.h"
#include "general_info_rule.h"
#include "house_data.h"
#include "house_design_data.h"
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
constexpr uint32_t kFirstRevision = 1;
constexpr uint8_t kMultiKind = 2;
constexpr uint16_t kHouseX = SampleData::kStartX + 8;
constexpr uint16_t kHouseY = SampleData::kStartY;
constexpr uint16_t kHouseRevisionSub = 0x1D;
constexpr uint16_t kDesignRequestSub = 0x1E;
constexpr uint16_t kAcknowledgeCommand = 15;
constexpr uint8_t kPlanesEncoding = 3;
constexpr uint8_t kPositionedPlane = 0;  // entries with their own z
constexpr int8_t kFirstLevelZ = 7;
/// The foundation's offsets, and its front-steps row (where single stair pieces go, on the ground).
constexpr int8_t kFoundationLow = -3;
constexpr int8_t kFoundationHigh = 4;
constexpr int8_t kFrontRow = kFoundationHigh + 1;
/// A plane holds at most 4095 bytes: 819 positioned entries.
constexpr size_t kPiecesPerPlane = 800;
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

/// One piece of a design: its graphic and offsets from the house.
struct DesignPiece {
    uint16_t graphic;
    int8_t x;
    int8_t y;
    int8_t z;
    bool operator==(const DesignPiece&) const = default;
};
using Design = std::vector<DesignPiece>;

Design FoundationDesign() {
    Design design;
    for (int8_t y = kFoundationLow; y <= kFoundationHigh; ++y) {
        for (int8_t x = kFoundationLow; x <= kFoundationHigh; ++x)
            design.push_back({static_cast<uint16_t>(SampleData::kFoundationTileGraphic), x, y, 0});
    }
    return design;
}

/// The sample design: the plank floor over the foundation's middle 3 x 3 tiles, the walls on its north and
/// west edges, and the stray floor.
Design SampleDesign() {
    Design design = FoundationDesign();
    for (int8_t y = -1; y <= 1; ++y) {
        for (int8_t x = -1; x <= 1; ++x) design.push_back({SampleData::kHouseFloorGraphic, x, y, kFirstLevelZ});
    }
    for (int8_t x = -1; x <= 1; ++x) design.push_back({SampleData::kHouseWallGraphic, x, -1, kFirstLevelZ});
    for (int8_t y = 0; y <= 1; ++y) design.push_back({SampleData::kHouseWallGraphic, -1, y, kFirstLevelZ});
    design.push_back({SampleData::kHouseFloorGraphic, kStrayX, kStrayY, kFirstLevelZ});
    return design;
}

/// The house's designs, kept for the shard's whole run: the committed one with its revision, the one being
/// worked on, and the backup (empty until one is made).
struct HouseDesigns {
    uint32_t revision = kFirstRevision;
    Design committed = SampleDesign();
    Design working = committed;
    Design backup;
    bool hasBackup = false;
    /// Design mode is on: from "customize" to the commit, "end design", the window's closing or the next
    /// world entry.
    bool designing = false;
};

HouseDesigns& Designs() {
    static HouseDesigns designs;
    return designs;
}

/// A design as positioned planes (each entry with its own z).
TestSupport::Bytes DesignPacket(const Design& design, uint32_t revision) {
    std::vector<TestSupport::Bytes> planes;
    for (size_t first = 0; first < design.size(); first += kPiecesPerPlane) {
        TestSupport::Bytes entries;
        for (size_t i = first; i < std::min(design.size(), first + kPiecesPerPlane); ++i)
            TestSupport::PutDesignEntry(entries, design[i].graphic, design[i].x, design[i].y, design[i].z);
        planes.push_back(TestSupport::DesignPlane(kPositionedPlane, 0, entries));
    }
    return TestSupport::HouseDesignPacket(kPlanesEncoding, 1, kHouseSerial, revision,
                                          static_cast<uint16_t>(design.size()), TestSupport::DesignPlanesData(planes));
}

void RaiseHouse(RuleContext& context) {
    // A new world entry is outside design mode, whatever the last session left.
    Designs().designing = false;
    TestSupport::WorldObjectFields multi;
    multi.kind = kMultiKind;
    multi.serial = kHouseSerial;
    multi.graphic = static_cast<uint16_t>(SampleData::kFoundationMulti);
    multi.x = kHouseX;
    multi.y = kHouseY;
    context.link.Send(TestSupport::WorldObjectPacket(multi));
    TestSupport::Bytes revision;
    TestSupport::Put32(revision, kHouseSerial);
    TestSupport::Put32(revision, Designs().revision);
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
    const HouseDesigns& designs = Designs();
    context.link.Send(DesignPacket(designs.designing ? designs.working : designs.committed, designs.revision));
}

// 0xD7 command 15: the client has applied a design.
void LogDesignAcknowledged(RuleContext& context, PacketView) { context.link.Log("design acknowledged"); }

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
    TestSupport::Put32(revision, Designs().revision);
    context.link.Send(TestSupport::GeneralInfoPacket(kHouseRevisionSub, revision));
}

/// The u32 arguments of a design request (each after a 0 tag byte), after its serial and command.
std::vector<int32_t> DesignArguments(PacketView packet) {
    PacketReader reader(packet);
    reader.Skip(6);
    std::vector<int32_t> arguments;
    while (reader.Remaining() >= 5) {
        const uint8_t tag = reader.U8();
        const uint32_t value = reader.U32();
        if (!reader.Ok() || tag != 0) break;
        arguments.push_back(static_cast<int32_t>(value));
    }
    return arguments;
}

/// Offsets from a request, cut to the design's bytes; false when one lies outside them.
bool ToOffset(int32_t value, int8_t& offset) {
    if (value < -128 || value > 127) return false;
    offset = static_cast<int8_t>(value);
    return true;
}

void SendDesign(RuleContext& context) { context.link.Send(DesignPacket(Designs().working, Designs().revision)); }

/// The lowest z of the storey the player stands on, above the house (which stands at z 0).
int8_t PlayerStoreyZ(const Session& session) {
    const int d = session.z;
    if (d <= 6) return 0;
    if (d < 27) return 7;
    if (d <= 46) return 27;
    if (d < 67) return 47;
    return kTopStoreyZ;
}

/// Whether the player stands on the house's design area: the foundation and its front-steps row.
bool StandsInHouse(const Session& session) {
    const int dx = session.x - kHouseX;
    const int dy = session.y - kHouseY;
    return dx >= kFoundationLow && dx <= kFoundationHigh && dy >= kFoundationLow && dy <= kFrontRow;
}

/// The flat pieces the sample install offers (the foundation's tile, the floors and the teleporter pads):
/// erased on the first storey, each leaves the blank floor.
bool IsFlatPiece(uint16_t graphic) {
    const auto inRow = [graphic](uint16_t first) { return graphic >= first && graphic < first + 16; };
    return graphic == SampleData::kFoundationTileGraphic || graphic == SampleData::kHouseFloorGraphic ||
           inRow(SampleData::kDesignFloors) || inRow(SampleData::kDesignTeleporters);
}

void AddPiece(const DesignPiece& piece) {
    Design& working = Designs().working;
    if (std::find(working.begin(), working.end(), piece) == working.end()) working.push_back(piece);
}

void RemovePiece(const DesignPiece& piece) {
    Design& working = Designs().working;
    const auto it = std::find(working.begin(), working.end(), piece);
    if (it != working.end()) working.erase(it);
}

/// The staircases the sample stairs row offers: a multi id and its pieces (graphic and offsets from the
/// staircase's corner).
struct SampleStaircase {
    uint32_t multi;
    std::vector<DesignPiece> pieces;
};

const std::vector<SampleStaircase>& SampleStaircases() {
    // The sample stairs row's staircase (multi 102): four steps of piece 0x3041 climbing north, the top at
    // y 0 and z 15.
    static const std::vector<SampleStaircase> staircases = {
        {102, {{0x3041, 0, 0, 15}, {0x3041, 0, 1, 10}, {0x3041, 0, 2, 5}, {0x3041, 0, 3, 0}}},
    };
    return staircases;
}

/// A whole staircase at (x, y) of the storey at z; an unknown multi is logged and adds nothing.
void AddStaircase(RuleContext& context, int32_t multi, int8_t x, int8_t y, int8_t z) {
    for (const SampleStaircase& staircase : SampleStaircases()) {
        if (staircase.multi != static_cast<uint32_t>(multi)) continue;
        for (const DesignPiece& piece : staircase.pieces) {
            AddPiece({piece.graphic, static_cast<int8_t>(x + piece.x), static_cast<int8_t>(y + piece.y),
                      static_cast<int8_t>(z + piece.z)});
        }
        return;
    }
    context.link.Log("no staircase " + std::to_string(multi));
}

/// What each design request does to the working design (after it was logged).
void ApplyDesignCommand(RuleContext& context, uint16_t command, const std::vector<int32_t>& arguments) {
    HouseDesigns& designs = Designs();
    const Session& session = context.link.State();
    const auto argument = [&](size_t i) { return i < arguments.size() ? arguments[i] : 0; };
    int8_t x = 0;
    int8_t y = 0;
    int8_t z = 0;
    const bool cell = ToOffset(argument(1), x) && ToOffset(argument(2), y);
    const auto graphic = static_cast<uint16_t>(argument(0));
    switch (command) {
        case 2:
            designs.backup = designs.working;
            designs.hasBackup = true;
            break;
        case 3:
            if (designs.hasBackup) designs.working = designs.backup;
            SendDesign(context);
            break;
        case 4:
            designs.designing = false;
            designs.committed = designs.working;
            ++designs.revision;
            context.link.Log("revision " + std::to_string(designs.revision) + " kept");
            context.link.Send(DesignPacket(designs.committed, designs.revision));
            SendDesignChange(context, kEndDesign);
            break;
        case 5:
            // The blank floor is not erased; a flat piece erased from the first storey leaves it in its place,
            // as the client shows, so the hole is never committed.
            if (!cell || !ToOffset(argument(3), z) || graphic == SampleData::kBlankFloorGraphic) break;
            RemovePiece({graphic, x, y, z});
            // Not in the first storey's north row or west column, where no floor can be legal: erasing the
            // stray floor there leaves a design that can be committed. The foundation's own tiles there
            // (below the first storey) are no such floor.
            if (PlayerStoreyZ(session) == kFirstLevelZ && IsFlatPiece(graphic) &&
                (z < kFirstLevelZ || (x > kFoundationLow && y > kFoundationLow)))
                AddPiece({SampleData::kBlankFloorGraphic, x, y, z});
            break;
        case 20:
            if (cell && ToOffset(argument(3), z)) RemovePiece({graphic, x, y, z});
            break;
        case 6:
            // A single stair piece goes on the front-steps row, on the ground.
            if (cell) AddPiece({graphic, x, y, y == kFrontRow ? int8_t{0} : PlayerStoreyZ(session)});
            break;
        case 19:
            if (cell && ToOffset(PlayerStoreyZ(session) + argument(3), z)) AddPiece({graphic, x, y, z});
            break;
        case 13:
            if (cell) AddStaircase(context, argument(0), x, y, PlayerStoreyZ(session));
            break;
        case 12:
            // The designer closed: a player it left on an upper storey goes back down to the ground floor
            // (the first storey's floor, where "customize" put it): the client leaves the height to the server.
            designs.designing = false;
            if (StandsInHouse(session) && session.z > kFirstLevelZ)
                PlacePlayer(context, session.x, session.y, kFirstLevelZ);
            break;
        case 14:
            SendDesign(context);
            break;
        case 16:
            designs.working = FoundationDesign();
            SendDesign(context);
            break;
        case 18: {
            const int storey = std::clamp(argument(0), 1, 4);
            PlacePlayer(context, session.x, session.y, static_cast<int8_t>(kStoreyHeight * storey - 13));
            SendRevision(context);
            break;
        }
        case 26:
            designs.working = designs.committed;
            SendDesign(context);
            break;
        default:
            break;
    }
}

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

void AnswerDesignCommand(RuleContext& context, PacketView packet, const DesignCommand& command) {
    const std::vector<int32_t> arguments = DesignArguments(packet);
    std::string line = command.name;
    for (int32_t value : arguments) line += " " + std::to_string(value);
    context.link.Log(line);
    ApplyDesignCommand(context, command.command, arguments);
}

// "customize": inside the house on its first storey, then design mode.
void BeginCustomizing(RuleContext& context, const std::string&) {
    PlacePlayer(context, kHouseX, kHouseY, kFirstLevelZ);
    Designs().designing = true;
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
    Designs().designing = false;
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
        OnEncodedCommand(rules, command.command, kTopic, [&command](RuleContext& context, PacketView packet) {
            AnswerDesignCommand(context, packet, command);
        });
    }
    RegisterSpokenWord("customize", BeginCustomizing);
    RegisterSpokenWord("upstairs", [](RuleContext& context, const std::string&) { ChangeStorey(context, kStoreyHeight); });
    RegisterSpokenWord("downstairs",
                       [](RuleContext& context, const std::string&) { ChangeStorey(context, -kStoreyHeight); });
    RegisterSpokenWord("end design", EndDesign);
}

}  // namespace TestShard
