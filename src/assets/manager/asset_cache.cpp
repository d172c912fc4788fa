// The asset cache, its periodic pass and its logs.
#include "assets/manager/asset_cache.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "assets/manager/resource_types.h"
#include "base/threads/hires_timer.h"

namespace {

/// The least time between two passes, in 100-microsecond units.
constexpr int64_t kPassInterval = 10000;

// Indexed by the integer value of `EntryState`, so the order must follow that enum; the statistics
// header and the entries log both take their names from here.
constexpr const char* kStateNames[4] = {"empty", "shared", "cache only", "evictable"};

/// A field of /proc/meminfo ("MemTotal", "MemAvailable") in bytes, cut to 32 bits as the 32-bit memory
/// status reports it; 0 when it cannot be read.
uint32_t MemoryInfoBytes(const std::string& field) {
    std::ifstream info("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    // The loop expects a name, a number and a unit per line, so it gets no further than the first
    // lines without a unit. The two fields asked for stand at the top of the file, before any such
    // line.
    while (info >> name >> kilobytes >> unit) {
        if (name == field + ":") {
            // The product is formed in 64 bits and capped before the cast. With 8 GiB, 8388608 kB
            // give 8589934592 bytes, which are reported as 4294967295; the bare cast would give 0.
            return static_cast<uint32_t>(std::min<uint64_t>(kilobytes * 1024, std::numeric_limits<uint32_t>::max()));
        }
    }
    return 0;
}

std::string StatisticsHeader() {
    std::string header = "iter,count,bytes,";
    for (int state = 0; state < 4; ++state) {
        if (state != 0) header += ",";
        header += std::string("# ") + kStateNames[state] + "," + kStateNames[state] + " bytes";
    }
    return header;
}

}  // namespace

AssetCache::~AssetCache() = default;

bool AssetCache::Find(uint32_t assetId, uint32_t resourceKey, SharedPtr<CAssetData>& asset) {
    ScopedCriticalSection hold(lock_);
    const auto it = entries_.find(MakeKey(assetId, resourceKey));
    if (it == entries_.end()) return false;
    Entry& entry = it->second;
    // The copy is made under the lock, so a pass on another thread sees the asset either as not
    // yet requested or as shared, and cannot drop it in between.
    asset = entry.asset;
    ++entry.useCount;
    entry.lastUse = GetTime100us();
    // Splicing moves the list node without copying it, so `entry.place` stays valid and the move
    // takes constant time.
    recency_.splice(recency_.end(), recency_, entry.place);
    return true;
}

void AssetCache::Insert(uint32_t assetId, uint32_t resourceKey, SharedPtr<CAssetData> asset) {
    ScopedCriticalSection hold(lock_);
    const Key key = MakeKey(assetId, resourceKey);
    // An existing entry is left as it is and a new one starts with size 0, so the lines after the
    // branch serve both cases.
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    if (added) {
        entry.assetId = assetId;
        entry.resourceKey = resourceKey;
        entry.place = recency_.insert(recency_.end(), key);
    } else {
        // The old size must come off the total before it is overwritten below; otherwise a
        // replaced pair would be counted twice.
        total_ -= entry.memorySize;
        recency_.splice(recency_.end(), recency_, entry.place);
    }
    entry.asset = std::move(asset);  // releases the earlier asset
    // The size is asked for once and remembered. Later subtractions use this stored number, so the
    // total stays consistent even if the asset answers differently afterwards. A failure weighs 0.
    entry.memorySize = entry.asset ? entry.asset->GetMemorySize() : 0;
    total_ += entry.memorySize;
    entry.useCount = 1;
    entry.lastUse = GetTime100us();
}

void AssetCache::Clear() {
    ScopedCriticalSection hold(lock_);
    // The entries hold iterators into the recency list, so both containers are emptied together.
    // The settings, the pass count and the number of the next entries log survive.
    entries_.clear();
    recency_.clear();
    total_ = 0;
    if (statsLogOpen_) {
        statsLog_.close();
        statsLogOpen_ = false;
    }
}

uint32_t AssetCache::GetTotal() const {
    ScopedCriticalSection hold(lock_);
    return total_;
}

bool AssetCache::Contains(uint32_t assetId, uint32_t resourceKey) const {
    ScopedCriticalSection hold(lock_);
    return entries_.count(MakeKey(assetId, resourceKey)) != 0;
}

size_t AssetCache::GetEntryCount() const {
    ScopedCriticalSection hold(lock_);
    return entries_.size();
}

std::optional<AssetCache::EntryInfo> AssetCache::GetEntryInfo(uint32_t assetId, uint32_t resourceKey) const {
    ScopedCriticalSection hold(lock_);
    const auto it = entries_.find(MakeKey(assetId, resourceKey));
    if (it == entries_.end()) return std::nullopt;
    // The values are copied out, so they remain usable after the lock is released and the entry is
    // gone.
    return EntryInfo{it->second.memorySize, it->second.useCount, it->second.lastUse};
}

// Serves tests: the pairs in recency order, least recently used first.
std::vector<std::pair<uint32_t, uint32_t>> AssetCache::GetRecencyOrder() const {
    ScopedCriticalSection hold(lock_);
    std::vector<std::pair<uint32_t, uint32_t>> order;
    // Undoes `MakeKey`: the low 32 bits are the asset id, the high 32 bits the resource key. Key
    // 0x0500000100000007 gives the pair (7, 0x05000001).
    for (Key key : recency_) order.emplace_back(static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32));
    return order;
}

void AssetCache::SetByteBudget(uint32_t bytes) {
    ScopedCriticalSection hold(lock_);
    byteBudget_ = bytes;
}

void AssetCache::SetMemoryThreshold(uint32_t bytes) {
    // The file is read before the lock is taken, so other threads do not wait for it. With 4 GiB
    // or more the capped total makes the fifth 858993459, and any smaller argument is replaced by
    // that.
    const uint32_t fifth = MemoryInfoBytes("MemTotal") / 5;
    ScopedCriticalSection hold(lock_);
    memoryThreshold_ = std::max(bytes, fifth);
}

void AssetCache::SetMinimumAge(uint64_t units) {
    ScopedCriticalSection hold(lock_);
    minimumAge_ = units;
}

void AssetCache::SetSpareSetting(uint32_t value) {
    ScopedCriticalSection hold(lock_);
    spareSetting_ = value;
}

void AssetCache::SetSpareLongSetting(uint64_t value) {
    ScopedCriticalSection hold(lock_);
    spareLongSetting_ = value;
}

// Expects the caller to hold the lock. The null test must come first because the last line
// dereferences the asset. A use count of 1 is the cache's own reference; the cache flag matters
// only then.
AssetCache::EntryState AssetCache::StateOf(const Entry& entry) {
    if (!entry.asset) return EntryState::kNoAsset;
    if (entry.asset.use_count() > 1) return EntryState::kShared;
    return entry.asset->CacheFlag() ? EntryState::kEvictable : EntryState::kKept;
}

AssetCache::EntryState AssetCache::GetEntryState(uint32_t assetId, uint32_t resourceKey) const {
    ScopedCriticalSection hold(lock_);
    const auto it = entries_.find(MakeKey(assetId, resourceKey));
    // A pair without an entry gets the same answer as a held failure; `Contains` tells them apart.
    return it != entries_.end() ? StateOf(it->second) : EntryState::kNoAsset;
}

bool AssetCache::ShouldEvict(const Entry& entry, int64_t now, bool memoryLow) const {
    // The age is tested first, so neither limit can remove a recently used entry. At the default
    // of 10000 an entry last used exactly 10000 units ago stays, and one at 10001 may go.
    if (now - entry.lastUse <= static_cast<int64_t>(minimumAge_)) return false;
    // The total shrinks as the walk evicts, so this answer can change from entry to entry. With a
    // budget of 100 and old evictable entries of 60, 50 and 40, the first goes, the total falls to
    // 90 and the walk ends. `memoryLow` is fixed for the walk.
    if (byteBudget_ != 0 && byteBudget_ < total_) return true;
    return memoryLow;
}

void AssetCache::EvictionWalk(int64_t now) {
    // The available memory is read once per walk.
    const bool memoryLow = memoryThreshold_ != 0 && MemoryInfoBytes("MemAvailable") <= memoryThreshold_;
    for (auto place = recency_.begin(); place != recency_.end();) {
        // Each key in the recency list has an entry, because insertion, eviction and `Clear`
        // change both containers together; the result is therefore used without a check.
        const auto it = entries_.find(*place);
        // Entries in other states are stepped over, not evicted, and keep their place in the
        // order.
        if (StateOf(it->second) != EntryState::kEvictable) {
            ++place;
            continue;
        }
        // Stopping here is enough: later entries were used more recently, so they would fail the
        // age test too, and the limits have not changed since this entry was judged.
        if (!ShouldEvict(it->second, now, memoryLow)) break;
        // The size is read while the entry still exists. Erasing from the list yields the next
        // position, and erasing the entry last releases the asset.
        total_ -= it->second.memorySize;
        place = recency_.erase(place);
        entries_.erase(it);
    }
}

// Expects the lock to be held. The columns must keep the order of `StatisticsHeader`: three
// overall figures, then a count and a byte sum per state.
std::string AssetCache::StatisticsLine() const {
    uint64_t counts[4] = {};
    uint64_t bytes[4] = {};
    for (const auto& [key, entry] : entries_) {
        const auto state = static_cast<int>(StateOf(entry));
        ++counts[state];
        bytes[state] += entry.memorySize;
    }
    std::ostringstream line;
    line << passCount_ << "," << entries_.size() << "," << total_ << ",";
    for (int state = 0; state < 4; ++state) {
        if (state != 0) line << ",";
        line << counts[state] << "," << bytes[state];
    }
    return line.str();
}

void AssetCache::RunPass() {
    ScopedCriticalSection hold(lock_);
    const int64_t now = GetTime100us();
    // A call that comes too early leaves everything unchanged, the pass count included.
    if (now - lastPass_ < kPassInterval) return;
    ++passCount_;
    EvictionWalk(now);
    // Written after the walk, so the line shows what is left. The flush puts each line in the file
    // at once, without waiting for `Clear` to close it.
    if (statsLogOpen_ && statsLog_.is_open()) statsLog_ << StatisticsLine() << "\n" << std::flush;
    lastPass_ = now;
}

void AssetCache::OpenStatsLog() {
    ScopedCriticalSection hold(lock_);
    if (statsLogOpen_) return;
    // Set before the file is opened, so a failed opening is not tried again until `Clear`; for
    // that reason writers also test `is_open`.
    statsLogOpen_ = true;
    statsLog_.open("AssetCacheStatsLog.csv", std::ios::out | std::ios::trunc);
    if (statsLog_.is_open()) statsLog_ << StatisticsHeader() << "\n";
}

void AssetCache::WriteEntriesLog() {
    ScopedCriticalSection hold(lock_);
    // The number advances even when the file cannot be opened, so a later call uses a new name.
    const std::string name = "AssetCacheEntriesLog" + std::to_string(nextEntriesLog_++) + ".csv";
    std::ofstream log(name, std::ios::out | std::ios::trunc);
    if (!log.is_open()) return;
    log << StatisticsHeader() << "\n" << StatisticsLine() << "\n";
    log << "asset id,res type,res id,size,num accesses,ref count,status,last access time,time since\n";
    const int64_t now = GetTime100us();
    for (const auto& [key, entry] : entries_) {
        const char* typeName = GetResourceTypeName(ResourceTypeOf(entry.resourceKey));
        // The count includes the cache's own reference, so an asset held nowhere else shows 1 and
        // a failure shows 0.
        const long refCount = entry.asset ? entry.asset.use_count() : 0;
        log << key << "," << (typeName != nullptr ? typeName : "") << "," << entry.assetId << ","
            << entry.memorySize << "," << entry.useCount << "," << refCount << ","
            << kStateNames[static_cast<int>(StateOf(entry))] << "," << entry.lastUse << "," << now - entry.lastUse
            << ",\n";
    }
}

bool AssetCache::IsOverByteBudget() const {
    ScopedCriticalSection hold(lock_);
    return byteBudget_ < total_;
}

bool AssetCache::RecencyListMatches(size_t extra) const {
    ScopedCriticalSection hold(lock_);
    // With `extra` 0 this checks the rule that the list and the map hold the same number of keys.
    return extra + recency_.size() == entries_.size();
}

uint64_t AssetCache::GetPassCount() const {
    ScopedCriticalSection hold(lock_);
    return passCount_;
}
