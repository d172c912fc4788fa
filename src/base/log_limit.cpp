// The bounded kinds of log lines: one lock guards every limit and the list of them, which the log's close
// walks to write what each still holds back.
#include "base/log_limit.h"

#include <mutex>
#include <utility>
#include <vector>

#include "base/log.h"
#include "platform/clock.h"

namespace {

std::mutex& LimitLock() {
    static std::mutex lock;
    return lock;
}
LogLineLimit* g_limits = nullptr;

void WriteUnwritten(const char* kind, unsigned long count) {
    LogWarning("%s: %lu more %s left unwritten", kind, count, count == 1 ? "line was" : "lines were");
}

}  // namespace

LogLineLimit::LogLineLimit(const char* kind) : kind_(kind) {
    const std::lock_guard<std::mutex> hold(LimitLock());
    next_ = g_limits;
    g_limits = this;
}

LogLineLimit::~LogLineLimit() {
    const std::lock_guard<std::mutex> hold(LimitLock());
    for (LogLineLimit** link = &g_limits; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

bool LogLineLimit::Allow() {
    unsigned long heldBack = 0;
    bool allowed = false;
    {
        const std::lock_guard<std::mutex> hold(LimitLock());
        const uint32_t now = Platform::TickMs();
        if (!started_ || now - secondStart_ >= 1000) {
            started_ = true;
            secondStart_ = now;
            writtenThisSecond_ = 0;
            heldBack = unwritten_;
            unwritten_ = 0;
        }
        if (writtenThisSecond_ < kLinesPerSecond) {
            ++writtenThisSecond_;
            allowed = true;
        } else {
            ++unwritten_;
        }
    }
    // Written outside the limits' lock: the log takes its own.
    if (heldBack > 0) WriteUnwritten(kind_, heldBack);
    return allowed;
}

void LogLineLimit::Flush() {
    unsigned long heldBack = 0;
    {
        const std::lock_guard<std::mutex> hold(LimitLock());
        heldBack = unwritten_;
        unwritten_ = 0;
        started_ = false;
    }
    if (heldBack > 0) WriteUnwritten(kind_, heldBack);
}

void FlushLogLineLimits() {
    // Each count is taken under the lock and written after it.
    std::vector<std::pair<const char*, unsigned long>> held;
    {
        const std::lock_guard<std::mutex> hold(LimitLock());
        for (LogLineLimit* limit = g_limits; limit != nullptr; limit = limit->next_) {
            if (limit->unwritten_ > 0) held.emplace_back(limit->kind_, limit->unwritten_);
            limit->unwritten_ = 0;
            limit->started_ = false;
        }
    }
    for (const auto& [kind, count] : held) WriteUnwritten(kind, count);
}
