// The skill names table: packing of missing records, the order by name, cuts, and server names.
#include "world/skill_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

/// Records by number, each "flag byte + name"; numbers not in the map are missing.
class SkillRecords {
public:
    SkillRecords& Set(int32_t record, uint8_t flag, const std::string& name) {
        records_[record] = std::string(1, static_cast<char>(flag)) + name;
        return *this;
    }
    SkillRecords& Raw(int32_t record, const std::string& bytes) {
        records_[record] = bytes;
        return *this;
    }
    SkillRecords& All(int32_t count) {
        for (int32_t n = 0; n < count; ++n) Set(n, static_cast<uint8_t>(n & 3), "Skill " + std::to_string(100 + n));
        return *this;
    }
    void Load() const {
        LoadSkillNamesFrom([this](int32_t record) -> std::span<const uint8_t> {
            const auto found = records_.find(record);
            if (found == records_.end()) return {};
            return {reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size()};
        });
    }

private:
    std::map<int32_t, std::string> records_;
};

std::vector<std::string> NamesInOrder() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < SkillNameTable.count; ++i) names.emplace_back(SkillNameTable.names[SkillNameTable.sortedIndex[i]]);
    return names;
}

TEST(SkillNames, AllRecordsFillEveryRowInRecordOrder) {
    SkillRecords().All(58).Load();
    ASSERT_EQ(SkillNameTable.count, 58);
    for (int32_t row = 0; row < 58; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(std::string(SkillNameTable.names[row]), "Skill " + std::to_string(100 + row));
        EXPECT_EQ(SkillNameTable.flags[row], row & 3);
        EXPECT_EQ(SkillNameTable.sortedIndex[row], row);  // already in order
    }
}

TEST(SkillNames, MissingRecordsPackLaterSkillsDown) {
    SkillRecords withGap;
    for (int32_t n = 0; n < 58; ++n)
        if (n != 5) withGap.Set(n, static_cast<uint8_t>(n & 3), "Skill " + std::to_string(100 + n));
    withGap.Raw(57, "");  // a record without even its flag byte counts as missing too
    withGap.Load();
    EXPECT_EQ(SkillNameTable.count, 56);
    EXPECT_STREQ(SkillNameTable.names[4], "Skill 104");
    EXPECT_STREQ(SkillNameTable.names[5], "Skill 106");
    EXPECT_EQ(SkillNameTable.flags[5], 6 & 3);
    EXPECT_STREQ(SkillNameTable.names[55], "Skill 156");
    // Rows past the count are empty, and so is their place in the order.
    EXPECT_STREQ(SkillNameTable.names[56], "");
    EXPECT_EQ(SkillNameTable.sortedIndex[56], 0);
    EXPECT_EQ(SkillNameTable.sortedIndex[57], 0);
    EXPECT_STREQ(SkillNameTable.Name(56), "");
    EXPECT_EQ(SkillNameTable.Flags(-1), 0);

    SkillRecords none;
    none.Load();
    EXPECT_EQ(SkillNameTable.count, 0);
    EXPECT_STREQ(SkillNameTable.names[0], "");
}

TEST(SkillNames, OrderIsByUnsignedBytesAndStable) {
    SkillRecords()
        .Set(0, 0, "alchemy")
        .Set(1, 0, "Anatomy")
        .Set(2, 0, "Zoology")
        .Set(3, 1, "Camping")
        .Set(4, 0, "\xE9lan")  // above every ASCII byte
        .Set(5, 2, "Camping")
        .Load();
    EXPECT_EQ(NamesInOrder(), (std::vector<std::string>{"Anatomy", "Camping", "Camping", "Zoology", "alchemy", "\xE9lan"}));
    // Equal names keep their row order.
    EXPECT_EQ(SkillNameTable.sortedIndex[1], 3);
    EXPECT_EQ(SkillNameTable.sortedIndex[2], 5);
}

TEST(SkillNames, NamesEndAtANulAndAreCutAt79Characters) {
    const std::string longName(120, 'x');
    SkillRecords()
        .Set(0, 1, "Tracking")
        .Raw(1, std::string("\x01Tracking\0", 10))
        .Raw(2, std::string("\x01Tra\0cking", 10))
        .Set(3, 0, longName)
        .Raw(4, std::string("\x03", 1))
        .Load();
    ASSERT_EQ(SkillNameTable.count, 5);
    EXPECT_STREQ(SkillNameTable.names[0], "Tracking");
    EXPECT_STREQ(SkillNameTable.names[1], "Tracking");
    EXPECT_STREQ(SkillNameTable.names[2], "Tra");
    EXPECT_EQ(std::string(SkillNameTable.names[3]), std::string(79, 'x'));
    EXPECT_STREQ(SkillNameTable.names[4], "");  // a flag byte alone is a skill without a name
    EXPECT_EQ(SkillNameTable.flags[4], 3);
    EXPECT_TRUE(SkillNameTable.IsUsable(0));
    EXPECT_FALSE(SkillNameTable.IsUsable(3));
}

TEST(SkillNames, ServerNamesReplaceTheRowsAndRebuildTheOrder) {
    SkillRecords().All(58).Load();
    const std::string longName(200, 'q');
    const std::vector<std::string> names = {"Mining", "Archery", "Zeal", "Begging", longName};
    std::vector<ServerSkillName> entries;
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back({static_cast<uint8_t>(i), names[i].data(), static_cast<int32_t>(names[i].size())});
    StoreServerSkillNames(entries);
    ASSERT_EQ(SkillNameTable.count, 5);
    EXPECT_EQ(std::string(SkillNameTable.names[4]), std::string(79, 'q'));
    EXPECT_EQ(SkillNameTable.flags[3], 3);
    // Every row once, in name order; the old 58-row order would repeat rows or lose them.
    EXPECT_EQ(NamesInOrder(), (std::vector<std::string>{"Archery", "Begging", "Mining", "Zeal", std::string(79, 'q')}));
    for (int32_t i = 5; i < 58; ++i) EXPECT_EQ(SkillNameTable.sortedIndex[i], 0) << i;

    // More than 58 entries: 58 rows are kept.
    std::vector<ServerSkillName> many(70, ServerSkillName{1, "Same", 4});
    StoreServerSkillNames(many);
    EXPECT_EQ(SkillNameTable.count, 58);
    for (int32_t i = 0; i < 58; ++i) EXPECT_EQ(SkillNameTable.sortedIndex[i], i);

    StoreServerSkillNames({});
    EXPECT_EQ(SkillNameTable.count, 0);
}

}  // namespace
