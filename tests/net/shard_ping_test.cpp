// Tests of the shard ping worker over loopback UDP, with an injected clock instead of 5-second sleeps.
#include "net/shard_ping.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using Platform::IoStatus;
using Platform::kLoopbackAddress;
using Platform::Socket;

constexpr uint32_t kOtherLoopbackAddress = 0x7F000002u;  // 127.0.0.2: loopback, but not the target
constexpr uint32_t kStart = 100000;

// The documented numbers, not the worker's constants: a probe every 5 seconds, the refresh hook at most
// every 500 ms while echoes come in, probes and echoes of 40 bytes.
constexpr uint32_t kProbeIntervalMs = 5000;
constexpr uint32_t kCallbackMinIntervalMs = 500;
constexpr size_t kProbeSize = 40;

// The pinger's clock, moved by hand; the worker reads it from its own thread.
std::atomic<uint32_t> g_now{kStart};
uint32_t FakeNow() { return g_now.load(); }

template <typename Pred>
bool WaitUntil(Pred pred, int timeoutMs = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Gives the worker many passes to do something it must not do.
void LetPassesRun() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

struct Datagram {
    std::array<uint8_t, 64> bytes{};
    size_t size = 0;
    uint32_t from = 0;
    uint16_t fromPort = 0;
};

// One datagram from a blocking test socket, or none within the time-out.
std::optional<Datagram> Receive(Socket& socket, uint32_t timeoutMs = 3000) {
    Platform::SocketHandle read[1] = {socket.Handle()};
    Platform::SocketSets sets{read, {}, {}};
    if (Platform::Select(sets, timeoutMs) != 1) return std::nullopt;
    Datagram d;
    auto got = socket.RecvFrom(d.bytes, &d.from, &d.fromPort);
    if (got.status != IoStatus::Done) return std::nullopt;
    d.size = got.bytes;
    return d;
}

uint32_t Stamp(const Datagram& d) {
    return d.bytes[3] | (d.bytes[4] << 8) | (d.bytes[5] << 16) | (static_cast<uint32_t>(d.bytes[6]) << 24);
}

// A pinger on an ephemeral local port, probing a shard socket on 127.0.0.1 that the test answers by hand.
class ShardPingTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = kStart;
        ASSERT_TRUE(shard.OpenUdp());
        ASSERT_TRUE(shard.Bind(kLoopbackAddress, 0));
        settings.localPort = 0;
        settings.shardPort = shard.LocalPort();
        settings.clock = &FakeNow;
        pinger = std::make_unique<ServerPinger>(settings);
        ASSERT_TRUE(WaitUntil([&] { return pinger->LocalPort() != 0; }));
    }

    PingTarget Target(int index) {
        PingTarget copy;
        EXPECT_TRUE(pinger->ReadTarget(index, copy));
        return copy;
    }

    // Advances the clock past the probe interval and takes the probe the shard socket receives.
    Datagram NextProbe() {
        g_now += kProbeIntervalMs + 1;
        auto probe = Receive(shard);
        EXPECT_TRUE(probe.has_value());
        return probe.value_or(Datagram{});
    }

    void SendFrom(Socket& from, const Datagram& d, size_t size = kProbeSize) {
        std::span<const uint8_t> bytes(d.bytes.data(), size);
        ASSERT_EQ(from.SendTo(bytes, kLoopbackAddress, pinger->LocalPort()).status, IoStatus::Done);
    }

    Socket shard;
    Net::ShardPingSettings settings;
    std::unique_ptr<ServerPinger> pinger;
};

TEST_F(ShardPingTest, ProbeLayoutAndEchoedTripTimes) {
    ASSERT_EQ(pinger->AddTarget(kLoopbackAddress), 1);
    // Exactly the interval after adding is not yet "more than" it.
    g_now += kProbeIntervalMs;
    EXPECT_FALSE(Receive(shard, 50).has_value());
    g_now += 1;
    auto first = Receive(shard);
    ASSERT_TRUE(first.has_value());

    Datagram probe = *first;
    ASSERT_EQ(probe.size, kProbeSize);
    EXPECT_EQ(probe.bytes[0], 0x2E);  // 12000 big-endian, whatever port it left from
    EXPECT_EQ(probe.bytes[1], 0xE0);
    EXPECT_EQ(probe.bytes[2], 0);     // the target's index
    EXPECT_EQ(Stamp(probe), kStart + kProbeIntervalMs + 1);
    for (size_t i = 7; i < kProbeSize; ++i) EXPECT_EQ(probe.bytes[i], 0) << "byte " << i;
    EXPECT_EQ(probe.fromPort, pinger->LocalPort());

    g_now += 37;
    SendFrom(shard, probe);
    ASSERT_TRUE(WaitUntil([&] { return Target(0).echoesReceived == 1; }));
    PingTarget t = Target(0);
    EXPECT_EQ(t.probesSent, 1u);
    EXPECT_EQ(t.minTripMs, 37u);
    EXPECT_EQ(t.maxTripMs, 37u);
    EXPECT_EQ(t.averageTripMs, 37u);

    probe = NextProbe();
    g_now += 13;
    SendFrom(shard, probe);
    ASSERT_TRUE(WaitUntil([&] { return Target(0).echoesReceived == 2; }));
    t = Target(0);
    EXPECT_EQ(t.minTripMs, 13u);
    EXPECT_EQ(t.maxTripMs, 37u);
    EXPECT_EQ(t.averageTripMs, 25u);  // (13 + 1 x 37) / 2
}

TEST_F(ShardPingTest, SilentShardShowsOneMoreProbeEachIntervalAndNoEchoes) {
    ASSERT_EQ(pinger->AddTarget(kLoopbackAddress), 1);
    for (uint32_t step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        g_now += kProbeIntervalMs;  // not yet due
        LetPassesRun();
        EXPECT_EQ(Target(0).probesSent, step - 1);
        g_now += 1;
        ASSERT_TRUE(WaitUntil([&] { return Target(0).probesSent == step; }));
        LetPassesRun();
        EXPECT_EQ(Target(0).probesSent, step);  // one probe per interval, not one per pass
        EXPECT_EQ(Target(0).echoesReceived, 0u);
        ASSERT_TRUE(Receive(shard).has_value());
    }
}

TEST_F(ShardPingTest, OnlyWholeEchoesFromTheTargetsAddressForAProbeCount) {
    ASSERT_EQ(pinger->AddTarget(kLoopbackAddress), 1);
    Socket stranger;
    ASSERT_TRUE(stranger.OpenUdp());
    ASSERT_TRUE(stranger.Bind(kOtherLoopbackAddress, 0));
    const Datagram probe = NextProbe();
    g_now += 20;

    struct Case {
        const char* name;
        Socket* from;
        uint8_t index;
        size_t size;
    };
    const Case strays[] = {
        {"another address naming the target", &stranger, 0, kProbeSize},
        {"index naming no target", &shard, 5, kProbeSize},
        {"negative index byte", &shard, 0x80, kProbeSize},
        {"shorter than a probe", &shard, 0, 6},
    };
    // Each stray claims a trip of 999 ms; had one counted, the figures (and the one echo a probe
    // allows) would show it.
    const uint32_t strayStamp = FakeNow() - 999;
    for (const Case& c : strays) {
        SCOPED_TRACE(c.name);
        Datagram d = probe;
        d.bytes[2] = c.index;
        for (int i = 0; i < 4; ++i) d.bytes[3 + i] = static_cast<uint8_t>(strayStamp >> (8 * i));
        SendFrom(*c.from, d, c.size);
    }
    // Loopback keeps the order, so once the genuine echo counts the strays were read and dropped.
    SendFrom(shard, probe);
    ASSERT_TRUE(WaitUntil([&] { return Target(0).echoesReceived == 1; }));
    EXPECT_EQ(Target(0).minTripMs, 20u);
    EXPECT_EQ(Target(0).maxTripMs, 20u);
    // A duplicated echo does not count: echoes never outnumber probes.
    SendFrom(shard, probe);
    const Datagram second = NextProbe();
    SendFrom(shard, second);
    ASSERT_TRUE(WaitUntil([&] { return Target(0).echoesReceived >= 2; }));
    LetPassesRun();
    EXPECT_EQ(Target(0).echoesReceived, 2u);
    EXPECT_EQ(Target(0).probesSent, 2u);
}

TEST_F(ShardPingTest, The129thTargetIsRefusedAndTheTableReadsSafely) {
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(pinger->AddTarget(kLoopbackAddress + static_cast<uint32_t>(i)), i + 1);
    }
    EXPECT_EQ(pinger->AddTarget(kLoopbackAddress + 500), -1);
    EXPECT_EQ(pinger->TargetCount(), 128);
    {
        auto lock = pinger->Lock();
        ASSERT_NE(pinger->GetTarget(127), nullptr);
        EXPECT_EQ(pinger->GetTarget(127)->address, kLoopbackAddress + 127);
        EXPECT_EQ(pinger->GetTarget(128), nullptr);
        EXPECT_EQ(pinger->GetTarget(-1), nullptr);
        EXPECT_EQ(pinger->FindTarget(kLoopbackAddress + 500), nullptr);
        ASSERT_NE(pinger->FindTarget(kLoopbackAddress + 3), nullptr);
        EXPECT_EQ(pinger->FindTarget(kLoopbackAddress + 3), pinger->GetTarget(3));
    }
    const PingTarget fresh = Target(0);
    EXPECT_EQ(fresh.minTripMs, 1000u);
    EXPECT_EQ(fresh.lastProbeMs, kStart);

    pinger->ClearTargets();
    EXPECT_EQ(pinger->TargetCount(), 0);
    PingTarget none;
    EXPECT_FALSE(pinger->ReadTarget(0, none));
    EXPECT_EQ(pinger->AddTarget(kLoopbackAddress), 1);
}

// The refresh hook: how often it runs, that the main thread can read while it runs, and that clearing it
// stops it.
struct HookState {
    std::atomic<int> calls{0};
    std::atomic<bool> onMainThread{false};
    std::atomic<bool> block{false};
    std::atomic<bool> inside{false};
    std::promise<void> release;
    std::thread::id mainThread;
};
HookState* g_hook = nullptr;

void Hook(int) {
    if (std::this_thread::get_id() == g_hook->mainThread) g_hook->onMainThread = true;
    if (g_hook->block.exchange(false)) {
        g_hook->inside = true;
        g_hook->release.get_future().wait_for(std::chrono::seconds(5));
        g_hook->inside = false;
    }
    ++g_hook->calls;
}

TEST_F(ShardPingTest, CallbackPacingRunsOffTheLockAndStopsWhenCleared) {
    HookState hook;
    hook.mainThread = std::this_thread::get_id();
    g_hook = &hook;
    // Two targets on one address, so that two echoes can arrive one after the other.
    ASSERT_EQ(pinger->AddTarget(kLoopbackAddress), 1);
    ASSERT_EQ(pinger->AddTarget(kLoopbackAddress), 2);
    pinger->SetCallback(&Hook);
    // Never called before: due at once; then quiet while nothing happens.
    ASSERT_TRUE(WaitUntil([&] { return hook.calls == 1; }));
    LetPassesRun();
    EXPECT_EQ(hook.calls, 1);

    // Without echoes it is due after more than the probe interval (the probes go out in that pass).
    g_now += kProbeIntervalMs + 1;
    ASSERT_TRUE(WaitUntil([&] { return hook.calls == 2; }));
    const auto first = Receive(shard);
    const auto second = Receive(shard);
    ASSERT_TRUE(first && second);

    // With echoes it is due 500 ms after the last call, not before.
    g_now += kCallbackMinIntervalMs - 1;
    SendFrom(shard, *first);
    ASSERT_TRUE(WaitUntil([&] { return Target(first->bytes[2]).echoesReceived == 1; }));
    LetPassesRun();
    EXPECT_EQ(hook.calls, 2);

    // While the hook runs (held inside it), the main thread still reads the results.
    hook.block = true;
    g_now += 1;
    SendFrom(shard, *second);
    ASSERT_TRUE(WaitUntil([&] { return hook.inside.load(); }));
    auto read = std::async(std::launch::async, [&] { return Target(second->bytes[2]).echoesReceived; });
    const bool readWhileInside = read.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    hook.release.set_value();
    ASSERT_TRUE(readWhileInside) << "the hook ran with the target lock held";
    EXPECT_EQ(read.get(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return hook.calls == 3; }));
    EXPECT_FALSE(hook.onMainThread);

    pinger->ClearCallback();
    g_now += kProbeIntervalMs + 1;
    ASSERT_TRUE(WaitUntil([&] { return Target(0).probesSent == 2; }));
    LetPassesRun();
    EXPECT_EQ(hook.calls, 3);
    g_hook = nullptr;
}

TEST_F(ShardPingTest, PortInUseLeavesNoSocketUntilItIsFree) {
    // Another program holds the port, even one that allows address reuse: the pinger does not share it.
    Socket holder;
    ASSERT_TRUE(holder.OpenUdp());
    ASSERT_TRUE(holder.Bind(0, 0));
    const uint16_t port = holder.LocalPort();
    settings.localPort = port;
    pinger = std::make_unique<ServerPinger>(settings);
    ASSERT_EQ(pinger->AddTarget(kLoopbackAddress), 1);
    g_now += kProbeIntervalMs + 1;
    LetPassesRun();
    EXPECT_EQ(pinger->LocalPort(), 0);
    EXPECT_EQ(Target(0).probesSent, 0u);

    holder.Close();
    ASSERT_TRUE(WaitUntil([&] { return pinger->LocalPort() == port; }));
    ASSERT_TRUE(WaitUntil([&] { return Target(0).probesSent == 1; }));
}

// The global worker: restart replaces it, destroy clears it, and both join the thread first.
std::atomic<bool> g_slowHookStarted{false};
std::atomic<bool> g_slowHookDone{false};
void SlowHook(int) {
    g_slowHookStarted = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    g_slowHookDone = true;
}

TEST(ShardPingWorker, RestartAndDestroyJoinTheWorkerBeforeFreeingIt) {
    const Net::ShardPingSettings saved = Net::GetShardPingSettings();
    Net::ShardPingSettings settings;
    settings.localPort = 0;
    settings.shardPort = 9;  // never due: the clock stands still
    settings.clock = &FakeNow;
    Net::SetShardPingSettings(settings);
    g_now = kStart;

    EXPECT_EQ(GetPingWorker(), nullptr);
    for (int round = 0; round < 20; ++round) {
        RestartPingWorker();
        ASSERT_NE(GetPingWorker(), nullptr);
        EXPECT_EQ(GetPingWorker()->TargetCount(), 0);  // a new pinger starts empty
        GetPingWorker()->AddTarget(kLoopbackAddress);
    }
    // The hook is due at once and is still sleeping when the worker is destroyed.
    g_slowHookStarted = false;
    g_slowHookDone = false;
    GetPingWorker()->SetCallback(&SlowHook);
    // However busy the machine, the worker is inside the hook before the destroy.
    EXPECT_TRUE(WaitUntil([] { return g_slowHookStarted.load(); }));
    DestroyPingWorker();
    EXPECT_TRUE(g_slowHookDone) << "destroyed while the worker was still in its pass";
    EXPECT_EQ(GetPingWorker(), nullptr);
    DestroyPingWorker();  // nothing to destroy is fine
    Net::SetShardPingSettings(saved);
}

// The local port moves through KZ_SHARD_PING_LOCAL_PORT (a whole number up to 65535); anything else keeps
// 12000. The probes still go to 12000.
TEST(ShardPingWorker, TheLocalPortMovesThroughTheEnvironmentOnlyForAWholePortNumber) {
    const char* saved = std::getenv("KZ_SHARD_PING_LOCAL_PORT");
    const std::optional<std::string> previous = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    const struct {
        const char* value;
        uint16_t localPort;
    } cases[] = {{nullptr, 12000}, {"12001", 12001}, {"0", 0},     {"65535", 65535}, {"65536", 12000},
                 {"", 12000},      {"-1", 12000},    {"12x", 12000}, {"port", 12000}, {" 7", 12000}};
    for (const auto& c : cases) {
        if (c.value == nullptr) {
            ::unsetenv("KZ_SHARD_PING_LOCAL_PORT");
        } else {
            ::setenv("KZ_SHARD_PING_LOCAL_PORT", c.value, 1);
        }
        const Net::ShardPingSettings settings = Net::DefaultShardPingSettings();
        EXPECT_EQ(settings.localPort, c.localPort) << (c.value != nullptr ? c.value : "(unset)");
        EXPECT_EQ(settings.shardPort, 12000);
    }
    if (previous) {
        ::setenv("KZ_SHARD_PING_LOCAL_PORT", previous->c_str(), 1);
    } else {
        ::unsetenv("KZ_SHARD_PING_LOCAL_PORT");
    }
}

}  // namespace
