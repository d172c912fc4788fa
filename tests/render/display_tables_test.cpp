// Tests of the display tables: the grey table and "animinfo.mul" with its repair and warning.
#include "render/display_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Grey entries repeat one 5-bit level in all three channels, so level 20 reads 20 << 10 | 20 << 5
// | 20 = 0x5294. The pure channels show their separate weights, and white and black must map to
// themselves.
TEST(GreyTable, PureChannelsAndTheEnds) {
    BuildGreyTable();
    EXPECT_EQ(GreyTable[0x7C00], 0x5294) << "red gives level 20";
    EXPECT_EQ(GreyTable[0x03E0], 0x1084) << "green gives level 4";
    EXPECT_EQ(GreyTable[0x001F], 0x18C6) << "blue gives level 6";
    EXPECT_EQ(GreyTable[0x7FFF], 0x7FFF);
    EXPECT_EQ(GreyTable[0], 0);
    EXPECT_EQ(GreyTable[0x0001], 0) << "blue 1 rounds down to black";
    for (uint32_t color = 0; color < kGreyTableSize; ++color) {
        const uint16_t grey = GreyTable[color];
        // The shift by 10 is left unmasked on purpose of the check's strength: a set bit 15 would
        // make the left side exceed 31, so this also proves the top bit clear in each entry.
        ASSERT_TRUE((grey >> 10) == ((grey >> 5) & 0x1F) && (grey & 0x1F) == ((grey >> 5) & 0x1F)) << color;
    }
}

/// Runs each test in a fresh current directory that the file manager searches.
class AnimInfoTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("KZ_MESSAGEBOX_ANSWER");
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").c_str(), 1);
        SetCommandLineArgs(std::vector<std::string>{"client"});
        // The directory, the settings path and the arguments are in place before init, and the
        // shutdown comes first so the manager starts again from them and not from an earlier
        // test's state.
        FileManager::shutdown();
        FileManager::init();
    }
    void TearDown() override {
        FileManager::shutdown();
        // The old directory must be current again before dir_ is destroyed, which happens after
        // TearDown, so the process is not left standing in a removed directory.
        fs::current_path(savedCwd_);
    }

    /// Runs the initialiser and returns what it wrote to standard error (where headless boxes go).
    static std::string RunInit() {
        testing::internal::CaptureStderr();
        InitDisplayTables();
        return testing::internal::GetCapturedStderr();
    }

    static size_t CountOf(const std::string& text, const std::string& what) {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }

    void WriteAnimInfo(std::string bytes) { dir_.WriteFile("animinfo.mul", bytes); }

    static std::string GoodFile() {
        std::string bytes;
        for (size_t body = 0; body < kAnimInfoCount; ++body) {
            // Walk values run from 1 to 9 and run values from -1 to -5, so no byte is zero and no
            // pair counts as damaged. The negative half shows whether bytes are read as signed;
            // body 1999 gets (2, -5).
            bytes += static_cast<char>(1 + body % 9);
            bytes += static_cast<char>(-1 - static_cast<int>(body % 5));
        }
        return bytes;
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(AnimInfoTest, MissingFileGivesDefaultsWithoutAWarning) {
    // A value that is neither default is planted first, so the test fails if the initialiser
    // leaves old entries in place when the file is missing.
    AnimInfoTable[12] = AnimInfo{9, 9};
    const std::string output = RunInit();
    EXPECT_EQ(output.find("File Error"), std::string::npos) << output;
    for (const AnimInfo& entry : AnimInfoTable) {
        ASSERT_EQ(entry.walkTicks, 4);
        ASSERT_EQ(entry.runTicks, 2);
    }
    EXPECT_EQ(GreyTable[0x7C00], 0x5294) << "the grey table is built either way";
}

TEST_F(AnimInfoTest, GoodFileIsReadAsSignedPairs) {
    WriteAnimInfo(GoodFile());
    const std::string output = RunInit();
    EXPECT_EQ(output.find("File Error"), std::string::npos) << output;
    EXPECT_EQ(AnimInfoTable[0].walkTicks, 1);
    EXPECT_EQ(AnimInfoTable[0].runTicks, -1);
    EXPECT_EQ(AnimInfoTable[1999].walkTicks, 1 + 1999 % 9);
    EXPECT_EQ(AnimInfoTable[1999].runTicks, -1 - 1999 % 5);
}

TEST_F(AnimInfoTest, DamagedPairsAreRepairedWithOneWarning) {
    std::string bytes = GoodFile();
    // The good pair here would be (8, -3). One zero in either half spoils the whole pair, so the
    // valid walk value 7 must also give way to the default 4.
    bytes[2 * 7] = 7;
    bytes[2 * 7 + 1] = 0;  // body 7: (7, 0)
    bytes[2 * 30] = 0;     // body 30: (0, x)
    WriteAnimInfo(bytes);
    const std::string output = RunInit();
    // Two pairs are damaged but the box appears once: the warning belongs to the file, not to the
    // pair.
    EXPECT_EQ(CountOf(output, "File Error"), 1u) << output;
    EXPECT_NE(output.find("Your \"animinfo.mul\" file is corrupted!"), std::string::npos);
    EXPECT_NE(output.find("Defaulting settings temporarily..."), std::string::npos);
    EXPECT_EQ(AnimInfoTable[7].walkTicks, 4);
    EXPECT_EQ(AnimInfoTable[7].runTicks, 2);
    EXPECT_EQ(AnimInfoTable[30].walkTicks, 4);
    EXPECT_EQ(AnimInfoTable[8].walkTicks, 1 + 8 % 9) << "good pairs around the damaged ones are kept";
}

TEST_F(AnimInfoTest, ShortFileDefaultsThePairsItDoesNotHold) {
    // Three bytes make one whole pair, (5, 6), and a lone 7. The lone byte must not reach entry 1,
    // and entries past the end of the file take the defaults, with the same single warning as
    // damaged pairs.
    WriteAnimInfo(std::string("\x05\x06\x07", 3));
    const std::string output = RunInit();
    EXPECT_EQ(CountOf(output, "File Error"), 1u) << output;
    EXPECT_EQ(AnimInfoTable[0].walkTicks, 5);
    EXPECT_EQ(AnimInfoTable[0].runTicks, 6);
    EXPECT_EQ(AnimInfoTable[1].walkTicks, 4) << "half a pair is not a pair";
    EXPECT_EQ(AnimInfoTable[1].runTicks, 2);
    EXPECT_EQ(AnimInfoTable[1999].walkTicks, 4);
}

}  // namespace
