// The critical-section wrapper.
#include "base/threads/critical_section.h"

CCriticalSection::~CCriticalSection() {
    // A thread may still be inside; wait for it to leave before the lock goes away.
    lock.lock();
    lock.unlock();
}
