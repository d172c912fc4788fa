// The credits roll: "credits.dat" read into lines, colours, fonts and songs (the directive rules, the
// defaults kept across runs, the bounds); the roll's frames on an injected clock (where lines leave, the
// last frame, an empty line of no height, the frame budget); the pictures of frames 1, 300 and 546; the
// messages that end it or change the song; and the main menu's credits button.
#include "frontend/credits_roll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/time_source.h"
#include "front_end_data.h"
#include "frontend/acct_login.h"
#include "frontend/frontend_boundary.h"
#include "frontend/main_menu.h"
#include "frontend_fixture.h"
#include "platform/messages.h"
#include "render/back_buffer.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

using namespace FrontEndTest;

uint32_t g_now = 0;
uint32_t FakeNow() { return g_now; }

/// Every music call in order: a track number, or -1 for a stop.
std::vector<int> g_music;
void RecordPlay(int track) { g_music.push_back(track); }
void RecordStop() { g_music.push_back(-1); }

class Credits : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("credits"));
        std::ifstream sample("credits.dat", std::ios::binary);
        sampleFile_.assign(std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>());
        g_now = 1000;
        g_timeSource = FakeNow;
        g_music.clear();
        GetFrontEndBoundary().playMusicTrack.StandIn(RecordPlay);
        GetFrontEndBoundary().stopMusic.StandIn(RecordStop);
        Platform::ClearMessageQueue();
        ResetCreditsDefaults();
    }
    void TearDown() override {
        ResetCreditsDefaults();
        Platform::ClearMessageQueue();
        std::ofstream("credits.dat", std::ios::binary | std::ios::trunc) << sampleFile_;
        screen_.Close();
    }

    static void WriteCredits(const std::string& text) {
        std::ofstream("credits.dat", std::ios::binary | std::ios::trunc) << text;
    }
    /// The roll on the fake clock: sleeping moves the clock on; a frame takes `frameMs`.
    static void UseFakeClock(CreditsRoll& roll, bool presentFrames) {
        roll.sleep = [](int32_t ms) { g_now += static_cast<uint32_t>(ms); };
        roll.present = [presentFrames] {
            if (presentFrames) PresentFrame();
        };
    }
    static void Post(Platform::MessageKind kind, uint32_t wParam = 0) {
        Platform::Message message;
        message.kind = kind;
        message.wParam = wParam;
        Platform::PostMessage(message);
    }
    /// Frames until the roll stops (at most `limit`); the frame on which the first line left.
    static int RunFrames(CreditsRoll& roll, int limit, int* firstLeft = nullptr) {
        int frames = 0;
        while (!roll.stopped && frames < limit) {
            roll.Frame();
            ++frames;
            if (firstLeft != nullptr && *firstLeft == 0 && roll.firstShown == 1) *firstLeft = frames;
        }
        return frames;
    }
    std::vector<uint16_t> Screenshot() const {
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }

    Screen screen_;
    std::string sampleFile_;
};

TEST_F(Credits, DirectivesGiveTheNextLineItsColourAndFontAndOnlyABareBangStartsOne) {
    WriteCredits(
        "! color #ff0000 font 3\n"
        "A\n"
        "B\n"
        "!song 7\n"
        "!=song 8\n"
        "! bogus song 9 font\n"
        "  indented\n"
        "! font 3\n"
        "\n"
        "\n"
        "! font 99 color\n"
        "C\n");
    CreditsRoll roll;
    ASSERT_TRUE(roll.Load());
    struct Expected {
        std::u16string text;
        uint16_t colour;
        int32_t font;
        int32_t height;
    };
    const Expected expected[] = {
        {u"A", 0x7C00, 3, -1},      {u"B", 0x7777, 0, 18},        {u"!song 7", 0x7777, 0, 18},
        {u"  indented", 0x7777, 0, 18}, {u"", 0x7777, 3, 0},      {u"", 0x7777, 0, 18},
        {u"C", 0x7777, 0, 18},
    };
    ASSERT_EQ(roll.entries.size(), std::size(expected));
    for (size_t i = 0; i < roll.entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(roll.entries[i].text.c_str()), expected[i].text);
        EXPECT_EQ(roll.entries[i].colour, expected[i].colour);
        EXPECT_EQ(roll.entries[i].font, expected[i].font);
        if (expected[i].height >= 0) {
            EXPECT_EQ(roll.entries[i].height, expected[i].height);
        }
    }
    // "A" in font 3 is as high as its glyph and one row more; it is centred by its width.
    EXPECT_GT(roll.entries[0].height, 0);
    EXPECT_NE(roll.entries[0].height, 18);
    // "!=song 8" and the "song 9" after an unknown word are directives; "!song 7" is a line.
    ASSERT_EQ(roll.songs.count, 2);
    EXPECT_EQ(roll.songs.items[0], 8);
    EXPECT_EQ(roll.songs.items[1], 9);
}

TEST_F(Credits, DefaultsLastForLaterLinesAndLaterRunsUntilChanged) {
    WriteCredits("A\n! defaultcolor #00ff00 defaultfont 2\nB\n! color #0000ff\nC\nD\n");
    {
        CreditsRoll roll;
        ASSERT_TRUE(roll.Load());
        ASSERT_EQ(roll.entries.size(), 4u);
        EXPECT_EQ(roll.entries[0].colour, 0x7777);
        EXPECT_EQ(roll.entries[1].colour, 0x03E0);
        EXPECT_EQ(roll.entries[1].font, 2);
        EXPECT_EQ(roll.entries[2].colour, 0x001F);
        EXPECT_EQ(roll.entries[3].colour, 0x03E0);
    }
    WriteCredits("E\n! defaultfont 40000000000\nF\n");
    CreditsRoll again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.entries[0].colour, 0x03E0);
    EXPECT_EQ(again.entries[0].font, 2);
    // A font number that is no font is font 0.
    EXPECT_EQ(again.entries[1].font, 0);
    EXPECT_EQ(GetCreditsDefaultFont(), 0);
}

TEST_F(Credits, NoFileOrNoTextLineShowsNothingAndTheSongListKeepsItsFirst32) {
    std::filesystem::remove("credits.dat");
    {
        CreditsRoll roll;
        EXPECT_FALSE(roll.Run());
    }
    WriteCredits("! song 1\n! color #ff0000\n");
    {
        CreditsRoll roll;
        EXPECT_FALSE(roll.Run());
    }
    EXPECT_TRUE(g_music.empty());
    std::string songs = "line\n";
    for (int i = 1; i <= 40; ++i) songs += "! song " + std::to_string(i) + "\n";
    WriteCredits(songs);
    CreditsRoll roll;
    ASSERT_TRUE(roll.Load());
    ASSERT_EQ(roll.songs.count, 32);
    EXPECT_EQ(roll.songs.items[31], 32);
}

TEST_F(Credits, ADamagedFileShowsWhatItCanAndIsNamedInOneWarning) {
    // Built in steps: g++ 12 misreads a concatenated temporary in the table as an out-of-bounds copy.
    std::string overlong(600, 'x');
    overlong += "\nHello\n";
    const struct {
        const char* name;
        std::string text;
        const char* what;  // in the warning; empty: no warning
        size_t lines;      // shown
    } cases[] = {
        {"whole credits", "! color #ff0000 font 3 song 2\nHello\n\nBye", "", 3},
        {"a zero byte", std::string("Hello\nWo\0rld\n", 13), "line 2 holds a zero byte, which text does not", 2},
        {"a directive cut short", "Hello\n! font", "line 2 ends without the value of \"font\"", 1},
        {"a word that is no directive", "! colour red\nHello\n", "line 1 holds a word that is not a directive", 1},
        {"a font that is none", "! font 20\nHello\n! song x\n",
         "line 1 names a font that is not 0 to 12; 2 faults in all", 1},
        {"an overlong line", overlong, "line 1 is longer than 510 bytes and is cut", 2},
        {"directives only", "! song 1\n", "it holds no line to show", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCredits(c.text);
        CreditsRoll roll;
        testing::internal::CaptureStderr();
        EXPECT_EQ(roll.Load(), c.lines > 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(roll.entries.size(), c.lines);
        const std::string path = (std::filesystem::current_path() / "credits.dat").string();
        EXPECT_EQ(err, *c.what == 0 ? std::string()
                                    : "warning: The credits file " + path + " is damaged: " + c.what + "\n");
    }
}

TEST_F(Credits, TwoLinesLeaveOnFrames528And546AndAnEmptyLineOfNoHeightStillLeaves) {
    WriteCredits("A\nB\n");
    CreditsRoll roll;
    ASSERT_TRUE(roll.Load());
    UseFakeClock(roll, false);
    int firstLeft = 0;
    EXPECT_EQ(RunFrames(roll, 2000, &firstLeft), 546);
    EXPECT_EQ(firstLeft, 528);
    // After a line leaves, the offset lies exactly at the bottom edge: a following line of no height must
    // leave at once rather than never.
    WriteCredits("A\n! font 3\n\n");
    CreditsRoll empty;
    ASSERT_TRUE(empty.Load());
    ASSERT_EQ(empty.entries[1].height, 0);
    UseFakeClock(empty, false);
    EXPECT_EQ(RunFrames(empty, 2000), 529);
}

TEST_F(Credits, AShortFrameIsSleptAwayAndALateOneCatchesUpWholeFrames) {
    WriteCredits("A\nB\n");
    CreditsRoll roll;
    ASSERT_TRUE(roll.Load());
    static std::vector<int32_t> slept;
    static uint32_t frameCost = 0;
    slept.clear();
    roll.sleep = [](int32_t ms) {
        slept.push_back(ms);
        g_now += static_cast<uint32_t>(ms);
    };
    roll.present = [] { g_now += frameCost; };
    frameCost = 13;
    roll.Frame();
    EXPECT_TRUE(slept.empty());
    EXPECT_EQ(roll.offset, CreditsRoll::kStartOffset + 1);
    // 33 - 13 = 20 left of the budget: the next frame first sleeps 20.
    frameCost = 100;
    roll.Frame();
    EXPECT_EQ(slept, std::vector<int32_t>({20}));
    EXPECT_EQ(roll.offset, CreditsRoll::kStartOffset + 2);
    // 33 - 100 = -67: two frames behind, so three steps at once and 1 ms still owed.
    frameCost = 0;
    slept.clear();
    roll.Frame();
    EXPECT_TRUE(slept.empty());
    EXPECT_EQ(roll.offset, CreditsRoll::kStartOffset + 5);
    EXPECT_EQ(roll.timer.balance, 33 - 1);
}

TEST_F(Credits, Frames1300And546ShowTheBackgroundTheCentredLineAndTheMenuBackdropAfter) {
    WriteCredits("! color #ff0000\nCredits line\n! color #00ff00\nSecond\n");
    CreditsRoll roll;
    ASSERT_TRUE(roll.Load());
    UseFakeClock(roll, true);
    const auto background = [](int x, int y) { return GetGumpArtPixel(CreditsRoll::kBackgroundArt, x, y); };
    const auto rowsHolding = [](const std::vector<uint16_t>& frame, uint16_t colour, int& top, int& bottom,
                                int& left, int& right) {
        top = left = 1 << 20;
        bottom = right = -1;
        for (int y = 0; y < CreditsRoll::kScreenHeight; ++y)
            for (int x = 0; x < CreditsRoll::kScreenWidth; ++x)
                if (frame[static_cast<size_t>(y) * kW + x] == colour) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
    };
    // Frame 1: the lines are still below the screen; the background is drawn whole.
    roll.Frame();
    std::vector<uint16_t> frame = Screenshot();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kW) * kH);
    const std::pair<int, int> probes[] = {{10, 10}, {320, 240}, {639, 479}, {2, 200}};
    for (const auto& [x, y] : probes)
        EXPECT_EQ(frame[static_cast<size_t>(y) * kW + x], background(x, y)) << x << "," << y;
    int top = 0, bottom = 0, left = 0, right = 0;
    rowsHolding(frame, 0x7C00, top, bottom, left, right);
    EXPECT_EQ(bottom, -1);
    // Frame 300: offset 270, so the first line's top is at 480 - 270 = 210 and the second 18 rows lower;
    // each is centred by its measured width.
    RunFrames(roll, 299);
    frame = Screenshot();
    rowsHolding(frame, 0x7C00, top, bottom, left, right);
    EXPECT_GE(top, 210);
    EXPECT_LT(bottom, 228);
    const CreditsEntry& first = roll.entries[0];
    EXPECT_GE(left, (640 - first.width) / 2);
    EXPECT_LT(right, (640 - first.width) / 2 + first.width);
    EXPECT_NEAR((left + right) / 2, 320, 4);
    rowsHolding(frame, 0x03E0, top, bottom, left, right);
    EXPECT_GE(top, 228);
    EXPECT_LT(bottom, 246);
    // Frame 546: the last line has left; then the main menu's backdrop stands on a cleared screen.
    EXPECT_EQ(RunFrames(roll, 1000), 246);
    EXPECT_TRUE(roll.stopped);
    frame = Screenshot();
    rowsHolding(frame, 0x03E0, top, bottom, left, right);
    EXPECT_EQ(bottom, -1);
    roll.Finish();
    PresentFrame();
    frame = Screenshot();
    EXPECT_EQ(frame[static_cast<size_t>(50) * kW + 50], GetGumpArtPixel(CreditsRoll::kMenuBackdropArt, 50, 50));
    EXPECT_EQ(frame[static_cast<size_t>(400) * kW + 500], 0);
}

TEST_F(Credits, ALineWiderThanTheScreenStartsLeftOfItAndIsCutOnBothSides) {
    const std::string wide(160, 'M');
    WriteCredits("! color #ff0000\n" + wide + "\n");
    CreditsRoll roll;
    ASSERT_TRUE(roll.Load());
    const int width = roll.entries[0].width;
    ASSERT_GT(width, 640);
    roll.offset = 240;  // the line's top at y 240
    roll.Draw();
    PresentFrame();
    const std::vector<uint16_t> frame = Screenshot();
    // The same text drawn whole on a wide strip: the screen shows its columns from (width - 640) / 2 on.
    std::vector<uint16_t> strip(static_cast<size_t>(width) * 18, 0);
    const std::u16string text(wide.begin(), wide.end());
    DrawUnicodeText(strip.data(), width, text.c_str(), 0, 0, 0x7C00, GumpRect{0, 0, width, 18});
    const int shift = -((640 - width) / 2);
    int matched = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool lit = strip[static_cast<size_t>(y) * width + x + shift] == 0x7C00;
            const bool shown = frame[static_cast<size_t>(240 + y) * kW + x] == 0x7C00;
            ASSERT_EQ(shown, lit) << x << "," << y;
            matched += lit ? 1 : 0;
        }
    EXPECT_GT(matched, 0);
}

TEST_F(Credits, ItsSongIsRenderedOnEveryFrameWhileTheRollHoldsTheMainLoop) {
    // The main loop, which refills the music's output, waits for the roll: the roll refills it itself,
    // or a MIDI song would never be heard.
    static int servicedWhilePlaying;
    servicedWhilePlaying = 0;
    GetFrontEndBoundary().updateSounds.StandIn(+[] {
        if (!g_music.empty() && g_music.back() > 0) ++servicedWhilePlaying;
    });
    WriteCredits("! song 1\nA\nB\n");
    CreditsRoll roll;
    int frames = 0;
    roll.sleep = [](int32_t ms) { g_now += static_cast<uint32_t>(ms); };
    roll.present = [&frames] { ++frames; };
    EXPECT_TRUE(roll.Run());
    EXPECT_EQ(g_music, std::vector<int>({-1, 1, -1}));
    EXPECT_GT(frames, 100);
    EXPECT_GE(servicedWhilePlaying, frames);
    GetFrontEndBoundary().updateSounds.StandIn(nullptr);
}

TEST_F(Credits, KeysAndButtonsEndTheRollTrackEndsCycleTheSongsAndACloseIsLeftForTheMainLoop) {
    WriteCredits("! song 1\n! song 2\nA\n");
    {
        CreditsRoll roll;
        UseFakeClock(roll, false);
        Post(Platform::MessageKind::MidiNotify);
        Post(Platform::MessageKind::MidiNotify);
        Post(Platform::MessageKind::MidiNotify);
        Post(Platform::MessageKind::MouseMove);
        Post(Platform::MessageKind::KeyDown, 'A');
        Post(Platform::MessageKind::Char, 'a');
        Post(Platform::MessageKind::KeyUp, 'A');
        EXPECT_TRUE(roll.Run());
        EXPECT_TRUE(roll.stopped);
        // Stopped, song 1, the track ends: 2, 1, 2; stopped again at the end.
        EXPECT_EQ(g_music, std::vector<int>({-1, 1, 2, 1, 2, -1}));
        // The character of the key that ended the roll is not typed into the menu; the rest stays queued.
        Platform::Message left;
        ASSERT_TRUE(Platform::PeekMessage(left));
        EXPECT_EQ(left.kind, Platform::MessageKind::KeyUp);
        EXPECT_FALSE(Platform::PeekMessage(left));
    }
    const Platform::MessageKind enders[] = {Platform::MessageKind::LButtonDown, Platform::MessageKind::LButtonUp,
                                            Platform::MessageKind::RButtonDown, Platform::MessageKind::RButtonUp};
    for (Platform::MessageKind kind : enders) {
        CreditsRoll roll;
        UseFakeClock(roll, false);
        Post(kind);
        EXPECT_TRUE(roll.Run());
        EXPECT_LT(roll.offset, 0);
    }
    for (Platform::MessageKind kind : {Platform::MessageKind::Close, Platform::MessageKind::Quit}) {
        CreditsRoll roll;
        UseFakeClock(roll, false);
        Post(kind, 0);
        EXPECT_TRUE(roll.Run());
        Platform::Message left;
        ASSERT_TRUE(Platform::PeekMessage(left));
        EXPECT_EQ(left.kind, kind);
    }
}

TEST_F(Credits, TheMainMenusCreditsButtonRollsTheSampleCredits) {
    CreateMainMenu();
    // The sample file: 27 lines, songs 1 and 2.
    CreditsRoll sample;
    ASSERT_TRUE(sample.Load());
    EXPECT_EQ(sample.entries.size(), 27u);
    EXPECT_EQ(sample.songs.count, 2);
    // A key waits in the queue, so the roll ends on its first frame.
    Post(Platform::MessageKind::KeyDown, 'A');
    OnMainMenuCredits(nullptr);
    EXPECT_EQ(g_music, std::vector<int>({-1, 1, -1}));
}

}  // namespace
