// The time source.
#include "frame/time_source.h"

#include "platform/clock.h"

TimeSourceFn g_timeSource = &Platform::TickMs;
