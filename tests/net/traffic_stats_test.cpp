// The traffic meter, the per-id statistics and the packet counter on an injected clock.
#include "net/traffic_stats.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/time_source.h"

namespace {

// The tests set the time by hand: the fixture points the global time source at this value, so the
// meter and the counter see exactly the milliseconds a test writes and nothing has to sleep.
uint32_t g_now = 0;

class TrafficStatistics : public testing::Test {
protected:
    void SetUp() override {
        // The time source is a global shared with other tests, so TearDown puts the old one back.
        saved_ = g_timeSource;
        g_timeSource = [] { return g_now; };
        g_now = 0;
    }
    void TearDown() override { g_timeSource = saved_; }

    static void AddAt(CTrafficMeter& meter, uint32_t ms, uint32_t bytes) {
        // Add takes no time argument, so the clock has to be set before the call for the bytes to
        // land in the intended second.
        g_now = ms;
        meter.Add(bytes);
    }

private:
    TimeSourceFn saved_ = nullptr;
};

TEST_F(TrafficStatistics, MeterBucketsBySecondAndKeepsTheLastMinute) {
    struct Step {
        uint32_t ms;
        uint32_t bytes;
    };
    struct Case {
        const char* what;
        uint32_t createdMs;
        std::vector<Step> steps;
        uint32_t oldest;
        // One past the newest bucket, so end minus oldest is the number of buckets held.
        uint32_t end;
        std::deque<uint32_t> buckets;  // from the oldest; checked only when not empty
        uint32_t newestBytes;
    };
    // A bucket number is the time in ms divided by 1000. Bytes at 0 and 60000 ms span buckets 0 to
    // 60, which is 61, so bucket 0 goes and 1 to 60 stay, with an end of 61.
    const Case cases[] = {
        {"999 ms and 1000 ms are two buckets", 0, {{999, 100}, {1000, 100}}, 0, 2, {100, 100}, 100},
        {"the same second adds up", 0, {{1000, 100}, {1999, 5}}, 1, 2, {105}, 105},
        {"zero bytes change nothing", 5000, {{7000, 0}}, 5, 5, {}, 0},
        {"the first bucket is where the first bytes fall", 0, {{9500, 3}}, 9, 10, {3}, 3},
        {"60 buckets later the oldest is dropped", 0, {{0, 100}, {60000, 50}}, 1, 61, {}, 50},
        {"61 buckets later the meter starts again", 0, {{0, 100}, {61000, 50}}, 61, 62, {50}, 50},
        {"a time before the oldest bucket is ignored", 0, {{5000, 1}, {3000, 7}}, 5, 6, {1}, 1},
        {"a wrapped clock starts again", 0, {{0xFFFFFF00u, 1}, {2000, 9}}, 2, 3, {9}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the meter is constructed: a meter that has counted nothing reports its
        // creation second, 5 for 5000 ms, as both oldest and end.
        g_now = c.createdMs;
        CTrafficMeter meter;
        for (const Step& step : c.steps) AddAt(meter, step.ms, step.bytes);
        EXPECT_EQ(meter.OldestBucket(), c.oldest);
        EXPECT_EQ(meter.EndBucket(), c.end);
        EXPECT_EQ(meter.Buckets().size(), c.end - c.oldest);
        if (!c.buckets.empty()) {
            EXPECT_EQ(meter.Buckets(), c.buckets);
        }
        if (!meter.Buckets().empty()) {
            EXPECT_EQ(meter.Buckets().back(), c.newestBytes);
        }
    }
}

TEST_F(TrafficStatistics, PacketIdsKeepTotalsAndLengthsWithinTheirBound) {
    CPacketIdStats stats;
    EXPECT_FALSE(stats.TakeChanged());
    stats.Count(0x1A, 20);
    stats.Count(0x1A, 20);
    stats.Count(0x1A, 25);
    // A length above 65535 is recorded as 65535 rather than wrapped, as the later check for that
    // length shows.
    stats.Count(0xF0, 70000);
    EXPECT_TRUE(stats.TakeChanged());
    EXPECT_FALSE(stats.TakeChanged());
    EXPECT_EQ(stats.Totals().at(0x1A).packets, 3u);
    EXPECT_EQ(stats.Totals().at(0x1A).bytes, 65u);
    EXPECT_TRUE(stats.SawLength(0x1A, 25));
    EXPECT_FALSE(stats.SawLength(0x1A, 24));
    EXPECT_FALSE(stats.SawLength(0x1B, 20));
    EXPECT_TRUE(stats.SawLength(0xF0, 65535));
    // Three pairs: 0x1A with 20 and with 25, and 0xF0 with 65535. The repeated 20 adds to the
    // totals only.
    EXPECT_EQ(stats.DistinctLengths(), 3u);
    // A peer that sends every id with every length costs 2 MiB, not a node per pair.
    for (uint32_t id = 0; id < 256; ++id)
        for (uint32_t length = 0; length < 65536; length += 97) stats.Count(static_cast<uint8_t>(id), length);
    // One bit for each of 256 ids times 65536 lengths is 16777216 bits, or 2 MiB.
    EXPECT_EQ(stats.LengthSetBytes(), 2u * 1024 * 1024);
}

TEST_F(TrafficStatistics, CounterAveragesOverWholeSecondsSinceTheFirstPacket) {
    PacketCounter counter;
    EXPECT_EQ(counter.Read().packets, 0u);
    EXPECT_FALSE(counter.Read().hasAverage);
    g_now = 10000;
    counter.Count(300);
    g_now = 10999;
    counter.Count(100);
    EXPECT_FALSE(counter.Read().hasAverage) << "no whole second has passed";
    g_now = 12000;
    const PacketCounter::Reading reading = counter.Read();
    EXPECT_EQ(reading.packets, 2u);
    EXPECT_EQ(reading.bytes, 400u);
    ASSERT_TRUE(reading.hasAverage);
    // The span runs to the moment of reading, not to the last packet: 12000 - 10000 ms is 2
    // seconds, and 400 bytes over 2 gives 200.
    EXPECT_DOUBLE_EQ(reading.bytesPerSecond, 200.0);
}

}  // namespace
