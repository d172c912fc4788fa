// The log's levels: the fatal one shows its line and ends the process; warnings and errors reach standard
// error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/exit_list.h"
#include "base/log.h"
#include "platform/named_object.h"
#include "support/test_support.h"

namespace {

class Log : public ::testing::Test {
protected:
    // Gives each test its own runtime folder and then resets the log, so that nothing opened or
    // counted in an earlier test carries over. SDL's dummy video driver keeps a fatal message from
    // needing a real display.
    void SetUp() override {
        ::setenv("KZ_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        LogInternal::ResetForTests();
    }
    void TearDown() override {
        // The log is reset while KZ_RUNTIME_DIR still names this test's folder, and only then is
        // the variable removed.
        LogInternal::ResetForTests();
        ::unsetenv("KZ_RUNTIME_DIR");
    }
    TestSupport::TempDir runtime_;
};

TEST_F(Log, WarningsAndErrorsGoToStandardErrorOtherLevelsAreDropped) {
    struct Case {
        // The level functions share one signature, so a single loop can run them all.
        void (*write)(const char*, ...);
        const char* format;
        const char* prefix;
        const char* printed;
    };
    // The first two cases print the same text: a line break is added only when the format does not
    // already end with one. The dropped levels print nothing.
    const Case cases[] = {
        {LogError, "value %d of %s", "error: ", "error: value 42 of x\n"},
        {LogError, "value %d of %s\n", "error: ", "error: value 42 of x\n"},
        {LogWarning, "value %d of %s", "warning: ", "warning: value 42 of x\n"},
        {LogNotice, "value %d of %s", "notice: ", ""},
        {LogMessage, "value %d of %s", "message: ", ""},
        {LogPrint, "value %d of %s", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SCOPED_TRACE(c.prefix);
        LogInternal::EndRepeatRun();  // each case's line is written, though two cases print the same
        testing::internal::CaptureStderr();
        c.write(c.format, 42, "x");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        // The prefix is recorded for the dropped levels as well, so this holds even where nothing
        // was printed.
        EXPECT_STREQ(LogInternal::LastPrefix(), c.prefix);
    }
    EXPECT_TRUE(LogInternal::IsOpen());  // writing opens the log
}

TEST_F(Log, RepeatedLinesAreCountedNotWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> warnings;  // "!" closes the log there
        const char* printed;
    };
    // The first line of a run is printed and the others are counted, so three "flood" lines give a
    // count of 2. The count appears when a different line arrives or the log closes, and a single
    // repeat reads "time", not "times".
    const Case cases[] = {
        {"a flood, then another line", {"flood", "flood", "flood", "other"},
         "warning: flood\n(the last line was repeated 2 more times)\nwarning: other\n"},
        {"one repeat", {"a", "a", "b"}, "warning: a\n(the last line was repeated 1 more time)\nwarning: b\n"},
        {"no repeat, no count", {"a", "b", "a"}, "warning: a\nwarning: b\nwarning: a\n"},
        {"the count comes when the log closes", {"a", "a", "a", "!"},
         "warning: a\n(the last line was repeated 2 more times)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no run in progress; otherwise a line equal to the last one of the
        // case before would be counted and not printed.
        LogInternal::ResetForTests();
        testing::internal::CaptureStderr();
        for (const std::string& text : c.warnings) {
            if (text == "!") {
                CloseLog();
            } else {
                LogWarning("%s", text.c_str());
                EXPECT_EQ(LogInternal::LastLine(), text) << "the last formatted line, written or counted";
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    }
    // A line of another level with the same text is another line; dropped levels do not break a run.
    LogInternal::ResetForTests();
    testing::internal::CaptureStderr();
    LogWarning("x");
    LogNotice("between");
    LogWarning("x");
    LogError("x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: x\n(the last line was repeated 1 more time)\nerror: x\n");
}

TEST_F(Log, AFatalLineAfterARunIsWrittenAtOnceAfterTheCount) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The fatal line has the same text as the run before it but is not added to the count, which
    // stays at 2. The pattern escapes the brackets because it is a regular expression.
    EXPECT_EXIT(
        {
            LogWarning("same");
            LogWarning("same");
            LogWarning("same");
            LogFatal("same");
        },
        ::testing::ExitedWithCode(kFatalExitCode),
        "warning: same\n\\(the last line was repeated 2 more times\\)\n.*fatal: : same");
}

TEST_F(Log, LongLinesAreCutTo2047Characters) {
    const std::string text(3000, 'x');
    LogError("%s", text.c_str());
    // 2047 of the 3000 characters remain. LastLine holds the text without its "error: " prefix, so
    // the limit is measured on the text alone.
    EXPECT_EQ(std::strlen(LogInternal::LastLine()), 2047u);
}

TEST_F(Log, FatalShowsTheCutLineRunsCleanupsAndExitsWithFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string text(3000, 'y');
    // The cleanup runs inside the ending process and measures LastLine there. The 2047 shows that
    // the cut line is still readable during cleanup, and the pattern fixes the order: the fatal
    // line first, then the cleanup's output.
    EXPECT_EXIT(
        {
            AtExit([] {
                std::fprintf(stderr, "cleanup ran with %zu\n", std::strlen(LogInternal::LastLine()));
            });
            LogFatal("%s", text.c_str());
        },
        ::testing::ExitedWithCode(kFatalExitCode), "fatal: : y+\ncleanup ran with 2047");
}

TEST_F(Log, InstanceNumberIsOneWhileAnotherClientHoldsTheMarker) {
    OpenLog();
    EXPECT_EQ(GetInstanceIndex(), 0);
    // The log is reset before otherClient creates "report", so that the second OpenLog meets a
    // marker held by someone else and not one of its own.
    LogInternal::ResetForTests();

    // The object must live until the last check, since the instance number depends on the marker
    // being held while the log opens.
    Platform::NamedObject otherClient;
    bool existed = false;
    ASSERT_TRUE(otherClient.Create("report", existed));
    OpenLog();
    EXPECT_EQ(GetInstanceIndex(), 1);
}

TEST_F(Log, UseAfterCloseIsMarked) {
    OpenLog();
    CloseLog();
    // Closing does not set the mark by itself; the next use, here a second OpenLog, does.
    EXPECT_FALSE(LogInternal::UsedAfterClose());
    OpenLog();
    EXPECT_TRUE(LogInternal::UsedAfterClose());
}

}  // namespace
