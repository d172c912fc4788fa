// Rules of the player's hand: picking items up (0x07), dropping them (0x08) and wearing them (0x13). After
// world entry two blocks of wood lie south of the player; the drops of the marked one are always refused.
#include <cstdio>
#include <map>
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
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
constexpr uint16_t kBlockX = 5;
constexpr uint16_t kBlockY = 9;
constexpr uint32_t kMarkedSerial = kItemBit | 0x800;
constexpr ItemLook kMarkedLook{0x0003, 0x0021, 1};
constexpr uint16_t kMarkedX = 6;
constexpr uint16_t kMarkedY = 10;
/// The status flag that lets the player take an item whatever its weight.
constexpr uint8_t kMovableStatus = 0x20;

/// The movable things of the scene as the world and container topics send them.
const std::map<uint32_t, ItemLook> kSceneItems = {
    {kItemBit | 0x601, {0x0EED, 0, 500}},     // the pile of coins on the ground
    {kItemBit | 0x500, {0x0E75, 0, 1}},       // the bag on the ground
    {kItemBit | 0x501, {0x0EED, 0, 120}},     // in the bag: coins
    {kItemBit | 0x502, {0x0012, 0, 1}},       // stones
    {kItemBit | 0x503, {0x0FA6, 0x0481, 1}},  // a crate
    {kItemBit | 0x401, {0x1517, 0x0021, 1}},  // in the corpse: a shirt
    {kItemBit | 0x402, {0x152E, 0x01BB, 1}},  // pants
    {kItemBit | 0x403, {0x0EED, 0, 25}},      // coins
    {kItemBit | 0x110, {0x0012, 0, 5}},       // in the player's backpack (the container topic): stones
    {kItemBit | 0x111, {0x0EED, 0, 120}},     // coins
    {kItemBit | 0x112, {0x0EED, 0, 3}},       // a few coins
    {kItemBit | 0x113, {0x0E79, 0, 1}},       // a pouch
    {kBlockSerial, kBlockLook},
    {kMarkedSerial, kMarkedLook},
};

/// The item each link's player holds (picked up, not yet dropped or worn).
struct Held {
    uint32_t serial = 0;
    ItemLook look;
    bool known = false;
};
std::map<const ClientLink*, Held> g_held;

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

void Refuse(ClientLink& link, const std::string& why) {
    link.Log("drop refused: " + why);
    link.Send({0x27, kCannotPickUp});
}

// 0x07: the pick-up is granted without an answer; the shard remembers what is held.
void PickUp(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t amount = in.U16();
    if (!in.Ok()) return;
    Held held;
    held.serial = serial;
    const auto known = kSceneItems.find(serial);
    if (known != kSceneItems.end()) {
        held.look = known->second;
        held.known = true;
    }
    held.look.amount = amount;
    g_held[&context.link] = held;
    context.link.Log("picked up " + Hex(serial) + " x " + std::to_string(amount));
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
    if (target == kNoContainer) {
        TestSupport::WorldItemFields item;
        item.serial = serial;
        item.graphic = held.look.graphic;
        item.x = x;
        item.y = y;
        item.z = z;
        if (held.look.amount > 1) item.amount = held.look.amount;
        if (held.look.hue != 0) item.hue = held.look.hue;
        link.Send(TestSupport::WorldItemPacket(item));
        link.Log(Hex(serial) + " dropped at " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                 std::to_string(z));
        return;
    }
    if ((target & kItemBit) == 0) {
        Refuse(link, "mobile " + Hex(target) + " takes nothing");
        return;
    }
    TestSupport::ContentFields content;
    content.serial = serial;
    content.graphic = held.look.graphic;
    content.amount = held.look.amount;
    content.x = x == kAnyPlace ? kDefaultContainerX : x;
    content.y = y == kAnyPlace ? kDefaultContainerY : y;
    content.container = target;
    content.hue = held.look.hue;
    link.Send(TestSupport::ItemIntoContainerPacket(content));
    link.Log(Hex(serial) + " dropped into " + Hex(target));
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
    PlaceBlock(context.link, kBlockSerial, kBlockLook, kBlockX, kBlockY);
    PlaceBlock(context.link, kMarkedSerial, kMarkedLook, kMarkedX, kMarkedY);
    context.link.Log("a block of wood " + Hex(kBlockSerial) + " and the marked block " + Hex(kMarkedSerial) +
                     " lie south of the player");
}

}  // namespace

bool FindSceneItem(uint32_t serial, SceneItemLook& look) {
    const auto known = kSceneItems.find(serial);
    if (known == kSceneItems.end()) return false;
    look = known->second;
    return true;
}

void AddItemRules(RuleBook& rules) {
    rules.OnPacket(0x07, kTopic, PickUp);
    rules.OnPacket(0x08, kTopic, Drop);
    rules.OnPacket(0x13, kTopic, Wear);
    rules.AfterWorldEntry(kTopic, PlaceBlocks);
}

}  // namespace TestShard
