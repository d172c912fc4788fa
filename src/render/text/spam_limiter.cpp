// The speech spam limiter and its queue of held-back lines.
#include "render/text/spam_limiter.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

#include "base/time_source.h"
#include "net/client_state.h"
#include "render/render_boundary.h"
#include "render/text/narrow_speech.h"
#include "render/text/unicode_speech.h"

namespace {

constexpr uint16_t kNoticeHue = 0;
constexpr uint16_t kNoticeFont = 3;

/// A line held back: 8-bit or UTF-16 text, with the mode and hue it was said in.
struct QueuedLine {
    bool wide = false;
    std::string narrow;
    std::u16string units;
    int32_t mode = 0;
    uint16_t hue = 0;

    int32_t Length() const { return static_cast<int32_t>(wide ? units.size() : narrow.size()); }
};

uint32_t g_counter = 0;
uint32_t g_lastDecay = 0;
std::deque<QueuedLine> g_queue;

void DefaultSayNarrow(const char* text, int32_t length, int32_t mode, uint16_t) {
    SayNarrowText(text, length, mode);
}
void DefaultSayWide(const char16_t* text, int32_t length, int32_t mode, uint16_t) {
    SendSpeechLineW(text, length, mode);
}
// Program lifetime: the speech senders, unless a test stood its own in.
constexpr SpeechQueueSeams kSenders = {DefaultSayNarrow, DefaultSayWide};
SpeechQueueSeams g_seams = kSenders;

/// The configured limit, which is also the decay per second; at least 1 so that it can be divided by.
uint32_t Limit() { return static_cast<uint32_t>(std::max(g_loginSettings.spamLimit, 1)); }

template <typename Unit>
size_t BoundedLength(const Unit* text, int32_t length) {
    size_t n = 0;
    while (static_cast<int64_t>(n) < length && text[n] != 0)
        ++n;
    return n;
}

}  // namespace

bool IsSpeechBelowSpamLimit() { return g_counter < Limit(); }

void AddSpeechToSpamCounter(int32_t n) {
    if (n > 0) g_counter += static_cast<uint32_t>(n);
}

uint32_t GetSpamCounter() { return g_counter; }

void QueueSpeech(const char* text, int32_t length, int32_t mode, uint16_t hue) {
    if (text == nullptr) return;
    QueuedLine line;
    line.narrow.assign(text, BoundedLength(text, length));
    line.mode = mode;
    line.hue = hue;
    g_queue.push_back(std::move(line));
}

void QueueSpeech(const char16_t* text, int32_t length, int32_t mode, uint16_t hue) {
    if (text == nullptr) return;
    QueuedLine line;
    line.wide = true;
    line.units.assign(text, BoundedLength(text, length));
    line.mode = mode;
    line.hue = hue;
    g_queue.push_back(std::move(line));
}

void QueueNarrowSpeechLine(const char* text, int32_t length, int32_t mode) {
    QueueSpeech(text, length, mode, g_playerSpeech.speechHue);
}

int32_t GetQueuedSpeechCount() { return static_cast<int32_t>(g_queue.size()); }

int32_t GetSpeechQueueSeconds() {
    int64_t waiting = 0;
    for (const QueuedLine& line : g_queue)
        waiting += line.Length();
    const int64_t over = waiting + g_counter - Limit();
    return over > 0 ? static_cast<int32_t>(over / Limit()) : 0;
}

void ReportSpeechQueued() {
    char text[96];
    std::snprintf(text, sizeof text, "[Spam detected, speech queued for %d seconds]",
                  GetSpeechQueueSeconds());
    GetRenderBoundary().showSystemMessage(kNoticeHue, kNoticeFont, text);
}

void DrainSpeechQueue() {
    // 1. The counter falls with the time since the last decay (64-bit: the gap may be long).
    const uint32_t now = g_timeSource();
    const uint64_t decay = static_cast<uint64_t>(ElapsedTicks(now, g_lastDecay)) * Limit() / 1000u;
    g_lastDecay = now;
    g_counter = decay >= g_counter ? 0 : g_counter - static_cast<uint32_t>(decay);
    // 2. Held-back lines go out, oldest first, while the budget allows.
    while (!g_queue.empty() && IsSpeechBelowSpamLimit()) {
        const QueuedLine line = std::move(g_queue.front());
        g_queue.pop_front();
        if (line.wide) {
            g_seams.sayWide(line.units.c_str(), line.Length(), line.mode, line.hue);
        } else {
            g_seams.sayNarrow(line.narrow.c_str(), line.Length(), line.mode, line.hue);
        }
        AddSpeechToSpamCounter(line.Length());
    }
}

void ResetSpamClock() { g_lastDecay = g_timeSource(); }

void ClearSpeechQueue() {
    g_queue.clear();
    g_counter = 0;
    ResetSpamClock();
}

SpeechQueueSeams& GetSpeechQueueSeams() { return g_seams; }
void ResetSpeechQueueSeams() { g_seams = kSenders; }
