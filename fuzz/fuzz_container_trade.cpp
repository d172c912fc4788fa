// Fuzz target: the container and trade packets (0x24 open, 0x25 item in, 0x3C contents, 0x1D delete, 0x27
// pick-up refused, 0x6F secure trade) through the dispatcher, mixed with pointer events over the open
// windows, drops, clock steps and ticks, with the windows' rules checked after every step.
//
// Input: operations to the end, each an operation byte (its value modulo 10) and its operands. Serials
// come from a small set (the player's backpack and 15 more), graphics from a list of containers, stacks
// and plain things, so that the packets meet the objects and windows the earlier ones made; the trade
// packet and the raw packet take their bytes from the input as they are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "container_data.h"
#include "frame/boundary_wiring.h"
#include "fuzz_folder.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "server_windows/container_gump.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/cell_grid.h"
#include "world/container.h"
#include "world/drag_record.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "fuzz_input.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;

constexpr uint32_t kPack = 0x40000100;
constexpr uint16_t kPackGraphic = 0x0E75;
constexpr uint16_t kGraphics[] = {kPackGraphic, SampleData::kPouchGraphic, 0x0EED, 0x0012, 0x0010,
                                  0x2006, 0x0030, SampleData::kBoardPieceGraphic};
constexpr uint16_t kArts[] = {60, 9, 2330, 2350, 82, 62, 0xFFFF, 30558};
constexpr uint8_t kRawIds[] = {0x24, 0x25, 0x3C, 0x1D, 0x27, 0x6F};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "container window rule broken: %s\n", why.c_str());
    std::abort();
}

/// The sent packets go nowhere.
class Sink : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};
Sink g_sink;

/// The main connection as the dispatcher sees it.
struct Link : PacketLink {
    PacketFramer framer;
    bool IsLinkOpen() const override { return true; }
    bool IsCompressedLink() const override { return true; }
    bool IsMainConnection() const override { return true; }
    void HandlePacket(PacketView packet) override { DispatchPacket(*this, packet); }
    void CountIncomingPacket(uint8_t, uint32_t) override {}
    PacketFramer& Framer() override { return framer; }
};

uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

std::string PackedName(int row, int record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

/// Every required file with one small record; the container windows' gump art; item art for the graphics.
void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddContainerGumpArt(gumps);
    std::vector<TestSupport::KzpEntry> art;
    SampleData::AddContainerItemArt(art);
    for (uint16_t graphic : {0x0EED, 0x0EEE, 0x0EEF, 0x0010, 0x0012, 0x2006}) {
        art.push_back(
            {PackedName(kArtRow, 0x4000 + graphic), TestSupport::BuildItemArt(20, 24, [](int x, int y) {
                 return (x + y) % 6 == 0 ? -1 : (x * 3 + y) & 0x7FFF;
             })});
    }
    TestSupport::WriteMinimalInstall(
        folder, {TestSupport::PackageFile(kGumpArtRow, gumps), TestSupport::PackageFile(kArtRow, art)});
}

void SetTiles() {
    if (EditStaticTileRecord(0) == nullptr) AllocTileData();
    const struct {
        uint16_t graphic;
        uint64_t flags;
        uint8_t layer;
    } tiles[] = {{kPackGraphic, kTileFlagContainer, 21},
                 {SampleData::kPouchGraphic, kTileFlagContainer, 0},
                 {0x0EED, kTileFlagStackable, 0},
                 {0x0012, kTileFlagStackable | kTileFlagPartialHue, 0},
                 {0x0030, 0x400000, 11}};
    for (const auto& t : tiles) {
        StaticTileRecord* record = EditStaticTileRecord(t.graphic);
        record->flags = t.flags;
        record->layer = t.layer;
    }
}

/// Reads the operands (numbers high byte first, as packets carry them); past the end every read gives 0.
class Reader : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    uint32_t Serial() {
        const uint8_t b = U8();
        return b == 0 ? kPack : kPack + 0x10 + (b % 15);
    }
    uint16_t Graphic() { return kGraphics[U8() % std::size(kGraphics)]; }
};

Link* g_link = nullptr;

void Deliver(const Bytes& packet) {
    if (packet.empty()) return;
    g_link->HandlePacket({packet.data(), static_cast<uint32_t>(packet.size())});
}

/// Every container window, top-level or embedded.
void Collect(CGump* list, std::vector<CContainerGump*>& out) {
    for (CGump* gump = list; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) Fail("a dead gump in a list");
        if (gump->IsContainerGump()) out.push_back(static_cast<CContainerGump*>(gump));
        Collect(gump->firstChild, out);
    }
}

std::vector<CContainerGump*> Windows() {
    std::vector<CContainerGump*> windows;
    Collect(TopGumpList, windows);
    return windows;
}

/// The rules: a window's container lives and knows it as its window; the world's lists and contents hold
/// together.
void Check() {
    for (CContainerGump* window : Windows()) {
        CItem* container = window->Container();
        if (container == nullptr) Fail("a window outlived its container");
        if (!container->IsContainer()) Fail("a window of something that holds nothing");
        if (static_cast<CContainer*>(container)->openWindow != window) Fail("a container forgot its window");
    }
    const std::string lists = TestSupport::CheckWorldLists();
    if (!lists.empty()) Fail(lists);
}

void Pointer(Reader& in) {
    const std::vector<CContainerGump*> windows = Windows();
    const uint8_t which = in.U8();
    const uint8_t event = in.U8();
    const int x = in.U8();
    const int y = in.U8();
    if (windows.empty()) return;
    CContainerGump* window = windows[which % windows.size()];
    switch (event % 10) {
        case 0: window->OnLeftDown(x, y); break;
        case 1: window->OnLeftUp(x, y); break;
        case 2: window->OnMouseMove(x, y); break;
        case 3: window->OnMouseOver(x, y); break;
        case 4: window->OnMouseLeave(); break;
        case 5: window->OnHover(); break;
        case 6: window->DropDragged(x, y); break;
        case 7: window->Tick(); break;
        case 8: window->OnRightUp(x, y); break;  // closes it
        default: window->RedrawItem(FindObjBySerial(kPack + 0x10 + (x % 15))); break;
    }
}

void RunOne(Reader& in) {
    switch (in.U8() % 10) {
        case 0: {  // open
            const uint32_t serial = in.Serial();
            Deliver(TestSupport::OpenGumpPacket(serial, kArts[in.U8() % std::size(kArts)]));
            break;
        }
        case 1: {  // one item into a container
            TestSupport::ContentFields f{in.Serial(), in.Graphic(), in.U8(),
                                         in.U16BigEndian(), in.U16BigEndian(), in.U16BigEndian(),
                                         in.Serial(), in.U16BigEndian()};
            Deliver(TestSupport::ItemIntoContainerPacket(f));
            break;
        }
        case 2: {  // a content list, its count as given
            const uint8_t n = in.U8() % 9;
            std::vector<TestSupport::ContentFields> records;
            for (uint8_t i = 0; i < n; ++i)
                records.push_back({in.Serial(), in.Graphic(), 0, in.U16BigEndian(), in.U8(), in.U8(), in.Serial(),
                                   in.U16BigEndian()});
            const uint8_t count = in.U8();
            Deliver(TestSupport::ContainerContentsPacket(records, count % 2 == 0 ? records.size() : count));
            break;
        }
        case 3: {  // delete
            Bytes b = {0x1D};
            TestSupport::Put32(b, in.Serial());
            Deliver(b);
            break;
        }
        case 4:  // pick-up refused
            Deliver({0x27, in.U8()});
            break;
        case 5: {  // a raw packet of one of the ids
            Bytes b = {kRawIds[in.U8() % std::size(kRawIds)]};
            const Bytes body = in.Take(in.U8());
            b.insert(b.end(), body.begin(), body.end());
            Deliver(b);
            break;
        }
        case 6: Pointer(in); break;
        case 7: g_now += in.U8() * 8u; break;
        case 8: {  // something in hand, or nothing
            const uint8_t b = in.U8();
            g_dragRecord.active = b % 3 != 0;
            g_dragRecord.serial = kPack + 0x10 + (b % 15);
            g_dragRecord.graphic = kGraphics[b % std::size(kGraphics)];
            break;
        }
        default:  // a frame's ticks
            for (CContainerGump* window : Windows()) window->Tick();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-container-trade"));
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    Platform::SetClockOverride(&kClock);
    SetMainPacketTarget(&g_sink);
    static Link link;
    g_link = &link;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    ResetCellGrid();
    ResetWorldLists();
    SetTiles();
    ClearDragRecord();
    WireContainerWindows();
    CContainerGump::ResetAnimationThreshold();
    OffsetGumps = (size % 2) == 0;
    g_now = 0;
    CreatePlayerObject(0x00000ABC);
    CMobile::Equip(CreateWornItem(kPack, kPackGraphic, 0), g_player, 21);
    Reader in(data, size);
    while (in.More()) {
        RunOne(in);
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    Check();
    TestSupport::TearDownWorld();
    return 0;
}
