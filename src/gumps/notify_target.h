// NotifyTarget: the one-operation interface through which the creation widgets report to their owners.
#pragma once

#include <cstdint>

// A receiver of small notifications: a slider tells its group which slider moved, the group and the
// pick widgets tell their window a code of the window's choosing. The receiver defines what the argument
// means. A notification may destroy the widget that sent it, so a sender touches nothing of itself after
// the call unless it checks its own liveness first. Main thread only.
class NotifyTarget {
public:
    virtual ~NotifyTarget() = default;
    /// Does nothing unless the receiver gives it a meaning.
    virtual void Notify(int32_t /*argument*/) {}
};
