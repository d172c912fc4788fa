// The frame pacer, the paced wait and the cyclic list of numbers.
#include "render/frame_pacer.h"

#include <algorithm>

#include "base/threads/current_thread.h"
#include "base/time_source.h"

namespace {

int32_t Now() { return static_cast<int32_t>(g_timeSource()); }

// Sums of clock values wrap as the clock does, rather than overflow.
int32_t Wrapped(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

void CFramePacer::SetRate(int32_t rate) {
    framesPerSecond = rate;
    // At least 1 ms, so that the late frames can always be counted.
    frameTime = std::max(1000 / std::max(rate, 1), 1);
}

void CFramePacer::MarkFrameStart() { frameStart = Now(); }

void CFramePacer::MarkFrameEnd() { frameEnd = Now(); }

void CFramePacer::SettleBalance() {
    const uint32_t left = static_cast<uint32_t>(frameStart) + static_cast<uint32_t>(frameTime) -
                          static_cast<uint32_t>(frameEnd);
    balance = Wrapped(static_cast<uint32_t>(balance) + left);
}

int32_t CFramePacer::TakeLateFrames() {
    const int32_t frames = balance / frameTime;  // truncates toward zero
    balance -= frames * frameTime;
    return -frames;
}

int32_t CFramePacer::TakeSleepTime() {
    const int32_t time = balance;
    balance = 0;
    return time;
}

int32_t SubtractInts(int32_t a, int32_t b) { return Wrapped(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

int32_t WaitForPacedFrame(CFramePacer& pacer, const PacedWait& wait) {
    if (pacer.IsBehind()) return 1 + pacer.TakeLateFrames();
    // The budget is measured from the frame's start, which the caller marks after this wait: time the wait
    // (or the messages between its slices) runs over is not charged to the next frame.
    const int32_t sleepTime = pacer.TakeSleepTime();
    int32_t slept = 0;
    while (slept < sleepTime) {
        const int32_t slice = std::min(sleepTime - slept, kPacedSleepSliceMs);
        if (wait.sleep) {
            wait.sleep(slice);
        } else {
            const uint32_t milliseconds = static_cast<uint32_t>(slice);
            ThreadSleep(&milliseconds);
        }
        slept += slice;
        if (wait.stopped && wait.stopped()) return 0;
        if (wait.pumpMessages) wait.pumpMessages();
        if (wait.stopped && wait.stopped()) return 0;
    }
    return 1;
}

void CIntCycle::Push(int32_t value) {
    if (count >= kCapacity) return;
    items[count++] = value;
}

int32_t CIntCycle::Current() const { return count > 0 && position < count ? items[position] : 0; }

int32_t CIntCycle::Next() {
    if (count <= 0) return 0;
    if (++position >= count) position = 0;
    return items[position];
}
