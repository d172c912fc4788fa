// Quit requests over sigaction: the handler only counts, the main thread takes the count.
#include "platform/quit_request.h"

#include <signal.h>

#include <atomic>

namespace Platform {

namespace {

// Requests made and requests taken: a request is pending while they differ. Lock-free counters, so that
// the handler touches nothing else.
std::atomic<uint32_t> g_requested{0};
std::atomic<uint32_t> g_taken{0};
std::atomic<bool> g_installed{false};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

void OnQuitSignal(int /*signalNumber*/) { g_requested.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

void InstallQuitSignals() {
    if (g_installed.exchange(true)) return;
    struct sigaction action{};
    action.sa_handler = OnQuitSignal;
    // A read or a wait that the signal interrupts goes on; the request is seen at the next look.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool IsQuitPending() {
    return g_requested.load(std::memory_order_relaxed) != g_taken.load(std::memory_order_relaxed);
}

bool TakeQuitRequest() {
    const uint32_t requested = g_requested.load(std::memory_order_relaxed);
    return g_taken.exchange(requested, std::memory_order_relaxed) != requested;
}

}  // namespace Platform
