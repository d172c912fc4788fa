// The movie player and the movie gumps on a stand-in backend: opening and its refusals, the copy flags,
// the frame steps to the end, geometry by name, skipping, the next steps, music and subtitles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "audio/movie_gump.h"
#include "audio/movie_player.h"
#include "audio/music_control.h"
#include "base/log.h"
#include "gump_fixture.h"
#include "gumps/gump_manager.h"
#include "platform/midi_player.h"
#include "render/back_buffer.h"
#include "support/fake_movie_backend.h"
#include "support/zk_movie_writer.h"
#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"

namespace {

using namespace GumpTest;
using TestSupport::FakeMovieBackend;

// The sample install with its localisation texts, so the intro finds its subtitle table.
class LocalisedInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

class MovieGumps : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LocalisedInstall::Open()); }
    static void TearDownTestSuite() { LocalisedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("movie gumps"));
        // The reset also forgets the sound system, which the first test relies on when it expects
        // a refusal. It comes before the backend is set, so that a movie left from an earlier test
        // cannot reach into this test's backend.
        MoviePlayerTesting::Reset();
        SetMovieBackend(&backend_);
        // The music switch outlives a test and movies turn it off, so it is saved here and put
        // back in TearDown.
        musicWasOn_ = IsMusicOn();
    }
    void TearDown() override {
        screen_.Close();
        MoviePlayerTesting::Reset();
        // The player was given the address of a fixture member, which dies with the fixture after
        // this method. Clearing it here leaves no pointer to a destroyed backend.
        SetMovieBackend(nullptr);
        EnableMusic(musicWasOn_);
    }

    /// The top-level movie gump, or null.
    static CGumpBinkMovie* Movie() { return dynamic_cast<CGumpBinkMovie*>(TopGumpList); }
    // The clip covers the whole screen. A draw can destroy the gump it is called on, so after a
    // draw that may end the movie, ask Movie() instead of using the old pointer.
    static void Draw(CGumpBinkMovie* gump) { gump->Draw(GumpRect{0, 0, kW, kH}); }
    // Rows are kW pixels apart. The same distance in bytes, kW * 2 for 16-bit pixels, is what
    // DrawMovieFrame takes as its pitch.
    static uint16_t Pixel(int x, int y) { return GetBackBufferBits()[static_cast<size_t>(y) * kW + x]; }

    Screen screen_;
    FakeMovieBackend backend_;
    bool musicWasOn_ = true;
};

TEST_F(MovieGumps, OpeningAnswersAndCopyFlags) {
    EXPECT_EQ(DrawMovieFrame(GetBackBufferBits(), kW * 2, kH, 0, 0), kMovieFrameNone);
    EXPECT_EQ(OpenMovie("a.bik", 320, 160, true, false), kMovieRefused) << "no sound system yet";
    // A null sound system still counts as one having been set: the same call that was refused
    // above now opens.
    SetMovieSoundSystem(nullptr);
    ASSERT_EQ(OpenMovie("a.bik", 320, 160, true, false), kMovieOpened);
    EXPECT_TRUE(IsMoviePlaying());
    // The fourth argument of OpenMovie decides one bit here: true gives 0xC0000009 and false,
    // further down, gives 0x80000009, a difference of 0x40000000.
    EXPECT_EQ(GetMovieCopyFlags(), 0xC0000009u);
    EXPECT_EQ(GetMovieFrameNumber(), 0u);
    EXPECT_EQ(OpenMovie("b.bik", 320, 160, true, false), kMovieRefused) << "one movie at a time";
    CloseMovie();
    EXPECT_FALSE(IsMoviePlaying());
    // The refused second open must not have closed or replaced the first movie, so exactly one
    // close is counted.
    EXPECT_EQ(backend_.closes, 1);
    ASSERT_EQ(OpenMovie("c.bik", 320, 160, false, false), kMovieOpened);
    EXPECT_EQ(GetMovieCopyFlags(), 0x80000009u);
    CloseMovie();

    backend_.openResult = FakeMovieBackend::OpenResult::Fails;
    EXPECT_EQ(OpenMovie("d.bik", 320, 160, true, false), kMovieOpenFailed);
    EXPECT_FALSE(IsMoviePlaying());
    // An exception from the backend must stop inside OpenMovie and become an answer of its own,
    // distinct from a plain failure. Either way the player stays idle and can be asked to open
    // again.
    backend_.openResult = FakeMovieBackend::OpenResult::Throws;
    EXPECT_EQ(OpenMovie("e.bik", 320, 160, true, false), kMovieOpenThrew);
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_EQ(DrawMovieFrame(GetBackBufferBits(), kW * 2, kH, 0, 0), kMovieFrameNone);
}

TEST_F(MovieGumps, TheSameFrameIsCopiedAgainUntilTheNextIsDue) {
    SetMovieSoundSystem(nullptr);
    ASSERT_EQ(OpenMovie("a.bik", 320, 160, true, false), kMovieOpened);
    // With no frame due, a draw can only repeat what has already been decoded.
    backend_.frameDue = false;
    // The first frame is taken without waiting; later ones only when the backend says they are due.
    EXPECT_EQ(DrawMovieFrame(GetBackBufferBits(), kW * 2, kH, 0, 0), kMovieFrameDrawn);
    EXPECT_EQ(GetMovieFrameNumber(), 1u);
    EXPECT_EQ(DrawMovieFrame(GetBackBufferBits(), kW * 2, kH, 0, 0), kMovieFrameDrawn);
    EXPECT_EQ(GetMovieFrameNumber(), 1u);
    // Two draws, one decoded frame, two copies: the picture is put back on the screen at each draw
    // even when the movie has not advanced.
    EXPECT_EQ(backend_.doFrameCalls, 1);
    EXPECT_EQ(backend_.copyFlags.size(), 2u);
    backend_.frameDue = true;
    EXPECT_EQ(DrawMovieFrame(GetBackBufferBits(), kW * 2, kH, 0, 0), kMovieFrameDrawn);
    EXPECT_EQ(GetMovieFrameNumber(), 2u);
    CloseMovie();
}

// Checks which names have a size, where the picture lands on the screen, and which size the
// backend is asked for.
TEST_F(MovieGumps, GeometryByTheStartOfTheName) {
    struct Case {
        const char* name;
        bool opens;
        int32_t y, width, height, openWidth, openHeight;
    };
    // The backend is asked for half the screen size and doubles it: 320x160 becomes 640x320 for
    // the intro, 320x240 becomes 640x480 for the logos. The intro starts at y 54 and so fills rows
    // 54 to 373.
    const Case cases[] = {
        {"intro.bik", true, 54, 640, 320, 320, 160},
        {"qxlogo.bik", true, 0, 640, 480, 320, 240},
        {"zeplogo.bik", true, 0, 640, 480, 320, 240},
        {"credits.bik", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend keeps adding to these lists, so they are emptied to make entry 0 belong to
        // this case.
        backend_.opens.clear();
        backend_.openedPaths.clear();
        CreateMovieGump(c.name, CGumpBinkMovie::kNextNothing, 1);
        CGumpBinkMovie* gump = Movie();
        ASSERT_NE(gump, nullptr);
        EXPECT_EQ(FocusGump, gump);
        EXPECT_EQ(gump->movieOpen, c.opens ? 1 : 0);
        // A name without a size is not marked done at creation, unlike a movie whose open failed;
        // it waits for the draw below.
        EXPECT_EQ(gump->done, 0);
        EXPECT_EQ(IsMoviePlaying(), c.opens);
        // This has to be an ASSERT, since the checks below index entry 0.
        ASSERT_EQ(backend_.opens.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(gump->movieX, 0);
            EXPECT_EQ(gump->movieY, c.y);
            EXPECT_EQ(gump->movieWidth, c.width);
            EXPECT_EQ(gump->movieHeight, c.height);
            EXPECT_EQ(backend_.opens[0].width, c.openWidth);
            EXPECT_EQ(backend_.opens[0].height, c.openHeight);
            EXPECT_TRUE(backend_.opens[0].doubled);
            const std::string path = backend_.openedPaths[0];
            // Only the end of the path is compared, because the folder in front of it depends on
            // where the sample install lies.
            const std::string tail = std::string("music\\") + c.name;
            EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
        }
        // A name without a size opens nothing and ends at its first draw.
        if (!c.opens) {
            Draw(gump);
            EXPECT_EQ(Movie(), nullptr);
        }
        // Destroying the gump also closes its movie. Without this the next case would be refused,
        // as only one movie can be open at a time.
        DestroyAllGumps();
        EXPECT_FALSE(IsMoviePlaying());
    }
}

TEST_F(MovieGumps, TheLastFrameEndsTheGumpAtTheNextDraw) {
    CreateMovieGump("intro.bik", CGumpBinkMovie::kNextNothing, 1);
    CGumpBinkMovie* gump = Movie();
    ASSERT_NE(gump, nullptr);
    // A filler that is neither black nor the movie's pixel lets the checks tell a cleared pixel
    // from one that was never touched.
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0x1234});
    // Draws 1 to 198 each advance one frame and must leave the gump running.
    for (int draw = 1; draw < 199; ++draw) {
        Draw(gump);
        ASSERT_EQ(gump->done, 0) << draw;
    }
    // The frame is cleared around and copied doubled at y 54.
    EXPECT_EQ(Pixel(0, 53), 0);
    EXPECT_EQ(Pixel(0, 54), backend_.pixel);
    // The last pixel of the doubled picture: column 639 of 640, and row 54 + 320 - 1 = 373. The
    // neighbours checked around it must be black.
    EXPECT_EQ(Pixel(639, 373), backend_.pixel);
    EXPECT_EQ(Pixel(0, 374), 0);
    EXPECT_EQ(Pixel(640, 100), 0);
    // The draw that advances to frame 199 answers 3; the next destroys the gump.
    Draw(gump);
    EXPECT_EQ(GetMovieFrameNumber(), 199u);
    // Reaching the last frame only marks the gump. It stays alive until the next draw, so this
    // final picture is still shown.
    EXPECT_EQ(gump->done, 1);
    EXPECT_EQ(backend_.copyFlags.back(), 0xC0000009u);
    Draw(gump);
    EXPECT_EQ(Movie(), nullptr);
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_EQ(backend_.closes, 1);
}

TEST_F(MovieGumps, APressOrKeyEndsOnlyASkippableMovieButEveryClickLandsOnIt) {
    struct Case {
        const char* name;
        void (*act)(CGumpBinkMovie&);
    };
    const Case cases[] = {
        {"left press", [](CGumpBinkMovie& g) { g.OnLeftDown(3, 4); }},
        {"right press", [](CGumpBinkMovie& g) { g.OnRightDown(3, 4); }},
        {"key", [](CGumpBinkMovie& g) { g.OnKey(27); }},
    };
    for (const Case& c : cases) {
        for (bool skippable : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (skippable ? ", skippable" : ", not skippable"));
            CreateMovieGump("intro.bik", CGumpBinkMovie::kNextNothing, skippable ? 1 : 0);
            CGumpBinkMovie* gump = Movie();
            ASSERT_NE(gump, nullptr);
            // The point lies outside the screen on purpose: the movie claims every position, so no
            // click reaches a gump beneath it.
            EXPECT_TRUE(gump->HitTest(-50, 2000));
            EXPECT_EQ(GumpAtPoint(700, 590, nullptr, false), gump);
            c.act(*gump);
            // The handlers only set the mark and do not destroy the gump, so it is still valid to
            // read here and to draw once more.
            EXPECT_EQ(gump->done, skippable ? 1 : 0);
            Draw(gump);
            EXPECT_EQ(Movie() == nullptr, skippable);
            // The movies that could not be skipped are still open at this point and must go before
            // the next case opens one.
            DestroyAllGumps();
        }
    }
}

TEST_F(MovieGumps, TheNextStepsChainLogoIntroAndClear) {
    // A movie of two frames is done after a single draw, which lets the test run the unskippable
    // logo to its end quickly.
    backend_.frames = 2;
    CreateMovieGump("qxlogo.bik", CGumpBinkMovie::kNextLogoThenIntro, 1);
    CGumpBinkMovie* first = Movie();
    ASSERT_NE(first, nullptr);
    first->OnKey(13);
    // This one draw both destroys the finished gump and creates the next, so a new movie is
    // already on top when it returns.
    Draw(first);
    // 1: "zeplogo.bik", not skippable, then step 2.
    CGumpBinkMovie* logo = Movie();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->name, "zeplogo.bik");
    EXPECT_EQ(logo->skippable, 0);
    EXPECT_EQ(logo->nextStep, CGumpBinkMovie::kNextIntroWithSubtitles);
    EXPECT_TRUE(IsMoviePlaying());
    // The logo ignores the key. The mark seen below comes from its last frame, not from this call.
    logo->OnKey(13);
    Draw(logo);  // frame 1 of 2: the last
    EXPECT_EQ(logo->done, 1);
    Draw(logo);
    // 2: the intro with subtitles, skippable, then step 3.
    auto* intro = dynamic_cast<CGumpBinkIntroMovie*>(Movie());
    // The cast checks the type as well as the presence: the step must build the gump with
    // subtitles, not the plain one.
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->name, "intro.bik");
    EXPECT_EQ(intro->skippable, 1);
    EXPECT_EQ(intro->nextStep, CGumpBinkMovie::kNextClearBackBuffer);
    // Dirties the buffer so that the black pixels at the end prove that the last step cleared it.
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0x1234});
    intro->OnLeftDown(0, 0);
    Draw(intro);
    // 3: the back buffer cleared, nothing after.
    EXPECT_EQ(Movie(), nullptr);
    EXPECT_EQ(Pixel(10, 10), 0);
    EXPECT_EQ(Pixel(kW - 1, kH - 1), 0);
    // One close for each of the three movies in the chain, whether it was skipped or ran out.
    EXPECT_EQ(backend_.closes, 3);
}

TEST_F(MovieGumps, AMovieThatDoesNotFitEndsAtItsFirstDrawAndItsNextStepRuns) {
    CreateMovieGump("intro.bik", CGumpBinkMovie::kNextLogoThenClear, 1);
    CGumpBinkMovie* gump = Movie();
    ASSERT_NE(gump, nullptr);
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    // One pixel narrower than the 640 the intro needs.
    SetScreenSize(639, height);
    Draw(gump);
    // Restored before any check, so that a failing ASSERT cannot leave the narrow size behind for
    // later tests.
    SetScreenSize(width, height);
    CGumpBinkMovie* next = Movie();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, gump);
    EXPECT_EQ(next->name, "zeplogo.bik");
    EXPECT_EQ(next->nextStep, CGumpBinkMovie::kNextClearBackBuffer);
    EXPECT_EQ(backend_.copyFlags.size(), 0u) << "nothing was shown";
}

TEST_F(MovieGumps, AFailedOpenEndsTheGumpAtOnceAndLeavesMusicAlone) {
    EnableMusic(true);
    backend_.openResult = FakeMovieBackend::OpenResult::Fails;
    CreateMovieGump("intro.bik", CGumpBinkMovie::kNextNothing, 1);
    CGumpBinkMovie* gump = Movie();
    ASSERT_NE(gump, nullptr);
    EXPECT_EQ(gump->movieOpen, 0);
    // A failed open marks the gump done at creation, so its first draw removes it.
    EXPECT_EQ(gump->done, 1);
    // The music is switched off only for a movie that opened, so there is nothing to restore here.
    EXPECT_TRUE(IsMusicOn());
    Draw(gump);
    EXPECT_EQ(Movie(), nullptr);
}

TEST_F(MovieGumps, MusicComesBackAsItWas) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "music on" : "music off");
        EnableMusic(on);
        CreateMovieGump("zeplogo.bik", CGumpBinkMovie::kNextNothing, 1);
        CGumpBinkMovie* gump = Movie();
        ASSERT_NE(gump, nullptr);
        // The gump itself remembers the setting from before the movie; that is why both starting
        // values are tried.
        EXPECT_EQ(gump->musicWasOn, on ? 1 : 0);
        EXPECT_FALSE(IsMusicOn()) << "switched off while the movie plays";
        gump->OnKey(27);
        Draw(gump);
        EXPECT_EQ(IsMusicOn(), on);
        // The switch comes back but no tune does: being allowed to play and playing are separate
        // states.
        EXPECT_FALSE(IsMusicPlaying());
    }
}

TEST_F(MovieGumps, EveryRequestMadeAfterAMovieEndsPlays) {
    // A MIDI player of its own, so that what plays can be seen; every track's file in the data folder.
    MusicControlTesting::Install(nullptr, std::make_unique<Platform::NullMidiPlayer>());
    // The music control owns the player; this pointer is borrowed and is valid only until
    // Uninstall. The cast holds because the player was installed just above.
    auto* midi = static_cast<Platform::NullMidiPlayer*>(MusicControlTesting::Player());
    const std::filesystem::path folder = std::filesystem::path(MakeDataFilePath("music\\"));
    std::filesystem::create_directories(folder);
    for (int track : {1, 2, 8}) {
        std::FILE* file = std::fopen((folder / MusicTrackName(track)).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The tag that opens a MIDI file is enough, as the null player produces no sound and the
        // test only looks at which file was opened.
        std::fputs("MThd", file);
        std::fclose(file);
    }
    EnableMusic(true);
    // The main menu's track plays, a movie stops it and ends.
    ASSERT_EQ(PlayMusic(8, 1, 0), 1);
    CreateMovieGump("intro.bik", CGumpBinkMovie::kNextNothing, 1);
    CGumpBinkMovie* gump = Movie();
    ASSERT_NE(gump, nullptr);
    // Creating the movie gump is what stops the tune; no draw is needed for it.
    EXPECT_FALSE(midi->IsPlaying());
    gump->OnKey(27);
    Draw(gump);
    ASSERT_EQ(Movie(), nullptr);
    EXPECT_FALSE(IsMusicPlaying()) << "nothing plays until the next request";
    // The credits' song, then the world's tune once the credits have stopped it.
    EXPECT_EQ(PlayMusic(2, 1, 0), 1);
    EXPECT_TRUE(midi->IsPlaying());
    EXPECT_EQ(std::filesystem::path(midi->OpenPath()).filename(), MusicTrackName(2));
    StopMusic();
    // A request starts the track by itself, so no PlayMusic call follows.
    SetMusicRequest(1, 0);
    EXPECT_TRUE(midi->IsPlaying());
    EXPECT_EQ(std::filesystem::path(midi->OpenPath()).filename(), MusicTrackName(1));
    MusicControlTesting::Uninstall();
}

TEST_F(MovieGumps, SubtitlesAppearFromFrame127AtFortyFourHundred) {
    CreateIntroMovieGump(CGumpBinkMovie::kNextNothing, 1);
    auto* intro = dynamic_cast<CGumpBinkIntroMovie*>(Movie());
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->subtitles, nullptr) << "the sample install's intro table";
    // Scans the whole screen for pure white and returns the count with the leftmost column and
    // topmost row. These start at kW and kH, so they keep those values when nothing white is
    // found.
    auto whiteInBand = [] {
        int count = 0;
        int left = kW;
        int top = kH;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Pixel(x, y) == 0xFFFF) {
                    ++count;
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        return std::make_tuple(count, left, top);
    };
    // Frames 1-126 carry no subtitle.
    for (int draw = 1; draw < 127; ++draw)
        Draw(intro);
    EXPECT_EQ(GetMovieFrameNumber(), 126u);
    EXPECT_EQ(std::get<0>(whiteInBand()), 0);
    Draw(intro);
    EXPECT_EQ(GetMovieFrameNumber(), 127u);
    const auto [count, left, top] = whiteInBand();
    EXPECT_GT(count, 0);
    // Bounds rather than exact positions: the white may begin anywhere from column 40 rightwards,
    // and its first row must be one of 400 to 419.
    EXPECT_GE(left, 40);
    EXPECT_GE(top, 400);
    EXPECT_LT(top, 420);
}

}  // namespace

namespace {

// The client's own backend: a two-frame Zk intro decoded, doubled and copied into the back buffer.
class ZkIntroOnScreen : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LocalisedInstall::Open()); }
    static void TearDownTestSuite() { LocalisedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("zk intro"));
        MoviePlayerTesting::Reset();
        // Null selects the client's own backend, so these tests decode real files from the
        // install's music folder.
        SetMovieBackend(nullptr);
    }
    void TearDown() override {
        screen_.Close();
        MoviePlayerTesting::Reset();
    }
    Screen screen_;
};

// A test picture whose colour index steps every 8 columns and every 4 rows, so a shifted or
// wrongly scaled copy shows up. Pixel (16, 8) gets 2 + 2 + 20 = 24; the largest index, at (319,
// 159), is 39 + 39 + 20 = 98.
ZkTest::IndexedImage Stripes() {
    ZkTest::IndexedImage image = ZkTest::FlatImage(320, 160, 0);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 320; ++x)
            image.pixels[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>((x / 8 + y / 4) % 200 + 20);
    return image;
}

TEST_F(ZkIntroOnScreen, RowsFiftyFourToThreeSeventyThreeHoldTheDoubledFrame) {
    const ZkTest::IndexedImage image = Stripes();
    ZkTest::MovieWriter writer;
    ZkTest::FrameEncoder encoder;
    writer.Video(1, encoder.KeyFrame(image));
    // The second frame repeats the same picture, so the expected pixels do not depend on which of
    // the two is on the screen.
    writer.Video(2, encoder.DeltaFrame(image));
    const std::string path = PathResolver::Resolve(MakeDataFilePath("music\\intro.bik"));
    ASSERT_TRUE(writer.WriteFile(path));

    CreateMovieGump("intro.bik", CGumpBinkMovie::kNextNothing, 1);
    auto* gump = dynamic_cast<CGumpBinkMovie*>(TopGumpList);
    ASSERT_NE(gump, nullptr);
    ASSERT_EQ(gump->movieOpen, 1);
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0x1234});
    gump->Draw(GumpRect{0, 0, kW, kH});
    EXPECT_EQ(gump->done, 1) << "the second of two frames is the last";
    const auto at = [](int x, int y) { return GetBackBufferBits()[static_cast<size_t>(y) * kW + x]; };
    const ZkPixelFormat format = ZkPixelFormat::Rgb555();
    // Mismatches are counted and checked once, since a failure report for each of the 204800
    // screen pixels would be unreadable.
    int wrong = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 320; ++x) {
            const ZkPaletteEntry& c = image.palette[image.pixels[static_cast<size_t>(y) * 320 + x]];
            const auto expected = static_cast<uint16_t>(format.Pack(c.red, c.green, c.blue));
            // Each source pixel covers a 2x2 block: (319, 159) lands on columns 638 and 639, rows
            // 372 and 373.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (at(2 * x + dx, 54 + 2 * y + dy) != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Around the movie the back buffer was cleared.
    EXPECT_EQ(at(0, 53), 0);
    EXPECT_EQ(at(0, 374), 0);
    EXPECT_EQ(at(640, 100), 0);
    gump->Draw(GumpRect{0, 0, kW, kH});
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_FALSE(IsMoviePlaying());
    // The install is shared by the suite, so a file left behind would be found by later tests.
    std::filesystem::remove(path);
}

TEST_F(ZkIntroOnScreen, AFileThatIsNotAZkMovieFailsToOpen) {
    const std::string path = PathResolver::Resolve(MakeDataFilePath("music\\qxlogo.bik"));
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The opening bytes belong to another format, so the backend must turn the file down.
        std::fputs("BIKi this is another movie format", f);
        std::fclose(f);
    }
    // Needed because OpenMovie is called directly here; the tests that go through CreateMovieGump
    // do without it. Otherwise the answer would be a refusal, not a failed open.
    SetMovieSoundSystem(nullptr);
    EXPECT_EQ(OpenMovie(path.c_str(), 320, 240, true, false), kMovieOpenFailed);
    EXPECT_FALSE(IsMoviePlaying());
    std::filesystem::remove(path);
}

// An intro cut short plays up to where it ends, and is named once however often it is played; a whole one
// is not named.
TEST_F(ZkIntroOnScreen, AnIntroCutShortPlaysAndIsNamedOnce) {
    const ZkTest::IndexedImage image = Stripes();
    ZkTest::MovieWriter writer;
    ZkTest::FrameEncoder encoder;
    writer.Video(1, encoder.KeyFrame(image));
    writer.Video(2, encoder.DeltaFrame(image));
    const std::vector<uint8_t> whole = writer.Bytes();
    // Bytes 4 to 7 hold, lowest byte first, the offset at which the second chunk starts. The top
    // byte is widened before its shift, so a value of 0x80 or more cannot overflow an int.
    const size_t second = whole[4] | (whole[5] << 8) | (whole[6] << 16) | (size_t{whole[7]} << 24);
    // A chunk has a head of 8 bytes before its body. In a file of 1000 bytes with the second chunk
    // at 600 the body is 392 bytes, and a cut of 10 leaves 382 of them.
    const size_t secondBody = whole.size() - second - 8;
    const struct {
        const char* name;
        size_t size;
        std::string said;  // after the path; empty: nothing
    } cases[] = {
        {"whole", whole.size(), ""},
        {"cut 10 bytes short", whole.size() - 10,
         " is damaged: chunk 2 is cut short (" + std::to_string(secondBody - 10) + " of its " +
             std::to_string(secondBody) + " bytes are there), so the movie ends early\n"},
        {"cut inside the second chunk's head", second + 3,
         " is damaged: the file ends inside the head of chunk 2, so the movie ends early\n"},
    };
    const std::string path = PathResolver::Resolve(MakeDataFilePath("music\\intro.bik"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            // Only the first c.size bytes are written. Opening with "wb" empties the file first,
            // so nothing of the previous case remains behind the cut.
            std::fwrite(whole.data(), 1, c.size, f);
            std::fclose(f);
        }
        testing::internal::CaptureStderr();
        // Played twice within one capture, so a warning given at each playing would appear twice
        // and fail the comparison.
        for (int played = 0; played < 2; ++played) {
            CreateMovieGump("intro.bik", CGumpBinkMovie::kNextNothing, 1);
            auto* gump = dynamic_cast<CGumpBinkMovie*>(TopGumpList);
            ASSERT_NE(gump, nullptr);
            EXPECT_EQ(gump->movieOpen, 1);
            // The limit keeps a movie that never ends from hanging the test. Once the gump is
            // destroyed the pointer is only compared, not followed.
            for (int draws = 0; draws < 100 && TopGumpList == gump; ++draws)
                gump->Draw(GumpRect{0, 0, kW, kH});
            EXPECT_EQ(TopGumpList, nullptr) << "the movie ended";
        }
        // Called before the capture is read, so that anything the log still has to say about
        // repeated lines falls inside the compared text.
        LogInternal::EndRepeatRun();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.said.empty() ? "" : "warning: The movie " + path + c.said);
    }
    std::filesystem::remove(path);
}

// A damaged intro is skipped, and named once however often it is asked for.
TEST_F(ZkIntroOnScreen, ADamagedIntroIsNamedOnceAndSkipped) {
    const std::string path = PathResolver::Resolve(MakeDataFilePath("music\\intro.bik"));
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The space after \x7F is needed: a hex escape takes in every hex digit that follows, and
        // the "d" of "damaged" is one.
        std::fputs("KZ1\x7F damaged beyond its first bytes", f);
        std::fclose(f);
    }
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        CreateMovieGump("intro.bik", CGumpBinkMovie::kNextNothing, 1);
        auto* gump = dynamic_cast<CGumpBinkMovie*>(TopGumpList);
        // Leaves the loop rather than the test, so the capture is still ended and the file
        // removed.
        if (gump == nullptr) break;
        EXPECT_EQ(gump->movieOpen, 0);
        gump->Draw(GumpRect{0, 0, kW, kH});
        EXPECT_EQ(TopGumpList, nullptr);
    }
    LogInternal::EndRepeatRun();
    // The whole output is compared, so a second warning, or any other line on stderr, fails the
    // test.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: \"" + path + "\" is damaged or not a movie this client plays; it is skipped.\n");
    std::filesystem::remove(path);
}

}  // namespace
