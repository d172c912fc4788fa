// The splash screen's timing on an injected clock, its once-per-run rule, the after-splash step into the main
// menu, the Japanese arts, and the order of the front-end mode's steps.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/time_source.h"
#include "frame/client_config.h"
#include "frame/entry.h"
#include "front_end_data.h"
#include "frontend/acct_login.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/main_menu.h"
#include "frontend/splash_screen.h"
#include "frontend_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "render/game_view.h"
#include "render/text/gump_art.h"

namespace {

using namespace FrontEndTest;

// The tests move time by hand: g_timeSource points at FakeClock, so the clock stands still until a
// test assigns g_now, and a following GumpTick acts on the new value. The value carries over from
// one test to the next, so a test that shows a splash sets it first.
uint32_t g_now = 0;
uint32_t FakeClock() { return g_now; }

// Art numbers that splashes handed to their end callback, in order. An empty list after a tick or
// a click means that no splash shown with RecordEnd has ended since the last clear.
std::vector<int> g_ended;
void RecordEnd(int art) { g_ended.push_back(art); }

class SplashScreen : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("splash"));
        g_timeSource = FakeClock;
        g_ended.clear();
    }
    void TearDown() override {
        // The language code is global and the Japanese test leaves it at "kor", so it is put back
        // here for the tests that follow.
        SetLanguageCode("enu");
        screen_.Close();
    }
    Screen screen_;
};

TEST_F(SplashScreen, EndsOnTheFirstTickThatReachesItsDurationAlsoAcrossTheClockWrap) {
    // Started 3 ms before the clock wraps: 4999 ms later it still shows, 5000 ms later it ends.
    for (const uint32_t start : {1000u, 0xFFFFFFFDu}) {
        SCOPED_TRACE(start);
        // The round before leaves the once-per-run mark set, and ShowSplashScreen would return 0
        // for the second start value without this reset.
        ResetFrontEndForTests();
        g_ended.clear();
        g_now = start;
        ASSERT_EQ(ShowSplashScreen(333, 5000, RecordEnd), 1);
        CSplashScreenGump* splash = CurrentSplash.Get();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(ModalGump, splash);
        EXPECT_EQ(TopGumpList, splash);
        EXPECT_STREQ(splash->kindName, "Splash gump");
        EXPECT_EQ(splash->width, 640);
        EXPECT_EQ(splash->height, 480);
        // Unsigned arithmetic wraps here: from 0xFFFFFFFD, 4999 ms later the clock reads 4996,
        // which is less than the start, yet the elapsed time must still count as 4999.
        g_now = start + 4999;
        GumpTick();
        EXPECT_TRUE(IsValidObject(splash));
        EXPECT_TRUE(g_ended.empty());
        g_now = start + 5000;
        GumpTick();
        // The splash is gone after this tick, so the pointer serves only as a value to ask about
        // and must not be dereferenced any more.
        EXPECT_FALSE(IsValidObject(splash));
        EXPECT_EQ(g_ended, std::vector<int>{333});
        EXPECT_EQ(ModalGump, nullptr);
        // The registry keeps its mark: a second splash never shows in this run.
        EXPECT_TRUE(CurrentSplash.IsSet());
        EXPECT_EQ(CurrentSplash.Get(), nullptr);
        EXPECT_EQ(ShowSplashScreen(333, 5000, RecordEnd), 0);
    }
}

TEST_F(SplashScreen, ASecondSplashWhileTheFirstShowsIsRefusedAndClicksDoNothing) {
    g_now = 50;
    ASSERT_EQ(ShowSplashScreen(333, 5000, RecordEnd), 1);
    CSplashScreenGump* splash = CurrentSplash.Get();
    // A different art and a much shorter duration are asked for, so a refusal that still changed
    // the running splash would have something to change.
    EXPECT_EQ(ShowSplashScreen(332, 100, RecordEnd), 0);
    EXPECT_EQ(CurrentSplash.Get(), splash);
    // A click goes to the modal splash, which ignores it; the splash stays.
    Click(320, 240);
    // The clock stays at 50 and no tick runs in this test, so only the clicks themselves could end
    // the splash.
    Click(5, 5);
    EXPECT_TRUE(IsValidObject(splash));
    EXPECT_EQ(ModalGump, splash);
    EXPECT_TRUE(g_ended.empty());
}

TEST_F(SplashScreen, CopiesEveryPixelOfItsArtAndLeavesAMissingArtBlack) {
    g_now = 0;
    ShowSplashScreen(333, 5000, nullptr);
    const GumpSurface& surface = *CurrentSplash.Get()->surfaces[0].surface;
    EXPECT_EQ(surface.At(0, 0), GetGumpArtPixel(333, 0, 0));
    EXPECT_EQ(surface.At(300, 220), GetGumpArtPixel(333, 300, 220));
    // An art the data lacks leaves the surface black, and the splash still ends.
    ResetFrontEndForTests();
    // g_now is still 0, so this splash of 10 ms is due at the tick below with the clock at 10. It
    // has no end callback, which ShowSplashScreen accepts as null.
    ShowSplashScreen(12345, 10, nullptr);
    const GumpSurface& black = *CurrentSplash.Get()->surfaces[0].surface;
    EXPECT_EQ(std::count(black.pixels.begin(), black.pixels.end(), uint16_t{0}),
              static_cast<std::ptrdiff_t>(black.pixels.size()));
    CSplashScreenGump* splash = CurrentSplash.Get();
    g_now = 10;
    GumpTick();
    EXPECT_FALSE(IsValidObject(splash));
}

TEST_F(SplashScreen, TheAfterSplashStepOpensOneMainMenuWithItsMusicOnceAndFocusesThePassword) {
    // Static, so that the lambda below can reach it without a capture. It keeps its contents if
    // the test runs again in the same process, hence the clear.
    static std::vector<int> tracks;
    tracks.clear();
    GetFrontEndBoundary().isMusicOn.StandIn([] { return true; });
    GetFrontEndBoundary().playMusicTrack.StandIn([](int track) { tracks.push_back(track); });
    // Without the intro movie, whose gump would sit above the menu (the movie gumps have tests of their own).
    const bool showIntro = ShowIntroAnim;
    const bool firstLaunch = ClientFirstLaunch;
    ShowIntroAnim = false;
    ClientFirstLaunch = false;
    // The destructor puts both options back on every way out, including the early return of a
    // failed ASSERT.
    struct Restore {
        bool intro, first;
        ~Restore() {
            ShowIntroAnim = intro;
            ClientFirstLaunch = first;
        }
    } restore{showIntro, firstLaunch};
    // The splash that start-up shows: 5000 ms, then the after-splash step.
    g_now = 0;
    ShowStartupSplash();
    g_now = 4999;
    GumpTick();
    EXPECT_EQ(CurrentMainMenu, nullptr);
    g_now = 5000;
    GumpTick();
    ASSERT_NE(CurrentMainMenu, nullptr);
    ASSERT_NE(CurrentAcctLogin, nullptr);
    EXPECT_EQ(TopGumpList, CurrentMainMenu);
    EXPECT_EQ(CurrentAcctLogin->parent, CurrentMainMenu);
    EXPECT_EQ(FocusGump, CurrentAcctLogin->passwordField);
    EXPECT_EQ(tracks, std::vector<int>{8});
    // Opening it again builds no second menu: the focus goes back to the password field.
    CMainMenuGump* menu = CurrentMainMenu;
    // The focus is moved away first; otherwise the password field would still hold it and the
    // check below would pass even if OpenMainMenu did nothing.
    SetFocusGump(CurrentAcctLogin->accountField);
    OpenMainMenu();
    EXPECT_EQ(CurrentMainMenu, menu);
    EXPECT_EQ(FocusGump, CurrentAcctLogin->passwordField);
    int menus = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) menus += gump == menu ? 1 : 0;
    EXPECT_EQ(menus, 1);
    // Only the menu is kept single: the second OpenMainMenu asks for track 8 again.
    EXPECT_EQ(tracks, (std::vector<int>{8, 8}));
}

TEST_F(SplashScreen, JapaneseInAnyCaseChoosesTheSplashAndTheWindowPictureOfItsArts) {
    struct Case {
        const char* code;
        int splash;
        int picture;
    } const cases[] = {{"jpn", 332, SampleData::kLoginPictureJapaneseArt},
                       {"JPN", 332, SampleData::kLoginPictureJapaneseArt},
                       {"Jpn", 332, SampleData::kLoginPictureJapaneseArt},
                       {"enu", 333, SampleData::kLoginPictureArt},
                       {"kor", 333, SampleData::kLoginPictureArt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both the splash number and the window's picture follow the code set here, with no
        // restart between rounds. "kor" shows that a language other than English still gets the
        // standard arts.
        SetLanguageCode(c.code);
        EXPECT_EQ(GetSplashArtId(), c.splash);
        CreateMainMenu();
        // The panel of the window's picture (one row inside its rim) comes from the language's art.
        const GumpSurface& surface = *CurrentAcctLogin->surfaces[0].surface;
        EXPECT_EQ(surface.At(445, 400), GetGumpArtPixel(c.picture, 445, 400));
        // Guards the check above: if both arts had the same colour at this point, a wrong choice
        // of picture would go unnoticed.
        EXPECT_NE(GetGumpArtPixel(SampleData::kLoginPictureArt, 445, 400),
                  GetGumpArtPixel(SampleData::kLoginPictureJapaneseArt, 445, 400));
    }
}

// ---- Front-end mode ----

std::vector<std::string> g_steps;

// Notes a step together with the state at the moment it is called, so the strings prove the order
// of work that makes no boundary call. "windowed 640x480" says that the game area was already
// resized, its position already at 0, 0 and the world already left; a step taken too early would
// read "windowed other offset connected".
void RecordStepState(const char* step) {
    std::string entry = step;
    entry += GetGameViewWidth() == 640 && GetGameViewHeight() == 480 ? " 640x480" : " other";
    if (GameViewPos.x != 0 || GameViewPos.y != 0) entry += " offset";
    if (g_worldEntered) entry += " connected";
    g_steps.push_back(entry);
}

class FrontEndMode : public SplashScreen {
protected:
    void SetUp() override {
        SplashScreen::SetUp();
        g_steps.clear();
        GetFrontEndBoundary().switchToWindowed.StandIn([] { RecordStepState("windowed"); });
        GetFrontEndBoundary().switchToFullScreen.StandIn([] { RecordStepState("full screen"); });
        GetFrontEndBoundary().setMainWindowClientSize.StandIn([](int w, int h) {
            // The temporary string lives until the end of this call, and RecordStepState copies
            // the text, so the pointer is not kept.
            RecordStepState(("client " + std::to_string(w) + "x" + std::to_string(h)).c_str());
        });
        GetFrontEndBoundary().setWindowResizable.StandIn(
            [](bool resizable) { RecordStepState(resizable ? "resizable" : "fixed"); });
    }
};

TEST_F(FrontEndMode, LeavesTheWorldSizesTheGameAreaReentersFullScreenAndFixesTheWindowInOrder) {
    for (const bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen);
        g_steps.clear();
        static bool s_fullScreen;
        // Assigned apart from the declaration, because a static's initialiser runs only once and
        // the second round would keep the first round's true. The lambda below reads it without a
        // capture.
        s_fullScreen = fullScreen;
        GetFrontEndBoundary().fullScreenOption.StandIn([] { return s_fullScreen; });
        // Each value that EnterFrontEndMode must reset starts out wrong: connected, offset by 40,
        // 30 and sized 800x600.
        g_worldEntered = true;
        GameViewPos = GameViewPoint{40, 30};
        SetGameViewSize(800, 600);
        EnterFrontEndMode();
        std::vector<std::string> expected;
        // With the full-screen option on, the window goes through windowed mode and back before
        // its client size is set; with it off, neither switch may be called.
        if (fullScreen) expected = {"windowed 640x480", "full screen 640x480"};
        expected.push_back("client 640x480 640x480");
        expected.push_back("fixed 640x480");
        EXPECT_EQ(g_steps, expected);
        EXPECT_FALSE(g_worldEntered);
        EXPECT_EQ(GameViewPos.x, 0);
        EXPECT_EQ(GameViewPos.y, 0);
    }
}

TEST_F(FrontEndMode, TheSplashAndTheMenuEachEnterIt) {
    GetFrontEndBoundary().fullScreenOption.StandIn([] { return false; });
    g_now = 0;
    ShowSplashScreen(333, 5000, nullptr);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"client 640x480 640x480", "fixed 640x480"}));
    // Cleared while the splash still shows, so the second list holds only what CreateMainMenu
    // does: it enters the mode in full again rather than relying on the splash having done so.
    g_steps.clear();
    CreateMainMenu();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"client 640x480 640x480", "fixed 640x480"}));
}

}  // namespace
