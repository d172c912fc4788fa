// CTimer and CTimerManager: the countdowns of the player's buffs, in wall-clock seconds, recomputed on the
// game frame's half-second beat.
#pragma once

#include <cstdint>
#include <map>

// A timer never ends by itself: once its length has passed it shows 0 seconds left until the repository
// removes it. The manager lives for the whole run and is not emptied at logout, so a buff timer still
// running is found again by its master id after the next login. Main thread only.

class CTimer {
public:
    /// Every field 0 except `masterId` -1; `lastUpdate` now.
    CTimer();
    /// A timer started now: `timeLeft` = length.
    CTimer(int32_t timerType, int32_t timerLength, int32_t master);
    /// Copies every field except `timeLeft`, which starts again at the length.
    CTimer(const CTimer& other);
    CTimer& operator=(const CTimer&) = default;

    /// Recomputes the time left at wall-clock second `now` as the type allows; true once the length passed.
    bool Update(int64_t now);
    /// A new length counted from now; the time left changes at the next recomputation.
    void Restart(int32_t newLength);
    double GetTimeLeft() const { return timeLeft; }
    int32_t GetMasterId() const { return masterId; }

    // ---- Fields, in their documented order ----
    int32_t length = 0;
    /// 0: recomputed on every check; 1: at most once every 5 seconds; any other: never.
    int32_t type = 0;
    int64_t startTime = 0;
    double timeLeft = 0.0;
    int32_t masterId = -1;
    int64_t lastUpdate = 0;
};

class CTimerManager {
public:
    /// Stores a copy of the timer under the next id and returns the id; ids are never reused.
    int32_t AddTimer(const CTimer& timer);
    void RemoveTimer(int32_t id);
    void RestartTimer(int32_t id, int32_t length);
    bool DoesTimerExist(int32_t masterId);
    /// The lowest id whose timer has the master id, or -1.
    int32_t FindTimerByMaster(int32_t masterId) const;
    /// The timer's time left, 0.0 for an id that does not exist.
    double GetTimeLeft(int32_t id) const;
    /// Every timer in id order recomputes at wall-clock second `now`.
    void CheckTimers(int64_t now);

    const std::map<int32_t, CTimer>& Timers() const { return timers_; }
    /// Empties the manager and starts the ids at 0 again. Serves tests.
    void ResetForTests();

private:
    std::map<int32_t, CTimer> timers_;
    int32_t nextId_ = 0;
};

/// The one timer manager of the program.
CTimerManager& GetTimerManager();

/// How often a type-1 timer recomputes, in seconds.
inline constexpr double kBuffTimerStepSeconds = 5.0;
