// Tests of the text crash report written from a live context: its file, its sections and its dump.
#include "frame/diagnostics/crash_text_report.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frame/diagnostics/process_maps.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Occurrences may overlap, as the search goes on one character after each hit: "aa" is found twice
// in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The lines of one section, up to the next banner.
std::vector<std::string> SectionLines(const std::string& text, const std::string& heading) {
    std::vector<std::string> lines;
    size_t at = text.find(heading);
    if (at == std::string::npos) return lines;
    // Starts on the line after the heading. A missing heading has already returned no lines, which
    // the caller's size check reports.
    at = text.find("\r\n", at) + 2;
    std::istringstream in(text.substr(at));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("=====", 0) == 0) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class CrashTextReport : public testing::Test {
protected:
    // The tests name their reports without a folder, so these land in the current one, which is
    // moved to the temporary folder here. TearDown moves back before dir_ goes away and clears the
    // version, which outlives a test.
    void SetUp() override {
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
    }
    void TearDown() override {
        fs::current_path(saved_);
        SetCrashReportVersion(0, 0, 0, 0);
    }
    TestSupport::TempDir dir_;
    fs::path saved_;
};

TEST_F(CrashTextReport, TwoReportsOfOneNameShareItsTxtFileWhichOnlyTheUserReads) {
    SetCrashReportVersion(2, 0, 5, 1234);
    Platform::SavedContext storage;
    Platform::CrashInfo info;
    Platform::CaptureCurrentContext(storage, info);
    info.signalNumber = SIGSEGV;
    info.exceptionCode = 0xC0000005u;
    info.faultAddressKnown = true;
    info.faultAddress = 0;
    // Both names lead to the same file: %Y becomes the year, and the text from .dmp on gives way
    // to .txt. The counts of 2 below show that the second report is added to the first and does
    // not replace it.
    ASSERT_NE(WriteCrashTextReport(info, "crash-%Y.dmp.extra"), 0);
    info.faultAddressKnown = false;
    ASSERT_NE(WriteCrashTextReport(info, "crash-%Y.dmp"), 0);
    char year[8];
    const std::time_t now = std::time(nullptr);
    std::strftime(year, sizeof year, "%Y", std::localtime(&now));
    const fs::path file = dir_.Path() / (std::string("crash-") + year + ".txt");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = TestSupport::ReadFile(file);
    EXPECT_EQ(CountOf(text, "      KZNB Error Report\r\n"), 2u);
    // The version 2, 0, 5, 1234 prints as 2.05 Build 1234: the second and third numbers stand
    // together after the point.
    EXPECT_EQ(CountOf(text, "KZNB 2.05 Build 1234\r\n\r\n"), 2u);
    EXPECT_EQ(CountOf(text, "Exception code: C0000005 ACCESS_VIOLATION\r\n"), 2u);
    // A context captured outside a fault carries no access kind: the line may say either.
    EXPECT_EQ(CountOf(text, "\r\nRead from location 00000000 caused an access violation\r\n") +
                  CountOf(text, "\r\nWrite to location 00000000 caused an access violation\r\n"),
              1u)
        << "only the report whose fault address the system gave";
    EXPECT_EQ(CountOf(text, "\r\nRAX="), 2u);
    EXPECT_NE(text.find("Error Time     : "), std::string::npos);
    EXPECT_NE(text.find("libc.so.6\r\n"), std::string::npos) << "the loaded files";
    EXPECT_EQ(text.find("MBytes physical memory.\r\n") != std::string::npos, true);
}

TEST_F(CrashTextReport, StackDumpEndsAtTheStacksEnd) {
    // A stack pointer 100 bytes below the end of a mapping: 25 words, three full lines and one of one word.
    static char somewhere = 0;
    struct Wanted {
        uintptr_t address;
        uintptr_t end;
    } wanted{reinterpret_cast<uintptr_t>(&somewhere), 0};
    // The lambda captures nothing and gets wanted through the context pointer. The end of a
    // mapping is exclusive: an address equal to line.end is no longer part of it.
    Diagnostics::ForEachOwnMapping(
        [](const Diagnostics::MapsLine& line, void* context) {
            auto& w = *static_cast<Wanted*>(context);
            if (w.address >= line.start && w.address < line.end) w.end = line.end;
        },
        &wanted);
    ASSERT_NE(wanted.end, 0u);
    Platform::SavedContext storage;
    Platform::CrashInfo info;
    Platform::CaptureCurrentContext(storage, info);
    auto* context = static_cast<ucontext_t*>(info.context);
    // Only the saved copy of the register changes: the running test keeps its own stack, while the
    // report takes the start of the dump from the copy.
    context->uc_mcontext.gregs[REG_RSP] = static_cast<greg_t>(wanted.end - 100);
    ASSERT_NE(WriteCrashTextReport(info, "dump.txt"), 0);
    const std::vector<std::string> lines = SectionLines(TestSupport::ReadFile(dir_.Path() / "dump.txt"), "Memory at CS:ESP:");
    ASSERT_GE(lines.size(), 4u);
    auto wordsOn = [](const std::string& line) {
        // Skips the address before the colon, then counts tokens of eight characters and stops at
        // the first other one. The limit of 8 keeps any text that follows the words out of the
        // count.
        std::istringstream in(line.substr(line.find(':') + 1));
        std::string word;
        int count = 0;
        while (in >> word && word.size() == 8 && count < 8) ++count;
        return count;
    };
    EXPECT_EQ(wordsOn(lines[0]), 8);
    EXPECT_EQ(wordsOn(lines[2]), 8);
    EXPECT_EQ(wordsOn(lines[3]), 1);
    EXPECT_TRUE(lines.size() == 4 || lines[4].empty());
}

TEST(CrashExceptionNames, KnownCodesByNameOthersByTheirSignal) {
    EXPECT_STREQ(GetExceptionName(0xC0000005u), "ACCESS_VIOLATION");
    EXPECT_STREQ(GetExceptionName(0xC00000FDu), "STACK_OVERFLOW");
    EXPECT_STREQ(GetExceptionName(0x80000001u), "GUARD_PAGE");
    // With a signal number as well, the name is the system's text for SIGABRT; the last case
    // passes no signal and gets the general text.
    EXPECT_STREQ(GetExceptionName(0x40000015u, SIGABRT), "Aborted");
    EXPECT_STREQ(GetExceptionName(0x12345678u), "Unknown exception");
}

}  // namespace
