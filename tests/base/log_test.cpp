// The log's levels: only the fatal one shows its line and ends the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/exit_list.h"
#include "base/log.h"
#include "platform/named_object.h"
#include "support/test_support.h"

namespace {

class Log : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("KZ_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        LogInternal::ResetForTests();
    }
    void TearDown() override {
        LogInternal::ResetForTests();
        ::unsetenv("KZ_RUNTIME_DIR");
    }
    TestSupport::TempDir runtime_;
};

TEST_F(Log, NonFatalLevelsFormatShowNothingAndReturn) {
    struct Case {
        void (*write)(const char*, ...);
        const char* prefix;
    };
    const Case cases[] = {
        {LogError, "error: "}, {LogWarning, "warning: "}, {LogNotice, "notice: "},
        {LogMessage, "message: "}, {LogPrint, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        testing::internal::CaptureStderr();
        c.write("value %d of %s", 42, "x");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_STREQ(LogInternal::LastLine(), "value 42 of x");
        EXPECT_STREQ(LogInternal::LastPrefix(), c.prefix);
    }
    EXPECT_TRUE(LogInternal::IsOpen());  // writing opens the log
}

TEST_F(Log, LongLinesAreCutTo2047Characters) {
    const std::string text(3000, 'x');
    LogError("%s", text.c_str());
    EXPECT_EQ(std::strlen(LogInternal::LastLine()), 2047u);
}

TEST_F(Log, FatalShowsTheCutLineRunsCleanupsAndExitsWithFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string text(3000, 'y');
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
    LogInternal::ResetForTests();

    Platform::NamedObject otherClient;
    bool existed = false;
    ASSERT_TRUE(otherClient.Create("report", existed));
    OpenLog();
    EXPECT_EQ(GetInstanceIndex(), 1);
}

TEST_F(Log, UseAfterCloseIsMarked) {
    OpenLog();
    CloseLog();
    EXPECT_FALSE(LogInternal::UsedAfterClose());
    OpenLog();
    EXPECT_TRUE(LogInternal::UsedAfterClose());
}

}  // namespace
