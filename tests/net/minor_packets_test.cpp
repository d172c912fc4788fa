// The transfer log 0xDB, the server-stored settings file 0xD0 both ways, the information request 0x69,
// the overview-map labels, the packets read and ignored, the development packets and `DirectionAngle256`.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets_boundary.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/localisation.h"
#include "base/boundary.h"
#include "gumps/label_cache.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/handlers/minor_packet_handlers.h"
#include "net/handlers/transfer_log.h"
#include "net/login_flow.h"
#include "net/minor_requests.h"
#include "net/net_boundary.h"
#include "net/net_options.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "support/house_packet_bytes.h"
#include "support/install_writer.h"
#include "support/localisation_writers.h"
#include "world/direction_angle.h"
#include "world/facet_map.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world_packet_fixture.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::TransferLogPacket;

// The text of the first entry wraps its argument as "Moved: ...", while the second is the bare
// placeholder "~1_NAME~", so a label's expected text equals the argument sent with it.
constexpr uint32_t kMovedCliloc = 1060001;
constexpr uint32_t kLabelCliloc = 1060002;
constexpr const char* kRule = "--------------------------------------------------------------------------------\n";

int64_t FixedUnixTime() { return 1136452023; }  // Thursday 5 January 2006, 09:07:03 UTC
// Installed by address in `SetUp`, so it has static storage and outlasts each test; `TearDown`
// takes the override away again.
const Platform::ClockOverride kFixedClock{nullptr, nullptr, FixedUnixTime};

int g_radarRebuilds = 0;
int g_itemRedraws = 0;
std::vector<std::pair<int, uint32_t>> g_storedSlots;

// Yields an empty string both for an empty file and for one that cannot be opened. A test that
// must tell the two apart has to check `fs::exists` as well.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A world, a minimal install as the working folder (the data-file table open), two localised texts, the
/// session's names and a wall clock fixed under TZ=UTC.
class MinorPackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        const char* tz = std::getenv("TZ");
        // Copied into a string because the pointer from `getenv` may no longer be valid once
        // `setenv` replaces the variable.
        savedTz_ = tz != nullptr ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // `setenv` alone changes just the environment; `tzset` makes the C library take up the new
        // zone, so that local time is the UTC time the expected headers contain.
        tzset();
        Platform::SetClockOverride(&kFixedClock);
        install_ = std::make_unique<TestSupport::MinimalInstallSession>(
            std::map<std::string, std::string>{
                {"cliloc.enu", TestSupport::ClilocFile({{kMovedCliloc, "Moved: ~1_ITEM~"}, {kLabelCliloc, "~1_NAME~"}})}},
            "client");
        Platform::SetLocaleNameSource([] { return std::string("en_US"); });
        InitLocalisation();
        GetLoginFlow().accountName = "tester";
        g_loginChoices.shardName = "Veloria";
        g_loginChoices.characterName = "Orla";
        g_radarRebuilds = 0;
        g_itemRedraws = 0;
        g_storedSlots.clear();
        GetWorldBoundary().rebuildRadar.StandIn(+[] { ++g_radarRebuilds; });
        GetAssetsBoundary().redrawItemObjects.StandIn(+[](uint16_t) { ++g_itemRedraws; });
        // The hue and font become the recorded arguments and the text the recorded line, which is
        // why a test can expect `args` of {0x21, 3}.
        GetNetBoundary().showSystemMessage.StandIn(+[](uint16_t hue, uint16_t font, const char* text) {
            ReportCall("ShowSystemMessage", {hue, font}, text);
        });
        // Keeps the slot and the length but not the data, so tests on this list prove how many
        // bytes were handed over, not which ones.
        GetHandlerBoundary().storeReceivedSettingsSlot.StandIn(
            +[](uint8_t slot, const uint8_t*, uint32_t length) { g_storedSlots.emplace_back(slot, length); });
    }
    // Undoes `SetUp` and also the switches that individual tests turn on, such as
    // `RuntimeDebugMsg` and the direct server. Clearing them here rather than in the tests means a
    // failed ASSERT, which leaves the test body early, cannot carry them into the next test.
    void TearDown() override {
        RuntimeDebugMsg = false;
        ClearDirectServer();
        ClearObjectLabels();
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        // The install was created before localisation was initialised, so it is released after
        // localisation has shut down.
        install_.reset();
        Platform::SetClockOverride(nullptr);
        // A variable that was unset must be removed again, not set to an empty string; `savedTz_`
        // is empty in both cases, so `hadTz_` decides.
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        GetLoginFlow().accountName.clear();
        ForgetLoginChoices();
        WorldPacketFixture::TearDown();
        // The stand-ins above, the server-kept settings switch among them, go with the test.
        ResetAllBoundaries();
    }
    std::string LogText() const { return FileText(install_->Folder() / kTransferLogFileName); }

    std::unique_ptr<TestSupport::MinimalInstallSession> install_;
    std::string savedTz_;
    bool hadTz_ = false;
};

// The expected opening of one record. The date has two spaces before the 5 because the day is
// padded to the width of two digits, and the closing rule is followed by one blank line.
std::string Header(uint32_t transferId) {
    return std::string(kRule) + "Date: Thu Jan  5 09:07:03 2006\nAccount: tester\nServer: Veloria\n" +
           "Character: Orla\nTransfer ID: " + std::to_string(transferId) + "\n" + kRule + "\n";
}

// ---- The transfer log ----

using TransferLog = MinorPackets;

TEST_F(TransferLog, RecordsAreAppendedAsTheGoldenText) {
    // Item 7: data length 4 and a first number 0 (total 28); item 8: a localised line with six argument bytes
    // and a crate (data length 18).
    Dispatch(TransferLogPacket(5, {{7, {}, true}}));
    // Each line of an item ends with a newline, the item adds one more, and the record closes with
    // two. Item 7 has no lines, so just its own newline follows "Item 7 - ".
    const std::string first = Header(5) + "Item 7 - \n" + "\n\n";
    EXPECT_EQ(LogText(), first);
    Dispatch(TransferLogPacket(6, {{8, {{kMovedCliloc, u"axe"}, {0, u""}}, false}}));
    // The first record must still be there in front of the second, which shows that the log is
    // extended and not rewritten.
    EXPECT_EQ(LogText(), first + Header(6) + "Item 8 - Moved: axe\nTransfer Crate\n\n" + "\n\n");
}

TEST_F(TransferLog, MarkerTotalAndPacketEndBoundTheRecord) {
    // The same packet with 186 in place of 187 leaves no trace, not even an empty file, hence the
    // check for existence rather than for text.
    Dispatch(TransferLogPacket(5, {{7, {}, true}}, 186));
    EXPECT_FALSE(fs::exists(install_->Folder() / kTransferLogFileName));
    // A total of 16: the header, no items, the closing blank lines.
    Dispatch(TransferLogPacket(5, {{7, {}, true}}, 187, 16));
    // The full packet has a total of 28: 16 up to the first item and 12 for item 7, four of them
    // data. A total of 16 therefore ends the record before the item, although its bytes did
    // arrive.
    EXPECT_EQ(LogText(), Header(5) + "\n\n");
    // A total past the packet's end stops at the end: one item, not millions.
    fs::remove(install_->Folder() / kTransferLogFileName);
    Dispatch(TransferLogPacket(9, {{7, {}, true}}, 187, 0xFFFFFFFF));
    EXPECT_EQ(LogText(), Header(9) + "Item 7 - \n" + "\n\n");
}

// A log that cannot be written is named once, with the reason, however many records are lost.
TEST_F(TransferLog, AnUnwritableLogIsNamedOnce) {
    // A directory under the log's name makes opening it for writing fail with EISDIR, whatever
    // permissions the user running the tests has.
    fs::create_directory(install_->Folder() / kTransferLogFileName);
    testing::internal::CaptureStderr();
    for (uint32_t id : {5U, 6U})
        Dispatch(TransferLogPacket(id, {{7, {}, true}}));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = std::string("translog.txt\" could not be written: ") + std::strerror(EISDIR) + ".";
    const size_t first = err.find(line);
    EXPECT_NE(first, std::string::npos) << err;
    // The search resumes one character past the first match, so a second report of the same
    // failure would be found.
    EXPECT_EQ(err.find(line, first + 1), std::string::npos) << err;
}

TEST_F(TransferLog, ArgumentsKeepAtMost511Characters) {
    Dispatch(TransferLogPacket(5, {{7, {{kMovedCliloc, std::u16string(600, u'x')}}, false}}));
    // The limit applies to the argument and not to the finished line: 89 of the 600 characters are
    // dropped, and "Moved: " still stands in front of the remaining 511.
    EXPECT_EQ(LogText(), Header(5) + "Item 7 - Moved: " + std::string(511, 'x') + "\n\n" + "\n\n");
}

TEST_F(TransferLog, TheDateIsAscTimeInEnglish) {
    std::tm when{};
    // `std::tm` counts years from 1900, months from 0 and weekdays from Sunday as 0, so 106, 0 and
    // 4 mean 2006, January and Thursday.
    when.tm_year = 106;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_wday = 4;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 3;
    EXPECT_EQ(AscTimeText(when), "Thu Jan  5 09:07:03 2006\n");
    when.tm_mday = 25;
    // Only the day changed, so the text still says "Thu" although 25 January 2006 was a Wednesday:
    // the weekday is taken from `tm_wday` and not worked out from the date. A two-digit day also
    // loses the padding space.
    EXPECT_EQ(AscTimeText(when), "Thu Jan 25 09:07:03 2006\n");
}

// ---- The server-stored settings file ----

Bytes SettingsFilePacket(uint8_t file, const Bytes& data) {
    // Four bytes precede the data: the packet number, two bytes of length and the file number.
    Bytes b{0xD0, 0, 0, file};
    b.insert(b.end(), data.begin(), data.end());
    return TestSupport::Close(b);
}

TEST_F(MinorPackets, SettingsFilesGoToTheSynchroniserOnlyWhenKeptOnTheServer) {
    RuntimeDebugMsg = true;
    Dispatch(SettingsFilePacket(3, {1, 2, 3}));
    EXPECT_TRUE(g_storedSlots.empty());
    // The debug message appears even though the data was not stored, so it reports arrival and not
    // acceptance.
    EXPECT_EQ(SystemLines(), std::vector<std::string>{"Got config file packet from server!  File 3."});
    EXPECT_EQ(LastCall("ShowSystemMessage")->args, (std::vector<int64_t>{0x21, 3}));
    GetNetBoundary().usesServerFiles.StandIn(+[] { return true; });
    Dispatch(SettingsFilePacket(5, {1, 2, 3, 4}));
    // The length passed on excludes the four leading bytes: the packet has 8 bytes, the slot
    // receives 4.
    EXPECT_EQ(g_storedSlots, (std::vector<std::pair<int, uint32_t>>{{5, 4}}));
}

TEST_F(MinorPackets, ASettingsFileGoesUpOnlyWhenKeptOnTheServerAndWhenItFits) {
    RuntimeDebugMsg = true;
    const uint8_t data[] = {0x78, 0x9C};
    PacketBuffer<64> packet;
    // With the server switch off the build returns false, yet the debug message expected next has
    // already been shown.
    EXPECT_FALSE(BuildSettingsFilePacket(packet, 1, data, 2));
    EXPECT_EQ(SystemLines(), std::vector<std::string>{"Sending config file packet to server!  File 1."});
    GetNetBoundary().usesServerFiles.StandIn(+[] { return true; });
    SendSettingsFilePacket(1, data, 2);
    ASSERT_EQ(packets_.packets.size(), 1u);
    // The length 0x0006 counts the whole packet: four leading bytes and two of data.
    EXPECT_EQ(packets_.packets[0], (Bytes{0xD0, 0x00, 0x06, 0x01, 0x78, 0x9C}));
    // Too long for one packet: logged, not sent.
    const std::vector<uint8_t> big(70000, 1);
    SendSettingsFilePacket(2, big.data(), static_cast<uint32_t>(big.size()));
    // The count stays at one because 70000 bytes exceed the 65535 that the two-byte length field
    // can express.
    EXPECT_EQ(packets_.packets.size(), 1u);
}

TEST_F(MinorPackets, InformationRequestBytes) {
    struct Case {
        uint8_t kind;
        Bytes bytes;
    };
    // Kinds 1 and 2 carry the account and the character from `SetUp`, each after a two-byte length
    // and without a terminator: 4 + 2 + 6 + 2 + 4 = 18, or 0x12. Kind 0 adds a single zero byte,
    // and kind 7 sends just the four leading bytes.
    const Case cases[] = {
        {0, {0x69, 0x00, 0x05, 0x00, 0x00}},
        {1, {0x69, 0x00, 0x12, 0x01, 0x00, 0x06, 't', 'e', 's', 't', 'e', 'r', 0x00, 0x04, 'O', 'r', 'l', 'a'}},
        {2, {0x69, 0x00, 0x12, 0x02, 0x00, 0x06, 't', 'e', 's', 't', 'e', 'r', 0x00, 0x04, 'O', 'r', 'l', 'a'}},
        {7, {0x69, 0x00, 0x04, 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        PacketBuffer<64> packet;
        BuildPacket69(packet, c.kind);
        ASSERT_GT(SendPacket(packet), 0);
        // Packets pile up across the loop, so the newest one, at the back, belongs to the current
        // case.
        EXPECT_EQ(packets_.packets.back(), c.bytes);
    }
}

// ---- Labels, the map-block switch and the ignored packets ----

Bytes LabelPacket(uint32_t serial, uint16_t kind, const std::u16string& arguments) {
    Bytes b{0xE5, 0, 0};
    Put32(b, serial);
    Put16(b, 1500);  // x
    Put16(b, 1600);  // y
    b.push_back(7);  // value A
    b.push_back(8);  // value B
    Put16(b, kind);
    Put16(b, 9);  // value C
    Put32(b, kLabelCliloc);
    // The text goes low byte first and has no terminator or count; it runs to the end of the
    // packet. With 21 bytes in front, "Trader" makes 33 in all.
    for (char16_t unit : arguments) {
        b.push_back(static_cast<uint8_t>(unit));
        b.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return TestSupport::Close(b);
}

TEST_F(MinorPackets, LabelsOfKindSixAreStoredAndTheMapRebuildsEitherWay) {
    Dispatch(LabelPacket(0x1234, 5, u"Trader"));
    EXPECT_EQ(FindObjectLabel(0x1234), nullptr);
    // Kind 5 stores no label but still causes a rebuild, so the count follows packets and not
    // stored labels.
    EXPECT_EQ(g_radarRebuilds, 1);
    Dispatch(LabelPacket(0x1234, 6, u"Trader"));
    const ObjectLabel* label = FindObjectLabel(0x1234);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, u"Trader");
    EXPECT_EQ(label->kind, 6);
    // The stored order differs from the packet's: value C, y, x, then value A, with value B kept
    // apart in `byteValue`. The distinct numbers in `LabelPacket` would expose a swap.
    EXPECT_EQ(label->values[0], 9);
    EXPECT_EQ(label->values[1], 1600);
    EXPECT_EQ(label->values[2], 1500);
    EXPECT_EQ(label->values[3], 7);
    EXPECT_EQ(label->byteValue, 8);
    EXPECT_EQ(g_radarRebuilds, 2);
    // A long text is cut to 1024 characters.
    Dispatch(LabelPacket(0x1235, 6, std::u16string(1500, u'x')));
    ASSERT_NE(FindObjectLabel(0x1235), nullptr);
    EXPECT_EQ(FindObjectLabel(0x1235)->text.Length(), 1024);
    Bytes remove{0xE6};
    Put32(remove, 0x1234);
    Dispatch(remove);
    EXPECT_EQ(FindObjectLabel(0x1234), nullptr);
    // Four packets, four rebuilds: kind 5, the two stored labels and the removal.
    EXPECT_EQ(g_radarRebuilds, 4);
}

TEST_F(MinorPackets, TheMapBlockSwitchAndTheIgnoredPacketsChangeNothingElse) {
    EXPECT_FALSE(IsMapBlockCheckEnabled());
    Dispatch({0xC6});
    EXPECT_TRUE(IsMapBlockCheckEnabled());
    // `Bytes(12, 0xE7)` in round brackets means twelve bytes of 0xE7, so the first one serves as
    // the packet number. Curly brackets would make a two-byte packet instead.
    const Bytes ignored[] = {
        Bytes{0xC9, 1, 2, 3, 4, 5}, Bytes{0xCA, 1, 2, 3, 4, 5},    Bytes{0xBB, 1, 2, 3, 4, 5, 6, 7, 8},
        Bytes{0xCD},                Bytes(12, 0xE7),               Bytes(75, 0xE9),
        Bytes{0xEA, 1, 2},          Bytes{0x69, 0x00, 0x05, 1, 2}, Bytes{0x6A, 1, 2},
    };
    for (const Bytes& packet : ignored) Dispatch(packet);
    EXPECT_TRUE(packets_.packets.empty());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(g_radarRebuilds, 0);
}

// ---- Development packets ----

Bytes ArtPatchPacket(uint32_t art, int32_t length, const Bytes& data) {
    // The stated length is passed separately from the data so that a test can claim more bytes
    // than the packet carries.
    Bytes b{0x42, 0, 0};
    Put32(b, art);
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(length));
    b.insert(b.end(), data.begin(), data.end());
    return TestSupport::Close(b);
}

Bytes RecordWritePacket(int32_t record, const std::string& data) {
    Bytes b{0x94, 0, 0, 0x2A};
    Put32(b, static_cast<uint32_t>(record));
    b.insert(b.end(), data.begin(), data.end());
    return TestSupport::Close(b);
}

// Copies the bytes out, so a value taken before a dispatch can be compared with one read
// afterwards. A record that is absent or has no length gives an empty string.
std::string Record(int32_t number) {
    int32_t length = 0;
    const uint8_t* bytes = ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, number, &length, nullptr);
    return bytes != nullptr && length > 0 ? std::string(reinterpret_cast<const char*>(bytes), length) : "";
}

TEST_F(MinorPackets, DevelopmentPacketsActOnlyOnADirectLink) {
    const std::string artBefore = FileText(install_->Folder() / GetDataFileDesc(kArtRow)->fileName);
    const Bytes art = ArtPatchPacket(0x4100, 8, Bytes{8, 0, 0, 0, 0, 0, 0, 0});
    const Bytes write = RecordWritePacket(0, "patched");
    Bytes tiles{0x41, 0, 0};
    Put32(tiles, 0);
    tiles.resize(tiles.size() + 4 + 30, 0);
    // The packet is 3 + 4 + 34 = 41 bytes long, so this sets index 11, the first of the last 30
    // bytes. The flags are later read back as 0x40, so their low byte comes first.
    tiles[tiles.size() - 30] = 0x40;  // land record 0: flag 0x40
    TestSupport::Close(tiles);
    // The const reference gives `&tileUpdate` the same pointer type as `&art` and `&write`; with
    // `&tiles` in the braced list, its element type could not be deduced.
    const Bytes& tileUpdate = tiles;

    // On an encrypted link each is read and dropped.
    const std::string recordBefore = Record(0);
    for (const Bytes* packet : {&art, &write, &tileUpdate}) Dispatch(*packet);
    EXPECT_EQ(g_itemRedraws, 0);
    EXPECT_EQ(Record(0), recordBefore);
    EXPECT_EQ(GetLandTileRecord(0).flags, 0u);
    EXPECT_EQ(FileText(install_->Folder() / GetDataFileDesc(kArtRow)->fileName), artBefore);

    // The same three packets are sent again, so the link is the one thing that differs between the
    // two rounds.
    SetDirectServer(0x7F000001, 2593);
    for (const Bytes* packet : {&art, &write, &tileUpdate}) Dispatch(*packet);
    EXPECT_EQ(g_itemRedraws, 1);
    EXPECT_EQ(Record(0), "patched");
    EXPECT_EQ(GetLandTileRecord(0).flags, 0x40u);
    // An art record longer than what arrived is dropped whole.
    Dispatch(ArtPatchPacket(0x4100, 60000, Bytes{8, 0, 0, 0}));
    // The packet claimed 60000 bytes and carried four, so the count stays at the one redraw of the
    // valid patch.
    EXPECT_EQ(g_itemRedraws, 1);
    // The packets without an effect change nothing in either mode.
    Dispatch(Bytes(37, 0x3E));
    Dispatch(Bytes{0x92, 0x00, 0x0B, 0, 0, 0, 1, 0, 0, 0, 2});
    EXPECT_TRUE(packets_.packets.empty());
}

// ---- The direction angle ----

TEST(DirectionAngle256, EightDirectionsAndTheSamePoint) {
    struct Case {
        int32_t x, y;
        int32_t angle;
    };
    // Angle 0 points towards smaller y and the values grow clockwise, 32 for each eighth of a
    // turn. The same point gives 64, as for larger x. For (-3, -40) the direction lies atan(3/40),
    // about 4.29 degrees or 3.05 of the 256 steps, before 0, which gives 253.
    const Case cases[] = {{0, 0, 64},  {1, 0, 64},   {1, 1, 96},   {0, 1, 128}, {-1, 1, 160},
                          {-1, 0, 192}, {0, -1, 0}, {1, -1, 32}, {-1, -1, 224}, {-3, -40, 253}};
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionAngle256(0, 0, c.x, c.y), c.angle) << "to (" << c.x << ", " << c.y << ")";
        // Moving both points by the same amount must not alter the angle, since it depends on
        // their difference alone.
        EXPECT_EQ(DirectionAngle256(100, 200, 100 + c.x, 200 + c.y), c.angle);
    }
}

}  // namespace
