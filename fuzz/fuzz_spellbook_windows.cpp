// Fuzz target: the spellbook, the combat and racial ability books and their icons. The spellbook's packets
// (0xBF sub-commands 0x1B and 0x25, 0x24 with gump 0xFFFF) go through the dispatcher into a small world that
// holds a spellbook beside the player, mixed with the player's race and tithing changes, weapon abilities,
// presses, moves, releases and hovers through the pointer routing, clock steps, and releases of the book.
// After every step the windows' rules are checked.
//
// Input: operations to the end, each an operation byte and its operands; the low four bits pick the case.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "net/feature_flags.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/mount_tables.h"
#include "render/text/bitmap_font.h"
#include "server_windows/ability_book_gump.h"
#include "server_windows/spell_icon_gump.h"
#include "server_windows/spellbook_gump.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/container.h"
#include "world/object_lists.h"
#include "world/spell_tables.h"
#include "world/weapon_abilities.h"
#include "world/world_boundary.h"
#include "world_fuzz_harness.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;

// Turns the input bytes into packets, pointer events and clock steps, and aborts when a gump or
// the world breaks a rule. Start-up, once per process, writes the art, loads the fonts and
// installs the clock, the packet sink and the link. Each input then starts a world, puts the book
// in it and lets `Run` take one operation at a time from `Reader`. The packet builders' bytes go
// through `Deliver` straight to the dispatcher, so `g_link` must be set before the first packet.
// `Check` walks the shared gump list after each operation, and once more when the gumps are gone.
constexpr uint32_t kBook = 0x40000801;
// `PlaceBook` does not create this serial; packets that carry it name something other than the
// book.
constexpr uint32_t kNobody = 0x40000899;
constexpr uint16_t kBookGraphic = 0x0EFA;
constexpr int32_t kWorldX = 1000;
constexpr int32_t kWorldY = 1000;

// The text goes out before the abort, so a crash log tells which rule broke. As it does not
// return, `Check` can go on to use a pointer that it has just tested for null.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "spellbook window rule broken: %s\n", why.c_str());
    std::abort();
}

// Outgoing packets are dropped, but the append reports success, so senders carry on as if the
// bytes had been queued.
class Sink : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};
Sink g_sink;

// Answers as an open, compressed main connection. A packet is dispatched inside `HandlePacket`, so
// its effects are complete when `Deliver` returns. The framer is there because `Framer` has to
// return a reference; `Deliver` does not use it.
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

// Moves only in `Run`'s clock step and goes back to 0 for each input, so the same bytes see the
// same times.
uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

void Deliver(const Bytes& packet) {
    if (!packet.empty()) g_link->HandlePacket({packet.data(), static_cast<uint32_t>(packet.size())});
}

// ---- The install ----

/// The book, its small picture, corners, circle buttons and ribbons, and the icons, each solid.
void WriteInstall(const fs::path& folder) {
    // Each row is the first and last art id, both included, then the width and height: {2221,
    // 2224}, {8, 16} makes four pieces of 8 by 16.
    const std::pair<std::pair<int32_t, int32_t>, std::pair<int, int>> runs[] = {
        {{2220, 2220}, {380, 212}}, {{2234, 2234}, {40, 30}},    {{2221, 2224}, {8, 16}},
        {{2225, 2232}, {24, 12}},   {{2235, 2236}, {16, 16}},    {{2240, 2303}, {44, 44}},
        {{2101, 2101}, {20, 4}},    {{11010, 11010}, {380, 212}}, {{11013, 11013}, {40, 30}},
        {{11047, 11047}, {40, 30}}, {{11049, 11049}, {380, 212}}, {{20992, 21022}, {44, 44}},
        {{24016, 24031}, {44, 44}},
    };
    std::vector<TestSupport::KzpEntry> gumps;
    for (const auto& [arts, size] : runs) {
        for (int32_t art = arts.first; art <= arts.second; ++art) {
            char name[kPackedNameSize];
            BuildPackedRecordName(kGumpArtRow, art, name);
            // The pixel value is the art id with its low bit set, so it is never 0; arts 2220 and
            // 2221 both get 2221.
            gumps.push_back({name, TestSupport::BuildGumpArt(size.first, size.second,
                                                             [art](int, int) { return static_cast<uint16_t>(art | 1); })});
        }
    }
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
}

std::string FontsFile() {
    const std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts, TestSupport::BoxGlyphFont(5, 12));
    return TestSupport::BuildFontsFile(fonts);
}

// The book arrives by packet, one tile beside the player in x. Used at the start of an input and
// again when `Run` brings a released book back under the same serial.
void PlaceBook() {
    TestSupport::WorldItemFields f;
    f.serial = kBook;
    f.graphic = kBookGraphic;
    f.x = static_cast<uint16_t>(kWorldX + 1);
    f.y = static_cast<uint16_t>(kWorldY);
    Deliver(TestSupport::WorldItemPacket(f));
}

class Reader : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    // Three byte values in four name the book; multiples of four name the absent serial.
    uint32_t Serial() { return U8() % 4 != 0 ? kBook : kNobody; }
    uint16_t Spell() {
        // One byte, modulo 14, reaches ids that lie far apart and both ends of the 16-bit range:
        // 12 gives 0 and 13 gives 0xFFFF.
        static constexpr uint16_t kSpells[] = {1, 5, 8, 9, 17, 20, 64, 65, 101, 201, 401, 705, 0, 0xFFFF};
        return kSpells[U8() % std::size(kSpells)];
    }
};

Bytes GeneralInfo(uint16_t subCommand, const Bytes& body) {
    Bytes b = {0xBF, 0, 0};
    TestSupport::Put16(b, subCommand);
    b.insert(b.end(), body.begin(), body.end());
    // The length counts the whole packet, header included, so it is filled in after the body. A
    // toggle's 3-byte body gives 3 + 2 + 3 = 8.
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(b.size());
    return b;
}

Bytes Contents(Reader& in) {
    Bytes body;
    TestSupport::Put16(body, 1);
    TestSupport::Put32(body, in.Serial());
    TestSupport::Put16(body, kBookGraphic);
    TestSupport::Put16(body, in.U8() % 2 == 0 ? 1 : in.Spell());
    for (int i = 0; i < 8; ++i) body.push_back(in.U8());
    // The full body is 18 bytes, so the remainder keeps 0 to 17 of them and at least one is lost.
    // The length is written afterwards and agrees with the cut body: 7 bytes kept make a packet of
    // 12.
    if (in.U8() % 8 == 0) body.resize(in.U8() % body.size());  // cut short
    return GeneralInfo(0x1B, body);
}

Bytes Toggle(Reader& in) {
    Bytes body;
    TestSupport::Put16(body, in.Spell());
    body.push_back(in.U8() % 3);
    return GeneralInfo(0x25, body);
}

Bytes OpenBook(Reader& in) {
    Bytes b = {0x24};
    TestSupport::Put32(b, in.Serial());
    // This packet has no length field: it is 7 bytes. One byte value in eight asks for gump 60
    // instead of the book's 0xFFFF.
    TestSupport::Put16(b, in.U8() % 8 != 0 ? 0xFFFF : 60);
    return b;
}

/// The pointer through the routing: a press, a move, a release, a right click or a frame's hover pass.
void Pointer(Reader& in) {
    const uint8_t event = in.U8();
    // x runs from -10 to 809 and y from -10 to 609, so on the 800 by 600 screen the pointer also
    // lands just outside each edge.
    const int x = static_cast<int>(in.U16BigEndian() % 820) - 10;
    const int y = static_cast<int>(in.U16BigEndian() % 620) - 10;
    SetMousePosition(x, y);
    // Left press and left release are separate events, so packets, clock steps or the book's
    // release can come between them. The right click is whole. Remainders 3 to 5 all give the
    // hover pass, which takes its place from `SetMousePosition`.
    switch (event % 6) {
        case 0: OnLeftMouseDown(x, y); break;
        case 1: OnLeftMouseUp(x, y); break;
        case 2: OnRightMouseDown(x, y); OnRightMouseUp(x, y); break;
        default: UpdateMouseHover(); break;
    }
}

void Run(uint8_t op, Reader& in) {
    // The remainder of the whole byte picks the case: 0x10 runs case 4.
    switch (op % 12) {
        case 0: Deliver(Contents(in)); break;
        case 1: Deliver(Toggle(in)); break;
        case 2: Deliver(OpenBook(in)); break;
        case 3: {  // the player's status: race and tithing points
            SetRacialAbilityRace(in.U8() % 5);
            RefreshSpellBookGumpsOfKind(3);
            RefreshRacialAbilityIcon();
            break;
        }
        case 4: case 5: case 6: Pointer(in); break;
        // Steps of 8 up to 2040, then a hover pass with the pointer where it was, so time passes
        // without a move.
        case 7: g_now += in.U8() * 8u; UpdateMouseHover(); break;
        case 8: OpenGumpByArtId(nullptr, in.U8() % 2 == 0 ? 11010 : 11049, 0, 0, 0); break;
        case 9: {  // the book released, or put back
            // Takes no operand: whether the book exists decides. The release can come while its
            // window is open or one of its spells is pressed.
            if (CItem* book = FindObjBySerial(kBook)) book->Release();
            else PlaceBook();
            break;
        }
        case 10: SelectAbility(in.U8() % 33); break;
        default: {  // an icon made as a drag or the desktop would
            // One byte picks both the index's source, by parity, and the icon's type, modulo 3, so
            // every pairing occurs: 4 makes an ability icon with an index from the spell list.
            const uint8_t kind = in.U8();
            const int32_t index = kind % 2 == 0 ? in.Spell() : in.U8() % 8;
            const int32_t x = in.U8() * 3;
            if (kind % 3 == 0) RaiseOrMakeSpellIcon(index, x, 300);
            else if (kind % 3 == 1) RaiseOrMakeAbilityIcon(index, x, 300);
            else RaiseOrMakeRacialAbilityIcon(index, x, 300);
            break;
        }
    }
}

void Check() {
    // Keyed by kind and index together: a spell icon and an ability icon may share an index, but
    // two spell icons may not.
    std::map<std::pair<int, int32_t>, int> icons;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // Comes first because the tests below call methods on the gump.
        if (!IsValidObject(gump)) Fail("a dead gump in the list");
        const bool spellbook = gump->IsSpellBookGump();
        if (spellbook || gump->IsAbilityBookGump() || gump->IsRacialBookGump()) {
            const auto* book = static_cast<const CEntryBookGump*>(gump);
            // Pages turn in pairs, so 1, 3 and 5 pass. The first test also catches negative odd
            // numbers.
            if (book->leftPage < 1 || book->leftPage % 2 == 0) Fail("an even or zero left page");
            const int32_t entry = book->pressedEntry;
            // A contents packet can change the book while a spell is held down, so the pressed
            // spell is compared with what the book holds now.
            if (spellbook && entry != CEntryBookGump::kNoEntry &&
                !static_cast<const CSpellBookGump*>(book)->Holds(entry))
                Fail("a pressed spell the book does not hold");
            if (gump->IsAbilityBookGump() && entry != CEntryBookGump::kNoEntry && entry != 1 && entry != 2)
                Fail("a pressed ability icon that is neither");
            if (gump->IsRacialBookGump() && entry != CEntryBookGump::kNoEntry && (entry < 0 || entry > 5))
                Fail("a pressed racial ability out of range");
        }
        if (spellbook) {
            // The serial and the pointer must lead to the same object. A book released and placed
            // again has the old serial, so the serial alone would not show that the window still
            // points at the former one.
            CItem* item = FindObjBySerial(gump->ownerSerial);
            if (item == nullptr || gump->owner != item) Fail("a window of a released book");
            if (!item->IsContainer() || static_cast<CContainer*>(item)->openWindow != gump)
                Fail("a book that does not know its window");
        }
        const int kind = gump->IsSpellIconGump() ? 1 : gump->IsAbilityIconGump() ? 2 : gump->IsRacialAbilityIconGump() ? 3 : 0;
        // A new key starts at 0, so the first icon counts 1 and passes and a second one fails. The
        // test of `kind` guards the cast.
        if (kind != 0 && ++icons[{kind, static_cast<CIconGump*>(gump)->IconIndex()}] > 1)
            Fail("two icons of one kind and index");
    }
    const std::string lists = TestSupport::CheckWorldLists();
    if (!lists.empty()) Fail(lists);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const fs::path& folder = Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-spellbook-windows");
    // The files must be on disk before the file manager and the data file table look for them.
    WriteInstall(folder);
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    const std::string fonts = FontsFile();
    LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(fonts.data()), fonts.size());
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    SpellTable();
    Platform::SetClockOverride(&kClock);
    SetMainPacketTarget(&g_sink);
    // Static because `g_link` is used long after this function returns.
    static Link link;
    g_link = &link;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::EnsureTileData();
    Fuzz::StartWorld(0, kWorldX, kWorldY);
    // The last input's tear-down reset the world's boundary: the windows hear its calls again.
    WireSpellbookWindows();
    // These settings live outside the input, so each run puts them back: a crash must replay from
    // its own bytes alone.
    SetCharacterListFlags(0x20);
    SetRacialAbilityRace(1);
    ResetWeaponAbilities();
    ClearSpellToggleStates();
    lastCastSpell = 0;
    g_now = 0;
    PlaceBook();
    Reader in(data, size);
    // Every operation takes at least its own byte, so the loop ends with the input.
    while (in.More()) {
        Run(in.U8(), in);
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    // With no gumps left, only the world's lists are examined here; this has to come before the
    // world is ended.
    Check();
    Fuzz::EndWorld();
    return 0;
}
