// Calls into placeholders of work not built yet, reported to whoever watches (tests).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A placeholder in a subsystem's pending file has an empty body; where a test must see that the call was
// made (with which values), the placeholder reports it here. Nothing is reported while no observer is set,
// so the client pays one null test per call. Main thread only.

/// One reported call: the placeholder's name, its number arguments in order and its text argument.
struct PendingCall {
    std::string name;
    std::vector<int64_t> args;
    std::string text;
};

using PendingCallObserver = void (*)(const PendingCall& call);
/// Installs the observer (null: none).
void SetPendingCallObserver(PendingCallObserver observer);
/// Reports a call to the observer, when there is one.
void ReportPendingCall(const char* name, std::initializer_list<int64_t> args = {},
                       std::string_view text = {});
