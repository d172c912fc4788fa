// Bucket lists: chains of fixed-capacity nodes for the records a job carries (prerequisites, dependents,
// tokens), so that adding one rarely allocates and running a job never does.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "assets/jobs/job_allocator.h"

namespace QX::Jobs {

/// A list of `T` in nodes of `kPerNode`. The first node lives in the list itself; further nodes come from
/// the job allocator ("QX::Jobs::Detail::BucketListNode"). Adding appends to the first node that is not
/// full; clearing frees every node but the first. Not thread-safe: its owner guards it.
template <typename T, uint32_t kPerNode>
class BucketList {
public:
    BucketList() = default;
    BucketList(const BucketList&) = delete;
    BucketList& operator=(const BucketList&) = delete;
    ~BucketList() { FreeChain(); }

    void Add(const T& value) {
        Node* node = &first_;
        while (node->count == kPerNode) {
            if (node->next == nullptr) {
                void* memory = GetJobAllocator().Allocate(sizeof(Node), "QX::Jobs::Detail::BucketListNode", 0);
                node->next = new (memory) Node();
            }
            node = node->next;
        }
        node->entries[node->count++] = value;
    }

    /// Calls `visit(entry)` for every entry in order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (const Node* node = &first_; node != nullptr; node = node->next) {
            for (uint32_t i = 0; i < node->count; ++i) visit(node->entries[i]);
        }
    }

    bool Empty() const { return first_.count == 0; }
    uint32_t Size() const {
        uint32_t total = 0;
        for (const Node* node = &first_; node != nullptr; node = node->next) total += node->count;
        return total;
    }
    /// The nodes in the chain, the first included.
    uint32_t NodeCount() const {
        uint32_t nodes = 0;
        for (const Node* node = &first_; node != nullptr; node = node->next) ++nodes;
        return nodes;
    }

    void Clear() {
        FreeChain();
        first_.count = 0;
    }

private:
    struct Node {
        T entries[kPerNode] = {};
        Node* next = nullptr;
        uint32_t count = 0;
    };

    void FreeChain() {
        Node* node = first_.next;
        first_.next = nullptr;
        while (node != nullptr) {
            Node* next = node->next;
            node->~Node();
            GetJobAllocator().Free(node, sizeof(Node));
            node = next;
        }
    }

    Node first_;
};

}  // namespace QX::Jobs
