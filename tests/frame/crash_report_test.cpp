// Tests of the crash report's record as the crash filter fills it.
#include "frame/crash_report.h"

#include <gtest/gtest.h>

#include <string>

#include "net/client_state.h"

namespace {

TEST(CrashReport, FilledFromTheSessionAndTheFaultWithoutTheHeap) {
    CSessionInfo& session = GetSessionInfo();
    const CSessionInfo saved = session;
    session.accountName = "tester";
    session.secondText = std::string(40, 'c');
    Platform::CrashInfo info;
    info.signalNumber = 11;
    info.instructionAddress = 0x00ABCDEF;
    CrashReport report;
    FillCrashReport(report, &info, nullptr);
    EXPECT_STREQ(report.sessionText, "tester");
    EXPECT_EQ(std::string(report.characterName, 31), std::string(31, 'c')) << "cut so that a NUL ends it";
    EXPECT_EQ(report.characterName[31], 0);
    EXPECT_EQ(report.crashAddress, 0x00ABCDEFu);
    EXPECT_STREQ(report.description, "signal 11 at 0x00ABCDEF");
    EXPECT_EQ(report.message[0], 0) << "no reason: the packet says \"CRASH\"";
    FillCrashReport(report, nullptr, "out of memory");
    EXPECT_STREQ(report.message, "out of memory");
    EXPECT_EQ(report.description[0], 0);
    session = saved;
}

}  // namespace
