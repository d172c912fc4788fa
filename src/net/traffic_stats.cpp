// The traffic meter, the per-id packet statistics and the packet counter.
#include "net/traffic_stats.h"

#include <algorithm>

#include "base/time_source.h"

namespace {

// Measures traffic in three ways: bytes per one-second bucket, totals and lengths per packet id,
// and running totals with an average. The meter's deque starts at bucket oldest_ and stops before
// end_, so its size must stay equal to end_ - oldest_ through every change. The meter and the
// packet counter read the same clock, while the per-id statistics use no time at all.
uint32_t CurrentBucket() { return g_timeSource() / CTrafficMeter::kBucketMs; }

}  // namespace

CTrafficMeter::CTrafficMeter() : oldest_(CurrentBucket()), end_(oldest_) {}

void CTrafficMeter::Add(uint32_t bytes) {
    if (bytes == 0) return;
    const uint32_t bucket = CurrentBucket();
    if (bucket < oldest_) {
        // Only a wrapped clock goes back further than the window; such a meter would otherwise count
        // nothing for the next seven weeks.
        if (oldest_ - bucket <= kWindowBuckets) return;
        buckets_.clear();
        oldest_ = end_ = bucket;
    }
    // After a long gap the old buckets would all fall out of the window, so they are dropped at
    // once instead of first filling the gap with zeros.
    if (bucket >= end_ + kWindowBuckets) {
        buckets_.clear();
        oldest_ = end_ = bucket;
    }
    if (bucket >= end_) {
        if (buckets_.empty()) oldest_ = end_ = bucket;
        // Silent seconds get zero buckets: with end_ 105 and bucket 107, three are added (105,
        // 106, 107) and end_ becomes 108.
        buckets_.resize(buckets_.size() + (bucket - end_ + 1), 0);
        end_ = bucket + 1;
    }
    buckets_[bucket - oldest_] += bytes;
    while (buckets_.size() > kWindowBuckets) {
        buckets_.pop_front();
        ++oldest_;
    }
}

void CPacketIdStats::Count(uint8_t id, uint32_t length) {
    IdTotals& totals = totals_[id];
    ++totals.packets;
    totals.bytes += length;
    std::unique_ptr<LengthSet>& lengths = lengths_[id];
    if (!lengths) lengths = std::make_unique<LengthSet>();
    // The bitset throws on an index past its end, so longer lengths share the last bit.
    lengths->set(std::min<uint32_t>(length, 65535));
    changed_ = true;
}

bool CPacketIdStats::SawLength(uint8_t id, uint32_t length) const {
    const auto found = lengths_.find(id);
    return found != lengths_.end() && found->second->test(std::min<uint32_t>(length, 65535));
}

size_t CPacketIdStats::DistinctLengths() const {
    size_t count = 0;
    for (const auto& [id, lengths] : lengths_) count += lengths->count();
    return count;
}

bool CPacketIdStats::TakeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

void PacketCounter::Count(uint32_t length) {
    // The clock starts with the first packet, so idle time before it does not lower the average.
    if (packets_ == 0) firstPacketMs_ = g_timeSource();
    ++packets_;
    bytes_ += length;
}

PacketCounter::Reading PacketCounter::Read() const {
    Reading reading;
    reading.packets = packets_;
    reading.bytes = bytes_;
    if (packets_ == 0) return reading;
    const uint32_t seconds = ElapsedTicks(g_timeSource(), firstPacketMs_) / 1000;
    // Less than a whole second gives 0 here, which must not become the divisor.
    if (seconds == 0) return reading;
    reading.hasAverage = true;
    reading.bytesPerSecond = static_cast<double>(bytes_) / seconds;
    return reading;
}
