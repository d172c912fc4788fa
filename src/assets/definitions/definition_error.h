// The failure mark that every definition reader shares, and the one reporter that empties it.
#pragma once

#include <string>

/// The error text of one definition read. Its owner marks it (`Begin`) before reading; every failure
/// report empties it, so that an empty text afterwards means "failed". A failure never stops a reader:
/// it goes on with the next field, and the owner tests the text once at the end. The text keeps no
/// message; only its emptiness tells.
class ErrorText {
public:
    /// Marks the text non-empty (its first byte 1).
    void Begin() { firstByte_ = 1; }
    /// Empties the text (its first byte 0), as a report does.
    void Clear() { firstByte_ = 0; }
    bool IsEmpty() const { return firstByte_ == 0; }

private:
    char firstByte_ = 0;
};

/// Reports a failure of the asset system: empties the error text (when one is given) and keeps no
/// message. The client shows and logs nothing; a test's observer, when one is set, receives the
/// formatted message. Any thread.
void ReportDefinitionError(ErrorText* errorText, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Receives every report's formatted message (null: none). Serves tests: the client keeps no report.
/// The observer runs on the reporting thread.
using DefinitionReportObserver = void (*)(const std::string& message);
void SetDefinitionReportObserver(DefinitionReportObserver observer);
