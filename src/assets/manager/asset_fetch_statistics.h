// Statistics of asset fetches by resource type and frame, written by every fetch and read only by the
// asset manager's update, which nothing calls.
#pragma once

#include <cstdint>
#include <map>

/// One resource type's fetches.
struct AssetFetchRecord {
    uint32_t bytes = 0;  ///< nothing adds to it
    uint32_t fetchCount = 0;
    uint32_t totalMs = 0;
    float averageMs = 0;
    uint32_t longestMs = 0;
    uint32_t frame = 0;  ///< the frame number of the last fetch
    uint32_t frameFetches = 0;
    uint32_t frameMs = 0;
    uint32_t framesWithFetches = 0;
    float averageFetchesPerFrame = 0;
    float averageMsPerFrame = 0;
    uint32_t mostFetchesInFrame = 0;
    uint32_t mostMsInFrame = 0;
};

/// The records by resource type (a key's top byte) and the frame counter. Main thread.
class AssetFetchStatistics {
public:
    /// Adds one fetch of the type that took `ms` milliseconds, in the current frame.
    void AddFetch(uint8_t type, uint32_t ms);
    /// Closes the current frame: every type fetched in it counts the frame, its maxima and averages per
    /// frame are updated; then the frame counter advances.
    void EndFrame();
    /// Takes a size off the bytes of the key's type (when it has a record). The client never calls it:
    /// nothing adds bytes either.
    void SubtractBytes(uint32_t resourceKey, uint32_t size);
    /// The record of a type; null when none.
    const AssetFetchRecord* FindRecord(uint8_t type) const;
    /// Forgets every record.
    void Clear() { records_.clear(); }
    uint32_t GetFrameCounter() const { return frameCounter_; }

private:
    std::map<uint8_t, AssetFetchRecord> records_;
    uint32_t frameCounter_ = 0;
};

/// The process-wide statistics, created on first use.
AssetFetchStatistics& GetAssetFetchStatistics();
/// Destroys the process-wide statistics (the next use starts afresh). Serves tests: the client keeps them
/// to the end.
void DestroyAssetFetchStatistics();
