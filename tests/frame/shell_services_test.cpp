// Shell services and the static phase: version parts, the web-page hand-over, error boxes, the default
// pointer, the audio lock and the debug text screen.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "base/time_source.h"
#include "frame/debug_screen.h"
#include "frame/shell_services.h"
#include "frame/static_init.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/body_conversion.h"
#include "net/wire_constants.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "render/cursor.h"
#include "support/test_support.h"

namespace {

// ---- Version and the static phase ----

constexpr FileVersionRecord Record(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Each pair of parts shares one 32-bit word, the first of the pair in the high 16 bits.
    // Record(5, 0, 8, 3) gives 0x00050000 and 0x00080003. A second or fourth part above 65535
    // would run into the part beside it, so 65535 is the largest value to use here.
    return FileVersionRecord{(a << 16) | b, (c << 16) | d};
}

TEST(ClientVersion, PartsAndTextComeFromTheFileVersionRecord) {
    const FileVersionRecord fiveOhEightThree = Record(5, 0, 8, 3);
    const ClientVersionParts parts = VersionPartsFromRecord(&fiveOhEightThree);
    EXPECT_EQ(parts.part[0], 5);
    EXPECT_EQ(parts.part[1], 0);
    EXPECT_EQ(parts.part[2], 8);
    EXPECT_EQ(parts.part[3], 3);

    // The second part is always 0, even when the record's MS low word is not.
    const FileVersionRecord withMinor = Record(7, 9, 15, 1);
    EXPECT_EQ(VersionPartsFromRecord(&withMinor).part[1], 0);

    // A program whose version cannot be read: all parts 0, an empty text.
    const ClientVersionParts none = VersionPartsFromRecord(nullptr);
    for (int32_t part : none.part) EXPECT_EQ(part, 0);
    // The buffer starts as "x" so that the empty result below can only come from the call writing
    // a terminator, not from a buffer that was empty already.
    char text[39] = "x";
    FormatVersionText(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "");

    const FileVersionRecord seven = Record(7, 0, 15, 1);
    FormatVersionText(&seven, text, sizeof text);
    EXPECT_STREQ(text, "7.0.15.1");
    // The text shows all four halves of the record, the second one too, while
    // VersionPartsFromRecord gives 0 for it. Four times 65535 also checks that the halves are read
    // as unsigned, and makes the longest text: 23 characters and the terminator, which fit the 39
    // bytes.
    const FileVersionRecord widest = Record(65535, 65535, 65535, 65535);
    FormatVersionText(&widest, text, sizeof text);
    EXPECT_STREQ(text, "65535.65535.65535.65535");
}

// The text keeps KZ_VERSION_2 as it is, but the numeric part 2 is 0 whatever that macro holds. The
// login keys are built from the numeric parts, so they depend on that 0 and not on the number
// shown in the text.
TEST(ClientVersion, TheBuildVersionReachesTextPartsAndLoginKeys) {
    const std::string expected = std::to_string(KZ_VERSION_1) + "." + std::to_string(KZ_VERSION_2) + "." +
                                 std::to_string(KZ_VERSION_3) + "." + std::to_string(KZ_VERSION_4);
    EXPECT_EQ(GetClientVersionString(), expected);
    EXPECT_EQ(GetClientVersionString(), GetClientVersionString());  // one static text
    EXPECT_EQ(GetClientVersionPart1(), KZ_VERSION_1);
    EXPECT_EQ(GetClientVersionPart2(), 0);
    EXPECT_EQ(GetClientVersionPart3(), KZ_VERSION_3);
    EXPECT_EQ(GetClientVersionPart4(), KZ_VERSION_4);

    EXPECT_EQ(g_clientVersionParts[0], GetClientVersionPart1());
    EXPECT_EQ(g_clientVersionParts[1], 0);
    EXPECT_EQ(g_clientVersionParts[2], GetClientVersionPart3());
    EXPECT_EQ(g_clientVersionParts[3], GetClientVersionPart4());
    // The key values follow the formula the server shares.
    const auto part = [](int i) { return static_cast<uint32_t>(g_clientVersionParts[i]); };
    EXPECT_EQ(g_loginKeyValue1, Wire::DeriveVersionWord1(part(0), part(1), part(2), part(3)));
    EXPECT_EQ(g_loginKeyValue2, Wire::DeriveVersionWord2(part(0), part(1), part(2), part(3)));
    // The two words come from separate formulas. Equal values would mean that one of them was used
    // for both, or that neither global was filled in.
    EXPECT_NE(g_loginKeyValue1, g_loginKeyValue2);
}

/// True when the colours, the time source and the tables hold what the program starts with.
bool StartStateHolds() {
    // The colours are 15-bit, five bits each for red, green and blue from the top down. White has
    // all 15 bits set. Teal is green and blue at 21 of 31, magenta red and blue at 21, and grey
    // all three at 19, which is 0x4E73.
    bool ok = g_textColorWhite == 0x7FFF && g_textColorTeal == ((21 << 5) | 21) &&
              g_textColorMagenta == ((21 << 10) | 21) && g_textColorGrey == ((19 << 10) | (19 << 5) | 19);
    ok = ok && g_timeSource == &Platform::TickMs;
    // Only the first two rows, row 2047 and the last row are sampled, but in each of them every
    // entry must be -1.
    for (int row : {0, 1, 2047, kBodyConvRows - 1})
        for (int32_t body : BodyConvTable[static_cast<size_t>(row)]) ok = ok && body == -1;
    for (const CursorTypeEntry& entry : CursorTypeTable) {
        // Art id 0 is a possible id, so an entry without art is marked with -1 at both ends of its
        // range, while the other numbers of the entry start at 0.
        ok = ok && entry.firstArtId == -1 && entry.lastArtId == -1;
        ok = ok && entry.hotSpotX + entry.hotSpotY + entry.frameDelay == 0;
        ok = ok && entry.largestWidth + entry.largestHeight + entry.loaded == 0;
    }
    return ok;
}

TEST(StaticPhase, ColoursTimeSourceAndTableDefaults) {
    // Other tests of this program load tables and set the time source, so the start state is read in a
    // fresh run of the program (the "threadsafe" style starts it again for this test alone).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child turns the answer into its exit code: 0 when the state holds, 1 when it does not.
    // _Exit skips destructors and registered handlers, so nothing that runs at a normal exit can
    // change that code. A failure does not tell which value was wrong; StartStateHolds has to be
    // stepped through for that.
    EXPECT_EXIT(std::_Exit(StartStateHolds() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// ---- Web pages ----

TEST(WebPage, OnlyHttpAndHttpsUrlsAreHandedToTheBrowser) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"http://example.com/", true},
        {"https://example.com/a?b=c&d=e", true},
        {"HTTPS://Example.com", true},
        {"http://x", true},
        {"http://", false},
        {"https:/example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"xhttp://example.com", false},
        {"", false},
        {"http://example.com/\nrm -rf", false},
        {"http://example.com/\x7F", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url == nullptr ? "(null)" : c.url);
        EXPECT_EQ(IsWebUrl(c.url), c.accepted);
    }
}

TEST(WebPage, HostNamesWithoutSchemeBecomeHttpUrls) {
    struct Case {
        const char* text;
        const char* url;  ///< empty: refused
    };
    const Case cases[] = {
        {"https://example.com/a", "https://example.com/a"},
        {"www.example.com", "http://www.example.com"},
        {"example.com/news?id=3#top", "http://example.com/news?id=3#top"},
        {"shop.example.co.uk:8080/cart", "http://shop.example.co.uk:8080/cart"},
        {"a-b.example", "http://a-b.example"},
        {"localhost", ""},
        {"example..com", ""},
        {".example.com", ""},
        {"example.com:", ""},
        {"example.com:http", ""},
        {"mailto:me@example.com", ""},
        {"file:///etc/passwd", ""},
        {"/etc/passwd", ""},
        {"-x.example.com", "http://-x.example.com"},
        {"www.example.com/\nrm", ""},
        {"www.example.com extra", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "(null)" : c.text);
        EXPECT_EQ(WebUrlFor(c.text), c.url);
    }
}

// An opener that records its arguments, one per line, after their count.
class UrlOpener : public ::testing::Test {
protected:
    void SetUp() override {
        output_ = dir_.Path() / "args.txt";
        marker_ = dir_.Path() / "pwned";
        // The script writes to a .tmp name and renames it at the end, so args.txt appears only
        // when it is complete; a reader that polls for the file can't catch it half written. The
        // count comes first, so a single argument gives "1", a line break, the argument and
        // another line break.
        const auto script = dir_.WriteFile("opener.sh",
                                           "#!/bin/sh\n"
                                           "out='" + output_.string() + ".tmp'\n"
                                           "echo \"$#\" > \"$out\"\n"
                                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                                           "mv \"$out\" '" + output_.string() + "'\n");
        ::chmod(script.c_str(), 0700);
        Platform::SetUrlOpenerProgram(script.string());
    }
    void TearDown() override {
        Platform::SetUrlOpenerProgram("");
        // The boxes that told of a failed opening.
        for (CGump* gump = TopGumpList; gump != nullptr;) {
            // The next pointer is read before the delete, because it belongs to the gump that the
            // delete destroys.
            CGump* const following = gump->next;
            if (gump->IsWaitingGump()) delete gump;
            gump = following;
        }
    }

    // The opener runs as a process of its own and may finish after OpenUrlInBrowser has returned,
    // so its output is polled for: 500 looks 10 ms apart, about five seconds at most.
    std::string WaitForArgs() const {
        for (int i = 0; i < 500 && !std::filesystem::exists(output_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return TestSupport::ReadFile(output_);
    }

    TestSupport::TempDir dir_;
    std::filesystem::path output_;
    std::filesystem::path marker_;
};

TEST_F(UrlOpener, TheUrlIsOneArgumentAndNeverACommand) {
    // The URL tries to break out of single quotes, then uses $( ) and backticks, and ends in plain
    // spaces. Passed through a shell, one of the touch commands would make the marker file; split
    // at the spaces, the argument count would be more than 1.
    const std::string url = "http://example.com/';touch " + marker_.string() + ";'$(touch " + marker_.string() +
                            ")`touch " + marker_.string() + "` a b";
    ASSERT_TRUE(OpenUrlInBrowser(url.c_str()));
    EXPECT_EQ(WaitForArgs(), "1\n" + url + "\n");
    // This check comes after WaitForArgs, when the script has finished, so a marker made on the
    // way to the opener would exist by now.
    EXPECT_FALSE(std::filesystem::exists(marker_));
}

TEST_F(UrlOpener, AnAddressWithoutSchemeOpensAsAWebPage) {
    ASSERT_TRUE(OpenUrlInBrowser("www.example.com"));
    EXPECT_EQ(WaitForArgs(), "1\nhttp://www.example.com\n");
}

TEST_F(UrlOpener, OtherKindsOfAddressAndAMissingOpenerFail) {
    EXPECT_FALSE(OpenUrlInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(OpenUrlInBrowser(""));
    // An opener started by mistake would need a moment to write its file, so the test waits before
    // it takes the missing file as proof.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(output_));  // the opener was never started

    // The URL itself is good here; only the program is missing. The failure must come back through
    // the return value and also leave a box on the screen, which TearDown removes.
    Platform::SetUrlOpenerProgram((dir_.Path() / "no-such-opener").string());
    EXPECT_FALSE(OpenUrlInBrowser("https://example.com/"));
    ASSERT_NE(ModalGump, nullptr);
    EXPECT_TRUE(ModalGump->IsWaitingGump()) << "a box says the page could not be opened";
}

// ---- Error boxes and the pointer ----

TEST(ErrorBox, ShowsTheTextAndReturnsWithoutTheExitFlag) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    ShowErrorBox("Something failed.", "Error", false);
    // The wide version takes UTF-16 and the message reaches standard error as UTF-8, so U+00E9 is
    // looked for below as the two bytes C3 A9.
    ShowErrorBoxW(u"Caf\u00E9", u"Profession Gump", false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: Something failed."), std::string::npos) << err;
    EXPECT_NE(err.find("Profession Gump: Caf\xC3\xA9"), std::string::npos) << err;
}

TEST(ErrorBoxDeathTest, TheExitFlagEndsTheProgramWithCodeOne) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // If the box returned instead of ending the program, the death test would fail, so this covers
    // both the exit and its code.
    EXPECT_EXIT(ShowErrorBox("Fatal.", "Error", true), ::testing::ExitedWithCode(kErrorBoxExitCode), "");
}

TEST(DefaultCursor, KindsPickThePointerOrTheOutsidePointer) {
    // The samples sit on the edges of two ranges: 1 to 8 and 31 to 38 give type 0, and their
    // neighbours 0, 9, 30 and 39 give 17. Kinds far outside, such as -1, give 17 as well.
    for (int kind : {1, 5, 8, 31, 35, 38}) EXPECT_EQ(DefaultCursorTypeFor(kind), 0) << kind;
    for (int kind : {0, 9, 30, 39, 40, -1}) EXPECT_EQ(DefaultCursorTypeFor(kind), 17) << kind;
}

// ---- Audio lock ----

TEST(AudioLock, IsABusyFlagThatOthersWaitFor) {
    ASSERT_TRUE(TryAcquireAudioLock());
    EXPECT_FALSE(TryAcquireAudioLock());  // not re-entrant

    std::atomic<bool> acquired{false};
    std::thread other([&] {
        AcquireAudioLock();
        acquired = true;
        ReleaseAudioLock();
    });
    // The pause gives the other thread time to reach the lock. A slow start can't make the check
    // below fail wrongly, because the flag is set only after the lock is taken, and this thread
    // still holds it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(acquired);
    // The release must come before the join: the other thread waits for this lock, and joining
    // first would hang the test.
    ReleaseAudioLock();
    other.join();
    EXPECT_TRUE(acquired);
    ASSERT_TRUE(TryAcquireAudioLock());
    ReleaseAudioLock();
}

// ---- Debug text screen ----

class DebugScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // InitDebugScreen keeps the cells of a screen that exists, so without the reset a test
        // would start with the text and cursor of the one before it.
        ResetDebugScreenForTests();
        InitDebugScreen();
    }
    void TearDown() override { ResetDebugScreenForTests(); }
    static char At(int column, int row) {
        // A cell is two bytes, the character and then its attribute. With 80 columns, the
        // character at column 0 of row 1 is byte 160.
        return static_cast<char>(GetDebugScreenCells()[(row * kDebugScreenColumns + column) * 2]);
    }
    static std::pair<int, int> Cursor() {
        int column = 0, row = 0;
        GetDebugScreenCursor(column, row);
        return {column, row};
    }
};

TEST_F(DebugScreen, ClearedCellsAreBlanksWithAttributeSeven) {
    ASSERT_NE(GetDebugScreenCells(), nullptr);
    for (int i = 0; i < kDebugScreenColumns * kDebugScreenRows; ++i) {
        ASSERT_EQ(GetDebugScreenCells()[i * 2], ' ');
        ASSERT_EQ(GetDebugScreenCells()[i * 2 + 1], kDebugScreenAttribute);
    }
    InitDebugScreen();  // a second set-up keeps the cells
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
}

TEST_F(DebugScreen, EightyOneBytesWrapToTheNextRow) {
    // Eighty characters fill row 0 to column 79, the "b" lands at the start of row 1, and the
    // cursor ends one column after it.
    std::string text(80, 'a');
    text += "b";
    DebugScreenPutText(text.c_str());
    EXPECT_EQ(At(79, 0), 'a');
    EXPECT_EQ(At(0, 1), 'b');
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(DebugScreen, ANewlineOnTheLastRowScrollsOrGoesHome) {
    SetDebugScreenMode(2);
    DebugScreenPutChar('t');  // row 0
    // Rows 1 to 24 get the letters B to Y in column 0, one for each row, so that the scroll below
    // can be told from a clear or a jump by which letter stands where.
    for (int row = 1; row < kDebugScreenRows; ++row) {
        DebugScreenNewLine();
        DebugScreenPutChar(static_cast<uint8_t>('A' + row));
    }
    DebugScreenNewLine();
    EXPECT_EQ(Cursor(), std::make_pair(0, kDebugScreenRows - 1));
    EXPECT_EQ(At(0, 0), 'B');                         // row 1 moved up
    EXPECT_EQ(At(0, kDebugScreenRows - 2), 'A' + 24);  // the last row moved up
    // A row that scrolls in is filled with zero bytes, unlike the blanks and attribute 7 of a
    // freshly cleared screen.
    EXPECT_EQ(At(0, kDebugScreenRows - 1), '\0');     // the new last row is zero bytes

    SetDebugScreenMode(1);
    DebugScreenNewLine();
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
    SetDebugScreenMode(0);  // keeps scrolling off
    EXPECT_EQ(GetDebugScreenMode(), 0);
    // Starting from the top left, 80 x 25 = 2000 characters fill the screen exactly. The wrap
    // after the last cell goes to the top left instead of scrolling, which shows that mode 0 left
    // scrolling off.
    DebugScreenPutText(std::string(kDebugScreenColumns * kDebugScreenRows, 'x').c_str());
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
}

}  // namespace
