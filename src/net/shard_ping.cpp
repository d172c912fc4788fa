// The shard ping worker: probes every listed shard over UDP on its own thread and keeps trip times and counts.
#include "net/shard_ping.h"

#include <array>
#include <chrono>
#include <cstdlib>

namespace Net {

namespace {

ShardPingSettings g_shardPingSettings = DefaultShardPingSettings();  // the test set-up may change it

}  // namespace

ShardPingSettings DefaultShardPingSettings() {
    ShardPingSettings settings;
    const char* value = std::getenv("KZ_SHARD_PING_LOCAL_PORT");
    if (value == nullptr || value[0] < '0' || value[0] > '9') return settings;
    char* end = nullptr;
    const unsigned long port = std::strtoul(value, &end, 10);
    if (*end == '\0' && port <= 65535) settings.localPort = static_cast<uint16_t>(port);
    return settings;
}

void SetShardPingSettings(const ShardPingSettings& settings) { g_shardPingSettings = settings; }

const ShardPingSettings& GetShardPingSettings() { return g_shardPingSettings; }

}  // namespace Net

namespace {

// Login session: the one pinger, alive while the shard list is shown.
std::unique_ptr<ServerPinger> g_pingWorker;

using Probe = std::array<uint8_t, Net::kProbeSize>;

Probe BuildProbe(int index, uint32_t now) {
    Probe probe{};
    probe[0] = static_cast<uint8_t>(Net::kShardPingPort >> 8);
    probe[1] = static_cast<uint8_t>(Net::kShardPingPort & 0xFF);
    probe[2] = static_cast<uint8_t>(index);
    for (int i = 0; i < 4; ++i) probe[3 + i] = static_cast<uint8_t>(now >> (8 * i));
    return probe;
}

uint32_t ProbeStamp(const Probe& probe) {
    return static_cast<uint32_t>(probe[3]) | (static_cast<uint32_t>(probe[4]) << 8) |
           (static_cast<uint32_t>(probe[5]) << 16) | (static_cast<uint32_t>(probe[6]) << 24);
}

}  // namespace

ServerPinger::ServerPinger(const Net::ShardPingSettings& settings)
    : settings_(settings), clock_(settings.clock != nullptr ? settings.clock : g_timeSource) {
    thread_ = std::thread([this] { Run(); });
}

ServerPinger::~ServerPinger() {
    // The worker uses every member; it is joined before any of them goes, however long its pass takes.
    stop_.store(true, std::memory_order_release);
    if (thread_.joinable()) thread_.join();
}

int ServerPinger::AddTarget(uint32_t address) {
    std::lock_guard<std::mutex> guard(lock_);
    if (count_ >= Net::kMaxPingTargets) return -1;
    auto target = std::make_unique<PingTarget>();
    target->address = address;
    target->port = settings_.shardPort;
    target->lastProbeMs = clock_();
    targets_[count_] = std::move(target);
    return ++count_;
}

void ServerPinger::ClearTargets() {
    std::lock_guard<std::mutex> guard(lock_);
    for (int i = 0; i < count_; ++i) targets_[i].reset();
    count_ = 0;
}

PingTarget* ServerPinger::GetTarget(int index) {
    if (index < 0 || index >= Net::kMaxPingTargets || index >= count_) return nullptr;
    return targets_[index].get();
}

PingTarget* ServerPinger::FindTarget(uint32_t address) {
    for (int i = 0; i < count_; ++i) {
        if (targets_[i]->address == address) return targets_[i].get();
    }
    return nullptr;
}

bool ServerPinger::ReadTarget(int index, PingTarget& out) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (index < 0 || index >= count_) return false;
    out = *targets_[index];
    return true;
}

int ServerPinger::TargetCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return count_;
}

void ServerPinger::SetCallback(Callback callback) {
    std::lock_guard<std::mutex> guard(callbackLock_);
    callback_ = callback;
}

void ServerPinger::ClearCallback() { SetCallback(nullptr); }

uint16_t ServerPinger::LocalPort() const {
    std::lock_guard<std::mutex> guard(lock_);
    return socket_.LocalPort();
}

void ServerPinger::Run() {
    while (!stop_.load(std::memory_order_acquire)) {
        RunPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ServerPinger::RunPass() {
    bool hadEchoes;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // 1. Without a socket nothing more happens; the next pass tries again.
        if (!EnsureSocket()) return;
        // 2. Probes to the targets that are due, 3. echoes until none is waiting.
        SendProbes(clock_());
        hadEchoes = ReadEchoes();
    }
    // 4. The hook runs after the target lock is released, so that a hook that reads targets cannot
    // deadlock and the main thread's readers never wait on it.
    MaybeCallBack(hadEchoes);
}

bool ServerPinger::EnsureSocket() {
    if (socket_.IsOpen()) return true;
    // An exclusive bind: a port another program holds leaves us without a socket rather than sharing it.
    if (!socket_.OpenUdp() || !socket_.BindExclusive(0, settings_.localPort) || !socket_.SetBlocking(false)) {
        socket_.Close();
        return false;
    }
    return true;
}

void ServerPinger::SendProbes(uint32_t now) {
    for (int i = 0; i < count_; ++i) {
        PingTarget& target = *targets_[i];
        if (ElapsedTicks(now, target.lastProbeMs) <= Net::kProbeIntervalMs) continue;
        const Probe probe = BuildProbe(i, now);
        if (socket_.SendTo(probe, target.address, target.port).status == Platform::IoStatus::Done) {
            ++target.probesSent;
            target.lastProbeMs = now;
        }
    }
}

bool ServerPinger::ReadEchoes() {
    bool hadEchoes = false;
    for (;;) {
        Probe echo{};
        uint32_t from = 0;
        const Platform::IoResult result = socket_.RecvFrom(echo, &from, nullptr);
        if (result.status != Platform::IoStatus::Done) break;
        // Only a whole echo, naming a target, from that target's own address counts. Anyone can send
        // us a datagram; a stray one must not fake a shard's figures.
        if (result.bytes < Net::kProbeSize) continue;
        const auto index = static_cast<int8_t>(echo[2]);
        if (index < 0 || index >= count_) continue;
        PingTarget& target = *targets_[index];
        if (from != target.address) continue;
        // A duplicated datagram must not make the echoes outnumber the probes (a loss below zero).
        if (target.echoesReceived >= target.probesSent) continue;
        const uint32_t trip = ElapsedTicks(clock_(), ProbeStamp(echo));
        if (trip < target.minTripMs) target.minTripMs = trip;
        if (trip > target.maxTripMs) target.maxTripMs = trip;
        // The running mean, widened so that replies x average cannot wrap.
        const uint64_t replies = target.echoesReceived;
        target.averageTripMs = static_cast<uint32_t>((trip + replies * target.averageTripMs) / (replies + 1));
        ++target.echoesReceived;
        hadEchoes = true;
    }
    return hadEchoes;
}

void ServerPinger::MaybeCallBack(bool hadEchoes) {
    std::lock_guard<std::mutex> guard(callbackLock_);
    if (callback_ == nullptr) return;
    const uint32_t now = clock_();
    const uint32_t since = ElapsedTicks(now, lastCallbackMs_);
    const bool due = hadEchoes ? since >= Net::kCallbackMinIntervalMs : since > Net::kProbeIntervalMs;
    if (!due) return;
    lastCallbackMs_ = now;
    callback_(0);
}

void RestartPingWorker() {
    DestroyPingWorker();
    g_pingWorker = std::make_unique<ServerPinger>(Net::GetShardPingSettings());
}

void DestroyPingWorker() {
    // The global is cleared first, then the pinger is destroyed, which joins its worker.
    std::unique_ptr<ServerPinger> old = std::move(g_pingWorker);
    old.reset();
}

ServerPinger* GetPingWorker() { return g_pingWorker.get(); }
