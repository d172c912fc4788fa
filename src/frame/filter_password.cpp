// The obscenity filter lock's password, kept and stored as a salted PBKDF2-SHA256 hash.
#include "frame/filter_password.h"

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "net/client_state.h"

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// Enough rounds to make guessing slow, few enough that a check in the options window is not felt.
constexpr unsigned kIterations = 100000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr const char* kHexDigits = "0123456789abcdef";

// Each byte gives two digits, high half first, so 58 becomes "3a". The digits are lower-case
// because `HexValue` accepts no others.
std::string ToHex(const uint8_t* bytes, size_t count) {
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += kHexDigits[bytes[i] >> 4];
        hex += kHexDigits[bytes[i] & 0x0F];
    }
    return hex;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// Lower-case hex of exactly `count` bytes into `out`; false for anything else.
bool FromHex(std::string_view hex, uint8_t* out, size_t count) {
    // The length check comes first, so the loop's indexes stay inside the text: a 16-byte salt
    // needs exactly 32 characters.
    if (hex.size() != count * 2) return false;
    for (size_t i = 0; i < count; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

struct StoredHash {
    unsigned iterations = 0;
    std::array<uint8_t, kSaltBytes> salt{};
    std::array<uint8_t, kHashBytes> hash{};
};

/// "scheme$iterations$salt$hash"; false for any other shape.
bool ParseStored(std::string_view stored, StoredHash& out) {
    // `substr` stops at the end of a short text, so the comparison is in range for any input. The
    // size check must come before the index that looks for '$'.
    if (stored.substr(0, kScheme.size()) != kScheme || stored.size() <= kScheme.size() ||
        stored[kScheme.size()] != '$') {
        return false;
    }
    std::string_view rest = stored.substr(kScheme.size() + 1);
    const size_t countEnd = rest.find('$');
    // This also catches a missing '$', since `npos` is greater than 7. At most seven digits are
    // left, so the sum below stays within 9999999 and cannot overflow.
    if (countEnd == 0 || countEnd > 7) return false;
    unsigned iterations = 0;
    for (char c : rest.substr(0, countEnd)) {
        if (c < '0' || c > '9') return false;
        iterations = iterations * 10 + static_cast<unsigned>(c - '0');
    }
    // PBKDF2 needs at least one round, so a count such as "000" is refused here, before it can
    // reach `Derive`.
    if (iterations == 0) return false;
    rest.remove_prefix(countEnd + 1);
    const size_t saltEnd = rest.find('$');
    if (saltEnd == std::string_view::npos) return false;
    if (!FromHex(rest.substr(0, saltEnd), out.salt.data(), kSaltBytes)) return false;
    // The hash takes all the remaining text, so an extra field or trailing character fails the
    // length check. By then the salt is already written: `out` is complete only when the result is
    // true.
    if (!FromHex(rest.substr(saltEnd + 1), out.hash.data(), kHashBytes)) return false;
    out.iterations = iterations;
    return true;
}

// The same password, salt and count give the same hash, which is what makes a later check
// possible. `salt` must point to `kSaltBytes` bytes.
std::array<uint8_t, kHashBytes> Derive(std::string_view password, const uint8_t* salt, unsigned iterations) {
    std::array<uint8_t, kHashBytes> hash{};
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()), iterations, kSaltBytes,
                       salt, hash.size(), hash.data());
    return hash;
}

}  // namespace

std::string HashFilterPassword(std::string_view password) {
    if (password.empty()) return {};
    std::array<uint8_t, kSaltBytes> salt{};
    std::random_device source;
    for (uint8_t& byte : salt) byte = static_cast<uint8_t>(source());
    const std::array<uint8_t, kHashBytes> hash = Derive(password, salt.data(), kIterations);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + ToHex(salt.data(), salt.size()) + "$" +
           ToHex(hash.data(), hash.size());
}

bool IsFilterPasswordHash(std::string_view stored) {
    StoredHash parsed;
    return ParseStored(stored, parsed);
}

bool FilterPasswordMatches(std::string_view stored, std::string_view typed) {
    StoredHash parsed;
    // An empty or old value has no salt to derive with, so the texts are compared directly; an
    // empty stored value matches only empty input.
    if (!ParseStored(stored, parsed)) return stored == typed;
    if (typed.empty()) return false;
    // The count comes from the stored text, not from `kIterations`, so changing that constant
    // leaves existing hashes usable.
    const std::array<uint8_t, kHashBytes> hash = Derive(typed, parsed.salt.data(), parsed.iterations);
    // This comparison takes the same time wherever the bytes differ, unlike `==` on the arrays.
    return nettle_memeql_sec(hash.data(), parsed.hash.data(), kHashBytes) != 0;
}

bool CheckFilterPassword(std::string_view typed) {
    std::string& stored = g_loginSettings.filterPassword;
    if (!FilterPasswordMatches(stored, typed)) return false;
    // An old value, kept as the password itself, is accepted this once and replaced by its hash.
    if (!stored.empty() && !IsFilterPasswordHash(stored)) {
        // `stored` is a reference, so this updates the settings in memory, and the next check
        // takes the hash path.
        stored = HashFilterPassword(typed);
        WriteConfigKey(ConfigKey::FilterPassword, stored.c_str(), false);
    }
    return true;
}

void SetFilterPassword(std::string_view password) { g_loginSettings.filterPassword = HashFilterPassword(password); }

std::string GetFilterPasswordValue() { return g_loginSettings.filterPassword; }
