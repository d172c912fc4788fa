// Rules of the second shard and of the staff teleport. The second shard is a game server on a port of its own
// whose world lies far south of the sample scene, beside a pond, in daylight: Brann in a robe on a bench,
// Edda in a red one beside a post, stones, a pile of coins and a lamp post. A staff member's client connects
// to it with the staff line's "con" while it plays in the sample world, and the account's first character
// enters there on its own; the client switches between the two with "sw" and closes one with "dis".
//
// A switch asks the shard it moves to for the player's place with the staff command "=tp (x y z)". Either
// shard answers that form by moving the player there (a tile of the sample land, 0x20) and then sending its
// world again: the client cleared its world for the switch. So the second shard sends its world only then,
// never while the client plays in the sample world, where its things would land beside the sample scene's.
#include <cstdio>
#include <string>

#include "client_link.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

// The second shard's start: east of a pond block (tiles 24-31, 232-239), 140 tiles south of the sample start.
constexpr uint16_t kStartX = 34;
constexpr uint16_t kStartY = 242;
constexpr int8_t kStartZ = 0;
constexpr uint8_t kStartDirection = 4;  // facing south
static_assert(SampleData::IsOnSampleLand(kStartX, kStartY));
constexpr uint8_t kDaylight = 0;

// Serials of its world: mobiles from 0x600, items from 0x40010000 (clear of the sample world's blocks).
constexpr uint32_t kBrannSerial = 0x00000600;
constexpr uint32_t kEddaSerial = 0x00000601;
constexpr uint32_t kItem = 0x40010000;
constexpr const char* kBrannName = "Brann";
constexpr const char* kEddaName = "Edda";

constexpr uint16_t kHumanBody = 400;
constexpr uint16_t kSkinHue = 0x03EA;
constexpr uint16_t kRobe = 0x1F03;
constexpr uint16_t kHair = 0x203B;
constexpr uint16_t kBench = 11749;  // a seat: a human on it sits
constexpr uint16_t kPost = 0x0011;
constexpr uint16_t kStones = 0x0012;
constexpr uint16_t kCoins = 0x0EED;
constexpr uint16_t kLamp = 0x0A15;  // light 1
constexpr uint8_t kLayerHair = 11;
constexpr uint8_t kLayerRobe = 22;

TestSupport::MobileFields Mobile(uint32_t serial, int dx, int dy, uint8_t direction) {
    TestSupport::MobileFields mobile;
    mobile.serial = serial;
    mobile.body = kHumanBody;
    mobile.x = static_cast<uint16_t>(kStartX + dx);
    mobile.y = static_cast<uint16_t>(kStartY + dy);
    mobile.z = kStartZ;
    mobile.direction = direction;
    mobile.hue = kSkinHue;
    mobile.notoriety = 1;
    return mobile;
}

TestSupport::WorldItemFields GroundItem(uint32_t serial, uint16_t graphic, int dx, int dy) {
    TestSupport::WorldItemFields item;
    item.serial = serial;
    item.graphic = graphic;
    item.x = static_cast<uint16_t>(kStartX + dx);
    item.y = static_cast<uint16_t>(kStartY + dy);
    item.z = kStartZ;
    return item;
}

// A human in a robe of a hue, with hair.
std::vector<TestSupport::WornFields> Robed(uint32_t first, uint16_t robeHue) {
    return {{first, kHair, kLayerHair, 0x0455}, {first + 1, kRobe, kLayerRobe, robeHue}};
}

// The second shard's world: the player, Brann on a bench and Edda beside a post, stones, a pile of coins and
// a lamp post, in daylight.
void SendSecondWorld(RuleContext& context) {
    ClientLink& link = context.link;
    link.Send(PlayerIncoming(context));
    link.Send(TestSupport::WorldItemPacket(GroundItem(kItem | 0x10, kBench, 2, -2)));
    link.Send(
        TestSupport::MobileIncomingPacket(0x78, Mobile(kBrannSerial, 2, -2, 4), Robed(kItem | 0x01, 0x0481)));
    link.Send(
        TestSupport::MobileIncomingPacket(0x78, Mobile(kEddaSerial, -2, 2, 0), Robed(kItem | 0x03, 0x0021)));
    link.Send(TestSupport::WorldItemPacket(GroundItem(kItem | 0x11, kPost, -3, 1)));
    link.Send(TestSupport::WorldItemPacket(GroundItem(kItem | 0x12, kStones, -1, -3)));
    TestSupport::WorldItemFields coins = GroundItem(kItem | 0x13, kCoins, 2, 1);
    coins.amount = 40;
    link.Send(TestSupport::WorldItemPacket(coins));
    TestSupport::WorldItemFields lamp = GroundItem(kItem | 0x14, kLamp, 1, 3);
    lamp.direction = 1;  // an item's direction byte is its light id
    link.Send(TestSupport::WorldItemPacket(lamp));
    link.Send(TestSupport::GlobalLightPacket(kDaylight));
}

// "=tp (" lines: logged as staff commands; the form a switch says moves the player and sends the world.
void Teleport(RuleContext& context, const std::string& line) {
    ClientLink& link = context.link;
    link.Log("staff command \"" + line + "\"");
    int x = 0;
    int y = 0;
    int z = 0;
    char after = 0;
    if (std::sscanf(line.c_str(), "=tp (%d %d %d)%c", &x, &y, &z, &after) != 3) return;
    Session& session = link.State();
    if (!session.inWorld || !SampleData::IsOnSampleLand(x, y) || z < -128 || z > 127) {
        link.Log("no teleport: not in the world, or not a place of the sample land");
        return;
    }
    session.x = static_cast<uint16_t>(x);
    session.y = static_cast<uint16_t>(y);
    session.z = static_cast<int8_t>(z);
    // The player first: the client keeps only what lies in range of the player's new place.
    link.Send(PlayerUpdate(context));
    if (session.world == ShardWorld::Second) {
        SendSecondWorld(context);
    } else {
        SendSampleWorld(context);
    }
    link.Log("the player is teleported to (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
             std::to_string(z) + ")" + (session.world == ShardWorld::Second ? " on the second shard" : ""));
}

}  // namespace

std::string SecondShardMobileName(uint32_t serial) {
    if (serial == kBrannSerial) return kBrannName;
    if (serial == kEddaSerial) return kEddaName;
    return {};
}

void EnterSecondShardAs(RuleContext& context, size_t index) {
    ClientLink& link = context.link;
    Session& session = link.State();
    session.character = static_cast<int>(index);
    session.inWorld = true;
    session.saidWords.clear();
    session.playerSerial = kPlayerSerialBase + static_cast<uint32_t>(index);
    session.x = kStartX;
    session.y = kStartY;
    session.z = kStartZ;
    session.facing = kStartDirection;
    link.Send(TestSupport::LoginConfirmPacket(session.playerSerial, PlayerBody(context), kStartX, kStartY,
                                              static_cast<uint16_t>(kStartZ), kStartDirection));
    link.Send({0x55});
    link.Log("the player stands on the second shard; its world comes with the switch's teleport");
}

void AddSecondShardRules(RuleBook&) { RegisterSpokenPrefix("=tp (", Teleport); }

}  // namespace TestShard
