// Tests of the server feature flags: the mask, the character-list flags, the expansion level and the
// feature-flags file.
#include "net/feature_flags.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/entry.h"
#include "net/game_connection.h"
#include "net/net_boundary.h"
#include "support/test_support.h"

namespace {

// Checks how the feature mask, the character-list flags and direct-server mode combine into
// feature answers and an expansion level, and how the mask survives a restart through a file. All
// three are process-wide state, so the fixture resets the flags around each test and leaves
// direct-server mode off afterwards. The tests set that state through the setters or the packet
// handler, then read it back through the query functions.
class FeatureFlags : public ::testing::Test {
protected:
    void SetUp() override { FeatureFlagsInternal::ResetForTests(); }
    void TearDown() override {
        FeatureFlagsInternal::ResetForTests();
        // Direct-server mode is cleared by its own call; left on, it would change the level and
        // the feature 5 answer in later tests.
        ClearDirectServer();
    }
};

TEST_F(FeatureFlags, MaskStartsAtOneAndTakesBits) {
    EXPECT_EQ(GetFeatureMask(), 1u);
    SetFeatureMask(0x18);
    EXPECT_TRUE(IsFeatureEnabled(0x08));
    EXPECT_TRUE(IsFeatureEnabled(0x01 | 0x10));  // any of the bits
    EXPECT_FALSE(IsFeatureEnabled(0x01 | 0x20));
    AddFeatureBits(0x1000);
    ClearFeatureBits(0x08);
    // 0x18 with 0x1000 added is 0x1018, and clearing 0x08 leaves 0x1010.
    EXPECT_EQ(GetFeatureMask(), 0x1010u);
}

TEST_F(FeatureFlags, CharacterListWordKeepsBitsZeroAndTwoToFifteenAndHandsOnBitOne) {
    static int switchCalls = 0;
    static bool lastSwitch = false;
    switchCalls = 0;
    GetNetBoundary().serverFilesSwitch.StandIn([](bool on) {
        ++switchCalls;
        lastSwitch = on;
    });

    SetCharacterListFlags(0xFFFFFFFFu);
    EXPECT_EQ(GetCharacterListFlags(), 0xFFFDu);  // bit 1 and bits above 15 are not flags
    EXPECT_FALSE(IsCharacterListFlagSet(1));
    EXPECT_FALSE(IsCharacterListFlagSet(16));
    EXPECT_TRUE(IsCharacterListFlagSet(0));
    EXPECT_TRUE(IsCharacterListFlagSet(15));
    EXPECT_TRUE(IsFeature5Enabled());
    EXPECT_EQ(switchCalls, 1);
    EXPECT_TRUE(lastSwitch);

    // The new word replaces the old one instead of adding to it: bit 5 goes, and the clear bit 1
    // reaches the switch as false.
    SetServerFeatureFlags(0x0001);
    EXPECT_EQ(GetCharacterListFlags(), 0x0001u);
    EXPECT_FALSE(IsFeature5Enabled());
    EXPECT_EQ(switchCalls, 2);
    EXPECT_FALSE(lastSwitch);
}

TEST_F(FeatureFlags, ExpansionLevelFollowsFlagsMaskAndDirectServerMode) {
    struct Case {
        uint32_t flags;
        uint32_t mask;
        bool directServer;
        int level;
    };
    // Level 7 needs mask bit 0x1000 with flag 12, level 6 needs mask bit 0x20 with flag 6. A
    // crossed pair, such as flag 12 with 0x20, falls back to 5.
    const Case cases[] = {
        {1u << 4, 0xFFFFFFFFu, false, 1},  // flag 4 wins over any mask
        {1u << 4, 0xFFFFFFFFu, true, 1},
        {0, 0x1000, false, 5},  // the level-7 bit alone is not enough
        {0, 0x1000, true, 7},   // direct-server mode counts as flag 12
        {1u << 12, 0x1000, false, 7},
        {1u << 12, 0x0020, false, 5},
        {1u << 6, 0x0020, false, 6},
        {(1u << 6) | (1u << 12), 0x1020, false, 7},  // 7 before 6
        {1u << 6, 0x1000, false, 5},
        {0, 0, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flags " << c.flags << " mask " << c.mask << " direct " << c.directServer);
        SetCharacterListFlags(c.flags);
        SetFeatureMask(c.mask);
        if (c.directServer) {
            SetDirectServer(0x7F000001u, 2593);
        } else {
            // The mode carries over from the row before, so a row without it must turn it off.
            ClearDirectServer();
        }
        EXPECT_EQ(GetExpansionLevel(), c.level);
    }
}

TEST_F(FeatureFlags, FeatureFiveByFlagOrByADirectServer) {
    SetCharacterListFlags(0);
    ClearDirectServer();
    EXPECT_FALSE(IsFeature5Enabled());
    SetDirectServer(0x7F000001u, 2593);
    EXPECT_TRUE(IsFeature5Enabled());
    ClearDirectServer();
    SetCharacterListFlags(1u << 5);
    EXPECT_TRUE(IsFeature5Enabled());
    SetCharacterListFlags(0);
}

TEST_F(FeatureFlags, FeatureMaskPacketValueIsSavedForTheNextStart) {
    TestSupport::TempDir dir;
    const auto savedCwd = std::filesystem::current_path();
    // The file is looked for in the temporary directory, so the process moves there before the
    // file manager starts again.
    std::filesystem::current_path(dir.Path());
    SetCommandLineArgs({"client"});
    FileManager::shutdown();
    FileManager::init();

    ASSERT_TRUE(HandleFeatureMask(0x8001F2E3u));
    EXPECT_EQ(GetFeatureMask(), 0x8001F2E3u);
    // The mask is stored as four bytes, lowest first: 0x8001F2E3 becomes E3 F2 01 80.
    EXPECT_EQ(TestSupport::ReadFile(dir.Path() / kFeatureFlagsFileName), std::string("\xE3\xF2\x01\x80", 4));
    // The start-up reader takes it back.
    SetFeatureMask(0);
    // Called for its side effect of loading the saved mask; with the mask just zeroed, the value
    // below can only come from the file.
    GetSplashArtId();
    EXPECT_EQ(GetFeatureMask(), 0x8001F2E3u);

    FileManager::shutdown();
    std::filesystem::current_path(savedCwd);
}

}  // namespace
