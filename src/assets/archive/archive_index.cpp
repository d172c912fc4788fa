// The open-addressed name-key index of a package archive.
#include "assets/archive/archive_index.h"

// Keys hash to a slot by the low bits of their first word and step on, wrapping, until a match or
// an empty slot. Sizing leaves spare slots so that probes end early: 28 entries want 28 + 5 = 33,
// which gives 64.
uint32_t ArchiveIndex::CapacityFor(uint32_t entryCount) {
    const uint64_t wanted = static_cast<uint64_t>(entryCount) + (2 * static_cast<uint64_t>(entryCount)) / 10;
    uint64_t capacity = 32;
    while (capacity < wanted && capacity < (uint64_t{1} << 31)) capacity <<= 1;
    return static_cast<uint32_t>(capacity);
}

// `mask_` reads `capacity_`, so the members must stay declared in that order.
ArchiveIndex::ArchiveIndex(uint32_t entryCount)
    : slots_(CapacityFor(entryCount)), capacity_(CapacityFor(entryCount)), mask_(capacity_ - 1) {}

bool ArchiveIndex::Insert(uint32_t key1, uint32_t key2, int32_t value) {
    if (key1 == 0 && key2 == 0) return false;
    uint32_t at = key1 & mask_;
    for (uint32_t probes = 0; probes < capacity_; ++probes, at = (at + 1) & mask_) {
        Slot& slot = slots_[at];
        if (slot.key1 == 0 && slot.key2 == 0) {
            slot = {key1, key2, value};
            ++count_;
            return true;
        }
        if (slot.key1 == key1 && slot.key2 == key2) return false;
    }
    return false;
}

int32_t ArchiveIndex::Find(uint32_t key1, uint32_t key2) const {
    if (key1 == 0 && key2 == 0) return -1;
    uint32_t at = key1 & mask_;
    for (uint32_t probes = 0; probes < capacity_; ++probes, at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.key1 == key1 && slot.key2 == key2) return slot.value;
        // An empty slot proves the key absent only because keys are never removed.
        if (slot.key1 == 0 && slot.key2 == 0) return -1;
    }
    return -1;
}
