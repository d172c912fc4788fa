// Tests of the asset cache: lookups, replacement, emptying, recency and use counts, and the periodic
// pass with its logs (which the client never runs).
#include "assets/manager/asset_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/threads/hires_timer.h"
#include "support/test_support.h"

namespace {

class TestAsset : public CAssetData {
public:
    explicit TestAsset(uint32_t size, bool cacheFlag = true) : size_(size), cacheFlag_(cacheFlag) {}
    uint32_t GetMemorySize() const override { return size_; }
    bool CacheFlag() const override { return cacheFlag_; }

private:
    uint32_t size_;
    bool cacheFlag_;
};

SharedPtr<CAssetData> Asset(uint32_t size, bool cacheFlag = true) { return std::make_shared<TestAsset>(size, cacheFlag); }

/// The timer's counter, moved by the test (nanoseconds).
int64_t g_fakeNanoseconds = 0;
int64_t FakeCounter() { return g_fakeNanoseconds; }

class AssetCacheClock : public ::testing::Test {
protected:
    void SetUp() override {
        g_fakeNanoseconds = 1'000'000'000;
        HiResTimerTesting::SetCounterSource(&FakeCounter);
        InitHiResTimer();
    }
    void TearDown() override {
        HiResTimerTesting::SetCounterSource(nullptr);
        HiResTimerTesting::Reset();
    }
    /// Moves the clock on by units of 100 microseconds.
    static void Advance(int64_t units) { g_fakeNanoseconds += units * 100'000; }
};

TEST(AssetCache, FindInsertAndClear) {
    AssetCache cache;
    const SharedPtr<CAssetData> untouched = Asset(1);
    SharedPtr<CAssetData> out = untouched;
    EXPECT_FALSE(cache.Find(1, 0x06000000, out));
    EXPECT_EQ(out, untouched) << "a miss leaves the out value";

    // A failure is held as an empty asset and found as one.
    cache.Insert(2, 0x06000000, nullptr);
    EXPECT_TRUE(cache.Find(2, 0x06000000, out));
    EXPECT_FALSE(out);
    EXPECT_EQ(cache.GetTotal(), 0u);

    // A second insert of a pair keeps one entry with the second asset and releases the first.
    std::weak_ptr<CAssetData> first = [&] {
        SharedPtr<CAssetData> asset = Asset(100);
        cache.Insert(3, 0x0A000000, asset);
        return std::weak_ptr<CAssetData>(asset);
    }();
    EXPECT_FALSE(first.expired()) << "the cache keeps an asset alive";
    EXPECT_EQ(cache.GetTotal(), 100u);
    cache.Insert(3, 0x0A000000, Asset(40));
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(cache.GetEntryCount(), 2u);
    EXPECT_EQ(cache.GetTotal(), 40u);
    ASSERT_TRUE(cache.Find(3, 0x0A000000, out));
    EXPECT_EQ(out->GetMemorySize(), 40u);

    // The same asset id under another key is another pair.
    EXPECT_FALSE(cache.Contains(3, 0x06000000));

    std::weak_ptr<CAssetData> held = out;
    out.reset();
    cache.Clear();
    EXPECT_TRUE(held.expired()) << "an asset held only by the cache goes with it";
    EXPECT_EQ(cache.GetTotal(), 0u);
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    EXPECT_FALSE(cache.Find(2, 0x06000000, out));
    EXPECT_FALSE(cache.Find(3, 0x0A000000, out));
}

TEST_F(AssetCacheClock, HitsRaiseUseCountsStampsAndRecency) {
    AssetCache cache;
    cache.Insert(1, 0, Asset(1));
    Advance(5);
    cache.Insert(2, 0, Asset(2));
    const int64_t insertedAt = cache.GetEntryInfo(2, 0)->lastUse;
    Advance(7);
    SharedPtr<CAssetData> out;
    ASSERT_TRUE(cache.Find(1, 0, out));
    ASSERT_TRUE(cache.Find(1, 0, out));
    const AssetCache::EntryInfo first = *cache.GetEntryInfo(1, 0);
    EXPECT_EQ(first.useCount, 3u);
    EXPECT_EQ(first.lastUse, insertedAt + 7);
    EXPECT_EQ(first.memorySize, 1u);
    EXPECT_EQ(cache.GetRecencyOrder(), (std::vector<std::pair<uint32_t, uint32_t>>{{2, 0}, {1, 0}}));
    // A replacement starts the count again and is the most recent.
    cache.Insert(2, 0, Asset(3));
    cache.Insert(1, 0, Asset(4));
    EXPECT_EQ(cache.GetEntryInfo(1, 0)->useCount, 1u);
    EXPECT_EQ(cache.GetRecencyOrder(), (std::vector<std::pair<uint32_t, uint32_t>>{{2, 0}, {1, 0}}));
    EXPECT_TRUE(cache.RecencyListMatches(0));
    EXPECT_FALSE(cache.RecencyListMatches(1));
}

TEST_F(AssetCacheClock, PeriodicPassEvictsOldEvictableEntriesWhileOverBudget) {
    AssetCache cache;
    const SharedPtr<CAssetData> shared = Asset(50);
    cache.Insert(1, 0, Asset(10));          // evictable, least recent
    cache.Insert(2, 0, shared);             // also held here
    cache.Insert(3, 0, Asset(20, false));   // kept: its cache flag is false
    cache.Insert(4, 0, nullptr);            // a failure
    cache.Insert(5, 0, Asset(30));          // evictable
    cache.Insert(6, 0, Asset(40));          // evictable, most recent
    EXPECT_EQ(cache.GetEntryState(1, 0), AssetCache::EntryState::kEvictable);
    EXPECT_EQ(cache.GetEntryState(2, 0), AssetCache::EntryState::kShared);
    EXPECT_EQ(cache.GetEntryState(3, 0), AssetCache::EntryState::kKept);
    EXPECT_EQ(cache.GetEntryState(4, 0), AssetCache::EntryState::kNoAsset);
    EXPECT_EQ(cache.GetTotal(), 150u);

    // Without a budget nothing goes; a budget goes only for entries older than the minimum age.
    cache.RunPass();
    EXPECT_EQ(cache.GetPassCount(), 1u);
    EXPECT_EQ(cache.GetEntryCount(), 6u);
    cache.SetByteBudget(100);
    EXPECT_TRUE(cache.IsOverByteBudget());
    Advance(10000);
    cache.RunPass();
    EXPECT_EQ(cache.GetEntryCount(), 6u) << "used exactly the minimum age ago";
    Advance(10000);
    cache.RunPass();
    // 150 - 10 (entry 1) = 140, - 30 (entry 5) = 110, - 40 (entry 6) = 70: the walk passes over the
    // shared, kept and failed entries and stops once the total is within the budget.
    EXPECT_EQ(cache.GetTotal(), 70u);
    EXPECT_EQ(cache.GetRecencyOrder(), (std::vector<std::pair<uint32_t, uint32_t>>{{2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(cache.GetPassCount(), 3u);

    // A pass within 10000 units of the last does nothing.
    cache.Insert(7, 0, Asset(60));
    cache.RunPass();
    EXPECT_EQ(cache.GetPassCount(), 3u);
}

TEST_F(AssetCacheClock, LogsWriteTheirHeadersAndLines) {
    TestSupport::TempDir dir;
    const auto savedCwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    {
        AssetCache cache;
        cache.Insert(7, 0x0A000000, Asset(56));
        cache.Insert(8, 0x06000000, nullptr);
        cache.OpenStatsLog();
        cache.RunPass();
        cache.WriteEntriesLog();
        cache.WriteEntriesLog();
        cache.Clear();  // closes the statistics log
    }
    std::filesystem::current_path(savedCwd);
    const std::string header =
        "iter,count,bytes,# empty,empty bytes,# shared,shared bytes,# cache only,cache only bytes,# evictable,evictable bytes";
    EXPECT_EQ(TestSupport::ReadFile(dir.Path() / "AssetCacheStatsLog.csv"), header + "\n1,2,56,1,0,0,0,0,0,1,56\n");
    const std::string entries = TestSupport::ReadFile(dir.Path() / "AssetCacheEntriesLog0.csv");
    EXPECT_EQ(entries.rfind(header + "\n1,2,56,1,0,0,0,0,0,1,56\n"
                            "asset id,res type,res id,size,num accesses,ref count,status,last access time,time since\n",
                            0),
              0u);
    EXPECT_NE(entries.find("\n720575940379279367,LegacyTerrainDefinition,7,56,1,1,evictable,"), std::string::npos);
    EXPECT_NE(entries.find("\n432345564227567624,StaticDataResource,8,0,1,0,empty,"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "AssetCacheEntriesLog1.csv"));
}

}  // namespace
