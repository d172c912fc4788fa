// The traffic statistics of a tracked socket: bytes per second over the last minute in each direction,
// packets and bytes per packet id, and packet totals.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

// The socket code feeds them on every send and receive; the client offers them for inspection and draws
// nothing from them. Times are the millisecond time source (`g_timeSource`). Main thread only.

/// Bytes per bucket of a second, the last 60 buckets kept. A bucket's index is the clock divided by the
/// bucket length.
class CTrafficMeter {
public:
    static constexpr uint32_t kBucketMs = 1000;
    static constexpr uint32_t kWindowBuckets = 60;

    /// Both indexes at the current bucket, no bucket held.
    CTrafficMeter();

    /// Adds the bytes to the current bucket; 0 bytes change nothing. A time before the oldest bucket kept
    /// is ignored; one 60 or more buckets after the last starts the meter again from it.
    void Add(uint32_t bytes);

    uint32_t OldestBucket() const { return oldest_; }
    /// The index one past the newest bucket.
    uint32_t EndBucket() const { return end_; }
    /// The byte counts from the oldest bucket on.
    const std::deque<uint32_t>& Buckets() const { return buckets_; }

private:
    uint32_t oldest_ = 0;
    uint32_t end_ = 0;
    std::deque<uint32_t> buckets_;
};

/// Packets and bytes per packet id, and which packet lengths each id came with.
class CPacketIdStats {
public:
    struct IdTotals {
        uint64_t packets = 0;
        uint64_t bytes = 0;
    };
    /// One bit per possible packet length (a packet's length field has 16 bits).
    using LengthSet = std::bitset<65536>;

    void Count(uint8_t id, uint32_t length);

    const std::map<uint8_t, IdTotals>& Totals() const { return totals_; }
    // Serves tests: lets a test read what was counted.
    /// Whether a packet of the id came with the length (lengths above 65535 count as 65535).
    bool SawLength(uint8_t id, uint32_t length) const;
    /// The number of (id, length) pairs seen.
    size_t DistinctLengths() const;
    /// The bytes the length sets take: 8 KiB per id seen, so 2 MiB at most, whatever a peer sends.
    size_t LengthSetBytes() const { return lengths_.size() * sizeof(LengthSet); }
    // Serves tests.
    /// True when something was counted since the last call; clears the flag.
    bool TakeChanged();

private:
    std::map<uint8_t, IdTotals> totals_;
    std::map<uint8_t, std::unique_ptr<LengthSet>> lengths_;
    bool changed_ = false;
};

/// Packet count and bytes of one direction, with the clock at the first packet.
class PacketCounter {
public:
    struct Reading {
        uint64_t packets = 0;
        uint64_t bytes = 0;
        bool hasAverage = false;  // false until a whole second has passed since the first packet
        double bytesPerSecond = 0;
    };

    void Count(uint32_t length);
    /// Count, bytes and the bytes per whole second elapsed since the first packet, at the current clock.
    Reading Read() const;

private:
    uint64_t packets_ = 0;
    uint64_t bytes_ = 0;
    uint32_t firstPacketMs_ = 0;
};

/// Everything one direction of a socket keeps.
struct TrafficDirectionStats {
    CTrafficMeter meter;
    CPacketIdStats ids;
    PacketCounter packets;

    /// A packet of the direction: its id's totals and length, and the counter.
    void CountPacket(uint8_t id, uint32_t length) {
        ids.Count(id, length);
        packets.Count(length);
    }
};

struct TrafficStats {
    TrafficDirectionStats incoming;
    TrafficDirectionStats outgoing;
};
