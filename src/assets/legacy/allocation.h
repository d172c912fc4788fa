// Allocation and liveness: the allocation calls of windows and world objects and the registry of live
// objects.
#pragma once

#include <cstddef>
#include <cstdint>

/// The marker that a live object carries from construction to destruction.
inline constexpr uint32_t kLiveObjectMarker = 0xFEEDBEEF;
/// The fill pattern of released memory; as a pointer value it counts as no object, like null.
inline constexpr uintptr_t kFreedPointerValue = 0xDDDDDDDD;

/// Base of every object that others test for liveness (world draw items, gumps). Its constructor sets
/// the marker and enters the object's address into the process-wide registry of live objects; its
/// destructor clears the marker and takes the address out again. `IsValidObject` looks an address up in
/// the registry before it reads the marker, so a pointer to a destroyed object is answered without
/// touching its memory.
///
/// The base is polymorphic so that it is the first thing in a derived object: a pointer to any class of
/// a single-inheritance chain built on it has the address that the registry holds, and the marker is the
/// word after the virtual table pointer. A copy is a new live object with its own marker; assignment
/// leaves the target's marker and registration alone.
///
/// Construction, destruction and lookups may happen on any thread; the registry is locked.
class LiveObject {
public:
    LiveObject() noexcept;
    LiveObject(const LiveObject& other) noexcept;
    LiveObject& operator=(const LiveObject&) noexcept { return *this; }
    virtual ~LiveObject();

    /// kLiveObjectMarker while alive; 0 after destruction. Code may clear it to mark the object as no
    /// longer to be used while it still exists.
    uint32_t validMarker = kLiveObjectMarker;
};

/// True when `pointer` is neither null nor kFreedPointerValue, the registry holds it as a live object and
/// that object's marker equals kLiveObjectMarker. Pass the object pointer itself (converted to `const
/// void*`, which reads nothing); the marker is read only after the registry has answered. The file and
/// line are not used.
bool IsValidObject(const void* pointer, const char* file = nullptr, int line = 0);

// The client never calls these two: gump surfaces keep their pixels in a std::vector, which takes them
// from the same general heap.
/// A new block of `size` bytes from the general heap, or null. The tag is not used.
void* DebugAlloc(size_t size, const char* tag = nullptr);
/// Releases a block of `DebugAlloc`; null and kFreedPointerValue are passed over. The tag is not used.
void DebugFree(void* pointer, const char* tag = nullptr);

/// Start-up: sets the allocation tracking's ready flag. Its exit-time partner clears the flag and the
/// allocation count.
void InitAllocationTracking();
void ShutdownAllocationTracking();
/// The allocation tracking's ready flag and allocation count. Serves tests: nothing in the client reads them.
bool IsAllocationTrackingReady();
uint32_t GetAllocationCount();

/// The count of objects now in the registry of live objects. Serves tests: it lets a test see that every
/// object it made has gone.
size_t GetLiveObjectCount();
