// Rules of the world: the play request brings the login confirmation at a place of the sample map, a small
// scene around it, the player's own update and the end of world entry; the other topics' world-entry
// steps follow.
//
// The scene, around the player at the sample map's start (SampleData::kStartX, kStartY) of facet 0, next to
// the sample install's statics (a backpack, a stone wall, a crate and trees in the scene's blocks):
// - a dressed human (body 400) with hair, shirt, pants, shoes and a backpack, sitting on a chair, facing
//   north: Orla, the trader, who vanishes on the word "vanish" (0x1D) and comes back when it is said again;
//   the mobiles answer name requests (0x98);
// - a rider on a mount (item 16069, body 213), dressed;
// - a figure of body 401 (drawn from frame sets) that walks round a small square, a step at a time;
// - a corpse of a human, its clothes in it and on it;
// - a bag on the ground with a few items in it;
// - two loose items, one of them a pile;
// - a lamp post and a torch, which light the dusk the shard sets after world entry;
// - the player, dressed, with a backpack and a lit torch in hand.
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "world";

constexpr uint16_t kPlayerX = SampleData::kStartX;
constexpr uint16_t kPlayerY = SampleData::kStartY;
constexpr int8_t kPlayerZ = 0;
constexpr uint8_t kPlayerDirection = 2;  // facing east
constexpr uint16_t kHumanBody = 400;
// A staff member's body: the client opens its staff command line ("=" or "." on an empty line) only for it.
constexpr uint16_t kStaffBody = 987;
constexpr uint16_t kSkinHue = 0x03EA;

// Serials: mobiles below 0x40000000, items above; the player's follows its list index (kPlayerSerialBase).
constexpr uint32_t kWalkerSerial = kTraderSerial;
constexpr uint32_t kRiderSerial = 0x00000201;
constexpr uint32_t kPacerSerial = 0x00000202;
// The names the scene's mobiles answer with; the rider's is too long for a name plate.
constexpr const char* kWalkerName = "Orla";
constexpr const char* kRiderName = "Sir Bertram of the Long Road";
constexpr const char* kPacerName = "Pell";
constexpr uint32_t kItem = 0x40000000;

// Graphics.
constexpr uint16_t kShirt = 0x1517;
constexpr uint16_t kPants = 0x152E;
constexpr uint16_t kShoes = 0x170F;
constexpr uint16_t kHair = 0x203B;
constexpr uint16_t kBackpack = 0x0E75;
constexpr uint16_t kRobe = 0x1F03;
constexpr uint16_t kMount = 16069;  // a mount item (body 213), worn at the mount layer
constexpr uint16_t kChair = 4634;   // a seat: a human on it sits
constexpr uint16_t kPacerBody = 401;
constexpr uint16_t kCorpse = 0x2006;
constexpr uint16_t kCoins = 0x0EED;
constexpr uint16_t kCrate = 0x0FA6;
constexpr uint16_t kPost = 0x0011;
constexpr uint16_t kStones = 0x0012;
constexpr uint16_t kLamp = 0x0A15;   // light 1
constexpr uint16_t kTorch = 0x0DE1;  // light 2
// The world's light level once the player is in: dusk, so the lamp and the torch show.
constexpr uint8_t kDuskLight = 16;

// Layers.
constexpr uint8_t kLayerLeftHand = 2;
constexpr uint8_t kLayerShoes = 3;
constexpr uint8_t kLayerPants = 4;
constexpr uint8_t kLayerShirt = 5;
constexpr uint8_t kLayerHair = 11;
constexpr uint8_t kLayerBackpack = 21;
constexpr uint8_t kLayerRobe = 22;
constexpr uint8_t kLayerMount = 25;

using TestSupport::Bytes;

std::vector<TestSupport::WornFields> Clothes(uint32_t first, uint16_t shirtHue) {
    return {{first, kHair, kLayerHair, 0x044E},
            {first + 1, kShirt, kLayerShirt, shirtHue},
            {first + 2, kPants, kLayerPants, 0x01BB},
            {first + 3, kShoes, kLayerShoes, 0},
            {first + 4, kBackpack, kLayerBackpack, 0}};
}

TestSupport::WorldItemFields GroundItem(uint32_t serial, uint16_t graphic, uint16_t x, uint16_t y) {
    TestSupport::WorldItemFields item;
    item.serial = serial;
    item.graphic = graphic;
    item.x = x;
    item.y = y;
    item.z = kPlayerZ;
    return item;
}

TestSupport::MobileFields Mobile(uint32_t serial, uint16_t x, uint16_t y, uint8_t direction) {
    TestSupport::MobileFields mobile;
    mobile.serial = serial;
    mobile.body = kHumanBody;
    mobile.x = x;
    mobile.y = y;
    mobile.z = kPlayerZ;
    mobile.direction = direction;
    mobile.hue = kSkinHue;
    mobile.notoriety = 1;
    return mobile;
}

// Where the scene's mobiles stand, from the player: in open ground, clear of the statics, of the slope and of
// the windows the scene opens (the backpack at the view's top left, the sample gump at its bottom
// right). The chair with its sitter and the walking figure's square lie in the view's upper right, the rider
// in its lower left, south of the slope.
constexpr int kChairDx = 1;
constexpr int kChairDy = -6;
constexpr int kRiderDx = -3;
constexpr int kRiderDy = 7;

// The square the body-401 figure walks round, north-east of the player beside the chair: each stop and the
// facing of the step that reaches it.
constexpr struct {
    int dx, dy;
    uint8_t direction;
} kPacerRound[] = {{3, -7, 0}, {4, -7, 2}, {4, -6, 4}, {3, -6, 6}};
constexpr size_t kPacerStops = sizeof kPacerRound / sizeof kPacerRound[0];
constexpr uint32_t kPacerStepMs = 600;

TestSupport::MobileFields Pacer(uint32_t step) {
    const auto& stop = kPacerRound[step % kPacerStops];
    TestSupport::MobileFields pacer = Mobile(kPacerSerial, static_cast<uint16_t>(kPlayerX + stop.dx),
                                             static_cast<uint16_t>(kPlayerY + stop.dy), stop.direction);
    pacer.body = kPacerBody;
    pacer.hue = 0;
    return pacer;
}

// Every tick: the body-401 figure's next step round its square.
void StepPacer(RuleContext& context) {
    Session& session = context.link.State();
    ++session.walkerSteps;
    context.link.Send(TestSupport::MobileMovingPacket(Pacer(session.walkerSteps)));
}

// The dressed human on the chair (Orla, the trader), facing north.
constexpr auto kChairX = static_cast<uint16_t>(kPlayerX + kChairDx);
constexpr auto kChairY = static_cast<uint16_t>(kPlayerY + kChairDy);
void SendTrader(ClientLink& link) {
    link.Send(TestSupport::MobileIncomingPacket(0x78, Mobile(kWalkerSerial, kChairX, kChairY, 0),
                                                Clothes(kItem | 0x200, 0x0481)));
}

// The spoken word "vanish": the trader leaves the world (0x1D), and comes back when it is said again.
void ToggleTrader(RuleContext& context, const std::string&) {
    ClientLink& link = context.link;
    Session& session = link.State();
    session.traderVanished = !session.traderVanished;
    if (session.traderVanished) {
        Bytes remove = {0x1D};
        TestSupport::Put32(remove, kWalkerSerial);
        link.Send(remove);
        link.Log(std::string(kWalkerName) + " vanishes");
        return;
    }
    SendTrader(link);
    SendTraderStockContainers(link);
    link.Log(std::string(kWalkerName) + " comes back");
}

void SendScene(RuleContext& context) {
    ClientLink& link = context.link;
    // The player, dressed, with a lit torch in hand: its light goes where the player goes.
    link.Send(PlayerIncoming(context));

    // A chair north of the player with a dressed human on it, facing north; a rider on a mount to the
    // south-west.
    link.Send(TestSupport::WorldItemPacket(GroundItem(kItem | 0x900, kChair, kChairX, kChairY)));
    SendTrader(link);
    std::vector<TestSupport::WornFields> riderWear = Clothes(kItem | 0x300, 0);
    riderWear.push_back({kItem | 0x305, kRobe, kLayerRobe, 0x0055});
    riderWear.push_back({kItem | 0x306, kMount, kLayerMount, 0});
    const TestSupport::MobileFields rider = Mobile(kRiderSerial, static_cast<uint16_t>(kPlayerX + kRiderDx),
                                                   static_cast<uint16_t>(kPlayerY + kRiderDy), 1);
    link.Send(TestSupport::MobileIncomingPacket(0xD3, rider, riderWear));
    link.Send(TestSupport::MobileIncomingPacket(0x78, Pacer(0), {}));

    // A corpse of a human with its clothes: in it, then worn on it.
    const uint32_t corpse = kItem | 0x400;
    TestSupport::WorldItemFields corpseItem = GroundItem(corpse, kCorpse, kPlayerX + 1, kPlayerY + 2);
    corpseItem.amount = kHumanBody;  // the body it shows
    corpseItem.direction = 3;
    link.Send(TestSupport::WorldItemPacket(corpseItem));
    link.Send(TestSupport::ContainerContentsPacket({{kItem | 0x401, kShirt, 0, 1, 0, 0, corpse, 0x0021},
                                                     {kItem | 0x402, kPants, 0, 1, 0, 0, corpse, 0x01BB},
                                                     {kItem | 0x403, kCoins, 0, 25, 30, 40, corpse, 0}}));
    link.Send(TestSupport::CorpseEquipmentPacket(corpse, {{kLayerShirt, kItem | 0x401}, {kLayerPants, kItem | 0x402}},
                                                 true));

    // A bag on the ground with a few things in it.
    const uint32_t bag = kItem | 0x500;
    link.Send(TestSupport::WorldItemPacket(GroundItem(bag, kBackpack, kPlayerX - 1, kPlayerY - 1)));
    link.Send(TestSupport::ContainerContentsPacket({{kItem | 0x501, kCoins, 0, 120, 40, 60, bag, 0},
                                                     {kItem | 0x502, kStones, 0, 1, 70, 70, bag, 0},
                                                     {kItem | 0x503, kCrate, 0, 1, 90, 80, bag, 0x0481}}));

    // Loose items: a post and a pile of coins.
    link.Send(TestSupport::WorldItemPacket(GroundItem(kItem | 0x600, kPost, kPlayerX + 3, kPlayerY + 1)));
    TestSupport::WorldItemFields pile = GroundItem(kItem | 0x601, kCoins, kPlayerX + 1, kPlayerY - 2);
    pile.amount = 500;
    link.Send(TestSupport::WorldItemPacket(pile));

    // A lamp post and a torch on the ground; an item's direction byte is its own light id.
    TestSupport::WorldItemFields lamp = GroundItem(kItem | 0x700, kLamp, kPlayerX + 4, kPlayerY - 2);
    lamp.direction = 1;
    link.Send(TestSupport::WorldItemPacket(lamp));
    TestSupport::WorldItemFields torch = GroundItem(kItem | 0x701, kTorch, kPlayerX + 3, kPlayerY + 3);
    torch.direction = 2;
    link.Send(TestSupport::WorldItemPacket(torch));
}

// 0x5D: the play request of a character of the list; the world follows.
void PlayCharacter(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U32();  // 0xEDEDEDED
    const std::string name(in.FixedText(30));
    in.Skip(30);  // the client block
    const uint32_t index = in.U32();
    in.U32();  // the client's address
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    Session& session = link.State();
    const auto& characters = context.shard.characters;
    if (!session.gameLogin || session.inWorld) {
        link.Log("a play request outside the character list: ignored");
        return;
    }
    const bool known = index < characters.size() && !characters[index].name.empty();
    // A client's link that switches shards names the account in place of the character it plays.
    if (!known || (characters[index].name != name && name != context.shard.account)) {
        link.Log("a play request for \"" + Printable(name) + "\" at list index " + std::to_string(index) +
                 ", which holds no such character: link closed");
        link.CloseAfterFlush();
        return;
    }
    link.Log(characters[index].name + " enters the world");
    EnterWorldAs(context, index);
}

// 0x98: the name request of an object (the client's name plates ask for mobiles); the scene's mobiles and
// the player answer, other serials go unanswered.
void AnswerName(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    const std::string name = SceneMobileName(context, serial);
    if (name.empty()) {
        link.Log("a name request for serial " + std::to_string(serial) + ", which has no name: not answered");
        return;
    }
    link.Send(TestSupport::NameAnswerPacket(serial, name));
}

}  // namespace

uint16_t PlayerBody(const RuleContext& context) {
    return context.shard.settings.gmAccount ? kStaffBody : kHumanBody;
}

TestSupport::Bytes PlayerIncoming(const RuleContext& context) {
    const Session& session = context.link.State();
    std::vector<TestSupport::WornFields> playerWear = Clothes(kItem | 0x100, 0x0021);
    playerWear.push_back({kItem | 0x105, kTorch, kLayerLeftHand, 0});
    TestSupport::MobileFields player = Mobile(session.playerSerial, session.x, session.y, session.facing);
    player.body = PlayerBody(context);
    player.z = session.z;
    return TestSupport::MobileIncomingPacket(0x78, player, playerWear);
}

TestSupport::Bytes PlayerUpdate(const RuleContext& context) {
    const Session& session = context.link.State();
    return TestSupport::PlayerUpdatePacket(session.playerSerial, PlayerBody(context), kSkinHue, 0, session.x,
                                           session.y, session.facing, session.z);
}

void SendSampleWorld(RuleContext& context) {
    // The scene brings the trader back whatever the last word did.
    context.link.State().traderVanished = false;
    SendScene(context);
    context.link.Send(TestSupport::GlobalLightPacket(kDuskLight));
    context.rules.RunWorldEntrySteps(context);
}

std::string SceneMobileName(const RuleContext& context, uint32_t serial) {
    const Session& session = context.link.State();
    if (serial == session.playerSerial && session.character >= 0 &&
        static_cast<size_t>(session.character) < context.shard.characters.size())
        return context.shard.characters[static_cast<size_t>(session.character)].name;
    if (serial == kWalkerSerial) return kWalkerName;
    if (serial == kRiderSerial) return kRiderName;
    if (serial == kPacerSerial) return kPacerName;
    return SecondShardMobileName(serial);
}

void EnterWorldAs(RuleContext& context, size_t index) {
    ClientLink& link = context.link;
    Session& session = link.State();
    if (session.world == ShardWorld::Second) return EnterSecondShardAs(context, index);
    session.character = static_cast<int>(index);
    session.inWorld = true;
    session.saidWords.clear();
    session.traderVanished = false;
    session.regularMusicSent = false;
    session.chatChannelsAnnounced = false;
    session.playerSerial = kPlayerSerialBase + static_cast<uint32_t>(index);
    session.x = kPlayerX;
    session.y = kPlayerY;
    session.z = kPlayerZ;
    session.facing = kPlayerDirection;

    SendKeptSettings(context);
    link.Send(TestSupport::LoginConfirmPacket(session.playerSerial, PlayerBody(context), kPlayerX, kPlayerY,
                                              static_cast<uint16_t>(kPlayerZ), kPlayerDirection));
    SendScene(context);
    link.Send(PlayerUpdate(context));
    link.Send({0x55});
    link.Send(TestSupport::GlobalLightPacket(kDuskLight));
    context.rules.RunWorldEntrySteps(context);
}

void AddWorldRules(RuleBook& rules) {
    rules.OnPacket(0x5D, kTopic, PlayCharacter);
    rules.OnPacket(0x98, kTopic, AnswerName);
    rules.EveryWhileInWorld(kTopic, kPacerStepMs, StepPacer);
    RegisterSpokenWord("vanish", ToggleTrader);
}

}  // namespace TestShard
