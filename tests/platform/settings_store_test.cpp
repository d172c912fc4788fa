// Tests of the registry-value store kept in a text file.
#include "platform/settings_store.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Platform::SettingsHive;

// Checks a store that keeps one value per text line, in the form hive\key\name=value, by comparing
// what SettingsRead returns with the exact bytes of the file. SetUp names the file through
// KZ_SETTINGS_FILE, inside a folder that does not exist yet, so the first write has to create it.
// The tests cover lookup without regard to case, replacement in place, lines the store does not
// understand, refused text, and places that cannot be written or read. Variables are process-wide,
// so TearDown removes the setting again.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.Path() / "nested" / "registry.txt";
        setenv("KZ_SETTINGS_FILE", file_.c_str(), 1);
    }
    void TearDown() override { unsetenv("KZ_SETTINGS_FILE"); }

    TestSupport::TempDir folder_;
    std::filesystem::path file_;
};

TEST_F(SettingsStoreTest, ValuesRoundTripByHiveAndKeyWithoutCase) {
    const std::string key = "SOFTWARE\\Maker\\Client\\1.0";
    // Reading before the file exists yields no value rather than an error.
    EXPECT_FALSE(Platform::SettingsRead(SettingsHive::LocalMachine, key, "ExePath").has_value());

    ASSERT_TRUE(Platform::SettingsWrite(SettingsHive::LocalMachine, key, "ExePath", "C:\\kz\\client.exe"));
    // The same key and name under another hive is a separate value. Its text holds an equals sign,
    // so a line must be split at the first one: the name ends there and a=b remains.
    ASSERT_TRUE(Platform::SettingsWrite(SettingsHive::CurrentUser, key, "ExePath", "a=b"));
    ASSERT_TRUE(Platform::SettingsWrite(SettingsHive::LocalMachine, key, "Empty", ""));
    EXPECT_EQ(TestSupport::ReadFile(file_),
              "HKLM\\SOFTWARE\\Maker\\Client\\1.0\\ExePath=C:\\kz\\client.exe\n"
              "HKCU\\SOFTWARE\\Maker\\Client\\1.0\\ExePath=a=b\n"
              "HKLM\\SOFTWARE\\Maker\\Client\\1.0\\Empty=\n");

    EXPECT_EQ(Platform::SettingsRead(SettingsHive::LocalMachine, "software\\MAKER\\client\\1.0", "exepath"),
              "C:\\kz\\client.exe");
    EXPECT_EQ(Platform::SettingsRead(SettingsHive::CurrentUser, key, "ExePath"), "a=b");
    // An empty value is present and equals the empty string, unlike a missing one, which has no
    // value at all.
    EXPECT_EQ(Platform::SettingsRead(SettingsHive::LocalMachine, key, "Empty"), "");
    // A longer key must not match by its beginning.
    EXPECT_FALSE(Platform::SettingsRead(SettingsHive::LocalMachine, key + "\\Sub", "ExePath").has_value());

    // Replacing keeps the value's place and every other line.
    ASSERT_TRUE(Platform::SettingsWrite(SettingsHive::LocalMachine, "Software\\maker\\Client\\1.0", "EXEPATH", "/opt/kz"));
    EXPECT_EQ(Platform::SettingsRead(SettingsHive::LocalMachine, key, "ExePath"), "/opt/kz");
    EXPECT_EQ(Platform::SettingsRead(SettingsHive::CurrentUser, key, "ExePath"), "a=b");
    // Position 0 shows that the line stayed first although the spelling differed, and that it now
    // carries the spelling of the latest write.
    EXPECT_EQ(TestSupport::ReadFile(file_).find("HKLM\\Software\\maker\\Client\\1.0\\EXEPATH=/opt/kz\n"), 0u);
}

TEST_F(SettingsStoreTest, ForeignLinesSurviveAndUnsafeTextIsRefused) {
    folder_.WriteFile("nested/registry.txt",
                      "# a note\r\n"
                      "garbage without equals\n"
                      "HKCU\\Key\\Name=first\r\n"
                      "HKCU\\Key\\Name=second\n"
                      "HKXX\\Key\\Name=other hive\n"
                      "HKCU=no key\n");
    // With duplicate lines the first one wins, and the carriage return before the line end is not
    // part of the value.
    EXPECT_EQ(Platform::SettingsRead(SettingsHive::CurrentUser, "Key", "Name"), "first");
    ASSERT_TRUE(Platform::SettingsWrite(SettingsHive::CurrentUser, "Key", "Name", "third"));
    // Six lines become five: the write replaces the first duplicate and drops the second, which
    // could otherwise surface later with an old value. Lines that are not valid entries keep their
    // text and order, while carriage returns at line ends are gone.
    EXPECT_EQ(TestSupport::ReadFile(file_),
              "# a note\n"
              "garbage without equals\n"
              "HKCU\\Key\\Name=third\n"
              "HKXX\\Key\\Name=other hive\n"
              "HKCU=no key\n");

    // Text that would split a line or move the name's boundary is not written.
    EXPECT_FALSE(Platform::SettingsWrite(SettingsHive::CurrentUser, "Key", "Name", "one\nHKLM\\Key\\Name=two"));
    // Written as it stands, this would read back as the name Na with the value me=x.
    EXPECT_FALSE(Platform::SettingsWrite(SettingsHive::CurrentUser, "Key", "Na=me", "x"));
    // A backslash in the name would move the boundary, giving the name me under the key Key\Na.
    EXPECT_FALSE(Platform::SettingsWrite(SettingsHive::CurrentUser, "Key", "Na\\me", "x"));
    EXPECT_FALSE(Platform::SettingsWrite(SettingsHive::CurrentUser, "", "Name", "x"));
    // The value with a line break must not have planted an entry in the other hive.
    EXPECT_FALSE(Platform::SettingsRead(SettingsHive::LocalMachine, "Key", "Name").has_value());
    EXPECT_EQ(Platform::SettingsRead(SettingsHive::CurrentUser, "Key", "Name"), "third");
}

TEST_F(SettingsStoreTest, UnwritablePlaceFailsAndConfigFolderIsTheDefault) {
    // A regular file stands where the path needs a folder, so creating the store fails whatever
    // the user's rights.
    folder_.WriteFile("blocker", "a file where a folder should be");
    setenv("KZ_SETTINGS_FILE", (folder_.Path() / "blocker" / "registry.txt").c_str(), 1);
    EXPECT_FALSE(Platform::SettingsWrite(SettingsHive::CurrentUser, "Key", "Name", "x"));
    EXPECT_FALSE(Platform::SettingsRead(SettingsHive::CurrentUser, "Key", "Name").has_value());

    unsetenv("KZ_SETTINGS_FILE");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because a later setenv may invalidate the pointer from getenv. After that
    // the pointer serves only to tell unset from set, so that the old state is restored exactly.
    std::string saved = oldConfig != nullptr ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", (folder_.Path() / "config").c_str(), 1);
    EXPECT_TRUE(Platform::SettingsWrite(SettingsHive::CurrentUser, "Key", "Name", "x"));
    EXPECT_EQ(TestSupport::ReadFile(folder_.Path() / "config" / "kz-client" / "registry.txt"), "HKCU\\Key\\Name=x\n");
    if (oldConfig != nullptr) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

// A store that is there but cannot be read is not an empty store: a write must not replace it with a
// store of one value. File modes do not bind root, so the check runs as an ordinary user.
TEST_F(SettingsStoreTest, UnreadableStoreIsNotReplaced) {
    // In this style the child is a fresh process that runs the test again from its start, so the
    // preparation below happens there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    folder_.WriteFile("nested/registry.txt", "HKCU\\Key\\Name=kept\n");
    // The folder is handed over along with the file, so that a refused write shows the store's own
    // caution and not merely a folder closed to that user.
    TestSupport::GiveToUnprivileged(folder_.Path() / "nested");
    TestSupport::GiveToUnprivileged(file_);
    std::filesystem::permissions(file_, std::filesystem::perms::none);
    // Taking the status needs no read permission on the file itself. The inode number reveals a
    // file swapped for a new one, and the size one rewritten in place: the kept line has 19 bytes,
    // a store holding only the new value would have 17.
    struct stat before{};
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            const bool read = Platform::SettingsRead(SettingsHive::CurrentUser, "Key", "Name").has_value();
            const bool written = Platform::SettingsWrite(SettingsHive::CurrentUser, "Key", "Other", "x");
            struct stat after{};
            const bool kept = ::stat(file_.c_str(), &after) == 0 && after.st_ino == before.st_ino &&
                              after.st_size == before.st_size;
            std::_Exit(!read && !written && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The owner needs read permission back before the content can be compared.
    std::filesystem::permissions(file_,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(TestSupport::ReadFile(file_), "HKCU\\Key\\Name=kept\n");
}

}  // namespace
