// Fuzz target: old-style item descriptions (0xBF sub-command 0x10 with property lists off) and house
// revisions (0x1D) for items on the ground and inside a container whose window opens and shuts, with items
// released between them. After every step each object has at most one item property label.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/feature_flags.h"
#include "net/handlers/general_info_handlers.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"

namespace {

constexpr uint32_t kGround = 0x40000100;
constexpr uint32_t kBag = 0x40000200;
constexpr uint32_t kInBag = 0x40000300;
constexpr int kEach = 4;
/// A container graphic of the fixture tile data (a backpack).
constexpr uint16_t kBagGraphic = 0x0E75;

/// The window a container shows in (what the label finds over a contained item).
class BagWindow : public CGump {
public:
    explicit BagWindow(CObj* bag) : CGump(100, 100, 0, bag, 1, 40, 40) {}
    bool IsContainerGump() const override { return true; }
};

void CheckOneLabelEach() {
    std::vector<const CObj*> seen;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump) || !gump->IsItemPropGump() || gump->owner == nullptr) continue;
        for (const CObj* other : seen)
            if (other == gump->owner) std::abort();
        seen.push_back(gump->owner);
    }
}

uint32_t Pick(uint8_t byte) {
    const uint32_t base = byte & 0x80 ? kInBag : kGround;
    return base + (byte % kEach);
}

void MakeItems() {
    for (int i = 0; i < kEach; ++i)
        UpdateWorldObject(kGround + static_cast<uint32_t>(i), 0x0F00, 0, 1, 1000 + i, 1000, 0, 0, 0, 0, 0, 0, 0);
    UpdateWorldObject(kBag, kBagGraphic, 0, 1, 1001, 1001, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < kEach; ++i)
        AddObjectToContainer(kInBag + static_cast<uint32_t>(i), 0x0F00, 0, 1, static_cast<int16_t>(10 * i), 10, kBag, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-object-description");
    Fuzz::EnsureTileData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartWorld(0, 1000, 1000);
    SetCharacterListFlags(0x08);
    MakeItems();
    size_t at = 0;
    // Steps: an op byte, a length byte, that many payload bytes.
    while (at + 2 <= size) {
        const uint8_t op = data[at];
        const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* payload = data + at + 2;
        at += 2 + n;
        switch (op % 5) {
            case 0:
            case 1: {
                // The description (0x10) or a house revision (0x1D), for one of the items or any serial.
                const uint8_t sub = op % 5 == 0 ? 0x10 : 0x1D;
                std::vector<uint8_t> packet = {0xBF, 0, 0, 0x00, sub};
                const uint32_t serial = (op & 0x40) != 0 || n == 0 ? Pick(op) : 0;
                if (serial != 0) {
                    for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<uint8_t>(serial >> shift));
                }
                packet.insert(packet.end(), payload, payload + n);
                packet[1] = static_cast<uint8_t>(packet.size() >> 8);
                packet[2] = static_cast<uint8_t>(packet.size());
                HandleGeneralInformation({packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 2: {
                // The bag's window opens, or shuts.
                CGump* open = nullptr;
                for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
                    if (IsValidObject(gump) && gump->IsContainerGump()) open = gump;
                if (open != nullptr) {
                    delete open;
                } else if (CItem* bag = FindObjBySerial(kBag)) {
                    CGump::Attach(new BagWindow(bag), nullptr);
                }
                break;
            }
            case 3:
                if (CItem* item = FindObjBySerial(Pick(op >> 3 | (op & 0x80)))) item->Release();
                break;
            default:
                MakeItems();
                break;
        }
        CheckOneLabelEach();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    Fuzz::EndWorld();
    return 0;
}
