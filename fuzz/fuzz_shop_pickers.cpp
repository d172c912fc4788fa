// Fuzz target: the vendor packets and the menus - 0x3C into the vendor's two stock containers, 0x74 prices,
// 0x24 art 48 on the vendor, 0x9E sell lists, 0x3B answers, 0x11 gold, 0x1D deletes, 0x7C pick menus and
// 0xAB text queries - through the dispatcher, mixed with clicks, Shift, the bill's buttons, frames and
// keys over the open windows, with the bill's rules checked after every step.
//
// Input: operations to the end, each an operation byte (its value modulo 12) and its operands. Serials come
// from small sets (the vendor, its two stock containers and 12 stock items), so that the packets meet the
// objects and windows the earlier ones made; the raw packet takes its bytes from the input as they are.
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
#include "frame/boundary_wiring.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "server_windows/bill_gump.h"
#include "server_windows/shop_gump.h"
#include "shop_window_data.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"
#include "support/packet_bytes.h"
#include "support/shop_packet_bytes.h"
#include "support/status_packet_bytes.h"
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

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;

constexpr uint32_t kPlayer = 0x00000ABC;
constexpr uint32_t kVendor = 0x00000200;
constexpr uint32_t kStock = 0x40000D00;
constexpr uint32_t kResale = 0x40000D01;
constexpr uint32_t kFirstItem = 0x40000D10;
constexpr uint32_t kItemCount = 12;
constexpr uint16_t kStockGraphic = SampleData::kShopStockGraphic;
constexpr uint16_t kGraphics[] = {SampleData::kShopDaggerGraphic, SampleData::kShopBreadGraphic,
                                  SampleData::kShopLanternGraphic, SampleData::kShopShieldGraphic, 0x0EED};
constexpr uint8_t kRawIds[] = {0x3C, 0x74, 0x24, 0x9E, 0x3B, 0x11, 0x1D, 0x7C, 0xAB};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "shop rule broken: %s\n", why.c_str());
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
Link* g_link = nullptr;

uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};
bool g_shift = false;

void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddShopWindowGumpArt(gumps);
    std::vector<TestSupport::KzpEntry> art;
    SampleData::AddShopItemArt(art);
    TestSupport::WriteMinimalInstall(
        folder, {TestSupport::PackageFile(kGumpArtRow, gumps), TestSupport::PackageFile(kArtRow, art)});
}

void SetTiles() {
    if (EditStaticTileRecord(0) == nullptr) AllocTileData();
    EditStaticTileRecord(kStockGraphic)->flags = kTileFlagContainer;
    EditStaticTileRecord(0x0EED)->flags = kTileFlagStackable;
}

class Reader : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    uint32_t Item() { return kFirstItem + U8() % kItemCount; }
    uint32_t Container() { return U8() % 2 == 0 ? kStock : kResale; }
    uint16_t Graphic() { return kGraphics[U8() % std::size(kGraphics)]; }
};

void Deliver(const Bytes& packet) {
    if (packet.empty()) return;
    g_link->HandlePacket({packet.data(), static_cast<uint32_t>(packet.size())});
}

/// The rules after every step: quantities 1-999 within the stock (1 for layer 27) or the offer, each line's
/// item in its container (or waiting for the frame that drops it), and a total equal to a recount.
void Check() {
    for (CShopGump* shop : OpenShopWindows()) {
        const std::vector<uint32_t>& left = shop->LeftItems();
        uint64_t recount = 0;
        for (const BillLine& line : shop->bill.Lines()) {
            if (line.quantity < 1 || line.quantity > 999) Fail("a quantity outside 1-999");
            if (shop->SellMode()) {
                if (line.sellIndex >= shop->Records().size()) Fail("a sell line past the records");
                const SellRecord& record = shop->Records()[line.sellIndex];
                if (line.quantity > record.amount) Fail("more sold than offered");
                recount += uint64_t{line.quantity} * record.price;
                continue;
            }
            if (line.layer != 26 && line.layer != 27) Fail("a line of no stock layer");
            const StockEntry entry = shop->LookupStock(line.layer, line.item);
            if (!entry.found) {
                bool waiting = false;
                for (uint32_t serial : left) waiting = waiting || serial == line.item;
                if (!waiting && !shop->awaitingAnswer) Fail("a line whose item left its container");
                continue;
            }
            if (line.layer == 27 && line.quantity != 1) Fail("a resale line above 1");
            if (line.layer == 26 && line.quantity > entry.amount && !shop->awaitingAnswer)
                Fail("more on the bill than in stock");
            recount += uint64_t{line.quantity} * entry.price;
        }
        CBillGump* bill = shop->Bill();
        if (bill == nullptr) Fail("a shop without its bill");
        if (bill->total != recount) Fail("a total that is not the recount");
    }
    const std::string lists = TestSupport::CheckWorldLists();
    if (!lists.empty()) Fail(lists);
}

/// A frame: every top-level window ticks.
void Frame() {
    std::vector<GumpHandle> windows;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) windows.emplace_back(gump);
    for (const GumpHandle& handle : windows)
        if (CGump* gump = handle.Get()) gump->Tick();
}

void Pointer(Reader& in) {
    std::vector<GumpHandle> windows;
    for (CShopGump* shop : OpenShopWindows()) {
        windows.emplace_back(shop);
        if (CBillGump* bill = shop->Bill()) windows.emplace_back(bill);
    }
    const uint8_t which = in.U8();
    const uint8_t event = in.U8();
    const int x = in.U8();
    const int y = in.U8();
    if (windows.empty()) return;
    CGump* window = windows[which % windows.size()].Get();
    if (window == nullptr) return;
    switch (event % 12) {
        case 0: window->OnLeftDown(x, y); break;
        case 1: window->OnLeftUp(x, y); break;
        case 2: window->OnMouseMove(x, y); break;
        case 3: window->OnMouseOver(x, y); break;
        case 4: window->OnHover(); break;
        case 5: window->OnWheel(x, y, static_cast<int>(event) - 128); break;
        case 6: window->OnThumbMoved(x, y % 8, nullptr); break;
        case 7: window->OnKey(static_cast<uint32_t>(x) | 0xE000u); break;
        case 8: window->OnRightUp(x, y); break;  // closes both
        default: {
            // A press and release of one of the window's buttons (scrolling, plus, minus, accept, clear).
            std::vector<GumpHandle> buttons;
            for (CGump* child = window->firstChild; child != nullptr; child = child->next)
                if (child->IsButton() && child->visible != 0) buttons.emplace_back(child);
            if (buttons.empty()) break;
            CGump* button = buttons[static_cast<size_t>(x) % buttons.size()].Get();
            if (button == nullptr) break;
            const GumpHandle pressed(button);
            button->OnLeftDown(1, 1);
            if (CGump* still = pressed.Get(); still != nullptr && y % 2 == 0) still->OnHover();
            if (CGump* still = pressed.Get()) still->OnLeftUp(1, 1);
            break;
        }
    }
}

void RunOne(Reader& in) {
    switch (in.U8() % 12) {
        case 0: {  // stock into a container, the count as given
            const uint32_t container = in.Container();
            const uint8_t n = in.U8() % 7;
            std::vector<TestSupport::ContentFields> records;
            for (uint8_t i = 0; i < n; ++i)
                records.push_back({in.Item(), in.Graphic(), 0, in.U16BigEndian(), in.U8(), 0, container, 0});
            Deliver(TestSupport::ContainerContentsPacket(records));
            break;
        }
        case 1: {  // one stock item in
            Deliver(TestSupport::ItemIntoContainerPacket(
                {in.Item(), in.Graphic(), 0, in.U16BigEndian(), in.U8(), 0, in.Container(), 0}));
            break;
        }
        case 2: {  // prices
            const uint32_t container = in.Container();
            std::vector<TestSupport::PriceFields> prices;
            const uint8_t n = in.U8() % 8;
            for (uint8_t i = 0; i < n; ++i) {
                const uint32_t price = in.U32();
                prices.push_back({price, in.TakeText(in.U8() % 12)});
            }
            Deliver(TestSupport::VendorPricesPacket(container, prices));
            break;
        }
        case 3:  // the buy window, on the vendor or something else
            Deliver(TestSupport::OpenGumpPacket(in.U8() % 4 == 0 ? in.Item() : kVendor, 48));
            break;
        case 4: {  // a sell list
            std::vector<TestSupport::SellFields> lines;
            const uint8_t n = in.U8() % 6;
            for (uint8_t i = 0; i < n; ++i) {
                const uint32_t item = in.Item();
                const uint16_t graphic = in.Graphic();
                const uint16_t amount = in.U16BigEndian();
                const uint16_t price = in.U16BigEndian();
                lines.push_back({item, graphic, 0, amount, price, in.TakeText(in.U8() % 10), std::nullopt});
            }
            Deliver(TestSupport::SellListPacket(in.U8() % 4 == 0 ? kPlayer : kVendor, lines));
            break;
        }
        case 5:  // the answer
            Deliver(TestSupport::BuyAnswerPacket(kVendor, in.U8() % 3));
            break;
        case 6: {  // the player's gold
            TestSupport::StatusFields f;
            f.serial = kPlayer;
            f.version = 1;
            f.gold = in.U32();
            Deliver(TestSupport::StatusPacket(f));
            break;
        }
        case 7: {  // a delete
            Bytes b = {0x1D};
            TestSupport::Put32(b, in.U8() % 8 == 0 ? in.Container() : in.Item());
            Deliver(b);
            break;
        }
        case 8: {  // a raw packet of one of the ids
            Bytes b = {kRawIds[in.U8() % std::size(kRawIds)]};
            const Bytes body = in.Take(in.U8());
            b.insert(b.end(), body.begin(), body.end());
            Deliver(b);
            break;
        }
        case 9: Pointer(in); break;
        case 10:  // Shift, and the clock
            g_shift = in.U8() % 2 == 0;
            g_now += in.U8() * 8u;
            break;
        default: Frame(); break;
    }
}

void AddVendor() {
    TestSupport::MobileFields m;
    m.serial = kVendor;
    m.x = 1001;
    m.y = 1000;
    Deliver(TestSupport::MobileIncomingPacket(0x78, m, {{kStock, kStockGraphic, 26, 0}, {kResale, kStockGraphic, 27, 0}}));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-shop-pickers"));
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
    WireShopWindows();
    GetGumpBoundary().isShiftDown.StandIn([] { return g_shift; });
    g_now = 0;
    g_shift = false;
    CreatePlayerObject(kPlayer);
    g_player->updateRange = 18;
    g_player->MoveToInWorld(1000, 1000, 0);
    AddVendor();
    Reader in(data, size);
    while (in.More()) {
        RunOne(in);
        // Items that left show on the bill at the next frame; the rules hold after it.
        for (CShopGump* shop : OpenShopWindows()) shop->Tick();
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    Check();
    TestSupport::TearDownWorld();
    return 0;
}
