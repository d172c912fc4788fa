// Rules of the player's hand: picking items up (0x07), dropping them (0x08) and wearing them (0x13). After
// world entry two blocks of wood lie south of the player; the drops of the marked one are always refused.
// Taking part of a pile splits it as a server does: the part taken keeps the pile's serial, and what is
// left stays where the pile lay as a new item with the remaining amount (0x25 in a container, 0x1A on the
// ground). The shard keeps, for each link, where every movable thing of the scene lies now.
#include <cstdio>
#include <map>
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "items";

constexpr uint32_t kItemBit = 0x40000000;
constexpr uint32_t kNoContainer = 0xFFFFFFFF;
constexpr uint16_t kAnyPlace = 0xFFFF;
/// Where an item dropped into a container "anywhere" lands.
constexpr uint16_t kDefaultContainerX = 40;
constexpr uint16_t kDefaultContainerY = 40;
/// The pick-up refusal reason "You can not pick that up."
constexpr uint8_t kCannotPickUp = 0;

/// What the shard knows of an item: enough to send it back where it lands.
using ItemLook = SceneItemLook;

/// Two blocks of wood put south of the player after world entry, in the open: a plain one, and the marked
/// one, every drop of which is refused.
constexpr uint32_t kBlockSerial = kItemBit | 0x801;
constexpr ItemLook kBlockLook{0x0003, 0, 1};
constexpr uint16_t kBlockX = SampleData::kStartX + 1;
constexpr uint16_t kBlockY = SampleData::kStartY + 3;
constexpr uint32_t kMarkedSerial = kItemBit | 0x800;
constexpr ItemLook kMarkedLook{0x0003, 0x0021, 1};
constexpr uint16_t kMarkedX = SampleData::kStartX + 2;
constexpr uint16_t kMarkedY = SampleData::kStartY + 4;
/// The status flag that lets the player take an item whatever its weight.
constexpr uint8_t kMovableStatus = 0x20;

/// Where a movable thing lies: in a container at (x, y), or on the ground (kNoContainer) at (x, y, z).
struct Place {
    uint32_t container = kNoContainer;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
};
struct SceneItem {
    ItemLook look;
    Place place;
};
constexpr uint32_t kBag = kItemBit | 0x500;
constexpr uint32_t kCorpse = kItemBit | 0x400;
constexpr uint32_t kBackpack = kItemBit | 0x104;
constexpr uint16_t kStartX = SampleData::kStartX;
constexpr uint16_t kStartY = SampleData::kStartY;

/// The movable things of the scene as the world, container and trade topics send them, where they lie.
const std::map<uint32_t, SceneItem> kSceneItems = {
    {kItemBit | 0x601, {{0x0EED, 0, 500}, {kNoContainer, kStartX + 1, kStartY - 2}}},  // coins on the ground
    {kBag, {{0x0E75, 0, 1}, {kNoContainer, kStartX - 1, kStartY - 1}}},                // the bag on the ground
    {kItemBit | 0x501, {{0x0EED, 0, 120}, {kBag, 40, 60}}},                             // in the bag: coins
    {kItemBit | 0x502, {{0x0012, 0, 1}, {kBag, 70, 70}}},                               // stones
    {kItemBit | 0x503, {{0x0FA6, 0x0481, 1}, {kBag, 90, 80}}},                          // a crate
    {kItemBit | 0x101, {{0x1517, 0x0021, 1}, {kNoContainer, 0, 0}}},  // the player's shirt, worn: off and on again
    {kItemBit | 0x401, {{0x1517, 0x0021, 1}, {kCorpse, 0, 0}}},                         // in the corpse: a shirt
    {kItemBit | 0x402, {{0x152E, 0x01BB, 1}, {kCorpse, 0, 0}}},                         // pants
    {kItemBit | 0x403, {{0x0EED, 0, 25}, {kCorpse, 30, 40}}},                           // coins
    {kItemBit | 0x110, {{0x0012, 0, 5}, {kBackpack, 60, 80}}},                          // in the backpack: stones
    {kItemBit | 0x111, {{0x0EED, 0, 120}, {kBackpack, 110, 110}}},                      // coins
    {kItemBit | 0x112, {{0x0EED, 0, 3}, {kBackpack, 140, 80}}},                         // a few coins
    {kItemBit | 0x113, {{0x0E79, 0, 1}, {kBackpack, 100, 75}}},                         // a pouch
    {kTraderOfferSerial, {{0x0E79, 0x0481, 1}, {kNoContainer, 0, 0}}},                 // the trader's offer
    {kBlockSerial, {kBlockLook, {kNoContainer, kBlockX, kBlockY}}},
    {kMarkedSerial, {kMarkedLook, {kNoContainer, kMarkedX, kMarkedY}}},
};

/// Each link's scene as its player left it (reset at world entry), with the remainders of split piles.
std::map<const ClientLink*, std::map<uint32_t, SceneItem>> g_scenes;
/// Serials of the remainders of split piles, shared by every link (a client may know one from an earlier
/// session).
uint32_t g_nextRemainder = kItemBit | 0x1000;

/// The item each link's player holds (picked up, not yet dropped or worn).
struct Held {
    uint32_t serial = 0;
    ItemLook look;
    bool known = false;
};
std::map<const ClientLink*, Held> g_held;

std::map<uint32_t, SceneItem>& SceneOf(const ClientLink& link) {
    const auto found = g_scenes.find(&link);
    if (found != g_scenes.end()) return found->second;
    return g_scenes[&link] = kSceneItems;
}

/// Sends an item where it lies: into its container (0x25) or onto the ground (0x1A).
void SendItemAt(ClientLink& link, uint32_t serial, const SceneItem& item) {
    if (item.place.container == kNoContainer) {
        TestSupport::WorldItemFields world;
        world.serial = serial;
        world.graphic = item.look.graphic;
        world.x = item.place.x;
        world.y = item.place.y;
        world.z = item.place.z;
        if (item.look.amount > 1) world.amount = item.look.amount;
        if (item.look.hue != 0) world.hue = item.look.hue;
        link.Send(TestSupport::WorldItemPacket(world));
        return;
    }
    TestSupport::ContentFields content;
    content.serial = serial;
    content.graphic = item.look.graphic;
    content.amount = item.look.amount;
    content.x = item.place.x;
    content.y = item.place.y;
    content.container = item.place.container;
    content.hue = item.look.hue;
    link.Send(TestSupport::ItemIntoContainerPacket(content));
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

void Refuse(ClientLink& link, const std::string& why) {
    link.Log("drop refused: " + why);
    link.Send({0x27, kCannotPickUp});
}

// 0x07: the pick-up is granted; the shard remembers what is held. Part of a pile leaves the rest behind.
void PickUp(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t amount = in.U16();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    std::map<uint32_t, SceneItem>& scene = SceneOf(link);
    Held held;
    held.serial = serial;
    const auto known = scene.find(serial);
    if (known != scene.end()) {
        held.look = known->second.look;
        held.known = true;
        if (amount > 0 && amount < known->second.look.amount) {
            SceneItem remainder = known->second;
            remainder.look.amount = static_cast<uint16_t>(known->second.look.amount - amount);
            const uint32_t remainderSerial = g_nextRemainder++;
            scene[remainderSerial] = remainder;
            known->second.look.amount = amount;
            SendItemAt(link, remainderSerial, remainder);
            link.Log(Hex(serial) + " split: " + std::to_string(remainder.look.amount) + " stay behind as " +
                     Hex(remainderSerial));
        }
    }
    held.look.amount = amount;
    g_held[&link] = held;
    link.Log("picked up " + Hex(serial) + " x " + std::to_string(amount));
}

// 0x08: a drop onto the ground comes back as the item in the world (0x1A), into a container as the item in
// it (0x25); the trader opens a trade; the marked item, an item the shard does not know and a drop on
// anyone else are refused (0x27, and the client puts the item back).
void Drop(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const int8_t z = static_cast<int8_t>(in.U8());
    in.U8();  // 0xFF
    const uint32_t target = in.U32();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    const auto found = g_held.find(&link);
    if (found == g_held.end() || found->second.serial != serial) {
        Refuse(link, Hex(serial) + " is not held");
        return;
    }
    const Held held = found->second;
    g_held.erase(found);
    if (serial == kMarkedSerial) {
        Refuse(link, "the marked item never leaves its place");
        return;
    }
    if (target == kTraderSerial) {
        if (StartTradeOnDrop(context, serial)) {
            link.Log(Hex(serial) + " dropped on the trader: a trade opens");
        } else {
            Refuse(link, "the trader trades nothing now");
        }
        return;
    }
    if (!held.known) {
        Refuse(link, Hex(serial) + " is no item the shard knows");
        return;
    }
    if (target != kNoContainer && (target & kItemBit) == 0) {
        Refuse(link, "mobile " + Hex(target) + " takes nothing");
        return;
    }
    SceneItem item{held.look, {target, x, y, z}};
    if (target != kNoContainer) {
        item.place.x = x == kAnyPlace ? kDefaultContainerX : x;
        item.place.y = y == kAnyPlace ? kDefaultContainerY : y;
        item.place.z = 0;
    }
    SceneOf(link)[serial] = item;
    SendItemAt(link, serial, item);
    if (target == kNoContainer) {
        link.Log(Hex(serial) + " dropped at " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                 std::to_string(z));
    } else {
        link.Log(Hex(serial) + " dropped into " + Hex(target));
    }
}

// 0x13: the item is worn where the client asked (0x2E).
void Wear(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint8_t layer = in.U8();
    const uint32_t mobile = in.U32();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    const auto found = g_held.find(&link);
    if (found == g_held.end() || found->second.serial != serial || !found->second.known) {
        Refuse(link, Hex(serial) + " cannot be worn");
        return;
    }
    const ItemLook look = found->second.look;
    g_held.erase(found);
    link.Send(TestSupport::WornItemPacket(serial, look.graphic, 0, layer, mobile, look.hue));
    link.Log(Hex(serial) + " worn on layer " + std::to_string(layer) + " of " + Hex(mobile));
}

void PlaceBlock(ClientLink& link, uint32_t serial, const ItemLook& look, uint16_t x, uint16_t y) {
    TestSupport::WorldItemFields item;
    item.serial = serial;
    item.graphic = look.graphic;
    item.x = x;
    item.y = y;
    if (look.hue != 0) item.hue = look.hue;
    item.flags = kMovableStatus;
    link.Send(TestSupport::WorldItemPacket(item));
}

void PlaceBlocks(RuleContext& context) {
    g_held.erase(&context.link);
    g_scenes[&context.link] = kSceneItems;
    PlaceBlock(context.link, kBlockSerial, kBlockLook, kBlockX, kBlockY);
    PlaceBlock(context.link, kMarkedSerial, kMarkedLook, kMarkedX, kMarkedY);
    context.link.Log("a block of wood " + Hex(kBlockSerial) + " and the marked block " + Hex(kMarkedSerial) +
                     " lie south of the player");
}

}  // namespace

bool FindSceneItem(const ClientLink& link, uint32_t serial, SceneItemLook& look) {
    const std::map<uint32_t, SceneItem>& scene = SceneOf(link);
    const auto known = scene.find(serial);
    if (known == scene.end()) return false;
    look = known->second.look;
    return true;
}

void AddItemRules(RuleBook& rules) {
    rules.OnPacket(0x07, kTopic, PickUp);
    rules.OnPacket(0x08, kTopic, Drop);
    rules.OnPacket(0x13, kTopic, Wear);
    rules.AfterWorldEntry(kTopic, PlaceBlocks);
}

}  // namespace TestShard
