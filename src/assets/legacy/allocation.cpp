// Allocation and liveness: the allocation calls of windows and world objects and the registry of live
// objects.
#include "assets/legacy/allocation.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace {

// Program lifetime. The registry is created on first use and never destroyed, so objects with static
// storage may still register or unregister while the program ends.
struct LiveRegistry {
    std::mutex lock;
    std::unordered_set<const void*> addresses;
};

LiveRegistry& Registry() {
    static LiveRegistry* registry = new LiveRegistry();
    return *registry;
}

void Register(const void* address) {
    LiveRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.addresses.insert(address);
}

void Unregister(const void* address) {
    LiveRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.addresses.erase(address);
}

bool g_allocationTrackingReady = false;
uint32_t g_allocationCount = 0;

bool IsNoObject(const void* pointer) {
    return pointer == nullptr || reinterpret_cast<uintptr_t>(pointer) == kFreedPointerValue;
}

}  // namespace

LiveObject::LiveObject() noexcept { Register(this); }

LiveObject::LiveObject(const LiveObject&) noexcept { Register(this); }

LiveObject::~LiveObject() {
    validMarker = 0;
    Unregister(this);
}

bool IsValidObject(const void* pointer, const char* /*file*/, int /*line*/) {
    if (IsNoObject(pointer)) return false;
    LiveRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (registry.addresses.find(pointer) == registry.addresses.end()) return false;
    // Only a registered address is read: it is the live object itself.
    return static_cast<const LiveObject*>(pointer)->validMarker == kLiveObjectMarker;
}

size_t GetLiveObjectCount() {
    LiveRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.addresses.size();
}

void* DebugAlloc(size_t size, const char* /*tag*/) { return std::malloc(size); }

void DebugFree(void* pointer, const char* /*tag*/) {
    if (IsNoObject(pointer)) return;
    std::free(pointer);
}

void InitAllocationTracking() { g_allocationTrackingReady = true; }

void ShutdownAllocationTracking() {
    g_allocationTrackingReady = false;
    g_allocationCount = 0;
}

bool IsAllocationTrackingReady() { return g_allocationTrackingReady; }

uint32_t GetAllocationCount() { return g_allocationCount; }
