// The speech spam limiter: a character budget that decays with time, and the queue of lines held back.
#pragma once

#include <cstdint>

// Main thread only. The clock is the time source (g_timeSource); the limit and the decay per second are
// the `SpamLimit` setting (30 by default).

/// True while the counter is below the limit.
bool IsSpeechBelowSpamLimit();
/// Adds n characters to the counter (negative n adds nothing).
void AddSpeechToSpamCounter(int32_t n);
/// The counter in characters. Serves tests: the limiter reads it itself.
uint32_t GetSpamCounter();

/// Appends a line to the queue, 8-bit or UTF-16; at most `length` units are taken, stopping at a 0.
void QueueSpeech(const char* text, int32_t length, int32_t mode, uint16_t hue);
void QueueSpeech(const char16_t* text, int32_t length, int32_t mode, uint16_t hue);
/// The 8-bit queueing of `SayNarrowTextThrottled`, with the player's speech hue.
void QueueNarrowSpeechLine(const char* text, int32_t length, int32_t mode);
/// Lines waiting. Serves tests: the notice counts the characters waiting instead.
int32_t GetQueuedSpeechCount();

/// The wait for what is queued, in whole seconds: (characters queued + counter - limit) / limit, 0 when
/// that is negative.
int32_t GetSpeechQueueSeconds();
/// Shows "[Spam detected, speech queued for N seconds]" as a system message.
void ReportSpeechQueued();

/// Each world tick: the counter falls by the elapsed milliseconds times the limit per second (not below 0),
/// then queued lines are said, oldest first, while the counter is below the limit.
void DrainSpeechQueue();
/// The same operation under the name the main loop uses.
inline void SpeechQueueTick() { DrainSpeechQueue(); }

/// Starts the decay clock at the time source's now (the client-state set-up does this).
void ResetSpamClock();
/// Empties the queue and the counter and restarts the clock.
void ClearSpeechQueue();

/// Where queued lines go when they are said: the 8-bit and the UTF-16 speech senders. Every entry must be
/// set. The notice is a system line of the windows above (`RenderBoundary`).
/// Reaching the table serves tests: they put recorders in and put the senders back.
struct SpeechQueueSeams {
    void (*sayNarrow)(const char* text, int32_t length, int32_t mode, uint16_t hue);
    void (*sayWide)(const char16_t* text, int32_t length, int32_t mode, uint16_t hue);
};
SpeechQueueSeams& GetSpeechQueueSeams();
void ResetSpeechQueueSeams();
