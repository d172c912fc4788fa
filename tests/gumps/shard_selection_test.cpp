// Tests of the shard selection window: its sorts, its row texts, the remembered shard, the choice and the
// ways out, and the window drawn headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "frame/boundary_wiring.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "gumps/waiting_gump.h"
#include "frontend/shard_selection.h"
#include "gump_fixture.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_manager.h"
#include "net/shard_list.h"
#include "net/shard_ping.h"
#include "support/test_support.h"

namespace {

using namespace GumpTest;

// Only the sort keys vary between cases. The time zone defaults to 0, so an entry takes part in
// the zone and load sorts unless a case passes 50.
ShardEntry Shard(const char* name, uint16_t id, uint8_t distance, uint8_t full, int8_t timeZone = 0) {
    ShardEntry entry;
    entry.name = name;
    entry.id = id;
    entry.timeZoneDistance = distance;
    entry.percentFull = full;
    entry.timeZone = timeZone;
    return entry;
}

// The leading true marks the shard as having a ping target. Default-constructed counters stand for
// a shard without one.
ShardPingCounters Ping(uint32_t sent, uint32_t replies, uint32_t average) {
    return ShardPingCounters{true, sent, replies, average};
}

// The expected orders are table indices, not shard ids. They pin the swapping of a selection sort,
// which is not stable: for keys 1, 1, 0 the first pass swaps entry 0 with entry 2 and gives 2, 1,
// 0, where a stable sort would give 2, 0, 1. Replacing it with a library sort would change what
// the player sees for equal keys.
TEST(ShardSorts, OrderFollowsTheSelectionSortOfEachKey) {
    struct SortCase {
        const char* name;
        std::vector<ShardEntry> table;
        std::vector<ShardPingCounters> pings;
        ShardSort key;
        std::vector<int> order;
    };
    const ShardPingCounters none{};
    // An excluded entry is passed over as a candidate but can still be swapped backwards. With
    // loads 90, excluded, 50 the first pass swaps entries 0 and 2, the second swaps the excluded
    // one with entry 0, and the result is 2, 0, 1.
    const SortCase cases[] = {
        {"ties are swapped forward: 1, 1, 0", {Shard("a", 1, 1, 0), Shard("b", 2, 1, 0), Shard("c", 3, 0, 0)}, {},
         ShardSort::TimeZone, {2, 1, 0}},
        {"already in order stays", {Shard("a", 1, 0, 0), Shard("b", 2, 1, 0), Shard("c", 3, 2, 0)}, {},
         ShardSort::TimeZone, {0, 1, 2}},
        {"time zone 50 never moves forward", {Shard("x", 1, 0, 0, 50), Shard("b", 2, 3, 0), Shard("c", 3, 2, 0)}, {},
         ShardSort::TimeZone, {2, 1, 0}},
        {"load", {Shard("a", 1, 0, 90), Shard("b", 2, 0, 10), Shard("c", 3, 0, 50)}, {}, ShardSort::Load, {1, 2, 0}},
        {"load skips time zone 50", {Shard("a", 1, 0, 90), Shard("x", 2, 0, 0, 50), Shard("c", 3, 0, 50)}, {},
         ShardSort::Load, {2, 0, 1}},
        {"ping: no replies is 999999", {Shard("a", 1, 0, 0), Shard("b", 2, 0, 0), Shard("c", 3, 0, 0)},
         {Ping(4, 0, 0), Ping(4, 4, 30), Ping(4, 2, 7)}, ShardSort::Ping, {2, 1, 0}},
        {"ping: shards without a target are no candidates", {Shard("a", 1, 0, 0), Shard("", 2, 0, 0), Shard("c", 3, 0, 0)},
         {Ping(4, 4, 90), none, Ping(4, 4, 10)}, ShardSort::Ping, {2, 0, 1}},
        {"ping: no pinger keeps the order", {Shard("a", 1, 0, 0), Shard("b", 2, 0, 0)}, {}, ShardSort::Ping, {0, 1}},
        {"empty table", {}, {}, ShardSort::TimeZone, {}},
    };
    for (const SortCase& c : cases) {
        EXPECT_EQ(SortShardOrder(c.table, c.pings, c.key), c.order) << c.name;
    }
}

// Loss is the unanswered share of the probes sent, rounded to a whole percent: 1 reply to 3 probes
// loses 2/3, shown as 67%. Numbers are padded to three places, and a longer one such as 1234
// widens the column instead of being cut.
TEST(ShardRows, PingAndLossColumnsFromTheCounters) {
    struct RowCase {
        ShardPingCounters counters;
        const char* ping;
        const char* loss;
    };
    const RowCase cases[] = {
        {Ping(4, 4, 7), "  7ms", "  0%"},
        {Ping(4, 3, 25), " 25ms", " 25%"},
        {Ping(5, 0, 0), "-", "-"},      // never answered: 100 % loss is not shown
        {Ping(0, 0, 0), "-", "-"},      // not probed yet
        {ShardPingCounters{}, "-", "-"},  // no target
        {Ping(3, 1, 1234), "1234ms", " 67%"},
    };
    for (const RowCase& c : cases) {
        std::string ping;
        std::string loss;
        FormatShardPingColumns(c.counters, ping, loss);
        EXPECT_EQ(ping, c.ping);
        EXPECT_EQ(loss, c.loss);
    }
}

// Target numbers count only the entries that have a target, so they fall behind the table index
// after a blank entry: table entry 2 is target 1. The blank entry and an index past the end both
// give -1.
TEST(ShardRows, EachEntryHasItsOwnTargetAfterANamelessOne) {
    const std::vector<ShardEntry> table = {Shard("a", 1, 0, 0), Shard("", 0, 0, 0), Shard("c", 3, 0, 0)};
    EXPECT_EQ(PingTargetIndexOf(table, 0), 0);
    EXPECT_EQ(PingTargetIndexOf(table, 1), -1);
    EXPECT_EQ(PingTargetIndexOf(table, 2), 1);
    EXPECT_EQ(PingTargetIndexOf(table, 3), -1);
}

// Lives outside the fixture because the observer lambda captures nothing. SetUp empties it, so it
// holds the calls of one test.
std::vector<FrontEndCall> g_frontEnd;

// The art is opened once for the suite, while the screen, the wiring, the shard table and the call
// log are set up anew for each test.
class ShardWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("shard window"));
        WireFrontEndServices();
        WireFrontEnd();
        WireMinimizedGumps();
        WireJournalWindow();
        WireContainerWindows();
        WireMahjong();
        configPath_ = PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + "kz.cfg");
        // A file left by an earlier run could already hold the LastServerID line that a test looks
        // for.
        std::filesystem::remove(configPath_);
        g_frontEnd.clear();
        SetFrontEndObserver([](const FrontEndCall& call) { g_frontEnd.push_back(call); });
        // LastServerID is global and choosing a shard overwrites it, so the value is kept here and
        // put back in TearDown.
        savedLastServer_ = LastServerID;
        // The two sorts give different orders on this table: by distance 0, 1, 3 it is Beta,
        // Gamma, Alpha, and by load 10, 40, 90 it is Gamma, Alpha, Beta.
        GetShardTable() = {Shard("Alpha", 11, 3, 40), Shard("Beta", 12, 0, 90), Shard("Gamma", 13, 1, 10)};
    }
    void TearDown() override {
        std::filesystem::remove(configPath_);
        ResetFrontEndForTests();
        GetFrontEndBoundary().Reset();
        screen_.Close();
        SetFrontEndObserver(nullptr);
        ClearShardTable();
        LastServerID = savedLastServer_;
    }
    // Searches all calls since SetUp, not just the latest. An empty text matches a call with any
    // text.
    bool Called(const std::string& name, const std::string& text = {}) const {
        for (const FrontEndCall& call : g_frontEnd)
            if (call.name == name && (text.empty() || call.text == text)) return true;
        return false;
    }
    // If the file was never written the stream does not open and the result is an empty string, so
    // a search in it fails cleanly.
    std::string ConfigText() const {
        std::ifstream in(configPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path configPath_;
    Screen screen_;
    int32_t savedLastServer_ = 0;
};

TEST_F(ShardWindow, OpensSortedByTimeZoneWithTheMarkerOnTheFirstRow) {
    // Set before opening, because the window looks up the last shard while it is being opened.
    LastServerID = 13;
    OpenShardSelection(false);
    CShardSelectionGump* window = GetShardSelectionWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FocusGump, window);
    EXPECT_EQ(window->lastId, 13);
    EXPECT_EQ(window->lastName, "Gamma");
    ASSERT_NE(window->list, nullptr);
    EXPECT_EQ(window->list->x, 150);
    EXPECT_EQ(window->list->y, 90);
    EXPECT_EQ(window->list->artId, 3500);
    EXPECT_EQ(window->list->closeOnRightClick, 0);
    EXPECT_EQ(window->displayOrder, (std::vector<int>{1, 2, 0}));
    // The slot is the sort (0 for time zone, 1 for load) and the value is the shard id of that
    // sort's first row. A slot stays -1 until its sort has run, and running another sort leaves it
    // alone.
    EXPECT_EQ(window->list->markedIds[0], 12);
    EXPECT_EQ(window->list->markedIds[1], -1);
    ASSERT_EQ(window->list->count, 3);
    EXPECT_EQ(window->list->rows[0].text, "Beta");
    // No reply has been counted, so the column shows the dash.
    EXPECT_EQ(window->list->rows[0].column2, "-");
    // The load sort marks its own first row.
    SortShardsByLoad(window->list);
    EXPECT_EQ(window->displayOrder, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(window->list->markedIds[1], 13);
    EXPECT_EQ(window->list->markedIds[0], 12);
    // A right click on the list leaves it open.
    window->list->OnRightUp(10, 10);
    EXPECT_TRUE(IsValidObject(window->list));
}

TEST_F(ShardWindow, AMissingLastShardMeansTheFirstEntryUntilOneIsChosen) {
    // No entry of the table has this id, so the window falls back to Alpha, the first entry in
    // table order, although Beta is the first row shown.
    LastServerID = 99;
    OpenShardSelection(false);
    CShardSelectionGump* window = GetShardSelectionWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lastId, 11);
    EXPECT_EQ(window->currentId, 11);
    EXPECT_EQ(LastServerID, 99);  // the setting is not changed by opening
    // 13 is the Enter key's character code. It chooses the current shard, which stores the id in
    // the setting and in the config file before the connecting box appears.
    window->OnKey(13);
    EXPECT_EQ(GetShardSelectionWindow(), nullptr);
    EXPECT_EQ(LastServerID, 11);
    EXPECT_NE(ConfigText().find("LastServerID=11"), std::string::npos) << ConfigText();
    EXPECT_TRUE(Called("ShowProgressBox", "Connecting... "));
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(CurrentWaitingBox->message8, "Connecting... ");
    EXPECT_FALSE(Called("CreateMainMenu"));
}

TEST_F(ShardWindow, ARowChoiceDestroysTheWindowWhileTheListChooses) {
    LastServerID = 11;
    OpenShardSelection(false);
    CShardSelectionGump* window = GetShardSelectionWindow();
    ASSERT_NE(window, nullptr);
    CScrollChoiceGump* list = window->list;
    // Rows are one line height apart, so one pixel past the first line's height falls inside the
    // second row.
    const int secondRow = list->textRect.top + list->LineHeight() + 1;
    list->OnLeftDown(80, secondRow);
    list->OnHover();  // chooses: the window and its list are gone afterwards
    // The list pointer is dangling by now. It may be passed to IsValidObject but must not be
    // dereferenced.
    EXPECT_FALSE(IsValidObject(list));
    EXPECT_EQ(GetShardSelectionWindow(), nullptr);
    EXPECT_EQ(LastServerID, 13);  // the second row is Gamma
    EXPECT_TRUE(Called("ShowProgressBox", "Connecting... "));
}

TEST_F(ShardWindow, BackEndsTheLoginWithoutAConnectingBox) {
    OpenShardSelection(false);
    CShardSelectionGump* window = GetShardSelectionWindow();
    ASSERT_NE(window, nullptr);
    // Runs the button's callback directly with the window as its argument, without going through
    // mouse input.
    static_cast<CButtonGump*>(window->backButton)->callback(window);
    EXPECT_EQ(GetShardSelectionWindow(), nullptr);
    EXPECT_FALSE(Called("ShowProgressBox"));
    EXPECT_TRUE(Called("CreateMainMenu"));
    EXPECT_NE(CurrentMainMenu, nullptr);
    EXPECT_EQ(CurrentWaitingBox, nullptr);
    // Last-shard and Next choose.
    OpenShardSelection(false);
    // The first window was destroyed by Back, so the pointer has to be fetched again.
    window = GetShardSelectionWindow();
    ASSERT_NE(window, nullptr);
    window->lastButton->callback(window);
    EXPECT_EQ(GetShardSelectionWindow(), nullptr);
    // The log was not cleared in between, but the check above found no such call after Back, so
    // this one comes from the last-shard button.
    EXPECT_TRUE(Called("ShowProgressBox", "Connecting... "));
}

// Two ways of closing are told apart: CloseShardSelection leaves the worker running and reports
// nothing to the front end, while OnShardSelectBack also ends the worker.
TEST_F(ShardWindow, TheFlowsOwnCloseKeepsThePingWorkerAndTheLink) {
    RestartPingWorker();
    OpenShardSelection(false);
    ServerPinger* pinger = GetPingWorker();
    ASSERT_NE(pinger, nullptr);
    CloseShardSelection();
    // The same pointer shows that the worker was neither stopped nor replaced.
    EXPECT_EQ(GetPingWorker(), pinger);
    EXPECT_FALSE(Called("CreateMainMenu"));
    EXPECT_FALSE(Called("ShowProgressBox"));
    // The window's own end stops the worker.
    OpenShardSelection(false);
    OnShardSelectBack(nullptr);
    EXPECT_EQ(GetPingWorker(), nullptr);
}

}  // namespace

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

/// A shard that answers every probe at once, on 127.0.0.1.
class EchoShard {
public:
    EchoShard() {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        // The port is left at zero, so bind picks a free one and getsockname below reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // A 20 ms receive timeout. Without it recvfrom could block for good once the probes stop,
        // the loop would not see stop_, and the join in the destructor would hang.
        timeval wait{0, 20000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        thread_ = std::thread([this] {
            unsigned char buffer[256];
            while (!stop_) {
                sockaddr_in from{};
                socklen_t fromLength = sizeof(from);
                const ssize_t got =
                    recvfrom(fd_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
                // A timeout returns -1 and is skipped. Otherwise exactly the received bytes go
                // back to their sender.
                if (got > 0) sendto(fd_, buffer, static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            }
        });
    }
    // The order matters: the thread must have ended before the socket is closed, or it could still
    // be using the descriptor.
    ~EchoShard() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    // Atomic because the test's thread sets it while the echo thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// A clock twenty times faster than real time, so that probes go every quarter second.
uint32_t FastClock() {
    using namespace std::chrono;
    // 50 real milliseconds count as 1000. The cast wraps after 2^32 fast milliseconds, about two
    // and a half days of real time; unsigned differences stay right across the wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 20);
}

TEST_F(ShardWindow, RowsFollowAFastAnsweringShardWhileTheWindowRebuildsThem) {
    // Declared first, so it is destroyed last and keeps answering until the worker has been
    // stopped.
    EchoShard echo;
    const Net::ShardPingSettings saved = Net::GetShardPingSettings();
    Net::ShardPingSettings settings;
    settings.localPort = 0;
    settings.shardPort = echo.Port();
    settings.clock = FastClock;
    // The settings must be in place before the worker is restarted below.
    Net::SetShardPingSettings(settings);
    GetShardTable()[0].address = 0x7F000001u;
    RestartPingWorker();
    // Targets are added in table order. All three entries are named, so target numbers and table
    // indices agree.
    for (const ShardEntry& entry : GetShardTable()) GetPingWorker()->AddTarget(entry.address);
    OpenShardSelection(false);
    CShardSelectionGump* window = GetShardSelectionWindow();
    ASSERT_NE(window, nullptr);
    // Three real seconds are sixty seconds on the fast clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int rebuilds = 0;
    while (std::chrono::steady_clock::now() < end) {
        // Tested before Draw, so a pass counts when it finds changed counters waiting for the
        // window.
        if (ShardPingDirty()) ++rebuilds;
        window->Draw(GumpRect{0, 0, 640, 480});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(rebuilds, 0);
    // Alpha (table entry 0) answers; its row shows a ping and no loss beyond what was in flight.
    std::string ping;
    // The row is found by shard id because its position depends on the sort. If no row matched,
    // the text would stay empty and the search for "ms" would fail.
    for (int row = 0; row < window->list->count; ++row)
        if (window->list->rows[row].id == 11) ping = window->list->rows[row].column2;
    EXPECT_NE(ping, "-");
    EXPECT_NE(ping.find("ms"), std::string::npos);
    // The window goes while the worker still answers; its hook is gone first.
    OnShardSelectBack(nullptr);
    EXPECT_EQ(GetPingWorker(), nullptr);
    // Restored after the worker has ended, so the running worker never sees the settings change.
    Net::SetShardPingSettings(saved);
}

}  // namespace
