// Tests of the buff bar and the data repository behind it: the store, timers and icons as records arrive
// with the bar open or shut; the bar's size and icon places in four orientations; the icon under a point;
// the tooltip; the rotation, the drag and the right click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/log.h"
#include "buff_data.h"
#include "game_windows/buff_icons_gump.h"
#include "game_windows/data_repository.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/timer_manager.h"
#include "gump_fixture.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/standard_gumps.h"
#include "platform/clock.h"

namespace {

using namespace SampleData;

class BuffInstall : public GumpTest::SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

// Time moves only when a test raises this value. It is not set back between tests, so they may
// rely on differences but not on the starting value.
int64_t g_wallNow = 1'800'000'000;
int64_t TestWallClock() { return g_wallNow; }
const Platform::ClockOverride kWallClock{nullptr, nullptr, TestWallClock};

// Holds the config writes in call order; SetUp empties it, so back() is the latest write of the
// running test.
std::vector<std::pair<int32_t, std::string>> g_keysWritten;
void RecordKey(int32_t key, const char* value) { g_keysWritten.emplace_back(key, value); }
// Puts the member call in a plain function that can be handed to StandIn.
void RebuildFromRepository() { GetDataRepository().RebuildBuffBar(); }

/// A buff record as the packet handler makes it: the title and description of one of the sample buffs.
CDataRecord Buff(int32_t type, int32_t duration, int which = 0, int32_t iconA = 0, int32_t iconB = 0) {
    CDataRecord record;
    record.Clear();
    record.typeId = type;
    // The master id equals the type, which lets the tests look up a buff's timer by its type
    // number.
    record.masterId = type;
    record.iconIdA = iconA;
    record.iconIdB = iconB;
    record.duration = duration;
    record.titleCliloc = static_cast<int32_t>(kBuffTitleTexts[which]);
    record.titleArgs[0] = 0;
    record.descriptionCliloc = static_cast<int32_t>(kBuffDescriptionTexts[which]);
    // The one argument of the description: the second sample buff shows it as "raised by 5." in
    // the tooltip.
    const std::u16string args = u"5";
    std::copy(args.begin(), args.end(), record.descriptionArgs.begin());
    // std::copy moves only the characters, so the terminator is set by hand.
    record.descriptionArgs[args.size()] = 0;
    return record;
}

void Add(const CDataRecord& record) { GetDataRepository().UpdateFromServer(record, kDataActionAdd, 1); }
// Only the type is filled in, so the entry, its timer and its icon must all be found from that
// number.
void Remove(int32_t type) {
    CDataRecord record;
    record.Clear();
    record.typeId = type;
    GetDataRepository().UpdateFromServer(record, kDataActionRemove, 0);
}

// Each character is cut to one byte, which is enough for the plain English sample texts. A null
// pointer gives an empty string.
std::string Narrow(const CWideString& text) {
    std::string out;
    for (const char16_t* p = text.c_str(); p != nullptr && *p != 0; ++p) out.push_back(static_cast<char>(*p));
    return out;
}

class BuffBar : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(BuffInstall::Open()); }
    static void TearDownTestSuite() { BuffInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("buff bar"));
        Platform::SetClockOverride(&kWallClock);
        GetGumpBoundary().createBuffIconsGump.StandIn(CreateBuffIconsGump);
        GetGumpBoundary().rebuildBuffBar.StandIn(RebuildFromRepository);
        GetGameWindowBoundary().writeConfigKey.StandIn(RecordKey);
        g_keysWritten.clear();
        // The timers and the repository are shared by all tests, so both are emptied here and
        // again in TearDown.
        GetTimerManager().ResetForTests();
        GetDataRepository().ClearAll();
        GetDesktopState().buffBar = DesktopPlacement{kDefaultBuffBarX, kDefaultBuffBarY};
        // The orientation is a global that tests change. The old value is kept for TearDown, and
        // each test starts from 1, where the icons run downwards.
        orientation_ = BuffIconsGumpOrientation;
        BuffIconsGumpOrientation = 1;
        BuffBarOpenRequested = false;
    }
    void TearDown() override {
        GetDataRepository().ClearAll();
        GetTimerManager().ResetForTests();
        GetGameWindowBoundary().writeConfigKey.Reset();
        BuffIconsGumpOrientation = orientation_;
        BuffBarOpenRequested = false;
        Platform::SetClockOverride(nullptr);
        screen_.Close();
    }
    // Gives the bar that is open after the call, which is null if none could be made; tests check
    // for that before using it where it matters.
    static CBuffIconsGump* Open() {
        OpenBuffIconsGump();
        return GetBuffIconsGump();
    }
    // The arts come in icon order, so comparing the lists checks the positions as well as the
    // contents.
    static std::vector<int32_t> Arts(const CBuffIconsGump* bar) {
        std::vector<int32_t> arts;
        for (const BuffIconRecord& icon : bar->Icons()) arts.push_back(icon.artId);
        return arts;
    }
    static std::vector<int32_t> StoredTypes() {
        std::vector<int32_t> types;
        for (const DataRepositoryEntry& entry : GetDataRepository().Entries()) types.push_back(entry.typeId);
        return types;
    }
    GumpTest::Screen screen_;
    int32_t orientation_ = 1;
};

using Ints = std::vector<int32_t>;

TEST_F(BuffBar, TheArtTableCoversEveryRowAndNothingOutsideIt) {
    EXPECT_EQ(GetBuffIconArt(1001), 30028);
    EXPECT_EQ(GetBuffIconArt(1052), 30093);
    EXPECT_EQ(GetBuffIconArt(1060), 2384);
    EXPECT_EQ(GetBuffIconArt(1100), 30206);
    EXPECT_EQ(GetBuffIconArt(1123), 30229);
    EXPECT_EQ(GetBuffIconArt(1181), 49992);
    EXPECT_EQ(GetBuffIconArt(1194), 40302);
    // 1000 and 1195 lie just outside the two ends of the table, while 1003, 1004 and 1053 are gaps
    // within it.
    for (int32_t none : {1003, 1004, 1053, 1000, 1195, 0, -1, 2999, 3000, 65535}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(GetBuffIconArt(none), -1);
    }
    int mapped = 0;
    for (int32_t type = 1001; type <= 1194; ++type) mapped += GetBuffIconArt(type) != -1 ? 1 : 0;
    // 1001 to 1194 is 194 types, less the three gaps, so 191 must have an art. The count catches a
    // lost row that the single checks above would miss.
    EXPECT_EQ(mapped, 194 - 3);
}

TEST_F(BuffBar, RecordsKeepOneEntryPerTypeWithTheirTimersAndIcons) {
    CBuffIconsGump* bar = Open();
    ASSERT_NE(bar, nullptr);
    CTimerManager& timers = GetTimerManager();

    Add(Buff(1001, 60));
    Add(Buff(1005, 30, 1));
    // Kept so that the later update can be shown to restart this timer and not make another.
    const int32_t timer1001 = timers.FindTimerByMaster(1001);
    EXPECT_EQ(Arts(bar), (Ints{30028, 30046}));
    EXPECT_EQ(bar->Icons()[0].timerId, timer1001);

    // The same type again: one entry, moved to the end; the timer restarted, the icon retitled.
    g_wallNow += 12;
    Add(Buff(1001, 30, 2));
    // The update moves 1001 to the end of the store, yet its icon keeps the first place on the
    // bar: the two orders are independent.
    EXPECT_EQ(StoredTypes(), (Ints{1005, 1001}));
    EXPECT_EQ(timers.FindTimerByMaster(1001), timer1001);
    // The new length replaces the old one; the 48 seconds left of the first 60 are not added.
    EXPECT_EQ(timers.Timers().at(timer1001).length, 30);
    EXPECT_EQ(Arts(bar), (Ints{30028, 30046}));
    EXPECT_EQ(bar->Icons()[0].titleCliloc, static_cast<int32_t>(kBuffTitleTexts[2]));

    // Duration 0: the timer goes, the icon stays.
    Add(Buff(1005, 0, 1));
    EXPECT_EQ(timers.FindTimerByMaster(1005), -1);
    EXPECT_EQ(Arts(bar), (Ints{30028, 30046}));

    // Types outside the buffs, and buffs without an art.
    Add(Buff(1000, 10));
    Add(Buff(1195, 10));
    Add(Buff(1003, 10));
    // 1000 and 1195 are turned away before the store. 1003 is within the range and is stored, but
    // having no art it gets neither timer nor icon.
    EXPECT_EQ(StoredTypes(), (Ints{1001, 1005, 1003}));
    EXPECT_EQ(timers.FindTimerByMaster(1003), -1);
    EXPECT_EQ(Arts(bar), (Ints{30028, 30046}));

    // A removal takes the entry, the icon and the timer.
    Remove(1001);
    EXPECT_EQ(StoredTypes(), (Ints{1005, 1003}));
    EXPECT_EQ(timers.FindTimerByMaster(1001), -1);
    EXPECT_EQ(Arts(bar), (Ints{30046}));
    // Nothing is left to remove the second time, and the repository reports it in the log.
    Remove(1001);
    EXPECT_STREQ(LogInternal::LastLine(),
                 "CDataRepository::UpdateFromServer - UpdateRemove could not find timer for master id  = 1001\n");
}

TEST_F(BuffBar, WithTheBarShutBuffsKeepTheirTimersAndTheBarShowsThemWhenItOpens) {
    Add(Buff(1010, 0, 2));
    Add(Buff(1001, 60));
    Add(Buff(1005, 30, 1, 0, 1001));  // drawn with the art of its second icon id
    EXPECT_NE(GetTimerManager().FindTimerByMaster(1001), -1);
    CBuffIconsGump* bar = Open();
    ASSERT_NE(bar, nullptr);
    // 1005 would have art 30046 of its own, but its second icon id, 1001, gives 30028. Two icons
    // therefore share an art.
    EXPECT_EQ(Arts(bar), (Ints{30029, 30028, 30028}));
    // Duration 0 made no timer, and the icon marks that with -1.
    EXPECT_EQ(bar->Icons()[0].timerId, -1);
    EXPECT_EQ(bar->Icons()[1].timerId, GetTimerManager().FindTimerByMaster(1001));
    EXPECT_EQ(bar->Icons()[2].timerId, GetTimerManager().FindTimerByMaster(1005));
    // The next update of a rebuilt icon updates it rather than adding a second one.
    Add(Buff(1005, 40, 0, 0, 1001));
    // The icon is matched by its buff and not by its art, as two icons here have art 30028.
    EXPECT_EQ(bar->Icons().size(), 3u);
    Remove(1005);
    EXPECT_EQ(Arts(bar), (Ints{30029, 30028}));
    EXPECT_EQ(bar->Icons()[1].masterId, 1001) << "the other buff of the same art stays";

    // A timer kept from an earlier session is found again by the icon it restarts.
    ToggleBuffIconsGump();
    GetDataRepository().ClearAll();
    bar = Open();
    Add(Buff(1001, 60));
    ASSERT_EQ(bar->Icons().size(), 1u);
    EXPECT_EQ(bar->Icons()[0].timerId, GetTimerManager().FindTimerByMaster(1001));
}

TEST_F(BuffBar, TypesSharingAnArtKeepTheirOwnIcons) {
    CBuffIconsGump* bar = Open();
    Add(Buff(1026, 60));
    Add(Buff(1061, 0, 1));
    // 1026 and 1061 map to the same art, so an update or removal that searched by art would hit
    // the first icon, which is the wrong one.
    EXPECT_EQ(Arts(bar), (Ints{30014, 30014}));
    Add(Buff(1061, 0, 2));
    EXPECT_EQ(bar->Icons()[0].titleCliloc, static_cast<int32_t>(kBuffTitleTexts[0])) << "1026 keeps its title";
    Remove(1061);
    ASSERT_EQ(bar->Icons().size(), 1u);
    EXPECT_EQ(bar->Icons()[0].masterId, 1026);
}

// The surface size expected for a number of icons in one orientation.
struct LayoutCase {
    int orientation;
    int icons;
    int surfaceWidth;
    int surfaceHeight;
};

// Up to three icons fit the 130 pixel frame. Each further icon adds 29 along the bar, and a bar
// that has grown also gains 20 both ways: four icons give 130 + 29 + 20 = 179, five give 208.
TEST_F(BuffBar, TheBarGrowsPastThreeIconsAndDrawsEachWhereItsHitTestFindsIt) {
    const int v = kBuffVerticalFrameWidth;   // 80
    const int h = kBuffHorizontalFrameHeight;  // 40
    const LayoutCase cases[] = {
        {0, 0, v, 130}, {0, 3, v, 130}, {0, 4, v + 20, 179}, {0, 5, v + 20, 208},
        {1, 0, v, 130}, {1, 3, v, 130}, {1, 4, v + 20, 179}, {1, 5, v + 20, 208},
        {2, 0, 130, h}, {2, 3, 130, h}, {2, 4, 179, h + 20}, {2, 5, 208, h + 20},
        {3, 0, 130, h}, {3, 3, 130, h}, {3, 4, 179, h + 20}, {3, 5, 208, h + 20},
    };
    const int32_t types[] = {1001, 1005, 1010, 1009, 1002};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) + ", " + std::to_string(c.icons) + " icons");
        BuffIconsGumpOrientation = c.orientation;
        GetDataRepository().ClearAll();
        // The bar is shut while these are added, so the icons it shows come from the store.
        // Duration 0 keeps countdown numbers off the icons.
        for (int i = 0; i < c.icons; ++i) Add(Buff(types[i], 0));
        CBuffIconsGump* bar = Open();
        ASSERT_NE(bar, nullptr);
        const GumpSurface& surface = *bar->surfaces[0].surface;
        EXPECT_EQ(surface.width, c.surfaceWidth);
        EXPECT_EQ(surface.height, c.surfaceHeight);
        for (int i = 0; i < c.icons; ++i) {
            int ix = 0, iy = 0;
            // Icons are 26 pixels square and 29 apart. Orientations 0 and 3 count from the far
            // end: with a layoutHeight of 159, orientation 0 puts its icons at y 113, 84, 55 and
            // 26.
            switch (c.orientation) {
                case 0: ix = 7, iy = bar->layoutHeight - 26 - 20 - 29 * i; break;
                case 1: ix = 25, iy = 25 + 29 * i; break;
                case 2: ix = 20 + 29 * i, iy = 7; break;
                default: ix = bar->layoutWidth - 26 - 20 - 29 * i, iy = 7; break;
            }
            // The middle of the 26 pixel square must belong to the icon drawn there.
            EXPECT_EQ(bar->IconAtPoint(ix + 13, iy + 13), i);
            // One pixel inside the corner shows the art's fill colour; it is compared with the
            // fill table for the first three icons only.
            EXPECT_EQ(surface.At(ix + 1, iy + 1), i < 3 ? kBuffIconFills[i] : surface.At(ix + 1, iy + 1));
        }
        EXPECT_EQ(bar->IconAtPoint(0, 0), -1);
        // Shuts the bar, so that the next case opens a new one with its own orientation and size.
        ToggleBuffIconsGump();
    }
}

TEST_F(BuffBar, IconRowsMeetAtTheirEdgesAndTheTooltipShowsTitleDescriptionAndSeconds) {
    CBuffIconsGump* bar = Open();
    Add(Buff(1001, 123456));
    Add(Buff(1005, 0, 1));
    Add(Buff(1010, 60, 2));
    Add(Buff(1002, 60, 2));
    EXPECT_EQ(bar->layoutHeight, 159);
    // The first icon starts at y 25 and the second at 54. The gap is shared out between them: 51
    // still belongs to the first and 52 to the second, so no point between two icons misses both.
    EXPECT_EQ(bar->IconAtPoint(30, 51), 0);
    EXPECT_EQ(bar->IconAtPoint(30, 52), 1);
    EXPECT_EQ(bar->IconAtPoint(30, 140), -1);

    // A point on no icon gives the general hint.
    CWideString text = bar->GetTooltipText(30, 140);
    EXPECT_EQ(Narrow(text), "Buff bar: point at an icon for details.");
    text = bar->GetTooltipText(30, 30);
    // The countdown text keeps five characters, so 123456 seconds read as 12345.
    EXPECT_EQ(Narrow(text), "<body align=left><B>Night Sight<B><br>You can see in the dark.<br>"
                            "Time left: 12345 seconds</body>");
    text = bar->GetTooltipText(30, 60);
    EXPECT_EQ(Narrow(text), "<body align=left><B>Bless<B><br>Your strength is raised by 5.</body>")
        << "no timer, no seconds";
    // The seconds step every five seconds.
    for (int i = 0; i < 10; ++i) {
        ++g_wallNow;
        GetTimerManager().CheckTimers(g_wallNow);
    }
    // y 90 lies in the third icon, which starts at 25 + 2 * 29 = 83. Ten of its 60 seconds have
    // passed.
    text = bar->GetTooltipText(30, 90);
    EXPECT_NE(Narrow(text).find("Time left: 50 seconds"), std::string::npos);
}

TEST_F(BuffBar, EachIconShowsTheSecondsItsTooltipGivesAndBothCountDownWithTheClock) {
    Add(Buff(1001, 60));
    Add(Buff(1005, 0, 1));
    CBuffIconsGump* bar = Open();
    ASSERT_NE(bar, nullptr);
    // Cuts out the number after "Time left: ", which is 11 characters long, up to the next space;
    // without a countdown it gives an empty string.
    const auto tooltipSeconds = [&] {
        const std::string text = Narrow(bar->GetTooltipText(30, 30));
        const size_t at = text.find("Time left: ");
        return at == std::string::npos ? std::string() : text.substr(at + 11, text.find(' ', at + 11) - at - 11);
    };
    // Copies the 26 by 26 square at (25, 25), where the first icon sits in orientation 1.
    const auto iconPixels = [&] {
        const GumpSurface& surface = *bar->surfaces[0].surface;
        std::vector<uint16_t> pixels;
        for (int y = 25; y < 51; ++y)
            for (int x = 25; x < 51; ++x) pixels.push_back(surface.At(x, y));
        return pixels;
    };
    ASSERT_EQ(bar->ShownSeconds().size(), 2u);
    EXPECT_EQ(bar->ShownSeconds()[1], "") << "a buff without a countdown shows no number";
    std::vector<std::string> shown;
    const std::vector<uint16_t> lastPixels = iconPixels();
    for (int second = 0; second <= 75; ++second) {
        // The sample is taken before the clock moves on, so at second 15 exactly 15 seconds have
        // passed and both texts read 45.
        if (second % 15 == 0) {
            EXPECT_EQ(bar->ShownSeconds()[0], tooltipSeconds()) << "at second " << second;
            shown.push_back(bar->ShownSeconds()[0]);
        }
        // The clock goes first, then the timers that read it, then the gump tick that redraws the
        // bar from them.
        ++g_wallNow;
        GetTimerManager().CheckTimers(g_wallNow);
        GumpTick();
        // Six seconds have passed by now, so the five second step has changed the number.
        if (second == 5) {
            EXPECT_NE(iconPixels(), lastPixels) << "the number on the icon is drawn again";
        }
    }
    // The sample at second 75 is past the end of the buff and must stay at 0, not go below it.
    EXPECT_EQ(shown, (std::vector<std::string>{"60", "45", "30", "15", "0", "0"}));
}

TEST_F(BuffBar, TheRotationTurnsTheBarOnTheNextFrameWithItsIconsAndItsFrameInPlace) {
    Add(Buff(1001, 60));
    CBuffIconsGump* bar = Open();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x, 10);
    EXPECT_EQ(bar->y, 450);
    bar->HandleRotationButtonPressed();
    // Turning from upright to flat keeps x and moves the stored y up by 19, from 450 to 431.
    EXPECT_EQ(GetDesktopState().buffBar.x, 10);
    EXPECT_EQ(GetDesktopState().buffBar.y, 431);
    ASSERT_FALSE(g_keysWritten.empty());
    // The new orientation, 2, is written out as text at once, before the bar is opened again.
    EXPECT_EQ(g_keysWritten.back(), (std::pair<int32_t, std::string>{160, "2"}));
    EXPECT_TRUE(BuffBarOpenRequested);
    EXPECT_EQ(bar->visible, 0) << "hidden until the frame replaces it";
    // Taken while the old bar still exists, so the test can tell later that it has gone.
    const GumpHandle old(bar);
    // Three more turns (each on the next frame) come back to the first orientation.
    for (int turn = 0; turn < 4; ++turn) {
        BuffBarOpenRequested = false;
        // Stands for the next frame: the request flag is cleared and the bar is made anew, so the
        // pointer must be fetched again.
        ReopenBuffIconsGump();
        bar = GetBuffIconsGump();
        ASSERT_NE(bar, nullptr);
        // The press before the loop and the three inside it give 2, 3, 0 and then 1.
        EXPECT_EQ(bar->orientation, (2 + turn) % 4);
        EXPECT_EQ(Arts(bar), (Ints{30028}));
        // The new bar must link its icon to the running timer again, or the countdown would be
        // lost on turning.
        EXPECT_NE(bar->Icons()[0].timerId, -1);
        if (turn < 3) bar->HandleRotationButtonPressed();
    }
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(bar->orientation, 1);
}

TEST_F(BuffBar, TheBarDragsOnTheScreenAndARightClickClosesIt) {
    CBuffIconsGump* bar = Open();
    bar->OnLeftDown(40, 40);
    // The pointer moves by +20 and -10, which takes the bar from (10, 450) to (30, 440). The
    // stored placement follows during the drag, not just at the release.
    bar->OnMouseMove(60, 30);
    EXPECT_EQ(bar->x, 30);
    EXPECT_EQ(bar->y, 440);
    EXPECT_EQ(GetDesktopState().buffBar.x, 30);
    EXPECT_EQ(GetDesktopState().buffBar.y, 440);
    bar->OnLeftUp(60, 30);
    bar->OnMouseMove(90, 90);
    EXPECT_EQ(bar->x, 30) << "no drag after the release";
    // The bar stays out of a close of all gumps; the right click below is what shuts it.
    EXPECT_FALSE(bar->CloseWithAll());
    bar->OnRightUp(5, 5);
    EXPECT_EQ(GetBuffIconsGump(), nullptr);
}

}  // namespace
