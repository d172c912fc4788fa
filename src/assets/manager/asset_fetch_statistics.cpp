// The fetch statistics of the asset manager.
#include "assets/manager/asset_fetch_statistics.h"

#include <algorithm>
#include <memory>

namespace {

// Program lifetime, from the first fetch on.
std::unique_ptr<AssetFetchStatistics> g_fetchStatistics;

}  // namespace

void AssetFetchStatistics::AddFetch(uint8_t type, uint32_t ms) {
    // The first fetch of a type creates its record with all fields zero.
    AssetFetchRecord& record = records_[type];
    ++record.fetchCount;
    record.totalMs += ms;
    record.averageMs = static_cast<float>(record.totalMs) / static_cast<float>(record.fetchCount);
    record.longestMs = std::max(record.longestMs, ms);
    // The per-frame figures are reset lazily, at the type's first fetch in a new frame. A record
    // created in frame 0 already matches and starts from zero.
    if (record.frame != frameCounter_) {
        record.frameFetches = 0;
        record.frameMs = 0;
        record.frame = frameCounter_;
    }
    ++record.frameFetches;
    record.frameMs += ms;
}

void AssetFetchStatistics::EndFrame() {
    for (auto& [type, record] : records_) {
        // Types idle in this frame are skipped, so the averages cover only frames with fetches: 6
        // fetches spread over 2 such frames average 3, however many idle frames lie between.
        if (record.frame != frameCounter_) continue;
        ++record.framesWithFetches;
        record.mostFetchesInFrame = std::max(record.mostFetchesInFrame, record.frameFetches);
        record.mostMsInFrame = std::max(record.mostMsInFrame, record.frameMs);
        const auto frames = static_cast<float>(record.framesWithFetches);
        record.averageFetchesPerFrame = static_cast<float>(record.fetchCount) / frames;
        record.averageMsPerFrame = static_cast<float>(record.totalMs) / frames;
    }
    // Advances last, because the loop recognises this frame's records by the old number.
    ++frameCounter_;
}

void AssetFetchStatistics::SubtractBytes(uint32_t resourceKey, uint32_t size) {
    // Uses `find` so that a type never fetched does not gain an empty record.
    const auto it = records_.find(static_cast<uint8_t>(resourceKey >> 24));
    if (it != records_.end()) it->second.bytes -= size;
}

const AssetFetchRecord* AssetFetchStatistics::FindRecord(uint8_t type) const {
    const auto it = records_.find(type);
    // The pointer stays valid while other types are added, until `Clear` or the destruction of the
    // statistics.
    return it != records_.end() ? &it->second : nullptr;
}

AssetFetchStatistics& GetAssetFetchStatistics() {
    if (!g_fetchStatistics) g_fetchStatistics = std::make_unique<AssetFetchStatistics>();
    return *g_fetchStatistics;
}

void DestroyAssetFetchStatistics() { g_fetchStatistics.reset(); }
