// The lookup3 hash functions, read byte by byte so that results do not depend on alignment or byte order.
#include "assets/archive/lookup3.h"

namespace {

constexpr uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    a -= c; a ^= Rot(c, 4);  c += b;
    b -= a; b ^= Rot(a, 6);  a += c;
    c -= b; c ^= Rot(b, 8);  b += a;
    a -= c; a ^= Rot(c, 16); c += b;
    b -= a; b ^= Rot(a, 19); a += c;
    c -= b; c ^= Rot(b, 4);  b += a;
}

inline void Final(uint32_t& a, uint32_t& b, uint32_t& c) {
    c ^= b; c -= Rot(b, 14);
    a ^= c; a -= Rot(c, 11);
    b ^= a; b -= Rot(a, 25);
    c ^= b; c -= Rot(b, 16);
    a ^= c; a -= Rot(c, 4);
    b ^= a; b -= Rot(a, 14);
    c ^= b; c -= Rot(b, 24);
}

/// Up to four bytes as a little-endian word.
inline uint32_t Word(const uint8_t* k, size_t count) {
    uint32_t w = 0;
    for (size_t i = 0; i < count; ++i) w |= static_cast<uint32_t>(k[i]) << (8 * i);
    return w;
}

/// The shared body of hashlittle and hashlittle2: a, b and c are already seeded.
void HashBytes(const uint8_t* k, size_t length, uint32_t& a, uint32_t& b, uint32_t& c) {
    while (length > 12) {
        a += Word(k, 4);
        b += Word(k + 4, 4);
        c += Word(k + 8, 4);
        Mix(a, b, c);
        length -= 12;
        k += 12;
    }
    // The last block (1 to 12 bytes) is added in place; an empty key skips the final mix.
    if (length == 0) return;
    a += Word(k, length < 4 ? length : 4);
    if (length > 4) b += Word(k + 4, length < 8 ? length - 4 : 4);
    if (length > 8) c += Word(k + 8, length - 8);
    Final(a, b, c);
}

}  // namespace

uint32_t hashlittle(const void* key, size_t length, uint32_t initval) {
    uint32_t a = 0xdeadbeefu + static_cast<uint32_t>(length) + initval;
    uint32_t b = a;
    uint32_t c = a;
    HashBytes(static_cast<const uint8_t*>(key), length, a, b, c);
    return c;
}

void hashlittle2(const void* key, size_t length, uint32_t* pc, uint32_t* pb) {
    uint32_t a = 0xdeadbeefu + static_cast<uint32_t>(length) + *pc;
    uint32_t b = a;
    uint32_t c = a + *pb;
    HashBytes(static_cast<const uint8_t*>(key), length, a, b, c);
    *pc = c;
    *pb = b;
}

uint32_t hashword(const uint32_t* k, size_t length, uint32_t initval) {
    uint32_t a = 0xdeadbeefu + (static_cast<uint32_t>(length) << 2) + initval;
    uint32_t b = a;
    uint32_t c = a;
    while (length > 3) {
        a += k[0];
        b += k[1];
        c += k[2];
        Mix(a, b, c);
        length -= 3;
        k += 3;
    }
    if (length == 0) return c;
    a += k[0];
    if (length > 1) b += k[1];
    if (length > 2) c += k[2];
    Final(a, b, c);
    return c;
}
