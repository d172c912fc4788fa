// The sample install that tests share: written once per build of the writer for every test process, every
// install a fresh copy of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sample_install.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFile;

TEST(SampleInstall, ATestThatChangesItsInstallLeavesTheNextInstallAsWritten) {
    TestSupport::TempDir first;
    ASSERT_TRUE(TestSupport::WriteSampleInstall(first.Path() / "install"));
    const fs::path firstFolder = first.Path() / "install";
    // Kept from before the changes as the reference for the second install.
    const std::string loginConfig = ReadFile(firstFolder / "login.cfg");
    // An empty text here would let the comparison at the end pass with two unreadable files.
    ASSERT_FALSE(loginConfig.empty());
    ASSERT_TRUE(fs::exists(firstFolder / "hues.mul"));

    // What a test may do to its own install: overwrite, remove and add files.
    first.WriteFile("install/login.cfg", "LoginServer=10.0.0.1,1\n");
    // Removing and overwriting would both show up in the second install if files were linked to a
    // shared master instead of copied.
    fs::remove(firstFolder / "hues.mul");
    first.WriteFile("install/language/extra.txt", "left behind");

    TestSupport::TempDir second;
    ASSERT_TRUE(TestSupport::WriteSampleInstall(second.Path() / "install"));
    const fs::path secondFolder = second.Path() / "install";
    EXPECT_EQ(ReadFile(secondFolder / "login.cfg"), loginConfig);
    EXPECT_TRUE(fs::exists(secondFolder / "hues.mul"));
    // An extra file would survive if the second install reused the first one's folder contents.
    EXPECT_FALSE(fs::exists(secondFolder / "language" / "extra.txt"));
}

TEST(SampleInstall, EveryProcessCopiesOneWholeMasterBesideTheWriter) {
    TestSupport::TempDir dir;
    // The install is written before the folder is searched, so that a master exists even when this
    // test runs first or alone.
    ASSERT_TRUE(TestSupport::WriteSampleInstall(dir.Path() / "install"));

    std::vector<fs::path> masters;
    std::vector<fs::path> partial;
    for (const auto& entry : fs::directory_iterator(fs::path(KZ_SAMPLE_DATA_WRITER).parent_path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix: it looks at the start of the name and nowhere
        // else.
        if (name.rfind("sample-master-", 0) == 0) masters.push_back(entry.path());
        if (name.rfind("partial-", 0) == 0) partial.push_back(entry.path());
    }
    // A second master would mean that processes do not share one. The check is an ASSERT because
    // masters[0] is used below.
    ASSERT_EQ(masters.size(), 1u);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(ReadFile(masters[0] / "login.cfg"), ReadFile(dir.Path() / "install" / "login.cfg"));
    EXPECT_TRUE(fs::exists(masters[0] / "hues.mul"));
}

TEST(SampleInstall, ASessionsWritesDoNotReachTheNextSession) {
    std::string written;
    {
        // The session lives in a block of its own, so it is gone before the next one opens.
        TestSupport::SampleInstallSession session;
        ASSERT_TRUE(session.Open());
        written = ReadFile(session.Folder() / "login.cfg");
        // The stream is a temporary and closes at the end of the statement, so the change is on
        // disk before the session ends.
        std::ofstream(session.Folder() / "login.cfg", std::ios::trunc) << "changed";
        // This file did not come with the install, so its absence in the next session shows that
        // added files are dropped as well as changed ones.
        std::ofstream(session.Folder() / "kz.cfg") << "LastCharacterName=Someone\n";
    }
    TestSupport::SampleInstallSession next;
    ASSERT_TRUE(next.Open());
    EXPECT_EQ(ReadFile(next.Folder() / "login.cfg"), written);
    EXPECT_FALSE(fs::exists(next.Folder() / "kz.cfg"));
}

}  // namespace
