// The sample install that tests share: written once per test program, every install a fresh copy of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/sample_install.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFile;

TEST(SampleInstall, ATestThatChangesItsInstallLeavesTheNextInstallAsWritten) {
    TestSupport::TempDir first;
    ASSERT_TRUE(TestSupport::WriteSampleInstall(first.Path() / "install"));
    const fs::path firstFolder = first.Path() / "install";
    const std::string loginConfig = ReadFile(firstFolder / "login.cfg");
    ASSERT_FALSE(loginConfig.empty());
    ASSERT_TRUE(fs::exists(firstFolder / "hues.mul"));

    // What a test may do to its own install: overwrite, remove and add files.
    first.WriteFile("install/login.cfg", "LoginServer=10.0.0.1,1\n");
    fs::remove(firstFolder / "hues.mul");
    first.WriteFile("install/language/extra.txt", "left behind");

    TestSupport::TempDir second;
    ASSERT_TRUE(TestSupport::WriteSampleInstall(second.Path() / "install"));
    const fs::path secondFolder = second.Path() / "install";
    EXPECT_EQ(ReadFile(secondFolder / "login.cfg"), loginConfig);
    EXPECT_TRUE(fs::exists(secondFolder / "hues.mul"));
    EXPECT_FALSE(fs::exists(secondFolder / "language" / "extra.txt"));
}

TEST(SampleInstall, ASessionsWritesDoNotReachTheNextSession) {
    std::string written;
    {
        TestSupport::SampleInstallSession session;
        ASSERT_TRUE(session.Open());
        written = ReadFile(session.Folder() / "login.cfg");
        std::ofstream(session.Folder() / "login.cfg", std::ios::trunc) << "changed";
        std::ofstream(session.Folder() / "kz.cfg") << "LastCharacterName=Someone\n";
    }
    TestSupport::SampleInstallSession next;
    ASSERT_TRUE(next.Open());
    EXPECT_EQ(ReadFile(next.Folder() / "login.cfg"), written);
    EXPECT_FALSE(fs::exists(next.Folder() / "kz.cfg"));
}

}  // namespace
