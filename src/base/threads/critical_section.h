// The critical-section wrapper: a re-entrant in-process lock and its scoped holder.
#pragma once

#include <mutex>

/// A re-entrant lock for threads of this process. Destroying it first enters and leaves it once, so a
/// destroyer waits for a thread that still holds it.
class CCriticalSection {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    ~CCriticalSection();

    void Enter() { lock.lock(); }
    /// Enters when no other thread holds it; never waits.
    bool TryEnter() { return lock.try_lock(); }
    void Leave() { lock.unlock(); }

private:
    std::recursive_mutex lock;
};

/// Enters a critical section for the life of the holder.
class ScopedCriticalSection {
public:
    explicit ScopedCriticalSection(CCriticalSection& section) : section(section) { section.Enter(); }
    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;
    ~ScopedCriticalSection() { section.Leave(); }

private:
    CCriticalSection& section;
};
