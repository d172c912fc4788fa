// Tests of the desktop layout: the record sizes the reader takes, the writer's order, a round trip through
// the character's folder, a save that fell back to the desktop folder and comes back, damaged files, the
// pending table's limit, the generic desktop and the standard windows by art.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/exit_list.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "base/time_source.h"
#include "chat/html_base_gump.h"
#include "chat/mail_gump.h"
#include "chat/send_mail_gump.h"
#include "frame/boundary_wiring.h"
#include "frame/main_window.h"
#include "frame/window_seams.h"
#include "frontend/macro_model.h"
#include "frontend/quit_logout.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/radar_gump.h"
#include "game_windows/skill_groups.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/icon_gump.h"
#include "gumps/standard_gumps.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/messenger_link.h"
#include "platform/key_names.h"
#include "platform/messages.h"
#include "server_windows/ability_book_gump.h"
#include "server_windows/spell_icon_gump.h"
#include "support/messenger_wire.h"
#include "support/test_support.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/design_cache.h"
#include "world_packet_fixture.h"

namespace {

namespace fs = std::filesystem;
using NetWorldTest::kPlayerSerial;
using TestSupport::Bytes;

constexpr uint32_t kPack = 0x40000100;
constexpr uint32_t kBag = 0x40000101;
constexpr uint32_t kBook = 0x40000102;
constexpr uint16_t kBagGraphic = 0x0E75;

/// A window of a type the desktop writes, standing for a container or spellbook window of a serial.
class TestWindow : public CGump {
public:
    TestWindow(bool book, uint32_t serial, int32_t gx, int32_t gy) : CGump(gx, gy, 0, nullptr, 0, 50, 40), book_(book) {
        ownerSerial = serial;
    }
    bool IsContainerGump() const override { return !book_; }
    bool IsSpellBookGump() const override { return book_; }

private:
    bool book_;
};

void DestroyTopGumps() {
    while (TopGumpList != nullptr)
        delete TopGumpList;
}

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

/// The file's header, then records.
Bytes File(std::initializer_list<Bytes> records) {
    Bytes bytes;
    Put32(bytes, kPlayerSerial);
    for (const Bytes& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

/// A record of a type whose fields are all zero but for a leading x, y pair where given.
Bytes Record(uint8_t type, size_t size, int32_t x = 0, int32_t y = 0) {
    Bytes b(size, 0);
    b[0] = type;
    if (size >= 9) {
        for (int i = 0; i < 4; ++i) {
            b[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i));
            b[5 + i] = static_cast<uint8_t>(static_cast<uint32_t>(y) >> (8 * i));
        }
    }
    return b;
}

class DesktopLayout : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        FileManager::shutdown();
        FileManager::init();
        ResetDesktopState();
        g_loginSettings.acctId = "acct";
        g_loginChoices.shardName = "Lost Lands";
        g_loginChoices.characterName = "Bob";
        g_worldEntered = true;
        SetTile(kBagGraphic, kTileFlagContainer);
    }
    void TearDown() override {
        DestroyTopGumps();
        ResetDesktopState();
        g_worldEntered = false;
        g_loginSettings.acctId.clear();
        ForgetLoginChoices();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        WorldPacketFixture::TearDown();
    }
    /// A worn backpack holding a bag.
    static void PackAndBag() {
        Dispatch(TestSupport::WornItemPacket(kPack, kBagGraphic, 0, 21, kPlayerSerial, 0));
        Dispatch(TestSupport::ItemIntoContainerPacket({kBag, kBagGraphic, 0, 1, 5, 5, kPack, 0}));
        Dispatch(TestSupport::ItemIntoContainerPacket({kBook, 0x0EFA, 0, 1, 6, 6, kPack, 0}));
        ASSERT_NE(FindObjBySerial(kBag), nullptr);
    }
    /// The records of a layout as (type, offset) in order, read with the sizes of the table.
    static std::vector<std::pair<uint8_t, size_t>> Records(const std::vector<uint8_t>& bytes) {
        static const size_t kSizes[31] = {10, 10, 14, 14, 14, 15, 10, 10, 10, 9,  33, 25, 25, 25, 25, 10,
                                          26, 18, 0,  25, 10, 10, 11, 9,  13, 10, 10, 9,  11, 10, 14};
        std::vector<std::pair<uint8_t, size_t>> out;
        for (size_t at = 4; at < bytes.size() && bytes[at] <= 30 && kSizes[bytes[at]] != 0;
             at += kSizes[bytes[at]])
            out.emplace_back(bytes[at], at);
        return out;
    }
    static int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(DesktopLayout, EachRecordTypeTakesItsSizeWithTheTypeByte) {
    struct Case {
        uint8_t type;
        size_t size;
    };
    const Case cases[] = {{0, 10},  {1, 10},  {6, 10},  {11, 25}, {16, 26}, {2, 14},  {3, 14},  {4, 14},  {5, 15},  {7, 10},  {8, 10},  {9, 9},
                          {10, 33}, {12, 25}, {13, 25}, {14, 25}, {15, 10}, {17, 18}, {19, 25}, {20, 10},
                          {21, 10}, {22, 11}, {23, 9},  {24, 13}, {25, 10}, {26, 10}, {27, 9},  {28, 11},
                          {29, 10}, {30, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ResetDesktopState();
        // Whole, the record and the help record after it are read; one byte short, reading ends in it.
        const Bytes whole = File({Record(c.type, c.size, 40, 60), Record(9, 9, 7, 8)});
        EXPECT_EQ(LoadDesktop(whole.data(), whole.size()), 2);
        EXPECT_EQ(GetDesktopState().help.x, 7);
        const Bytes cut = File({Record(c.type, c.size - 1)});
        EXPECT_EQ(LoadDesktop(cut.data(), cut.size()), 0);
        DestroyTopGumps();
    }
    // 18 and anything above 30 end the reading; so does the end of the file.
    for (uint8_t stop : {18, 31, 200}) {
        const Bytes bytes = File({Record(9, 9, 1, 1), Bytes{stop}, Record(9, 9, 2, 2)});
        EXPECT_EQ(LoadDesktop(bytes.data(), bytes.size()), 1);
        EXPECT_EQ(GetDesktopState().help.x, 1);
    }
}

TEST_F(DesktopLayout, ContainersAreWrittenParentsFirstWhateverTheWindowOrder) {
    PackAndBag();
    // The bag's window is on top of the backpack's; the spellbook stands partly off the screen.
    CGump::Attach(new TestWindow(false, kPack, 100, 110), nullptr);
    CGump::Attach(new TestWindow(false, kBag, 200, 210), nullptr);
    CGump::Attach(new TestWindow(true, kBook, -7, 30), nullptr);
    const std::vector<uint8_t> bytes = BuildDesktopLayout();
    EXPECT_EQ(I32At(bytes, 0), static_cast<int32_t>(kPlayerSerial));
    std::vector<uint32_t> containers;
    for (const auto& [type, at] : Records(bytes)) {
        if (type == 3) containers.push_back(static_cast<uint32_t>(I32At(bytes, at + 9)));
        if (type == 5) {
            EXPECT_EQ(I32At(bytes, at + 1), 0) << "a negative x is written as 0";
            EXPECT_EQ(I32At(bytes, at + 5), 30);
            EXPECT_EQ(static_cast<uint32_t>(I32At(bytes, at + 11)), kBook);
        }
    }
    EXPECT_EQ(containers, (std::vector<uint32_t>{kPack, kBag}));
    // The file ends with the help, target health bar and buff bar records; the main window's is there.
    const auto records = Records(bytes);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[records.size() - 3].first, 9);
    EXPECT_EQ(records[records.size() - 2].first, 27);
    EXPECT_EQ(records.back().first, 26);
    EXPECT_EQ(records.back().second + 10, bytes.size());
}

TEST_F(DesktopLayout, TheItemPropertyWindowIsSavedWhereItsIconStandsInForIt) {
    // The item property window's own wiring gives the layout the window's anchor.
    WireBuffsAndItemProperties();
    struct Case {
        const char* name;
        int32_t mode;
        bool icon;
        int32_t x, y;  // the record's place, and the place remembered for the next window
    };
    const Case cases[] = {
        {"following the pointer: at its icon", kItemPropsFollowMouse, true, 40, 60},
        {"single click: at its icon", kItemPropsSingleClick, true, 40, 60},
        {"always up: at the window, though an icon is open", kItemPropsAlwaysUp, true, 300, 200},
        {"following the pointer with no icon: at the window", kItemPropsFollowMouse, false, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetItemPropsMode(c.mode, false);
        // Always Up opens the window at the saved place at once; the player then left it here.
        auto* window = new CNewItemPropGump(300, 200);
        window->x = 300;
        window->y = 200;
        if (c.icon) {
            window->iconGump =
                BasicGumpHandle<CItemPropertiesIconGump>(new CItemPropertiesIconGump(40, 60, window));
        }
        const std::vector<uint8_t> bytes = BuildDesktopLayout();
        delete window;
        int written = 0;
        for (const auto& [type, at] : Records(bytes)) {
            if (type != 23) continue;
            ++written;
            EXPECT_EQ(I32At(bytes, at + 1), c.x);
            EXPECT_EQ(I32At(bytes, at + 5), c.y);
        }
        EXPECT_EQ(written, 1);
        int32_t savedX = 0;
        int32_t savedY = 0;
        GetItemPropSavedPosition(savedX, savedY);
        EXPECT_EQ(savedX, c.x);
        EXPECT_EQ(savedY, c.y);
    }
    ResetItemPropState();
}

TEST_F(DesktopLayout, ARoundTripReopensTheContainersWhereTheyStood) {
    PackAndBag();
    CGump::Attach(new TestWindow(false, kPack, 300, 120), nullptr);
    CGump* bagWindow = new TestWindow(false, kBag, 320, 140);
    CGump::Attach(bagWindow, nullptr);
    bagWindow->Minimize();
    SaveDesktopLayout();
    EXPECT_TRUE(fs::exists(dir_.Path() / "Desktop" / "acct" / "Lost Lands" / "Bob" / "desktop.kzs"));
    DestroyTopGumps();

    ResetDesktopState();
    OpenDesktopFile();
    const DesktopState& state = GetDesktopState();
    EXPECT_TRUE(state.restoring);
    EXPECT_EQ(state.reopenQueue, (std::vector<uint32_t>{kPack, kBag}));
    EXPECT_FALSE(IsContainerReopenQueueDone());
    // The backpack's window opens: it takes its place and leaves the queue.
    CGump* reopened = new TestWindow(false, kPack, 0, 0);
    CGump::Attach(reopened, nullptr);
    EXPECT_TRUE(TakeReopenPlacement(reopened, kPack));
    EXPECT_EQ(reopened->x, 300);
    EXPECT_EQ(reopened->y, 120);
    EXPECT_EQ(state.reopenQueue, (std::vector<uint32_t>{kBag}));
    EXPECT_TRUE(state.reopenRestrict) << "the backpack came back";
    EXPECT_FALSE(TakeReopenPlacement(reopened, kPack)) << "only once";
    EXPECT_TRUE(TakeReopenPlacement(nullptr, kBag));
    EXPECT_TRUE(IsContainerReopenQueueDone());
}

TEST_F(DesktopLayout, TheScreenSwitchSavesTheDesktopWithTheOptions) {
    PackAndBag();
    CGump::Attach(new TestWindow(false, kBag, 320, 140), nullptr);
    // The save the switch between full screen and window makes.
    ResetWindowSeams();
    GetWindowSeams().saveOptions();
    const std::vector<uint8_t> layout = BuildDesktopLayout();
    EXPECT_EQ(TestSupport::ReadFile(dir_.Path() / "Desktop" / "acct" / "Lost Lands" / "Bob" / "desktop.kzs"),
              std::string(layout.begin(), layout.end()));
}

std::vector<int32_t> g_reopened;
void RecordReopen(int32_t kind) { g_reopened.push_back(kind); }

TEST_F(DesktopLayout, TheMessengerWindowsAreSavedByKindAndReopened) {
    // The page window and the mailbox are saved as kinds 13 and 14; the other messenger windows (a
    // message box here, the compose window) are not.
    CGump::Attach(new TestWindow(false, kPack, 300, 120), nullptr);
    new OkCancelGump(nullptr, 5, 5, 150, 100, 2, u"Sure?", 0);
    new SendMailGump(nullptr, 5, 5, 450, 400, -1, -1, -1);
    new HTMLGump(10, 20, 640, 480);
    auto* mailbox = new MailGump(120, 90, 400, 400);
    mailbox->Minimize();
    const std::vector<uint8_t> bytes = BuildDesktopLayout();
    std::vector<std::vector<int32_t>> saved;
    for (const auto& [type, at] : Records(bytes)) {
        if (type < 12 || type > 14) continue;
        std::vector<int32_t> record{type};
        for (size_t field = 0; field < 6; ++field) record.push_back(I32At(bytes, at + 1 + 4 * field));
        saved.push_back(record);
    }
    EXPECT_EQ(saved, (std::vector<std::vector<int32_t>>{{14, 120, 90, 400, 400, 1, 1},
                                                        {13, 10, 20, 640, 480, 0, 1}}))
        << "head first: the mailbox was made last; minimised, it keeps its place";
    DestroyTopGumps();

    // Read back: both placements are remembered and both windows asked for.
    g_reopened.clear();
    GetGumpBoundary().reopenMessengerWindow.StandIn(RecordReopen);
    ResetDesktopState();
    EXPECT_GT(LoadDesktop(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(g_reopened, (std::vector<int32_t>{14, 13}));
    EXPECT_EQ(GetDesktopState().mail.minimized, 1);
    EXPECT_EQ(GetDesktopState().messengerPage.width, 640);
    // A record saved closed (open 0) is remembered without opening.
    const Bytes closed = File({Record(14, 25, 7, 8)});
    g_reopened.clear();
    LoadDesktop(closed.data(), closed.size());
    EXPECT_TRUE(g_reopened.empty());
    EXPECT_EQ(GetDesktopState().mail.x, 7);
    GetGumpBoundary().reopenMessengerWindow.StandIn(nullptr);
    // The mailbox asked the messenger link (one an earlier test left) for its list: the request goes too.
    if (GetMessengerLink() != nullptr) TestSupport::ClearQueuedMessengerCommands();
}

TEST_F(DesktopLayout, AnUnwritablePlaceIsReportedAndTheClientGoesOn) {
    // A file where the folders should be: neither the character's place nor the fallback takes the file.
    dir_.WriteFile("Desktop", "not a folder");
    GetLoginFlow().selectedSlot = 7;
    testing::internal::CaptureStderr();
    SaveDesktopLayout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not"), std::string::npos) << err;
    EXPECT_NE(err.find("The desktop layout was not saved"), std::string::npos) << err;
    // Without a shard the slot's fallback file takes it.
    ForgetLoginChoices();
    GetLoginFlow().selectedSlot = 2;
    SaveDesktopLayout();
    EXPECT_TRUE(fs::exists(dir_.Path() / "desktop.kz3"));
    GetLoginFlow().selectedSlot = 0;
}

/// How many lines of the text hold the piece.
size_t CountLines(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (text.substr(start, end - start).find(piece) != std::string::npos) ++count;
        start = end + 1;
    }
    return count;
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(DesktopLayout, ASaveThatFellBackComesBackAtTheNextLogin) {
    // The character's files are saved and read around the layout, as at start-up.
    WireDesktopLayout();
    const char* const kFiles[] = {"desktop.kzs", "skillgrp.mul", "Multicache.dat"};
    const struct {
        const char* name;
        const char* character;
        bool readOnlyCopies;  // else a folder stands in each file's place
    } cases[] = {
        {"the last session's copies are read-only: they stay, older", "Bob", true},
        {"a folder stands in each file's place", "Ann", false},
    };
    PackAndBag();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_loginChoices.characterName = c.character;
        const fs::path own = dir_.Path() / "acct" / "Lost Lands" / c.character;
        const std::string fallback = std::string("Desktop/acct/Lost Lands/") + c.character;
        fs::create_directories(own);
        if (c.readOnlyCopies) {
            // A session before: the bag stood elsewhere, no groups, no designs; saved in the character's folder.
            CGump::Attach(new TestWindow(false, kBag, 10, 10), nullptr);
            SkillGroupTable.Reset();
            GetDesignCache().clear();
            SaveDesktopLayout();
            DestroyTopGumps();
            for (const char* file : kFiles) {
                ASSERT_TRUE(fs::is_regular_file(own / file)) << file;
                fs::permissions(own / file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                fs::last_write_time(own / file, fs::last_write_time(own / file) - std::chrono::hours(1));
            }
        } else {
            for (const char* file : kFiles)
                fs::create_directories(own / file / "in the way");
        }

        // The last session: the bag moved, a group made, a house design learnt; the logout saves.
        CGump::Attach(new TestWindow(false, kPack, 300, 120), nullptr);
        CGump::Attach(new TestWindow(false, kBag, 320, 140), nullptr);
        SkillGroupTable.Reset();
        SkillGroupTable.groupCount = 2;
        std::snprintf(SkillGroupTable.groupNames[1], kSkillGroupNameBytes, "Crafts");
        SkillGroupTable.skillGroup[7] = 1;
        GetDesignCache().clear();
        CachedDesign design;
        design.serial = 0x40000200;
        design.revision = 9;
        design.entries = {{1, 0, 0, 0, 0}, {0x64, 0, 1, 0, 0}};
        AddCachedDesign(design, true);
        testing::internal::CaptureStderr();
        SaveDesktopLayout();
        const std::string saved = testing::internal::GetCapturedStderr();
        for (const char* file : kFiles) {
            EXPECT_EQ(CountLines(saved, std::string(file) + " could not be saved in"), 1u) << file << "\n" << saved;
            EXPECT_TRUE(fs::is_regular_file(dir_.Path() / fallback / file)) << file;
        }
        EXPECT_NE(saved.find(fallback), std::string::npos) << saved;
        EXPECT_EQ(saved.find("was not saved"), std::string::npos) << saved;

        // Logged out: nothing of the session stays in memory. The next login reads the character's files.
        DestroyTopGumps();
        ResetDesktopState();
        SkillGroupTable.Reset();
        GetDesignCache().clear();
        testing::internal::CaptureStderr();
        OpenDesktopFile();
        const std::string read = testing::internal::GetCapturedStderr();
        for (const char* file : kFiles)
            EXPECT_EQ(CountLines(read, std::string(file) + " is read from " + fallback), 1u) << file << "\n" << read;
        EXPECT_EQ(GetDesktopState().reopenQueue, (std::vector<uint32_t>{kPack, kBag}));
        CGump* bag = new TestWindow(false, kBag, 0, 0);
        CGump::Attach(bag, nullptr);
        EXPECT_TRUE(TakeReopenPlacement(bag, kBag));
        EXPECT_EQ(bag->x, 320) << "the last session's place, not the older one";
        EXPECT_EQ(bag->y, 140);
        EXPECT_EQ(SkillGroupTable.groupCount, 2);
        EXPECT_STREQ(SkillGroupTable.groupNames[1], "Crafts");
        EXPECT_EQ(SkillGroupTable.GroupOf(7), 1);
        ASSERT_EQ(GetDesignCache().size(), 1u);
        EXPECT_EQ(GetDesignCache().front().revision, 9u);
        EXPECT_EQ(GetDesignCache().front().entries.size(), 2u);
        DestroyTopGumps();
        ResetDesktopState();
    }
    // Once the character's folder takes the files again, they are saved and read there, without a word.
    fs::remove_all(dir_.Path() / "acct" / "Lost Lands" / "Ann");
    fs::create_directories(dir_.Path() / "acct" / "Lost Lands" / "Ann");
    testing::internal::CaptureStderr();
    SaveDesktopLayout();
    ResetDesktopState();
    OpenDesktopFile();
    const std::string again = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again.find("could not be saved"), std::string::npos) << again;
    EXPECT_EQ(again.find("is read from"), std::string::npos) << again;
    for (const char* file : kFiles)
        EXPECT_TRUE(fs::is_regular_file(dir_.Path() / "acct" / "Lost Lands" / "Ann" / file)) << file;
    SkillGroupTable.Reset();
    GetDesignCache().clear();
}

// The player's path through a damaged install: the key name table cut short (or gone), a login, the quit,
// the table repaired, the next start. Every macro is back, in its place: the quit's save keeps the macros
// on the keys the table could not name. The quit ends the process, so the child checks the next start
// from the exit list and prints the macros it finds.
TEST_F(DesktopLayout, AKeyNameTableCutShortCostsNoMacroAcrossAQuit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static char token = 0;
    static fs::path root;
    static std::string wholeTable;
    root = dir_.Path();
    wholeTable.clear();
    for (uint32_t code = 0; code < Platform::kNamedScanCodeCount; ++code)
        wholeTable += Platform::KeyNameOfScanCode(code) + std::string("\r\n");
    // F1 and F2 (scan codes 59, 60) lie past the table's fortieth line, Q and A (16, 30) before it.
    std::string macros;
    for (const auto& [key, say] : {std::pair{"F1", u"Say one"}, {"A", u"Say two"}, {"F2", u"Say three"}, {"Q", u"Say four"}}) {
        macros += std::string(key) + " 0 0 0\r\n+";
        for (const char16_t unit : std::u16string(say)) {
            macros += static_cast<char>(unit);
            macros += '\0';
        }
        macros += "\r\n########\r\n";
    }
    const struct {
        const char* name;
        size_t tableLines;  // 0: no table at all
    } cases[] = {{"cut after 40 lines", 40}, {"missing", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                WireDesktopLayout();
                dir_.WriteFile("acct/Lost Lands/Bob/macros2d.txt", macros);
                size_t at = 0;
                for (size_t line = 0; line < c.tableLines; ++line) at = wholeTable.find('\n', at) + 1;
                if (c.tableLines > 0) {
                    dir_.WriteFile("keynames.txt", wholeTable.substr(0, at));
                } else {
                    fs::remove(dir_.Path() / "keynames.txt");
                }
                OpenDesktopFile();  // the login's load of the character's files
                AtExit([] {
                    // The next start, with the table repaired.
                    std::FILE* table = std::fopen((root / "keynames.txt").c_str(), "wb");
                    std::fwrite(wholeTable.data(), 1, wholeTable.size(), table);
                    std::fclose(table);
                    LoadMacros();
                    std::string found;
                    for (const MacroRecord& macro : GetMacroList())
                        found += " " + MacroKeyName(macro.keyParam) + ":" + std::to_string(macro.stepCount);
                    std::fprintf(stderr, "after the repair:%s\n", found.c_str());
                    std::error_code ignored;
                    fs::remove_all(root, ignored);
                    std::_Exit(kQuitExitCode);
                });
                QuitGame(&token);
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(kQuitExitCode), "after the repair: F1:1 A:1 F2:1 Q:1\n");
    }
}

TEST_F(DesktopLayout, ADamagedDesktopOrDesignCacheIsNamedOnceAndTheRestSkipped) {
    WireDesktopLayout();
    const fs::path folder = fs::path("Desktop") / "acct" / "Lost Lands" / "Bob";
    const Bytes help = Record(9, 9, 7, 8);
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        const char* what;  // in the log line
    } cases[] = {
        {"an empty layout", "desktop.kzs", "", "the file is empty"},
        {"a layout shorter than its header", "desktop.kzs", "\x01\x02", "shorter than its header"},
        {"an unknown record", "desktop.kzs", Text(File({help, Bytes{18}, help})),
         "an unknown record type 18 at byte 13"},
        {"a record cut short", "desktop.kzs", Text(File({help, Bytes{9, 1, 2}})),
         "a record of type 9 at byte 13 is cut short"},
        {"a cache line of text", "Multicache.dat", " ver 5\nhello\n5\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n",
         "line 2 holds no numbers"},
        {"a cache design of no entries", "Multicache.dat", " ver 5\n5\t1\t0\t0\t0\t0\t1\n", "line 2 is a design of 0 entries"},
        {"a cache cut off", "Multicache.dat", " ver 5\n5\t1\t3\t0\t0\t0\t1\n1\t0\t0\t0\t0\n",
         "the design of serial 5 ends after 1 of its 3 entries"},
        {"an old cache", "Multicache.dat", " ver 4\n5\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", "version 4, older than 5"},
        {"binary bytes", "Multicache.dat", std::string("\x00\xff\x01\n\x7f", 5), "line 1 holds no numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.Path() / "Desktop");
        dir_.WriteFile((folder / c.file).string(), c.bytes);
        ResetDesktopState();
        testing::internal::CaptureStderr();
        OpenDesktopFile();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(err, "damaged"), 1u) << err;
        // Named by its full path, as every other damaged file is.
        EXPECT_NE(err.find(" " + (dir_.Path() / folder / c.file).string() + " is damaged: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.what), std::string::npos) << err;
    }
    // What came before the damage is kept: the help place of the layout, the design of the cache.
    fs::remove_all(dir_.Path() / "Desktop");
    dir_.WriteFile((folder / "desktop.kzs").string(), Text(File({help, Bytes{18}})));
    dir_.WriteFile((folder / "Multicache.dat").string(), " ver 5\nhello\n5\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n");
    ResetDesktopState();
    testing::internal::CaptureStderr();
    OpenDesktopFile();
    EXPECT_EQ(CountLines(testing::internal::GetCapturedStderr(), "damaged"), 2u);
    EXPECT_EQ(GetDesktopState().help.x, 7);
    EXPECT_EQ(GetDesignCache().size(), 1u);
    GetDesignCache().clear();
}

TEST_F(DesktopLayout, SixtyPaperdollRecordsKeepFortyNineEntriesAndWarnForTheRest) {
    Bytes bytes;
    Put32(bytes, kPlayerSerial);
    for (int i = 0; i < 60; ++i) {
        const Bytes record = Record(0, 10, i, i);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadDesktop(bytes.data(), bytes.size()), 60);
    LogInternal::EndRepeatRun();
    const std::string err = testing::internal::GetCapturedStderr();
    size_t warnings = 0;
    for (size_t at = err.find("too many desktop items"); at != std::string::npos;
         at = err.find("too many desktop items", at + 1))
        ++warnings;
    // The eleven equal lines are one line and its count.
    EXPECT_EQ(warnings, 1u);
    EXPECT_NE(err.find("(the last line was repeated 10 more times)"), std::string::npos) << err;
    EXPECT_EQ(GetDesktopState().pendingCount, kMaxPendingDesktopEntries);
    EXPECT_EQ(GetDesktopState().pending[48].x, 48);
    // Each record asked for the player's paperdoll.
    EXPECT_EQ(packets_.packets.size(), 60u);
}

TEST_F(DesktopLayout, SpellbookPlacesKeepTheirLowSixteenBitsAndTheBuffBarItsDefault) {
    Bytes book = Record(5, 15, 0x12345 - 0x20000, 0x00010005);
    const Bytes bytes = File({book});
    LoadDesktop(bytes.data(), bytes.size());
    const DesktopState& state = GetDesktopState();
    ASSERT_EQ(state.pendingCount, 1);
    EXPECT_EQ(state.pending[0].x, static_cast<int16_t>(0x2345));
    EXPECT_EQ(state.pending[0].y, 5);
    EXPECT_EQ(state.buffBar.x, kDefaultBuffBarX);
    EXPECT_EQ(state.buffBar.y, kDefaultBuffBarY);
    const Bytes withBar = File({Record(26, 10, 70, 80)});
    LoadDesktop(withBar.data(), withBar.size());
    EXPECT_EQ(state.buffBar.x, 70);
    EXPECT_FALSE(state.restoring) << "nothing waits";
}

TEST_F(DesktopLayout, AGenericDesktopGivesContainersTheBackpackOrSkipsThem) {
    const Bytes generic = File({Record(3, 14, 10, 20), Record(9, 9, 3, 4)});
    dir_.WriteFile("desktop.nwb", std::string(generic.begin(), generic.end()));
    // No backpack: the container record is skipped and the next one read.
    OpenDesktopFile();
    EXPECT_EQ(GetDesktopState().pendingCount, 0);
    EXPECT_EQ(GetDesktopState().help.x, 3);
    // With a backpack the record names it.
    PackAndBag();
    ResetDesktopState();
    OpenDesktopFile();
    ASSERT_EQ(GetDesktopState().pendingCount, 1);
    EXPECT_EQ(GetDesktopState().pending[0].serial, kPack);
    EXPECT_EQ(GetDesktopState().reopenQueue, (std::vector<uint32_t>{kPack}));
}

// Closing the window saves as the switch between full screen and window does: the global options, the
// desktop, then the character's options. Each file is read-only here, so each save leaves its one line, in
// the order of the saves.
TEST_F(DesktopLayout, ClosingTheWindowSavesTheGlobalOptionsTheDesktopThenTheCharactersOptions) {
    WireDesktopLayout();
    ResetWindowSeams();
    const fs::path files[] = {
        dir_.WriteFile("kz.cfg", "AcctID=acct\r\n"),
        dir_.WriteFile("acct/Lost Lands/Bob/desktop.kzs", ""),
        dir_.WriteFile("acct/Lost Lands/Bob/kz.cfg", "JournalSaveFile=j.txt\r\n"),
    };
    for (const fs::path& file : files)
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::internal::CaptureStderr();
    Platform::Message destroy;
    destroy.kind = Platform::MessageKind::Destroy;
    MainWindowProc(destroy);
    LogInternal::EndRepeatRun();
    const std::string err = testing::internal::GetCapturedStderr();
    for (const fs::path& file : files) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    Platform::ClearMessageQueue();
    QuittingFlag = false;
    const size_t global = err.find("\"" + files[0].string() + "\" is read-only");
    const size_t desktop = err.find("desktop.kzs could not be saved in");
    const size_t character = err.find("\"" + files[2].string() + "\" is read-only");
    ASSERT_NE(global, std::string::npos) << err;
    ASSERT_NE(desktop, std::string::npos) << err;
    ASSERT_NE(character, std::string::npos) << err;
    EXPECT_LT(global, desktop) << err;
    EXPECT_LT(desktop, character) << err;
}

TEST_F(DesktopLayout, TheRadarSwapsItsSizeInPlaceAndSingleWindowsComeUp) {
    GetGumpBoundary().createRadarGump.StandIn(CreateRadarGump);
    CGump* small = OpenGumpByArtId(nullptr, 5010, 0, 0, 0);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->artId, 5010) << "art 5010 is the small radar";
    small->x = 30;
    small->y = 40;
    // Either number asked while a radar is open gives the other size at its place.
    CGump* large = OpenGumpByArtId(nullptr, 5010, 0, 0, 0);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->artId, 5011) << "a small radar gives the large one";
    EXPECT_EQ(large->x, 30);
    EXPECT_EQ(large->y, 40);
    EXPECT_EQ(GetRadarGump(), large);
    EXPECT_EQ(TopGumpList, large);
    EXPECT_EQ(large->next, nullptr) << "one radar at a time";
    // The desktop file keeps byte 1 for art 5010, the small radar, and 0 for the large one.
    for (const int32_t art : {5010, 5011}) {
        SCOPED_TRACE(art);
        CloseRadarGump();
        CGump* radar = OpenGumpByArtId(nullptr, art, 0, 0, 0);
        ASSERT_NE(radar, nullptr);
        radar->x = 12;
        radar->y = 34;
        const std::vector<uint8_t> saved = BuildDesktopLayout();
        const Bytes record = Record(15, 10, 12, 34);
        const auto at = std::search(saved.begin(), saved.end(), record.begin(), record.begin() + 9);
        ASSERT_NE(at, saved.end());
        EXPECT_EQ(at[9], art == 5010 ? 1 : 0);
        CloseRadarGump();
        Bytes file = File({record});
        file.back() = art == 5010 ? 1 : 0;
        LoadDesktop(file.data(), file.size());
        ASSERT_NE(GetRadarGump(), nullptr);
        EXPECT_EQ(GetRadarGump()->artId, art);
        EXPECT_EQ(GetRadarGump()->x, 12);
    }
    GetGumpBoundary().createRadarGump.StandIn(nullptr);
    // The ability book exists once.
    CGump* book = OpenGumpByArtId(nullptr, 11010, 0, 0, 0);
    EXPECT_EQ(OpenGumpByArtId(nullptr, 11010, 0, 0, 0), book);
    // Without its arts the client configuration window does not open.
    EXPECT_EQ(OpenGumpByArtId(nullptr, 5000, 0, 0, 0), nullptr);
}

TEST_F(DesktopLayout, TheReopenQueueAsksEveryThreeSecondsAndDropsWhatIsGone) {
    PackAndBag();
    static uint32_t now = 0;
    const TimeSourceFn saved = g_timeSource;
    g_timeSource = [] { return now; };
    now = 1000;
    OpenDesktopFile();
    QueueContainerReopen(0x40009999);  // gone
    QueueContainerReopen(kBag);
    packets_.packets.clear();
    now = 3999;
    ReopenQueuedContainers();
    EXPECT_EQ(GetDesktopState().reopenQueue.size(), 2u) << "not yet three seconds";
    now = 4000;
    ReopenQueuedContainers();
    EXPECT_EQ(GetDesktopState().reopenQueue, (std::vector<uint32_t>{kBag}));
    now = 7000;
    ReopenQueuedContainers();
    ASSERT_EQ(packets_.packets.size(), 1u) << "the bag inside the player is asked for";
    EXPECT_EQ(packets_.packets[0][0], 0x06);
    g_timeSource = saved;
}

}  // namespace

namespace {

TEST_F(DesktopLayout, IconsAndAbilityBooksComeBackWithTheirIndexesAndSmallPictures) {
    WireSpellbookWindows();
    const bool savedArrange = AutoArrangeMinimized;
    AutoArrangeMinimized = false;
    CGump* combat = OpenGumpByArtId(nullptr, 11010, 0, 0, 0);
    ASSERT_NE(combat, nullptr);
    EXPECT_TRUE(combat->IsAbilityBookGump());
    EXPECT_EQ(OpenGumpByArtId(nullptr, 11010, 0, 0, 0), combat) << "the combat book exists once";
    combat->x = combat->restoreX = combat->minimizedX = 40;
    combat->y = combat->restoreY = combat->minimizedY = 50;
    static_cast<CEntryBookGump*>(combat)->MinimizeBook();
    CGump* racial = OpenGumpByArtId(nullptr, 11049, 0, 0, 0);
    ASSERT_NE(racial, nullptr);
    racial->x = 60;
    racial->y = 70;
    struct Icon {
        CGump* (*make)(int32_t, int32_t, int32_t);
        bool (CGump::*test)() const;
        int32_t x, index;
    } const icons[] = {{CreateSpellIconGump, &CGump::IsSpellIconGump, 100, 5},
                       {CreateAbilityIconGump, &CGump::IsAbilityIconGump, 160, 2},
                       {CreateRacialAbilityIconGump, &CGump::IsRacialAbilityIconGump, 220, 1}};
    for (const Icon& icon : icons) CGump::Attach(icon.make(icon.x, 110, icon.index), nullptr);

    const std::vector<uint8_t> saved = BuildDesktopLayout();
    DestroyTopGumps();
    ResetDesktopState();
    LoadDesktop(saved.data(), saved.size());
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.x);
        CGump* found = nullptr;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if ((gump->*icon.test)()) found = gump;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(static_cast<CIconGump*>(found)->IconIndex(), icon.index);
        EXPECT_EQ(found->x, icon.x);
        EXPECT_EQ(found->y, 110);
    }
    CGump* combatAgain = nullptr;
    CGump* racialAgain = nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (gump->IsAbilityBookGump()) combatAgain = gump;
        if (gump->IsRacialBookGump()) racialAgain = gump;
    }
    ASSERT_NE(combatAgain, nullptr);
    ASSERT_NE(racialAgain, nullptr);
    EXPECT_NE(combatAgain->minimized, 0) << "the state byte keeps the small picture";
    EXPECT_EQ(combatAgain->restoreX, 40);
    EXPECT_EQ(racialAgain->minimized, 0);
    EXPECT_EQ(racialAgain->x, 60);
    EXPECT_EQ(racialAgain->y, 70);
    AutoArrangeMinimized = savedArrange;
}

}  // namespace
