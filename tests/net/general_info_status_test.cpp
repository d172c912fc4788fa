// Tests of the general-information notices (0xBF), the party notices, the status packet (0x11), the skill,
// hit, paperdoll, death and group packets, the cast and ability requests and the client's 0xBF requests,
// through the dispatch table with a world in place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <array>
#include <chrono>

#include "assets/legacy/difference_lists.h"
#include "audio/music_control.h"
#include "audio/music_manager.h"
#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "frontend/race_change_gump.h"
#include "general_info_status_harness.h"
#include "game_windows/game_window_options.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/skill_gump.h"
#include "game_windows/damage_numbers.h"
#include "game_windows/health_bar_slots.h"
#include "game_windows/party_gump.h"
#include "game_windows/status_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "gumps/context_help_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "house/custom_house_state.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/general_info_requests.h"
#include "net/handlers/general_info_handlers.h"
#include "net/handlers/handler_boundary.h"
#include "net/login_flow.h"
#include "net/messenger_link.h"
#include "render/frame_drawing.h"
#include "render/render_boundary.h"
#include "support/messenger_wire.h"
#include "support/status_packet_bytes.h"
#include "support/test_support.h"
#include "world/character_records.h"
#include "world/design_cache.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/spell_tables.h"
#include "world/skill_names.h"
#include "world/spellbook.h"
#include "world/weapon_abilities.h"
#include "world/world_boundary.h"
#include "world_fuzz_harness.h"
#include "world_packet_fixture.h"

namespace {

using NetWorldTest::kPlayerSerial;
using TestSupport::Bytes;
using TestSupport::GeneralInfoPacket;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::StatusFields;
using TestSupport::StatusPacket;

constexpr uint32_t kOrla = 0x00000200;
constexpr uint32_t kBram = 0x00000300;
// Item serials in these tests have bit 0x40000000 set and mobile serials do not. The paperdoll
// test turns one into the other by changing the top byte.
constexpr uint32_t kBook = 0x40000010;

// The text and the hue of one bark share an index in these two lists; SetUp empties both.
std::vector<std::u16string> g_barks;
std::vector<uint16_t> g_barkHues;

// Stands in for the drawing of overhead text and keeps what the party tests compare. The other two
// arguments are dropped.
void RecordBark(const char16_t* text, uint16_t hue, uint16_t, const char*) {
    g_barks.emplace_back(text);
    g_barkHues.push_back(hue);
}

Bytes U32s(std::initializer_list<uint32_t> values) {
    Bytes b;
    for (uint32_t v : values)
        Put32(b, v);
    return b;
}

// Adds two mobiles, a messenger link and recorded icon redraws to the world of the base fixture.
// Much of what the handlers write is global, so SetUp puts it into a known state and TearDown
// undoes what would reach the next test.
class GeneralInfoStatus : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        g_barks.clear();
        g_barkHues.clear();
        GetRenderBoundary().showUnicodeBark.StandIn(RecordBark);
        // A fixed hue lets the message test tell that the bark took its colour from here. The plus
        // sign turns the lambda into a plain function pointer.
        GetHandlerBoundary().partyMessageHue.StandIn(+[]() -> uint16_t { return 0x22; });
        // The icon windows' redraws, recorded by name.
        GetWorldBoundary().redrawSpellIconGumps.StandIn(
            +[](int32_t spell) { ReportCall("RedrawSpellIconGumps", {spell}); });
        GetWorldBoundary().updateAbilityIconGumps.StandIn(
            +[](int32_t kind, int32_t ability, int32_t art, uint32_t cliloc, uint16_t hue) {
                ReportCall("UpdateAbilityIconGumps", {kind, ability, art, cliloc, hue});
            });
        ClearPartyTable();
        // The state of a player in no party, who may lead one. The tests of party removal expect
        // this value to return.
        PartyCanLead = 1;
        PartyInvitePending = 0;
        ClearSkillTable();
        ResetWeaponAbilities();
        ClearSpellToggleStates();
        SpellTable();
        // Turns on the lines that report a changed statistic; the test of those lines switches it
        // off for one packet.
        StatReport = true;
        SetCharacterListFlags(0);
        // The mobiles come in through a real 0x78 packet, after the base fixture has set up the
        // world they are added to.
        AddMobile(kOrla);
        AddMobile(kBram);
        // An unconnected link keeps the messenger commands.
        CreateMessengerConnection();
    }
    void TearDown() override {
        DeleteMessengerConnection();
        // Works only because a gump takes itself out of the list when it is deleted; the loop ends
        // when the head is null.
        while (TopGumpList != nullptr)
            delete TopGumpList;
        // Some tests make a local record current. If an assertion ends such a test early, the
        // pointer would otherwise outlive the record.
        SetCurrentRecord(nullptr);
        SetCharacterListFlags(0);
        GetDesignCache().clear();
        StatReport = false;
        WorldPacketFixture::TearDown();
    }
    static void AddMobile(uint32_t serial) {
        TestSupport::MobileFields m;
        m.serial = serial;
        m.x = 1001;
        m.y = 1000;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
        // An ASSERT leaves only this function. SetUp goes on after a failure here, and the tests
        // would then meet a null mobile.
        ASSERT_NE(FindObjBySerial(serial), nullptr);
    }
    // The cast is not checked, so the serial must belong to a mobile that is in the world.
    static CMobile* Mobile(uint32_t serial) { return static_cast<CMobile*>(FindObjBySerial(serial)); }
    // Returns copies, oldest first. Packets sent after the call do not appear in a result already
    // taken.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> sent;
        for (const auto& p : packets_.packets)
            sent.emplace_back(p.begin(), p.end());
        return sent;
    }
    int CountSent(uint8_t id) {
        int n = 0;
        for (const auto& p : packets_.packets)
            n += !p.empty() && p[0] == id ? 1 : 0;
        return n;
    }
};

// ---- 0xBF notices ----

TEST_F(GeneralInfoStatus, FastWalkKeysGoToThePlayerOrToASecondaryConnectionsRecord) {
    // Notice 1 fills the whole store of five keys, so the last value ends up at index 4.
    Dispatch(GeneralInfoPacket(1, U32s({11, 12, 13, 14, 15})));
    EXPECT_EQ(g_player->fastWalkKeys[4], 15U);
    std::memset(g_player->fastWalkKeys, 0, sizeof(g_player->fastWalkKeys));
    // A zero marks a free slot. With slot 0 taken, the single key of notice 2 goes into the first
    // free one, index 1.
    g_player->fastWalkKeys[0] = 7;
    Dispatch(GeneralInfoPacket(2, U32s({99})));
    EXPECT_EQ(g_player->fastWalkKeys[1], 99U);
    for (uint32_t& key : g_player->fastWalkKeys)
        key = 1;
    Dispatch(GeneralInfoPacket(2, U32s({55})));  // a full store changes nothing
    for (uint32_t key : g_player->fastWalkKeys)
        EXPECT_EQ(key, 1U);

    // This socket is not the main connection. While its record is current, the key list and the
    // facet of notice 8 go to the record, and the single key of notice 2 goes nowhere.
    C2DClientSock secondary;
    CConnectionRecord record;
    record.socket = &secondary;
    SetCurrentRecord(&record);
    Dispatch(GeneralInfoPacket(1, U32s({21, 22, 23, 24, 25})));
    Dispatch(GeneralInfoPacket(2, U32s({77})));  // main connection only
    Dispatch(GeneralInfoPacket(8, {3}));
    // The record is a local variable, so it must stop being current before the test returns.
    SetCurrentRecord(nullptr);
    EXPECT_EQ(record.fastWalkKeys[0], 21U);
    EXPECT_EQ(record.fastWalkKeys[4], 25U);
    // Still the 1 from the loop above: the list meant for the other connection did not reach the
    // player.
    EXPECT_EQ(g_player->fastWalkKeys[0], 1U);
    EXPECT_EQ(record.facet, 3);
}

TEST_F(GeneralInfoStatus, MapPatchCountsAreBoundedByTheFacetsAndThePacket) {
    // This form carries the statics counts of facets 0 and 1 first and their map counts after
    // them: 1, 2 and then 3, 4. Statics of facet 1 is therefore 2 and map of facet 0 is 3.
    Dispatch(GeneralInfoPacket(0x11, U32s({1, 2, 3, 4})));
    EXPECT_EQ(GetStaticsDiffCount(1), 2);
    EXPECT_EQ(GetMapDiffCount(0), 3);
    // A count far larger than the pairs that follow: the pairs present are taken, the seventh dropped.
    Bytes body = U32s({100000});
    // Here the counts come in pairs, statics and then map, one pair to a facet. Facet 5 gets 15
    // and 25, and the pair for facet 6 has no place to go.
    for (uint32_t facet = 0; facet < 7; ++facet) {
        Put32(body, 10 + facet);
        Put32(body, 20 + facet);
    }
    Dispatch(GeneralInfoPacket(0x18, body));
    EXPECT_EQ(GetStaticsDiffCount(0), 10);
    EXPECT_EQ(GetMapDiffCount(5), 25);
    // The counts are global and would otherwise stay for the tests that follow.
    ClearStaticsDiffCounts();
    ClearMapDiffCounts();
}

TEST_F(GeneralInfoStatus, RepeatedMapPatchesReadTheListsOnlyWhenACountChanges) {
    // A data folder that holds facet 0's map list and none of the other eleven, unchanged for an hour.
    TestSupport::TempDir data;
    // The list file, rewritten in place (the folder's entries stay as they are).
    auto writeList = [&data](std::initializer_list<uint32_t> blocks) {
        std::ofstream file(data.Path() / "mapdifl0.mul", std::ios::binary | std::ios::trunc);
        for (uint32_t block : blocks) {
            // Each block number takes four bytes, lowest byte first: 70 becomes 46 00 00 00. A
            // block's place in the file is the index that FindMapDiff returns.
            for (int shift = 0; shift < 32; shift += 8) file.put(static_cast<char>(block >> shift));
        }
    };
    writeList({70, 71, 72});
    // Has to come after the first write, because creating the file changes the folder's own time.
    std::filesystem::last_write_time(data.Path(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const std::filesystem::path savedDir = std::filesystem::current_path();
    std::filesystem::current_path(data.Path());
    // Shut down after each change of the working directory, here and at the end, so that files are
    // looked up afresh in the folder now in use.
    FileManager::shutdown();
    ClearStaticsDiffCounts();
    ClearMapDiffCounts();
    // One facet with no statics and the given map count. The same packet goes out a hundred times,
    // so work repeated per packet would show up as a hundred listings and not one.
    auto patches = [](uint32_t mapCount) {
        Bytes body = U32s({1});
        Put32(body, 0);
        Put32(body, mapCount);
        const Bytes packet = GeneralInfoPacket(0x18, body);
        for (int i = 0; i < 100; ++i) Dispatch(packet);
    };

    uint64_t before = PathResolver::FolderListingsMade();
    patches(2);
    EXPECT_EQ(PathResolver::FolderListingsMade() - before, 1u) << "the missing lists cost one listing";
    // The file holds 70, 71, 72 and the count is 2, so only the first two blocks are taken: 71 is
    // at index 1 and 72 is not found.
    EXPECT_EQ(FindMapDiff(71, 0), 1);
    EXPECT_EQ(FindMapDiff(72, 0), -1) << "past the count";
    // Unchanged counts read nothing: a list file changed since is not seen until a count changes.
    writeList({80, 81, 82});
    before = PathResolver::FolderListingsMade();
    // The file now holds 80, 81, 82 but the count is still 2, so the answers must go on coming
    // from the blocks read before.
    patches(2);
    EXPECT_EQ(FindMapDiff(71, 0), 1) << "the lists were read again for unchanged counts";
    EXPECT_EQ(PathResolver::FolderListingsMade() - before, 0u);
    // A count of 3 differs from the last one, so the file is read again. Block 82 is then at index
    // 2, and 71 is gone.
    patches(3);
    EXPECT_EQ(FindMapDiff(82, 0), 2) << "a changed count reads the lists again";
    EXPECT_EQ(FindMapDiff(71, 0), -1);
    EXPECT_EQ(PathResolver::FolderListingsMade() - before, 0u) << "the folder's listing still holds";

    ClearStaticsDiffCounts();
    ClearMapDiffCounts();
    // Reloaded with the counts at zero, so that no block of the temporary folder stays in the
    // lists.
    ReloadMapDiffs();
    // The working directory moves away before the temporary folder is removed, since some systems
    // refuse to delete a current directory.
    std::filesystem::current_path(savedDir);
    FileManager::shutdown();
}

TEST_F(GeneralInfoStatus, MailNoticeIsSentAsAMessengerMail) {
    // The sender's name in the mail, Bob of Veloria, is put together from these two globals and
    // not from the packet.
    g_loginChoices.characterName = "Bob";
    g_loginChoices.shardName = "Veloria";
    Bytes body;
    // Four text fields of fixed width, 32 + 32 + 32 + 128 bytes. The first is used in both address
    // lines: as it is in To, and with kMessengerMailDomain added in From.
    TestSupport::PutText(body, "ann@here", 32);
    TestSupport::PutText(body, "Ann", 32);
    TestSupport::PutText(body, "Hello", 32);
    TestSupport::PutText(body, "Body text", 128);
    Dispatch(GeneralInfoPacket(3, body));
    EXPECT_EQ(TestSupport::QueuedMessengerCommands(),
              (std::vector<std::string>{std::string("7 To: <ann@here> \"Ann\" (dummy)\r\nFrom: <ann@here@") +
                                        kMessengerMailDomain +
                                        "> \"Bob of Veloria\"\r\nSubject: Hello\r\n\r\nBody text"}));
    // The login choices are global, so the test's names are taken out again.
    g_loginChoices = LoginChoices();
}

TEST_F(GeneralInfoStatus, CloseGumpsOfAKindByOwnerThenAll) {
    // Two of the three windows belong to Orla, so closing by owner has to take more than the first
    // match.
    for (uint32_t serial : {kOrla, kBram, kOrla})
        CGump::Attach(CreateStatusGump(FindObjBySerial(serial)), nullptr);
    auto count = [] {
        int n = 0;
        for (CGump* g = TopGumpList; g != nullptr; g = g->next)
            n += g->IsStatusGump() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(count(), 3);
    // The first value is the kind of window and the second its owner, where 0 means whichever
    // owner. Kind 12 matches nothing here, so the three status windows stay.
    Dispatch(GeneralInfoPacket(0x16, U32s({12, 0})));  // containers: none open
    EXPECT_EQ(count(), 3);
    Dispatch(GeneralInfoPacket(0x16, U32s({2, kOrla})));
    // Both of Orla's windows went and Bram's is left for the last request, which names no owner.
    EXPECT_EQ(count(), 1);
    Dispatch(GeneralInfoPacket(0x16, U32s({2, 0})));
    EXPECT_EQ(count(), 0);
}

TEST_F(GeneralInfoStatus, ExtendedStatusByVersion) {
    auto* bar = static_cast<CStatusGump*>(CreateStatusGump(FindObjBySerial(kOrla)));
    CGump::Attach(bar, nullptr);
    auto locks = [bar] { return std::vector<int32_t>(std::begin(bar->lockStates), std::end(bar->lockStates)); };
    // Version 1 is the version byte, the serial and a byte that tells whether the mobile is dead.
    Bytes v1 = {1};
    Put32(v1, kOrla);
    v1.push_back(1);
    Dispatch(GeneralInfoPacket(0x19, v1));
    EXPECT_EQ(Mobile(kOrla)->dead, 1);
    EXPECT_EQ(locks(), (std::vector<int32_t>{0, 0, 0})) << "version 1 carries no locks";

    Bytes v2 = {2};
    Put32(v2, kOrla);
    v2.push_back(0);
    // Two bits for each lock: 0x24 is 10 01 00 in binary, which gives strength 2, dexterity 1 and
    // intelligence 0.
    v2.push_back(0x24);
    Dispatch(GeneralInfoPacket(0x19, v2));
    EXPECT_EQ(Mobile(kOrla)->dead, 0);
    EXPECT_EQ(locks(), (std::vector<int32_t>{2, 1, 0})) << "strength locked, dexterity down";

    // 0x1B is 01 10 11. Strength 1 and dexterity 2 would be valid by themselves, but the 3 makes
    // the handler turn down the lock byte as a whole.
    v2.back() = 0x1B;  // an intelligence lock of 3: no lock changes
    Dispatch(GeneralInfoPacket(0x19, v2));
    EXPECT_EQ(locks(), (std::vector<int32_t>{2, 1, 0}));

    // After the dead byte and the lock byte, version 5 adds one more byte and then the pose: the
    // action, 12, and its parameter, 3.
    Bytes v5 = {5};
    Put32(v5, kOrla);
    v5.push_back(0);
    v5.push_back(0);
    v5.push_back(1);
    Put16(v5, 12);
    Put16(v5, 3);
    Dispatch(GeneralInfoPacket(0x19, v5));
    EXPECT_EQ(Mobile(kOrla)->serverPoseAction, 12);
    EXPECT_EQ(Mobile(kOrla)->serverPoseParameter, 3);
}

TEST_F(GeneralInfoStatus, HouseRevisionRequestsTheDesignUnlessTheCacheHasIt) {
    constexpr uint32_t kHouse = 0x40000500;
    TestSupport::WorldItemFields house;
    house.serial = kHouse;
    house.graphic = 0x0064;
    house.x = 1003;
    house.y = 1000;
    // The house must be in the world before the notice, since the cached design is built onto this
    // object.
    Dispatch(TestSupport::WorldItemPacket(house));
    ASSERT_NE(FindObjBySerial(kHouse), nullptr);
    CachedDesign design;
    design.serial = kHouse;
    design.revision = 7;
    design.x = 1003;
    design.y = 1000;
    design.entries = {DesignEntry{0x0064, 0, 0, 0, 0}, DesignEntry{0x0007, 0, 1, 0, 0}};
    AddCachedDesign(design, true);
    // Drops whatever the set-up has sent, so that the counts below cover design requests only.
    packets_.packets.clear();

    // The cached revision: the design is applied and nothing is asked.
    Dispatch(GeneralInfoPacket(0x1D, U32s({kHouse, 7})));
    EXPECT_TRUE(packets_.packets.empty());
    EXPECT_NE(FindObjBySerial(kHouse)->multiComponents, nullptr) << "the cached design was built";
    // A newer revision: the stale design goes and the new one is asked for.
    Dispatch(GeneralInfoPacket(0x1D, U32s({kHouse, 8})));
    // The stale design is dropped as soon as the newer revision is announced, without waiting for
    // the answer.
    EXPECT_EQ(FindCachedDesign(kHouse), nullptr);
    ASSERT_EQ(packets_.packets.size(), 1U);
    // A house the cache does not hold.
    Dispatch(GeneralInfoPacket(0x1D, U32s({0x40000600, 1})));
    ASSERT_EQ(packets_.packets.size(), 2U);
    // The length 9 is made up of the id, two length bytes, the two-byte sub-command 0x1E and the
    // four-byte serial.
    EXPECT_EQ(Sent()[0], (Bytes{0xBF, 0x00, 0x09, 0x00, 0x1E, 0x40, 0x00, 0x05, 0x00}));
    EXPECT_EQ(Sent()[1], (Bytes{0xBF, 0x00, 0x09, 0x00, 0x1E, 0x40, 0x00, 0x06, 0x00}));
}

TEST_F(GeneralInfoStatus, SmallNoticesReachTheirOwners) {
    Bytes custom = U32s({0x40000500});
    custom.push_back(1);
    Put16(custom, 0x0064);
    Put16(custom, 0xFFFE);
    Put16(custom, 3);
    custom.push_back(7);
    // A design change for a house the world does not hold changes nothing (the house designer's own
    // tests give it a house).
    Dispatch(GeneralInfoPacket(0x20, custom));
    EXPECT_EQ(GetCustomHouseState().componentCount, 0);
    // Frees the state that the check above looked at, so that it does not carry over to another
    // test.
    FreeCustomHouseState();

    // Notice 0x21 has no body. That it arrives is enough to disarm the ability.
    armedAbility = 4;
    Dispatch(GeneralInfoPacket(0x21, {}));
    EXPECT_EQ(armedAbility, 0);

    // The amount is the last byte, which is why the same body can be sent again with 17 written
    // over the 0.
    Bytes damage = {1};
    Put32(damage, kOrla);
    damage.push_back(0);
    Dispatch(GeneralInfoPacket(0x22, damage));
    EXPECT_TRUE(DamageNumbersList.empty()) << "a hit of 0 shows nothing";
    damage.back() = 17;
    Dispatch(GeneralInfoPacket(0x22, damage));
    ASSERT_FALSE(DamageNumbersList.empty());
    EXPECT_EQ(DamageNumbersList.front()->serial, kOrla);
    EXPECT_EQ(DamageNumbersList.front()->text, "17");

    // The spell is 0x02C1, which is 2 * 256 + 193 = 705. The state byte of 5 is kept as 1.
    Dispatch(GeneralInfoPacket(0x25, {0x02, 0xC1, 0x05}));
    EXPECT_EQ(GetSpellToggleState(705), 1);
    EXPECT_EQ(CountCalls("RedrawSpellIconGumps"), 1);

    Dispatch(GeneralInfoPacket(0x26, {2}));
    EXPECT_EQ(g_player->movementMode, 2);

    // Nothing is compared right after this notice. What covers it is the last line of the test,
    // which wants no packet sent.
    Dispatch(GeneralInfoPacket(0x27, {0, 0, 0, 1, 'a', 0, 5, 0, 0, 0, 1}));

    Dispatch(GeneralInfoPacket(0x2A, {1, 0x02}));
    ASSERT_NE(GetRaceChangeGump(), nullptr);
    EXPECT_EQ(GetRaceChangeGump()->sex, 1);
    EXPECT_EQ(GetRaceChangeGump()->race, 2);
    // Read as a signed byte, 0x80 is -128. The window opened by the notice before it is closed and
    // no new one appears.
    Dispatch(GeneralInfoPacket(0x2A, {1, 0x80}));
    EXPECT_EQ(GetRaceChangeGump(), nullptr) << "a negative race closes the window and opens none";

    // The two bytes 02 00 make 0x0200, Orla's serial in short form. The 9 is stored as her pose
    // action.
    Dispatch(GeneralInfoPacket(0x2B, {0x02, 0x00, 9, 4}));  // a 16-bit serial
    EXPECT_EQ(Mobile(kOrla)->serverPoseAction, 9);

    ContextHelpHighlight = true;
    Dispatch(GeneralInfoPacket(0x17, {2, 0}));
    EXPECT_FALSE(ContextHelpHighlight) << "the context help's command 2 clears the highlight";

    // Notices earlier in the test have recorded calls of their own, so the ignored ones are
    // measured against this count and not against zero.
    const size_t before = Calls().size();
    for (uint16_t ignored : {5, 7, 9, 15, 28, 30, 40, 41, 44, 0xFFFF})
        Dispatch(GeneralInfoPacket(ignored, U32s({1, 2, 3})));
    EXPECT_EQ(Calls().size(), before);
    EXPECT_TRUE(packets_.packets.empty());
}

// ---- Spellbooks, casting and abilities ----

TEST_F(GeneralInfoStatus, SpellbookContentsAndCastRequestsInBothForms) {
    TestSupport::WorldItemFields book;
    book.serial = kBook;
    book.graphic = 3834;
    book.x = 1000;
    book.y = 1001;
    Dispatch(TestSupport::WorldItemPacket(book));
    Bytes contents;
    Put16(contents, 1);
    Put32(contents, kBook);
    Put16(contents, 0);
    // The number of the first spell in the book; each set bit of the eight bytes below stands for
    // one spell counted from it.
    Put16(contents, 101);
    for (uint8_t byte : {0, 0, 1, 0, 0, 0, 0, 0})
        contents.push_back(byte);
    Dispatch(GeneralInfoPacket(0x1B, contents));
    CObj* object = FindObjBySerial(kBook);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsSpellbook());
    // The one set bit is the lowest bit of the third byte, bit 16, so the spell is 101 + 16 = 117.
    EXPECT_EQ(static_cast<CSpellbook*>(object)->spells, (std::vector<uint32_t>{117}));

    // With this flag casts go out as the binary notice 0x1C, with or without a book. With the flag
    // cleared the same casts go out as text commands.
    SetCharacterListFlags(0x20);
    CastSpell(5, kBook, true);
    CastSpell(5, 0, false);
    SetCharacterListFlags(0);
    CastSpell(5, kBook, false);
    CastSpell(5, 0, false);
    RequestOpenSpellbook(5);
    RequestOpenSpellbook(9);
    const std::vector<Bytes> sent = Sent();
    // Six calls but five packets: one of the two requests to open a spellbook sends nothing.
    ASSERT_EQ(sent.size(), 5U);
    // With a book the cast carries the value 1, the book's serial and spell 5. Without one it
    // carries the value 2 and the spell, which makes it four bytes shorter.
    EXPECT_EQ(sent[0], (Bytes{0xBF, 0x00, 0x0D, 0x00, 0x1C, 0x00, 0x01, 0x40, 0x00, 0x00, 0x10, 0x00, 0x05}));
    EXPECT_EQ(sent[1], (Bytes{0xBF, 0x00, 0x09, 0x00, 0x1C, 0x00, 0x02, 0x00, 0x05}));
    // The first three bytes, id and length, are skipped. The literal is split after its escape
    // because a hex escape would swallow the digit 5 that follows. The serial 0x40000010 is
    // written in decimal, 1073741840.
    EXPECT_EQ(std::string(sent[2].begin() + 3, sent[2].end()), std::string("\x27"
                                                                           "5 1073741840",
                                                                           13) +
                                                                   '\0');
    EXPECT_EQ(std::string(sent[3].begin() + 3, sent[3].end()), std::string("\x56"
                                                                           "5") +
                                                                   '\0');
    EXPECT_EQ(std::string(sent[4].begin() + 3, sent[4].end()), std::string("\x43"
                                                                           "4") +
                                                                   '\0');
    EXPECT_EQ(lastCastSpell, 5);
}

TEST_F(GeneralInfoStatus, AbilitiesFollowTheWeaponAndPressingTwiceDisarms) {
    // With nothing in hand the graphic is 0, and there are still abilities to use, the primary
    // being 5.
    UpdateWeaponAbilities();
    EXPECT_EQ(currentWeaponGraphic, 0);
    EXPECT_EQ(GetPrimaryAbility(), 5);
    Dispatch(TestSupport::WornItemPacket(0x40000700, 0x1B76, 0, 2, kPlayerSerial, 0));  // a shield, layer 2
    UpdateWeaponAbilities();
    EXPECT_EQ(currentWeaponGraphic, 0x1B76);
    EXPECT_EQ(GetSecondaryAbility(), 11);
    // Both hand layers are filled now. The item in layer 1 decides, although the shield is still
    // worn.
    Dispatch(TestSupport::WornItemPacket(0x40000701, 0x0F5E, 0, 1, kPlayerSerial, 0));
    UpdateWeaponAbilities();
    EXPECT_EQ(currentWeaponGraphic, 0x0F5E);
    EXPECT_EQ(GetPrimaryAbility(), 4);
    EXPECT_EQ(GetSecondaryAbility(), 1);

    SelectAbility(4);
    // The loop has no early exit, so it ends with the latest update for kind 1; later ones for
    // another kind do not hide it.
    const CallReport* icon = nullptr;
    for (const CallReport& call : Calls())
        if (call.name == "UpdateAbilityIconGumps" && call.args[0] == 1) icon = &call;
    ASSERT_NE(icon, nullptr);
    // The last value is the hue: 33 while the ability is armed. The second press below sends 0 in
    // its place.
    EXPECT_EQ(icon->args, (std::vector<int64_t>{1, 4, 20995, 1028841, 33}));
    SelectAbility(4);
    EXPECT_EQ(armedAbility, 0);
    EXPECT_EQ(LastCall("UpdateAbilityIconGumps")->args[4], 0);
    SelectAbility(0);  // outside 1-31: nothing
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2U);
    // The ability number takes bytes 10 to 13 of these 15, so byte 13 is 4 when arming. In the
    // second packet it is 0, which disarms.
    EXPECT_EQ(sent[0], (Bytes{0xD7, 0x00, 0x0F, 0x00, 0x00, 0x0A, 0xBC, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00,
                              0x04, 0x0A}));
    EXPECT_EQ(sent[1][13], 0x00);
}

// ---- Party ----

Bytes MemberList(std::initializer_list<uint32_t> serials) {
    // Action 1 of the party notice: a one-byte count followed by the serials, the leader first.
    Bytes b = {1, static_cast<uint8_t>(serials.size())};
    for (uint32_t s : serials)
        Put32(b, s);
    return b;
}

TEST_F(GeneralInfoStatus, MemberListDecidesWhoLeadsAndAsksForEachStatus) {
    Dispatch(GeneralInfoPacket(6, MemberList({kPlayerSerial, kBram})));
    // The player is first in the list and so leads. In the next list Bram comes first, and the
    // value drops to 0.
    EXPECT_EQ(PartyCanLead, 1);
    EXPECT_EQ(PartyMemberCount(), 2);
    const std::vector<Bytes> sent = Sent();
    // One status request for each member; the second ends in Bram's serial, 0x00000300.
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1], (Bytes{0x34, 0xED, 0xED, 0xED, 0xED, 0x04, 0x00, 0x00, 0x03, 0x00}));

    Dispatch(GeneralInfoPacket(6, MemberList({kBram, kPlayerSerial, 0x999})));
    EXPECT_EQ(PartyCanLead, 0);
    // Serial 0x999 is not in the world, so there is no name to take and the table shows a
    // placeholder.
    EXPECT_STREQ(PartyMembers[2].name, "<Not Online>");

    // Twelve members: ten are kept, the other serials are read.
    Dispatch(GeneralInfoPacket(6, MemberList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})));
    EXPECT_EQ(PartyMemberCount(), 10);
    EXPECT_EQ(PartyMembers[9].serial, 10U);
    EXPECT_FALSE(PartyHasMember(11));

    // The player removed: the party is over.
    Dispatch(GeneralInfoPacket(6, MemberList({kBram, kPlayerSerial})));
    // Action 2 gives the number of members that remain, then the one removed, then those who
    // remain. Here the player goes and Bram is left.
    Bytes removal = {2, 1};
    Put32(removal, kPlayerSerial);
    Put32(removal, kBram);
    Dispatch(GeneralInfoPacket(6, removal));
    EXPECT_EQ(PartyMemberCount(), 0);
    EXPECT_EQ(PartyCanLead, 1);

    // Another member removed: the rest is the new table.
    Dispatch(GeneralInfoPacket(6, MemberList({kPlayerSerial, kBram, kOrla})));
    // List 1 of the target system is the party category. Both members are put in by hand, to see
    // that just the removed one is taken out.
    GetTargetSystemState().lists[1] = {{kBram, 1}, {kOrla, 2}};
    removal = {2, 2};
    Put32(removal, kBram);
    Put32(removal, kPlayerSerial);
    Put32(removal, kOrla);
    Dispatch(GeneralInfoPacket(6, removal));
    // The removed member was not the leader, so the party goes on with the two serials that were
    // listed, and the player still leads.
    EXPECT_EQ(PartyMemberCount(), 2);
    EXPECT_FALSE(PartyHasMember(kBram));
    EXPECT_EQ(PartyCanLead, 1);
    ASSERT_EQ(GetTargetSystemState().lists[1].size(), 1U) << "the party category loses the removed member";
    EXPECT_EQ(GetTargetSystemState().lists[1][0].serial, kOrla);
    ClearTargetLists();
}

// The leader leaving ends the party for the player too, who stays: the table empties, the player may lead
// again, and the bars of the leader and the other members leave the party slots.
TEST_F(GeneralInfoStatus, LeaderRemovedEndsThePartyForThePlayer) {
    // The bars are open before the list arrives, so it is the list that has to move them into the
    // party slots.
    for (uint32_t serial : {kBram, kOrla})
        CGump::Attach(CreateStatusGump(FindObjBySerial(serial)), nullptr);
    Dispatch(GeneralInfoPacket(6, MemberList({kBram, kPlayerSerial, kOrla})));
    ASSERT_EQ(PartyCanLead, 0);
    for (uint32_t serial : {kBram, kOrla}) {
        // The party slots run from kPartySlotFirst up to, but not including, kOtherSlotFirst.
        ASSERT_GE(FindHealthBarSlot(serial), kPartySlotFirst);
        ASSERT_LT(FindHealthBarSlot(serial), kOtherSlotFirst);
    }
    // Opened while the player is an ordinary member, so the leader's controls can appear later
    // only if the window is brought up to date.
    OpenPartyManifest();
    ASSERT_NE(g_partyGump, nullptr);
    ASSERT_EQ(g_partyGump->inviteButton, nullptr) << "a member's manifest has no leader's controls";

    // The notice still lists two members who remain. The party ends anyway, because the one
    // removed, Bram, was first in the list and so the leader.
    Bytes removal = {2, 2};
    Put32(removal, kBram);
    Put32(removal, kPlayerSerial);
    Put32(removal, kOrla);
    Dispatch(GeneralInfoPacket(6, removal));
    EXPECT_EQ(PartyMemberCount(), 0);
    EXPECT_EQ(PartyCanLead, 1);
    // The global is read again, since bringing the window up to date may have replaced the object.
    ASSERT_NE(g_partyGump, nullptr);
    EXPECT_NE(g_partyGump->inviteButton, nullptr) << "the manifest shows the leader's controls again";
    for (uint32_t serial : {kBram, kOrla}) {
        SCOPED_TRACE(serial);
        EXPECT_TRUE(IsStatusGumpOpen(serial));
        EXPECT_GE(FindHealthBarSlot(serial), kOtherSlotFirst) << "the bar left the party slots";
    }
}

TEST_F(GeneralInfoStatus, MessagesAndInvitations) {
    Dispatch(GeneralInfoPacket(6, MemberList({kOrla, kPlayerSerial})));
    // Gives Orla a name in the party table, which the bark below needs for its prefix. Fields left
    // out here keep the defaults of StatusFields.
    Dispatch(StatusPacket({.serial = kOrla, .name = "Orla", .hits = 5, .maxHits = 9}));
    EXPECT_STREQ(PartyMembers[0].name, "Orla");
    // Action 4 is a message from a member: the sender's serial, then 16-bit characters up to a
    // zero.
    Bytes message = {4};
    Put32(message, kOrla);
    for (char16_t unit : std::u16string(u"Hi"))
        Put16(message, unit);
    Put16(message, 0);
    Dispatch(GeneralInfoPacket(6, message));
    // Action 3 from a serial that is in neither the party nor the world, with a text far longer
    // than a bark may be.
    Bytes stranger = {3};
    Put32(stranger, 0x777);
    for (int i = 0; i < 3000; ++i)
        Put16(stranger, 'x');
    Put16(stranger, 0);
    Dispatch(GeneralInfoPacket(6, stranger));
    ASSERT_EQ(g_barks.size(), 2U);
    EXPECT_EQ(g_barks[0], u"[Orla]: Hi");
    EXPECT_EQ(g_barkHues[0], 0x22);
    // The 3000 characters are cut, and the bark as a whole comes to 2048.
    EXPECT_EQ(g_barks[1].size(), 2048U);

    Bytes invite = {7};
    Put32(invite, kOrla);
    Dispatch(GeneralInfoPacket(6, invite));
    EXPECT_EQ(PartyInvitePending, 1);
    EXPECT_EQ(PartyInviter, kOrla);
}

TEST_F(GeneralInfoStatus, RequestBytes) {
    C2DClientSock main;
    SetMainConnection(&main);
    // Set after the change of main connection, here and again below, so that packets go to the
    // recording target and not to the unconnected socket.
    SetMainPacketTarget(&packets_);
    SendQuestArrowClick(1);
    SendFirstCombatSpecial();
    SendSecondCombatSpecial();
    SendStatusBarClosed(kOrla);
    SetMainConnection(nullptr);
    // This call and the next must leave nothing behind. The seven packets at the end are the four
    // above and the three built below.
    SendQuestArrowClick(0);  // no main connection: not built
    SendStatusBarClosed(kOrla);
    SetMainPacketTarget(&packets_);
    PacketBuffer<64> lock;
    BuildSkillLockPacket(lock, 25, 2);
    SendPacket(lock);
    PacketBuffer<8> death;
    BuildPacket2C(death, 2);
    SendPacket(death);
    PacketBuffer<128> escalation;
    BuildEscalationRequestPacket(escalation, "x", "Bo", u"A", u"");
    SendPacket(escalation);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 7U);
    EXPECT_EQ(sent[0], (Bytes{0xBF, 0x00, 0x06, 0x00, 0x07, 0x01}));
    EXPECT_EQ(sent[1], (Bytes{0xBF, 0x00, 0x05, 0x00, 0x09}));
    EXPECT_EQ(sent[2], (Bytes{0xBF, 0x00, 0x05, 0x00, 0x0A}));
    // The serial 0x200 follows the two-byte sub-command 0x0C, so the packet is 1 + 2 + 2 + 4 = 9
    // bytes long.
    EXPECT_EQ(sent[3], (Bytes{0xBF, 0x00, 0x09, 0x00, 0x0C, 0x00, 0x00, 0x02, 0x00}));
    // Skill 25 is 0x0019 and the lock is the last byte, in a packet of 6 bytes.
    EXPECT_EQ(sent[4], (Bytes{0x3A, 0x00, 0x06, 0x00, 0x19, 0x02}));
    EXPECT_EQ(sent[5], (Bytes{0x2C, 0x02}));
    // The name is counted without a terminator: 2 for Bo. The two 16-bit texts are counted in
    // bytes with theirs: 4 for A and 2 for the empty one. Their characters have the low byte
    // first, unlike the lengths, and the total is 0x14 = 20.
    EXPECT_EQ(sent[6], (Bytes{0x12, 0x00, 0x14, 0xF7, 'x',  0,    0x00, 0x02, 'B',  'o',
                              0x00, 0x04, 'A',  0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00}));
}

// ---- The status packet ----

TEST_F(GeneralInfoStatus, StatusRecordByVersionAndReader) {
    struct Case {
        uint8_t version;
        bool player;
        // The size of the whole packet, which grows as later versions add fields.
        size_t length;
        uint16_t maxWeight;
        uint16_t statCap;
        uint8_t maxFollowers;
    };
    // Each version reads more and leaves the rest at a default. The cap of 300 counts from version
    // 2, the 6 followers from version 3 and the weight of 500 from version 5. Before that the
    // record shows 225, 5 and 390, and version 0 has neither weight nor cap.
    const Case cases[] = {{0, true, 43, 0, 0, 5},       {1, false, 66, 390, 225, 5},
                          {2, true, 68, 390, 300, 5},   {3, true, 70, 390, 300, 6},
                          {4, false, 118, 390, 300, 6}, {5, true, 121, 500, 300, 6}};
    for (uint32_t serial : {kPlayerSerial, kOrla})
        CGump::Attach(CreateStatusGump(FindObjBySerial(serial)), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.version});
        const uint32_t serial = c.player ? kPlayerSerial : kOrla;
        CMobile* mobile = Mobile(serial);
        // A value the packet does not hold. If 77 is still there afterwards, the handler left the
        // mobile's hits alone, as it must for version 0.
        mobile->hits = 77;
        const Bytes packet = StatusPacket({.serial = serial,
                                           .name = "A name longer than twenty-nine chars",
                                           .hits = 40,
                                           .maxHits = 50,
                                           .renamable = 1,
                                           .version = c.version,
                                           .strength = 100,
                                           .stamina = 3,
                                           .maxStamina = 4,
                                           .mana = 5,
                                           .maxMana = 6,
                                           .maxWeight = 500,
                                           .race = 2,
                                           .statCap = 300,
                                           .followers = 1,
                                           .maxFollowers = 6,
                                           .tithing = 1234});
        // Checks the packet builder first, so that a wrong size is not mistaken for a failure of
        // the handler.
        ASSERT_EQ(packet.size(), c.length);
        Dispatch(packet);
        // 29 characters are kept, which with a terminator makes 30.
        EXPECT_STREQ(LastStatus.name, "A name longer than twenty-nin");
        EXPECT_EQ(LastStatus.maxWeight, c.maxWeight);
        EXPECT_EQ(LastStatus.statCap, c.statCap);
        EXPECT_EQ(LastStatus.maxFollowers, c.maxFollowers);
        EXPECT_EQ(LastStatus.tithingPoints, c.version >= 4 ? 1234U : 0U);
        EXPECT_EQ(LastStatus.extended15, c.version >= 4 ? 115 : 0);
        EXPECT_EQ(LastStatus.extended7698[0], c.version >= 4 ? 107 : 0);
        EXPECT_EQ(mobile->renamable, 1);
        EXPECT_EQ(mobile->hits, c.version == 0 ? 77 : 40);
        EXPECT_EQ(mobile->maxMana, c.version == 0 ? 0 : 6);
        // The race comes only with version 5, and that row is the last, so no earlier race can be
        // left over on the player.
        EXPECT_EQ(mobile->race, c.version >= 5 ? 2 : 0);
        // The mobile's status bar copies the record and, renamable, gets its name field.
        const CStatusGump* bar = FindStatusGumpBySerial(serial);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->record.maxWeight, c.maxWeight);
        EXPECT_EQ(bar->record.statCap, c.statCap);
        EXPECT_NE(bar->nameEntry, nullptr);
        // Each mobile is used by several rows. Without this, the next one would pass on the value
        // left by the last.
        mobile->maxMana = 0;
    }
    EXPECT_EQ(g_player->tithingPoints, 1234U);  // from the version 5 record
    EXPECT_EQ(g_playerRace, 2);

    // Cut short: nothing changes.
    Bytes cut = StatusPacket({.serial = kOrla, .name = "Cut", .version = 5});
    // One byte is taken off and the packet closed again, so its length field agrees with its size.
    // The shortage is left for the handler to find while reading.
    cut.resize(cut.size() - 1);
    TestSupport::Close(cut);
    Dispatch(cut);
    EXPECT_STRNE(LastStatus.name, "Cut");
}

TEST_F(GeneralInfoStatus, StatisticChangeLinesForThePlayerOnly) {
    // Dexterity is the same in each packet, so it must not cause a line.
    auto status = [](uint32_t serial, uint16_t strength, uint16_t intelligence) {
        Dispatch(StatusPacket({.serial = serial,
                               .name = "",
                               .version = 3,
                               .strength = strength,
                               .dexterity = 20,
                               .intelligence = intelligence}));
    };
    status(kPlayerSerial, 50, 30);  // the first after world entry: no line
    status(kPlayerSerial, 45, 31);
    // Orla's much lower values must neither print a line nor become the values that the player's
    // next packet is compared with.
    status(kOrla, 10, 10);
    StatReport = false;
    status(kPlayerSerial, 60, 31);
    StatReport = true;
    // Strength went from 45 to 60 with the report off. The new value was still kept, so this line
    // speaks of a change by 1 and not by 16.
    status(kPlayerSerial, 61, 31);
    const std::vector<std::string> lines = SystemLines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "Your strength has changed by -5.  It is now 45.");
    EXPECT_EQ(lines[1], "Your intelligence has changed by 1.  It is now 31.");
    EXPECT_EQ(lines[2], "Your strength has changed by 1.  It is now 61.");
    EXPECT_EQ(LastCall("ShowSystemMessage")->args, (std::vector<int64_t>{368, 3}));
}

// ---- Hits, skills, paperdoll, death and group ----

TEST_F(GeneralInfoStatus, HitManaAndStaminaPairs) {
    // The target markers of Orla take her hits; Bram's plate is left alone.
    ShowTargetHealthBar(kOrla);
    ShowSplat(kOrla);
    OpenCombatantGump(FindObjBySerial(kBram));
    ASSERT_NE(GetSplat(), nullptr);
    // Orla's status bar shows what her mobile holds.
    auto* bar = static_cast<CStatusGump*>(CreateStatusGump(FindObjBySerial(kOrla)));
    CGump::Attach(bar, nullptr);
    Bytes attributes = {0x2D};
    Put32(attributes, kOrla);
    // The first of the six values is the maximum of the hits and the last the current stamina, so
    // in each pair the maximum comes first.
    for (uint16_t v : {10, 9, 8, 7, 6, 5})
        Put16(attributes, v);
    Dispatch(attributes);
    EXPECT_EQ(Mobile(kOrla)->maxHits, 10);
    EXPECT_EQ(Mobile(kOrla)->stamina, 5);
    EXPECT_EQ(bar->record.maxHits, 10);
    EXPECT_EQ(bar->record.stamina, 5);
    Bytes hits = {0xA1};
    Put32(hits, kOrla);
    // The maximum comes first again: 30, and then the current 20. The mobile, the target bar, the
    // splat and the open status bar all have to follow.
    Put16(hits, 30);
    Put16(hits, 20);
    Dispatch(hits);
    EXPECT_EQ(Mobile(kOrla)->hits, 20);
    ASSERT_NE(GetTargetHealthBar(), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->hits, 20);
    EXPECT_EQ(GetTargetHealthBar()->maxHits, 30);
    ASSERT_NE(GetSplat(), nullptr);
    EXPECT_EQ(GetSplat()->frame->hits, 20);
    EXPECT_EQ(GetSplat()->frame->maxHits, 30);
    ASSERT_NE(FindTargetGumpBySerial(kBram), nullptr);
    EXPECT_EQ(FindTargetGumpBySerial(kBram)->hits, 1) << "another serial's plate keeps its hits";
    EXPECT_EQ(bar->record.hits, 20);
    EXPECT_EQ(bar->record.maxHits, 30);
    // The full status names the bar; a status of a serial that is not in the world closes no plate.
    Dispatch(StatusPacket({.serial = kOrla, .name = "Orla", .hits = 7, .maxHits = 9}));
    EXPECT_EQ(GetTargetHealthBar()->name, "Orla");
    EXPECT_EQ(GetTargetHealthBar()->hits, 7);
    // No mobile has this serial. The markers must keep what they show, and Orla's bar must not
    // take the stranger's name.
    Dispatch(StatusPacket({.serial = 0x777, .name = "Stray", .hits = 1, .maxHits = 2}));
    EXPECT_NE(FindTargetGumpBySerial(kBram), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->name, "Orla");
    // The three packets share one layout, so the same bytes serve for mana and, further down, for
    // stamina once the id is changed.
    hits[0] = 0xA2;
    Dispatch(hits);
    EXPECT_EQ(Mobile(kOrla)->mana, 20);
    hits[0] = 0xA3;
    Put32(hits, 0);  // one byte too many is not a fixed 0xA3; rebuild
    // Cuts the added bytes off again: 1 + 4 + 2 + 2 = 9 is the packet's size.
    hits.resize(9);
    Dispatch(hits);
    EXPECT_EQ(Mobile(kOrla)->maxStamina, 30);
    const size_t before = Calls().size();
    Bytes unknown = {0xA2};
    Put32(unknown, 0x4444);
    Put16(unknown, 1);
    Put16(unknown, 1);
    Dispatch(unknown);
    // For a serial that is not in the world the handler stops before it reports a call.
    EXPECT_EQ(Calls().size(), before);
}

Bytes SkillList(uint8_t type, std::initializer_list<std::array<uint16_t, 4>> entries, bool withCap,
                bool ended) {
    Bytes b = {0x3A, 0, 0, type};
    // An entry is the skill's number, two 16-bit values and a lock byte. The cap follows only in
    // the lists that carry one.
    for (const auto& e : entries) {
        Put16(b, e[0]);
        Put16(b, e[1]);
        Put16(b, e[2]);
        b.push_back(static_cast<uint8_t>(e[3]));
        if (withCap) Put16(b, 1200);
    }
    // A skill number of 0 ends the list, which works because the lists count skills from 1.
    if (ended) Put16(b, 0);
    return TestSupport::Close(b);
}

TEST_F(GeneralInfoStatus, SkillListsSinglesAndNames) {
    // Numbers count from 1, so skill 1 is stored at index 0 and skill 58 at 57, the last place.
    // Number 59 is outside the table. As this list carries no caps, the cap reads 1000.
    Dispatch(SkillList(0, {{1, 500, 450, 1}, {58, 7, 7, 0}, {59, 9, 9, 0}}, false, true));
    EXPECT_EQ(g_skills[0].value, 500);
    EXPECT_EQ(g_skills[0].cap, 1000);
    EXPECT_EQ(g_skills[57].value, 7);
    Dispatch(SkillList(1, {{1, 999, 999, 2}}, true, true));
    EXPECT_EQ(g_skills[0].value, 500);  // type 1 never changes the table
    ASSERT_NE(g_lockStateSkillGump, nullptr);  // a read-only window of its own values
    EXPECT_EQ(g_lockStateSkillGump->readOnly, 1);
    EXPECT_EQ(g_lockStateSkillGump->ownValue[0], 999);
    EXPECT_EQ(g_lockStateSkillGump->ownLock[0], 2);
    // Type 2 replaces the table as a whole: skill 1 is not in the list, so its value falls from
    // 500 to 0.
    Dispatch(SkillList(2, {{2, 30, 30, 0}}, true, true));
    EXPECT_EQ(g_skills[0].value, 0);
    EXPECT_EQ(g_skills[1].cap, 1200);
    Dispatch(SkillList(0, {}, false, true));  // ends at its first entry: cleared
    EXPECT_EQ(g_skills[1].value, 0);

    // The single update counts from 0, unlike the lists: number 57 is index 57.
    Bytes single = {0x3A, 0, 0, 0xDF};
    for (uint16_t v : {57, 321, 300})
        Put16(single, v);
    single.push_back(1);
    Put16(single, 800);
    Dispatch(TestSupport::Close(single));
    EXPECT_EQ(g_skills[57].value, 321);
    EXPECT_EQ(g_skills[57].cap, 800);
    single[4] = 0;
    single[5] = 58;  // outside the table: ignored
    Dispatch(single);
    EXPECT_EQ(g_skills[57].value, 321);

    // Sixty names of 100 letters, more and longer than the table takes. It keeps 58 of them and
    // cuts each stored text to 79 characters.
    Bytes names = {0x3A, 0, 0, 0xFE};
    Put16(names, 60);
    for (int i = 0; i < 60; ++i) {
        // Each entry is one byte ahead of a length byte, which in turn comes before the letters.
        names.push_back(1);
        names.push_back(100);
        for (int j = 0; j < 100; ++j)
            names.push_back(static_cast<uint8_t>('a' + i % 26));
    }
    Dispatch(TestSupport::Close(names));
    EXPECT_EQ(SkillNameTable.count, 58);
    EXPECT_EQ(std::strlen(SkillNameTable.names[57]), 79U);
}

TEST_F(GeneralInfoStatus, PaperdollDeathAndGroupNotices) {
    Bytes paperdoll = {0x88};
    Put32(paperdoll, kOrla);
    TestSupport::PutText(paperdoll, "Orla the Trader", 60);
    // 3 sets the bits 0x01 and 0x02; the second is the one that allows lifting.
    paperdoll.push_back(3);
    Dispatch(paperdoll);
    CPaperdollGump* doll = FindPaperdollGump(kOrla);
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->title, "Orla the Trader");
    EXPECT_EQ(doll->liftAllowed, 1) << "flag bit 0x02";
    Dispatch(paperdoll);
    EXPECT_EQ(FindPaperdollGump(kOrla), doll) << "a second message raises the open one";
    int dolls = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) dolls += gump->IsPaperdollGump() ? 1 : 0;
    EXPECT_EQ(dolls, 1);
    // Changes the top byte of the serial, so that 0x00000200 becomes the item serial 0x40000200.
    paperdoll[1] = 0x40;  // an item: nothing
    Dispatch(paperdoll);
    EXPECT_EQ(FindPaperdollGump(0x40000000U | (kOrla & 0xFFFFFF)), nullptr);
    delete doll;

    // The death tune, forced past a piece that has just started.
    struct AnyTrack : DigitalMusic {
        // Accepts whichever track it is given. The assignment is also the result, so the call
        // reports success and IsPlaying agrees with it.
        bool StartTrack(int32_t) override { return playing = true; }
        void StopAll() override { playing = false; }
        bool IsPlaying() override { return playing; }
        void SetVolume(int32_t) override {}
        bool playing = false;
    } music;
    MusicControlTesting::Install(&music, nullptr);
    // Another piece must be playing already, or the death tune would have nothing to push aside.
    ASSERT_EQ(PlayMusic(3, 1, 0), 1);
    // The value 1 starts no effect. The 0 after it starts both the fade and track 42.
    Dispatch({0x2C, 1});
    EXPECT_FALSE(IsScreenEffectActive());
    Dispatch({0x2C, 0});
    EXPECT_TRUE(IsScreenEffectActive()) << "the death fade";
    EXPECT_EQ(GetMusicState().currentTrack, 42);
    // The music object is local, so it is taken out of the music control while it still exists.
    MusicControlTesting::Uninstall();
    while (IsScreenEffectActive()) ScreenEffectStep();

    auto notice = [](uint32_t leader, uint32_t member) {
        Bytes b = {0x39};
        Put32(b, leader);
        Put32(b, member);
        Dispatch(b);
    };
    notice(0, 0);
    notice(0, 1);
    notice(kPlayerSerial, kOrla);
    notice(kPlayerSerial, 0x5555);  // not in the world: nothing
    // Neither of these two is the player, so there is no text. The five notices together leave
    // three.
    notice(kOrla, kBram);
    std::vector<std::string> texts;
    // Other calls have been recorded in this test as well, so the overhead texts are picked out by
    // name, in the order they were shown.
    for (const CallReport& call : Calls())
        if (call.name == "ShowObjectOverheadText") texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Illegal group.", "Removed from group.", "Now grouped."}));
}

}  // namespace

namespace {

TEST(GeneralInfoStatusFuzzCorpus, EveryKeptInputRunsCleanly) {
    const std::filesystem::path corpus = KZ_FUZZ_CORPUS_DIR "/fuzz_general_info_status";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        // Puts the input's file name into a failure, which is the only hint at the file that
        // caused it.
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        Fuzz::RunGeneralInfoStatus(input.data(), input.size());
        ++replayed;
    }
    Fuzz::EndWorld();  // the land a run kept for the next
    // Guards against a pass on an empty corpus folder.
    EXPECT_GT(replayed, 0);
}

}  // namespace
