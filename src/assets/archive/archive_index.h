// The open-addressed hash index of a package archive: 64-bit name key to entry index.
#pragma once

#include <cstdint>
#include <vector>

/// Slots of three 32-bit words (key word 1, key word 2, entry index), probed linearly from
/// (key word 1 AND mask). A slot whose two key words are 0 is empty, so the key 0:0 is never stored.
class ArchiveIndex {
public:
    /// Sizes the table for `entryCount` keys: the smallest power of two, from 32 up, that is not below
    /// entryCount + (2 * entryCount) / 10.
    explicit ArchiveIndex(uint32_t entryCount);

    /// Stores the key with its value. False for the key 0:0, for a key already held, or when the table
    /// is full; the table is unchanged then.
    bool Insert(uint32_t key1, uint32_t key2, int32_t value);
    /// The value stored under the key, or -1.
    int32_t Find(uint32_t key1, uint32_t key2) const;
    /// The number of keys held.
    uint32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }

    /// The capacity that `ArchiveIndex(entryCount)` takes.
    static uint32_t CapacityFor(uint32_t entryCount);

private:
    struct Slot {
        uint32_t key1 = 0;
        uint32_t key2 = 0;
        int32_t value = 0;
    };
    std::vector<Slot> slots_;
    uint32_t capacity_ = 0;
    uint32_t mask_ = 0;
    uint32_t count_ = 0;
};
