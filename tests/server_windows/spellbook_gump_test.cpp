// Tests of the spellbook, the combat and racial ability books and their icons, over solid fixture arts: the
// spreads by school and race, the points on a page, the click timing with an injected clock, dragging
// icons out, casting, and the pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/boundary.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/gump_options.h"
#include "net/feature_flags.h"
#include "net/handlers/container_handlers.h"
#include "net/packet_reader.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/mount_tables.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "server_windows/ability_book_gump.h"
#include "server_windows/spell_icon_gump.h"
#include "server_windows/spellbook_gump.h"
#include "small_windows_fixture.h"
#include "support/localisation_writers.h"
#include "world/container.h"
#include "world/object_lists.h"
#include "world/property_cache.h"
#include "world/spell_tables.h"
#include "world/spellbook.h"
#include "world/weapon_abilities.h"

namespace {

using GumpTest::kW;
using SmallWindowsTest::ArtColour;
using SmallWindowsTest::Bytes;
using SmallWindowsTest::SolidArts;

constexpr uint32_t kBook = 0x40000900;
constexpr uint16_t kMageBook = 0x0EFA;  // school 1

constexpr SolidArts kArts[] = {
    {2220, 2220, 400, 212},  {2234, 2234, 40, 30},    {2221, 2224, 8, 16},     {2225, 2232, 24, 12},
    {2235, 2236, 16, 16},    {2240, 2303, 44, 44},    {2101, 2101, 20, 4},     {11010, 11010, 400, 212},
    {11013, 11013, 40, 30},  {11049, 11049, 400, 212}, {11047, 11047, 40, 30}, {20992, 21022, 44, 44},
    {24016, 24031, 44, 44},  {21504, 21504, 44, 44},  {21536, 21536, 40, 40},  {39819, 39827, 44, 44},
};

// The localised names of three mastery spells, other than the spell table's names, by their text numbers.
const TestSupport::ClilocRecord kMasteryNames[] = {
    {707 + 1155189, "Ray Of Ending"}, {708 + 1155189, "Ether Burst"}, {715 + 1155189, "Bound Summons"}};

/// The solid arts, and the mastery names added to the install's English texts.
bool WriteBookArts(const std::filesystem::path& folder) {
    const std::vector<TestSupport::ClilocRecord> names(std::begin(kMasteryNames), std::end(kMasteryNames));
    std::ofstream texts(folder / "cliloc.enu", std::ios::binary | std::ios::app);
    texts << TestSupport::ClilocFile(names).substr(6);  // the records, after the file's header
    return texts.good() && SmallWindowsTest::WriteSolidArts(folder, kArts);
}

class BookArtInstall : public GumpTest::SharedInstall {
public:
    static bool Open() { return OpenWith(WriteBookArts, true); }
};

uint32_t g_nowMs = 1000;
uint32_t NowMs() { return g_nowMs; }
const Platform::ClockOverride kClock{NowMs, nullptr, nullptr};

std::vector<int32_t> g_sounds;

class SpellbookWindows : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(BookArtInstall::Open()); }
    static void TearDownTestSuite() { BookArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("spellbook windows"));
        WireSpellbookWindows();
        GetGumpBoundary().playSoundEffect.StandIn(+[](int32_t sound) { g_sounds.push_back(sound); });
        Platform::SetClockOverride(&kClock);
        SetMainPacketTarget(&capture_);
        SetCharacterListFlags(0x20);  // spellbooks list their spells
        SpellTable();
        ClearSpellToggleStates();
        ResetWeaponAbilities();
        SetRacialAbilityRace(1);
        lastCastSpell = 0;
        GetPropertyCache().Clear();
        g_sounds.clear();
        // Minimised books stay where they stood.
        savedArrange_ = AutoArrangeMinimized;
        AutoArrangeMinimized = false;
    }
    void TearDown() override {
        GumpTest::DestroyAllGumps();
        if (book_ != nullptr) book_->Release();
        SetMainPacketTarget(nullptr);
        SetCharacterListFlags(0);
        Platform::SetClockOverride(nullptr);
        SetRacialAbilityRace(0);
        lastCastSpell = 0;
        GetPropertyCache().Clear();
        AutoArrangeMinimized = savedArrange_;
        screen_.Close();
        ResetAllBoundaries();
    }

    /// A school-1 spellbook item holding the spells, and the window the server's open message (0x24 with
    /// gump 0xFFFF) gives it, moved to (0, 0).
    CSpellBookGump* OpenBook(std::vector<uint32_t> spells, uint16_t graphic = kMageBook) {
        book_ = new CSpellbook(kBook, graphic, 0, true);
        book_->spells = std::move(spells);
        ReceiveOpen();
        EXPECT_NE(book_->openWindow, nullptr);
        auto* window = static_cast<CSpellBookGump*>(book_->openWindow);
        window->x = window->restoreX = window->minimizedX = 0;
        window->y = window->restoreY = window->minimizedY = 0;
        return window;
    }
    void ReceiveOpen() const {
        const Bytes open = {0x24, kBook >> 24, kBook >> 16 & 0xFF, kBook >> 8 & 0xFF, kBook & 0xFF,
                            0xFF, 0xFF, 0x00, 0x00};
        HandleOpenGumpForObjectPacket(PacketView{open.data(), static_cast<uint32_t>(open.size())});
    }
    static std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
        std::vector<uint32_t> ids;
        for (uint32_t id = first; id <= last; ++id) ids.push_back(id);
        return ids;
    }
    static void Press(int x, int y) {
        SetMousePosition(x, y);
        OnLeftMouseDown(x, y);
    }
    static void Release(int x, int y) {
        SetMousePosition(x, y);
        OnLeftMouseUp(x, y);
    }
    static void MoveTo(int x, int y) {
        SetMousePosition(x, y);
        UpdateMouseHover();
    }
    /// A frame's hover pass once the time has gone by.
    static void Wait(uint32_t ms) {
        g_nowMs += ms;
        int x = 0;
        int y = 0;
        GetMousePosition(&x, &y);
        MoveTo(x, y);
    }
    static void DoubleClick(int x, int y) {
        Press(x, y);
        Release(x, y);
        g_nowMs += 100;
        Press(x, y);
        Release(x, y);
    }
    /// A click that acts: press, release, then a frame after the double-click time.
    static void SingleClick(int x, int y) {
        Press(x, y);
        Release(x, y);
        Wait(600);
    }
    static int CountTop(bool (CGump::*test)() const) {
        int n = 0;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) n += (gump->*test)() ? 1 : 0;
        return n;
    }
    std::vector<Bytes> Take() {
        std::vector<Bytes> sent = capture_.packets;
        capture_.packets.clear();
        return sent;
    }

    GumpTest::Screen screen_;
    SmallWindowsTest::PacketCapture capture_;
    CSpellbook* book_ = nullptr;
    bool savedArrange_ = true;
};

int32_t ListLineHeight() { return MeasureBookFont(9).lineHeight; }
/// The y of index line k of the spellbook (lines from y 48).
int SpellLineY(int k) { return 48 + k * ListLineHeight() + 1; }
/// The y of index line k of the ability books (lines from y 43).
int AbilityLineY(int k) { return 43 + k * ListLineHeight() + 1; }

// ---- The spreads ----

TEST_F(SpellbookWindows, SpreadsBySchoolAndTheLastCastSpell) {
    struct Case {
        const char* what;
        std::vector<uint32_t> spells;
        uint16_t graphic;
        int32_t lastCast;
        int32_t pages, indexPages, openLeft;
    } const cases[] = {
        {"school 1, all 64 spells", Range(1, 64), kMageBook, 0, 72, 8, 1},
        {"the shard's book", {1, 2, 3, 4, 5, 6, 7, 8, 17}, kMageBook, 0, 17, 8, 1},
        {"opens at the last cast spell's circle", {1, 2, 3, 4, 5, 6, 7, 8, 17}, kMageBook, 17, 17, 8, 3},
        {"a last cast spell it does not hold", {1, 2, 3, 4, 5, 6, 7, 8, 17}, kMageBook, 20, 17, 8, 1},
        {"an even circle is lowered", Range(9, 16), kMageBook, 12, 16, 8, 1},
        {"school 2 without spells", {}, 8787, 0, 4, 4, 1},
        {"school 3", {201, 202}, 8786, 0, 4, 2, 1},
        {"school 9", {701}, 8794, 0, 13, 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lastCastSpell = c.lastCast;
        CSpellBookGump* window = OpenBook(c.spells, c.graphic);
        EXPECT_EQ(window->pageCount, c.pages);
        EXPECT_EQ(window->indexPageCount, c.indexPages);
        EXPECT_EQ(window->leftPage, c.openLeft);
        EXPECT_STREQ(window->kindName, "spellbook gump");
        EXPECT_TRUE(window->AcceptsObjects());
        delete window;
        book_->Release();
        book_ = nullptr;
    }
}

TEST_F(SpellbookWindows, AMasteryBookShowsTheMasteryNamedAfterItsTitleByLocalisedNames) {
    // The mastery 1155771: passive 715, primary 707 and secondary 708, drawn on the right index page at y
    // 50, 95 and 140, each name beside its icon.
    constexpr uint32_t kTitle = 1042886;
    constexpr uint32_t kMastery = 1155771;
    struct Case {
        const char* what;
        std::vector<uint32_t> properties;
        bool shown;
    } const cases[] = {
        {"the mastery after the title", {kTitle, 1060658, kMastery}, true},
        {"a title that is a mastery number counts for nothing", {kMastery, 1060658}, false},
    };
    const int32_t iconY[3] = {50, 95, 140};
    const int32_t icons[3] = {715 + 39112, 707 + 39112, 708 + 39112};
    const char* const names[3] = {"Bound Summons", "Ray Of Ending", "Ether Burst"};
    const int32_t nameX = 44 + 4 + 225;  // beside the 44-pixel reference icon
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetPropertyCache().Clear();
        for (uint32_t number : c.properties) GetPropertyCache().AddPropertyEntry(kBook, 1, number, u"");
        CSpellBookGump* window = OpenBook({701, 707, 708}, 8794);
        EXPECT_EQ(window->indexPageCount, 11) << "a school-9 book's index pages";
        const GumpSurface& surface = *window->surfaces[0].surface;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(surface.At(233, iconY[i] + 10) == ArtColour(icons[i]), c.shown) << "the icon";
            // The name's rows beside the icon are the localised name drawn over the page, or the page alone.
            std::vector<uint16_t> expected(static_cast<size_t>(surface.width) * surface.height, ArtColour(2220));
            if (c.shown) {
                ASSERT_GT(DrawTextWrapped(nameX, iconY[i], 6, 0, names[i], 127 - 48, expected.data(), surface.width,
                                          GumpRect{223, 10, 353, 195}, 0, 14, false),
                          0);
            }
            int differing = 0;
            int inked = 0;
            for (int y = iconY[i]; y < iconY[i] + 44; ++y) {
                for (int x = nameX; x < 353; ++x) {
                    const uint16_t want = expected[static_cast<size_t>(y) * surface.width + x];
                    differing += surface.At(x, y) != want ? 1 : 0;
                    inked += want != ArtColour(2220) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0);
            if (c.shown) {
                EXPECT_GT(inked, 0) << "the name lies in the rows compared";
            }
        }
        delete window;
        book_->Release();
        book_ = nullptr;
    }
}

TEST_F(SpellbookWindows, TheShardsBookListsCircleOneAndEndsOnBlessAlone) {
    CSpellBookGump* window = OpenBook({1, 2, 3, 4, 5, 6, 7, 8, 17});
    // Index page 1 lists the eight spells of circle 1; page 2 (circle 2) none.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(window->IndexSpellAt(60, SpellLineY(k)), k + 1) << "line " << k;
    EXPECT_EQ(window->IndexSpellAt(60, SpellLineY(8)), 0);
    EXPECT_EQ(window->IndexSpellAt(230, SpellLineY(0)), 0);
    EXPECT_EQ(window->IndexSpellAt(60, 195), 0) << "below the page";
    // The last spread, 17: Bless on the left, nothing on the right, no forward corner.
    window->ShowLeftPage(17);
    EXPECT_EQ(window->SpellAtPoint(56, 40, true), 17);
    EXPECT_EQ(window->SpellAtPoint(223, 40, true), 0);
    const GumpSurface& surface = *window->surfaces[0].surface;
    EXPECT_NE(surface.At(50, 8), ArtColour(2236)) << "the back corner is drawn";
    EXPECT_EQ(surface.At(50, 8), ArtColour(2235));
    EXPECT_NE(surface.At(321, 8), ArtColour(2236)) << "no forward corner on the last spread";
    window->NextPage();
    EXPECT_EQ(window->leftPage, 17);
}

TEST_F(SpellbookWindows, SpellAtPointTakesTheIconWithBothEnds) {
    CSpellBookGump* window = OpenBook(Range(1, 64));
    window->ShowLeftPage(9);  // spells 1 and 2
    struct Case {
        int x, y;
        bool iconsOnly;
        int32_t spell;
    } const cases[] = {
        {56, 40, true, 1},   {100, 84, true, 1},  {101, 84, true, 0},  {100, 85, true, 0},
        {55, 40, true, 0},   {56, 39, true, 0},   {223, 40, true, 2},  {267, 84, true, 2},
        {268, 60, true, 0},  {150, 150, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(window->SpellAtPoint(c.x, c.y, c.iconsOnly), c.spell);
    }
    // On an index spread only names count, and only when names are asked for.
    window->ShowLeftPage(1);
    EXPECT_EQ(window->SpellAtPoint(60, SpellLineY(1), false), 2);
    EXPECT_EQ(window->SpellAtPoint(60, SpellLineY(1), true), 0);
}

TEST_F(SpellbookWindows, CombatAndRacialBooksLayTheirEntriesOut) {
    auto* combat = static_cast<CAbilityBookGump*>(CreateAbilityBookGump(0, 0));
    EXPECT_EQ(combat->pageCount, 68);
    EXPECT_STREQ(combat->kindName, "combat ability book gump");
    EXPECT_EQ(TopGumpList, combat) << "the book attaches itself";
    struct Line {
        int32_t leftPage;
        int x, line;
        int32_t ability;
    } const lines[] = {
        {1, 60, 0, 1},  {1, 60, 8, 9},  {1, 230, 0, 10}, {1, 230, 3, 13}, {1, 230, 4, 0},
        {3, 230, 2, 25}, {5, 60, 0, 27}, {5, 60, 4, 31},  {5, 60, 5, 0},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << "spread " << l.leftPage << " x " << l.x << " line " << l.line);
        combat->ShowLeftPage(l.leftPage);
        EXPECT_EQ(combat->IndexAbilityAt(l.x, AbilityLineY(l.line)), l.ability);
    }
    combat->ShowLeftPage(7);
    EXPECT_EQ(combat->SpreadAbility(), 1);
    combat->ShowLeftPage(8);
    EXPECT_EQ(combat->leftPage, 7) << "page 8 is ability 1's right page";
    combat->ShowLeftPage(67);
    EXPECT_EQ(combat->SpreadAbility(), 31);
    // The index's single click goes to the ability's spread.
    combat->ShowLeftPage(3);
    combat->HandleClick(230, AbilityLineY(2));
    EXPECT_EQ(combat->leftPage, 6 + 2 * 25 - 1);

    struct Race {
        int32_t race, pages, leftPage;
        int32_t leftAbility, rightAbility;
    } const races[] = {{1, 6, 3, 0, 1}, {1, 6, 5, 2, 3}, {3, 7, 7, 4, -1}, {2, 8, 7, 4, 5}};
    for (const Race& r : races) {
        SCOPED_TRACE(testing::Message() << "race " << r.race << " page " << r.leftPage);
        SetRacialAbilityRace(r.race);
        auto* racial = static_cast<CRacialBookGump*>(CreateRacialBookGump(0, 0));
        EXPECT_EQ(racial->pageCount, r.pages);
        racial->ShowLeftPage(r.leftPage);
        EXPECT_EQ(racial->IconAbilityAt(56, 35), r.leftAbility);
        EXPECT_EQ(racial->IconAbilityAt(218, 35), r.rightAbility);
        delete racial;
    }
    SetRacialAbilityRace(1);
    auto* racial = static_cast<CRacialBookGump*>(CreateRacialBookGump(0, 0));
    EXPECT_EQ(racial->IndexAbilityAt(60, AbilityLineY(2)), 2);
    EXPECT_EQ(racial->IndexAbilityAt(230, AbilityLineY(0)), 3);
    EXPECT_EQ(racial->IndexAbilityAt(230, AbilityLineY(1)), -1) << "4 is not below race 1's count";
}

TEST_F(SpellbookWindows, IconsTakeTheirArtSizeAndTexts) {
    struct Case {
        const char* what;
        CGump* icon;
        int32_t width, art, tooltip;
    };
    SetRacialAbilityRace(1);
    const Case cases[] = {
        {"spell 1", CreateSpellIconGump(0, 0, 1), 48, 2240, 3002011},
        {"spell 401, an art 40 wide", CreateSpellIconGump(0, 0, 401), 40, 21536, 1060595},
        {"the primary ability, with no weapon ability 5", CreateAbilityIconGump(0, 0, 1), 44, 20996, 1028842},
        {"racial ability 0", CreateRacialAbilityIconGump(0, 0, 0), 44, 24016, 1112183},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.icon->width, c.width);
        EXPECT_EQ(c.icon->artId, c.art);
        EXPECT_EQ(c.icon->tooltipId, c.tooltip);
        EXPECT_FALSE(c.icon->CloseWithAll());
        delete c.icon;
    }
    EXPECT_EQ(GetSpellDescriptionCliloc(1), 1061290u);
    EXPECT_EQ(GetAbilityIconGump(1), 20992);
    EXPECT_EQ(GetAbilityNameCliloc(1), 1028838u);
    EXPECT_EQ(GetAbilitySecondCliloc(1), 1061693u);
    EXPECT_EQ(GetRacialAbilityDescriptionCliloc(0), 1112198u);
}

// ---- The mouse ----

TEST_F(SpellbookWindows, ASingleClickActsOnlyAfterTheDoubleClickTime) {
    CSpellBookGump* window = OpenBook(Range(1, 64));
    g_sounds.clear();
    // The forward corner: nothing at the release, the turn on the first frame past the time.
    Press(325, 10);
    Release(325, 10);
    Wait(400);
    EXPECT_EQ(window->leftPage, 1);
    Wait(101);
    EXPECT_EQ(window->leftPage, 3);
    EXPECT_EQ(g_sounds, std::vector<int32_t>{85});
    // Circle button 6 shows index pages 5 and 6.
    SingleClick(260 + 2, 175 + 2);
    EXPECT_EQ(window->leftPage, 5);
    // The name of the second spell of circle 1 jumps to its page: 10, lowered to 9.
    window->ShowLeftPage(1);
    SingleClick(60, SpellLineY(1));
    EXPECT_EQ(window->leftPage, 9);
    // The back corner, then the double clicks: the last spread and the first.
    SingleClick(52, 10);
    EXPECT_EQ(window->leftPage, 7);
    DoubleClick(325, 10);
    EXPECT_EQ(window->leftPage, 71);
    DoubleClick(52, 10);
    EXPECT_EQ(window->leftPage, 1);
}

TEST_F(SpellbookWindows, AnIconLeavesTheBookPastFourPixelsAndASecondDragRaisesIt) {
    CSpellBookGump* window = OpenBook(Range(1, 64));
    window->ShowLeftPage(9);
    Press(60, 50);  // on spell 1's icon
    MoveTo(64, 54);
    EXPECT_EQ(CountTop(&CGump::IsSpellIconGump), 0) << "4 pixels: still the book's press";
    EXPECT_EQ(window->x, 0) << "a press on an icon does not drag the book";
    MoveTo(65, 50);
    ASSERT_EQ(CountTop(&CGump::IsSpellIconGump), 1) << "5 pixels: the icon";
    auto* icon = static_cast<CSpellIconGump*>(TopGumpList);
    EXPECT_EQ(icon->spell, 1);
    EXPECT_EQ(GetMouseCaptureGump(), icon);
    MoveTo(200, 300);
    EXPECT_EQ(icon->x, 200 - icon->width / 2) << "the icon follows the pointer from its centre";
    Release(200, 300);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    // The same spell again: the open icon comes and follows; no second one.
    window->BringToFront(false);
    Press(60, 50);
    MoveTo(70, 50);
    EXPECT_EQ(CountTop(&CGump::IsSpellIconGump), 1);
    EXPECT_EQ(TopGumpList, icon);
    MoveTo(400, 350);
    Release(400, 350);
    EXPECT_EQ(icon->x, 400 - icon->width / 2);
    // Wait past the book's double-click time: no click of the book follows a drag-out.
    Wait(600);
    EXPECT_EQ(window->leftPage, 9);
    // A press beside the icons drags the book.
    Press(150, 150);
    MoveTo(160, 155);
    EXPECT_EQ(window->x, 10);
    Release(160, 155);
}

TEST_F(SpellbookWindows, APassiveRacialAbilityDragsTheBookAndAnActiveOneItsIcon) {
    SetRacialAbilityRace(3);  // ability 0 is race 3's only active one
    auto* racial = static_cast<CRacialBookGump*>(CreateRacialBookGump(0, 0));
    racial->ShowLeftPage(3);  // abilities 0 and 1
    Press(230, 40);           // ability 1, passive
    MoveTo(240, 40);
    EXPECT_EQ(CountTop(&CGump::IsRacialAbilityIconGump), 0);
    EXPECT_EQ(racial->x, 10);
    Release(240, 40);
    Press(70, 40);  // ability 0, active
    MoveTo(80, 40);
    ASSERT_EQ(CountTop(&CGump::IsRacialAbilityIconGump), 1);
    Release(80, 40);
    // Its icon uses the ability; a passive one's status closes it.
    auto* icon = static_cast<CRacialAbilityIconGump*>(TopGumpList);
    icon->Activate(0, 0);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0xBF, 0x00, 0x0B, 0x00, 0x32, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}}));
    SetRacialAbilityRace(1);
    RefreshRacialAbilityIcon();
    EXPECT_EQ(CountTop(&CGump::IsRacialAbilityIconGump), 0);
}

TEST_F(SpellbookWindows, CastingFromANameOrAnIconAndTheSmallPicture) {
    CSpellBookGump* window = OpenBook({1, 2, 3, 4, 5, 6, 7, 8, 17});
    DoubleClick(60, SpellLineY(4));  // Magic Arrow
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0xBF, 0x00, 0x09, 0x00, 0x1C, 0x00, 0x02, 0x00, 0x05}}));
    EXPECT_EQ(lastCastSpell, 5);
    EXPECT_NE(window->minimized, 0) << "casting minimises the book";
    // Minimised, a double click only restores; the small picture is what is hit.
    EXPECT_FALSE(window->HitTest(100, 100));
    EXPECT_TRUE(window->HitTest(5, 5));
    DoubleClick(5, 5);
    EXPECT_EQ(window->minimized, 0);
    EXPECT_TRUE(Take().empty());
    // The icon casts on its double click.
    CGump* icon = RaiseOrMakeSpellIcon(5, 500, 300);
    DoubleClick(510, 310);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0xBF, 0x00, 0x09, 0x00, 0x1C, 0x00, 0x02, 0x00, 0x05}}));
    // A delayed second press is a new first click: nothing.
    Press(510, 310);
    Release(510, 310);
    g_nowMs += 600;
    MoveTo(510, 310);
    Press(510, 310);
    Release(510, 310);
    EXPECT_TRUE(Take().empty());
    delete icon;
    // The minimise button.
    Press(10, 110);
    Release(10, 110);
    EXPECT_NE(window->minimized, 0);
}

TEST_F(SpellbookWindows, TheAbilityIconsFollowTheWeaponAndArmTheAbility) {
    auto* combat = static_cast<CAbilityBookGump*>(CreateAbilityBookGump(0, 0));
    // Dragging the primary icon off the index makes the primary ability's icon.
    Press(220, 110);
    MoveTo(230, 110);
    ASSERT_EQ(CountTop(&CGump::IsAbilityIconGump), 1);
    Release(230, 110);
    auto* icon = static_cast<CAbilityIconGump*>(TopGumpList);
    EXPECT_EQ(icon->index, 1);
    const uint16_t plain = ArtColour(GetPrimaryAbilityIcon());
    EXPECT_EQ(icon->surfaces[0].surface->At(10, 10), plain);
    icon->Activate(0, 0);
    EXPECT_EQ(armedAbility, GetPrimaryAbility());
    SetSpanHueIndex(33);
    uint16_t hued = 0;
    HueTransparentSpan(&hued, &plain, 1);
    EXPECT_EQ(icon->surfaces[0].surface->At(10, 10), hued) << "the armed ability in hue 33";
    // The book's tooltip over the primary icon names the ability.
    combat->OnMouseOver(220, 110);
    EXPECT_EQ(combat->tooltipId, static_cast<int32_t>(GetAbilityNameCliloc(GetPrimaryAbility())));
    combat->OnMouseOver(20, 20);
    EXPECT_EQ(combat->tooltipId, -1);
}

TEST_F(SpellbookWindows, AReleasedBookClosesItsWindow) {
    CSpellBookGump* window = OpenBook({1});
    EXPECT_EQ(book_->openWindow, window);
    // A second open of the same book redraws the window; no other one opens.
    ReceiveOpen();
    EXPECT_EQ(book_->openWindow, window);
    EXPECT_EQ(CountTop(&CGump::IsSpellBookGump), 1);
    book_->Release();
    book_ = nullptr;
    EXPECT_EQ(CountTop(&CGump::IsSpellBookGump), 0);
}

// ---- Pictures ----

TEST_F(SpellbookWindows, PicturesOfTheSpreadsAndIcons) {
    // School 1's index: the names in the list colour over the page, the circle buttons, no back corner.
    CSpellBookGump* window = OpenBook(Range(1, 64));
    const GumpSurface& index = *window->surfaces[0].surface;
    int inked = 0;
    for (int y = 46; y < 46 + 8 * ListLineHeight(); ++y)
        for (int x = 56; x < 150; ++x) inked += index.At(x, y) != ArtColour(2220) ? 1 : 0;
    EXPECT_GT(inked, 100) << "eight names";
    EXPECT_EQ(index.At(260, 176), ArtColour(2230)) << "circle button 6";
    EXPECT_EQ(index.At(52, 10), ArtColour(2220)) << "no back corner on the first spread";
    // A spell switched on: its icon in hue 33 on the spread, plain when switched off.
    window->ShowLeftPage(9);
    const uint16_t plain = ArtColour(2240);
    SetSpanHueIndex(33);
    uint16_t hued = 0;
    HueTransparentSpan(&hued, &plain, 1);
    EXPECT_EQ(window->surfaces[0].surface->At(60, 80), plain);
    ASSERT_EQ(GetSpellToggleState(1), 0);
    // The server's 0xBF sub-command 0x25: spell 1 on.
    const uint8_t on[] = {0xBF, 0x00, 0x08, 0x00, 0x25, 0x00, 0x01, 0x01};
    PacketReader reader(PacketView{on, sizeof on});
    ASSERT_EQ(reader.U16(), 0x25);
    ASSERT_TRUE(ReadSpellToggleState(reader));
    EXPECT_EQ(window->surfaces[0].surface->At(60, 80), hued);
    // The combat index: both weapon icons; the racial page: the ability's icon and its divider.
    auto* combat = static_cast<CAbilityBookGump*>(CreateAbilityBookGump(0, 0));
    EXPECT_EQ(combat->surfaces[0].surface->At(230, 120), ArtColour(GetPrimaryAbilityIcon()));
    EXPECT_EQ(combat->surfaces[0].surface->At(230, 165), ArtColour(GetSecondaryAbilityIcon()));
    delete combat;
    auto* racial = static_cast<CRacialBookGump*>(CreateRacialBookGump(0, 0));
    racial->ShowLeftPage(3);
    EXPECT_EQ(racial->surfaces[0].surface->At(60, 40), ArtColour(24016));
    EXPECT_EQ(racial->surfaces[0].surface->At(230, 40), ArtColour(24017));
    EXPECT_EQ(racial->surfaces[0].surface->At(60, 44 + 39 + 1), ArtColour(2101));
    delete racial;
    // On the screen: the minimised book's small picture and three icons.
    window->MinimizeBook();
    CGump* icons[] = {RaiseOrMakeSpellIcon(3, 500, 20), RaiseOrMakeAbilityIcon(2, 560, 20),
                      RaiseOrMakeRacialAbilityIcon(1, 620, 20)};
    (void)icons;
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    const auto at = [&frame](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    EXPECT_EQ(at(5, 5), ArtColour(2234)) << "the small picture";
    EXPECT_NE(at(200, 100), ArtColour(2220)) << "not the open book";
    EXPECT_EQ(at(510, 30), ArtColour(2242));
    EXPECT_EQ(at(570, 30), ArtColour(GetSecondaryAbilityIcon()));
    EXPECT_EQ(at(630, 30), ArtColour(24017));
}

}  // namespace
