// CTimer and CTimerManager: the countdown arithmetic and the id-ordered store.
#include "game_windows/timer_manager.h"

#include "base/log.h"
#include "platform/clock.h"

// Keeps countdowns in whole wall-clock seconds and stores them by ascending id. AddTimer stores a
// copy with its full length left, and CheckTimers then has each timer work out its time left from
// its start time, not by counting down, so irregular calls add no error. GetTimeLeft returns the
// value of the latest recomputation. Expired timers stay stored until RemoveTimer is called.
CTimer::CTimer() : lastUpdate(Platform::UnixTime()) { LogPrint("CTimer::CTimer - Default contstructor\n"); }

CTimer::CTimer(int32_t timerType, int32_t timerLength, int32_t master)
    : length(timerLength), type(timerType), timeLeft(timerLength), masterId(master) {
    startTime = Platform::UnixTime();
    lastUpdate = startTime;
    LogPrint("CTimer::CTimer - 1 arg constructor timer length  = %d\n", length);
    LogPrint("CTimer::CTimer - 1 arg constructor timer type  = %d\n", type);
    LogPrint("CTimer::CTimer - 1 arg constructor timer left  = %f\n", timeLeft);
}

CTimer::CTimer(const CTimer& other)
    : length(other.length),
      type(other.type),
      startTime(other.startTime),
      timeLeft(other.length),
      masterId(other.masterId),
      lastUpdate(other.lastUpdate) {
    LogPrint("CTimer::CTimer - Copy constructor timer left  = %f\n", timeLeft);
}

bool CTimer::Update(int64_t now) {
    const double sinceLast = static_cast<double>(now - lastUpdate);
    const double elapsed = static_cast<double>(now - startTime);
    if (type == 1) {
        // A skipped call leaves lastUpdate alone, so frequent checks cannot keep pushing the
        // five-second step away.
        if (sinceLast < kBuffTimerStepSeconds) return false;
    } else if (type != 0) {
        return false;
    }
    lastUpdate = now;
    // With a length of 10, second 10 gives 0.0 left but still returns false; true comes from
    // second 11 on.
    if (elapsed > length) {
        timeLeft = 0.0;
        return true;
    }
    timeLeft = length - static_cast<double>(static_cast<int64_t>(elapsed));
    if (timeLeft < 0.0) timeLeft = 0.0;
    return false;
}

// Leaves lastUpdate as it was: a type-1 timer restarted 3 seconds after its last recomputation
// shows the old value for about 2 more seconds.
void CTimer::Restart(int32_t newLength) {
    length = newLength;
    startTime = Platform::UnixTime();
}

int32_t CTimerManager::AddTimer(const CTimer& timer) {
    const int32_t id = nextId_++;
    LogPrint("CTimerManager::AddTimer - receiving timer with timeleft  = %f\n", timer.timeLeft);
    // The copy constructor sets the time left back to the full length, whatever the passed timer
    // had left, but keeps its start time.
    const CTimer& stored = timers_.insert_or_assign(id, CTimer(timer)).first->second;
    LogPrint("CTimerManager::AddTimer - timeleft  = %f for id %d\n", stored.timeLeft, id);
    return id;
}

void CTimerManager::RemoveTimer(int32_t id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    LogPrint("CTimerManager::RemoveTimer - for timer id  %d\n", id);
    timers_.erase(found);
}

void CTimerManager::RestartTimer(int32_t id, int32_t length) {
    const auto found = timers_.find(id);
    if (found != timers_.end()) found->second.Restart(length);
}

bool CTimerManager::DoesTimerExist(int32_t masterId) {
    const bool exists = FindTimerByMaster(masterId) != -1;
    LogPrint("CTimerManager::DoesTimerExist = %d for master id %ld\n", exists ? 1 : 0, static_cast<long>(masterId));
    return exists;
}

int32_t CTimerManager::FindTimerByMaster(int32_t masterId) const {
    // The map runs in ascending id order, so with several timers of one master the oldest is
    // found.
    for (const auto& [id, timer] : timers_)
        if (timer.masterId == masterId) return id;
    return -1;
}

double CTimerManager::GetTimeLeft(int32_t id) const {
    // A result of 0.0 can mean an expired timer as well as an unknown id.
    const auto found = timers_.find(id);
    return found != timers_.end() ? found->second.timeLeft : 0.0;
}

void CTimerManager::CheckTimers(int64_t now) {
    for (auto& [id, timer] : timers_) {
        LogPrint("CTimerManager::CheckTimers - checking timerid  = %d\n", id);
        LogPrint("CTimerManager::CheckTimers - new timer with timeleft  = %f\n", timer.timeLeft);
        // The result is not used: an expired timer stays in the map, so erasing never disturbs
        // this loop.
        timer.Update(now);
    }
}

void CTimerManager::ResetForTests() {
    timers_.clear();
    nextId_ = 0;
}

CTimerManager& GetTimerManager() {
    // Created on the first call and shared by every later one.
    static CTimerManager manager;
    return manager;
}
