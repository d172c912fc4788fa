// A bound on one kind of log line. A server that repeats a refused request with ever-new ids (a window that
// is already open, a cap that is reached) would otherwise write a line per packet; each refusal site holds a
// limit, which lets a few lines of its kind through each second and counts the rest. The first line of the
// kind in a later second, or the log's close, is preceded by one line that says how many were left unwritten.
#pragma once

#include <cstdint>

class LogLineLimit {
public:
    /// Lines of one kind written in one second at most.
    static constexpr uint32_t kLinesPerSecond = 5;

    /// `kind` names the lines in the count line ("text query refusals"); it must outlive the limit.
    explicit LogLineLimit(const char* kind);
    ~LogLineLimit();
    LogLineLimit(const LogLineLimit&) = delete;
    LogLineLimit& operator=(const LogLineLimit&) = delete;

    /// True when the caller writes its line now; false when the line is only counted. A new second first
    /// writes the count of the lines held back in the earlier ones.
    bool Allow();

    /// Writes the count of the lines held back so far, if any, and starts afresh.
    void Flush();

private:
    const char* kind_;
    bool started_ = false;
    uint32_t secondStart_ = 0;
    uint32_t writtenThisSecond_ = 0;
    unsigned long unwritten_ = 0;
    LogLineLimit* next_ = nullptr;

    friend void FlushLogLineLimits();
};

/// Writes the counts of every limit that holds lines back and starts every limit afresh; the log's close
/// calls it, and the test programs between tests.
void FlushLogLineLimits();
