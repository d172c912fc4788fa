// Values both ends of a link share: login-cipher constants, version words, endpoint, map-block check table.
#pragma once

#include <cstdint>

namespace Wire {

/// The client's file version, as the build sets it; the login preamble sends these four numbers.
inline constexpr uint32_t kVersionMajor = KZ_VERSION_1;
inline constexpr uint32_t kVersionMinor = KZ_VERSION_2;
inline constexpr uint32_t kVersionRevision = KZ_VERSION_3;
inline constexpr uint32_t kVersionBuild = KZ_VERSION_4;

/// The login cipher's four 16-bit mixing constants, applied to the connection seed.
inline constexpr uint32_t kLoginMix1 = 0x5A3Cu;
inline constexpr uint32_t kLoginMix2 = 0xC7E1u;
inline constexpr uint32_t kLoginMix3 = 0x2B96u;
inline constexpr uint32_t kLoginMix4 = 0x8F4Du;

/// The two run-time version words of the login cipher, derived from the file version (shifts, squares,
/// products with fixed multipliers, ORs and XORs), so that a client of another version does not talk to a
/// server that expects this one. All arithmetic is modulo 2^32.
constexpr uint32_t DeriveVersionWord1(uint32_t major, uint32_t minor, uint32_t revision, uint32_t build) {
    const uint32_t packed = (major << 23) | (minor << 14) | (revision << 4) | (build & 0xFu);
    return packed ^ ((revision * revision) << 9) ^ (build * build * 0x0B873F61u) ^ 0x2CB46E5Du;
}
constexpr uint32_t DeriveVersionWord2(uint32_t major, uint32_t minor, uint32_t revision, uint32_t build) {
    const uint32_t packed = (build << 24) | (revision << 16) | (minor << 8) | major;
    return packed ^ ((major * major) << 13) ^ (minor * 0x9E3779B1u) ^ (revision * build * 0x85EBCA77u) ^
           0xA1F0935Bu;
}
inline constexpr uint32_t kVersionWord1 =
    DeriveVersionWord1(kVersionMajor, kVersionMinor, kVersionRevision, kVersionBuild);
inline constexpr uint32_t kVersionWord2 =
    DeriveVersionWord2(kVersionMajor, kVersionMinor, kVersionRevision, kVersionBuild);

/// The first byte of the login preamble.
inline constexpr uint8_t kLoginPreambleId = 0xEF;

/// The internal login server chosen by "-gointernal": address in host order, and port.
inline constexpr uint32_t kInternalLoginAddress = 0x7F000001u;  // 127.0.0.1
inline constexpr uint16_t kInternalLoginPort = 7775;

/// The messenger service's default page: the page window's first page and the one Back fetches first. The
/// host is numeric (the messenger fetches it without a name lookup); the messenger server knows the path.
inline constexpr const char16_t* kDefaultMessengerPage = u"http://127.0.0.1/default.htm";

/// The messenger's mail domain: the part after the at sign of every mail address the client writes (its own
/// "<account@domain>" and the senders of mails that servers ask for). A reserved name that resolves nowhere.
inline constexpr const char* kMessengerMailDomain = "messenger.invalid";

}  // namespace Wire

namespace Wire {

/// The map-block check's expected values: one 4-bit entry per map block number, two to a byte (an even
/// block number in the high half of byte n / 2, an odd one in the low half). The client compares a
/// block's MD5 digest with its entry and reports a block that differs (packet 0xC5); the server knows the
/// same table. The table covers the blocks of the largest facet (896 x 512 blocks) and is computed, not
/// stored: byte i comes from a fixed mixing of i.
inline constexpr uint32_t kMapBlockCheckBlocks = 896u * 512u;
constexpr uint8_t MapBlockCheckByte(uint32_t byteIndex) {
    uint32_t v = (byteIndex + 0x3C6EF372u) * 0x9E3779B1u;
    v ^= v >> 15;
    v *= 0x85EBCA77u;
    v ^= v >> 13;
    return static_cast<uint8_t>(v >> 24);
}
/// The expected nibble of a block number (0 beyond the table).
constexpr uint8_t MapBlockCheckEntry(uint32_t block) {
    if (block >= kMapBlockCheckBlocks) return 0;
    const uint8_t byte = MapBlockCheckByte(block / 2);
    return (block % 2 == 0) ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
}

}  // namespace Wire
