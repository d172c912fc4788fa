// Tests of the book, board, menu, shop, dye, map and sign packets, the server target cursor and its answer,
// removal, death, the version check, the marked mobiles, the object states and the server's lists; and the
// bytes of the window requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/log_limit.h"
#include "frame/boundary_wiring.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "gumps/button_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/input_control.h"
#include "frontend/edit_list_gump.h"
#include "frontend/options_gump.h"
#include "net/handlers/object_state_handlers.h"
#include "net/handlers/target_handlers.h"
#include "net/target_cursor.h"
#include "net/window_requests.h"
#include "net/world_requests.h"
#include "server_windows/bb_gump.h"
#include "server_windows/bb_msg_gump.h"
#include "server_windows/course_gump.h"
#include "server_windows/generic_gump.h"
#include "server_windows/picker_gumps.h"
#include "server_windows/shop_gump.h"
#include "server_windows/string_query_gump.h"
#include "platform/clock.h"
#include "support/gump_wire.h"
#include "support/packet_bytes.h"
#include "support/test_support.h"
#include "world/container.h"
#include "world/land_tile.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "game_windows/status_gump.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::LinesWith;

using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutText;

// These serials name the objects that the fixture puts into the world through real packets. The
// tests then dispatch server packets as raw bytes and check the windows, lists and object fields
// that result, or call a window or builder and compare the outgoing bytes. Outgoing packets gather
// in the fixture's packets_, which TakeSent empties, so a test calls it first to leave earlier
// traffic out of its check.
constexpr uint32_t kBook = 0x40000500;
constexpr uint32_t kMap = 0x40000501;
constexpr uint32_t kVendorPack = 0x40000502;
constexpr uint32_t kChair = 0x40000503;
constexpr uint32_t kFoe = 0x00000600;
constexpr uint32_t kFriend = 0x00000601;
constexpr uint16_t kBookGraphic = 0x0FEF;
constexpr uint16_t kMapGraphic = 0x14EB;
constexpr uint16_t kPackGraphic = 0x0E75;
constexpr uint16_t kChairGraphic = 0x0B4F;

// Taking int lets byte values and character literals mix in one list; each is cut to a byte.
Bytes Hex(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) b.push_back(static_cast<uint8_t>(v));
    return b;
}

/// The packet as it goes out: a variable packet's length in network order.
Bytes Built(const OutPacket& packet) {
    const PacketView view = packet.View();
    EXPECT_FALSE(packet.Overflowed());
    Bytes bytes(view.data, view.data + view.size);
    // The length is put into network order in the copy, so the packet itself stays as the builder
    // left it.
    if (IsVariableLengthPacket(view)) PacketLengthToNet(bytes.data());
    return bytes;
}


// Adds a small populated world to the packet fixture: three items and two mobiles near the player.
// Target state, plates and the server's lists are global, so they are reset around each test.
class WindowPackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        WireBoardAndCourseWindows();
        ResetTargetState();
        ResetTargetSystem();
        ClearServerTargetLists();
        // The tile flags must be set before the items arrive, because the world picks an object's
        // class by its graphic's flags. Tests later cast the pack to a container and the map to a
        // map item.
        SetTile(kPackGraphic, kTileFlagContainer);
        SetTile(kMapGraphic, kTileFlagMap);
        AddItem(kBook, kBookGraphic, 1001, 1000, 0);
        AddItem(kChair, kChairGraphic, 1002, 1000, 5);
        AddItem(kVendorPack, kPackGraphic, 1003, 1000, 0);
        // The last argument is the notoriety: the death test relies on 5 being hostile, and on the
        // friend with 1 not being so.
        AddMobile(kFoe, 1001, 1001, 5);
        AddMobile(kFriend, 1005, 1005, 1);
    }
    void TearDown() override {
        // A test that stops in the middle of a pick leaves the cursor active, so it is ended
        // before the state behind it is reset.
        if (IsTargetCursorActive()) EndTargetCursor();
        ResetTargetState();
        ResetTargetSystem();
        while (TopGumpList != nullptr) delete TopGumpList;
        WorldPacketFixture::TearDown();
    }
    static void AddItem(uint32_t serial, uint16_t graphic, uint16_t x, uint16_t y, int8_t z) {
        TestSupport::WorldItemFields f;
        f.serial = serial;
        f.graphic = graphic;
        f.x = x;
        f.y = y;
        f.z = z;
        Dispatch(TestSupport::WorldItemPacket(f));
        // A fatal assertion only returns from this helper, so the calling test goes on after the
        // failure is recorded.
        ASSERT_NE(FindObjBySerial(serial), nullptr);
    }
    static void AddMobile(uint32_t serial, uint16_t x, uint16_t y, uint8_t notoriety) {
        TestSupport::MobileFields m;
        m.serial = serial;
        m.x = x;
        m.y = y;
        m.notoriety = notoriety;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
        ASSERT_NE(FindObjBySerial(serial), nullptr);
    }
    /// The packets sent since the last call.
    std::vector<Bytes> TakeSent() {
        std::vector<Bytes> sent = packets_.packets;
        packets_.packets.clear();
        return sent;
    }
};

// ---- Books ----

TEST(BookRequests, HeaderAndPageRequestsByteForByte) {
    PacketBuffer<512> packet;
    BuildBookPageRequestPacket(packet, 0x01020304, 7);
    // A page request has the shape of a page with 0xFFFF in place of the line count: one page,
    // number 7, no lines following.
    EXPECT_EQ(Built(packet), Hex({0x66, 0, 13, 1, 2, 3, 4, 0, 1, 0, 7, 0xFF, 0xFF}));
    BuildBookPagePacket(packet, 0x01020304, 2, {u"ab", u"\u00e9"});
    // Lines go out as UTF-8, each closed by a zero, so the accented letter takes two bytes. The
    // length is 11 bytes of header, 2 of line count and 3 for each line, which makes 19.
    EXPECT_EQ(Built(packet), Hex({0x66, 0, 19, 1, 2, 3, 4, 0, 1, 0, 2, 0, 2, 'a', 'b', 0, 0xC3, 0xA9, 0}));
    BuildBookHeaderLengthPrefixedPacket(packet, 0x01020304, u"T", u"AB");
    // Each text's 16-bit length counts its terminating zero: 2 for "T" and 3 for "AB".
    EXPECT_EQ(Built(packet), Hex({0xD4, 0, 20, 1, 2, 3, 4, 0, 0, 0, 0, 0, 2, 'T', 0, 0, 3, 'A', 'B', 0}));
    BuildBookHeaderPacket(packet, 0x01020304, u"T", u"A");
    Bytes header = Built(packet);
    // This header has a fixed size and no length field: id, serial and four more bytes make 9,
    // then a 60-byte title and a 30-byte author follow. The author therefore starts at 69.
    ASSERT_EQ(header.size(), 99u);
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 10), Hex({0x93, 1, 2, 3, 4, 0, 0, 0, 0, 'T'}));
    EXPECT_EQ(header[69], 'A');
}

// ---- Boards, menus, prices, shops, dyes ----

TEST_F(WindowPackets, BulletinBoardOpensOnceAndTakesSummariesAndMessages) {
    // The vendor's pack stands in for a board: a container whose contents are the messages.
    auto board = [](uint8_t sub, const Bytes& rest) {
        Bytes b = {0x71, 0, 0, sub};
        Put32(b, kVendorPack);
        b.insert(b.end(), rest.begin(), rest.end());
        return TestSupport::Close(b);
    };
    // Counts the open windows for which the given kind test, passed as a member function pointer,
    // holds.
    auto windows = [](bool (CGump::*test)() const) {
        int n = 0;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) n += (gump->*test)() ? 1 : 0;
        return n;
    };
    Bytes name;
    // The board's name is a fixed field of 30 bytes, unlike the length-prefixed texts of the
    // summaries and messages below.
    PutText(name, "Town board", 30);
    Dispatch(board(0, name));
    Dispatch(board(0, name));
    EXPECT_EQ(windows(&CGump::IsBBGump), 1) << "the second opening raises the first window";
    CBBGump* window = FindBulletinBoard(kVendorPack);
    ASSERT_NE(window, nullptr);

    // A message item entering the open board asks for its summary.
    constexpr uint32_t kMessage = 0x40000901;
    // Drops what opening the board sent, so that the last packet below belongs to the message
    // item.
    TakeSent();
    Dispatch(TestSupport::ContainerContentsPacket({{kMessage, 0x0EB0, 0, 1, 10, 10, kVendorPack, 0}}));
    const std::vector<Bytes> sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    // Sub-command 4 carries the board's serial first and then the message's.
    EXPECT_EQ(sent.back(), Hex({0x71, 0, 12, 4, 0x40, 0, 5, 2, 0x40, 0, 9, 1}));

    Bytes summary;
    Put32(summary, kMessage);
    // The parent serial; zero here, as the message answers no other.
    Put32(summary, 0);
    // Three texts in a row, each after a one-byte length that counts no terminating zero. The
    // second is the subject, as the message window shows below.
    for (const std::string text : {"Orla", "Hello", "Today"}) {
        summary.push_back(static_cast<uint8_t>(text.size()));
        summary.insert(summary.end(), text.begin(), text.end());
    }
    Dispatch(board(1, summary));
    ASSERT_EQ(window->lines.size(), 1u);
    EXPECT_EQ(window->lines[0]->messageSerial, kMessage);
    Bytes stranger = summary;
    // Changes the low byte of the serial from 1 to 2, giving 0x40000902. Its summary must add no
    // line to the board.
    stranger[3] = 2;  // a message the world does not hold
    Dispatch(board(1, stranger));
    EXPECT_EQ(window->lines.size(), 1u);

    Bytes message = summary;
    // Removes bytes 4 to 7, the parent serial, so the rest of the summary can serve as the start
    // of a message.
    message.erase(message.begin() + 4, message.begin() + 8);  // a message has no parent serial
    Put16(message, 0);
    Put16(message, 0);
    message.push_back(1);  // one pair, not used
    Put32(message, 0);
    // The number of body lines, each again a one-byte length and its text.
    message.push_back(2);
    for (const std::string line : {"line one", "line two"}) {
        message.push_back(static_cast<uint8_t>(line.size()));
        message.insert(message.end(), line.begin(), line.end());
    }
    Dispatch(board(2, message));
    // The cast below is only valid for a message window, so the kind of the topmost window is
    // asserted first.
    ASSERT_TRUE(TopGumpList != nullptr && TopGumpList->IsBBMsgGump());
    const auto* view = static_cast<CBBMsgGump*>(TopGumpList);
    EXPECT_EQ(view->subject, u"Hello");
    EXPECT_EQ(view->body.lines, (std::vector<std::u16string>{u"line one", u"line two"}));
    Dispatch(board(7, {}));  // other sub-commands are ignored
    EXPECT_EQ(windows(&CGump::IsBBMsgGump), 1);
}

/// A pick menu (0x7C) of serial 0x1111 titled "Menu".
Bytes MenuPacket(uint16_t menuId, const std::vector<std::pair<uint16_t, std::string>>& entries) {
    Bytes b = {0x7C, 0, 0};
    Put32(b, 0x1111);
    Put16(b, menuId);
    b.push_back(4);
    b.insert(b.end(), {'M', 'e', 'n', 'u'});
    b.push_back(static_cast<uint8_t>(entries.size()));
    for (const auto& [graphic, text] : entries) {
        Put16(b, graphic);
        Put16(b, 0);
        b.push_back(static_cast<uint8_t>(text.size()));
        b.insert(b.end(), text.begin(), text.end());
    }
    return TestSupport::Close(b);
}

/// A text entry request (0xAB) of serial 0x1111 with a text field.
Bytes TextQueryPacket(uint16_t id) {
    Bytes b = {0xAB, 0, 0};
    Put32(b, 0x1111);
    Put16(b, id);
    Put16(b, 1);
    b.push_back('?');
    b.push_back(1);
    b.push_back(1);
    Put32(b, 30);
    Put16(b, 0);
    return TestSupport::Close(b);
}

TEST_F(WindowPackets, PickMenuChoosesItsWindowByTheFirstGraphic) {
    // Lists window kinds from the top of the list down, so the newest window comes first.
    auto kinds = [] {
        std::vector<std::string> names;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) names.emplace_back(gump->kindName);
        return names;
    };
    Dispatch(MenuPacket(3, {{0x0EED, "Gold"}, {0, "Text"}}));
    ASSERT_EQ(kinds(), (std::vector<std::string>{"objpicker gump"}));
    const auto* pictures = static_cast<const CObjPickerGump*>(TopGumpList);
    EXPECT_EQ(pictures->serial, 0x1111u);
    EXPECT_EQ(pictures->menuId, 3);
    EXPECT_EQ(pictures->title, "Menu");
    EXPECT_EQ(pictures->graphics, (std::vector<uint16_t>{0x0EED, 0}));
    EXPECT_EQ(pictures->texts[0], "Gold");
    // A menu whose first entry has no picture is a text menu, even when a later one has.
    Dispatch(MenuPacket(4, {{0, "Yes"}, {0x0EED, "No"}}));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"stringpicker gump", "objpicker gump"}));
    // The text menu also becomes the modal window, which the server's later menus do not wait for:
    // the next one still opens.
    EXPECT_EQ(ModalGump, TopGumpList);
    // With no entries there is no first graphic, and the menu falls to the text kind.
    Dispatch(MenuPacket(5, {}));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"stringpicker gump", "stringpicker gump", "objpicker gump"}));
}

// One kind of window the server can ask for repeatedly. The functions are plain pointers, so the
// lambdas in the table must capture nothing.
struct RepeatedWindowCase {
    const char* name;
    Bytes (*packet)(uint16_t id);
    uint8_t answerId;
    int mostOpen;
    // Must close the window and cause exactly one packet with answerId. Afterwards the pointer
    // given to it is no longer valid.
    void (*answer)(CGump* window);
};

// The three kinds are closed in three ways: by an answer, by a cancel and by plain deletion.
// Deleting a picture menu must send its 0x7D by itself, or the server would be left waiting for a
// choice.
const RepeatedWindowCase kRepeatedWindows[] = {
    {"text query", TextQueryPacket, 0xAC, CStringQueryGump::kMostOpen,
     [](CGump* w) { static_cast<CStringQueryGump*>(w)->Answer(0); }},
    {"text menu",
     [](uint16_t id) {
         return MenuPacket(id, {{0, "Yes"}});
     },
     0x7D, kMostOpenMenus, [](CGump* w) { static_cast<CStringPickerGump*>(w)->Cancel(); }},
    {"picture menu",
     [](uint16_t id) {
         return MenuPacket(id, {{0x0EED, "Gold"}});
     },
     0x7D, kMostOpenMenus, [](CGump* w) { delete w; }},
};

TEST_F(WindowPackets, ARepeatedQueryOrMenuRaisesTheOpenWindowWhichAnswersOnceAndOthersStopAtABound) {
    auto count = [] {
        int n = 0;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            ++n;
        return n;
    };
    for (const RepeatedWindowCase& c : kRepeatedWindows) {
        SCOPED_TRACE(c.name);
        Dispatch(c.packet(1));
        // The newest window is on top of the list, so this is the one for id 1; the repeats below
        // must bring this same pointer back to the top.
        CGump* const first = TopGumpList;
        Dispatch(c.packet(2));
        // The repeat of the first raises it; the window is the same one.
        for (int i = 0; i < 3; ++i)
            Dispatch(c.packet(1));
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(TopGumpList, first);
        // Other ids open their own windows up to the bound.
        for (uint16_t id = 3; id < 40; ++id)
            Dispatch(c.packet(id));
        // Ids 3 to 39 ask for 37 more windows on top of the two already open; those beyond the
        // bound open nothing.
        EXPECT_EQ(count(), c.mostOpen);
        TakeSent();
        c.answer(first);
        const std::vector<Bytes> sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][0], c.answerId);
        // Exactly one window went with the answer, which frees one place under the bound.
        EXPECT_EQ(count(), c.mostOpen - 1);
        // The answered one may be asked again.
        Dispatch(c.packet(1));
        EXPECT_EQ(count(), c.mostOpen);
        while (TopGumpList != nullptr)
            delete TopGumpList;
        // Deleting windows can itself send answers, so they are cleared before the next kind is
        // tried.
        TakeSent();
    }
}

// Static storage, because the clock override takes a function that cannot capture a local.
uint32_t g_floodTick = 0;

// A server that repeats refused windows with ever-new ids gets a few log lines a second, and the first
// refusal of a later second says how many were held back.
TEST_F(WindowPackets, AFloodOfRefusedWindowsWritesAFewLinesASecondThenHowManyWereHeldBack) {
    struct FloodCase {
        const char* name;
        Bytes (*packet)(uint32_t i);
        // How many of the packets open a window; the others must be refused, and the number held
        // back is worked out from this.
        int opened;
        const char* refusal;
        const char* kind;
    };
    // The first case alternates ids 1 and 2, so two windows open and 1998 packets are repeats. The
    // second uses a new id each time, so its windows run into the bound on their number instead.
    const FloodCase cases[] = {
        {"text queries, two ids in turn",
         [](uint32_t i) { return TextQueryPacket(static_cast<uint16_t>(1 + i % 2)); }, 2, "is already open: the repeat raises it", "text queries raised again"},
        {"server gumps, a new id each",
         [](uint32_t i) {
             TestSupport::ServerGumpFields gump;
             gump.serial = 0x00000ABD;
             gump.gumpId = 1000 + i;
             gump.layout = "{resizepic 0 0 9200 200 140}";
             return TestSupport::CompressedServerGumpPacket(gump);
         },
         GenericGump::kMostOpen, "would be open server gump number", "server gumps refused for their number"},
    };
    const Platform::ClockOverride clocks{[] { return g_floodTick; }, nullptr, nullptr};
    // The override keeps a pointer to clocks, which is a local, so it is taken off again before
    // the test ends.
    Platform::SetClockOverride(&clocks);
    constexpr uint32_t kPackets = 2000;
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_floodTick = 100000;
        // Settles the limits left from earlier tests or the previous case before the capture
        // starts, so their held-back counts do not appear in the text under test.
        FlushLogLineLimits();
        LogInternal::EndRepeatRun();
        testing::internal::CaptureStderr();
        // The clock stands still throughout the loop, so all 2000 packets fall into a single
        // second of the limit.
        for (uint32_t i = 0; i < kPackets; ++i) Dispatch(c.packet(i));
        // The next second: one more refusal, after the count of those held back.
        g_floodTick += 1000;
        Dispatch(c.packet(kPackets));
        // Closes a pending run of repeated lines while stderr is still captured, so its text is
        // part of what is checked.
        LogInternal::EndRepeatRun();
        const std::string written = testing::internal::GetCapturedStderr();
        const int refused = static_cast<int>(kPackets) - c.opened;
        // A full second's allowance from the flood, plus the one refusal written in the following
        // second.
        EXPECT_EQ(LinesWith(written, c.refusal), static_cast<int>(LogLineLimit::kLinesPerSecond) + 1)
            << written.substr(0, 2000);
        // For the text queries this is 2000 - 2 = 1998 refusals less the allowance of one second.
        EXPECT_EQ(LinesWith(written, std::string(c.kind) + ": " +
                                         std::to_string(refused - static_cast<int>(LogLineLimit::kLinesPerSecond)) +
                                         " more lines were left unwritten"),
                  1)
            << written.substr(0, 2000);
        // Bounds the whole output, so a flood through some other log line would fail here too.
        EXPECT_LT(std::count(written.begin(), written.end(), '\n'), 20) << written.substr(0, 2000);
        while (TopGumpList != nullptr) delete TopGumpList;
        TakeSent();
    }
    Platform::SetClockOverride(nullptr);
    FlushLogLineLimits();
}

TEST_F(WindowPackets, VendorPricesGoToAsManyItemsAsThereAre) {
    for (uint32_t i = 0; i < 2; ++i)
        Dispatch(TestSupport::ItemIntoContainerPacket({0x40000700 + i, 0x0EED, 0, 1, 10, 10, kVendorPack, 0}));
    Bytes b = {0x74, 0, 0};
    Put32(b, kVendorPack);
    // Three prices are announced for a pack that holds two items; the third must be read and
    // dropped without harm to the first two.
    b.push_back(3);
    for (const auto& [price, text] : std::vector<std::pair<uint32_t, std::string>>{{5, "ab!"}, {7, "cd!"}, {9, "ef!"}}) {
        Put32(b, price);
        b.push_back(static_cast<uint8_t>(text.size()));
        b.insert(b.end(), text.begin(), text.end());
    }
    Dispatch(TestSupport::Close(b));
    auto* pack = static_cast<CContainer*>(FindObjBySerial(kVendorPack));
    std::vector<std::pair<uint32_t, std::string>> got;
    // The contents of a container are chained through groundNext, and the prices are handed out in
    // that order.
    for (CObj* c = pack->firstContent; c != nullptr; c = c->groundNext) {
        auto* item = static_cast<CItem*>(c);
        got.emplace_back(item->shopPrice, item->shopDescription);
    }
    const std::vector<std::pair<uint32_t, std::string>> expected = {{5, "ab"}, {7, "cd"}};
    EXPECT_EQ(got, expected) << "the last byte of each text is its terminator";
}

// The reply names the vendor, not a window, so it reaches the shop through the mobile it was
// opened for.
TEST_F(WindowPackets, BuyReplyRefreshesOrClosesTheVendorsShops) {
    auto* shop = new CShopGump(0, 0, static_cast<CMobile*>(FindObjBySerial(kFoe)), {{0x40000001, 1, 0, 2, 3, "a"}});
    // Attaching puts the shop into the window list, where the reply finds it and from which it is
    // deleted when it closes.
    CGump::Attach(shop, nullptr);
    shop->awaitingAnswer = true;
    const auto answer = [](uint8_t flag) {
        Bytes b = {0x3B, 0, 0};
        Put32(b, kFoe);
        b.push_back(flag);
        Dispatch(TestSupport::Close(b));
    };
    answer(2);
    EXPECT_TRUE(shop->awaitingAnswer) << "an unknown flag changes nothing";
    answer(1);
    EXPECT_FALSE(shop->awaitingAnswer);
    answer(0);
    // Flag 0 has deleted the shop, so the check goes through the list of open shops and not
    // through the pointer.
    EXPECT_TRUE(OpenShopWindows().empty());
}

TEST_F(WindowPackets, DyeWindowOpensOnceForASerial) {
    // Serial 0x40000500, the value 7 and graphic 0x0FAB, in network order. The window keeps the 7
    // to send it back with the chosen hue.
    const Bytes dye = Hex({0x95, 0x40, 0, 5, 0, 0, 7, 0x0F, 0xAB});
    Dispatch(dye);
    Dispatch(dye);
    std::vector<CHueGump*> windows;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsHueGump()) windows.push_back(static_cast<CHueGump*>(gump));
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->dyeMode, 1);
    EXPECT_EQ(windows[0]->objectSerial, 0x40000500u);
    EXPECT_EQ(windows[0]->echoValue, 7);
    EXPECT_EQ(windows[0]->graphic, 0x0FAB);
    delete windows[0];
}

// The options window's player pick over the connection: a double click on the ignore list's "(new)" row
// starts a client-side cursor; the player himself is refused; a mobile sends its name request (no target
// answer goes to the server) and the reply names the row; the pick page closes again.
TEST_F(WindowPackets, APlayerPickAsksTheServerForTheNameThatFillsTheRow) {
    GumpBoundary& gumps = GetGumpBoundary();
    // The options window reaches the target cursor and the connection only through these hooks, so
    // the test wires the real functions in to cover the whole path from the click to the packet.
    gumps.playerPickStarted.StandIn(OptionsPlayerPickStarted);
    gumps.playerPickRowChosen.StandIn(OptionsPlayerPickRowChosen);
    gumps.playerPickRefuses.StandIn(OptionsPlayerPickRefuses);
    gumps.requestObjectName.StandIn(SendNameRequest);
    std::vector<std::string> lines;
    static std::vector<std::string>* s_lines = &lines;
    gumps.showSystemMessage.StandIn([](uint16_t, uint16_t, const char* text) { s_lines->emplace_back(text); });
    auto* window = new OptionsGump();
    CGump::Attach(window, nullptr);
    window->SelectTab(9);
    // The pointer to the row is used to the end: the later name has to arrive in this same row,
    // not in a new one.
    CInputControl* row = window->ignoreList->first->row;
    ASSERT_EQ(row->text, "(new)");
    // Two full clicks on the same spot make the double click that starts the pick.
    for (int click = 0; click < 2; ++click) {
        row->OnLeftDown(2, 2);
        row->OnLeftUp(2, 2);
    }
    ASSERT_TRUE(IsTargetCursorActive());
    EXPECT_EQ(window->group, OptionsGump::kPickPage);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Select a player. Press ESC to cancel.");
    // Clears earlier packets, so that the single name request checked below is all that the pick
    // sent.
    TakeSent();
    // The player: refused, the pick goes on.
    AnswerTargetCursor(g_player);
    EXPECT_TRUE(IsTargetCursorActive());
    EXPECT_EQ(window->group, OptionsGump::kPickPage);
    EXPECT_EQ(row->text, "(new)");
    // A mobile: "(mobile)" and its serial, the name request and nothing else.
    AnswerTargetCursor(FindObjBySerial(kFoe));
    EXPECT_FALSE(IsTargetCursorActive());
    EXPECT_EQ(window->group, OptionsGump::kListsPage);
    EXPECT_EQ(row->text, "(mobile)");
    // Until the name arrives the row holds only the serial, and this value is what matches the
    // server's reply to the row.
    EXPECT_EQ(static_cast<uint32_t>(row->value), kFoe);
    const std::vector<Bytes> sent = TakeSent();
    // A single packet also proves that no 0x6C target answer went out: the server did not start
    // this cursor and expects none.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Hex({0x98, 0, 7, 0, 0, 6, 0}));
    // The server's answer names the row; an answer for another serial does not.
    Bytes other = {0x98, 0, 0};
    Put32(other, kFriend);
    PutText(other, "Pell", 30);
    Dispatch(TestSupport::Close(other));
    EXPECT_EQ(row->text, "(mobile)");
    Bytes name = {0x98, 0, 0};
    Put32(name, kFoe);
    PutText(name, "Orla", 30);
    Dispatch(TestSupport::Close(name));
    EXPECT_EQ(row->text, "Orla");
    gumps.Reset();
}

// ---- Course maps, pins, signs ----

class MapPackets : public WindowPackets {
protected:
    // The base set-up has to run first: it gives the map graphic its tile flag, without which the
    // item would not become a map item.
    void SetUp() override {
        WindowPackets::SetUp();
        // A map item: the world makes one for the map graphic's class.
        AddItem(kMap, kMapGraphic, 1004, 1000, 0);
    }
    static Bytes Course(uint32_t serial, uint16_t art) {
        Bytes b = {0x90};
        Put32(b, serial);
        Put16(b, art);
        // Four bounds of the mapped area, then the picture's width of 200 and height of 150.
        for (uint16_t v : {100, 200, 300, 400, 200, 150}) Put16(b, v);
        return b;
    }
    // One packet shape serves all pin commands: in these tests 1 appends, 2 inserts, 3 moves, 4
    // removes, and 7 and 8 answer a request to edit. The index and position bytes are present even
    // where a command has no use for them.
    static Bytes Pin(uint8_t command, uint8_t pin, uint16_t x, uint16_t y) {
        Bytes b = {0x56};
        Put32(b, kMap);
        b.push_back(command);
        b.push_back(pin);
        Put16(b, x);
        Put16(b, y);
        return b;
    }
};

TEST_F(MapPackets, CourseMapOpensForAMapFromArt5021AndPinsMoveIntoWindowCoordinates) {
    ASSERT_TRUE(FindObjBySerial(kMap)->IsMapItem());
    auto* map = static_cast<CMapItem*>(FindObjBySerial(kMap));
    Dispatch(Course(kMap, 5020));
    // The art number is high enough this time, but the book is not a map item, so no window opens
    // for it either.
    Dispatch(Course(kBook, 5021));
    EXPECT_FALSE(IsCourseGumpOpen(kMap));
    Dispatch(Pin(1, 0, 10, 10));
    EXPECT_TRUE(map->pins.empty()) << "no window, no pins";
    Dispatch(Course(kMap, 5021));
    ASSERT_TRUE(IsCourseGumpOpen(kMap));
    auto* course = static_cast<CCourseGump*>(map->courseGump);
    // The window adds a frame to the picture: 200 + 41 wide and 150 + 59 high.
    EXPECT_EQ(course->width, 241);
    EXPECT_EQ(course->height, 209);
    Dispatch(Pin(1, 0, 10, 10));
    ASSERT_EQ(map->pins.size(), 1u);
    // Pins are stored in window coordinates, 21 to the right and 29 down from the picture's own:
    // 10, 10 becomes 31, 39.
    EXPECT_EQ(map->pins[0].x, 31);
    EXPECT_EQ(map->pins[0].y, 39);
    Dispatch(Pin(7, 1, 0, 0));
    // Command 7 with 1 in its index byte turns editing on, and the clear button appears with it.
    EXPECT_EQ(course->editing, 1);
    EXPECT_EQ(course->clearButton->visible, 1);
    Dispatch(Pin(8, 0, 0, 0));
    EXPECT_EQ(SystemLines().back(), "Request to edit denied.");
    PacketBuffer<16> out;
    BuildMapPlotPacket(out, kMap, 1, 0, 31, 39);
    // The outgoing packet undoes the offset, so the stored 31, 39 goes back to the server as 10,
    // 10. If only one direction changed, pins would drift with each exchange.
    EXPECT_EQ(Built(out), Hex({0x56, 0x40, 0, 5, 1, 1, 0, 0, 10, 0, 10}));
}

TEST_F(MapPackets, AServerAddsNoPinPastTheLastItsOneByteIndexCanName) {
    auto* map = static_cast<CMapItem*>(FindObjBySerial(kMap));
    Dispatch(Course(kMap, 5021));
    ASSERT_TRUE(IsCourseGumpOpen(kMap));
    // 20000 attempts by the two ways of adding a pin, since appending and inserting must each
    // respect the bound.
    for (int i = 0; i < 10000; ++i) {
        Dispatch(Pin(1, 0, static_cast<uint16_t>(i % 100), 10));  // append
        Dispatch(Pin(2, 0, 20, static_cast<uint16_t>(i % 100)));  // insert before the first
    }
    ASSERT_EQ(map->pins.size(), CMapItem::kMostPins);
    // The last pin is still the server's to move and remove; then there is room for one more.
    Dispatch(Pin(3, 0, 40, 40));
    // Index 255 is the highest a byte can hold and must reach the last pin. Both ends are moved to
    // the same place, so comparing them shows that the right pin moved.
    Dispatch(Pin(3, 255, 40, 40));
    EXPECT_EQ(map->pins.back().x, map->pins.front().x);
    EXPECT_EQ(map->pins.back().y, map->pins.front().y);
    Dispatch(Pin(4, 255, 0, 0));
    EXPECT_EQ(map->pins.size(), CMapItem::kMostPins - 1);
    // One removal leaves room for exactly one more, so the bound depends on the pins held and not
    // on how many were ever added.
    Dispatch(Pin(1, 0, 50, 50));
    EXPECT_EQ(map->pins.size(), CMapItem::kMostPins);
}

TEST_F(WindowPackets, SignOpensOneWindowPerObject) {
    Bytes b = {0x8B, 0, 0};
    Put32(b, kChair);
    Put16(b, 0x64);
    Put16(b, 4);
    b.insert(b.end(), {'S', 'i', 'g', 'n'});
    Put16(b, 5);
    b.insert(b.end(), {'H', 'e', 'l', 'l', 'o'});
    // Close writes the length into b itself, so the same bytes can be dispatched twice.
    TestSupport::Close(b);
    Dispatch(b);
    Dispatch(b);
    int signs = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) signs += gump->IsSignGump() ? 1 : 0;
    EXPECT_EQ(signs, 1);
}

// Runs without the world fixture, because the builders depend on nothing but their arguments.
TEST(WindowRequests, BoardMenuShopDyeRenameAndCrashReportByteForByte) {
    PacketBuffer<1024> packet;
    BuildBulletinBoardPacket(packet, 3, 0x01020304, 0x05060708);
    EXPECT_EQ(Built(packet), Hex({0x71, 0, 12, 3, 1, 2, 3, 4, 5, 6, 7, 8}));
    BuildBulletinPostPacket(packet, 5, 0x01020304, 0, u"", {u"hi"});
    // An empty subject is written as a bare length of 0, without a terminating zero; the line
    // count and the body follow directly.
    EXPECT_EQ(Built(packet), Hex({0x71, 0, 18, 5, 1, 2, 3, 4, 0, 0, 0, 0, 0, 1, 3, 'h', 'i', 0}));
    // A new thread with a subject and an empty line: every text counts its terminating zero.
    BuildBulletinPostPacket(packet, 5, 0x40000703, 0, u"Hi", {u"", u"ok"});
    // An empty body line, unlike an empty subject, is written as length 1 and a zero byte. The
    // length comes to 12 + 4 + 1 + 2 + 4 = 23, or 0x17.
    EXPECT_EQ(Built(packet), Hex({0x71, 0, 0x17, 5, 0x40, 0, 7, 3, 0, 0, 0, 0, 3, 'H', 'i', 0, 2, 1, 0, 3, 'o', 'k', 0}));
    BuildMenuChoicePacket(packet, 0x01020304, 5, 2, 0x0EED, 0x21);
    EXPECT_EQ(Built(packet), Hex({0x7D, 1, 2, 3, 4, 0, 5, 0, 2, 0x0E, 0xED, 0, 0x21}));
    BuildBuyRequestPacket(packet, 0x01020304, 2, {{0x1A, 0x40000001, 3}});
    // Each bought item takes 7 bytes: one leading byte, the serial and a 16-bit amount. With 8
    // bytes before them the length is 15.
    EXPECT_EQ(Built(packet), Hex({0x3B, 0, 15, 1, 2, 3, 4, 2, 0x1A, 0x40, 0, 0, 1, 0, 3}));
    BuildSellRequestPacket(packet, 0x01020304, {{0, 0x40000001, 3}, {0, 0x40000002, 4}});
    // A sold item has no leading byte, so it takes 6 bytes, and the count is 16 bits: 9 + 2 * 6 =
    // 21.
    EXPECT_EQ(Built(packet), Hex({0x9F, 0, 21, 1, 2, 3, 4, 0, 2, 0x40, 0, 0, 1, 0, 3, 0x40, 0, 0, 2, 0, 4}));
    BuildDyeChoicePacket(packet, 0x01020304, 7, 0x0480);
    EXPECT_EQ(Built(packet), Hex({0x95, 1, 2, 3, 4, 0, 7, 0x04, 0x80}));
    BuildRenamePacket(packet, 0x01020304, std::string(40, 'n').c_str());
    Bytes rename = Built(packet);
    // Id, serial and a 30-byte name field. Of the 40 letters 29 fit, at 5 to 33, and the last byte
    // stays zero.
    ASSERT_EQ(rename.size(), 35u);
    EXPECT_EQ(rename[33], 'n');
    EXPECT_EQ(rename[34], 0) << "a name that fills the field still ends with a NUL";

    CrashReport report;
    report.version[0] = 7;
    std::memcpy(report.characterName, "Orla", 4);
    for (uint32_t& word : report.stack) word = 0xAABBCCDD;
    // More words than the packet may carry, to show that both the count byte and the size are held
    // to 20.
    report.stackCount = 25;
    BuildCrashReportPacket(packet, report);
    const Bytes crash = Built(packet);
    // The terms are the fields in packet order, and the offsets below reuse the same sums. The
    // last one is the 20 stack words of 4 bytes each.
    ASSERT_EQ(crash.size(), 3u + 4 + 6 + 32 + 32 + 15 + 8 + 100 + 100 + 1 + 4 + 1 + 20 * 4);
    EXPECT_EQ(crash[3], 7);
    EXPECT_EQ(crash[3 + 4 + 6 + 32], 'O');
    EXPECT_EQ(crash[3 + 4 + 6 + 32 + 32 + 15 + 8 + 100], 'C') << "no message: \"CRASH\"";
    EXPECT_EQ(crash[3 + 4 + 6 + 32 + 32 + 15 + 8 + 200 + 5], 20) << "at most 20 stack words";
}

// ---- The server's target cursor ----

Bytes TargetCursor(uint8_t type, uint32_t id, uint8_t flags) {
    Bytes b = {0x6C, type};
    Put32(b, id);
    b.push_back(flags);
    b.resize(19, 0);
    return b;
}

TEST_F(WindowPackets, CancelFromTheServerAnswersOnceAndLeavesNoCursor) {
    Dispatch(TargetCursor(0, 0x77, 1));
    ASSERT_TRUE(IsTargetCursorActive());
    // Flags of 3 cancel the open cursor. The answer below repeats the id 0x77 and flags 1 of that
    // cursor, not the 0x78 of the cancel.
    Dispatch(TargetCursor(0, 0x78, 3));
    const std::vector<Bytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // A cancelled target has serial 0 and 0xFFFF for both x and y.
    EXPECT_EQ(sent[0], Hex({0x6C, 0, 0, 0, 0, 0x77, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_FALSE(IsTargetCursorActive());
    EXPECT_EQ(GetTargetCursorType(), 0);
}

TEST_F(WindowPackets, TargetObjectAnswersByWhatWasPicked) {
    // The chair stands at z 5 and gets a surface 6 high, so its answer must give z 11.
    SetTile(kChairGraphic, kTileFlagSurface, 6);
    CLandTileObj land;
    land.Init(3, 1010, 1011, 7);
    // The static belongs to the test and is released at the end; the land tile is simply a local.
    CObj* rock = AllocStaticObj(0x1363);
    rock->x = 1012;
    rock->y = 1013;
    rock->z = 2;
    struct Case {
        const char* what;
        CDrawItem* target;
        Bytes answer;
        size_t targetWindows;
    };
    // The cases share the open target window, so their order matters: the foe opens it, the foe
    // again keeps it, and the player leaves it alone. Positions are in network order: 0x03E9 is
    // 1001.
    const Case cases[] = {
        {"land: its location", &land, Hex({0x6C, 1, 0, 0, 0, 9, 2, 0, 0, 0, 0, 0x03, 0xF2, 0x03, 0xF3, 0, 7, 0, 0}), 0},
        {"a static: location and graphic", rock,
         Hex({0x6C, 1, 0, 0, 0, 9, 2, 0, 0, 0, 0, 0x03, 0xF4, 0x03, 0xF5, 0, 2, 0x13, 0x63}), 0},
        {"an item on a surface: its top", FindObjBySerial(kChair),
         Hex({0x6C, 0, 0, 0, 0, 9, 2, 0x40, 0, 5, 0x03, 0x03, 0xEA, 0x03, 0xE8, 0, 11, 0x0B, 0x4F}), 0},
        {"a mobile: the target window", FindObjBySerial(kFoe),
         Hex({0x6C, 0, 0, 0, 0, 9, 2, 0, 0, 6, 0, 0x03, 0xE9, 0x03, 0xE9, 0, 0, 0x01, 0x90}), 1},
        {"the same mobile again: no second window", FindObjBySerial(kFoe),
         Hex({0x6C, 0, 0, 0, 0, 9, 2, 0, 0, 6, 0, 0x03, 0xE9, 0x03, 0xE9, 0, 0, 0x01, 0x90}), 1},
        {"the player: answered, not the last target", g_player,
         Hex({0x6C, 0, 0, 0, 0, 9, 2, 0, 0, 0x0A, 0xBC, 0x03, 0xE8, 0x03, 0xE8, 0, 0, 0, 0}), 1},
    };
    // A plate that stays keeps the mark put on it before the answer; a new plate asks for the status.
    constexpr int32_t kKeptMark = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (TargetGump* plate : TargetGumps()) plate->hits = kKeptMark;
        const size_t platesBefore = TargetGumps().size();
        // The cursor's type is taken from the expected answer: 1 where a location is answered, 0
        // where an object is. The id 9 and flags 2 come back in each answer.
        Dispatch(TargetCursor(c.answer[1], 9, 2));
        ASSERT_TRUE(IsTargetCursorActive());
        AnswerTargetCursor(c.target);
        std::vector<Bytes> sent = TakeSent();
        const size_t statusRequests = static_cast<size_t>(
            std::count_if(sent.begin(), sent.end(), [](const Bytes& b) { return !b.empty() && b[0] == 0x34; }));
        // The first plate also sends a status request, so other packets are counted and removed
        // before the one target answer is compared.
        std::erase_if(sent, [](const Bytes& b) { return !b.empty() && b[0] != 0x6C; });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.answer);
        EXPECT_FALSE(IsTargetCursorActive());
        ASSERT_EQ(TargetGumps().size(), c.targetWindows);
        if (c.targetWindows == 0) continue;
        EXPECT_EQ(TargetGumps().front()->serial, kFoe);
        EXPECT_EQ(TargetGumps().front()->windowKind, 1);
        const bool fresh = platesBefore == 0;
        // A plate that was replaced would have lost the mark of 42 and show the fresh value of 1,
        // so this tells a kept window from a new one with the same serial.
        EXPECT_EQ(TargetGumps().front()->hits, fresh ? 1 : kKeptMark);
        EXPECT_EQ(statusRequests, fresh ? 1u : 0u);
    }
    // The player was picked last but is not recorded, so the foe is still the last target.
    EXPECT_EQ(GetLastTarget().serial, kFoe);
    rock->Release();
}

TEST_F(WindowPackets, CancelTargetSendsTheEmptyAnswer) {
    Dispatch(TargetCursor(1, 0x55, 0));
    CancelTargetCursor();
    const std::vector<Bytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The type byte is 0 although the cursor asked for a location with type 1; only the id 0x55
    // and the flags are carried over.
    EXPECT_EQ(sent[0], Hex({0x6C, 0, 0, 0, 0, 0x55, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_FALSE(IsTargetCursorActive());
}

TEST_F(WindowPackets, ACursorEndedElsewhereTakesTheServerTargetWithIt) {
    Dispatch(TargetCursor(0, 0x56, 1));
    EXPECT_EQ(GetTargetCursorType(), 1);
    CancelTargetRequest();  // the cursor ended by a window or a text command
    EXPECT_EQ(GetTargetCursorType(), 0);
    AnswerTargetCursor(FindObjBySerial(kFoe));
    // This also covers the ending of the cursor itself: it sends nothing, in contrast to
    // CancelTargetCursor.
    EXPECT_TRUE(TakeSent().empty()) << "no answer to a target that is gone";
}

// ---- Removal, death, version, marked mobiles ----

TEST_F(WindowPackets, RemovingThePlayerOnlyTakesItOutOfTheWorld) {
    Dispatch(Hex({0x1D, 0, 0, 0x0A, 0xBC}));
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(FindObjBySerial(NetWorldTest::kPlayerSerial), g_player);
    EXPECT_NE(g_player->detached, 0);
    // Puts the player back into the world, so the tear-down finds it in its usual state.
    g_player->MoveToInWorld(1000, 1000, 0);
}

TEST_F(WindowPackets, RemovingAnObjectReleasesItAndClosesItsTargetBars) {
    Dispatch(TargetCursor(0, 9, 0));
    // Answering with the foe makes it the last target and opens its plate; the next line adds a
    // combatant plate for a different mobile.
    AnswerTargetCursor(FindObjBySerial(kFoe));
    OpenCombatantGump(FindObjBySerial(kFriend));
    ASSERT_EQ(TargetGumps().size(), 2u);
    Dispatch(Hex({0x1D, 0, 0, 6, 0}));
    EXPECT_EQ(FindObjBySerial(kFoe), nullptr);
    EXPECT_TRUE(TargetGumps().empty()) << "the last target's removal closes the target and combatant plates";
    Dispatch(Hex({0x1D, 0x40, 0, 9, 0x99}));  // nothing there: ignored
}

Bytes DeathPacket(uint32_t mobile, uint32_t corpse) {
    Bytes b = {0xAF};
    Put32(b, mobile);
    Put32(b, corpse);
    Put32(b, 0);
    return b;
}

// The option, war mode, a hostile mobile nearby and a corpse serial are all in place for the one
// case that sends a request; the others each lack something.
TEST_F(WindowPackets, DeathOfAHostileNeighbourOpensItsCorpseOnlyInWarMode) {
    const bool saved = OpenNewCorpses;
    OpenNewCorpses = true;
    Dispatch(DeathPacket(kFoe, 0x40000800));
    EXPECT_TRUE(TakeSent().empty()) << "in peace no corpse opens";
    g_player->warMode = 1;
    // The first foe has already died, so a second hostile mobile is placed beside the player at
    // 1000, 1000.
    AddMobile(kFoe + 0x10, 1001, 999, 5);
    Dispatch(DeathPacket(kFoe + 0x10, 0x40000801));
    const std::vector<Bytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The same request as a double click, here on the corpse's serial.
    EXPECT_EQ(sent[0], Hex({0x06, 0x40, 0, 8, 1}));
    // A friend far away, or with no corpse: nothing.
    Dispatch(DeathPacket(kFriend, 0x40000802));
    EXPECT_TRUE(TakeSent().empty());
    g_player->warMode = 0;
    // The option is a global that outlives the test, so its former value is restored.
    OpenNewCorpses = saved;
}

TEST_F(WindowPackets, VersionCheckAnswersWithTheSameValue) {
    Dispatch(Hex({0xBE, 0, 7, 1, 2, 3, 4}));
    const std::vector<Bytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The four bytes after the length are the server's value and must come back unchanged. The
    // length is taken from the packet's own size, because the version text after it may vary.
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 7), Hex({0xBE, 0, static_cast<int>(sent[0].size()), 1, 2, 3, 4}));
    EXPECT_EQ(sent[0].back(), 0);
}

TEST_F(WindowPackets, MarkedMobilesAreAddedRemovedAndEmptied) {
    Dispatch(Hex({0xC4, 0, 0, 6, 0, 1}));
    Dispatch(Hex({0xC4, 0, 0, 6, 1, 1}));
    Dispatch(Hex({0xC4, 0, 0, 9, 9, 1}));  // no such object
    EXPECT_TRUE(IsServerMarkedSerial(kFoe));
    EXPECT_EQ(GetMarkedMobiles().size(), 2u);
    Dispatch(Hex({0xC4, 0, 0, 6, 1, 0}));
    EXPECT_FALSE(IsServerMarkedSerial(kFriend));
    // The serial 0xFFFFFFFF is a command and not an object: it empties the whole list, even though
    // the last byte says add.
    Dispatch(Hex({0xC4, 0xFF, 0xFF, 0xFF, 0xFF, 1}));
    EXPECT_TRUE(GetMarkedMobiles().empty());
}

// ---- Object states and the server's lists ----

Bytes States(uint8_t id, uint32_t serial, const std::vector<std::pair<uint16_t, uint8_t>>& entries) {
    Bytes b = {id, 0, 0};
    Put32(b, serial);
    Put16(b, static_cast<uint16_t>(entries.size()));
    for (const auto& [kind, level] : entries) {
        Put16(b, kind);
        b.push_back(level);
    }
    return TestSupport::Close(b);
}

TEST_F(WindowPackets, ObjectStatesSetChangeAndClear) {
    CItem* foe = FindObjBySerial(kFoe);
    auto* bar = static_cast<CStatusGump*>(CreateStatusGump(foe));
    CGump::Attach(bar, nullptr);
    // A refreshed health bar binds to its mobile again (and asks for its status).
    const auto refreshed = [bar](const Bytes& packet) {
        // Clearing the flag first makes a refresh visible, since only a new binding sets it to 1
        // again.
        bar->bound = 0;
        Dispatch(packet);
        return bar->bound == 1;
    };
    EXPECT_TRUE(refreshed(States(0x16, kFoe, {{1, 5}, {2, 3}, {7, 1}}))) << "kinds 1 and 2 refresh the health bar";
    EXPECT_EQ(foe->objectStates, (std::map<uint16_t, uint8_t>{{1, 5}, {2, 3}, {7, 1}}));
    EXPECT_FALSE(refreshed(States(0x17, kFoe, {{7, 2}}))) << "another kind does not";
    // Level 0 removes the kind from the map instead of storing a zero, and the removal of kind 2
    // still refreshes the bar.
    EXPECT_TRUE(refreshed(States(0x17, kFoe, {{2, 0}})));
    EXPECT_EQ(foe->objectStates, (std::map<uint16_t, uint8_t>{{1, 5}, {7, 2}}));
    EXPECT_TRUE(refreshed(States(0x16, kFoe, {}))) << "each old kind refreshed with level 0";
    EXPECT_TRUE(foe->objectStates.empty());
    EXPECT_FALSE(refreshed(States(0x16, kFoe, {}))) << "nothing was there to clear";
    // A count larger than the packet: dropped whole.
    Bytes cut = States(0x17, kFoe, {{1, 2}});
    // Byte 8 is the low byte of the count, which now promises 64 entries where one follows. Not
    // even that complete first entry may be applied.
    cut[8] = 0x40;
    Dispatch(cut);
    EXPECT_TRUE(foe->objectStates.empty());
}

TEST_F(WindowPackets, FollowersAndHostilesListsReplaceTheirSerials) {
    // The last byte is the count. Each follower is a serial and one extra byte, while the hostile
    // list further down has bare serials.
    Bytes followers = {0x31, 0, 0, 0, 0, 0, 0, 2};
    for (uint32_t s : {kFriend, kFoe}) {
        Put32(followers, s);
        followers.push_back(0);
    }
    Dispatch(TestSupport::Close(followers));
    EXPECT_EQ(GetFollowersList(), (std::vector<uint32_t>{kFriend, kFoe}));
    Dispatch(Hex({0x31, 0, 8, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(GetFollowersList().empty());
    Bytes hostiles = {0xDE, 0, 0, 0, 0, 0, 0, 1};
    Put32(hostiles, kFoe);
    Dispatch(TestSupport::Close(hostiles));
    EXPECT_EQ(GetHostilesList(), (std::vector<uint32_t>{kFoe}));
    // A new list takes out of its category the serials it no longer names.
    TargetSystemState& lists = GetTargetSystemState();
    // The category lists are filled by hand: index 2 holds the followers and index 0 the hostiles.
    // Each packet may only prune its own category.
    lists.lists[2] = {{kFriend, 4}};
    lists.lists[0] = {{kFoe, 1}};
    Dispatch(Hex({0x31, 0, 8, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(lists.lists[2].empty());
    EXPECT_EQ(lists.lists[0].size(), 1u) << "the hostile list still names the foe";
    // Now the hostile list is empty as well, so the foe loses the entry that the followers packet
    // had left in place.
    Dispatch(Hex({0xDE, 0, 8, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(lists.lists[0].empty());
}

}  // namespace
