// The Twofish keystream and the MD5 receive pad of the game link.
#include "net/stream_cipher.h"

#include <nettle/md5.h>

#include <algorithm>

// Keeps a running XOR mask for each direction of a link. The sending side encrypts one 256-byte
// block in place again and again and hands it out through a position that all calls share. The
// receiving side repeats a fixed 16-byte digest of the first such block, so the pad has to be
// taken after the cipher's Init and before a refill replaces that block.
void CStreamCipher::Init(uint32_t keyWord) {
    uint8_t key[TWOFISH128_KEY_SIZE];
    for (size_t i = 0; i < sizeof(key); i += 4) {
        key[i] = static_cast<uint8_t>(keyWord >> 24);
        key[i + 1] = static_cast<uint8_t>(keyWord >> 16);
        key[i + 2] = static_cast<uint8_t>(keyWord >> 8);
        key[i + 3] = static_cast<uint8_t>(keyWord);
    }
    twofish128_set_key(&context_, key);
    for (size_t i = 0; i < kBlockSize; ++i) block_[i] = static_cast<uint8_t>(i);
    Refill();
}

void CStreamCipher::Refill() {
    // The block is its own next plaintext: ECB over sixteen 16-byte Twofish blocks, in place.
    twofish_encrypt(&context_, kBlockSize, block_.data(), block_.data());
    position_ = 0;
}

uint8_t CStreamCipher::NextByte() {
    if (position_ >= kBlockSize) Refill();
    return block_[position_++];
}

void CStreamCipher::Xor(uint8_t* bytes, size_t n) {
    while (n > 0) {
        if (position_ >= kBlockSize) Refill();
        // A pass stops at the block's end: at position 250 with n = 10 it takes 6 bytes, then
        // refills and takes 4.
        const size_t take = std::min(n, kBlockSize - position_);
        const uint8_t* key = block_.data() + position_;
        for (size_t i = 0; i < take; ++i) bytes[i] ^= key[i];
        bytes += take;
        n -= take;
        position_ += take;
    }
}

void CStreamCipher::Reset() {
    context_ = twofish_ctx{};
    block_.fill(0);
    // A position at the block's end means "used up", the same state as a newly constructed cipher.
    position_ = kBlockSize;
}

void ReceivePad::Init(const std::array<uint8_t, CStreamCipher::kBlockSize>& firstBlock) {
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, firstBlock.size(), firstBlock.data());
    md5_digest(&md5, pad_.size(), pad_.data());
    count_ = 0;
}

void ReceivePad::Unmask(uint8_t* bytes, size_t n) {
    // The mask works as a modulo because kSize is a power of two: with a count of 14, i = 3 gives
    // index 1.
    for (size_t i = 0; i < n; ++i) bytes[i] ^= pad_[(count_ + i) & (kSize - 1)];
    count_ += static_cast<uint32_t>(n);
}

void ReceivePad::Reset() {
    pad_.fill(0);
    count_ = 0;
}
