// The default job allocator over the runtime heap, and the process-wide pointer to the one in use.
#include "assets/jobs/job_allocator.h"

#include <atomic>
#include <cstdlib>

namespace QX::Jobs {

namespace {

class HeapJobAllocator final : public JobAllocator {
public:
    using JobAllocator::Allocate;
    using JobAllocator::Free;
    void* Allocate(size_t size, const char*, uint32_t, size_t alignment, size_t) override {
        // The heap gives 16-byte alignment; a larger request (the 128-byte queue table) is honoured here.
        if (alignment > alignof(std::max_align_t)) {
            const size_t rounded = (size + alignment - 1) / alignment * alignment;
            return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
        }
        return std::malloc(size == 0 ? 1 : size);
    }
    void* Allocate(size_t size, const char*, uint32_t) override { return std::malloc(size == 0 ? 1 : size); }
    void Free(void* pointer, size_t) override { std::free(pointer); }
};

// Program lifetime.
std::atomic<JobAllocator*> g_jobAllocator{nullptr};

}  // namespace

JobAllocator& DefaultJobAllocator() {
    static HeapJobAllocator g_heapAllocator;
    return g_heapAllocator;
}

JobAllocator& GetJobAllocator() {
    JobAllocator* allocator = g_jobAllocator.load(std::memory_order_acquire);
    return allocator != nullptr ? *allocator : DefaultJobAllocator();
}

void SetJobAllocator(JobAllocator* allocator) { g_jobAllocator.store(allocator, std::memory_order_release); }

}  // namespace QX::Jobs
