// The object property cache (revisions, eviction, the title and tooltip texts) and the request queue.
#include "world/property_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "net/login_flow.h"
#include "support/localisation_writers.h"
#include "support/test_support.h"
#include "world/item.h"
#include "world/player.h"
#include "world/property_requests.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Test serials are made by OR-ing a small number into this value, so kItem | 1 and kItem | 2 name
// two different items. Whether such a serial has an object behind it depends on the test creating
// one, and several tests rely on one that has none.
constexpr uint32_t kItem = 0x40000000;
constexpr uint16_t kPlain = 0x0F00;
// Counts as a container only because SetUp puts kTileFlagContainer on this graphic; kPlain gets no
// such flag there.
constexpr uint16_t kBag = 0x0E75;

// Turns a null text pointer into an empty string, since building a u16string from null is
// undefined. An unset text and an empty one therefore compare equal in the tests.
std::u16string Text(const CWideString& text) { return text.GetText() != nullptr ? text.GetText() : u""; }

// The clock of these tests, which moves only when a test assigns it. It is a global because the
// lambda placed in g_timeSource captures nothing and so could not read a fixture member.
uint32_t g_now = 0;

/// A world with the texts the lists name, in a folder of its own.
class PropertyCacheTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        // Written before InitLocalisation runs, with only the texts the tests need. Some numbers
        // used below, such as 1076226 and 1151945, are absent from it on purpose of the cases that
        // use them having no text of their own.
        dir_.WriteFile("cliloc.enu", TestSupport::ClilocFile({{1050039, " ~1_ITEM~"},
                                                               {1060658, "~1_val~: ~2_val~"},
                                                               {1061170, "strength requirement ~1_val~"},
                                                               {1062613, "~1_NAME~"},
                                                               {1080418, "blue line"},
                                                               {1159561, "violet line"},
                                                               {1000001, "a fine sword"},
                                                               {1000002, "durability ~1_val~"}}));
        InitLocalisation();
        // The cache and the queue outlive a single test, so both start empty here and are emptied
        // again in TearDown.
        GetPropertyCache().Clear();
        GetPropertyRequestQueue() = PropertyRequestQueue();
        // TearDown does not restore the mode, so this line is what keeps a test that switched to
        // single-click mode from changing the next one.
        g_itemPropsMode = 0;
        SetTile(kBag, kTileFlagContainer);
        savedTime_ = g_timeSource;
        g_now = 10000;
        g_timeSource = [] { return g_now; };
    }
    void TearDown() override {
        g_timeSource = savedTime_;
        // Only the derived queue fixture sets this flag, and it has no TearDown of its own, so it
        // is cleared here.
        GetLoginFlow().inWorld = false;
        GetPropertyCache().Clear();
        GetPropertyRequestQueue() = PropertyRequestQueue();
        ShutdownLocalisation();
        FileManager::shutdown();
        // Leaves the temporary folder before dir_ is destroyed, which happens with the fixture
        // after TearDown.
        fs::current_path(savedCwd_);
        WorldFixture::TearDown();
    }

    static void Add(uint32_t serial, int32_t revision, uint32_t number, const char16_t* arguments = u"") {
        GetPropertyCache().AddPropertyEntry(serial, revision, number, arguments);
    }
    // Gives the entry numbers in list order. A serial without a list gives an empty vector, so the
    // result does not tell a missing list from an empty one.
    static std::vector<uint32_t> Numbers(uint32_t serial) {
        std::vector<uint32_t> numbers;
        if (const PropertyList* list = GetPropertyCache().Find(serial))
            for (const PropertyEntry& entry : list->entries) numbers.push_back(entry.number);
        return numbers;
    }
    static CItem* Ground(uint32_t serial, uint16_t graphic) {
        return UpdateWorldObject(serial, graphic, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    TimeSourceFn savedTime_ = nullptr;
};

// At revision 4 the numbers 1000 and 1001 are added, then 1000 again: the old entry goes and the
// new one is appended with its new arguments, leaving 1001, 1000. Revision 5 then discards both
// before adding 1002.
TEST_F(PropertyCacheTest, ARevisionReplacesTheListAndARepeatedNumberMovesToTheEnd) {
    Add(7, 4, 1000);
    Add(7, 4, 1001);
    Add(7, 4, 1000, u"again");
    EXPECT_EQ(Numbers(7), (std::vector<uint32_t>{1001, 1000}));
    EXPECT_EQ(GetPropertyCache().Find(7)->entries.back().arguments, u"again");
    Add(7, 5, 1002);
    EXPECT_EQ(Numbers(7), (std::vector<uint32_t>{1002}));
    EXPECT_EQ(GetPropertyCache().GetPropertyEntryCount(7), 1);
}

TEST_F(PropertyCacheTest, OutdatedAndPendingFollowTheRevisionAndTheState) {
    ObjectPropertyCache& cache = GetPropertyCache();
    EXPECT_TRUE(cache.IsPropertyListOutdated(9, 0));  // no slot
    cache.MarkPropertyListRequested(9);
    EXPECT_TRUE(cache.IsPropertyListPending(9));
    EXPECT_EQ(cache.GetPropertyEntryCount(9), 0);
    EXPECT_TRUE(cache.IsPropertyListOutdated(9, 1));
    // A slot that was only requested compares like revision 0: a notice of 1 is newer, one of 0 is
    // not. Without a slot, as in the first check, even 0 counts as outdated.
    EXPECT_FALSE(cache.IsPropertyListOutdated(9, 0));
    Add(9, 3, 1000);
    EXPECT_FALSE(cache.IsPropertyListPending(9));
    EXPECT_FALSE(cache.IsPropertyListOutdated(9, 3));
    EXPECT_TRUE(cache.IsPropertyListOutdated(9, 4));
    EXPECT_FALSE(cache.IsPropertyListOutdated(9, -1));  // signed: a negative revision is older
    // A title query makes an empty slot, which is not a list.
    CWideString out;
    // The slot for serial 10 raises the count to two beside serial 9. Unlike the requested slot
    // above, it is still outdated at revision 0, so the list would be asked for.
    GetObjectTitleMarkup(10, out, false, false);
    EXPECT_EQ(cache.SlotCount(), 2u);
    EXPECT_TRUE(cache.IsPropertyListOutdated(10, 0));
}

// The composite text is " ~1_ITEM~", with one placeholder. For "a\tb" the normal form fills it
// with the second part and drops the blank, giving "B"; the raw form fills it with the first part
// and keeps the blank, giving " A", as no placeholder takes the "b".
TEST_F(PropertyCacheTest, TitlesFollowTheCompositeRules) {
    const struct {
        const char* name;
        uint32_t number;
        const char16_t* arguments;
        bool center;
        bool raw;
        const char16_t* expected;
        // The number GetObjectTitleCliloc must give: the entry's own for a plain title, the one
        // after '#' for a composite that names a text, and 0 for a composite with literal
        // arguments.
        uint32_t titleNumber;
    } cases[] = {
        {"composite: the second part, its leading blank gone", 1050039, u"a\tb", false, false, u"B", 0},
        {"composite raw: both parts, the blank kept", 1050039, u"a\tb", false, true, u" A", 0},
        {"composite without a second part: the text unformatted", 1050039, u"a", false, false, u"~1_ITEM~", 0},
        {"composite naming its text after '#'", 1050039, u"2\t#1000001", false, false, u"A Fine Sword", 1000001},
        {"plain title, centred", 1000001, u"", true, false, u"<CENTER>A Fine Sword</CENTER>", 1000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses serial 20 at revision 1. Without the clearing, the last case would be
        // appended behind the composite entry and would not be the title.
        GetPropertyCache().Clear();
        Add(20, 1, c.number, c.arguments);
        CWideString out;
        GetObjectTitleMarkup(20, out, c.center, c.raw);
        EXPECT_EQ(Text(out), c.expected);
        EXPECT_EQ(GetObjectTitleCliloc(20), c.titleNumber);
    }
}

TEST_F(PropertyCacheTest, TheTooltipBodyColoursItsLines) {
    // The limit for the strength line: a requirement of 101 is above 100 and turns red, while 100
    // further down stays uncoloured.
    g_player->reportedStatistics.strength = 100;
    // The first entry is the title, which the body leaves out; the expected text begins with the
    // second entry.
    Add(30, 1, 1000001);
    Add(30, 1, 1061170, u"101");
    Add(30, 1, 1062613, u"gold words");
    // This number has no text in the table. The expected line has the shape of text 1060658,
    // "~1_val~: ~2_val~", with both arguments filled in, so the first argument appears as a plain
    // number.
    Add(30, 1, 1076226, u"1060658\tx");
    Add(30, 1, 1080418);
    Add(30, 1, 1159561);
    CWideString out;
    BuildPropertyListHtml(30, out, true, false);
    EXPECT_EQ(Text(out),
              u"<CENTER><BASEFONT COLOR=#FF0000>Strength Requirement 101<BASEFONT COLOR=#FFFFFF><BR>"
              u"<BASEFONT COLOR=#FFCC33>gold words<BASEFONT COLOR=#FFFFFF><BR>"
              u"1060658: X<BR>"
              u"<BASEFONT COLOR=#40A4FE>Blue Line<BASEFONT COLOR=#FFFFFF><BR>"
              u"<BASEFONT COLOR=#b66dff>Violet Line<BASEFONT COLOR=#FFFFFF></CENTER>");

    // Equal to the strength: not red.
    Add(31, 1, 1000001);
    Add(31, 1, 1061170, u"100");
    // The same string object is passed again and holds only the new text afterwards. Without
    // centring there is no CENTER tag, and a single line gets no trailing BR.
    BuildPropertyListHtml(31, out, false, false);
    EXPECT_EQ(Text(out), u"Strength Requirement 100");

    // Only a title: the quiet form says nothing.
    Add(32, 1, 1000001);
    BuildPropertyListHtml(32, out, true, false);
    EXPECT_EQ(Text(out), u"<CENTER>No significant properties...</CENTER>");
    // The quiet form leaves out the CENTER tags as well, so a caller can test for an empty string.
    BuildPropertyListHtml(32, out, true, true);
    EXPECT_EQ(Text(out), u"");
}

TEST_F(PropertyCacheTest, SpellbookNumbersAreFoundAfterTheTitle) {
    Add(40, 1, 1151945);
    Add(40, 1, 1000002, u"5");
    EXPECT_EQ(FindSpellbookPropertyNumber(40), 0u);  // the title does not count
    // Both new numbers qualify, and the result is the one that comes first in the list, not the
    // smaller one: 1155780 is found before 1151946.
    Add(40, 1, 1155780);
    Add(40, 1, 1151946);
    EXPECT_EQ(FindSpellbookPropertyNumber(40), 1155780u);
}

// Four lists are cached: for the player, a bag on the ground, an item inside the bag and a serial
// with no object. The order of removal does not follow the order of adding, as the serial without
// an object was added last and goes first.
TEST_F(PropertyCacheTest, EvictionGoesGoneThenLooseThenAnyButNeverThePlayer) {
    CItem* bag = Ground(kItem | 1, kBag);
    ASSERT_NE(bag, nullptr);
    CItem* inside = AddObjectToContainer(kItem | 2, kPlain, 0, 1, 10, 10, bag->serial, 0);
    ASSERT_NE(inside, nullptr);
    const uint32_t gone = kItem | 3;
    for (uint32_t serial : {WorldTest::kPlayerSerial, bag->serial, inside->serial, gone}) Add(serial, 1, 1000001);
    ObjectPropertyCache& cache = GetPropertyCache();
    cache.TrimPropertyCache(1);
    EXPECT_EQ(cache.Find(gone), nullptr);
    cache.TrimPropertyCache(1);
    EXPECT_EQ(cache.Find(bag->serial), nullptr);
    // Asks for ten although only two lists are left. The contained item's list goes and the
    // player's stays, so the trim may remove fewer than it was asked to.
    cache.TrimPropertyCache(10);
    EXPECT_EQ(cache.Find(inside->serial), nullptr);
    EXPECT_NE(cache.Find(WorldTest::kPlayerSerial), nullptr);
    EXPECT_EQ(cache.SlotCount(), 1u);
}

TEST_F(PropertyCacheTest, ANewSerialPastTheLimitEvictsABatch) {
    ObjectPropertyCache& cache = GetPropertyCache();
    // The loop runs through kLimit itself and so makes kLimit + 1 slots. Marking a list as
    // requested does not evict, which lets the cache pass its limit here.
    for (uint32_t i = 0; i <= ObjectPropertyCache::kLimit; ++i) cache.MarkPropertyListRequested(kItem | (i + 100));
    EXPECT_EQ(cache.SlotCount(), ObjectPropertyCache::kLimit + 1);
    Add(WorldTest::kPlayerSerial, 1, 1000001);
    // The player's new slot brings the total to kLimit + 2, from which one whole batch is taken.
    // The other serials have no objects, so they go before the player's list.
    EXPECT_EQ(cache.SlotCount(), ObjectPropertyCache::kLimit + 2 - ObjectPropertyCache::kEvictionBatch);
    EXPECT_NE(cache.Find(WorldTest::kPlayerSerial), nullptr);
}

TEST_F(PropertyCacheTest, PropertyGraphicsAreContainersAndTheListedRanges) {
    CItem* bag = Ground(kItem | 1, kBag);
    EXPECT_TRUE(IsPropertyListGraphic(*bag));
    // SetUp flags only kBag as a container, so these graphics are meant to pass by their number
    // alone. Each also serves as the low part of its serial, which keeps the serials distinct.
    for (uint16_t graphic : {0x0BA3, 0x0C0E, 0x1F28, 0x3E55}) {
        CItem* item = Ground(kItem | graphic, graphic);
        EXPECT_TRUE(IsPropertyListGraphic(*item)) << graphic;
    }
    CItem* plain = Ground(kItem | 5, kPlain);
    EXPECT_FALSE(IsPropertyListGraphic(*plain));
}

// ---- The request queue ----

class PropertyQueueTest : public PropertyCacheTest {
protected:
    void SetUp() override {
        PropertyCacheTest::SetUp();
        // Set after the base SetUp, which replaces the whole queue object and would overwrite a
        // change made to it earlier.
        GetLoginFlow().inWorld = true;
        GetPropertyRequestQueue().reset = false;
    }
    /// Items lying beside the player, their serials in order.
    std::vector<uint32_t> Items(int count) {
        std::vector<uint32_t> serials;
        for (int i = 0; i < count; ++i) {
            // Serials run from 0x40000100 upwards. The objects must exist, because a request for a
            // serial without one is dropped instead of sent.
            const uint32_t serial = kItem | static_cast<uint32_t>(0x100 + i);
            Ground(serial, kPlain);
            serials.push_back(serial);
        }
        return serials;
    }
    WorldTest::PacketCatcher sent_;
};

TEST_F(PropertyQueueTest, ABatchOfFifteenGoesOutAndNothingMoreUntilAnswersOrExpiry) {
    const std::vector<uint32_t> serials = Items(20);
    for (uint32_t serial : serials) QueuePropertyListRequest(serial);
    GetPropertyRequestQueue().batch = true;
    BuildPropertyListRequests();
    ASSERT_EQ(sent_.packets.size(), 1u);
    const Bytes& packet = sent_.packets[0];
    // Three leading bytes and fifteen serials of four bytes: 3 + 15 * 4 = 63. The other five
    // serials wait in the queue.
    ASSERT_EQ(packet.size(), 63u);
    EXPECT_EQ(packet[0], 0xD6);
    EXPECT_EQ((packet[1] << 8) | packet[2], 63);
    // Index 3 + 56 + 3 = 62 is the last byte of the packet, the low byte of a serial written high
    // byte first.
    EXPECT_EQ(packet[3 + 4 * 14 + 3], 0x0E);  // the fifteenth serial, 0x10E
    // All fifteen places are taken by unanswered requests, so this pass sends nothing.
    BuildPropertyListRequests();
    EXPECT_EQ(sent_.packets.size(), 1u);

    // An answer frees one place; the next pass sends one more.
    ErasePropertyRequest(serials[0]);
    BuildPropertyListRequests();
    ASSERT_EQ(sent_.packets.size(), 2u);
    EXPECT_EQ(sent_.packets[1].size(), 7u);

    // Sent at 10000: still there at 11500, gone at 11501; the rest then go out.
    g_now = 11500;
    // The age is exactly 1500 here, which is not yet expired; one more on the clock is.
    BuildPropertyListRequests();
    EXPECT_EQ(sent_.packets.size(), 2u);
    g_now = 11501;
    BuildPropertyListRequests();
    ASSERT_EQ(sent_.packets.size(), 3u);
    // Of twenty serials, fifteen went out first and one after the answer, which leaves four: 3 + 4
    // * 4 = 19 bytes. Expired requests are not sent again, or the packet would be longer.
    EXPECT_EQ(sent_.packets[2].size(), 3u + 4u * 4u);
}

// Sixteen are queued but fifteen packets go out: the limit counts serials, not packets. Each
// packet holds nine bytes, with its length 0x0009 in the second and third and the serial
// 0x40000100 in the last four of the first one.
TEST_F(PropertyQueueTest, WithoutTheBatchFlagEachSerialGoesInItsOwnRequest) {
    const std::vector<uint32_t> serials = Items(16);
    for (uint32_t serial : serials) QueuePropertyListRequest(serial);
    BuildPropertyListRequests();
    ASSERT_EQ(sent_.packets.size(), 15u);
    EXPECT_EQ(sent_.packets[0], (Bytes{0xBF, 0x00, 0x09, 0x00, 0x10, 0x40, 0x00, 0x01, 0x00}));
}

TEST_F(PropertyQueueTest, NothingGoesOutWhileTheRightButtonIsHeldOrOutsideTheWorld) {
    QueuePropertyListRequest(Items(1)[0]);
    bool held = true;
    static bool* s_held = nullptr;
    s_held = &held;
    GetWorldBoundary().isRightMouseDown.StandIn([] { return *s_held; });
    BuildPropertyListRequests();
    held = false;
    // The button is released before the world flag is cleared, so each pass is stopped by one
    // condition alone. The request stays queued through both and goes out in the last pass.
    GetLoginFlow().inWorld = false;
    BuildPropertyListRequests();
    EXPECT_TRUE(sent_.packets.empty());
    GetLoginFlow().inWorld = true;
    BuildPropertyListRequests();
    EXPECT_EQ(sent_.packets.size(), 1u);
}

TEST_F(PropertyQueueTest, RequestsForSerialsNoLongerInUseAreDropped) {
    QueuePropertyListRequest(kItem | 0x999);  // no such object
    BuildPropertyListRequests();
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_TRUE(GetPropertyRequestQueue().requests.empty());
}

TEST_F(PropertyQueueTest, RevisionNoticesAskOnlyForMissingOrOlderLists) {
    const uint32_t serial = Items(1)[0];
    Add(serial, 3, 1000001);
    // A notice of the revision already held queues nothing, yet its last argument is still stored
    // as the batch flag. The notice of revision 4 then queues the serial and clears the flag.
    OnPropertyListRevision(serial, 3, true);
    EXPECT_TRUE(GetPropertyRequestQueue().requests.empty());
    EXPECT_TRUE(GetPropertyRequestQueue().batch);
    OnPropertyListRevision(serial, 4, false);
    EXPECT_EQ(GetPropertyRequestQueue().requests.count(serial), 1u);
    EXPECT_FALSE(GetPropertyRequestQueue().batch);

    // Single-click mode: an object lying in the world only gets a pending list.
    GetPropertyRequestQueue().requests.clear();
    g_itemPropsMode = kItemPropsModeSingleClick;
    OnPropertyListRevision(serial, 5, true);
    EXPECT_TRUE(GetPropertyRequestQueue().requests.empty());
    EXPECT_TRUE(GetPropertyCache().IsPropertyListPending(serial));
    // Moves the pending list into the queue, which the notice itself did not do in this mode.
    RequeuePendingPropertyLists();
    EXPECT_EQ(GetPropertyRequestQueue().requests.count(serial), 1u);
    // Cancelling empties the queue but leaves the pending mark in the cache, so the list still
    // counts as awaited.
    CancelPropertyRequests();
    EXPECT_TRUE(GetPropertyRequestQueue().requests.empty());
    EXPECT_TRUE(GetPropertyCache().IsPropertyListPending(serial));
}

TEST_F(PropertyQueueTest, TheResetEmptiesTheQueueAndDropsStaleLists) {
    Add(kItem | 0x777, 1, 1000001);
    Add(WorldTest::kPlayerSerial, 1, 1000001);
    QueuePropertyListRequest(Items(1)[0]);
    // The queued item exists, so without the reset the next pass would send its request. The lists
    // are checked after that pass: the one whose serial has no object is gone, the player's
    // remains.
    ResetPropertyListQueue();
    BuildPropertyListRequests();
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_EQ(GetPropertyCache().Find(kItem | 0x777), nullptr);
    EXPECT_NE(GetPropertyCache().Find(WorldTest::kPlayerSerial), nullptr);
}

}  // namespace
