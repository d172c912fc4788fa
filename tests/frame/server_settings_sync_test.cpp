// Settings kept on the server: the slot table, the five-minute check, what goes up in 0xD0 and what a
// received file does to the disk, the sums and the reloads.
#include "frame/server_settings_sync.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "frame/client_config.h"
#include "frame/working_folder_test.h"
#include "audio/audio_options.h"
#include "net/game_connection.h"
#include "net/net_boundary.h"
#include "net/packet_codec.h"
#include "render/game_view.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace Sync = CServerSettingsSync;

Bytes Compress(const std::string& text) {
    Bytes out(compressBound(static_cast<uLong>(text.size())));
    uLongf size = static_cast<uLongf>(out.size());
    compress(out.data(), &size, reinterpret_cast<const Bytes::value_type*>(text.data()),
             static_cast<uLong>(text.size()));
    out.resize(size);
    return out;
}

Bytes Packet(uint8_t slot, const Bytes& payload) {
    const size_t length = payload.size() + 4;
    Bytes packet;
    packet.reserve(length);
    packet.push_back(0xD0);
    packet.push_back(static_cast<uint8_t>(length >> 8));
    packet.push_back(static_cast<uint8_t>(length & 0xFF));
    packet.push_back(slot);
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

TEST(ServerSettingsSlots, NamesReservedAndOddSlotsFollowTheTable) {
    struct Row {
        int slot;
        const char* name;
        bool reserved;
        bool odd;
    };
    const Row rows[] = {
        {-1, "", false, false},
        {0, "ignore.lst", false, false},
        {1, "kzobscene.lst", false, false},
        {2, "", true, false},
        {3, "Desktop/common/kz.cfg", false, true},
        {4, "", true, false},
        {5, "Desktop/common/charsetup.kz", false, true},
        {6, "", true, false},
        {7, "Desktop/common/skillgrp.mul", false, true},
        {8, "", true, false},
        {9, "Desktop/common/desktop.kzs", false, true},
        {10, "", true, false},
        {11, "Desktop/common/macros2d.txt", false, true},
        {12, "conf_ignore.lst", false, false},
        {13, "", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        EXPECT_EQ(Sync::GetSlotFileName(row.slot), row.name);
        EXPECT_EQ(Sync::IsReservedSlot(row.slot), row.reserved);
        EXPECT_EQ(Sync::IsOddSlot(row.slot), row.odd);
    }
    EXPECT_EQ(Sync::GetSlotFileName(7).size(), 27u);
    EXPECT_EQ(Sync::GetSlotFileName(0).size(), 10u);

    const uint8_t abc[] = {'a', 'b', 'c'};
    const uint8_t zero[] = {0};
    EXPECT_EQ(Adler32OfBuffer(abc, 3), 0x024D0127u);
    EXPECT_EQ(Adler32OfBuffer(nullptr, 0), 1u);
    EXPECT_EQ(Adler32OfBuffer(zero, 1), 0x00010001u);
}

/// The mode on, a connection that is up, the clock and the reloads in the test's hands, and the packets
/// the synchroniser sends caught as the main connection would queue them.
class ServerSettingsSync : public WorkingFolderTest, public PacketSendTarget {
protected:
    void SetUp() override {
        WorkingFolderTest::SetUp();
        Sync::ResetForTesting();
        s_now = 0;
        s_reloads.clear();
        Sync::SetHooksForTesting({[] { return s_now; }, [] { return s_connected; },
                                  [](int slot) { s_reloads.push_back(slot); }});
        s_connected = true;
        Sync::SetUseServerFiles(true);
        GetNetBoundary().usesServerFiles.StandIn(Sync::UsesServerFiles);
        SetMainPacketTarget(this);
    }
    void TearDown() override {
        SetMainPacketTarget(nullptr);
        GetNetBoundary().usesServerFiles.Reset();
        Sync::ResetForTesting();
        WorkingFolderTest::TearDown();
    }
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        sent.emplace_back(bytes, bytes + n);
        return true;
    }
    void Receive(uint8_t slot, const Bytes& payload) {
        Sync::StoreReceivedSlot(slot, payload.data(), static_cast<uint32_t>(payload.size()));
    }
    /// Two calls a check apart: the first marks it due, the second checks.
    void RunDueCheck() {
        s_now = Sync::GetState().lastCheck + Sync::kCheckIntervalMs + 1;
        Sync::Update(false);
        ASSERT_TRUE(Sync::GetState().checkDue);
        Sync::Update(false);
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(dir_.Path() / relative); }

    static inline uint32_t s_now = 0;
    static inline bool s_connected = true;
    static inline std::vector<int> s_reloads;
    std::vector<Bytes> sent;
};

TEST_F(ServerSettingsSync, AChecksComesFiveMinutesAfterTheLastAndSendsOnlyWhatChanged) {
    Sync::GetState().lastCheck = 1000;
    s_now = 301000;
    Sync::Update(false);
    EXPECT_FALSE(Sync::GetState().checkDue);
    s_now = 301001;
    Sync::Update(false);
    EXPECT_TRUE(Sync::GetState().checkDue) << "marked, not yet run";
    EXPECT_EQ(Sync::GetState().lastCheck, 1000u);
    GetLoginFlow().characterSettingsFlag = 1;
    Sync::Update(false);
    EXPECT_FALSE(Sync::GetState().checkDue);
    EXPECT_EQ(Sync::GetState().lastCheck, 301001u);
    EXPECT_EQ(Sync::GetCharacterFlag(), 0) << "a check clears the character flag";
    EXPECT_TRUE(sent.empty()) << "no file, nothing changed";

    // A macro edited: the next check sends slot 11 and reads the macros again.
    const std::string macros = "F2 0 0 0\r\nSay\r\n+Hello\r\n########\r\n";
    Write("Desktop/common/macros2d.txt", macros);
    RunDueCheck();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Packet(11, Compress(macros)));
    EXPECT_EQ(s_reloads, std::vector<int>{11});

    // Five more minutes with nothing changed: nothing.
    RunDueCheck();
    EXPECT_EQ(sent.size(), 1u);

    // A forced check sends at once and reloads nothing.
    Write("Desktop/common/kz.cfg", "Sound=off\r\n");
    Write("ignore.lst", "Ash\r\n");
    s_reloads.clear();
    Sync::Update(true);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1][3], 0) << "slots go up in increasing order";
    EXPECT_EQ(sent[2][3], 3);
    EXPECT_TRUE(s_reloads.empty());

    // Without the game connection nothing is looked at.
    s_connected = false;
    Write("Desktop/common/kz.cfg", "Sound=on\r\n");
    Sync::Update(true);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ServerSettingsSync, AnUploadIsTheWholeFileCompressedOrNothingWhenItDoesNotFitInOnePacket) {
    Write("Desktop/common/skillgrp.mul", "abc");
    Sync::UploadSlot(7);
    Sync::UploadSlot(5);  // no such file: an empty payload
    Sync::UploadSlot(4);  // reserved: never sent
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0xD0, 0x00, 0x0F, 0x07, 0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D,
                              0x01, 0x27}));
    EXPECT_EQ(sent[1], (Bytes{0xD0, 0x00, 0x04, 0x05}));

    // 9000 random bytes do not compress into 4096: not sent, and the log says which file and how big.
    std::mt19937 random(7);
    std::string noise(9000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    Write("Desktop/common/desktop.kzs", noise);
    testing::internal::CaptureStderr();
    Sync::UploadSlot(9);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_NE(log.find("Settings file 9 (Desktop/common/desktop.kzs, 9000 bytes)"), std::string::npos) << log;
}

TEST_F(ServerSettingsSync, AReceivedFileIsWrittenSummedAndReadAgain) {
    // A reserved slot only restarts the timer.
    s_now = 5000;
    Receive(4, Compress("abc"));
    EXPECT_FALSE(Exists("Desktop"));
    EXPECT_EQ(Sync::GetState().lastCheck, 5000u);
    EXPECT_TRUE(s_reloads.empty());

    // An empty file: the folders are made, the sum is 1, and the next check sends it back once.
    s_now = 6000;
    Receive(7, {});
    ASSERT_TRUE(Exists("Desktop/common/skillgrp.mul"));
    EXPECT_EQ(Read("Desktop/common/skillgrp.mul"), "");
    EXPECT_EQ(Sync::GetState().sums[7], 1u);
    EXPECT_EQ(Sync::GetState().lastCheck, 6000u);
    EXPECT_EQ(s_reloads, std::vector<int>{7});
    EXPECT_TRUE(sent.empty());
    Sync::Update(true);
    Sync::Update(true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xD0, 0x00, 0x04, 0x07}));

    // With the character flag set the file goes straight back, byte for byte.
    sent.clear();
    s_reloads.clear();
    GetLoginFlow().characterSettingsFlag = 1;
    const Bytes abc = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
    Receive(7, abc);
    EXPECT_EQ(Read("Desktop/common/skillgrp.mul"), "abc");
    EXPECT_EQ(s_reloads, std::vector<int>{7});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Packet(7, abc));

    // A word list goes to the root folder, where its reader looks first.
    Receive(0, Compress("Ash\r\n"));
    EXPECT_EQ(Read("ignore.lst"), "Ash\r\n");

    // A file larger than the first 8192-byte buffer inflates whole.
    const std::string big(9 * 1024, 'k');
    Receive(9, Compress(big));
    EXPECT_EQ(Read("Desktop/common/desktop.kzs"), big);
    EXPECT_EQ(Sync::GetState().sums[9],
              Adler32OfBuffer(reinterpret_cast<const uint8_t*>(big.data()), big.size()));
}

TEST_F(ServerSettingsSync, AReceivedFileThatDoesNotInflateKeepsTheOldFileAndSum) {
    Receive(7, Compress("abc"));
    const uint32_t sum = Sync::GetState().sums[7];
    s_reloads.clear();
    struct Case {
        const char* name;
        Bytes payload;
    };
    Bytes truncated = Compress("a longer file that is cut short");
    truncated.resize(truncated.size() - 3);
    const Case cases[] = {
        {"not zlib", {0x01, 0x02, 0x03}},
        {"cut short", truncated},
        {"past 1 MiB", Compress(std::string(Sync::kMostFileBytes + 1, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        Receive(7, c.payload);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Settings file 7 from the server does not inflate"), std::string::npos) << log;
        EXPECT_EQ(Read("Desktop/common/skillgrp.mul"), "abc");
        EXPECT_EQ(Sync::GetState().sums[7], sum);
        EXPECT_TRUE(s_reloads.empty());
    }
}

TEST_F(ServerSettingsSync, AConfigurationFromTheServerCannotNameThisMachinesFoldersOrServers) {
    Sync::SetHooksForTesting({[] { return s_now; }, [] { return true; }, nullptr});  // the real reloads
    g_loginChoices.shardName = "Lakeside";
    g_loginChoices.characterName = "Rowan";
    LoginServerFile = "";
    Sound = true;
    int paths = 0;
    while (FileManager::getSearchPath(paths) != nullptr) ++paths;
    Receive(3, Compress("Sound=off\r\nLoginServerFile=elsewhere.cfg\r\nFileManagerAddSearchPath=/tmp/\r\n"));
    EXPECT_EQ(Read("Desktop/common/kz.cfg").substr(0, 11), "Sound=off\r\n");
    EXPECT_FALSE(Sound) << "the server's keys apply";
    EXPECT_EQ(LoginServerFile, "") << "but not the ones that name this machine's files and servers";
    EXPECT_EQ(FileManager::getSearchPath(paths), nullptr);
    Sound = true;
}

// At the character list the main loop's check reads the configuration again (a file it has not sent yet):
// the front end keeps its 640 x 480 game area, which a larger game-play size would grow under its windows,
// and the world entry applies the size. In the world the size applies at once.
TEST_F(ServerSettingsSync, AConfigurationReadAtTheCharacterListLeavesTheFrontEndsGameArea) {
    Sync::SetHooksForTesting({[] { return s_now; }, [] { return true; }, nullptr});  // the real reloads
    g_loginChoices.shardName = "Lakeside";
    g_loginChoices.characterName = "Rowan";
    const struct {
        const char* where;
        bool inWorld;
        int width;
    } cases[] = {{"the character list", false, 640}, {"the world", true, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Sync::GetState() = Sync::State();  // the sums of a client that has sent nothing yet
        Sync::SetUseServerFiles(true);
        Write("Desktop/common/kz.cfg", "GamePlayWindowSize=800x600\r\n");
        g_worldEntered = c.inWorld;
        ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);
        RunDueCheck();
        EXPECT_EQ(GamePlayWindowSize, "800x600");
        EXPECT_EQ(GetGameViewWidth(), c.width);
        EXPECT_EQ(GetGameViewHeight(), c.width * 3 / 4);
        std::filesystem::remove(dir_.Path() / "Desktop/common/kz.cfg");
    }
    g_worldEntered = false;
    ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);
}

TEST_F(ServerSettingsSync, TheLogoutAnswerClearsTheTimerAndTheCharacterFlag) {
    Sync::GetState().checkDue = true;
    Sync::GetState().lastCheck = 1234;
    GetLoginFlow().characterSettingsFlag = 1;
    Sync::ClearForLogoutAnswer();
    EXPECT_FALSE(Sync::GetState().checkDue);
    EXPECT_EQ(Sync::GetState().lastCheck, 0u);
    EXPECT_EQ(Sync::GetCharacterFlag(), 0);
}

}  // namespace
