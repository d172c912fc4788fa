// Tests of the file manager and of the path layer beneath it.
#include "base/files/file_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::TempDir;

namespace {

// The key under which a test stores InstCDPath, the value from which the manager derives its
// install folder at start.
constexpr const char* kInstallKey = "SOFTWARE\\Vantrel Worlds Online\\Veloria Online\\1.0";

/// Runs each test in a fresh temporary current directory with no registry values and no switches.
class FileManagerTest : public ::testing::Test {
protected:
    // The current directory and the settings variable are changed before Reinit, because init
    // derives the root and install folders from them. The threadsafe style runs each death test in
    // a freshly started process, which goes through this set-up again.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        // Read back from the system instead of taken from dir_, since the two spellings can differ
        // when the temporary folder is reached through a link, and the tests compare exact text.
        cwd_ = fs::current_path().string();
        // When the variable is not set, savedSettings_ stays empty, and TearDown takes that as the
        // sign to unset it again.
        if (const char* old = std::getenv("KZ_SETTINGS_FILE")) savedSettings_ = old;
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").c_str(), 1);
        Reinit({"client"});
    }

    // The working directory is moved back here, before dir_ is destroyed with the fixture, so the
    // process does not stand in a folder that is being removed.
    void TearDown() override {
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        if (savedSettings_.empty()) {
            unsetenv("KZ_SETTINGS_FILE");
        } else {
            setenv("KZ_SETTINGS_FILE", savedSettings_.c_str(), 1);
        }
    }

    // The switches must be in place before init, which picks the root folder from them. The
    // shutdown in between lets a test start the manager repeatedly, with a search list that holds
    // nothing from the previous start. The first argument is the program name.
    static void Reinit(std::vector<std::string> args) {
        SetCommandLineArgs(std::move(args));
        FileManager::shutdown();
        FileManager::init();
    }

    // An index past the last folder gives null, which ends the loop, so the list length need not
    // be known.
    static std::vector<std::string> SearchPaths() {
        std::vector<std::string> paths;
        for (int i = 0; FileManager::getSearchPath(i) != nullptr; ++i) paths.emplace_back(FileManager::getSearchPath(i));
        return paths;
    }

    /// Opens a name for reading and returns what it holds; "<none>" when nothing opens.
    static std::string ReadThrough(const char* name) {
        std::FILE* f = FileManager::open(name, "rb");
        if (f == nullptr) return "<none>";
        char text[64] = {};
        const size_t n = FileManager::read(text, 1, sizeof text - 1, f);
        FileManager::close(f);
        return std::string(text, n);
    }

    // The manager ends its folders with a backslash even though the rest is a native path, so
    // "/tmp/a" is expected as "/tmp/a\".
    std::string Root() const { return cwd_ + "\\"; }

    TempDir dir_;
    fs::path savedCwd_;
    std::string cwd_;
    std::string savedSettings_;
};

TEST_F(FileManagerTest, RootComesFromTheFolderAfterRElseTheCurrentDirectory) {
    const std::string data = cwd_ + "/Data";
    // With no stored install folder, the install path is "client\" under the current directory,
    // and it stays there even when -r moves the root elsewhere.
    const std::string install = Root() + "client\\";
    struct Case {
        std::vector<std::string> args;
        std::string root;
        // True when -r names a folder: the root then stands twice at the head of the search list,
        // which has five entries instead of four.
        bool rootTwice;
    };
    // A -r with nothing after it, or with an empty text, falls back to the current directory as if
    // the switch were absent. An unrelated switch before -r does not disturb it.
    const Case cases[] = {
        {{"client", "-r", data}, data + "\\", true},
        {{"client", "-gointernal", "-r", data}, data + "\\", true},
        {{"client", "-r"}, Root(), false},
        {{"client", "-r", ""}, Root(), false},
        {{"client"}, Root(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args.back() : "(no switches)");
        Reinit(c.args);
        EXPECT_STREQ(FileManager::getCurrentDir(), c.root.c_str());
        EXPECT_STREQ(FileManager::getInstallDir(), install.c_str());
        std::vector<std::string> expected;
        if (c.rootTwice) expected.push_back(c.root);
        // With -r the list reads root, root, install, root + "tutorial\", install + "tutorial\";
        // without it the first entry is dropped.
        expected.insert(expected.end(), {c.root, install, c.root + "tutorial\\", install + "tutorial\\"});
        EXPECT_EQ(SearchPaths(), expected);
    }
}

TEST_F(FileManagerTest, RootFromRIsCutTo259Characters) {
    // The argument has 301 characters, the slash and 300 letters; an overlong root is shortened at
    // start and does not end the program.
    Reinit({"client", "-r", "/" + std::string(300, 'x')});
    EXPECT_EQ(std::strlen(FileManager::getCurrentDir()), 259u);
}

TEST_F(FileManagerTest, InstallFolderComesFromTheSettingsStore) {
    // The value is written before Reinit because the install folder is worked out at start.
    // "client\" is appended to the stored text as it stands, which gives "/opt/kz/client\", and
    // the test does not create that folder.
    ASSERT_TRUE(Platform::SettingsWrite(Platform::SettingsHive::LocalMachine, kInstallKey, "InstCDPath", "/opt/kz/"));
    Reinit({"client"});
    EXPECT_STREQ(FileManager::getInstallDir(), "/opt/kz/client\\");
    EXPECT_EQ(SearchPaths(), (std::vector<std::string>{Root(), "/opt/kz/client\\", Root() + "tutorial\\",
                                                       "/opt/kz/client\\tutorial\\"}));
}

TEST_F(FileManagerTest, SearchPathsAreTriedInOrder) {
    // Folders in search order: root, install + "client\", root + "tutorial\", install + "tutorial\", a later one.
    const char* folders[] = {"", "client/", "tutorial/", "client/tutorial/", "extra/"};
    struct Case {
        const char* name;
        // Each case leaves out the folder that won the case before: n1 lies in all five folders
        // and the root wins, n2 lacks the root and "client/" wins, down to n6, which lies nowhere.
        std::vector<int> heldBy;  // indexes into folders
        const char* winner;
    };
    const Case cases[] = {
        {"n1", {0, 1, 2, 3, 4}, ""},
        {"n2", {1, 2, 3, 4}, "client/"},
        {"n3", {2, 3, 4}, "tutorial/"},
        {"n4", {3, 4}, "client/tutorial/"},
        {"n5", {4}, "extra/"},
        {"n6", {}, "<none>"},
    };
    for (const Case& c : cases) {
        // Each file holds the name of its own folder, so the text read back tells which folder
        // won. For the root that text is empty.
        for (int i : c.heldBy) dir_.WriteFile(std::string(folders[i]) + c.name, folders[i]);
    }
    // The return value is the new number of folders: four from init and this one, which is tried
    // last.
    EXPECT_EQ(FileManager::addSearchPath((cwd_ + "/extra/").c_str()), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadThrough(c.name), c.winner);
    }
}

TEST_F(FileManagerTest, NamesAndFoldersMatchWithoutCase) {
    dir_.WriteFile("Data/Hues.MUL", "hues");
    EXPECT_EQ(ReadThrough("data\\hues.mul"), "hues");
    // The name is found again in a third spelling, and the answer is the native path, with forward
    // slashes and the case used on disk.
    EXPECT_STREQ(FileManager::getPathOfName("DATA\\HUES.MUL"), (cwd_ + "/Data/Hues.MUL").c_str());
    // A name that already begins with the root folder is accepted as well. The size 4 is the
    // length of "hues", and a missing file gives 0, the same as an empty one would.
    EXPECT_EQ(FileManager::getFileSizeByName((Root() + "DATA\\hues.mul").c_str()), 4);
    EXPECT_EQ(FileManager::getFileSizeByName((Root() + "data\\none.mul").c_str()), 0);
}

TEST_F(FileManagerTest, RememberedPathWinsForTheSameNameInAnyCase) {
    dir_.WriteFile("client/KZ.cfg", "install");
    EXPECT_EQ(ReadThrough("KZ.CFG"), "install");

    // The root now holds the name too, but the slot of "KZ.CFG" answers for "kz.cfg".
    dir_.WriteFile("kz.cfg", "root");
    EXPECT_EQ(ReadThrough("kz.cfg"), "install");

    // Writing follows the remembered path too: the copy in the install folder is overwritten, and
    // the root's copy keeps its text although the root comes first in the search order.
    std::FILE* f = FileManager::open("kz.cfg", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileManager::write("new", 1, 3, f), 3u);
    FileManager::close(f);
    EXPECT_EQ(TestSupport::ReadFile(dir_.Path() / "client/KZ.cfg"), "new");
    EXPECT_EQ(TestSupport::ReadFile(dir_.Path() / "kz.cfg"), "root");
}

TEST_F(FileManagerTest, FailedReopenOfARememberedPathGivesNull) {
    dir_.WriteFile("gone.txt", "x");
    EXPECT_EQ(ReadThrough("gone.txt"), "x");
    fs::remove(dir_.Path() / "gone.txt");
    // A copy is placed in a later search folder to show that a remembered name is not searched for
    // again: the open fails, although a fresh search would find this one.
    dir_.WriteFile("client/gone.txt", "elsewhere");

    EXPECT_EQ(FileManager::open("gone.txt", "rb"), nullptr);
    EXPECT_NE(std::strstr(LogInternal::LastLine(), "gone.txt"), nullptr);
}

TEST_F(FileManagerTest, OpeningANewNameForWritingCreatesItInTheFirstSearchPath) {
    // "Sub" exists under the root and under the install folder, so the file created through "sub\"
    // below shows that the first search path is used for new names in subfolders too.
    fs::create_directories(dir_.Path() / "client" / "Sub");
    fs::create_directories(dir_.Path() / "Sub");

    std::FILE* f = FileManager::open("fresh.cfg", "wb");
    ASSERT_NE(f, nullptr);
    FileManager::close(f);
    EXPECT_TRUE(fs::exists(dir_.Path() / "fresh.cfg"));
    EXPECT_FALSE(fs::exists(dir_.Path() / "client" / "fresh.cfg"));

    // Existing folders are matched without case; the new file keeps the name as given.
    f = FileManager::open("sub\\New.Cfg", "wb");
    ASSERT_NE(f, nullptr);
    FileManager::close(f);
    EXPECT_TRUE(fs::exists(dir_.Path() / "Sub" / "New.Cfg"));

    // A folder that exists nowhere is not created.
    EXPECT_EQ(FileManager::open("nofolder\\x.cfg", "wb"), nullptr);
    // A folder is not a file.
    EXPECT_EQ(FileManager::open("sub", "rb"), nullptr);
}

TEST_F(FileManagerTest, OpenNoSearchOpensTheNameAsGiven) {
    dir_.WriteFile("client/only.txt", "here");
    // The name is given with backslashes and the wrong case. It is still matched to the file on
    // disk, because skipping the search does not skip the path layer.
    const std::string name = cwd_ + "\\CLIENT\\Only.TXT";
    std::FILE* f = FileManager::openNoSearch(name.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(FileManager::getPathOfStream(f), (cwd_ + "/client/only.txt").c_str());
    FileManager::close(f);
    // The bare name is looked for in the current directory only. The file lies in "client", which
    // is a search folder, but openNoSearch does not look there.
    EXPECT_EQ(FileManager::openNoSearch("only.txt", "rb"), nullptr);
}

TEST_F(FileManagerTest, LoadFileReadsWholeFiles) {
    dir_.WriteFile("empty.bin", "");
    dir_.WriteFile("three.bin", "abc");
    struct Case {
        const char* name;
        int32_t count;
        const char* contents;  // null: no buffer allocated
    };
    const Case cases[] = {
        {"empty.bin", 0, nullptr},
        {"three.bin", 3, "abc"},
        {"missing.bin", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer on entry asks loadFile to allocate. It stays null for an empty file and
        // for a missing one, so neither the count 0 nor the pointer tells those two apart.
        char* buffer = nullptr;
        EXPECT_EQ(FileManager::loadFile(c.name, &buffer), c.count);
        if (c.contents == nullptr) {
            EXPECT_EQ(buffer, nullptr);
        } else {
            ASSERT_NE(buffer, nullptr);
            // Compared by count, so the check does not depend on a terminator after the loaded
            // bytes.
            EXPECT_EQ(std::string(buffer, static_cast<size_t>(c.count)), c.contents);
        }
        // The caller owns the buffer and releases it with free, which does nothing for the cases
        // that left it null.
        std::free(buffer);
    }

    // A caller's own buffer is filled only when it can take the whole file.
    char small[2] = {'-', '-'};
    // A pointer that is not null means the caller supplies the memory, and the third argument
    // gives its size. Three bytes do not fit in two, so the result is 0, and neither the pointer
    // nor the bytes change.
    char* own = small;
    EXPECT_EQ(FileManager::loadFile("three.bin", &own, sizeof small), 0);
    EXPECT_EQ(own, small);
    EXPECT_EQ(std::string(small, 2), "--");
    // Zero-filled, so the three loaded bytes form a terminated text whether or not loadFile adds a
    // terminator.
    char large[8] = {};
    own = large;
    EXPECT_EQ(FileManager::loadFile("three.bin", &own, sizeof large), 3);
    EXPECT_STREQ(large, "abc");
}

TEST_F(FileManagerTest, CloseIgnoresNullAndForeignStreams) {
    FileManager::close(nullptr);
    std::FILE* foreign = std::tmpfile();
    ASSERT_NE(foreign, nullptr);
    // The manager closes only streams it opened itself. The rest of the test goes on using this
    // stream, which would be invalid if this call had closed it.
    FileManager::close(foreign);
    EXPECT_EQ(FileManager::getPathOfStream(foreign), nullptr);
    // Still open: it can be written and read back.
    EXPECT_EQ(std::fputs("ok", foreign), 1);
    // C requires a repositioning call between writing to a stream and reading from it; this one
    // also returns to the first byte.
    std::rewind(foreign);
    char text[4] = {};
    EXPECT_NE(std::fgets(text, sizeof text, foreign), nullptr);
    EXPECT_STREQ(text, "ok");
    std::fclose(foreign);
}

TEST_F(FileManagerTest, TwoHoldersOfOneNameKeepWorkingStreams) {
    dir_.WriteFile("shared.txt", "0123456789");
    std::FILE* a = FileManager::open("shared.txt", "rb");
    // Both opens reach the same file under one name in two spellings, yet each holder gets a
    // stream with a position of its own.
    std::FILE* b = FileManager::open("SHARED.TXT", "rb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(FileManager::getFileSize(a), 10);
    EXPECT_EQ(FileManager::getFileSize(b), 10);

    char text[5] = {};
    EXPECT_EQ(FileManager::read(text, 1, 4, a), 4u);
    EXPECT_STREQ(text, "0123");
    // From offset 8 of 10 bytes, the read of 4 below gets just 2, "89". Stream a is closed in
    // between to show that b neither closes nor moves with it.
    EXPECT_EQ(FileManager::seek(b, 8, SEEK_SET), 0);
    FileManager::close(a);

    // Without clearing, the "23" left from the first read would follow the two new bytes and the
    // text would be "8923".
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(FileManager::read(text, 1, 4, b), 2u);
    EXPECT_STREQ(text, "89");
    EXPECT_STREQ(FileManager::getPathOfStream(b), FileManager::getPathOfName("shared.txt"));
    FileManager::close(b);
}

TEST_F(FileManagerTest, FindFileJoinsFolderAndName) {
    dir_.WriteFile("client.exe", "");
    const std::string root = Root();
    const char* found = FileManager::findFile(root.c_str(), "CLIENT.EXE");
    ASSERT_NE(found, nullptr);
    // The file is matched without case, but the returned path keeps the name as it was passed in,
    // not "client.exe" as on disk.
    EXPECT_EQ(std::string(found), root + "CLIENT.EXE");
    EXPECT_EQ(FileManager::findFile(root.c_str(), "missing.exe"), nullptr);
    // A null name is allowed and gives a result for the existing folder, while a null folder ends
    // the program, as the next check shows.
    EXPECT_NE(FileManager::findFile(root.c_str(), nullptr), nullptr);

    EXPECT_EXIT(FileManager::findFile(nullptr, "x"), ::testing::ExitedWithCode(kFatalExitCode), "no folder");
}

TEST_F(FileManagerTest, FindFileWithAnOverlongPathEndsTheProgram) {
    const std::string folder(4090, 'a');
    EXPECT_EQ(FileManager::findFile(folder.c_str(), "b"), nullptr);  // 4090 + 1 + 4 stays below 4096
    // One more character gives 4090 + 2 + 4 = 4096, which no longer stays below the limit. The
    // length is fatal here, whereas the call above merely finds no file.
    EXPECT_EXIT(FileManager::findFile(folder.c_str(), "bc"), ::testing::ExitedWithCode(kFatalExitCode),
                "path too long");
}

TEST_F(FileManagerTest, SearchPathLimitsEndTheProgram) {
    // 511 characters is the longest folder accepted, and one more is fatal. The folder need not
    // exist to be added.
    const std::string longest(511, 'p');
    EXPECT_EQ(FileManager::addSearchPath(longest.c_str()), 5);
    EXPECT_EXIT(FileManager::addSearchPath((longest + "p").c_str()), ::testing::ExitedWithCode(kFatalExitCode),
                "folder too long");

    // The death test above ran in another process, so this process still has five folders. Eleven
    // more bring the count from 6 to 16, and the seventeenth is fatal.
    for (int count = 6; count <= 16; ++count) EXPECT_EQ(FileManager::addSearchPath("/p/"), count);
    EXPECT_EXIT(FileManager::addSearchPath("/p/"), ::testing::ExitedWithCode(kFatalExitCode), "more than 16 folders");
}

TEST_F(FileManagerTest, TheThousandthDistinctNameEndsTheProgram) {
    // All 1000 files exist, so the last open below fails because of the number of names and not
    // because its file is missing.
    for (int i = 0; i < 1000; ++i) dir_.WriteFile("f" + std::to_string(i) + ".bin", "");
    for (int i = 0; i < 999; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        std::FILE* f = FileManager::open(name.c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        // Closing does not give the name's place back: all 999 streams are closed by the end of
        // the loop, and the next new name still ends the program.
        FileManager::close(f);
    }
    EXPECT_EXIT(FileManager::open("f999.bin", "rb"), ::testing::ExitedWithCode(kFatalExitCode), "too many files");
}

// Seek and size need a stream the manager opened, unlike close and getPathOfStream, which accept a
// foreign one. Each check runs in its own process, so this one survives to close the file.
TEST_F(FileManagerTest, StreamsTheTableDoesNotHoldEndTheProgramInSeekAndSize) {
    std::FILE* foreign = std::tmpfile();
    ASSERT_NE(foreign, nullptr);
    EXPECT_EXIT(FileManager::seek(foreign, 0, SEEK_SET), ::testing::ExitedWithCode(kFatalExitCode), "unknown stream");
    EXPECT_EXIT(FileManager::getFileSize(foreign), ::testing::ExitedWithCode(kFatalExitCode), "unknown stream");
    // Asking for the data folder in this set-up also ends the program, so callers do not get a
    // null back.
    EXPECT_EXIT(FileManager::getDataDir(), ::testing::ExitedWithCode(kFatalExitCode), "no data folder");
    std::fclose(foreign);
}

TEST_F(FileManagerTest, CurrentDirectoryTextsEndWithASeparator) {
    // The caller owns this text and releases it with free.
    char* text = getCurrentDirAlloc();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), Root());
    std::free(text);

    // Exactly large enough for the root text and its terminator, so the later call with one byte
    // less is the smallest failing case.
    std::vector<char> buffer(Root().size() + 1, 'x');
    EXPECT_EQ(FileManager::copyCurrentDir(buffer.data(), buffer.size()), buffer.data());
    EXPECT_EQ(std::string(buffer.data()), Root());
    EXPECT_EQ(FileManager::copyCurrentDir(buffer.data(), buffer.size() - 1), nullptr);
    // The first character still stood here from the successful call, so a zero proves that a
    // failed copy empties the buffer instead of leaving old text.
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(FileManagerTest, LostCurrentDirectoryIsLoggedAndGivesNull) {
    fs::create_directory(dir_.Path() / "doomed");
    fs::current_path(dir_.Path() / "doomed");
    // Linux lets a process remove the folder it stands in, after which asking for the current
    // directory fails. TearDown can still leave, because the saved path is absolute.
    fs::remove(dir_.Path() / "doomed");
    EXPECT_EQ(getCurrentDirAlloc(), nullptr);
    // Matched as a part of the line, because the system's own error text follows the colon and can
    // vary.
    EXPECT_NE(std::strstr(LogInternal::LastLine(), "FileManager::getCurrentDirAlloc(): error in GetCurrentDirectory(): "),
              nullptr);
}

TEST(PathResolver, ResolvesEachComponentWithoutCase) {
    TempDir dir;
    dir.WriteFile("Data/Sub/File.Bin", "");
    const std::string base = dir.Path().string();
    struct Case {
        const char* client;
        const char* native;
    };
    // "." and ".." are carried over as written, while the parts after them are still matched. A
    // trailing backslash becomes a trailing slash.
    const Case cases[] = {
        {"\\data\\sub\\file.bin", "/Data/Sub/File.Bin"},
        {"\\DATA\\SUB\\NEW.BIN", "/Data/Sub/NEW.BIN"},          // a file to create keeps its name
        {"\\data\\missing\\file.bin", "/Data/missing/file.bin"},  // a missing folder stays as given
        {"\\data\\..\\DATA\\sub\\", "/Data/../Data/Sub/"},
        {"/data/./SUB", "/Data/./Sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        EXPECT_EQ(PathResolver::Resolve(base + c.client), base + c.native);
    }
}

TEST(PathResolver, ExactNameWinsAndRelativePathsStayRelative) {
    TempDir dir;
    // The two names differ in case alone, so this test needs a file system that tells them apart.
    // "A.TXT" sorts before "a.txt" because capitals come first in ASCII.
    dir.WriteFile("a.txt", "lower");
    dir.WriteFile("A.TXT", "upper");
    const std::string base = dir.Path().string() + "/";
    EXPECT_EQ(PathResolver::Resolve(base + "a.txt"), base + "a.txt");
    EXPECT_EQ(PathResolver::Resolve(base + "A.TXT"), base + "A.TXT");
    EXPECT_EQ(PathResolver::Resolve(base + "A.txt"), base + "A.TXT");  // no exact match: the smallest name

    // This test has no fixture to restore the current directory, so it is saved here and set back
    // before the temporary folder is removed.
    const fs::path saved = fs::current_path();
    fs::current_path(dir.Path());
    EXPECT_EQ(PathResolver::Resolve(".\\a.TxT"), "./A.TXT");
    EXPECT_EQ(PathResolver::Resolve("a.TxT"), "A.TXT");
    fs::current_path(saved);
}

TEST(PathResolver, AFolderIsListedOnceUntilItChanges) {
    TempDir dir;
    dir.WriteFile("Data/Map.MUL", "");
    const fs::path data = dir.Path() / "Data";
    // A folder that has not changed for an hour, as an install folder has not.
    fs::last_write_time(data, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::string base = data.string() + "/";
    // The counter runs for the whole process, so the test compares differences from this starting
    // value and not absolute counts.
    const uint64_t before = PathResolver::FolderListingsMade();
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(PathResolver::Resolve(base + "missing.mul"), base + "missing.mul");
        // The 50 rounds ask for 100 names in all, half of them missing. A miss is answered from
        // the same listing, so it causes no new one.
        ASSERT_EQ(PathResolver::Resolve(base + "map.mul"), base + "Map.MUL");
    }
    EXPECT_EQ(PathResolver::FolderListingsMade() - before, 1u) << "one listing answers every later name";

    // A new entry changes the folder: it is listed again and the newcomer is found; a removed one is gone.
    dir.WriteFile("Data/Extra.Bin", "");
    EXPECT_EQ(PathResolver::Resolve(base + "EXTRA.bin"), base + "Extra.Bin");
    EXPECT_EQ(PathResolver::FolderListingsMade() - before, 2u);
    // With the entry gone, the name comes back as it was asked for, "map.mul", and no longer as
    // "Map.MUL".
    fs::remove(data / "Map.MUL");
    EXPECT_EQ(PathResolver::Resolve(base + "map.mul"), base + "map.mul");
}

}  // namespace
