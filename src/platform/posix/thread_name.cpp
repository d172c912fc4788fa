// Thread names through pthread_setname_np.
#include "platform/thread_name.h"

#include <cstring>
#include <pthread.h>

namespace Platform {

NativeThread CurrentNativeThread() { return pthread_self(); }

bool SetThreadName(NativeThread thread, const char* name) {
    if (name == nullptr) return false;
    char cut[kMaxSystemThreadName + 1];
    // strncpy leaves no terminator when the name fills the whole length, so the next line writes
    // one; a longer name is shortened, not refused.
    std::strncpy(cut, name, kMaxSystemThreadName);
    cut[kMaxSystemThreadName] = '\0';
    return pthread_setname_np(thread, cut) == 0;
}

}  // namespace Platform
