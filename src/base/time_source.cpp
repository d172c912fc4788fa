// The time source.
#include "base/time_source.h"

#include "platform/clock.h"

TimeSourceFn g_timeSource = &Platform::TickMs;
