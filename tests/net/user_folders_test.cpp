// The per-user folders by key, against their documented names.
#include "net/user_folders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the key-to-folder table that BuildUserFolders fills from two roots: keys 0, 1, 4 and 5
// lie under the first root, and 2, 3 and 6 under the second.
TEST(UserFolders, EveryKeyNamesItsDocumentedFolder) {
    BuildUserFolders("/home/ann/.local/share", "/home/ann/.config");
    const char* const expected[kUserFolderCount] = {
        "/home/ann/.local/share/Veloria Online",
        "/home/ann/.local/share/Veloria Online/KZ Client",
        "/home/ann/.config/Veloria Online",
        "/home/ann/.config/Veloria Online/KZ Client",
        "/home/ann/.local/share/Veloria Online/KZ Client/Screen Shots",
        "/home/ann/.local/share/Veloria Online/KZ Client/Accounts",
        "/home/ann/.config/Veloria Online/KZ Client/Shared Data",
    };
    for (int key = 0; key < kUserFolderCount; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GetUserFolder(key), expected[key]);
    }
    EXPECT_EQ(kAccountsUserFolder, 5);
    // A key just past the end or below zero yields an empty path instead of reading outside the
    // table.
    EXPECT_EQ(GetUserFolder(kUserFolderCount), "");
    EXPECT_EQ(GetUserFolder(-1), "");

    // Without a root its folders are not known.
    BuildUserFolders("", "/s");
    EXPECT_EQ(GetUserFolder(5), "");
    EXPECT_EQ(GetUserFolder(6), "/s/Veloria Online/KZ Client/Shared Data");
    // The table outlives the test, so it is built again from the real roots.
    BuildUserFolders(GetDocumentsRoot(), GetSharedRoot());
}

}  // namespace
