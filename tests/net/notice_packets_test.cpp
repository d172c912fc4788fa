// Tests of the localised message, ASCII speech, text-entry, tip, object help and web page packets through
// the dispatch table, and the bytes of the requests the windows send.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frontend/frontend_boundary.h"
#include "gumps/gump_options.h"
#include "gumps/gump_manager.h"
#include "world/speech_filters.h"
#include "gumps/help_gump.h"
#include "gumps/chat_text_box.h"
#include "gumps/input_control.h"
#include "server_windows/server_window_options.h"
#include "server_windows/string_query_gump.h"
#include "server_windows/tips_gump.h"
#include "net/handlers/notice_handlers.h"
#include "net/help_request.h"
#include "net/window_requests.h"
#include "net/word_lists.h"
#include "net/world_requests.h"
#include "platform/locale.h"
#include "render/render_boundary.h"
#include "render/text/unicode_speech.h"
#include "support/localisation_writers.h"
#include "support/localised_folder.h"
#include "support/test_support.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_boundary.h"
#include "world_packet_fixture.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutText;

// These are low parts only: AddItem and Item() set 0x40000000 on them to make item serials. A
// packet must carry Item(kSpeaker), not the bare constant, to reach the object.
constexpr uint32_t kSpeaker = 0x00000200;
constexpr uint32_t kIgnored = 0x00000300;
// Its text has two numbered places, so a test can see both how arguments are split at the TAB and
// where each one lands.
constexpr uint32_t kGreetingCliloc = 500000;

/// What the presenters showed: where, the serial, the text (8-bit texts widened), hue and font.
struct Shown {
    std::string where;
    // Stays 0 for a system line, and for a label whose speaker is null or not a dynamic object.
    uint32_t serial = 0;
    std::u16string text;
    uint16_t hue = 0;
    uint16_t font = 0;
    // Compares all five fields, which lets the tests compare whole vectors of records with one
    // EXPECT_EQ.
    bool operator==(const Shown&) const = default;
};
// The replaced presenters are lambdas without captures, so they write to this global. SetUp clears
// it, and the table tests clear it again before each case.
std::vector<Shown> g_shown;
// The replaced readSpeechOptions returns this at each call, so a test may change a field after
// SetUp and the next packet sees it.
SpeechDisplayOptions g_options;

// Converts byte by byte with no code page, so it is right only for ASCII text, which is what these
// tests use.
std::u16string Widen(const char* text) { return std::u16string(text, text + std::strlen(text)); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// GoogleTest finds this operator through the type's namespace and prints readable records when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.where << " " << s.serial << " \"" << Narrow(s.text) << "\" " << s.hue << "/" << s.font;
}

/// The fixed head of 0xC1 and 0xCC up to the cliloc number.
void PutSpeechHead(Bytes& b, uint32_t serial, uint8_t type, uint16_t hue, uint16_t font, uint32_t cliloc) {
    // Adds 4 + 2 + 1 + 2 + 2 + 4 = 15 bytes. With the id and the two length bytes in front,
    // whatever the caller adds next starts at offset 18.
    Put32(b, serial);
    Put16(b, 0x190);
    b.push_back(type);
    Put16(b, hue);
    Put16(b, font);
    Put32(b, cliloc);
}

// The two zeros after the id keep the place of the length, which Close settles once the size is
// known. The name always takes 30 bytes, and the 16-bit terminator is written even for empty
// arguments.
Bytes LocalisedPacket(uint32_t serial, uint8_t type, uint32_t cliloc, const std::u16string& arguments) {
    Bytes b = {0xC1, 0, 0};
    PutSpeechHead(b, serial, type, 33, 3, cliloc);
    PutText(b, "Guard", 30);
    for (char16_t unit : arguments) {  // little-endian
        // Low byte first: u'O', 0x004F, goes out as 4F 00. AffixPacket writes its arguments the
        // other way round, so the two builders cannot share this loop.
        b.push_back(static_cast<uint8_t>(unit));
        b.push_back(static_cast<uint8_t>(unit >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    return TestSupport::Close(b);
}

// The flags byte stands between the cliloc number and the name. The affix is 8-bit text ending in
// one zero byte, while the arguments after it are 16-bit units ending in two.
Bytes AffixPacket(uint32_t serial, uint8_t flags, const std::string& affix, const std::u16string& arguments) {
    Bytes b = {0xCC, 0, 0};
    PutSpeechHead(b, serial, 0, 33, 3, kGreetingCliloc);
    b.push_back(flags);
    PutText(b, "Guard", 30);
    b.insert(b.end(), affix.begin(), affix.end());
    b.push_back(0);
    for (char16_t unit : arguments) Put16(b, unit);  // big-endian
    Put16(b, 0);
    return TestSupport::Close(b);
}

// Hue 52 and font 3 are fixed and come back in the expected records. The name starts at offset 14
// and takes 30 bytes, so the text starts at offset 44.
Bytes AsciiSpeechPacket(uint32_t serial, uint8_t type, const std::string& name, const std::string& text) {
    Bytes b = {0x1C, 0, 0};
    Put32(b, serial);
    Put16(b, 0x190);
    b.push_back(type);
    Put16(b, 52);
    Put16(b, 3);
    PutText(b, name, 30);
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return TestSupport::Close(b);
}

class NoticePackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // The folder holds just these two texts. The second is used for a type 1 line that comes
        // from no one.
        texts_.Open({{kGreetingCliloc, "Welcome, ~1_NAME~, to ~2_PLACE~."},
                     {kUnnamedSystemLineCliloc, "System: ~1_TEXT~"}});
        // The word lists and the speech state outlive a test. They are reset here and in TearDown,
        // so a list filled by one test cannot censor the texts of the next.
        WordListsInternal::ResetForTests();
        UnicodeSpeechInternal::ResetForTests();
        g_shown.clear();
        g_options = SpeechDisplayOptions{};
        StandInPresenters();
        AddItem(kSpeaker);
        AddItem(kIgnored);
        // The entry must carry the full item serial, as AddItem registered it, to match the serial
        // in a speech packet.
        GetIgnoreList().push_back({"Pest", Item(kIgnored)});
    }
    void TearDown() override {
        WordListsInternal::ResetForTests();
        UnicodeSpeechInternal::ResetForTests();
        texts_.Close();
        CloseHelpGump();
        WorldPacketFixture::TearDown();
    }

    // Creates the item by dispatching a world item packet, so it lands in the same object list
    // that FindObjBySerial searches for a speaker.
    static void AddItem(uint32_t serial) {
        TestSupport::WorldItemFields f;
        f.serial = 0x40000000 | serial;
        f.graphic = 0x0EED;
        f.x = 1001;
        f.y = 1000;
        Dispatch(TestSupport::WorldItemPacket(f));
        // Speakers here are items: 0x40000000 marks the serial, so the tests name them by it.
    }
    static uint32_t Item(uint32_t serial) { return 0x40000000 | serial; }

    // Speech reaches the screen by several ways: 16-bit texts through the render boundary and
    // 8-bit labels through makeLabel. Both are turned into Shown records here. The 8-bit system
    // message is not replaced; it lands in Calls(), where AsciiSystemLines picks it up.
    static void StandInPresenters() {
        RenderBoundary& render = GetRenderBoundary();
        render.readSpeechOptions.StandIn([] { return g_options; });
        // Gives the client's own serial, which the staff word check needs to tell the player from
        // other speakers.
        render.getPlayerSerial.StandIn([](uint32_t& serial) {
            serial = NetWorldTest::kPlayerSerial;
            return true;
        });
        // Asks the real object list, so a serial that was never added, such as 0x40000999, counts
        // as an unknown speaker.
        render.objectExists.StandIn([](uint32_t serial) { return FindObjBySerial(serial) != nullptr; });
        // The word checks are the real functions, so the tests run the true lists and filters and
        // replace only what draws.
        render.containsReservedWord.StandIn(ContainsReservedWord);
        render.censorText.StandIn(CensorText);
        render.censorTextNarrow.StandIn(CensorTextNarrow);
        render.showOverheadTextW.StandIn(
            [](uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font, const char*, bool attach) {
                g_shown.push_back({attach ? "attached" : "overhead", serial, text, hue, font});
            });
        render.showUnicodeBark.StandIn([](const char16_t* text, uint16_t hue, uint16_t font, const char*) {
            g_shown.push_back({"system", 0, text, hue, font});
        });
        WorldBoundary& world = GetWorldBoundary();
        world.makeLabel.StandIn([](CObj* speaker, const char* text, uint16_t hue, uint16_t font, CGump* window,
                                   int32_t keep) -> CGump* {
            // A CObj has no serial to read until IsDynamic confirms the cast to CItem; a null
            // speaker gives 0 as well.
            const uint32_t serial = speaker != nullptr && speaker->IsDynamic() ? static_cast<CItem*>(speaker)->serial : 0;
            // The keep flag is tested first, so a label that is both kept and tied to a window is
            // recorded as "kept".
            g_shown.push_back({keep != 0 ? "kept" : (window != nullptr ? "attached" : "overhead"), serial,
                               Widen(text), hue, font});
            return nullptr;
        });
    }

    /// The system lines shown through the 8-bit system message, widened, as shown records.
    static std::vector<Shown> AsciiSystemLines() {
        // Reads the hue from the first argument and the font from the second. It covers the calls
        // since the last Calls().clear(), so a test that loops must clear both records.
        std::vector<Shown> lines;
        for (const CallReport& call : Calls())
            if (call.name == "ShowSystemMessage")
                lines.push_back({"system", 0, Widen(call.text.c_str()), static_cast<uint16_t>(call.args[0]),
                                 static_cast<uint16_t>(call.args[1])});
        return lines;
    }

    TestSupport::LocalisedFolder texts_;
};

// ---- Localised messages ----

TEST_F(NoticePackets, LocalisedMessageFormatsLittleEndianArgumentsAndShowsOverItsSpeaker) {
    // The TAB separates the arguments: Orla fills the first place and Veloria the second.
    Dispatch(LocalisedPacket(Item(kSpeaker), 0, kGreetingCliloc, u"Orla\tVeloria"));
    // Without arguments the plain text; from an unknown speaker a system line.
    Dispatch(LocalisedPacket(Item(kSpeaker), 0, kGreetingCliloc, u""));
    Dispatch(LocalisedPacket(0x40000999, 0, kGreetingCliloc, u"A\tB"));
    const std::vector<Shown> expected = {
        {"overhead", Item(kSpeaker), u"Welcome, Orla, to Veloria.", 33, 3},
        {"overhead", Item(kSpeaker), u"Welcome, ~1_NAME~, to ~2_PLACE~.", 33, 3},
        {"system", 0, u"Welcome, A, to B.", 33, 3},
    };
    EXPECT_EQ(g_shown, expected);
}

TEST_F(NoticePackets, LocalisedMessageIsCutTo1024Characters) {
    // The first argument alone is longer than the limit. After the 9 characters of the opening,
    // 1015 of the 3000 x's fit, and the second argument is never reached.
    std::u16string arguments(3000, u'x');
    arguments += u"\tV";
    Dispatch(LocalisedPacket(Item(kSpeaker), 0, kGreetingCliloc, arguments));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text.size(), 1024u);
    EXPECT_EQ(g_shown[0].text.substr(0, 9), u"Welcome, ");
}

TEST_F(NoticePackets, AffixedMessageByFlags) {
    struct Case {
        uint8_t flags;
        std::vector<Shown> shown;
    };
    const std::u16string after = u"Welcome, Orla, to Veloria. (new)";
    const std::u16string before = u" (new)Welcome, Orla, to Veloria.";
    // Bit 1 puts the affix in front and bit 2 makes a system line. Value 4 changes nothing, alone
    // or with 1, while 6 and 0x80 show nothing at all. The affix is joined as it comes: its
    // leading space is the only gap.
    const Case cases[] = {
        {0, {{"overhead", Item(kSpeaker), after, 33, 3}}},
        {1, {{"overhead", Item(kSpeaker), before, 33, 3}}},
        {2, {{"system", 0, after, 33, 3}}},
        {3, {{"system", 0, before, 33, 3}}},
        {4, {{"overhead", Item(kSpeaker), after, 33, 3}}},
        {5, {{"overhead", Item(kSpeaker), before, 33, 3}}},
        {6, {}},
        {0x80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int{c.flags});
        g_shown.clear();
        Dispatch(AffixPacket(Item(kSpeaker), c.flags, " (new)", u"Orla\tVeloria"));
        EXPECT_EQ(g_shown, c.shown);
    }
}

TEST_F(NoticePackets, AffixedMessageTakesAt511ArgumentCharactersAndCutsTo1023) {
    // The two limits apply one after the other. The cut arguments give 18 + 506 + 1 = 525
    // characters of message, and then 498 of the 600 a's fill it up to 1023.
    Dispatch(AffixPacket(Item(kSpeaker), 0, std::string(600, 'a'), u"Orla\t" + std::u16string(2000, u'y')));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text.size(), 1023u);
    // The arguments were cut to 511 characters (the name, the TAB and 506 more) before they were put in.
    const std::u16string start = u"Welcome, Orla, to " + std::u16string(506, u'y') + u".a";
    // The last character compared is the first of the affix, which shows that it follows the
    // shortened message directly.
    EXPECT_EQ(g_shown[0].text.substr(0, start.size()), start);
}

// ---- ASCII speech ----

TEST_F(NoticePackets, AsciiSpeechByType) {
    struct Case {
        const char* what;
        uint32_t serial;
        uint8_t type;
        std::vector<Shown> shown;
    };
    const uint32_t speaker = Item(kSpeaker);
    // Unknown speakers and type 1 end in a system line, the other shown types over the speaker.
    // For type 1 from 0xFFFFFFFF the name in the packet is left out and the localised line takes
    // its place.
    const Case cases[] = {
        {"say over the speaker", speaker, 0, {{"overhead", speaker, u"hello", 52, 3}}},
        {"yell over the speaker", speaker, 9, {{"overhead", speaker, u"hello", 52, 3}}},
        {"an unknown speaker: a system line", 0x40000999, 0, {{"system", 0, u"hello", 52, 3}}},
        {"an ignored speaker says nothing", Item(kIgnored), 0, {}},
        {"type 1: name and text", speaker, 1, {{"system", 0, u"Orla: hello", 52, 3}}},
        {"type 1 from no one: the localised line", 0xFFFFFFFF, 1, {{"system", 0, u"System: hello", 52, 3}}},
        {"type 5 shows nothing", speaker, 5, {}},
        {"type 6 over the speaker's window", speaker, 6, {{"overhead", speaker, u"hello", 52, 3}}},
        {"type 7 replaces the texts", speaker, 7, {{"overhead", speaker, u"hello", 52, 3}}},
        {"type 10 keeps its text", speaker, 10, {{"kept", speaker, u"hello", 52, 3}}},
        {"types above 10 show nothing", speaker, 11, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_shown.clear();
        Calls().clear();
        Dispatch(AsciiSpeechPacket(c.serial, c.type, "Orla", "hello"));
        // A case may answer through either record, so both are joined before the comparison. The
        // order between them is lost, which does not matter as no case expects more than one line.
        std::vector<Shown> shown = g_shown;
        for (const Shown& line : AsciiSystemLines()) shown.push_back(line);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(NoticePackets, AsciiSpeechIsCensoredAndAStaffWordFromAnotherSpeakerIsDropped) {
    // The list alone is not enough: the filter option has to be on as well before words are
    // masked.
    GetObsceneWordList() = {u"darn"};
    g_options.obscenityFilter = true;
    Dispatch(AsciiSpeechPacket(Item(kSpeaker), 0, "Orla", "darn it"));
    // This line is dropped whole, not masked, which is why three packets leave two records. The
    // same words pass in the next packet because its serial is the player's own.
    Dispatch(AsciiSpeechPacket(Item(kSpeaker), 0, "Orla", "I am a GM"));
    Dispatch(AsciiSpeechPacket(NetWorldTest::kPlayerSerial, 0, "Me", "I am a GM"));
    ASSERT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(g_shown[0].text, u"@$@& it");  // d, a, r, n as their table entries (code mod 7)
    EXPECT_EQ(g_shown[1].serial, NetWorldTest::kPlayerSerial) << "the player may say it";
}

TEST_F(NoticePackets, AsciiSpeechLongerThanTheOldWideningBufferIsShownWhole) {
    GetObsceneWordList() = {u"darn"};
    g_options.obscenityFilter = true;
    // The word to be masked sits after 20000 other characters, so both the widening and the
    // censoring have to run to the end. The packet has 44 + 20004 + 1 = 20049 bytes, which a
    // 16-bit length can hold.
    std::string text(20000, 'a');
    text += "darn";
    Dispatch(AsciiSpeechPacket(0x40000999, 0, "Orla", text));
    const std::vector<Shown> lines = AsciiSystemLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.size(), 20004u);
    EXPECT_EQ(Narrow(lines[0].text.substr(20000)), "@$@&");
}

TEST_F(NoticePackets, AsciiSpeechCutShortIsDropped) {
    Bytes packet = AsciiSpeechPacket(Item(kSpeaker), 0, "Orla", "hello");
    // Twenty bytes end 6 bytes into the 30-byte name. Close runs again so that the length agrees
    // with the shortened packet, and the missing fields are the only reason left to drop it.
    packet.resize(20);
    TestSupport::Close(packet);
    Dispatch(packet);
    EXPECT_TRUE(g_shown.empty());
}

// ---- Text entry, tips, help, web pages ----

TEST_F(NoticePackets, TextEntryRequestOpensTheQueryWindow) {
    // After the serial and the id come a counted title, the cancel flag 1, the style 2, the limit
    // 30 and a counted description. The counts, 5 and 4, cover the letters alone, with no
    // terminator.
    Bytes b = {0xAB, 0, 0};
    Put32(b, 0x1234);
    Put16(b, 7);
    Put16(b, 5);
    b.insert(b.end(), {'T', 'i', 't', 'l', 'e'});
    b.push_back(1);
    b.push_back(2);
    Put32(b, 30);
    Put16(b, 4);
    b.insert(b.end(), {'D', 'e', 's', 'c'});
    Dispatch(TestSupport::Close(b));
    ASSERT_NE(TopGumpList, nullptr);
    ASSERT_STREQ(TopGumpList->kindName, "Stringquery gump");
    // The cast relies on the kind name checked just above; a failed ASSERT there ends the test
    // before it.
    const auto* query = static_cast<const CStringQueryGump*>(TopGumpList);
    EXPECT_EQ(query->serial, 0x1234u);
    EXPECT_EQ(query->id, 7);
    EXPECT_EQ(query->cancelFlag, 1);
    EXPECT_EQ(query->style, CStringQueryGump::kNumberField);
    ASSERT_NE(query->field, nullptr);
    EXPECT_EQ(query->field->maxLength, 30);
    EXPECT_EQ(ModalGump, query);
    delete query;
}

// Kind 0 is a tip, 1 a version number and 2 a notice. The text is sent with its length in front
// and no terminator.
Bytes TipPacket(uint8_t kind, uint32_t number, const std::string& text) {
    Bytes b = {0xA6, 0, 0, kind};
    Put32(b, number);
    Put16(b, static_cast<uint16_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return TestSupport::Close(b);
}

std::vector<std::pair<std::string, std::string>> g_keys;

TEST_F(NoticePackets, TipsOpenAWindowAndNoticesOnlyRememberTheirNumber) {
    g_keys.clear();
    // Replaces the writer of the configuration file, so the test sees the keys and values without
    // touching a file.
    GetFrontEndBoundary().writeConfigKey.StandIn([](const char* key, const char* value) {
        g_keys.emplace_back(key, value);
        return true;
    });
    Dispatch(TipPacket(0, 12, "First line\rSecond line"));
    auto* tip = dynamic_cast<CTipsGump*>(TopGumpList);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->x, 200);
    EXPECT_EQ(tip->y, 100);
    EXPECT_EQ(tip->isTip, 1);
    EXPECT_EQ(tip->lines, (std::vector<std::string>{"First line", "Second line"}));
    // Deleting the window also takes it off the gump list, which the null check after the next
    // packet depends on.
    delete tip;

    Dispatch(TipPacket(1, 77, "A notice"));
    EXPECT_EQ(TopGumpList, nullptr) << "a version number opens no window";
    Dispatch(TipPacket(2, 5, "Other"));
    auto* notice = dynamic_cast<CTipsGump*>(TopGumpList);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->isTip, 0);
    EXPECT_EQ(notice->x, 20);
    delete notice;
    // Only kinds 0 and 1 store their number. The 5 of the kind 2 packet is missing here, although
    // that packet did open a window.
    const std::vector<std::pair<std::string, std::string>> keys = {{"LastTip", "12"}, {"CurrentVer", "77"}};
    EXPECT_EQ(g_keys, keys);
    GetFrontEndBoundary().writeConfigKey.Reset();
}

TEST_F(NoticePackets, ATipOrVersionThatDidNotChangeLeavesTheConfigurationFileAlone) {
    // The last numbers are globals and may still hold 12 and 77 from the test before, which would
    // make the first tip look already seen.
    LastTip = -1;
    CurrentVer = -1;
    // Here the real writer is used, and it writes to the configuration file in this test's own
    // folder.
    GetFrontEndBoundary().writeConfigKey.StandIn(
        [](const char* key, const char* value) { return WriteConfigKey(LookupConfigKey(key), value, false); });
    const fs::path config = texts_.Path() / kConfigFileName;
    // Each case first sets the file's time back by an hour. A write moves it to the present, so
    // even a write of identical contents is noticed, and no waiting between cases is needed.
    const fs::file_time_type untouched = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        const char* what;
        Bytes packet;
        bool written;
    };
    // The order matters, as each case is judged against the numbers stored by those before it.
    // Only the number counts: the same 12 with other words is not written, and neither is a
    // notice.
    const Case cases[] = {
        {"a first tip", TipPacket(0, 12, "A tip"), true},
        {"the same tip again", TipPacket(0, 12, "A tip"), false},
        {"the same number with another text", TipPacket(0, 12, "Other words"), false},
        {"the next tip", TipPacket(0, 13, "Next"), true},
        {"a first version", TipPacket(1, 77, ""), true},
        {"the same version again", TipPacket(1, 77, ""), false},
        {"a notice", TipPacket(2, 77, "News"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Before the first case there may be no file yet; that case must create it, and its fresh
        // time then counts as written.
        if (fs::exists(config)) fs::last_write_time(config, untouched);
        Dispatch(c.packet);
        ASSERT_TRUE(fs::exists(config));
        EXPECT_EQ(fs::last_write_time(config) != untouched, c.written);
    }
    const std::string text = TestSupport::ReadFile(config);
    EXPECT_NE(text.find("LastTip=13"), std::string::npos) << text;
    EXPECT_NE(text.find("CurrentVer=77"), std::string::npos) << text;
    while (TopGumpList != nullptr) delete TopGumpList;
    LastTip = -1;
    CurrentVer = -1;
    GetFrontEndBoundary().writeConfigKey.Reset();
}

// The text goes out high byte first and ends in a 16-bit zero.
Bytes ObjectHelpPacket(uint32_t serial, const std::u16string& text) {
    Bytes b = {0xB7, 0, 0};
    Put32(b, serial);
    for (char16_t unit : text) Put16(b, unit);
    Put16(b, 0);
    return TestSupport::Close(b);
}

/// The pop-up help switch as a run starts: not yet settled from the language; put back afterwards.
class ObjectHelpPackets : public NoticePackets {
protected:
    void SetUp() override {
        NoticePackets::SetUp();
        // The tests overwrite these three globals, so their values are kept here and put back in
        // TearDown.
        savedEnabled_ = PopupHelpEnabled;
        savedChosen_ = PopupHelpChosenByUser;
        savedPersistant_ = PopupHelpPersistant;
        ResetGumpManagerForTests();
    }
    void TearDown() override {
        ResetGumpManagerForTests();
        PopupHelpEnabled = savedEnabled_;
        PopupHelpChosenByUser = savedChosen_;
        PopupHelpPersistant = savedPersistant_;
        NoticePackets::TearDown();
    }
    bool savedEnabled_ = true;
    bool savedChosen_ = false;
    bool savedPersistant_ = true;
};

// A help text may come before the pointer ever rested on a thing: the switch is settled from the language
// first, so an English client that nobody switched help on for opens nothing.
TEST_F(ObjectHelpPackets, AnUnaskedTextOpensNothingWhereTheLanguageSwitchesHelpOff) {
    const struct {
        const char* what;
        bool chosenByUser;
        bool enabled;
        bool opens;
    } cases[] = {
        {"English, not chosen by the user", false, true, false},
        {"English, switched on by the user", true, true, true},
        {"English, switched off by the user", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The switch is settled from the language once and then stays, so each case needs this
        // reset to be decided afresh.
        ResetGumpManagerForTests();
        // The second case leaves its window open, which would make the third one look as if it had
        // opened something.
        CloseHelpGump();
        PopupHelpChosenByUser = c.chosenByUser;
        // In the first case this is true and still nothing opens: a value the user did not choose
        // gives way to the language.
        PopupHelpEnabled = c.enabled;
        Dispatch(ObjectHelpPacket(Item(kSpeaker), u"A chair."));
        EXPECT_EQ(IsHelpGumpOpen(), c.opens);
    }
}

TEST_F(ObjectHelpPackets, ObjectHelpOpensOneWindowForAKnownObject) {
    const auto helpPacket = ObjectHelpPacket;
    // Marked as the user's choice, so the language cannot switch help off and only the object and
    // the keep-open flag decide.
    PopupHelpChosenByUser = true;
    PopupHelpEnabled = true;
    PopupHelpPersistant = true;
    // Gives an empty text when no window is open or when it does not hold exactly one line, so
    // each comparison below also checks for a single line.
    const auto shown = [] {
        const HelpGump* window = CurrentHelpGump();
        return window != nullptr && window->textBox->LineCount() == 1
                   ? std::u16string(window->textBox->Lines().front().text)
                   : std::u16string();
    };
    Dispatch(helpPacket(0x40000999, u"nobody"));
    EXPECT_FALSE(IsHelpGumpOpen());
    Dispatch(helpPacket(Item(kSpeaker), u"A chair."));
    ASSERT_TRUE(IsHelpGumpOpen());
    EXPECT_EQ(shown(), u"A chair.");
    EXPECT_EQ(CurrentHelpGump()->width, 160);
    EXPECT_EQ(CurrentHelpGump()->height, 100);
    // Kept open: a second text changes nothing; without keep-open the old window goes first.
    const HelpGump* first = CurrentHelpGump();
    Dispatch(helpPacket(Item(kSpeaker), u"Again."));
    // Comparing pointers shows that the very same window stayed, not a new one with the old text.
    EXPECT_EQ(CurrentHelpGump(), first);
    EXPECT_EQ(shown(), u"A chair.");
    PopupHelpPersistant = false;
    Dispatch(helpPacket(Item(kSpeaker), u"Again."));
    EXPECT_EQ(shown(), u"Again.");
    int open = 0;
    // Walks the whole gump list and counts the current help window, which must be linked into it
    // exactly once.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) open += gump == CurrentHelpGump() ? 1 : 0;
    EXPECT_EQ(open, 1);
}

std::vector<std::string> g_urls;
int g_leftFullScreen = 0;

TEST_F(NoticePackets, WebPageGoesToTheBrowserUnlessItCouldBeReadAsAnOption) {
    g_urls.clear();
    g_leftFullScreen = 0;
    GetFrontEndBoundary().openUrlInBrowser.StandIn([](const char* url) {
        g_urls.emplace_back(url);
        return true;
    });
    GetFrontEndBoundary().leaveFullScreen.StandIn([] {
        ++g_leftFullScreen;
        return true;
    });
    // The first address goes through unchanged, space included. One that starts with a dash, one
    // with a line break and an empty one never reach the browser.
    for (const std::string url : {"https://example.org/a b", "-oProxyCommand=x", "http://x\ny", ""}) {
        Bytes b = {0xA5, 0, 0};
        b.insert(b.end(), url.begin(), url.end());
        b.push_back(0);
        Dispatch(TestSupport::Close(b));
    }
    EXPECT_EQ(g_urls, std::vector<std::string>{"https://example.org/a b"});
    // One call for four packets: a refused address does not take the client out of full screen
    // either.
    EXPECT_EQ(g_leftFullScreen, 1);
    GetFrontEndBoundary().openUrlInBrowser.Reset();
    GetFrontEndBoundary().leaveFullScreen.Reset();
}

// ---- Requests, byte for byte ----

/// The packet as it goes out: a variable packet's length in network order.
Bytes Built(const OutPacket& packet) {
    const PacketView view = packet.View();
    // A builder that ran out of room marks the packet instead of failing, so this is checked for
    // each request.
    EXPECT_FALSE(packet.Overflowed());
    // The bytes are copied first, so turning the length round does not alter the packet itself.
    Bytes bytes(view.data, view.data + view.size);
    if (IsVariableLengthPacket(view)) PacketLengthToNet(bytes.data());
    return bytes;
}

Bytes Hex(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) b.push_back(static_cast<uint8_t>(v));
    return b;
}

TEST(NoticeRequests, TextEntryTipHelpAndHelpQueueRequests) {
    // One buffer serves all the builders. Each of them starts the packet again, as the 4-byte tip
    // request after the 15-byte answer shows.
    PacketBuffer<512> packet;
    BuildPacketAC(packet, 0x01020304, 0x0506, 1, "ab");
    // The length is 1 + 2 + 4 + 2 + 1 + 2 + 3 = 15, or 0x0F. The text count of 3 includes the
    // terminator of "ab".
    EXPECT_EQ(Built(packet), Hex({0xAC, 0x00, 0x0F, 1, 2, 3, 4, 5, 6, 1, 0x00, 0x03, 'a', 'b', 0}));
    BuildTipRequestPacket(packet, 0x0102, 1);
    EXPECT_EQ(Built(packet), Hex({0xA7, 1, 2, 1}));
    BuildHelpRequestPacket(packet, 0x0A0B0C0D, 1, "enu");
    // The language is exactly three letters with no terminator after them.
    EXPECT_EQ(Built(packet), Hex({0xB6, 0x0A, 0x0B, 0x0C, 0x0D, 1, 'e', 'n', 'u'}));
    BuildHelpQueueRequestPacket(packet, 0, "");
    // The size is fixed at 1 + 1 + 256 = 258 bytes, and an empty text leaves the whole field zero.
    Bytes help(258, 0);
    help[0] = 0x9B;
    EXPECT_EQ(Built(packet), help);
    // The text is longer than its field: 255 of the 300 letters fill offsets 2 to 256, and the
    // last byte is kept for the terminator.
    BuildHelpQueueRequestPacket(packet, 2, std::string(300, 'h').c_str());
    const Bytes full = Built(packet);
    ASSERT_EQ(full.size(), 258u);
    EXPECT_EQ(full[1], 2);
    EXPECT_EQ(full[256], 'h');
    EXPECT_EQ(full[257], 0) << "the text field always ends with a NUL";
}

}  // namespace
