// The asset cache: every fetched (asset id, resource key) pair with the asset it produced, failures
// included, kept until the whole cache is emptied.
#pragma once

#include <cstdint>
#include <fstream>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/definitions/asset_data.h"
#include "base/threads/critical_section.h"

/// Remembers the asset of every pair the asset manager fetched, so that the next request for the pair
/// is answered without touching the archives; a failed pair is held with an empty asset and stays
/// failed. Holding an asset keeps it alive. Every operation takes the cache's lock for its whole run, so
/// any thread may call; the asset manager takes its own lock first when it holds both.
///
/// Nothing in the client drops an entry before `Clear`: the periodic pass that could (`RunPass`, with
/// its settings and logs) is defined but not called.
class AssetCache {
public:
    /// How an entry stands for the periodic pass.
    enum class EntryState : int {
        kNoAsset = 0,     ///< a failure
        kShared = 1,      ///< the asset is also held outside the cache
        kKept = 2,        ///< only the cache holds it, and its cache flag is false
        kEvictable = 3,   ///< only the cache holds it, and its cache flag is true
    };

    /// What an entry holds besides its asset (for tests and the entries log).
    struct EntryInfo {
        uint32_t memorySize = 0;
        uint32_t useCount = 0;
        int64_t lastUse = 0;  ///< `GetTime100us` of the last store or hit
    };

    AssetCache() = default;
    ~AssetCache();
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    /// True when the pair has an entry: its asset (possibly empty) is copied to `asset`, its use count
    /// raised, its time of last use set to now and the entry made the most recent. False leaves `asset`
    /// untouched.
    bool Find(uint32_t assetId, uint32_t resourceKey, SharedPtr<CAssetData>& asset);
    /// Stores the asset (empty for a failure) for the pair, replacing and releasing an earlier one; the
    /// entry's memory size, use count 1 and time of last use are set and it becomes the most recent.
    void Insert(uint32_t assetId, uint32_t resourceKey, SharedPtr<CAssetData> asset);
    /// Drops every entry, releasing the held assets; the total becomes 0. Closes the statistics log.
    void Clear();
    /// The total of the entries' memory sizes. The client never calls it: only the periodic pass weighs
    /// the total.
    uint32_t GetTotal() const;
    /// Whether the pair has an entry; the entry is not touched.
    bool Contains(uint32_t assetId, uint32_t resourceKey) const;
    size_t GetEntryCount() const;
    /// An entry's size, use count and time of last use, and the pairs (asset id, resource key), least
    /// recently used first. Serves tests: the cache keeps its own order.
    std::optional<EntryInfo> GetEntryInfo(uint32_t assetId, uint32_t resourceKey) const;
    std::vector<std::pair<uint32_t, uint32_t>> GetRecencyOrder() const;

    // The periodic pass, its settings and its logs. The client never calls them: the pass's only caller,
    // the asset manager's update, is never called, so every entry stays until `Clear`.
    /// Evict evictable entries while the total is above the budget (0: off).
    void SetByteBudget(uint32_t bytes);
    /// Evict evictable entries while the available physical memory is at or below the threshold (0: off);
    /// stores the larger of the value and a fifth of the total physical memory.
    void SetMemoryThreshold(uint32_t bytes);
    /// Entries used within this many 100-microsecond units are never evicted (default 10000).
    void SetMinimumAge(uint64_t units);
    /// Two settings that nothing reads (defaults 0 and 450000).
    void SetSpareSetting(uint32_t value);
    void SetSpareLongSetting(uint64_t value);
    /// At most once per 10000 units: counts the pass, runs the eviction walk from the least recently
    /// used entry and writes a line to the statistics log when it is open.
    void RunPass();
    /// Opens "AssetCacheStatsLog.csv" (replacing it) with its header, once until `Clear`.
    void OpenStatsLog();
    /// Writes "AssetCacheEntriesLog<n>.csv" (n from 0): the statistics and one line per entry.
    void WriteEntriesLog();
    /// Whether the byte budget is below the total (a budget of 0 included).
    bool IsOverByteBudget() const;
    /// Whether `extra` plus the length of the recency list equals the number of entries.
    bool RecencyListMatches(size_t extra) const;

    /// An entry's state for the pass, and the passes run so far. Serves tests: the pass classifies and
    /// counts for itself.
    EntryState GetEntryState(uint32_t assetId, uint32_t resourceKey) const;
    uint64_t GetPassCount() const;

private:
    using Key = uint64_t;
    using Recency = std::list<Key>;
    struct Entry {
        uint32_t assetId = 0;
        uint32_t resourceKey = 0;
        SharedPtr<CAssetData> asset;
        uint32_t memorySize = 0;
        uint32_t useCount = 0;
        int64_t lastUse = 0;
        Recency::iterator place;
    };

    static Key MakeKey(uint32_t assetId, uint32_t resourceKey) {
        return static_cast<uint64_t>(resourceKey) << 32 | assetId;
    }
    static EntryState StateOf(const Entry& entry);
    bool ShouldEvict(const Entry& entry, int64_t now, bool memoryLow) const;
    void EvictionWalk(int64_t now);
    std::string StatisticsLine() const;

    mutable CCriticalSection lock_;
    std::unordered_map<Key, Entry> entries_;
    Recency recency_;  // least recently used first
    uint32_t total_ = 0;

    uint32_t byteBudget_ = 0;
    uint32_t memoryThreshold_ = 0;
    uint64_t minimumAge_ = 10000;
    uint32_t spareSetting_ = 0;
    uint64_t spareLongSetting_ = 450000;
    int64_t lastPass_ = 0;
    uint64_t passCount_ = 0;
    uint32_t nextEntriesLog_ = 0;
    bool statsLogOpen_ = false;
    std::ofstream statsLog_;
};
