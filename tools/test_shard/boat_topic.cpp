// Rules of the boat: after world entry a boat (the sample install's multi) lies south of the player with a
// sailor standing on its deck. Every second the boat moves a tile at speed 2 (a step of 1000 ms), east
// until it is south-east of the player, then west back, carrying the sailor and, when the player stands on
// its deck, the player (0xF6).
#include <map>
#include <vector>

#include "asset_system_data.h"
#include "client_link.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "support/packet_bytes.h"
#include "support/property_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "boat";

constexpr uint32_t kBoatSerial = 0x40000B00;
constexpr uint32_t kSailorSerial = 0x00000203;
constexpr uint8_t kMultiKind = 2;
constexpr uint8_t kSpeed = 2;
constexpr uint32_t kStepMs = 1000;
constexpr uint8_t kEast = 2;
constexpr uint8_t kWest = 6;
/// The boat's deck: the tiles within one of its centre.
constexpr int kDeckReach = 1;
/// The boat sails between these centres, south of the player.
constexpr uint16_t kWestEnd = SampleData::kStartX - 4;
constexpr uint16_t kEastEnd = SampleData::kStartX + 3;
constexpr uint16_t kBoatY = SampleData::kStartY + 5;

struct Boat {
    uint16_t x = kWestEnd;
    uint8_t direction = kEast;
    uint16_t sailorX = kWestEnd;
};
std::map<const ClientLink*, Boat> g_boats;

bool OnDeck(const Boat& boat, int x, int y) {
    return x >= boat.x - kDeckReach && x <= boat.x + kDeckReach && y >= kBoatY - kDeckReach &&
           y <= kBoatY + kDeckReach;
}

void LaunchBoat(RuleContext& context) {
    Boat& boat = g_boats[&context.link] = Boat();
    TestSupport::WorldObjectFields multi;
    multi.kind = kMultiKind;
    multi.serial = kBoatSerial;
    multi.graphic = static_cast<uint16_t>(SampleData::kSampleMulti);
    multi.x = boat.x;
    multi.y = kBoatY;
    context.link.Send(TestSupport::WorldObjectPacket(multi));
    TestSupport::MobileFields sailor;
    sailor.serial = kSailorSerial;
    sailor.x = boat.sailorX;
    sailor.y = kBoatY;
    sailor.z = 0;
    sailor.direction = kEast;
    sailor.hue = 0x03EA;
    context.link.Send(TestSupport::MobileIncomingPacket(0x78, sailor, {}));
}

void SailBoat(RuleContext& context) {
    const auto found = g_boats.find(&context.link);
    if (found == g_boats.end()) return;
    Boat& boat = found->second;
    if (boat.x >= kEastEnd) boat.direction = kWest;
    if (boat.x <= kWestEnd) boat.direction = kEast;
    const int dx = boat.direction == kEast ? 1 : -1;
    Session& session = context.link.State();
    const bool playerAboard = OnDeck(boat, session.x, session.y);
    boat.x = static_cast<uint16_t>(boat.x + dx);
    boat.sailorX = static_cast<uint16_t>(boat.sailorX + dx);
    std::vector<TestSupport::CarriedBytes> carried = {{kSailorSerial, boat.sailorX, kBoatY, 0}};
    if (playerAboard) {
        session.x = static_cast<uint16_t>(session.x + dx);
        carried.push_back({session.playerSerial, session.x, session.y, static_cast<uint16_t>(session.z)});
    }
    context.link.Send(TestSupport::MovingMultiPacket(kBoatSerial, kSpeed, boat.direction, boat.direction, boat.x,
                                                     kBoatY, 0, carried));
}

}  // namespace

void AddBoatRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, LaunchBoat);
    rules.EveryWhileInWorld(kTopic, kStepMs, SailBoat);
}

}  // namespace TestShard
