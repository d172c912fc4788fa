// The shard ping worker: a thread that sends small UDP probes to the listed shards and measures the echoes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "base/time_source.h"
#include "platform/socket.h"

namespace Net {

/// The UDP port probes leave from and go to, unless the test set-up moves them.
inline constexpr uint16_t kShardPingPort = 12000;
/// At most this many shards are probed; the next one is refused.
inline constexpr int kMaxPingTargets = 128;
/// A probe and its echo: u16 12000 big-endian, the target's index byte, the send time as a u32 little-endian,
/// then bytes without meaning (zero).
inline constexpr size_t kProbeSize = 40;
/// Each target gets one probe when more than this many milliseconds passed since its last one.
inline constexpr uint32_t kProbeIntervalMs = 5000;
/// The refresh hook runs at most this often while echoes come in, and after kProbeIntervalMs without them.
inline constexpr uint32_t kCallbackMinIntervalMs = 500;

/// Where a pinger probes from and to, and which clock it reads. The defaults are the documented ones;
/// tests move the ports (0 as the local port takes an ephemeral one) and inject a clock.
struct ShardPingSettings {
    uint16_t localPort = kShardPingPort;
    uint16_t shardPort = kShardPingPort;
    /// Millisecond clock read on the worker thread; null takes g_timeSource as it is at creation.
    /// It must be safe to call from another thread.
    TimeSourceFn clock = nullptr;
};

/// The settings a program starts with: the documented ones, except that the variable
/// KZ_SHARD_PING_LOCAL_PORT (a number 0-65535; 0 takes an ephemeral port) moves the local port, so that
/// a client can run beside a local shard (or another client) that holds port 12000 on this machine.
/// Where the probes go stays 12000.
ShardPingSettings DefaultShardPingSettings();
// Serves tests.
/// The settings `RestartPingWorker` gives to each new pinger (main thread; the test set-up changes them).
void SetShardPingSettings(const ShardPingSettings& settings);
const ShardPingSettings& GetShardPingSettings();

}  // namespace Net

/// One probed shard. Owned by its pinger; read its fields only under the pinger's lock, or take a copy
/// with `ServerPinger::ReadTarget`.
struct PingTarget {
    uint32_t address = 0;        // IPv4, host order
    uint16_t port = Net::kShardPingPort;
    uint32_t probesSent = 0;
    uint32_t echoesReceived = 0;
    uint32_t minTripMs = 1000;
    uint32_t maxTripMs = 0;
    uint32_t averageTripMs = 0;
    uint32_t lastProbeMs = 0;    // set when added, so the first probe goes out one interval later
};

/// The pinger: the target table and the UDP socket, guarded by one lock, and the worker thread that probes.
/// Created and destroyed on the main thread; the destructor stops and joins the worker before anything
/// it uses is freed.
class ServerPinger {
public:
    /// The refresh hook: 0 is passed. It runs on the worker thread, without the target lock held, so it may
    /// read targets; it must not block on the main thread, nor set or clear the callback itself.
    using Callback = void (*)(int);

    explicit ServerPinger(const Net::ShardPingSettings& settings = {});
    ~ServerPinger();
    ServerPinger(const ServerPinger&) = delete;
    ServerPinger& operator=(const ServerPinger&) = delete;

    /// Adds a shard (IPv4, host order); returns the new count, or -1 when kMaxPingTargets exist.
    int AddTarget(uint32_t address);
    // Serves tests: each list gets a new pinger with its own targets.
    /// Frees every target; echoes still in flight for them are ignored.
    void ClearTargets();
    // Serves tests: the shard list reads a copy through ReadTarget.
    /// The target at index, or null (index outside 0..count-1). The caller holds `Lock()` while it uses it.
    PingTarget* GetTarget(int index);
    // Serves tests: the worker finds a target by its own loop.
    /// The first target with that address, or null. The caller holds `Lock()` while it uses it.
    PingTarget* FindTarget(uint32_t address);
    /// A copy of the target at index taken under the lock; false (out unchanged) when there is none.
    bool ReadTarget(int index, PingTarget& out) const;
    // Serves tests.
    int TargetCount() const;

    /// The lock around the target table and the socket, for readers of `GetTarget`/`FindTarget`.
    [[nodiscard]] std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(lock_); }

    /// Sets or clears the refresh hook. After `ClearCallback` returns, the old hook is not running and
    /// will not run again.
    void SetCallback(Callback callback);
    void ClearCallback();

    /// The local UDP port the socket is bound to, 0 while there is no socket.
    uint16_t LocalPort() const;

private:
    void Run();
    void RunPass();
    bool EnsureSocket();
    void SendProbes(uint32_t now);
    bool ReadEchoes();
    void MaybeCallBack(bool hadEchoes);

    const Net::ShardPingSettings settings_;
    const TimeSourceFn clock_;
    std::atomic<bool> stop_{false};

    mutable std::mutex lock_;  // the targets and the socket
    Platform::Socket socket_;
    std::unique_ptr<PingTarget> targets_[Net::kMaxPingTargets];
    int count_ = 0;

    std::mutex callbackLock_;  // held while the hook is called, so clearing it waits for a running call
    Callback callback_ = nullptr;
    uint32_t lastCallbackMs_ = 0;  // worker thread only

    std::thread thread_;  // last member: started when everything above exists
};

/// Destroys the pinger (joining its worker) and creates a new one with the current settings.
void RestartPingWorker();
/// Destroys the pinger and clears the global.
void DestroyPingWorker();
/// The global pinger or null. Main thread.
ServerPinger* GetPingWorker();
