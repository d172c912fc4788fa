// Tests of the filter lock's password: stored as a salted hash, an old value accepted once and replaced.
#include "frame/filter_password.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/client_config.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(FilterPasswordHash, SaltedHashesMatchOnlyTheirPassword) {
    const std::string first = HashFilterPassword("sesame");
    const std::string second = HashFilterPassword("sesame");
    EXPECT_TRUE(IsFilterPasswordHash(first));
    EXPECT_EQ(first.rfind("pbkdf2-sha256$", 0), 0U);
    EXPECT_EQ(first.find("sesame"), std::string::npos);
    EXPECT_NE(first, second) << "each hash has its own salt";
    EXPECT_TRUE(FilterPasswordMatches(first, "sesame"));
    EXPECT_TRUE(FilterPasswordMatches(second, "sesame"));
    EXPECT_FALSE(FilterPasswordMatches(first, "Sesame"));
    EXPECT_FALSE(FilterPasswordMatches(first, ""));
    // An empty password stays empty, and only the empty text matches it.
    EXPECT_EQ(HashFilterPassword(""), "");
    EXPECT_TRUE(FilterPasswordMatches("", ""));
    EXPECT_FALSE(FilterPasswordMatches("", "x"));
    // A damaged hash is no hash: it is compared as an old value.
    EXPECT_FALSE(IsFilterPasswordHash(first.substr(0, first.size() - 1)));
    EXPECT_FALSE(IsFilterPasswordHash("pbkdf2-sha256$0$" + first.substr(first.size() - 97)));
}

class FilterPasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        g_loginSettings = LoginSettings{};
        g_loginSettings.clientLogin = 2;
        g_loginChoices = LoginChoices{};
    }
    void TearDown() override {
        g_loginSettings = LoginSettings{};
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(FilterPasswordTest, AnOldValueIsAcceptedOnceThenStoredAsItsHash) {
    // "abc" as the file stored it before: scrambled.
    std::string scrambled = "abc";
    ScrambleText(scrambled.data());
    dir_.WriteFile("kz.cfg", "FilterPassword=" + scrambled + "\r\n");
    ASSERT_TRUE(LoadConfigFile("kz.cfg", false, ConfigKey::All));
    EXPECT_FALSE(CheckFilterPassword("abd"));
    EXPECT_EQ(g_loginSettings.filterPassword, "abc") << "a wrong password changes nothing";
    EXPECT_TRUE(CheckFilterPassword("abc"));
    const std::string stored = g_loginSettings.filterPassword;
    EXPECT_TRUE(IsFilterPasswordHash(stored));
    EXPECT_EQ(TestSupport::ReadFile(dir_.Path() / "kz.cfg"), "FilterPassword=" + stored + "\r\n");

    // The next start reads the hash as it is, and the password still opens the lock.
    g_loginSettings.filterPassword.clear();
    ASSERT_TRUE(LoadConfigFile("kz.cfg", false, ConfigKey::All));
    EXPECT_EQ(g_loginSettings.filterPassword, stored);
    EXPECT_TRUE(CheckFilterPassword("abc"));
    EXPECT_FALSE(CheckFilterPassword("abc "));
}

TEST_F(FilterPasswordTest, ANewPasswordIsHeldHashedAndAnEmptyOneStaysEmpty) {
    SetFilterPassword("lock");
    EXPECT_TRUE(IsFilterPasswordHash(GetFilterPasswordValue()));
    EXPECT_TRUE(CheckFilterPassword("lock"));
    EXPECT_FALSE(CheckFilterPassword(""));
    SetFilterPassword("");
    EXPECT_EQ(GetFilterPasswordValue(), "");
    EXPECT_TRUE(CheckFilterPassword(""));
}

}  // namespace
