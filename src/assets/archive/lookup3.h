// The lookup3 hash functions by Bob Jenkins (public domain): 32-bit and paired 32-bit hashes of bytes.
#pragma once

#include <cstddef>
#include <cstdint>

/// Hashes `length` bytes into one 32-bit value, starting from `initval`. The bytes are read one by one,
/// so the result is the published little-endian result on every machine and for any alignment.
uint32_t hashlittle(const void* key, size_t length, uint32_t initval);

/// Hashes `length` bytes into two 32-bit values. On entry *pc and *pb are the two initial values; on
/// return *pc holds the primary result and *pb the secondary one. With both initial values 0 the
/// primary result equals `hashlittle(key, length, 0)`.
void hashlittle2(const void* key, size_t length, uint32_t* pc, uint32_t* pb);

/// Hashes an array of 32-bit words into one 32-bit value, starting from `initval`. The client never calls
/// it: the module keeps the published word hash beside the byte hashes that the client uses.
uint32_t hashword(const uint32_t* key, size_t length, uint32_t initval);

/// The module's 32-bit content hash: `hashlittle` under the name the rest of the client uses.
inline uint32_t HashLookup3(const void* key, size_t length, uint32_t initval) {
    return hashlittle(key, length, initval);
}
