// The system's answer to the worker threads' priority requests, given by a test: each request is granted
// or refused as the test says, and the step last asked for is kept. Lets a test see the refused road
// without a privilege to lose or gain.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "base/thread_priority.h"

namespace TestSupport {

/// Answers in place of the system while it lives; one at a time.
class PriorityAnswer {
public:
    static constexpr int kNoneAsked = -99;

    explicit PriorityAnswer(bool granted) {
        granted_ = granted;
        asked_ = kNoneAsked;
        ThreadPriorityTesting::SetPrioritySetter(Answer);
    }
    ~PriorityAnswer() { ThreadPriorityTesting::SetPrioritySetter(nullptr); }
    PriorityAnswer(const PriorityAnswer&) = delete;
    PriorityAnswer& operator=(const PriorityAnswer&) = delete;

    /// The step the last request asked for; kNoneAsked before any.
    int LastAsked() const { return asked_.load(); }

private:
    static bool Answer(int step) {
        asked_ = step;
        return granted_.load();
    }

    static inline std::atomic<bool> granted_{false};
    static inline std::atomic<int> asked_{kNoneAsked};
};

/// How many lines of the text say that the named worker thread runs at the default priority.
inline size_t CountRefusalLines(const std::string& text, const std::string& thread) {
    const std::string line = "the " + thread + " thread runs at the default priority";
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

}  // namespace TestSupport
