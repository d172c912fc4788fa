// Fuzz target: the book, bulletin board and course map windows. Their packets (0x93, 0xD4, 0x66 for books;
// 0x71 for boards; 0x90, 0xF5, 0x56 for maps) go through the dispatcher into a small world that holds a
// book, a board and a map item, mixed with keys, typed characters, presses, releases, drags, hovers, clock
// steps and releases of the items. After every step the windows' rules are checked.
//
// Input: operations to the end, each an operation byte and its operands. The low four bits of the
// operation pick the case: 0-7 books, 8-11 boards, 12-15 maps; the high bits are free for a case's own
// variants. Serials come from a small set (the book, the board, the map and a serial nobody holds), so that
// the packets meet the objects and windows the earlier ones made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "book_data.h"
#include "frame/boundary_wiring.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_font.h"
#include "server_windows/book_gump.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/object_lists.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world_fuzz_harness.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;

constexpr uint32_t kBook = 0x40000701;
constexpr uint32_t kBoard = 0x40000703;
constexpr uint32_t kMap = 0x40000704;
constexpr uint32_t kNobody = 0x40000799;
constexpr uint16_t kBookGraphic = 0x0FEF;
constexpr int32_t kWorldX = 1000;
constexpr int32_t kWorldY = 1000;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "book, board or map window rule broken: %s\n", why.c_str());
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

void Deliver(const Bytes& packet) {
    if (packet.empty()) return;
    g_link->HandlePacket({packet.data(), static_cast<uint32_t>(packet.size())});
}

/// Sets a variable packet's length field (bytes 1 and 2) to its size.
Bytes Closed(Bytes b) {
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(b.size());
    return b;
}

// ---- The install and the world ----

/// Bitmap font 4 (the book's line height: "Aq" 14 high) and glyphs for every character.
std::string FontsFile() {
    std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
    for (size_t number = 0; number < fonts.size(); ++number) {
        TestSupport::FontSpec& font = fonts[number];
        font.present = true;
        for (int c = 32; c < 256; ++c) {
            TestSupport::GlyphSpec glyph;
            glyph.width = static_cast<uint8_t>(c == 32 ? 3 : 6);
            glyph.height = 14;
            glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, c == 32 ? 0 : 0x7FFF);
            font.glyphs.push_back(glyph);
        }
    }
    return TestSupport::BuildFontsFile(fonts);
}

/// Unicode fonts 0 and 1: 7-pixel boxes (8-pixel advances) for printable ASCII, none for the rest, so that
/// typed characters without a glyph are refused.
void WriteUnicodeFonts(const fs::path& folder) {
    const std::string font = TestSupport::BoxGlyphUnicodeFontFile(7, 5, 0);
    for (const char* name : {"unifont.mul", "unifont1.mul"}) {
        std::FILE* file = std::fopen((folder / name).c_str(), "wb");
        if (file == nullptr) continue;
        std::fwrite(font.data(), 1, font.size(), file);
        std::fclose(file);
    }
}

void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddBookGumpArt(gumps);
    // ---- Boards: their gump art goes here. ----
    // ---- Maps: their gump art goes here. ----
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
    WriteUnicodeFonts(folder);
}

/// An item of the scene beside the player.
void PlaceItem(uint32_t serial, uint16_t graphic, uint16_t dx) {
    TestSupport::WorldItemFields f;
    f.serial = serial;
    f.graphic = graphic;
    f.x = static_cast<uint16_t>(kWorldX + dx);
    f.y = static_cast<uint16_t>(kWorldY);
    Deliver(TestSupport::WorldItemPacket(f));
}

void PlaceScene() {
    PlaceItem(kBook, kBookGraphic, 1);
    // ---- Boards: the board item goes here (serial kBoard). ----
    // ---- Maps: the map item goes here (serial kMap). ----
}

/// Reads the operands (numbers high byte first, as packets carry them); past the end every read gives 0.
class Reader : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    uint32_t Serial() {
        static constexpr uint32_t kSerials[] = {kBook, kBoard, kMap, kNobody};
        return kSerials[U8() % std::size(kSerials)];
    }
    /// A UTF-8 text of up to `limit` bytes, bytes taken as they are.
    std::string Text(size_t limit) { return TakeText(U8() % (limit + 1)); }
};

// ---- Books ----

uint16_t BookPageCount(Reader& in) {
    static constexpr uint16_t kCounts[] = {0, 1, 2, 5, 6, 20, 0xFFFF};
    const uint8_t b = in.U8();
    return b < 0xF0 ? kCounts[b % std::size(kCounts)] : static_cast<uint16_t>(b & 0x0F);
}

std::vector<CBookGump*> Books() {
    std::vector<CBookGump*> books;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) Fail("a dead gump in the list");
        if (gump->IsBookGump()) books.push_back(static_cast<CBookGump*>(gump));
    }
    return books;
}

CBookGump* PickBook(Reader& in) {
    const std::vector<CBookGump*> books = Books();
    const uint8_t which = in.U8();
    return books.empty() ? nullptr : books[which % books.size()];
}

void CheckPage(const CBookGump& book, int32_t page) {
    const BookPageRecord* record = book.FindPage(page);
    if (record == nullptr) return;
    if (record->lineCount < 0 || record->lineCount > BookPageRecord::kMaxLines) Fail("a page of too many lines");
    for (const std::u16string& line : record->lines)
        if (static_cast<int32_t>(line.size()) > BookPageRecord::kMaxLineLength) Fail("a line too long");
}

void CheckBooks() {
    for (CBookGump* book : Books()) {
        if (book->leftPage % 2 != 0) Fail("an odd left page");
        if (book->leftPage > book->pageCount) Fail("a left page past the book");
        if (book->ItemSerial() != 0 && FindObjBySerial(book->ItemSerial()) == nullptr)
            Fail("a book outlived its item");
        if (book->KeptPageCount() > book->pageCount) Fail("a page kept past the book");
        for (int32_t page = book->leftPage; page <= book->leftPage + 1; ++page) CheckPage(*book, page);
        const int32_t caretPage = book->caretLeft != 0 ? book->leftPage : book->leftPage + 1;
        const BookPageRecord* record = book->FindPage(caretPage);
        if (record == nullptr) continue;
        if (book->caretLine < 0 || book->caretLine > record->lineCount) Fail("the caret below the page's lines");
        if (book->caretLine < BookPageRecord::kMaxLines) {
            const auto length = static_cast<int32_t>(record->lines[static_cast<size_t>(book->caretLine)].size());
            if (book->caretColumn < 0 || book->caretColumn > length) Fail("the caret past its line");
        }
    }
}

Bytes BookHeader(Reader& in, bool lengthPrefixed) {
    Bytes b = {static_cast<uint8_t>(lengthPrefixed ? 0xD4 : 0x93)};
    if (lengthPrefixed) b.insert(b.end(), {0, 0});
    TestSupport::Put32(b, in.Serial());
    b.push_back(in.U8() % 2);
    b.push_back(in.U8() % 2);
    TestSupport::Put16(b, BookPageCount(in));
    const std::string title = in.Text(80);
    const std::string author = in.Text(40);
    if (!lengthPrefixed) {
        TestSupport::PutText(b, title, 60);
        TestSupport::PutText(b, author, 30);
        return b;
    }
    for (const std::string* text : {&title, &author}) {
        TestSupport::Put16(b, static_cast<uint16_t>(text->size() + 1));
        b.insert(b.end(), text->begin(), text->end());
        b.push_back(0);
    }
    return Closed(b);
}

/// 0x66 with records of page numbers near the shown spreads, line counts that may pass 21 and lines that
/// may pass 79 characters; the record count may disagree with the records.
Bytes BookPages(Reader& in) {
    Bytes b = {0x66, 0, 0};
    TestSupport::Put32(b, in.Serial());
    const uint8_t records = in.U8() % 4;
    TestSupport::Put16(b, static_cast<uint16_t>(records + (in.U8() % 8 == 0 ? 1 : 0)));
    for (uint8_t r = 0; r < records; ++r) {
        const uint8_t page = in.U8();
        TestSupport::Put16(b, page < 0xF0 ? page % 24 : 0xFFFF);
        const uint8_t lines = in.U8() % 26;
        TestSupport::Put16(b, lines);
        for (uint8_t l = 0; l < lines; ++l) {
            const uint8_t kind = in.U8();
            const std::string line = kind < 0xF0 ? std::string(kind % 100, static_cast<char>('a' + kind % 26))
                                                 : in.Text(120);
            b.insert(b.end(), line.begin(), line.end());
            b.push_back(0);
        }
    }
    return Closed(b);
}

/// A key for the focused window, or for a book straight: the editor's special keys, Backspace and Enter,
/// letters, spaces and a character without a glyph.
void BookKey(Reader& in, bool toFocus) {
    static constexpr uint32_t kKeys[] = {CBookGump::kPageUp, CBookGump::kPageDown, CBookGump::kEnd,
                                         CBookGump::kHome,   CBookGump::kLeft,     CBookGump::kUp,
                                         CBookGump::kRight,  CBookGump::kDown,     CBookGump::kDelete,
                                         CBookGump::kBackspace, CBookGump::kEnter, u' ', u'a', u'W', 0x4E00};
    CBookGump* book = toFocus ? nullptr : PickBook(in);
    const uint8_t key = in.U8();
    const uint8_t repeat = in.U8() % 40 + 1;
    const uint32_t code = key < 0xC0 ? kKeys[key % std::size(kKeys)] : static_cast<uint32_t>('a' + key % 26);
    for (uint8_t i = 0; i < repeat; ++i) {
        if (toFocus) {
            SendKeyToFocusGump(code);
        } else if (book != nullptr && IsValidObject(book)) {
            book->OnKey(code);
        }
    }
}

/// A press, release, move, hover or right release on a book at a point of its spread or beyond.
void BookPointer(Reader& in) {
    CBookGump* book = PickBook(in);
    const uint8_t event = in.U8();
    const int x = static_cast<int>(in.U16BigEndian() % 480) - 20;
    const int y = static_cast<int>(in.U16BigEndian() % 320) - 20;
    if (book == nullptr) return;
    switch (event % 7) {
        case 0: book->OnLeftDown(x, y); break;
        case 1: book->OnLeftUp(x, y); break;
        case 2: book->OnMouseMove(x, y); break;
        case 3: book->OnHover(); break;
        case 4: book->OnMouseOver(x, y); break;
        case 5: book->OnRightUp(x, y); break;  // closes it
        default:  // a click: press and release
            book->OnLeftDown(x, y);
            if (IsValidObject(book)) book->OnLeftUp(x, y);
            break;
    }
}

void RunBookCase(uint8_t op, Reader& in) {
    switch (op % 8) {
        case 0: Deliver(BookHeader(in, false)); break;
        case 1: Deliver(BookHeader(in, true)); break;
        case 2: Deliver(BookPages(in)); break;
        case 3: BookKey(in, (op & 0x10) != 0); break;
        case 4: BookPointer(in); break;
        case 5: g_now += in.U8() * 8u; break;
        case 6: {  // an item released, or put back
            const uint32_t serial = in.Serial();
            if ((op & 0x10) != 0) {
                PlaceScene();
                break;
            }
            Bytes b = {0x1D};
            TestSupport::Put32(b, serial);
            Deliver(b);
            break;
        }
        default:  // a frame: every window hovered
            for (CBookGump* book : Books())
                if (IsValidObject(book)) book->OnHover();
            break;
    }
}

// ---- Boards (cases 8-11): 0x71 and the board and message windows go here. ----

void RunBoardCase(uint8_t /*op*/, Reader& /*in*/) {}
void CheckBoards() {}

// ---- Maps (cases 12-15): 0x90, 0xF5, 0x56, the facet image and the course window go here. ----

void RunMapCase(uint8_t /*op*/, Reader& /*in*/) {}
void CheckMaps() {}

void Check() {
    CheckBooks();
    CheckBoards();
    CheckMaps();
    const std::string lists = TestSupport::CheckWorldLists();
    if (!lists.empty()) Fail(lists);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const fs::path& folder = Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-books-boards-course");
    WriteInstall(folder);
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    const std::string fonts = FontsFile();
    LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(fonts.data()), fonts.size());
    LoadUnicodeFonts();
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    WireBookWindows();
    Platform::SetClockOverride(&kClock);
    SetMainPacketTarget(&g_sink);
    static Link link;
    g_link = &link;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::EnsureTileData();
    Fuzz::StartWorld(0, kWorldX, kWorldY);
    g_now = 0;
    PlaceScene();
    Reader in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        switch (op % 16) {
            case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: RunBookCase(op, in); break;
            case 8: case 9: case 10: case 11: RunBoardCase(op, in); break;
            default: RunMapCase(op, in); break;
        }
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    Check();
    Fuzz::EndWorld();
    return 0;
}
