// Free-list pools of world objects: blocks that are never given back, objects handed out in address order.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "assets/legacy/allocation.h"

/// The counters of a pool.
struct ObjectPoolStats {
    uint32_t totalMade = 0;  ///< objects constructed in all blocks
    uint32_t live = 0;       ///< objects handed out and not given back
    uint32_t blocks = 0;
};

/// A pool of `T` in blocks of `kPerBlock` objects. A block is one allocation holding a count word and the
/// objects, all constructed at once with `T`'s default constructor, which links nothing. The first object
/// of a new block is handed out; the others go on the free list from the last to the second, so that they
/// come out in address order. Free objects are chained through one of their own links (`Link::Get`,
/// `Link::Set`), as the object lists would chain them, and carry a cleared liveness marker, so that
/// `IsValidObject` says no for them while they wait. Objects stay registered as live objects and are never
/// destroyed: the blocks live as long as the program. Main thread only.
template <typename T, uint32_t kPerBlock, typename Link>
class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Pops the free list's head (growing the pool first when it is empty), marks it live and counts it.
    T* Take() {
        T* object = free_;
        if (object == nullptr) {
            object = Grow();
        } else {
            free_ = Link::Get(*object);
            Link::Set(*object, nullptr);
        }
        object->validMarker = kLiveObjectMarker;
        ++stats_.live;
        return object;
    }

    /// Pushes an object on the free list's head, clearing its marker.
    void Give(T* object) {
        object->validMarker = 0;
        Link::Set(*object, free_);
        free_ = object;
        --stats_.live;
    }

    const ObjectPoolStats& Stats() const { return stats_; }
    /// True while a block is being constructed.
    bool IsGrowing() const { return growing_; }

private:
    struct Block {
        uint32_t count = kPerBlock;
        alignas(T) unsigned char storage[sizeof(T) * kPerBlock];
    };

    T* Grow() {
        auto block = std::make_unique<Block>();
        T* objects = reinterpret_cast<T*>(block->storage);
        growing_ = true;
        for (uint32_t i = 0; i < kPerBlock; ++i)
            new (&objects[i]) T();
        growing_ = false;
        for (uint32_t i = kPerBlock - 1; i >= 1; --i) {
            objects[i].validMarker = 0;
            Link::Set(objects[i], free_);
            free_ = &objects[i];
        }
        stats_.totalMade += kPerBlock;
        ++stats_.blocks;
        blocks_.push_back(std::move(block));
        return &objects[0];
    }

    T* free_ = nullptr;
    ObjectPoolStats stats_;
    bool growing_ = false;
    // Never shrinks: pooled objects are handed out again, never given back to the heap.
    std::vector<std::unique_ptr<Block>> blocks_;
};
