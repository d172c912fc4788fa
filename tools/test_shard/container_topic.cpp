// Rules of containers: using (0x06) one of the scene's containers opens it - the container window's art
// (0x24), then what it holds (0x3C). The player's backpack holds a pile of stones, coins and a pouch, and
// opens when the player uses it (from the paperdoll or the menu bar); the bag on the ground and the corpse
// hold what the world topic put in them at world entry.
#include <string>
#include <vector>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "container";

constexpr uint32_t kItem = 0x40000000;
// The scene's containers (world_topic.cpp): the player's backpack is the fifth piece of its clothes.
constexpr uint32_t kPlayerBackpack = kItem | 0x104;
constexpr uint32_t kCorpse = kItem | 0x400;
constexpr uint32_t kBag = kItem | 0x500;
// The arts they open with: the backpack and the bag 60, the corpse the plain box 9.
constexpr uint16_t kBackpackArt = 60;
constexpr uint16_t kCorpseArt = 9;
// Graphics as the world topic uses them.
constexpr uint16_t kShirt = 0x1517;
constexpr uint16_t kPants = 0x152E;
constexpr uint16_t kCoins = 0x0EED;
constexpr uint16_t kStones = 0x0012;
constexpr uint16_t kCrate = 0x0FA6;
constexpr uint16_t kPouch = 0x0E79;

using Contents = std::vector<TestSupport::ContentFields>;

Contents BackpackContents() {
    return {{kItem | 0x110, kStones, 0, 5, 60, 80, kPlayerBackpack, 0},
            {kItem | 0x111, kCoins, 0, 120, 110, 110, kPlayerBackpack, 0},
            {kItem | 0x112, kCoins, 0, 3, 140, 80, kPlayerBackpack, 0},
            {kItem | 0x113, kPouch, 0, 1, 100, 75, kPlayerBackpack, 0}};
}

void Open(ClientLink& link, uint32_t serial, uint16_t art, const Contents& contents) {
    link.Send(TestSupport::OpenGumpPacket(serial, art));
    link.Send(TestSupport::ContainerContentsPacket(contents));
    link.Log("container " + std::to_string(serial & 0xFFFF) + " opened with " + std::to_string(contents.size()) +
             " items");
}

// 0x06: the use request of an object.
void UseObject(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    if (!link.State().inWorld) return;
    switch (serial) {
        case kPlayerBackpack:
            Open(link, serial, kBackpackArt, BackpackContents());
            break;
        case kBag:
            Open(link, serial, kBackpackArt,
                 {{kItem | 0x501, kCoins, 0, 120, 40, 60, kBag, 0},
                  {kItem | 0x502, kStones, 0, 1, 70, 70, kBag, 0},
                  {kItem | 0x503, kCrate, 0, 1, 90, 80, kBag, 0x0481}});
            break;
        case kCorpse:
            Open(link, serial, kCorpseArt,
                 {{kItem | 0x401, kShirt, 0, 1, 0, 0, kCorpse, 0x0021},
                  {kItem | 0x402, kPants, 0, 1, 0, 0, kCorpse, 0x01BB},
                  {kItem | 0x403, kCoins, 0, 25, 30, 40, kCorpse, 0}});
            break;
        default:
            // A serial another topic owns is its to answer.
            if (HandUseToOwner(context, serial)) break;
            link.Log("a use request for serial " + std::to_string(serial) + ", which opens nothing: not answered");
            break;
    }
}

}  // namespace

void AddContainerRules(RuleBook& rules) {
    rules.OnPacket(0x06, kTopic, UseObject);
}

}  // namespace TestShard
