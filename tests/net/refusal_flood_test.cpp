// A hostile server's floods of refused messages, fed to the client's handlers as the server sends them: each
// refusal writes a few log lines a second and then says how many it held back, however many messages come.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files_internal.h"
#include "base/boundary.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "chat/help_queue.h"
#include "frame/boundary_wiring.h"
#include "frame/server_settings_sync.h"
#include "frontend/frontend_boundary.h"
#include "frontend/macro_model.h"
#include "frontend/race_change_gump.h"
#include "game_windows/skill_groups.h"
#include "gumps/effect_queue.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/login_flow.h"
#include "net/messenger_protocol.h"
#include "net/net_boundary.h"
#include "net/word_lists.h"
#include "platform/clock.h"
#include "server_windows/generic_gump.h"
#include "server_windows/gump_items.h"
#include "support/gump_wire.h"
#include "support/help_queue_packet_bytes.h"
#include "support/house_packet_bytes.h"
#include "support/install_writer.h"
#include "support/messenger_wire.h"
#include "support/packet_bytes.h"
#include "support/test_support.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world_packet_fixture.h"

// Named, as the test programs compile their files in batches.
namespace RefusalFloodTest {
namespace {

using TestSupport::LinesWith;

namespace fs = std::filesystem;
using NetWorldTest::kPlayerSerial;
using TestSupport::Put16;
using TestSupport::Put32;

// Item serials are built by OR-ing a number into this base. The bag is 0x40000900, and the worn
// items run from 0x40001000 (i = 0) to 0x400010C8 (i = 200), so no worn item takes the bag's
// serial.
constexpr uint32_t kItem = 0x40000000;
constexpr uint32_t kMobile = 0x00000800;
constexpr uint32_t kBag = kItem | 0x900;
constexpr uint16_t kBagGraphic = 0x0E75;

// The time that the tests control, in milliseconds. It stands still while a flood is sent, so a
// whole flood falls within one second of the log limit, and it moves only where the fixture or the
// test adds to it.
uint32_t g_floodTick = 0;
uint32_t FloodTick() { return g_floodTick; }
// Only the tick is supplied. The other two functions of the override stay null, as nothing in
// these tests sets a date.
const Platform::ClockOverride kFloodClock{FloodTick, nullptr, nullptr};

TestSupport::Bytes Close(TestSupport::Bytes b) { return TestSupport::Close(b); }

/// 0xBF with its sub-command and body.
TestSupport::Bytes GeneralInfo(uint16_t command, const TestSupport::Bytes& body) {
    TestSupport::Bytes b{0xBF, 0, 0};
    Put16(b, command);
    b.insert(b.end(), body.begin(), body.end());
    return Close(b);
}

// The data goes in as given, straight after the slot byte. Callers pass it through Deflate
// themselves when the file is meant to inflate, and pass raw bytes when it is not.
TestSupport::Bytes SettingsFilePacket(uint8_t slot, const TestSupport::Bytes& data) {
    TestSupport::Bytes b{0xD0, 0, 0, slot};
    b.insert(b.end(), data.begin(), data.end());
    return Close(b);
}

// The bytes of the string alone, without a terminating zero.
TestSupport::Bytes Text(const std::string& text) { return TestSupport::Bytes(text.begin(), text.end()); }

/// Bytes that no compressor makes smaller.
TestSupport::Bytes Noise(size_t size) {
    TestSupport::Bytes bytes(size);
    // A fixed seed gives the same bytes on every run, so the compressed size does not vary between
    // runs.
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        // The product wraps modulo 2^32, which is well defined for unsigned numbers. From 12345
        // the first state is 3554416254, whose bits 16 to 23 give the first byte, 220.
        state = state * 1103515245u + 12345u;
        // The byte comes from the middle of the state because the low bits of such a generator
        // repeat after a few steps (the lowest just alternates), and a compressor would find that
        // pattern.
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

/// A server gump whose text entries, each holding its longest text, make a reply longer than a packet.
TestSupport::Bytes GumpOfLongEntries(uint32_t gumpId) {
    TestSupport::ServerGumpFields gump;
    gump.serial = 0x00000ABD;
    gump.gumpId = gumpId;
    gump.lines = {std::u16string(kMaxEntryCharacters, u'w')};
    // The smallest count whose texts pass 0xFFFF bytes, at 4 bytes an entry plus 2 a character.
    // Were the longest text 239 characters, an entry would take 482 bytes: 65535 / 482 is 135, and
    // 136 entries take 65552. The added one is needed even when the division leaves no remainder.
    const uint32_t entries = 0xFFFF / (4 + 2 * kMaxEntryCharacters) + 1;
    // Entries are 2 high and 2 apart, so they stack without overlapping, and each has its own id,
    // the loop's number.
    for (uint32_t entry = 0; entry < entries; ++entry)
        gump.layout +=
            "{textentry 0 " + std::to_string(entry * 2) + " 20 2 0 " + std::to_string(entry) + " 0}";
    return TestSupport::CompressedServerGumpPacket(gump);
}

/// One kind of refused message as a hostile server repeats it. `send` sends the i-th message (of one kind
/// or of several in turn); each refusal is a text of its log line and the kind its limit names in the
/// line that counts what was held back.
struct Refusal {
    // Lines holding this text are counted exactly, so it must appear in each line of the refusal
    // but not in its count line or in the lines of another refusal of the same case.
    const char* text;
    // Searched for with a colon and a space after it, which is how the count line is told from the
    // refusal's own lines.
    const char* kind;
};
// `arrange` runs once before the log is captured, so what it logs is not counted; `tidy` runs once
// after the checks. Either may be null, but `send` is called without a test and must be set.
struct FloodCase {
    const char* name;
    std::function<void(const fs::path& install)> arrange;
    std::function<void(uint32_t i)> send;
    std::vector<Refusal> refusals;
    std::function<void()> tidy;
};

/// The world of the handler tests in a minimal install, with a character in play whose settings the server
/// keeps, and the clock in the test's hand. The lists that the settings files reload are put back after.
class RefusalFlood : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        install_ = std::make_unique<TestSupport::MinimalInstallSession>(std::map<std::string, std::string>{},
                                                                        "client");
        // Gives the bag's graphic the container flag before a case creates the bag with it.
        SetTile(kBagGraphic, kTileFlagContainer);
        // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
        GetNetBoundary().usesServerFiles.StandIn(+[] { return true; });
        GetFrontEndBoundary().usesServerFiles.StandIn(+[] { return true; });
        // Received settings go to the real storing code, so the 0xD0 cases write files and reload
        // lists as the client does.
        GetHandlerBoundary().storeReceivedSettingsSlot.StandIn(CServerSettingsSync::StoreReceivedSlot);
        g_loginChoices.shardName = "Veloria";
        g_loginChoices.characterName = "Orla";
        savedObsceneWords_ = GetObsceneWordList();
        savedMacros_ = GetMacroList();
        savedSkillGroups_ = SkillGroupTable;
        // The real tick has to be read before the override is in place; afterwards TickMs would
        // answer with g_floodTick itself. Starting ten seconds ahead keeps time from running
        // backwards for whatever was stamped with the real clock.
        g_floodTick = Platform::TickMs() + 10000;
        Platform::SetClockOverride(&kFloodClock);
    }
    void TearDown() override {
        Platform::SetClockOverride(nullptr);
        FlushLogLineLimits();
        // The loop relies on a deleted window taking itself off the list; otherwise the head would
        // never become null.
        while (TopGumpList != nullptr)
            delete TopGumpList;
        SkillGroupTable = savedSkillGroups_;
        ReplaceMacroList(savedMacros_);
        GetObsceneWordList() = savedObsceneWords_;
        ForgetLoginChoices();
        CServerSettingsSync::ResetForTesting();
        // The install goes before the base fixture, the reverse of the order in SetUp.
        install_.reset();
        WorldPacketFixture::TearDown();
        ResetAllBoundaries();
    }

    std::unique_ptr<TestSupport::MinimalInstallSession> install_;
    std::vector<std::u16string> savedObsceneWords_;
    std::vector<MacroRecord> savedMacros_;
    SkillGroupRows savedSkillGroups_;
};

// The cases run one after another in a single fixture, so whatever a case leaves behind is seen by
// the next. The loop renews the clock, the log limits, the windows and the recorded packets; any
// other state that a case changes and that could disturb a later one belongs in its `tidy`.
TEST_F(RefusalFlood, EachRefusalWritesAFewLinesASecondAndTheFirstSaysWhatWasWrong) {
    const FloodCase cases[] = {
        {"effect sequences begun and ended out of turn (7B 00, 7B 00, 7B FF, 7B 01)",
         nullptr,
         [](uint32_t) {
             // Each round yields one refusal of either kind: the first 0x00 begins a sequence, the
             // second is refused, 0xFF ends the sequence and 0x01 finds none to end. The queue is
             // then as it was before the round, ready for the next.
             for (const uint8_t flag : {0x00, 0x00, 0xFF, 0x01})
                 Dispatch(TestSupport::Bytes{0x7B, flag});
         },
         {{"effect sequence: already sequencing!", "effect sequences begun while one is recorded"},
          {"effect sequence: not sequencing!", "effect sequences ended while none is recorded"}},
         [] { ResetEffectQueue(); }},
        {"worn items on layer 0x40, a new serial each",
         [](const fs::path&) {
             // The wearer must be in the world first, so that the item is refused for its layer
             // and not for want of a wearer.
             TestSupport::MobileFields m;
             m.serial = kMobile;
             m.x = 1002;
             m.y = 1000;
             Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
         },
         [](uint32_t i) {
             Dispatch(TestSupport::WornItemPacket(kItem | (0x1000 + i), 0x1517, 0, 0x40, kMobile, 0));
         },
         {{"there is no such layer", "items for layers past the table"}},
         nullptr},
        {"the wearer itself and the player as worn items, in turn",
         [](const fs::path&) {
             TestSupport::MobileFields m;
             m.serial = kMobile;
             m.x = 1002;
             m.y = 1000;
             Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
         },
         [](uint32_t i) {
             // Even messages name the wearer as its own item and odd ones the player. Both
             // refusals share one limit, so the expected number of lines covers the two together.
             Dispatch(
                 TestSupport::WornItemPacket(i % 2 == 0 ? kMobile : kPlayerSerial, 0x1517, 0, 5, kMobile, 0));
         },
         {{"it is the wearer, holds it, or is the player", "items refused by their wearer"}},
         nullptr},
        {"the player and the bag itself as the bag's content, in turn",
         [](const fs::path&) { UpdateWorldObject(kBag, kBagGraphic, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0); },
         [](uint32_t i) {
             // Even messages put the player into the bag and odd ones the bag into itself; both
             // count under the same limit.
             Dispatch(TestSupport::ItemIntoContainerPacket(
                 {i % 2 == 0 ? kPlayerSerial : kBag, 0x0EED, 0, 1, 10, 10, kBag, 0}));
         },
         {{"it is the player, the container or holds it", "contents refused by their container"}},
         nullptr},
        {"unknown facets 7 and 8 in turn (0xBF 0x08)",
         nullptr,
         [](uint32_t i) { Dispatch(GeneralInfo(0x08, {static_cast<uint8_t>(7 + i % 2)})); },
         {{"Unknown facet", "unknown facets set"}},
         nullptr},
        {"help calls from unknown facets 9 and 10 in turn (0xC3)",
         nullptr,
         [](uint32_t i) {
             TestSupport::HelpCall call;
             call.facet = static_cast<uint16_t>(9 + i % 2);
             Dispatch(TestSupport::HelpCallPacket(call));
         },
         {{"Unknown facet", "unknown facets looked up"}},
         [] { ResetHelpQueue(); }},
        {"a web page that reads as an option (0xA5)",
         nullptr,
         [](uint32_t) {
             Dispatch(Close(TestSupport::Bytes{0xA5, 0, 0, '-', '-', 'x'}));
         },
         {{"web page refused", "web pages refused"}},
         nullptr},
        {"the feature mask where its file cannot be written (0xB9)",
         [](const fs::path& install) { fs::create_directories(install / kFeatureFlagsFileName); },
         [](uint32_t i) {
             // `arrange` puts a folder where the file belongs, so opening it for writing fails.
             // The mask differs in each message, as 0 to 200 fits in its last byte.
             Dispatch(TestSupport::Bytes{0xB9, 0, 0, 0, static_cast<uint8_t>(i)});
         },
         {{"The feature flags could not be written", "feature flag files not written"}},
         [] { FeatureFlagsInternal::ResetForTests(); }},
        {"server gumps whose HTML command lacks properties, a new id each",
         nullptr,
         [](uint32_t i) {
             TestSupport::ServerGumpFields gump;
             gump.serial = 0x00000ABD;
             // A new id makes each gump a further window, so the flood also reaches the limit on
             // open gumps. kMessages must exceed that limit by more than kLinesPerSecond, or the
             // second refusal would have nothing held back to count.
             gump.gumpId = 5000 + i;
             gump.layout = "{resizepic 0 0 9200 200 140}{xmfhtmltok 0 0 100 20}";
             Dispatch(TestSupport::CompressedServerGumpPacket(gump));
         },
         {{"xmfhtmltok  properties.size() < 8", "server gump commands with too few properties"},
          {"would be open server gump number", "server gumps refused for their number"}},
         nullptr},
        {"a death screen answering a server gump whose reply does not fit a packet (0xDD, 0x2C)",
         [](const fs::path&) { GetGumpBoundary().sendServerGumpReply.StandIn(SendServerGumpReply); },
         [](uint32_t i) {
             // The gump has to be open before the death screen arrives, since the death screen is
             // what makes the client answer it. The ids start at 6000, clear of the 5000 to 5200
             // used by the case before.
             Dispatch(GumpOfLongEntries(6000 + i));
             Dispatch(TestSupport::Bytes{0x2C, 1});
         },
         {{"is longer than a packet; not sent", "server gump replies too long to send"}},
         nullptr},
        {"art patches to a read-only art file from a direct server (0x42)",
         [](const fs::path&) {
             SetDirectServer(0x7F000001, 2593);
             // The row belongs to a table shared by the whole program, so `tidy` must make it
             // writable again.
             DataFilesInternal::Row(kArtRow).readOnly = true;
         },
         [](uint32_t i) {
             TestSupport::Bytes b{0x42, 0, 0};
             Put32(b, 0x4100 + i);
             Put32(b, 0);
             // This number equals the count of zero bytes appended below; change the two together.
             Put32(b, 8);
             b.insert(b.end(), 8, 0);
             Dispatch(Close(b));
         },
         {{"was dropped: the file is read-only", "patches to read-only data files"}},
         [] {
             DataFilesInternal::Row(kArtRow).readOnly = false;
             ClearDirectServer();
         }},
        {"settings files that do not inflate (0xD0)",
         nullptr,
         [](uint32_t i) {
             // The three bytes never went through Deflate. Slots 1 and 7 take turns but share one
             // limit.
             Dispatch(SettingsFilePacket(static_cast<uint8_t>(i % 2 == 0 ? 1 : 7), {1, 2, 3}));
         },
         {{"does not inflate", "settings files from the server that do not inflate"}},
         nullptr},
        {"a settings file where a folder stands (0xD0)",
         [](const fs::path& install) { fs::create_directories(install / "Desktop/common/skillgrp.mul"); },
         [](uint32_t) { Dispatch(SettingsFilePacket(7, TestSupport::Deflate(Text("groups")))); },
         {{"could not be written to", "settings files from the server not written"}},
         [] { fs::remove_all("Desktop/common/skillgrp.mul"); }},
        {"a settings file sent straight back that does not compress (0xD0)",
         [](const fs::path&) { CServerSettingsSync::SetCharacterFlag(1); },
         [](uint32_t) { Dispatch(SettingsFilePacket(1, TestSupport::Deflate(Noise(8192)))); },
         {{"bytes compressed; not sent to the server", "settings files too large to send compressed"}},
         [] { CServerSettingsSync::SetCharacterFlag(0); }},
        {"a damaged skill groups file (0xD0 slot 7)",
         nullptr,
         [](uint32_t) {
             // This data inflates properly, so it gets past the check that the earlier case fails
             // and is refused only when its content is read.
             Dispatch(SettingsFilePacket(7, TestSupport::Deflate({0xE8, 0x03, 0, 0})));
         },
         {{"The skill groups file Desktop/common/skillgrp.mul is damaged", "damaged skill groups files"}},
         nullptr},
        {"a macro file with two damages in turn (0xD0 slot 11)",
         nullptr,
         [](uint32_t i) {
             // The bad word stands on the first line for even messages and on the second for odd
             // ones, after an empty line. Both damages count under one limit.
             Dispatch(SettingsFilePacket(
                 11, TestSupport::Deflate(Text(i % 2 == 0 ? "nonsense\n" : "\nnonsense\n"))));
         },
         {{"The macro file", "damaged macro files"}},
         nullptr},
        {"a race change for a race past the table (0xBF 0x2A)",
         nullptr,
         [](uint32_t i) {
             Dispatch(GeneralInfo(0x2A, {static_cast<uint8_t>(i % 2), 9}));
         },
         {{"race change request with sex", "race change requests ignored"}},
         [] { CloseRaceChangeGump(); }},
        {"messenger notices longer than a journal line",
         nullptr,
         [](uint32_t i) {
             // The text is one or two units over the longest notice, the least that has to be cut.
             HandleMessengerMessage(TestSupport::MessengerMessageBytes(
                 u"/K " + std::u16string(kMessengerNoticeUnits + 1 + i % 2, u'n')));
         },
         {{"messenger notice of", "messenger notices cut"}},
         nullptr},
        {"GM chat requests while their box is open",
         [](const fs::path&) { WireMessenger(); },
         [](uint32_t i) {
             // The first request finds no box and opens it, so the refusals start with the second.
             // The number gives each request a different name.
             HandleMessengerMessage(TestSupport::MessengerMessageBytes(
                 u"/I " + TestSupport::AsciiUnits(std::to_string(i)) + u" Warden"));
         },
         {{"a GM chat request while its box is open", "GM chat requests while their box is open"}},
         [] { ResetMessengerProtocol(); }},
    };

    // Enough that the lines held back outnumber those written many times over; the settings files are
    // written to disk with each message, which makes more of them slow.
    constexpr uint32_t kMessages = 200;
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves past the second in which the last case ended, so this one starts with its full
        // share of lines.
        g_floodTick += 10000;
        if (c.arrange) c.arrange(install_->Folder());
        // Counts and repeats still pending from the last case are written out before the capture
        // starts; otherwise they would be taken for lines of this case.
        FlushLogLineLimits();
        LogInternal::EndRepeatRun();
        testing::internal::CaptureStderr();
        // A server that mixes its refusals defeats the log's folding of equal lines: each message here ends
        // the run of equal lines, as another refusal between them would.
        for (uint32_t i = 0; i < kMessages; ++i) {
            // The tick does not move inside this loop, so a refusal may write only kLinesPerSecond
            // lines here, and the rest are held back.
            c.send(i);
            LogInternal::EndRepeatRun();
        }
        // The next second: one more, after the count of those held back.
        g_floodTick += 1000;
        // The index carries on from the loop, so cases that need a new id or serial for each
        // message still get one.
        c.send(kMessages);
        // Ends the run before the capture is read, so that a pending line about repeats falls
        // inside it.
        LogInternal::EndRepeatRun();
        const std::string written = testing::internal::GetCapturedStderr();
        for (const Refusal& refusal : c.refusals) {
            SCOPED_TRACE(refusal.text);
            // The flood's share of lines plus the one from the next second: with a limit of 5 a
            // second, 6 lines.
            EXPECT_EQ(LinesWith(written, refusal.text), static_cast<int>(LogLineLimit::kLinesPerSecond) + 1)
                << written.substr(0, 3000);
            EXPECT_EQ(LinesWith(written, std::string(refusal.kind) + ": "), 1) << written.substr(0, 3000);
            // The refusal's first line says what was wrong; the count line comes after it and says what it
            // counts.
            const size_t count = written.find(std::string(refusal.kind) + ": ");
            // A missing refusal text fails here too, because npos is the largest value and cannot
            // be less than `count`.
            EXPECT_LT(written.find(refusal.text), count);
            // The test for npos is needed because substr throws when it starts past the end. A
            // count line without a newline is still taken whole, as substr shortens a length that
            // is too long.
            const std::string countLine =
                count != std::string::npos ? written.substr(count, written.find('\n', count) - count) : "";
            EXPECT_NE(countLine.find("more lines were left unwritten"), std::string::npos) << countLine;
        }
        // Each refusal's lines and its count line; a window drawn on the way may say once that a font is
        // missing.
        const auto lines = std::count(written.begin(), written.end(), '\n');
        // For each refusal the bound allows its share, the count line and the line of the next
        // second. With 5 a second and two refusals that is 2 * 7 + 1 = 15, so any line written
        // without a limit, once a message, breaks it.
        EXPECT_LE(lines, static_cast<long>(c.refusals.size() * (LogLineLimit::kLinesPerSecond + 2) + 1))
            << written.substr(0, 3000);
        // The checks above are EXPECTs, which carry on after a failure, so `tidy` still runs; an
        // ASSERT would leave the function and skip it.
        if (c.tidy) c.tidy();
        // Windows left open would count towards the number of open gumps in a later case.
        while (TopGumpList != nullptr)
            delete TopGumpList;
        packets_.packets.clear();
    }
}

}  // namespace
}  // namespace RefusalFloodTest
