// The start-up step of the client's per-run state: defaults once, the accounts folder and the user folders'
// localised names, the configuration and the files read once; the shut-down empties what it built.
#include "frame/client_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/main_loop.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/user_folders.h"
#include "net/word_lists.h"
#include "render/text/spam_limiter.h"
#include "support/localised_folder.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::ReadFile;
using TestSupport::TempDir;

namespace {

/// Every test runs in a fresh working folder with the file manager rooted there, the user folders under
/// it, and the client state at its start.
class ClientStartup : public ::testing::Test {
protected:
    // The environment is redirected before the file manager and the folder roots are used, so the
    // user folders come out under the temporary folder. shutdown() goes before init() because an
    // earlier test may have left the manager rooted elsewhere.
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        Save("XDG_DATA_HOME", (dir_.Path() / "documents").string());
        Save("XDG_CONFIG_HOME", (dir_.Path() / "shared").string());
        Save("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").string());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        Reset();
        BuildUserFolders(GetDocumentsRoot(), GetSharedRoot());
    }

    void TearDown() override {
        Reset();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        // An empty saved value stands for a variable that was not set, so it is removed instead of
        // being set to an empty text.
        for (const auto& [name, value] : savedEnv_) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }

    static void Reset() {
        ClientStateInternal::ResetForTests();
        WordListsInternal::ResetForTests();
        FeatureFlagsInternal::ResetForTests();
        ClearSpeechQueue();
        StoreCurrentFacet(0);
        g_loginSettings.clientLogin = 2;  // no first-run rule writing into kz.cfg
    }

    void Save(const std::string& name, const std::string& value) {
        // The old value is copied into savedEnv_ before setenv() runs, because the pointer from
        // getenv() may no longer hold afterwards.
        const char* old = std::getenv(name.c_str());
        savedEnv_.emplace_back(name, old != nullptr ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }

    void Write(const std::string& relative, const std::string& content) const {
        dir_.WriteFile(relative, content);
    }
    std::string Read(const std::string& relative) const { return ReadFile(dir_.Path() / relative); }

    TempDir dir_;
    fs::path savedCwd_;
    std::vector<std::pair<std::string, std::string>> savedEnv_;
};

TEST_F(ClientStartup, SetUpAppliesDefaultsOnceAndCreatesTheAccountsFolder) {
    SetCommandLineArgs({"client", "-gointernal"});
    Write("kz.cfg", "PlayerName=Ann\r\n");
    Write("map0LegacyMUL.kzp", "x");
    // 33 differs from the 50 expected below, so the check shows that the call wrote the interval
    // and not that it was right beforehand.
    g_frameInterval = 33;

    InitClientState();
    EXPECT_EQ(g_loginSettings.playerName, "Ann");  // the configuration comes after the defaults
    EXPECT_TRUE(g_loginSettings.goInternal);
    EXPECT_FALSE(g_loginSettings.loginServers.empty());  // built-in servers when none is configured
    EXPECT_EQ(g_playerSpeech.speechHue, 52);
    EXPECT_EQ(g_playerSpeech.speechFont, 3);
    EXPECT_EQ(g_frameInterval, 50u);
    // 0x3 is bits 0 and 1, although map0LegacyMUL.kzp is the one map file the test wrote.
    EXPECT_EQ(GetMapFileMask(), 0x3);
    EXPECT_TRUE(fs::is_directory(GetUserFolder(kAccountsUserFolder)));
    EXPECT_EQ(fs::path(GetUserFolder(kAccountsUserFolder)).lexically_relative(dir_.Path()).begin()->string(),
              "documents");
    // getSearchPath() gives null one past the last index, so the loop ends with the number of
    // paths. The second call must leave this count alone; a path added twice would raise it.
    int searchPaths = 0;
    while (FileManager::getSearchPath(searchPaths) != nullptr)
        ++searchPaths;

    // A second call changes nothing.
    g_loginSettings.playerName = "Changed";
    // Moved off the default again: a second round of defaults would turn it back into 50.
    g_frameInterval = 33;
    InitClientState();
    EXPECT_EQ(g_loginSettings.playerName, "Changed");
    EXPECT_EQ(g_frameInterval, 33u);
    int after = 0;
    while (FileManager::getSearchPath(after) != nullptr)
        ++after;
    EXPECT_EQ(after, searchPaths);

    ShutdownClientState();
    EXPECT_TRUE(g_loginSettings.loginServers.empty());
    // The interval was left at 33 by the second half and would otherwise carry over into later
    // tests of the same process.
    g_frameInterval = 50;
}

TEST(UserFolderNames, TheFoldersAreNamedByTheLocalisedTexts) {
    TestSupport::LocalisedFolder texts;
    // Two texts feed one name: 1077946 and 1095192 give "KZ Kunde". In "Kon/ten" the slash becomes
    // an underscore and one more is appended, while ".." is refused and the default name stays.
    // The shared data folder gets no text at all, which is the other way to a default.
    texts.Open({{1077945, "Welt", 0}, {1077946, "KZ", 0}, {1095192, "Kunde", 0}, {1077947, "Kon/ten", 0},
                {1077949, "..", 0}});
    const UserFolderNames names = LocalisedUserFolderNames();
    texts.Close();
    const struct {
        const char* name;
        std::string got;
        const char* expected;
    } cases[] = {
        {"A", names.a, "Welt"},
        {"B: two texts joined by a blank", names.b, "KZ Kunde"},
        {"a separator inside a text is made safe", names.accounts, "Kon_ten_"},
        {"a text that names no folder keeps its default", names.screenShots, "Screen Shots"},
        {"a text the tables lack keeps its default", names.sharedData, "Shared Data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    BuildUserFolders("/d", "/s", names);
    EXPECT_EQ(GetUserFolder(kAccountsUserFolder), "/d/Welt/KZ Kunde/Kon_ten_");
    // The folder table is shared by the process, so the made-up /d and /s roots are replaced by
    // the usual ones for later tests.
    BuildUserFolders(GetDocumentsRoot(), GetSharedRoot());
}

}  // namespace
