// The server's end of one client link: preamble, ciphers both ways and packet cutting.
#include "support/server_wire.h"

#include <nettle/md5.h>
#include <nettle/twofish.h>

#include <algorithm>
#include <cstdio>

#include "net/packet_table.h"
#include "net/wire_constants.h"
#include "support/huffman_encoder.h"

namespace TestSupport {

namespace {

// The login preamble is an id byte, the four seed bytes and 16 more that are kept but not
// interpreted; the game preamble is the seed alone.
constexpr size_t kLoginPreambleSize = 21;
constexpr size_t kGamePreambleSize = 4;

// Each byte is widened before its shift, since a byte of 0x80 or more shifted left by 24 as an int
// would reach the sign bit.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

}  // namespace

// Every byte adds two digits and a space, so 1B gives "1B " with the space kept; piece has room
// for these three and the ending zero.
std::string HexBytes(std::span<const uint8_t> bytes, size_t limit) {
    std::string out;
    char piece[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(piece, sizeof(piece), "%02X ", bytes[i]);
        out += piece;
    }
    if (bytes.size() > limit) out += "...";
    return out;
}

// The game link's keystream as the protocol describes it: Twofish-128 keyed with the seed's four wire bytes
// four times, the block 00 01 .. FF encrypted in ECB, then the block encrypted again each 256 bytes.
struct ServerLink::Keystream {
    twofish_ctx context{};
    uint8_t block[256] = {};
    size_t position = 0;

    explicit Keystream(uint32_t seed) {
        uint8_t key[16];
        for (int i = 0; i < 16; i += 4) {
            key[i] = static_cast<uint8_t>(seed >> 24);
            key[i + 1] = static_cast<uint8_t>(seed >> 16);
            key[i + 2] = static_cast<uint8_t>(seed >> 8);
            key[i + 3] = static_cast<uint8_t>(seed);
        }
        twofish_set_key(&context, sizeof(key), key);
        for (int i = 0; i < 256; ++i) block[i] = static_cast<uint8_t>(i);
        twofish_encrypt(&context, sizeof(block), block, block);
    }

    // The constructor has already encrypted the block once, so the first 256 bytes come from that;
    // byte 257 is the first of the block encrypted over itself.
    uint8_t Next() {
        if (position == sizeof(block)) {
            twofish_encrypt(&context, sizeof(block), block, block);
            position = 0;
        }
        return block[position++];
    }
};

ServerLink::ServerLink(Role role) : role_(role) {}
// Defaulted here, where Keystream is a complete type, because destroying the owned keystream needs
// its definition.
ServerLink::~ServerLink() = default;
ServerLink::ServerLink(ServerLink&&) noexcept = default;
ServerLink& ServerLink::operator=(ServerLink&&) noexcept = default;

// Bytes stay masked in raw_ until Have moves them on, so feeding may split packets anywhere.
void ServerLink::Feed(std::span<const uint8_t> bytes) { raw_.insert(raw_.end(), bytes.begin(), bytes.end()); }

ServerLink::Read ServerLink::Bad(std::string what) {
    error_ = std::move(what);
    return Read::Bad;
}

// Can be called again after NeedMore, and returns Done at once when already finished. A role that
// is neither server has a preamble of 0 bytes and succeeds without input.
ServerLink::Read ServerLink::ReadPreamble() {
    if (preambleRead_) return Read::Done;
    const size_t size = role_ == Role::LoginServer ? kLoginPreambleSize
                        : role_ == Role::GameServer ? kGamePreambleSize
                                                    : 0;
    if (!Have(size)) return Read::NeedMore;
    preamble_.assign(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(size));
    inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(size));
    if (role_ == Role::LoginServer) {
        if (preamble_[0] != Wire::kLoginPreambleId) return Bad("login preamble without 0xEF");
        seed_ = ReadBigEndian32(&preamble_[1]);
    } else if (role_ == Role::GameServer) {
        seed_ = ReadBigEndian32(&preamble_[0]);
    }
    preambleRead_ = true;
    // Must follow the reading of the seed, from which both ciphers are keyed.
    SetUpCiphers();
    return Read::Done;
}

// Asks for the id, then the length field, then the whole packet. NeedMore leaves what was unmasked
// in inbox_, so the next call starts again from the id without unmasking twice. A sent length
// counts the three header bytes: 00 25 means 37 bytes in all, 34 of them after the header.
ServerLink::Read ServerLink::ReadPacket(std::vector<uint8_t>& packet) {
    if (!Have(1)) return Read::NeedMore;
    const uint8_t id = inbox_[0];
    if (!IsKnownPacketId(id)) return Bad("unknown packet id " + HexBytes({&id, 1}));
    size_t length = PacketTableLengthOfId(id);
    if (IsVariableLengthId(id)) {
        if (!Have(3)) return Read::NeedMore;
        length = static_cast<size_t>(inbox_[1]) << 8 | inbox_[2];
        if (length < 3) return Bad("variable packet shorter than its header");
    } else if (length == 0) {
        return Bad("packet id " + HexBytes({&id, 1}) + "has no length");
    }
    if (!Have(length)) return Read::NeedMore;
    packet.assign(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
    inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
    return Read::Done;
}

// Makes inbox_ hold n unmasked bytes if raw_ can supply them. With 1 byte in inbox_, 10 in raw_
// and n = 3, it moves and unmasks 2, leaving 8 masked.
bool ServerLink::Have(size_t n) {
    if (inbox_.size() < n && !raw_.empty()) {
        // Unmask only what is asked for: the bytes after it may need another cipher.
        const size_t take = std::min(raw_.size(), n - inbox_.size());
        const size_t at = inbox_.size();
        inbox_.insert(inbox_.end(), raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(take));
        raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(take));
        UnmaskIncoming(inbox_.data() + at, take);
    }
    return inbox_.size() >= n;
}

// Succeeds once, on a login link whose preamble has been read. Bytes still in raw_ are then
// unmasked with the new keystream, while those already in inbox_ stay as the login cipher left
// them.
bool ServerLink::SwitchToGameLink() {
    if (role_ != Role::LoginServer || incoming_ != Incoming::LoginCipher) return false;
    // The keystream the client keyed at the connect of a link without the key handshake, from its first
    // byte; the pad from its first block, counted from 0.
    StartGameCiphers(seed_ ^ Wire::kVersionWord1 ^ Wire::kVersionWord2);
    return true;
}

// Plain until the game ciphers start. After that the packet is compressed first and masked second,
// so a reader has to unmask before it expands.
std::vector<uint8_t> ServerLink::Encode(std::span<const uint8_t> packet) {
    if (!gameOutgoing_) return {packet.begin(), packet.end()};
    std::vector<uint8_t> wire = HuffmanEncodePacket(packet, 0x5);
    MaskOutgoing(wire);
    return wire;
}

// Never compresses. Unmasked bytes leave the pad's position alone, and asking for masking has no
// effect before the game ciphers start.
std::vector<uint8_t> ServerLink::EncodeRaw(std::span<const uint8_t> bytes, bool masked) {
    std::vector<uint8_t> wire(bytes.begin(), bytes.end());
    if (masked && gameOutgoing_) MaskOutgoing(wire);
    return wire;
}

void ServerLink::SetUpCiphers() {
    if (role_ == Role::GameServer) {
        StartGameCiphers(seed_);
        return;
    }
    if (role_ != Role::LoginServer) return;
    // Login cipher: K and L from the seed and the four mixing constants.
    const uint32_t s = seed_;
    const uint32_t kLow = (s ^ Wire::kLoginMix1) & 0xFFFFu;
    const uint32_t kHigh = (~s ^ Wire::kLoginMix2) & 0xFFFFu;
    const uint32_t lHigh = ((~s ^ Wire::kLoginMix3) >> 16) & 0xFFFFu;
    const uint32_t lLow = ((s >> 16) ^ Wire::kLoginMix4) & 0xFFFFu;
    loginK_ = kHigh << 16 | kLow;
    loginL_ = lHigh << 16 | lLow;
    incoming_ = Incoming::LoginCipher;
}

// Both directions come from one key word: the pad is the MD5 digest of the first encrypted block.
// Digesting the block does not advance the keystream, so incoming bytes still begin at its byte 0.
void ServerLink::StartGameCiphers(uint32_t keyWord) {
    keystream_ = std::make_unique<Keystream>(keyWord);
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, sizeof(keystream_->block), keystream_->block);
    md5_digest(&md5, sizeof(pad_), pad_);
    padCount_ = 0;
    incoming_ = Incoming::Keystream;
    gameOutgoing_ = true;
}

// Each byte advances the cipher state, so every incoming byte must pass through exactly once and
// in order.
void ServerLink::UnmaskIncoming(uint8_t* bytes, size_t n) {
    if (incoming_ == Incoming::LoginCipher) {
        for (size_t i = 0; i < n; ++i) {
            // Both halves are copied first because each new half is computed from the old values
            // of both; the byte is masked with the low byte of K before the step.
            const uint32_t k = loginK_;
            const uint32_t l = loginL_;
            bytes[i] ^= static_cast<uint8_t>(k);
            const uint32_t t = ((l >> 1) | (k << 31)) ^ Wire::kVersionWord1;
            loginL_ = ((t >> 1) | (k << 31)) ^ Wire::kVersionWord1;
            loginK_ = ((k >> 1) | (l << 31)) ^ Wire::kVersionWord2;
        }
    } else if (incoming_ == Incoming::Keystream) {
        for (size_t i = 0; i < n; ++i) bytes[i] ^= keystream_->Next();
    }
}

void ServerLink::MaskOutgoing(std::vector<uint8_t>& bytes) {
    // The count runs on across calls: after a first message of 10 bytes the next starts at
    // pad_[10], and the 17th byte overall uses pad_[0] again.
    for (uint8_t& b : bytes) b ^= pad_[padCount_++ % 16];
}

}  // namespace TestSupport
