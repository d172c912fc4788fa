// Tests of the body type table read from "mobtypes.txt".
#include "assets/legacy/body_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/asset_options.h"
#include "base/command_line.h"
#include "base/log.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh root folder; the table under test is a fresh one, not the program's.
class BodyTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        table_ = std::make_unique<CMobTypeTable>();
    }
    void TearDown() override {
        FlyingAnimations = false;
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    bool Load(const std::string& text) {
        dir_.WriteFile("mobtypes.txt", text);
        return table_->Load();
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    std::unique_ptr<CMobTypeTable> table_;
};

TEST_F(BodyTypesTest, LinesAreParsedSkippedOrReplaced) {
    std::string longLine(1022, 'x');
    longLine += "14 HUMAN 2\n";  // the rest is a line of its own
    ASSERT_TRUE(
        Load("0 MONSTER 0\n"
             "2048 ANIMAL 0\n"
             "2047 ANIMAL 0x20\n"
             "400 HUMAN 10000 # mount\n"
             "77 XYZ 0\n"
             "77 spider 4\n"
             "5 m 1\n"
             "6 Sea 2\n"
             "7 a 3\n"
             "8 h 8\n"
             "9 e 0\n"
             "10 HUMAN 1\n"
             "10 ANIMAL 2\n"
             "11 HUMAN\n"
             "12 MONSTER 40 # 13 HUMAN 0\n"
             "-5 HUMAN 0\n"
             "just words\n" +
             longLine));

    const struct {
        int32_t body;
        uint8_t listed;
        int32_t type;
        uint32_t flags;
    } cases[] = {
        {0, 0, 0, 0},
        {2047, 1, kMobAnimal, 0x20},
        {400, 1, kMobHuman, 0x10000},
        {77, 1, kMobSeaMonster, 0x4},
        {5, 1, kMobMonster, 0x1},
        {6, 1, kMobSeaMonster, 0x2},
        {7, 1, kMobAnimal, 0x3},
        {8, 1, kMobHuman, 0x8},
        {9, 1, kMobEquipment, 0},
        {10, 1, kMobAnimal, 0x2},
        {11, 0, 0, 0},
        {12, 1, kMobMonster, 0x40},
        {13, 0, 0, 0},
        {14, 1, kMobHuman, 0x2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const MobTypeEntry& entry = table_->Entry(c.body);
        EXPECT_EQ(entry.listed, c.listed);
        if (c.listed == 0) continue;
        EXPECT_EQ(entry.type, c.type);
        EXPECT_EQ(entry.flags, c.flags);
    }
}

// A last line without its line end that no longer holds its three values is what is left of a line cut
// short: the file is named with that line. A cut line that still holds three values cannot be told from a
// short one, and a line that ends is the file's own business, skipped in silence as before.
TEST_F(BodyTypesTest, ALastLineCutShortIsNamed) {
    const struct {
        const char* name;
        const char* text;
        bool named;
        uint8_t listed;  ///< body 400's entry
    } cases[] = {
        {"cut inside the family", "1 MONSTER 0\n400 HUM", true, 0},
        {"cut after the body", "1 MONSTER 0\n400", true, 0},
        {"cut inside the flags: still three values", "1 MONSTER 0\n400 HUMAN 1", false, 1},
        {"a comment without a line end", "1 MONSTER 0\n400 HUMAN 0\n# the end", false, 1},
        {"a short line that ends", "1 MONSTER 0\n400 HUM\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table_ = std::make_unique<CMobTypeTable>();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Load(c.text));
        LogInternal::EndRepeatRun();
        const std::string path = (fs::current_path() / "mobtypes.txt").lexically_normal().string();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.named ? "warning: The body type table " + path +
                                " is damaged: its last line, 2, is cut short and was skipped\n"
                          : "");
        EXPECT_EQ(table_->Entry(1).listed, 1);
        EXPECT_EQ(table_->Entry(400).listed, c.listed);
    }
}

TEST_F(BodyTypesTest, QueriesTestListedFirst) {
    ASSERT_TRUE(
        Load("1 MONSTER 2008\n"
             "200 ANIMAL 20000\n"
             "401 HUMAN 1000\n"
             "402 SEA_MONSTER 0\n"
             "403 EQUIPMENT 800\n"
             "404 HUMAN 2000\n"));

    // An unlisted body: type EQUIPMENT, no family, no flag.
    EXPECT_EQ(table_->GetType(500), kMobEquipment);
    EXPECT_FALSE(table_->IsHuman(500));
    EXPECT_FALSE(table_->HasFlag2000(500));
    EXPECT_FALSE(table_->IsEquipment(500, false));
    EXPECT_TRUE(table_->IsEquipment(500, true));
    EXPECT_TRUE(table_->IsEquipment(403, false));
    EXPECT_TRUE(table_->CheckFlag2000Rule(399));  // below 400 without any entry
    EXPECT_FALSE(table_->CheckFlag2000Rule(500));
    EXPECT_TRUE(table_->CheckFlag2000Rule(404));
    EXPECT_TRUE(table_->CheckFlag1000Rule(401));
    EXPECT_TRUE(table_->CheckFlag1000Rule(500));  // unlisted counts as EQUIPMENT
    EXPECT_FALSE(table_->CheckFlag1000Rule(402));
    EXPECT_FALSE(table_->CheckFlag800Rule(200));
    EXPECT_FALSE(table_->CheckFlag800Rule(403));
    EXPECT_TRUE(table_->CheckFlag800Rule(401));
    EXPECT_TRUE(table_->HasFlag30000(200));
    EXPECT_FALSE(table_->HasFlag10000(200));
    EXPECT_EQ(table_->GetActionCount(1), 22);
    EXPECT_EQ(table_->GetActionCount(200), 13);
    EXPECT_EQ(table_->GetActionCount(402), 35);

    // Flag 0x8 reads as clear while the option is off.
    EXPECT_FALSE(table_->HasFlag8(1));
    FlyingAnimations = true;
    EXPECT_TRUE(table_->HasFlag8(1));

    // Bodies outside 0-2047 read as body 0.
    EXPECT_EQ(table_->GetType(-1), kMobEquipment);
    EXPECT_EQ(table_->GetType(2049), kMobEquipment);
    EXPECT_STREQ(CMobTypeTable::GetTypeName(kMobSeaMonster), "SEA_MONSTER");
    EXPECT_STREQ(CMobTypeTable::GetTypeName(5), "");
}

TEST_F(BodyTypesTest, BodiesOutsideTheTableAnswerEveryQueryAsBodyZero) {
    // Body 399 is listed, so "below 400" cannot pass for "read as body 0" by accident.
    ASSERT_TRUE(Load("1 MONSTER 2008\n399 HUMAN 3FFFF\n2047 ANIMAL 3FFFF\n"));
    FlyingAnimations = true;
    using Query = bool (CMobTypeTable::*)(int32_t) const;
    const struct {
        const char* name;
        Query query;
    } queries[] = {
        {"CheckFlag2000Rule", &CMobTypeTable::CheckFlag2000Rule},
        {"CheckFlag1000Rule", &CMobTypeTable::CheckFlag1000Rule},
        {"CheckFlag800Rule", &CMobTypeTable::CheckFlag800Rule},
        {"IsHuman", &CMobTypeTable::IsHuman},
        {"IsAnimal", &CMobTypeTable::IsAnimal},
        {"IsMonster", &CMobTypeTable::IsMonster},
        {"HasFlag1", &CMobTypeTable::HasFlag1},
        {"HasFlag8", &CMobTypeTable::HasFlag8},
        {"HasFlag2000", &CMobTypeTable::HasFlag2000},
        {"HasFlag30000", &CMobTypeTable::HasFlag30000},
    };
    for (int32_t body : {-1, -400, 2048, 5000, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(body);
        for (const auto& q : queries) {
            SCOPED_TRACE(q.name);
            EXPECT_EQ((table_.get()->*q.query)(body), (table_.get()->*q.query)(0));
        }
        EXPECT_EQ(table_->GetType(body), table_->GetType(0));
        EXPECT_EQ(table_->GetActionCount(body), table_->GetActionCount(0));
    }
    EXPECT_TRUE(table_->CheckFlag2000Rule(5000));
}

TEST_F(BodyTypesTest, MissingFileLeavesTheTableUnchanged) {
    ASSERT_TRUE(Load("77 spider 4\n"));
    fs::remove(dir_.Path() / "mobtypes.txt");
    FileManager::shutdown();
    FileManager::init();
    EXPECT_FALSE(table_->Load());
    EXPECT_TRUE(table_->IsSeaMonster(77));
    EXPECT_TRUE(table_->HasFlag4(77));
}

TEST_F(BodyTypesTest, TheProgramTableIsCreatedOnceUnlisted) {
    CMobTypeTable& table = GetMobileTypeTable();
    EXPECT_EQ(&table, &GetMobileTypeTable());
    EXPECT_EQ(table.Entry(1234).listed, 0);
}

}  // namespace
