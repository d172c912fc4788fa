// Tests of the equipment conversion table read from "Equipconv.def".
#include "assets/legacy/equip_conv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the table loader on small definition files written into a temporary folder, then asks for
// graphic, gump and colour by body and animation. The file manager is started only after that
// folder has become the current one. The table outlives a test, so each test ends with a load that
// finds no file, which empties it.
class EquipConvTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
    }
    // The file goes first so that the load fails and clears the table, while the file manager is
    // still up. The old working directory comes back before dir_ is destroyed, which happens only
    // after TearDown.
    void TearDown() override {
        fs::remove(dir_.Path() / "Equipconv.def");
        LoadEquipConv();  // leaves the table empty
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    bool Load(const std::string& text) {
        dir_.WriteFile("Equipconv.def", text);
        return LoadEquipConv();
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(EquipConvTest, GraphicAndGumpFollowTheLines) {
    ASSERT_TRUE(
        Load("400 5 10 -1 0\n"
             "400 6 11 0 ff\n"
             "400 7 12 60123 0\n"
             "400 8 13 -7 0\n"
             "401 5 20 -1 0\n"
             "401 5 21 -1 1A  # the later line wins\n"
             "402 5 10 -1 # note\n"
             "403 5 10 -1 0 trailing words\n"
             "garbage\n"));

    // Colours are read as hexadecimal, so 1A gives 26. The default gump counts from the animation,
    // 6 + 50000 = 50006, while -1 counts from the converted graphic, 10 + 50000 = 50010.
    const struct {
        int32_t body;
        int32_t animation;
        int32_t graphic;
        int32_t gump;
        uint32_t colour;
    } cases[] = {
        {400, 5, 10, 50010, 0},     // gump -1: converted + 50000
        {400, 6, 11, 50006, 0xFF},  // gump 0: default
        {400, 7, 12, 60123, 0},     // explicit gump
        {400, 8, 13, 50008, 0},     // other negative: default
        {401, 5, 21, 50021, 0x1A},  // the later line wins
        {402, 5, 5, 50005, 0},      // four values before the comment: skipped
        {403, 5, 10, 50010, 0},     // words after five values
        {400, 9, 9, 50009, 0},      // no line names the pair
        {999, 5, 5, 50005, 0},      // nor the body
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " " << c.animation);
        EXPECT_EQ(GetEquipConvGraphic(c.body, c.animation), c.graphic);
        EXPECT_EQ(GetEquipConvGump(c.body, c.animation), c.gump);
        EXPECT_EQ(GetEquipConvColour(c.body, c.animation), c.colour);
    }
    // The values checked above for this pair were fallbacks; the short line left no entry behind.
    EXPECT_EQ(FindEquipConv(402, 5), nullptr);
}

TEST_F(EquipConvTest, ReloadKeepsOnlyTheNewFileAndAMissingFileEmptiesTheTable) {
    ASSERT_TRUE(Load("400 5 10 -1 0\n"));
    ASSERT_TRUE(Load("500 1 2 3 4\n"));
    EXPECT_EQ(FindEquipConv(400, 5), nullptr);
    EXPECT_NE(FindEquipConv(500, 1), nullptr);
    EXPECT_EQ(GetEquipConvTable().size(), 1u);

    fs::remove(dir_.Path() / "Equipconv.def");
    EXPECT_FALSE(LoadEquipConv());
    EXPECT_TRUE(GetEquipConvTable().empty());
}

TEST_F(EquipConvTest, FileNameMatchesWithoutRegardToCase) {
    dir_.WriteFile("EQUIPCONV.DEF", "400 5 10 -1 0\n");
    EXPECT_TRUE(LoadEquipConv());
    EXPECT_EQ(GetEquipConvGump(400, 5), 50010);
    // TearDown removes only the other spelling. On a case-sensitive disk this file would stay, and
    // the load there would fill the table again.
    fs::remove(dir_.Path() / "EQUIPCONV.DEF");
}

}  // namespace
