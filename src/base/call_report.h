// Calls that a test watches: a boundary slot's default reports its call here when no owner has claimed it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Some defaults of the boundary tables (a system line, an object's overhead text) have nothing of their own
// to show while the windows above them are not wired, as in the tests of a lower floor alone; they report
// the call here instead, so that such a test can see that it was made and with which values. Nothing is
// reported while no observer is set, so the client pays one null test per call. Main thread only.

/// One reported call: its name, its number arguments in order and its text argument.
struct CallReport {
    std::string name;
    std::vector<int64_t> args;
    std::string text;
};

using CallReportObserver = void (*)(const CallReport& call);
/// Serves tests: installs the observer (null: none).
void SetCallReportObserver(CallReportObserver observer);
/// Reports a call to the observer, when there is one.
void ReportCall(const char* name, std::initializer_list<int64_t> args = {}, std::string_view text = {});
