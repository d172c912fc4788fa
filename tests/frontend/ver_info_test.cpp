// The patch number of "verinfo": the edition tags, longer tags first, only the first edition line, the
// line buffer's pieces, and a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/files/file_manager.h"
#include "frontend/acct_login.h"
#include "frontend/ver_info.h"
#include "support/index_file_writer.h"
#include "support/test_support.h"

namespace {

struct Case {
    const char* name;
    std::string bytes;
    int expected;
};

// Both parsing tests run this table, and -1 stands for every way of getting no number. The NUL
// case passes its length, 12, because a string built from the literal alone would stop at the NUL
// and lose the " 6" that must be ignored.
const Case kCases[] = {
    {"a tag that extends another", "Win32_HTQ3D_FanEvent 7\n", 7},
    {"the shorter tag", "Win32_HTQ3D 7\n", 7},
    {"a longer tag is tried first", "Win32_RN_BETA 5\n", 5},
    {"the tag it extends", "Win32_RN 4\n", 4},
    {"a tag followed by a letter matches but has no number", "Win32_KZMVx 3\nWin32_KZMV 4\n", -1},
    {"the tag in lower case is no tag", "win32_kzmv 3\n", -1},
    {"the first edition line without a number ends the search", "Win32_PD\nWin32_PD 5\n", -1},
    {"lines before the edition line are passed over", "Client build\n\nWin32_WEX2D 31\n", 31},
    {"white space before the number", "Win32_KZ_Gold \t 12\n", 12},
    {"the last line without a line end", "notes\nWin32_client_555 9", 9},
    {"a line that goes on after the number", "Win32_KZQL 8 (beta)\n", 8},
    {"a number too large for an int", "Win32_PD 99999999999\n", -1},
    {"a NUL byte ends what the line says", std::string("Win32_PD\0 6\n", 12), -1},
    {"a tag after 127 bytes of one line begins the line buffer's next piece",
     std::string(127, 'x') + "Win32_PD 3\n", 3},
    {"a tag inside a long line's first piece is no line start", std::string(20, 'x') + "Win32_PD 3\n", -1},
    {"no edition line", "version 7\n", -1},
    {"an empty file", "", -1},
};

TEST(VerInfo, TheFirstEditionLineGivesItsNumber) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The size is passed along with the pointer because one case holds a NUL inside its bytes,
        // so the length can't be found by scanning.
        EXPECT_EQ(ParseVerInfo(c.bytes.data(), c.bytes.size()), c.expected);
    }
}

TEST(VerInfo, TheFileIsReadThroughTheFileManagerAndAMissingOneGivesMinusOne) {
    TestSupport::TempDir folder;
    const auto previous = std::filesystem::current_path();
    // ReadVerInfo takes no path, so the working directory moves to the empty folder before the
    // file manager starts up again.
    std::filesystem::current_path(folder.Path());
    FileManager::shutdown();
    FileManager::init();
    // Nothing has been written to the folder yet, which makes this the missing file case.
    EXPECT_EQ(ReadVerInfo(), -1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case writes its bytes under the same name, so every read must see the new contents
        // and not an earlier result.
        ASSERT_TRUE(TestSupport::WriteBytesToFile(folder.Path() / kVerInfoFileName, c.bytes));
        EXPECT_EQ(ReadVerInfo(), c.expected);
    }
    FileManager::shutdown();
    std::filesystem::current_path(previous);
}

TEST(VerInfo, TheVersionLineNamesThePatchOrSaysItIsUnknown) {
    char line[96];
    FormatVersionLine("7.0.15.1", 12, line, sizeof line);
    EXPECT_STREQ(line, "KZ Version 7.0.15.1 (Patch 12)");
    // The -1 that parsing gives for no number must come out as a word, not as "Patch -1".
    FormatVersionLine("7.0.15.1", -1, line, sizeof line);
    EXPECT_STREQ(line, "KZ Version 7.0.15.1 (Patch Unknown)");
}

}  // namespace
