// The login link's cipher: two 32-bit shift registers that mask every byte the client sends.
#pragma once

#include <cstddef>
#include <cstdint>

/// Registers K and L, set from the connection seed and stepped once per byte for the life of the link.
/// The low byte of K masks each byte; the mixing constants and version words come from net/wire_constants.h.
struct LoginCipher {
    uint32_t k = 0;
    uint32_t l = 0;

    /// Sets K and L from the seed (the client's IPv4 address in host order on a login link).
    void Init(uint32_t seed);
    /// Masks n bytes from source into destination (which may be the same memory), stepping the registers.
    void Encrypt(const uint8_t* source, uint8_t* destination, size_t n);
    void Reset() { k = l = 0; }
};
