// The house designer driven by arbitrary bytes over an entered world.
#include "house_designer_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "house/custom_house_state.h"
#include "house/magic_floor.h"
#include "house/house_components_gump.h"
#include "net/packet_dispatch.h"
#include "world/design_cache.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"
#include "world_fuzz_harness.h"

namespace Fuzz {

namespace {

// The house whose design is checked; CheckAfterDesignData ignores designs for the other serial.
// Both houses use the same foundation multi, and the other one stands ten cells further along x.
constexpr uint32_t kHouse = 0x40000F0A;
constexpr uint32_t kOtherHouse = 0x40000777;
constexpr uint16_t kFoundationMulti = 0x13EC;
/// A four-step staircase (y 0..3) for the staircase tool.
constexpr uint16_t kStaircaseMulti = 0x13EE;
// The player starts at this same cell, and player moves, hovers and placements are counted from
// it.
constexpr int32_t kHouseX = 1000;
constexpr int32_t kHouseY = 1000;

void Fault(const char* what) {
    std::fprintf(stderr, "house designer: %s\n", what);
    std::abort();
}

/// Reads the input's fields; past the end every field is 0 and `ok` turns false.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t U8() {
        if (at_ >= size_) {
            ok_ = false;
            return 0;
        }
        return data_[at_++];
    }
    // High byte first, so 0x12 0x34 gives 0x1234. The two reads are separate statements because
    // the order of two calls inside one expression is not fixed.
    uint16_t U16() {
        const uint16_t high = U8();
        const uint16_t low = U8();
        return static_cast<uint16_t>(high << 8 | low);
    }
    int8_t S8() { return static_cast<int8_t>(U8()); }
    size_t Left() const { return size_ - at_; }
    const uint8_t* Here() const { return data_ + at_; }
    // Clamped so that at_ never passes size_; otherwise Left() would wrap round to a huge count.
    void Skip(size_t n) { at_ += std::min(n, Left()); }
    bool Ok() const { return ok_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Sends one packet to its handler. The list must not be empty, since its first byte is the id.
void Deliver(std::vector<uint8_t>& bytes) {
    if (bytes.size() >= 3 && bytes[0] != 0) {
        // The length replaces the two zero bytes the builders leave after the id, high byte first:
        // a 17-byte design change gets 0x00 0x11.
        bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
        bytes[2] = static_cast<uint8_t>(bytes.size());
    }
    // The handler gets a heap block of exactly the packet's size. A vector may have spare capacity
    // behind its last byte, which could hide a read past the end from the address sanitizer.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    const PacketHandler handler = GetPacketDispatchEntry(bytes[0]).handler;
    if (handler != nullptr) handler({exact.get(), static_cast<uint32_t>(bytes.size())});
}

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v >> 16));
    Put16(b, static_cast<uint16_t>(v));
}

uint32_t SerialOf(uint8_t choice) { return (choice & 1) == 0 ? kHouse : kOtherHouse; }

// Takes a u16 length and that many bytes, or what is left if fewer. The name is relative, so the
// harness's own folder must have been entered before.
void WriteSuppInfo(Cursor& in) {
    const size_t n = std::min<size_t>(in.U16(), in.Left());
    // Removed first, so that an input with length 0 runs without a file instead of with the
    // previous input's.
    std::remove("suppinfo.txt");
    if (n == 0) return;
    if (std::FILE* file = std::fopen("suppinfo.txt", "wb")) {
        std::fwrite(in.Here(), 1, n, file);
        std::fclose(file);
    }
    in.Skip(n);
}

// Builds the fixture for one input. The multi definitions are added before the houses that use the
// foundation's graphic are put into the world.
void EnterWithHouse() {
    EnsureTileData();
    StartWorldAgain(0, kHouseX, kHouseY);
    InitMultiCache();
    auto multi = std::make_shared<KZMultiCollection>(kFoundationMulti, 64);
    for (uint32_t i = 0; i < 64; ++i) {
        // An 8 by 8 square with offsets from -3 to 4 on both axes: component 0 is at (-3, -3),
        // component 10 at (-1, -2) and component 63 at (4, 4).
        multi->SetComponent(i, 0x0519, static_cast<int16_t>(static_cast<int32_t>(i % 8) - 3),
                            static_cast<int16_t>(static_cast<int32_t>(i / 8) - 3), 0, false, false, {}, nullptr);
    }
    AddMultiDefinition(kFoundationMulti, multi);
    auto staircase = std::make_shared<KZMultiCollection>(kStaircaseMulti, 4);
    for (uint32_t i = 0; i < 4; ++i) {
        // Each step is 5 higher and one cell lower in y: step 0 is at y 3, z 0 and step 3 at y 0,
        // z 15.
        staircase->SetComponent(i, 0x0751, 0, static_cast<int16_t>(3 - i), static_cast<int16_t>(5 * i), false, false,
                                {}, nullptr);
    }
    AddMultiDefinition(kStaircaseMulti, staircase);
    UpdateWorldObject(kHouse, kFoundationMulti, 0, 1, kHouseX, kHouseY, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
    UpdateWorldObject(kOtherHouse, kFoundationMulti, 0, 1, kHouseX + 10, kHouseY, 0, 0, 0, 0, 0,
                      kWorldObjectKindMulti, 0);
}

void Leave() {
    // The placeholders leave the world before the world goes.
    FreeCustomHouseState();
    FreeMultiCache();
    EndWorldKeepingLand();
    ClearMultiDefinitions();
}

/// What must hold after the house's new design was applied while it is being designed (a message that is
/// not applied leaves the counts as the design changes left them: a removal by position does not count).
void CheckAfterDesignData() {
    CCustomHouseState& state = GetCustomHouseState();
    if (state.houseSerial != kHouse || !state.IsPlayerInsideDesign()) return;
    // The counts are saved before the recount, which works on the same state and would leave
    // nothing to compare with.
    const int32_t components = state.componentCount;
    const int32_t fixtures = state.fixtureCount;
    state.RecountComponents();
    if (state.componentCount != components || state.fixtureCount != fixtures) Fault("counts unlike a recount");
    DesignBounds b;
    if (!state.GetDesignBounds(b)) return;
    for (const CMultiMagicFloorObj* floor : state.floorObjects) {
        // The edges are not alike: the lower x edge is excluded and the upper one allowed, while
        // both y edges are excluded. With bounds of 997 to 1004 on both axes, x may be 998 to 1004
        // but y only 998 to 1003.
        if (floor->homeX <= b.minX || floor->homeX > b.maxX || floor->homeY <= b.minY || floor->homeY >= b.maxY)
            Fault("a placeholder outside the bounds");
    }
    const CItem* house = state.House();
    if (house == nullptr || house->multiComponents == nullptr) return;
    for (const MultiComponentNode* node = house->multiComponents->first; node != nullptr; node = node->next) {
        // Only components of height 0 or 1 count as floors here; taller ones may share a
        // placeholder's cell and height.
        if (node->object == nullptr || node->object->GetHeight() > 1) continue;
        for (const CMultiMagicFloorObj* floor : state.floorObjects) {
            // Components hold offsets from the house while placeholders hold world positions, so
            // the house's position is added before comparing.
            if (floor->homeX == house->x + node->dx && floor->homeY == house->y + node->dy &&
                floor->homeZ == house->z + node->dz)
                Fault("a placeholder under a floor");
        }
    }
}

void DesignChange(Cursor& in) {
    const uint8_t type = in.U8();
    const uint8_t serial = in.U8();
    const uint16_t graphic = in.U16();
    const int8_t x = in.S8();
    const int8_t y = in.S8();
    const int8_t z = in.S8();
    std::vector<uint8_t> packet{0xBF, 0, 0, 0x00, 0x20};
    Put32(packet, SerialOf(serial));
    packet.push_back(static_cast<uint8_t>(type % 6));
    Put16(packet, graphic);
    // The signed byte is sign-extended to 16 bits, so -2 is sent as 0xFFFE.
    Put16(packet, static_cast<uint16_t>(x));
    Put16(packet, static_cast<uint16_t>(y));
    packet.push_back(static_cast<uint8_t>(z));
    Deliver(packet);
}

// The revision is one input byte, 0 to 255. DesignData numbers its designs from 1 upwards, so the
// two can coincide for its first 255 designs.
void Revision(Cursor& in) {
    const uint8_t serial = in.U8();
    const uint8_t revision = in.U8();
    std::vector<uint8_t> packet{0xBF, 0, 0, 0x00, 0x1D};
    Put32(packet, SerialOf(serial));
    Put32(packet, revision);
    Deliver(packet);
}

void DesignData(Cursor& in) {
    const uint8_t encoding = in.U8();
    const uint8_t flag = in.U8();
    const uint8_t serial = in.U8();
    const uint16_t count = in.U16();
    const uint16_t stated = in.U16();
    const size_t n = std::min<size_t>(stated, in.Left());
    std::vector<uint8_t> packet{0xD8, 0, 0, encoding, flag};
    // Each design its own revision, so that the check below runs only after a design that was applied.
    static uint32_t revision = 0;
    ++revision;
    Put32(packet, SerialOf(serial));
    Put32(packet, revision);
    Put16(packet, count);
    // The stated length goes out as read, even when fewer bytes follow, so the handler also meets
    // packets that promise more than they hold.
    Put16(packet, stated);
    // The header built so far is 17 bytes, so at most 65,518 bytes of data are added and the total
    // still fits the 16-bit length field.
    packet.insert(packet.end(), in.Here(), in.Here() + std::min<size_t>(n, 0xFFFF - packet.size()));
    in.Skip(n);
    Deliver(packet);
    const auto& cache = GetDesignCache();
    if (!cache.empty() && cache.front().serial == kHouse && cache.front().revision == revision) CheckAfterDesignData();
}

void MovePlayer(Cursor& in) {
    const int8_t dx = in.S8();
    const int8_t dy = in.S8();
    const uint8_t z = in.U8();
    // The remainder keeps its sign, so the player lands up to 11 cells either way, on or off the
    // foundation; z is 0 to 99.
    g_player->MoveToInWorld(kHouseX + dx % 12, kHouseY + dy % 12, z % 100);
    // Comes after the move so that it works from the player's new position.
    RefreshMultiComponentsByHeight();
}

/// The placeholder under the pointer is one the design still owns (or none): a deleted one left
/// highlighted would have its hue written into freed memory by the next hover.
void CheckHighlightLive() {
    // The highlighted pointer is only compared, never followed, so the check itself does not touch
    // a deleted placeholder.
    const CCustomHouseState& state = GetCustomHouseState();
    const CMultiMagicFloorObj* lit = state.highlightedFloorObject;
    if (lit != nullptr && std::find(state.floorObjects.begin(), state.floorObjects.end(), lit) == state.floorObjects.end())
        Fault("a highlighted placeholder the design no longer owns");
}

/// The tool's graphic: for the staircase tool an odd choice takes the sample staircase.
int32_t ToolGraphic(int32_t tool, uint16_t graphic) {
    // A u16 cannot hold -1, so 0xFFFF stands for it. The test comes first because 0xFFFF is odd
    // and would otherwise take the sample staircase with that tool.
    if (graphic == 0xFFFF) return -1;
    return tool == kToolPlaceStaircase && (graphic & 1) != 0 ? kStaircaseMulti : graphic;
}

/// The component at a choice of position in the house's list, or null.
CObj* ChosenComponent(CItem& house, uint8_t choice) {
    if (house.multiComponents == nullptr) return nullptr;
    int i = 0;
    for (MultiComponentNode* node = house.multiComponents->first; node != nullptr; node = node->next, ++i) {
        if (i == choice) return node->object;
    }
    // A choice past the end of the list gives null, so the erase hover and the click callback are
    // also tried without a component.
    return nullptr;
}

/// A hover of tools 0-5 (u8 tool, u16 graphic, s8 x, s8 y, u8 flags: bit 0 forced, bit 1 arm the tool
/// first, the rest the erase tool's component choice).
void Hover(Cursor& in) {
    CCustomHouseState& state = GetCustomHouseState();
    const uint8_t tool = in.U8();
    const uint16_t graphic = in.U16();
    const int8_t x = in.S8();
    const int8_t y = in.S8();
    const uint8_t flags = in.U8();
    CItem* house = state.House();
    // Returns only after all fields are read, so a hover uses up the same six bytes whether or not
    // there is a house.
    if (house == nullptr) return;
    state.toolMode = tool % 6;
    // The mode is set first because ToolGraphic depends on it.
    state.selectedGraphic = ToolGraphic(state.toolMode, graphic);
    if ((flags & 2) != 0) {
        if (state.toolMode == kToolPlaceStaircase) {
            state.BeginStairsPreview();
        } else {
            state.BeginComponentPreview();
        }
    }
    if (state.toolMode == kToolErase) {
        // The upper six bits choose component 0 to 63: flags 0x16 arm the tool and pick component
        // 5.
        state.UpdateEraseHover(ChosenComponent(*house, static_cast<uint8_t>(flags >> 2)));
    } else {
        state.UpdateHoverAtCell(kHouseX + x % 12, kHouseY + y % 12, (flags & 1) != 0);
    }
    CheckHighlightLive();
}

void ToolClick(Cursor& in) {
    CCustomHouseState& state = GetCustomHouseState();
    const uint8_t tool = in.U8();
    const uint16_t graphic = in.U16();
    const int8_t x = in.S8();
    const int8_t y = in.S8();
    const uint8_t choice = in.U8();
    CItem* house = state.House();
    if (house == nullptr) return;
    // Modulo 7 reaches one mode more than Hover does; that mode goes to the default branch below.
    state.toolMode = tool % 7;
    state.selectedGraphic = ToolGraphic(state.toolMode, graphic);
    CObj* target = ChosenComponent(*house, choice);
    switch (state.toolMode) {
        case kToolPlace:
        case kToolPlaceWall:
        case kToolPlaceStair:
            state.PlaceSelectedAt(*house, kHouseX + x % 12, kHouseY + y % 12);
            break;
        case kToolPlaceStaircase:
            state.PlaceStaircaseAt(*house, kHouseX + x % 12, kHouseY + y % 12);
            break;
        default:
            // Modes that do not place at a cell act on the chosen component through the click
            // callback.
            DesignClickCallback(target);
            break;
    }
    CheckHighlightLive();
}

void Button(Cursor& in) {
    CCustomHouseState& state = GetCustomHouseState();
    const uint8_t button = in.U8();
    switch (button % 11) {
        case 0: state.RequestBackup(); break;
        case 1: state.RequestRestore(); break;
        case 2: state.RequestCommit(); break;
        case 3: state.RequestSynch(); break;
        case 4: state.RequestClear(); break;
        case 5: state.RequestRevert(); break;
        // The quotient serves as a second choice: button 50 gives case 6 and, from 50 / 11 = 4,
        // floor 4.
        case 6: state.SelectFloor(button / 11 % 6); break;
        case 7: state.CycleFloorView(button / 11 % 6); break;
        // Parity still varies within this case: button 8 raises by 3 and button 19 lowers by 3.
        case 8: state.AdjustRoofZ(button % 2 == 0 ? 3 : -3); break;
        case 9: state.SetRoofMode(!state.roofMode); break;
        default: state.CountsChanged(); break;
    }
}

}  // namespace

void RunHouseDesigner(const uint8_t* data, size_t size) {
    // Two bytes are needed for the length that WriteSuppInfo reads first.
    if (size < 2) return;
    EnterOwnWorldFolder("kz-fuzz-house-designer");
    Cursor in(data, size);
    WriteSuppInfo(in);
    EnterWithHouse();
    int steps = 0;
    // At most 64 steps bound the work for one input. A step that runs out of bytes midway finishes
    // with zeros.
    while (in.Left() > 0 && steps++ < 64) {
        switch (in.U8() % 8) {
            case 0: DesignChange(in); break;
            case 1: Revision(in); break;
            case 2: DesignData(in); break;
            case 3: MovePlayer(in); break;
            case 4: ToolClick(in); break;
            case 5: Button(in); break;
            case 6: CloseHouseComponentsGump(); break;
            default: Hover(in); break;
        }
        // Repeated after every step because the cases other than hovers and clicks do not check
        // the highlight themselves.
        CheckHighlightLive();
    }
    Leave();
}

// Final teardown after the last input. A completed run has already called Leave, so Leave must
// bear being called twice in a row.
void LeaveHouseDesigner() {
    Leave();
    EndWorld();
}

}  // namespace Fuzz
