// Tests of the book packets with the book window: 0x93 and 0xD4 open the window of a known item once,
// 0x66 fills its pages, and the window's page requests, written pages and headers go out byte for byte,
// here and over the loopback test peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/boundary_wiring.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/unicode_input_control.h"
#include "net/game_connection.h"
#include "server_windows/book_gump.h"
#include "support/packet_bytes.h"
#include "support/test_peer.h"
#include "world/object_lists.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutText;
using TestSupport::TestPeer;

constexpr uint32_t kBook = 0x40000701;
constexpr uint16_t kBookGraphic = 0x0FEF;

// Taking ints lets byte values and character literals stand in one list without a cast for each.
Bytes Hex(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) b.push_back(static_cast<uint8_t>(v));
    return b;
}

// Builds the 99-byte form: id, serial, two flags and page count fill bytes 0 to 8, the title
// starts at 9 and the author at 69. An editable of -1 repeats the writable flag.
Bytes FixedHeader(uint32_t serial, uint8_t writable, uint16_t pages, const std::string& title,
                  const std::string& author, int editable = -1) {
    Bytes b = {0x93};
    Put32(b, serial);
    b.push_back(writable);
    b.push_back(editable < 0 ? writable : static_cast<uint8_t>(editable));
    Put16(b, pages);
    PutText(b, title, 60);
    PutText(b, author, 30);
    return b;
}

// Carries the same fields as FixedHeader, but each text has its own length and the packet has a
// total length, left as 0 until Close fills it in.
Bytes LengthPrefixedHeader(uint32_t serial, uint8_t writable, uint16_t pages, const std::string& title,
                           const std::string& author, int editable = -1) {
    Bytes b = {0xD4, 0, 0};
    Put32(b, serial);
    b.push_back(writable);
    b.push_back(editable < 0 ? writable : static_cast<uint8_t>(editable));
    Put16(b, pages);
    for (const std::string* text : {&title, &author}) {
        // The length counts the closing zero, so "Tales" is announced as 6.
        Put16(b, static_cast<uint16_t>(text->size() + 1));
        b.insert(b.end(), text->begin(), text->end());
        b.push_back(0);
    }
    return TestSupport::Close(b);
}

// Each page is its number, its line count and then its lines, each ended by a zero byte. Page
// numbers need not be consecutive.
Bytes PagesPacket(uint32_t serial, const std::vector<std::pair<uint16_t, std::vector<std::string>>>& pages) {
    Bytes b = {0x66, 0, 0};
    Put32(b, serial);
    Put16(b, static_cast<uint16_t>(pages.size()));
    for (const auto& [page, lines] : pages) {
        Put16(b, page);
        Put16(b, static_cast<uint16_t>(lines.size()));
        for (const std::string& line : lines) {
            b.insert(b.end(), line.begin(), line.end());
            b.push_back(0);
        }
    }
    return TestSupport::Close(b);
}

// Asks for one page: a line count of 0xFFFF stands where a written page has its real count, and no
// lines follow. The length is 1 + 2 + 4 + 2 + 2 + 2 = 13.
Bytes PageRequest(uint32_t serial, uint16_t page) {
    Bytes b = {0x66, 0, 13};
    Put32(b, serial);
    Put16(b, 1);
    Put16(b, page);
    Put16(b, 0xFFFF);
    return b;
}

// Collects the book windows in list order. The pointers are borrowed and go stale when a window
// closes.
std::vector<CBookGump*> Books() {
    std::vector<CBookGump*> books;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsBookGump()) books.push_back(static_cast<CBookGump*>(gump));
    return books;
}

// Puts one known item, kBook, into the world before each test, because a header for an unknown
// serial opens nothing.
class BookPackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // The wiring has to be in place before a header is dispatched, since it connects the
        // packets to the book windows.
        WireBookWindows();
        TestSupport::WorldItemFields f;
        f.serial = kBook;
        f.graphic = kBookGraphic;
        f.x = 1001;
        f.y = 1000;
        Dispatch(TestSupport::WorldItemPacket(f));
        ASSERT_NE(FindObjBySerial(kBook), nullptr);
    }
    // The loop ends only because deleting a window takes it off the list. The windows go before
    // the world they refer to.
    void TearDown() override {
        while (TopGumpList != nullptr) delete TopGumpList;
        WorldPacketFixture::TearDown();
    }
    std::vector<Bytes> TakeSent() {
        std::vector<Bytes> sent = packets_.packets;
        packets_.packets.clear();
        return sent;
    }
    /// The one open book, or null.
    static CBookGump* Book() {
        // Two open books also give null, so a caller's null check catches a duplicate window as
        // well as a missing one.
        const std::vector<CBookGump*> books = Books();
        return books.size() == 1 ? books.front() : nullptr;
    }
};

TEST_F(BookPackets, AHeaderOpensOneBookOfAKnownItem) {
    Dispatch(FixedHeader(0x40000999, 0, 3, "Lost", "Nobody"));
    EXPECT_TRUE(Books().empty()) << "no item, no book";
    Dispatch(FixedHeader(kBook, 0, 3, "Tales", "Orla"));
    CBookGump* book = Book();
    ASSERT_NE(book, nullptr);
    EXPECT_STREQ(book->kindName, "book gump");
    EXPECT_EQ(book->ItemSerial(), kBook);
    EXPECT_EQ(book->pageCount, 3);
    EXPECT_EQ(book->title, u"Tales");
    EXPECT_EQ(book->author, u"Orla");
    EXPECT_EQ(book->artId, -510);
    EXPECT_EQ(TopGumpList, book);
    // Another header for the open book opens no second one.
    Dispatch(LengthPrefixedHeader(kBook, 1, 9, "Tales II", "Orla"));
    // The second header differs in format, flags, page count and title, and the unchanged title
    // shows that none of it replaced the open book's.
    EXPECT_EQ(Books().size(), 1u);
    EXPECT_EQ(book->title, u"Tales");
}

TEST_F(BookPackets, AReadOnlyBookAsksForEachSpreadAndDropsPagesThatComeLate) {
    Dispatch(FixedHeader(kBook, 0, 5, "Roads", "A Surveyor"));
    CBookGump* book = Book();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(TakeSent(), std::vector<Bytes>{PageRequest(kBook, 1)}) << "the cover needs no request";
    Dispatch(PagesPacket(kBook, {{1, {"north", std::string(90, 'w')}}}));
    ASSERT_NE(book->FindPage(1), nullptr);
    EXPECT_EQ(book->FindPage(1)->lines[0], u"north");
    // The line of 90 characters was cut to 78 on arrival.
    EXPECT_EQ(book->FindPage(1)->lines[1].size(), 78u);

    book->NextPage();
    // The first request is spelled out in bytes so that the PageRequest helper is itself checked
    // against a literal; the second then relies on it.
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Hex({0x66, 0x00, 0x0D, 0x40, 0x00, 0x07, 0x01, 0x00, 0x01, 0x00, 0x02,
                                                   0xFF, 0xFF}),
                                              PageRequest(kBook, 3)}));
    EXPECT_EQ(book->FindPage(2)->lineCount, 0) << "emptied until the page comes";
    // Page 1 arrives after the turn: dropped. Pages 2 and 3 fill the spread.
    Dispatch(PagesPacket(kBook, {{1, {"late"}}, {2, {"two"}}, {3, {"three"}}}));
    // The open spread is pages 2 and 3, so page 1 is no longer kept, and its text is skipped
    // without disturbing the other pages in the packet.
    EXPECT_EQ(book->FindPage(1), nullptr);
    EXPECT_EQ(book->FindPage(2)->lines[0], u"two");
    EXPECT_EQ(book->FindPage(3)->lines[0], u"three");
    // The last spread of five pages: 4 and 5; nothing is sent back by a read-only book.
    book->NextPage();
    // The turn before this one reached pages 4 and 5, the end of the book. This one has nowhere to
    // go, so leftPage stays 4 and only one pair of requests is sent.
    book->NextPage();
    EXPECT_EQ(book->leftPage, 4);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{PageRequest(kBook, 4), PageRequest(kBook, 5)}));
    delete book;
    EXPECT_TRUE(TakeSent().empty());
}

// The two flags differ in every case, so a reader that swapped them or used one byte for both
// would fail in both header formats.
TEST_F(BookPackets, EachHeaderFlagIsReadFromItsOwnByte) {
    struct Case {
        const char* name;
        Bytes header;
        int32_t writable;
        int32_t editable;
    } cases[] = {
        {"fixed, read-only but editable", FixedHeader(kBook, 0, 2, "Odd", "Orla", 1), 0, 1},
        {"length-prefixed, read-only but editable", LengthPrefixedHeader(kBook, 0, 2, "Odd", "Orla", 1), 0, 1},
        {"fixed, writable but locked", FixedHeader(kBook, 1, 2, "Odd", "Orla", 0), 1, 0},
        {"length-prefixed, writable but locked", LengthPrefixedHeader(kBook, 1, 2, "Odd", "Orla", 0), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dispatch(c.header);
        CBookGump* book = Book();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->writable, c.writable);
        EXPECT_EQ(book->editable, c.editable);
        // The request depends on the writable flag alone: a book that is read-only but editable
        // still asks for page 1.
        if (c.writable == 0) {
            // A read-only book asks for its text and shows it.
            EXPECT_EQ(TakeSent(), std::vector<Bytes>{PageRequest(kBook, 1)});
            Dispatch(PagesPacket(kBook, {{1, {"text"}}}));
            ASSERT_NE(book->FindPage(1), nullptr);
            EXPECT_EQ(book->FindPage(1)->lines[0], u"text");
        }
        // The window must go before the next case, because a header for a book already open is
        // ignored.
        delete book;
        TakeSent();
    }
}

// Edits a page and the title, turns the page and checks what is sent: the header first, in the
// format it arrived in, then the changed page.
TEST_F(BookPackets, AWritableBookSendsItsChangedPagesAndHeaderInItsOwnFormat) {
    struct Case {
        const char* name;
        Bytes header;
        uint8_t headerId;
    } cases[] = {
        {"fixed header", FixedHeader(kBook, 1, 65535, "Guest book", "Visitors"), 0x93},
        {"length-prefixed header", LengthPrefixedHeader(kBook, 1, 65535, "Guest book", "Visitors"), 0xD4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dispatch(c.header);
        CBookGump* book = Book();
        ASSERT_NE(book, nullptr);
        // 65,535 is the largest count the 16-bit field can hold; pages are kept only as they are
        // needed, not set up from the count.
        EXPECT_EQ(book->KeptPageCount(), 0u) << "65,535 pages, none kept yet";
        EXPECT_TRUE(TakeSent().empty()) << "a writable book holds its pages: no request";
        Dispatch(PagesPacket(kBook, {{1, {"Hi"}}}));
        // Page 1's line split after its first character; the title edited.
        SetFocusGump(book);
        // With the caret after the first character, Enter (key 13) splits "Hi" into the lines "H"
        // and "i".
        book->caretLine = 0;
        book->caretColumn = 1;
        book->OnKey(13);
        book->titleControl->text = u"Guests";
        // Assigning the control's text raises no key event, so the book is told of the change by
        // hand.
        book->OnChildKey(book->titleControl);
        book->NextPage();
        const std::vector<Bytes> sent = TakeSent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0][0], c.headerId);
        if (c.headerId == 0xD4) {
            // The flags and page count go back as zeros. The lengths 7 and 9 count each text's
            // closing zero, and the whole is 3 + 4 + 4 + 2 + 7 + 2 + 9 = 31 bytes.
            EXPECT_EQ(sent[0], Hex({0xD4, 0, 31, 0x40, 0, 7, 1, 0, 0, 0, 0, 0, 7, 'G', 'u', 'e', 's', 't', 's', 0, 0, 9,
                                    'V', 'i', 's', 'i', 't', 'o', 'r', 's', 0}));
        } else {
            ASSERT_EQ(sent[0].size(), 99u);
            // The title starts at byte 9, after the id, four serial bytes, two flags and two count
            // bytes. The zero after it shows that nothing of the longer "Guest book" is left
            // behind.
            EXPECT_EQ(Bytes(sent[0].begin() + 9, sent[0].begin() + 16), Hex({'G', 'u', 'e', 's', 't', 's', 0}));
        }
        // One page, number 1, with two lines: 3 + 4 + 2 + 2 + 2 bytes and then the four bytes of
        // text make 17.
        EXPECT_EQ(sent[1], Hex({0x66, 0, 17, 0x40, 0, 7, 1, 0, 1, 0, 1, 0, 2, 'H', 0, 'i', 0}));
        // Nothing changed since: closing sends nothing more.
        delete book;
        EXPECT_TRUE(TakeSent().empty());
    }
}

TEST_F(BookPackets, ATitleAndAuthorAtTheirLengthsGoBackAsTheEncoderCutsThem) {
    // The encoder keeps two bytes of the 60- and 30-byte buffers free and never begins a character it
    // cannot finish: a title of 59 characters keeps 57 bytes, an author of 29 keeps 27.
    std::u16string title(54, u'a');
    // This character takes three bytes in UTF-8, so 54 + 3 gives the 57 bytes that are kept, and
    // the four letters after it are cut.
    title.push_back(u'\u3042');
    title.append(4, u'b');
    std::string titleBytes(54, 'a');
    titleBytes.append("\xE3\x81\x82");
    const std::u16string author(29, u'c');
    const std::string authorBytes(27, 'c');
    for (bool lengthPrefixed : {false, true}) {
        SCOPED_TRACE(lengthPrefixed ? "length-prefixed header" : "fixed header");
        Dispatch(lengthPrefixed ? LengthPrefixedHeader(kBook, 1, 2, "T", "A") : FixedHeader(kBook, 1, 2, "T", "A"));
        CBookGump* book = Book();
        ASSERT_NE(book, nullptr);
        book->titleControl->text = title;
        book->authorControl->text = author;
        // One key notice is enough for both fields, since the header is sent as a whole.
        book->OnChildKey(book->titleControl);
        // Drops whatever has been sent so far, leaving only the packet that closing produces.
        TakeSent();
        delete book;  // closing sends the changed header
        Bytes expected = {lengthPrefixed ? uint8_t{0xD4} : uint8_t{0x93}};
        if (lengthPrefixed) Put16(expected, 0);
        Put32(expected, kBook);
        // Four zero bytes stand for the two flags and the 16-bit page count.
        Put32(expected, 0);
        const struct {
            const std::string& bytes;
            size_t width;
        } fields[] = {{titleBytes, 60}, {authorBytes, 30}};
        for (const auto& field : fields) {
            if (lengthPrefixed) {
                // For the title this is 57 + 1 = 58, the closing zero included.
                Put16(expected, static_cast<uint16_t>(field.bytes.size() + 1));
                expected.insert(expected.end(), field.bytes.begin(), field.bytes.end());
                expected.push_back(0);
            } else {
                PutText(expected, field.bytes, field.width);
            }
        }
        if (lengthPrefixed) TestSupport::Close(expected);
        EXPECT_EQ(TakeSent(), std::vector<Bytes>{expected});
    }
}

TEST_F(BookPackets, PagesChangedByTheFlowOfTextGoBackWhenTheBookCloses) {
    Dispatch(FixedHeader(kBook, 1, 3, "Flow", "Orla"));
    CBookGump* book = Book();
    ASSERT_NE(book, nullptr);
    // Exactly as many lines as a page can hold, so that one more line has to push the last one
    // over.
    std::vector<std::string> full(book->kPageTextHeight / book->lineHeight, "x");
    Dispatch(PagesPacket(kBook, {{1, full}}));
    SetFocusGump(book);
    book->caretLine = 0;
    book->caretColumn = 0;
    book->OnKey(13);  // Enter: page 1's last line goes on to page 2
    TakeSent();
    // Releasing the right button closes the window, so the book pointer must not be used from here
    // on.
    book->OnRightUp(0, 0);
    const std::vector<Bytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    // Byte 10 is the low byte of the page number, after the id, length, serial and page count.
    // Each changed page travels in a packet of its own.
    EXPECT_EQ(sent[0][10], 1) << "page 1";
    EXPECT_EQ(sent[1][10], 2) << "page 2, which took the line pushed down";
    EXPECT_TRUE(Books().empty());
}

TEST_F(BookPackets, AReleasedItemClosesItsBookWithoutSending) {
    Dispatch(FixedHeader(kBook, 1, 2, "Gone", "Orla"));
    CBookGump* book = Book();
    ASSERT_NE(book, nullptr);
    Dispatch(PagesPacket(kBook, {{1, {"a"}}}));
    SetFocusGump(book);
    // Leaves page 1 changed and unsent, which an ordinary close would send back; removing the item
    // must drop it instead.
    book->OnKey(13);
    Bytes remove = {0x1D};
    Put32(remove, kBook);
    Dispatch(remove);
    EXPECT_TRUE(Books().empty());
    EXPECT_TRUE(TakeSent().empty());
}

// ---- Over the loopback test peer ----

class BookPeer : public BookPackets {
protected:
    void SetUp() override {
        BookPackets::SetUp();
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        // The socket is shut before the base fixture deletes the windows, the reverse of the order
        // in SetUp.
        ShutdownClientSocket();
        BookPackets::TearDown();
    }
};

// The peer's whole script is laid down before the connection is made. Its steps run in order, so
// the requests for pages 2 and 3 are awaited until the test turns the page.
TEST_F(BookPeer, PageRequestsAndWrittenPagesCrossTheWire) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    peer.Send(FixedHeader(kBook, 0, 5, "Roads", "A Surveyor"));
    peer.Expect(PageRequest(kBook, 1)).Send(PagesPacket(kBook, {{1, {"north"}}}));
    peer.Expect(PageRequest(kBook, 2)).Expect(PageRequest(kBook, 3));
    // Page 2 is left unanswered on purpose; the test waits only for page 3.
    peer.Send(PagesPacket(kBook, {{1, {"too late"}}, {3, {"three"}}}));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));

    CBookGump* book = nullptr;
    // The book opens with its header and the text follows in a later packet, so the wait runs
    // until page 1 has its single line.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] {
        book = Book();
        return book != nullptr && book->FindPage(1) != nullptr && book->FindPage(1)->lineCount == 1;
    }));
    EXPECT_EQ(book->FindPage(1)->lines[0], u"north");
    book->NextPage();
    // The turn has already made page 3, empty, so its line count can be polled. Page 1 comes
    // earlier in the same packet, so once page 3 is filled the late page has been handled too.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return book->FindPage(3)->lineCount == 1; }));
    EXPECT_EQ(book->FindPage(3)->lines[0], u"three");
    EXPECT_EQ(book->FindPage(1), nullptr) << "the late page found no place";
    TestSupport::FinishPeer(peer);
}

}  // namespace
