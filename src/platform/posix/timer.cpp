// The periodic timer over a standard thread and a condition variable with the monotonic clock.
#include "platform/timer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/thread_name.h"

namespace Platform {

namespace {
// Ids of every timer of the process, so that a callback can tell one schedule from another.
std::atomic<uint32_t> g_nextTimerId{1};
}  // namespace

struct Timer::State {
    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool stopping = false;
    std::atomic<uint32_t> id{0};
};

Timer::Timer() : state_(std::make_shared<State>()) {}

Timer::~Timer() { Kill(); }

uint32_t Timer::Start(uint32_t intervalMs, Callback callback, void* user) {
    if (intervalMs == 0 || callback == nullptr || IsRunning()) return 0;
    uint32_t id = g_nextTimerId.fetch_add(1);
    if (id == 0) id = g_nextTimerId.fetch_add(1);
    State& state = *state_;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.stopping = false;
    }
    state.id.store(id);
    try {
        state.thread = std::thread([shared = state_, intervalMs, callback, user, id] {
            State& state = *shared;
            SetThreadName(CurrentNativeThread(), "kz timer");
            const auto interval = std::chrono::milliseconds(intervalMs);
            auto next = std::chrono::steady_clock::now() + interval;
            std::unique_lock<std::mutex> guard(state.lock);
            for (;;) {
                if (state.wake.wait_until(guard, next, [&state] { return state.stopping; })) break;
                guard.unlock();
                callback(id, user);
                guard.lock();
                // A schedule that fell behind by more than one interval drops the missed calls.
                next += interval;
                const auto now = std::chrono::steady_clock::now();
                if (next + interval < now) next = now + interval;
            }
        });
    } catch (const std::system_error&) {
        state.id.store(0);
        return 0;
    }
    return id;
}

void Timer::Kill() {
    State& state = *state_;
    if (!state.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.stopping = true;
    }
    state.wake.notify_all();
    if (state.thread.get_id() == std::this_thread::get_id()) {
        // Called from the callback: the loop ends after it returns; the thread cannot wait for itself. It keeps
        // its own state, and a later Start gets a fresh one.
        state.thread.detach();
        state.id.store(0);
        state_ = std::make_shared<State>();
        return;
    }
    state.thread.join();
    state.id.store(0);
}

bool Timer::IsRunning() const { return state_->id.load() != 0; }

uint32_t Timer::Id() const { return state_->id.load(); }

}  // namespace Platform
