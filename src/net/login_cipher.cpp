// The login link's shift-register cipher.
#include "net/login_cipher.h"

#include "net/wire_constants.h"

// Derives two registers from a seed and XORs data with a keystream drawn from them. Stepping
// ignores the data, so equal registers and byte order reproduce the same masks.
void LoginCipher::Init(uint32_t seed) {
    const uint32_t notSeed = ~seed;
    // K takes only the seed's low 16 bits, plain below and inverted above; L takes the high 16.
    const uint32_t kLow = (seed ^ Wire::kLoginMix1) & 0xFFFFu;
    const uint32_t kHigh = (notSeed ^ Wire::kLoginMix2) & 0xFFFFu;
    const uint32_t lHigh = ((notSeed ^ Wire::kLoginMix3) >> 16) & 0xFFFFu;
    const uint32_t lLow = ((seed >> 16) ^ Wire::kLoginMix4) & 0xFFFFu;
    k = (kHigh << 16) | kLow;
    l = (lHigh << 16) | lLow;
}

void LoginCipher::Encrypt(const uint8_t* source, uint8_t* destination, size_t n) {
    uint32_t kr = k;
    uint32_t lr = l;
    for (size_t i = 0; i < n; ++i) {
        destination[i] = static_cast<uint8_t>(source[i] ^ (kr & 0xFFu));
        // Both new values are computed from the registers as they were before this byte.
        const uint32_t t = ((lr >> 1) | (kr << 31)) ^ Wire::kVersionWord1;
        // L shifts twice per byte, and both shifts bring K's old bit 0 in at the top.
        const uint32_t newL = ((t >> 1) | (kr << 31)) ^ Wire::kVersionWord1;
        const uint32_t newK = ((kr >> 1) | (lr << 31)) ^ Wire::kVersionWord2;
        kr = newK;
        lr = newL;
    }
    // Saved so that the next call continues the stream where this one stopped.
    k = kr;
    l = lr;
}
