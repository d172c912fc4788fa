// The game link's ciphers: the Twofish keystream that masks sent bytes and the MD5 pad that unmasks received ones.
#pragma once

#include <nettle/twofish.h>

#include <array>
#include <cstddef>
#include <cstdint>

/// A keystream of Twofish-128 in ECB mode over a 256-byte block: the block 00 01 .. FF is encrypted
/// once at `Init`, and each time its 256 bytes are used up the block is encrypted again in place.
/// The position carries over between calls, so every byte sent uses exactly one keystream byte.
class CStreamCipher {
public:
    static constexpr size_t kBlockSize = 256;

    /// Keys Twofish with the key word's four bytes, most significant first (wire order), repeated
    /// four times, and fills the first keystream block. The position goes back to 0.
    void Init(uint32_t keyWord);
    // Serves tests: the cipher applies the keystream through its own loop.
    /// The next keystream byte, refilling the block when all 256 are used.
    uint8_t NextByte();
    /// XORs n bytes in place with the next n keystream bytes.
    void Xor(uint8_t* bytes, size_t n);
    /// Forgets the key material and the position (a closed connection).
    void Reset();

    /// The current keystream block and the position in it (0..256).
    const std::array<uint8_t, kBlockSize>& Block() const { return block_; }
    size_t Position() const { return position_; }

private:
    void Refill();

    twofish_ctx context_{};
    std::array<uint8_t, kBlockSize> block_{};
    size_t position_ = kBlockSize;
};

/// The 16-byte pad that unmasks what a game link receives: the MD5 digest of the first keystream
/// block. Received byte k (counted from the connect) is XORed with pad[k mod 16].
class ReceivePad {
public:
    static constexpr size_t kSize = 16;

    /// Takes the pad from the keystream's first block and sets the count of unmasked bytes to 0.
    void Init(const std::array<uint8_t, CStreamCipher::kBlockSize>& firstBlock);
    /// Unmasks n received bytes in place and counts them.
    void Unmask(uint8_t* bytes, size_t n);
    void Reset();

    const std::array<uint8_t, kSize>& Pad() const { return pad_; }
    /// Received bytes unmasked since the connect (modulo 2^32, which keeps the pad index right).
    uint32_t Count() const { return count_; }

private:
    std::array<uint8_t, kSize> pad_{};
    uint32_t count_ = 0;
};
