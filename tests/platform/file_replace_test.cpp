// Tests of replacing a file's contents through a temporary beside it.
#include "platform/file_replace.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// A save killed between creating and renaming its temporary leaves that temporary behind; the next save of
// the same file clears it, and leaves alone what is not one of its temporaries or is still being written.
TEST(FileReplaceTest, NextSaveRemovesStaleTemporariesOfTheSameFile) {
    TestSupport::TempDir folder;
    const auto target = folder.Path() / "desktop.kzs";
    folder.WriteFile("desktop.kzs", "old");
    for (const char* name : {"desktop.kzs.0badf00d.tmp", "desktop.kzs.12345678.tmp", "desktop.kzs.xyz.tmp",
                             "skillgrp.mul.0badf00d.tmp", "desktop.kzs.tmp", "desktop.kzs.1234567.tmp"}) {
        folder.WriteFile(name, "partial");
    }
    // Another save still writing its temporary holds a lock on it.
    const auto busy = folder.WriteFile("desktop.kzs.aaaabbbb.tmp", "partial");
    const int busyFd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(busyFd, 0);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    const std::string contents = "new";
    ASSERT_EQ(Platform::ReplaceFileContents(target.string(), contents.data(), contents.size()),
              Platform::ReplaceResult::Written);
    ::close(busyFd);

    EXPECT_EQ(TestSupport::ReadFile(target), "new");
    EXPECT_EQ(Names(folder.Path()),
              (std::set<std::string>{"desktop.kzs", "desktop.kzs.aaaabbbb.tmp", "desktop.kzs.xyz.tmp",
                                     "skillgrp.mul.0badf00d.tmp", "desktop.kzs.tmp", "desktop.kzs.1234567.tmp"}));
}

}  // namespace
