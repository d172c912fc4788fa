// Fuzz target: the book, bulletin board and course map windows. Their packets (0x93, 0xD4, 0x66 for books;
// 0x71 for boards; 0x90, 0xF5, 0x56 for maps) go through the dispatcher into a small world that holds a
// book, a board and a map item, mixed with keys, typed characters, presses, releases, drags, hovers, clock
// steps and releases of the items. After every step the windows' rules are checked.
//
// Input: operations to the end, each an operation byte and its operands. The low four bits of the
// operation pick the case: 0-7 books, 8-11 boards, 12-15 maps; the high bits are free for a case's own
// variants. Serials come from a small set (the book, the board, the map and a serial nobody holds), so that
// the packets meet the objects and windows the earlier ones made.
#include <algorithm>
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
#include "board_course_data.h"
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
#include "server_windows/bb_body.h"
#include "server_windows/bb_gump.h"
#include "server_windows/bb_msg_gump.h"
#include "server_windows/book_gump.h"
#include "server_windows/course_gump.h"
#include "server_windows/course_plot.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/map_item.h"
#include "world/object_lists.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world_fuzz_harness.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;

// PlaceScene puts items under the first three serials and none under kNobody, so a packet naming
// kNobody tries the path where the lookup of its object finds nothing.
constexpr uint32_t kBook = 0x40000701;
constexpr uint32_t kBoard = 0x40000703;
constexpr uint32_t kMap = 0x40000704;
constexpr uint32_t kNobody = 0x40000799;
constexpr uint16_t kBookGraphic = 0x0FEF;
// Passed both to StartWorld and to PlaceItem. The scene's items lie in one row: the book at x
// 1001, the board at 1002 and the map at 1003, all at y 1000.
constexpr int32_t kWorldX = 1000;
constexpr int32_t kWorldY = 1000;

// Aborts, so that the fuzzer counts a broken rule as a crash and keeps the input. Since it does
// not return, the checks can use a pointer right after testing it without an else branch.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "book, board or map window rule broken: %s\n", why.c_str());
    std::abort();
}

/// The sent packets go nowhere.
class Sink : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    // Reports success while dropping the bytes, so the windows' code goes on as if its packet had
    // been queued.
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};
// Has static storage because LLVMFuzzerInitialize hands over its address once and the inputs run
// after that function has returned.
Sink g_sink;

/// The main connection as the dispatcher sees it.
struct Link : PacketLink {
    PacketFramer framer;
    bool IsLinkOpen() const override { return true; }
    bool IsCompressedLink() const override { return true; }
    bool IsMainConnection() const override { return true; }
    // Goes straight to the dispatcher without using the framer, so the caller must hand over one
    // whole packet.
    void HandlePacket(PacketView packet) override { DispatchPacket(*this, packet); }
    void CountIncomingPacket(uint8_t, uint32_t) override {}
    PacketFramer& Framer() override { return framer; }
};
// Null until LLVMFuzzerInitialize sets it. Deliver follows it without a test, so no packet may be
// delivered before that.
Link* g_link = nullptr;

// The time the code under test sees through kClock. It moves only in operations 5 and 15 and goes
// back to 0 for each input, so an input replays with the same timing whatever the machine's speed.
uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

// Lends the vector's memory to the dispatcher for the length of the call, and runs the handler
// before it returns. The effects of one packet are therefore in place when the next operation
// starts.
void Deliver(const Bytes& packet) {
    if (packet.empty()) return;
    g_link->HandlePacket({packet.data(), static_cast<uint32_t>(packet.size())});
}

/// Sets a variable packet's length field (bytes 1 and 2) to its size.
Bytes Closed(Bytes b) {
    // Needs at least three bytes, of which bytes 1 and 2 are placeholders that get overwritten.
    // The high byte goes first: a packet of 300 bytes, 0x012C, gets 0x01 and 0x2C. The largest
    // packets built here are far below 65536 bytes, so the size fits.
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
        // Adds 224 glyphs in character order starting at the space, so character c is at position
        // c - 32. The order of the loop is what ties a glyph to its character.
        for (int c = 32; c < 256; ++c) {
            TestSupport::GlyphSpec glyph;
            glyph.width = static_cast<uint8_t>(c == 32 ? 3 : 6);
            glyph.height = 14;
            // The pixel count has to match the size: 6 x 14 = 84 for a filled box and 3 x 14 = 42
            // for the space, whose pixels are 0 and leave nothing drawn.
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
        // Binary mode keeps the font bytes as they are on every platform. When a file can't be
        // opened, that font is left out and the loop goes on with the next.
        std::FILE* file = std::fopen((folder / name).c_str(), "wb");
        if (file == nullptr) continue;
        std::fwrite(font.data(), 1, font.size(), file);
        std::fclose(file);
    }
}

// Collects the art of both window groups in one list, so that a single package holds all of it. It
// has to run before the data files are opened.
void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddBookGumpArt(gumps);
    SampleData::AddBoardCourseGumpArt(gumps);
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
    WriteUnicodeFonts(folder);
}

/// An item of the scene beside the player.
void PlaceItem(uint32_t serial, uint16_t graphic, uint16_t dx) {
    // Only x takes the offset. The item is made by delivering a world item packet, so it goes
    // through the same handler as a packet from the server would.
    TestSupport::WorldItemFields f;
    f.serial = serial;
    f.graphic = graphic;
    f.x = static_cast<uint16_t>(kWorldX + dx);
    f.y = static_cast<uint16_t>(kWorldY);
    Deliver(TestSupport::WorldItemPacket(f));
}

// Runs at the start of each input and again for book operation 6 with bit 0x10, where it brings
// back items that were released earlier.
void PlaceScene() {
    PlaceItem(kBook, kBookGraphic, 1);
    // The board (a container) and the map.
    if (StaticTileRecord* record = EditStaticTileRecord(SampleData::kBoardGraphic)) record->flags = kTileFlagContainer;
    // The flags are set before the items are delivered, so the handlers meet the right kind of
    // tile from the first packet on. The assignment replaces whatever other flags the record had.
    if (StaticTileRecord* record = EditStaticTileRecord(SampleData::kMapGraphic)) record->flags = kTileFlagMap;
    PlaceItem(kBoard, SampleData::kBoardGraphic, 2);
    PlaceItem(kMap, SampleData::kMapGraphic, 3);
}

/// Reads the operands (numbers high byte first, as packets carry them); past the end every read gives 0.
class Reader : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    // Takes one byte modulo 4. Past the end of the input the byte is 0, which gives kBook.
    uint32_t Serial() {
        static constexpr uint32_t kSerials[] = {kBook, kBoard, kMap, kNobody};
        return kSerials[U8() % std::size(kSerials)];
    }
    /// A UTF-8 text of up to `limit` bytes, bytes taken as they are.
    std::string Text(size_t limit) { return TakeText(U8() % (limit + 1)); }
};

// ---- Books ----

uint16_t BookPageCount(Reader& in) {
    // Bytes below 0xF0 pick from the table, the rest give their low four bits: 9 gives 9 % 7 = 2
    // and so 2 pages, 0xF4 gives 4. The table holds the extremes, no pages and 0xFFFF.
    static constexpr uint16_t kCounts[] = {0, 1, 2, 5, 6, 20, 0xFFFF};
    const uint8_t b = in.U8();
    return b < 0xF0 ? kCounts[b % std::size(kCounts)] : static_cast<uint16_t>(b & 0x0F);
}

// Returns a snapshot, so a caller can act on one window without walking a list that changes under
// it. A window in the snapshot may be gone by the time its turn comes, so callers that act on
// several test each with IsValidObject.
std::vector<CBookGump*> Books() {
    std::vector<CBookGump*> books;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // Tested before the window is asked for its type, as that question is already a call on
        // the object.
        if (!IsValidObject(gump)) Fail("a dead gump in the list");
        if (gump->IsBookGump()) books.push_back(static_cast<CBookGump*>(gump));
    }
    return books;
}

// Takes its byte even when no book is open, so that the number of bytes used does not depend on
// which windows exist.
CBookGump* PickBook(Reader& in) {
    const std::vector<CBookGump*> books = Books();
    const uint8_t which = in.U8();
    return books.empty() ? nullptr : books[which % books.size()];
}

// A page the book does not hold passes, because pages arrive in packets of their own and may not
// have come yet. Lengths are counted in UTF-16 units.
void CheckPage(const CBookGump& book, int32_t page) {
    const BookPageRecord* record = book.FindPage(page);
    if (record == nullptr) return;
    if (record->lineCount < 0 || record->lineCount > BookPageRecord::kMaxLines) Fail("a page of too many lines");
    for (const std::u16string& line : record->lines)
        if (static_cast<int32_t>(line.size()) > BookPageRecord::kMaxLineLength) Fail("a line too long");
}

// Runs after every operation. A spread is an even left page and the odd page after it, so the
// right page is found as leftPage + 1.
void CheckBooks() {
    for (CBookGump* book : Books()) {
        if (book->leftPage % 2 != 0) Fail("an odd left page");
        if (book->leftPage > book->pageCount) Fail("a left page past the book");
        // A serial of 0 stands for a book without an item and is let through. Otherwise some
        // object must still answer to the serial, or the release of the item failed to close the
        // window.
        if (book->ItemSerial() != 0 && FindObjBySerial(book->ItemSerial()) == nullptr)
            Fail("a book outlived its item");
        if (book->KeptPageCount() > book->pageCount) Fail("a page kept past the book");
        for (int32_t page = book->leftPage; page <= book->leftPage + 1; ++page) CheckPage(*book, page);
        const int32_t caretPage = book->caretLeft != 0 ? book->leftPage : book->leftPage + 1;
        const BookPageRecord* record = book->FindPage(caretPage);
        if (record == nullptr) continue;
        // The caret may stand on the line just after the last one, so a page of 3 lines allows 0
        // to 3. This test also has to come before the index below, since a negative line would
        // turn into a huge one there.
        if (book->caretLine < 0 || book->caretLine > record->lineCount) Fail("the caret below the page's lines");
        // On a full page the caret line can equal kMaxLines, which has no line text to index, so
        // the column is not checked there.
        if (book->caretLine < BookPageRecord::kMaxLines) {
            const auto length = static_cast<int32_t>(record->lines[static_cast<size_t>(book->caretLine)].size());
            if (book->caretColumn < 0 || book->caretColumn > length) Fail("the caret past its line");
        }
    }
}

// The two packets share the serial, two flag bytes and the page count, and differ in their texts.
// 0x93 has text fields of 60 and 30 bytes, 0xD4 gives each text a length of its own. The texts can
// be longer than the fixed fields, up to 80 and 40 bytes.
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
        // The length counts the closing zero: "abc" is written as 4, then three letters and a 0,
        // and an empty text as 1 and a single 0.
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
    // When the second byte is a multiple of 8 the packet claims one record more than it holds.
    // With the input used up both bytes are 0, so it claims 1 record and carries none.
    TestSupport::Put16(b, static_cast<uint16_t>(records + (in.U8() % 8 == 0 ? 1 : 0)));
    for (uint8_t r = 0; r < records; ++r) {
        const uint8_t page = in.U8();
        // Bytes below 0xF0 give pages 0 to 23, the rest give 0xFFFF.
        TestSupport::Put16(b, page < 0xF0 ? page % 24 : 0xFFFF);
        const uint8_t lines = in.U8() % 26;
        TestSupport::Put16(b, lines);
        for (uint8_t l = 0; l < lines; ++l) {
            const uint8_t kind = in.U8();
            // A kind of 27 makes 27 letters 'b'. Input text from 0xF0 on may contain zero bytes,
            // and as each line ends at a zero, the record can then carry more lines than it
            // declares.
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
    // With toFocus no byte is spent on choosing a book, so the focus form uses two operand bytes
    // and the direct form three.
    CBookGump* book = toFocus ? nullptr : PickBook(in);
    const uint8_t key = in.U8();
    const uint8_t repeat = in.U8() % 40 + 1;
    // Codes below 0xC0 pick from the table, the rest type a letter: 0xC0 is 192, 192 % 26 = 10, so
    // it types 'k'.
    const uint32_t code = key < 0xC0 ? kKeys[key % std::size(kKeys)] : static_cast<uint32_t>('a' + key % 26);
    for (uint8_t i = 0; i < repeat; ++i) {
        // The focus may move while keys are sent, so each repeat goes to whichever window has it
        // then. In the direct form the book is tested before every key, as the one before may have
        // closed it.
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
    // Gives x from -20 to 459 and y from -20 to 299, so points outside the window on every side
    // are tried. A value of 500 becomes 500 % 480 - 20 = 0. Both are read before the null test, so
    // the operands are used up either way.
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
            // The press may have closed the book, so the release is sent only if it is still
            // there.
            if (IsValidObject(book)) book->OnLeftUp(x, y);
            break;
    }
}

void RunBookCase(uint8_t op, Reader& in) {
    // The caller has already narrowed the low four bits to 0 to 7, so the low three are enough.
    // Bit 0x10 selects the variant in cases 3 and 6.
    switch (op % 8) {
        case 0: Deliver(BookHeader(in, false)); break;
        case 1: Deliver(BookHeader(in, true)); break;
        case 2: Deliver(BookPages(in)); break;
        case 3: BookKey(in, (op & 0x10) != 0); break;
        case 4: BookPointer(in); break;
        case 5: g_now += in.U8() * 8u; break;
        case 6: {  // an item released, or put back
            // Read before the variant is chosen, so both variants use one operand byte even though
            // putting the scene back ignores it.
            const uint32_t serial = in.Serial();
            if ((op & 0x10) != 0) {
                PlaceScene();
                break;
            }
            // 0x1D is the removal packet: the opcode and a serial, with no length field, so it
            // does not go through Closed.
            Bytes b = {0x1D};
            TestSupport::Put32(b, serial);
            Deliver(b);
            break;
        }
        default:  // a frame: every window hovered
            // Works on a snapshot, so a hover that closes another book does not break the loop;
            // the test below skips the closed one.
            for (CBookGump* book : Books())
                if (IsValidObject(book)) book->OnHover();
            break;
    }
}

// ---- Boards (cases 8-11): 0x71 and the board and message windows. ----

constexpr uint16_t kMessageGraphic = 0x0EB0;
// The twelve serials run from 0x40000780 to 0x4000078B and so overlap neither the scene's items
// nor kNobody.
constexpr uint32_t kFirstMessage = 0x40000780;

/// One of twelve message serials, or a serial of the scene.
uint32_t MessageSerial(Reader& in) {
    // With so few serials, later packets often name a message that an earlier one made, answered
    // or removed.
    const uint8_t b = in.U8();
    return b < 0xF0 ? kFirstMessage + b % 12 : in.Serial();
}

/// A length byte that may disagree with the text after it.
void PutBoardText(Reader& in, Bytes& b) {
    const std::string text = in.Text(90);
    const uint8_t lie = in.U8();
    // A byte from 0xF8 up is written in place of the size. The text has at most 90 bytes, so such
    // a length (248 to 255) claims bytes that belong to what follows, or that lie past the
    // packet's end.
    b.push_back(lie < 0xF8 ? static_cast<uint8_t>(text.size()) : lie);
    b.insert(b.end(), text.begin(), text.end());
}

Bytes BoardPacket(Reader& in) {
    // Subcommands 0, 1 and 2 get bodies of their own. Subcommand 3 matches no branch and is sent
    // with nothing after the board serial.
    const uint8_t sub = in.U8() % 4;
    Bytes b = {0x71, 0, 0, sub};
    const uint8_t which = in.U8();
    TestSupport::Put32(b, which < 0xE0 ? kBoard : kNobody);
    if (sub == 0) {
        TestSupport::PutText(b, in.Text(40), 30);
    } else if (sub == 1) {
        TestSupport::Put32(b, MessageSerial(in));
        const uint8_t parent = in.U8();
        // Half of the byte values give a parent of 0, the others a message serial, which can be
        // the message's own.
        TestSupport::Put32(b, parent < 0x80 ? 0 : MessageSerial(in));
        for (int text = 0; text < 3; ++text) PutBoardText(in, b);
    } else if (sub == 2) {
        TestSupport::Put32(b, MessageSerial(in));
        for (int text = 0; text < 3; ++text) PutBoardText(in, b);
        TestSupport::Put16(b, in.U16BigEndian());
        TestSupport::Put16(b, in.U16BigEndian());
        const uint8_t pairs = in.U8() % 4;
        b.push_back(pairs);
        // The four-byte value is filled from two input bytes, so its upper half is 0.
        for (uint8_t p = 0; p < pairs; ++p) TestSupport::Put32(b, in.U16BigEndian());
        const uint8_t lines = in.U8() % 100;
        b.push_back(lines);
        for (uint8_t l = 0; l < lines; ++l) {
            const uint8_t kind = in.U8();
            if (kind < 0xF0) {
                // A kind of 130 makes 130 % 120 = 10 letters 'a'. The length stays below 120 and
                // fits its byte, so these lines are well formed; the other branch makes lines
                // whose length may lie.
                const std::string line(kind % 120, static_cast<char>('a' + kind % 26));
                b.push_back(static_cast<uint8_t>(line.size()));
                b.insert(b.end(), line.begin(), line.end());
            } else {
                PutBoardText(in, b);
            }
        }
    }
    return Closed(b);
}

// A snapshot in list order, under the same conditions as Books: a board in it has to be tested
// again once other windows have been acted on.
std::vector<CBBGump*> Boards() {
    std::vector<CBBGump*> boards;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) Fail("a dead gump in the list");
        if (gump->IsBBGump()) boards.push_back(static_cast<CBBGump*>(gump));
    }
    return boards;
}

// Does not test the windows for being alive. During Check this is covered by Books and Boards,
// which have walked the whole list by then and fail on a dead one.
std::vector<CBBMsgGump*> Messages() {
    std::vector<CBBMsgGump*> messages;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsBBMsgGump()) messages.push_back(static_cast<CBBMsgGump*>(gump));
    return messages;
}

/// A message item going into the board (or into something else), or one leaving the world.
void BoardContents(uint8_t op, Reader& in) {
    const uint32_t serial = MessageSerial(in);
    if ((op & 0x10) != 0) {
        Bytes b = {0x1D};
        TestSupport::Put32(b, serial);
        Deliver(b);
        return;
    }
    // One byte serves twice, as a field of the packet and as the choice of container. Below 0xE0
    // the item goes into the board, otherwise into an object of the small set, which can be the
    // item itself or a serial without an object.
    const uint8_t where = in.U8();
    Deliver(TestSupport::ItemIntoContainerPacket(
        {serial, kMessageGraphic, 0, 1, static_cast<uint16_t>(where), 20, where < 0xE0 ? kBoard : in.Serial(), 0}));
}

/// The pointer on a board: its lines (press, release, double click, moves, hovers), its buttons, the
/// thumb and the right button.
void BoardPointer(Reader& in) {
    const std::vector<CBBGump*> boards = Boards();
    const uint8_t event = in.U8();
    const int x = static_cast<int>(in.U16BigEndian() % 440) - 20;
    const int y = static_cast<int>(in.U16BigEndian() % 400) - 20;
    if (boards.empty()) return;
    CBBGump* board = boards[event % boards.size()];
    CBBLineGump* line = board->lines.empty() ? nullptr : board->lines[static_cast<size_t>(y) % board->lines.size()];
    // The event byte picks the board by its remainder and the action by its upper six bits. With
    // one board open, 22 acts on that board with 22 >> 2 = 5, a click on a line.
    switch ((event >> 2) % 10) {
        case 0: OnBulletinLineUp(board); break;
        case 1: OnBulletinLineDown(board); break;
        case 2: OnBulletinNewPost(board); break;
        case 3: board->OnScroll(x, y % 20); break;
        case 4: board->OnRightUp(x, y); break;  // closes it
        case 5:
            if (line != nullptr) {
                line->OnLeftDown(x % 30, 5);
                // The press may have removed the line. Two clicks with no clock step between them
                // happen at the same time, which is how double clicks come about.
                if (IsValidObject(line)) line->OnLeftUp(x % 30, 5);
            }
            break;
        case 6:
            // Leaves the button down, so that later operations meet a line with a press pending.
            // The default case is the counterpart, a release that may have had no press.
            if (line != nullptr) line->OnLeftDown(x % 30, 5);
            break;
        case 7:
            if (line != nullptr) line->OnMouseMove(x, y);
            break;
        case 8:
            if (line != nullptr) line->OnHover();
            break;
        default:
            if (line != nullptr) line->OnLeftUp(x % 30, 5);
            break;
    }
}

/// Keys, buttons, the pointer and the resize frame's new height on a message window.
void MessageInput(Reader& in) {
    static constexpr uint32_t kKeys[] = {BulletinBody::kPageUp, BulletinBody::kPageDown, BulletinBody::kEnd,
                                         BulletinBody::kHome,   BulletinBody::kLeft,     BulletinBody::kUp,
                                         BulletinBody::kRight,  BulletinBody::kDown,     BulletinBody::kBackspace,
                                         BulletinBody::kEnter,  u' ', u'a', u'W', 0x4E00, 9};
    const std::vector<CBBMsgGump*> messages = Messages();
    // All three operands are read before the test for an open window, so the rest of the input is
    // split the same way with and without one.
    const uint8_t event = in.U8();
    const uint8_t value = in.U8();
    const uint8_t repeat = in.U8() % 60 + 1;
    if (messages.empty()) return;
    CBBMsgGump* message = messages[event % messages.size()];
    switch ((event >> 2) % 8) {
        case 0:
        case 1: {
            const uint32_t code = value < 0xC0 ? kKeys[value % std::size(kKeys)] : static_cast<uint32_t>('a' + value % 26);
            // The window is tested before each key, since an earlier one may have closed it.
            for (uint8_t i = 0; i < repeat && IsValidObject(message); ++i) message->OnKey(code);
            break;
        }
        case 2: OnBulletinPost(message); break;
        case 3: OnBulletinReply(message); break;
        case 4: (value % 2 == 0 ? OnBulletinBodyUp : OnBulletinBodyDown)(message); break;
        case 5: message->OnLeftDown(value, repeat * 4); break;
        // Keeps the width and asks for heights from 0 to 765 in steps of 3, so the window has to
        // cope with heights too small for its own parts.
        case 6: message->ResizeTo(message->width, value * 3); break;
        default: message->OnScroll(value, repeat); break;
    }
}

void RunBoardCase(uint8_t op, Reader& in) {
    // Unlike the book cases these keep the full operation number. 11 falls to the default.
    switch (op % 16) {
        case 8: Deliver(BoardPacket(in)); break;
        case 9: BoardContents(op, in); break;
        case 10: BoardPointer(in); break;
        default: MessageInput(in); break;
    }
}

void CheckBoards() {
    for (CBBGump* board : Boards()) {
        // Lines are kept twice, as children of the window and in the lines vector. Other children,
        // such as buttons, are skipped, so a difference means a line was added to or removed from
        // just one of the two.
        size_t children = 0;
        for (CGump* child = board->firstChild; child != nullptr; child = child->next)
            children += child->IsBBLineGump() ? 1 : 0;
        if (children != board->lines.size()) Fail("a board's line count is not its line children");
        // The pointer is compared and not followed, so a top line that has been deleted is
        // reported without being touched.
        if (board->topLine != nullptr &&
            std::find(board->lines.begin(), board->lines.end(), board->topLine) == board->lines.end())
            Fail("a top line that is not one of the board's lines");
        // Looks the item up by the serial the window keeps and compares pointers, so the item
        // itself is not read. A board without an owner passes.
        if (board->owner != nullptr && FindObjBySerial(board->boardSerial) != board->owner)
            Fail("a board kept a released board item");
        // Stricter than the board's own test, as a null owner is checked too: a line without an
        // owner is right only while no object has its message serial.
        for (CBBLineGump* line : board->lines)
            if (FindObjBySerial(line->messageSerial) != line->owner) Fail("a line kept a released message");
    }
    for (CBBMsgGump* message : Messages()) {
        const BulletinBody& body = message->body;
        // A message being written has a line limit of its own, different from that of a received
        // one.
        const int32_t limit = message->compose != 0 ? BulletinBody::kMaxComposedLines : BulletinBody::kMaxLines;
        if (body.LineCount() > limit) Fail("a body of too many lines");
        for (const std::u16string& line : body.lines)
            if (static_cast<int32_t>(line.size()) > BulletinBody::kMaxLineLength) Fail("a body line too long");
        // As in a book, the caret may stand one line past the last. The test comes first because
        // the next one asks for the text of the caret's line.
        if (body.caretLine < 0 || body.caretLine > body.LineCount()) Fail("the caret below the body");
        if (body.caretColumn < 0 || body.caretColumn > static_cast<int32_t>(body.CaretLineText().size()))
            Fail("the caret past its line");
        if (message->owner != nullptr) {
            const auto* item = static_cast<const CItem*>(message->owner);
            // Validity is tested before the serial is read, so a deleted owner is caught first.
            if (!IsValidObject(item) || FindObjBySerial(item->serial) != item) Fail("a message kept a released owner");
        }
    }
}

// ---- Maps (cases 12-15): 0x90, 0xF5, 0x56, the facet image and the course window. ----

uint16_t CourseValue(Reader& in) {
    // Byte 13 gives 13 % 8 = 5 and so 2048; bytes from 0xF0 up give 0 to 15. Each of the six
    // values of a map packet is drawn on its own, so corners can come out in the wrong order and
    // sizes as 0 or 0xFFFF.
    static constexpr uint16_t kValues[] = {0, 1, 64, 200, 150, 2048, 2049, 0xFFFF};
    const uint8_t b = in.U8();
    return b < 0xF0 ? kValues[b % std::size(kValues)] : static_cast<uint16_t>(b & 0x0F);
}

Bytes MapPacket(uint8_t op, Reader& in) {
    // 0 and 1 make the two packets that describe a map, 2 makes a 0x56 packet. None has a length
    // field, so they are returned without Closed.
    const uint8_t kind = in.U8() % 3;
    if (kind == 2) {
        Bytes b = {0x56};
        TestSupport::Put32(b, in.Serial());
        b.push_back(in.U8() % 10);
        b.push_back(in.U8() % 60);
        TestSupport::Put16(b, in.U16BigEndian() % 260);
        TestSupport::Put16(b, in.U16BigEndian() % 220);
        return b;
    }
    Bytes b = {static_cast<uint8_t>(kind == 0 ? 0x90 : 0xF5)};
    TestSupport::Put32(b, in.Serial());
    TestSupport::Put16(b, (op & 0x10) != 0 ? 5020 : 5021);
    for (int value = 0; value < 6; ++value) TestSupport::Put16(b, CourseValue(in));
    // Only 0xF5 has this extra value at its end; the fields before it are the same in both
    // packets.
    if (kind == 1) TestSupport::Put16(b, in.U8() % 8);
    return b;
}

std::vector<CCourseGump*> Courses() {
    std::vector<CCourseGump*> courses;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsCourseGump()) courses.push_back(static_cast<CCourseGump*>(gump));
    return courses;
}

/// Presses, drags, releases, hovers, double clicks, the buttons and the right button on a course window.
void CoursePointer(Reader& in) {
    const std::vector<CCourseGump*> courses = Courses();
    const uint8_t event = in.U8();
    // x runs from -20 to 259 and y from -20 to 239, so some points miss the window.
    const int x = static_cast<int>(in.U16BigEndian() % 280) - 20;
    const int y = static_cast<int>(in.U16BigEndian() % 260) - 20;
    if (courses.empty()) return;
    CCourseGump* course = courses[event % courses.size()];
    // Press, move and release are separate actions, so an input can put clock steps, packets or
    // the release of the map in the middle of a drag.
    switch ((event >> 2) % 9) {
        case 0: course->OnLeftDown(x, y); break;
        case 1: course->OnMouseMove(x, y); break;
        case 2: course->OnLeftUp(x, y); break;
        case 3: course->OnHover(); break;
        case 4: course->OnMouseOver(x, y); break;
        case 5: OnCoursePlotToggle(course); break;
        case 6: OnCourseClear(course); break;
        case 7: course->OnRightUp(x, y); break;  // closes it
        default: course->PlotClick(x, y); break;
    }
}

/// The facet image reader over the input's own bytes.
void CoursePicture(Reader& in) {
    // The second corner is never before the first, but may be equal to it, which makes an empty
    // area. The picture is 1 to 64 pixels each way, so the buffer has at least one pixel and
    // exactly the size the region states.
    CourseRegion region;
    region.x1 = in.U8();
    region.y1 = in.U8();
    region.x2 = region.x1 + in.U8();
    region.y2 = region.y1 + in.U8();
    region.width = in.U8() % 64 + 1;
    region.height = in.U8() % 64 + 1;
    const std::string record = in.Text(255);
    std::vector<uint16_t> picture(static_cast<size_t>(region.width) * static_cast<size_t>(region.height));
    RenderCoursePicture(reinterpret_cast<const uint8_t*>(record.data()), record.size(), region, picture.data());
    // The buffer starts out as zeros, so the test also finds pixels that were not written at all,
    // even when the record is empty or cut short.
    for (uint16_t pixel : picture)
        if ((pixel & 0x8000) == 0) Fail("a picture pixel without bit 15");
}

void RunMapCase(uint8_t op, Reader& in) {
    switch (op % 16) {
        case 12: Deliver(MapPacket(op, in)); break;
        case 13: CoursePointer(in); break;
        case 14: CoursePicture(in); break;
        default:  // a frame of time
            g_now += in.U8() * 8u;
            for (CCourseGump* course : Courses()) course->OnHover();
            break;
    }
}

void CheckMaps() {
    for (CCourseGump* course : Courses()) {
        if (!IsCourseRegionValid(course->region)) Fail("a course window of a size that opens nothing");
        // Comes before the tests below, which follow the map pointer.
        if (course->map == nullptr) Fail("a course window without its map");
        if (FindObjBySerial(kMap) != course->map) Fail("a course window kept a released map");
        // The map and its window point at each other. As the map has room for one window, a second
        // window left open for the same map would fail here.
        if (course->map->courseGump != course) Fail("a map that does not know its course window");
        // The index may equal the number of pins, which means the end of the list: with 3 pins, 0
        // to 3 are allowed. The value matters only while a pin is being dragged.
        if (course->pinDragging != 0 &&
            (course->grabbedIndex < 0 || course->grabbedIndex > static_cast<int32_t>(course->map->pins.size())))
            Fail("a dragged pin with no place to go back to");
    }
}

// Starts with the books, whose walk confirms that every window in the list is alive before the
// other checks read them. The world's lists come last, and an empty text from them means nothing
// is wrong.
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
    // The files must be on disk before FileManager::init and OpenDataFiles look for them.
    WriteInstall(folder);
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    const std::string fonts = FontsFile();
    // The bitmap fonts are loaded from memory and are not part of the install that was written;
    // the Unicode fonts were written as files.
    LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(fonts.data()), fonts.size());
    LoadUnicodeFonts();
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    WireBookWindows();
    WireBoardAndCourseWindows();
    Platform::SetClockOverride(&kClock);
    SetMainPacketTarget(&g_sink);
    // Static, so the link outlives this function; g_link points at it for every input.
    static Link link;
    g_link = &link;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Comes before PlaceScene, which edits tile records and would skip its flags if there were
    // none.
    Fuzz::EnsureTileData();
    Fuzz::StartWorld(0, kWorldX, kWorldY);
    // The world's release notices, which the last input's tear-down reset: a released item's windows close.
    GetWorldBoundary().itemReleased.Join(CloseBookWindowsOfItem, "server_windows/book_gump");
    WireBoardAndCourseWindows();
    // Must be reset here, or the time left by one input would change how the next one runs.
    g_now = 0;
    PlaceScene();
    Reader in(data, size);
    // Every round takes at least the operation byte, so the loop ends. An operation cut off by the
    // end of the input still runs, with zeros for its missing operands.
    while (in.More()) {
        const uint8_t op = in.U8();
        // The low four bits pick the case and the rest stay for variants: 0x16 gives 6, the book
        // case for items, with bit 0x10 set, which puts the scene back.
        switch (op % 16) {
            case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: RunBookCase(op, in); break;
            case 8: case 9: case 10: case 11: RunBoardCase(op, in); break;
            default: RunMapCase(op, in); break;
        }
        // Checking after each operation lets a failure point at the step that caused it.
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    // With all windows deleted the window checks have nothing to look at, so this one tests that
    // closing them left the world's lists in order. It has to come before EndWorld takes the world
    // down.
    Check();
    Fuzz::EndWorld();
    return 0;
}
