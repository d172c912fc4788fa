// The frame pacer that keeps a loop of its own (the credits roll) at a fixed frame rate, and the roll's
// cyclic list of music numbers.
#pragma once

#include <cstdint>
#include <functional>

/// Measures each frame against the frame budget. A frame that ends early leaves a positive balance that
/// the next step sleeps away; one that runs late leaves a negative balance that the next step makes up by
/// advancing several frames at once, so the content keeps its speed. Times are the millisecond time
/// source (`g_timeSource`), taken modulo 2^32. Main thread only.
class CFramePacer {
public:
    CFramePacer() = default;

    /// Stores the rate and sets the frame time to 1000 / rate milliseconds (a rate below 1 counts as 1; the
    /// frame time is at least 1). The client never calls it: the credits roll keeps 30 frames a second.
    void SetRate(int32_t framesPerSecond);
    void MarkFrameStart();
    void MarkFrameEnd();
    /// What is left of the frame's budget is added to the balance: frame start + frame time - frame end.
    void SettleBalance();
    bool IsBehind() const { return balance < 0; }
    /// The whole frame times lost, -(balance / frame time); the remainder stays in the balance.
    int32_t TakeLateFrames();
    /// The balance, which becomes 0.
    int32_t TakeSleepTime();
    /// Back to the constructed state: 30 frames a second, 33 ms, the rest 0. The client never calls it: each
    /// roll starts with a pacer of its own.
    void Reset() { *this = CFramePacer(); }

    int32_t framesPerSecond = 30;
    int32_t frameTime = 33;
    int32_t frameStart = 0;
    int32_t frameEnd = 0;
    int32_t balance = 0;
};

/// a - b (modulo 2^32). The client never calls it: the pacer's arithmetic is written out where it is used.
int32_t SubtractInts(int32_t a, int32_t b);

/// What a paced loop does while it waits for its next frame. `sleep` defaults to a thread sleep; the others
/// may be empty.
struct PacedWait {
    std::function<void(int32_t milliseconds)> sleep;
    std::function<void()> pumpMessages;  // the window's messages, handled between slices of the wait
    std::function<bool()> stopped;       // the loop was told to end
};

/// The longest single sleep of a paced wait, so that the window stays answered.
inline constexpr int32_t kPacedSleepSliceMs = 20;

/// Step 1 of a paced loop. Behind: no sleep, and 1 + `TakeLateFrames` frames to advance. Otherwise sleeps
/// `TakeSleepTime` in slices of at most 20 ms with the messages pumped after each, and gives 1, or 0 when
/// the loop was told to end meanwhile; time the wait took beyond its length is not owed by the balance. The
/// caller then marks the frame's start, advances and draws, marks its end and settles the balance.
int32_t WaitForPacedFrame(CFramePacer& pacer, const PacedWait& wait);

/// A cyclic list of at most 32 numbers with a current position.
class CIntCycle {
public:
    static constexpr int32_t kCapacity = 32;

    void Clear() { count = position = 0; }
    /// Appends the value; a full cycle keeps its first 32 and drops the value.
    void Push(int32_t value);
    /// The item at the position; 0 for an empty cycle.
    int32_t Current() const;
    /// Moves to the next item, wrapping to the first after the last, and returns it; 0 for an empty cycle.
    int32_t Next();
    /// Does nothing; the roll calls it before it reads the current item.
    void Touch() {}

    int32_t count = 0;
    int32_t position = 0;
    int32_t items[kCapacity] = {};
};
