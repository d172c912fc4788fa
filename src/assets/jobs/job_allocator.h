// The job system's allocator: where back-end tables, bucket-list nodes and jobs take their memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QX::Jobs {

/// An allocator the job system calls through one process-wide pointer. Names label what a block is for;
/// the default allocator ignores them and the alignment beyond what the heap gives (16 bytes).
class JobAllocator {
public:
    virtual ~JobAllocator() = default;
    virtual void* Allocate(size_t size, const char* name, uint32_t flags, size_t alignment, size_t alignmentOffset) = 0;
    virtual void* Allocate(size_t size, const char* name, uint32_t flags) = 0;
    virtual void Free(void* pointer, size_t size) = 0;
    /// Forwarding overloads: a block without a name.
    void* Allocate(size_t size) { return Allocate(size, "", 0); }
    void Free(void* pointer) { Free(pointer, 0); }
};

/// The allocator in use (the default one until something else is set).
JobAllocator& GetJobAllocator();
/// Points the process-wide pointer at `allocator` (null: the default allocator). Call it only while
/// nothing the old allocator gave out is still alive.
void SetJobAllocator(JobAllocator* allocator);
/// The default allocator: the runtime heap for both allocate operations.
JobAllocator& DefaultJobAllocator();

}  // namespace QX::Jobs
