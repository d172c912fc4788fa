// UTF-8 / UTF-16 conversion, narrow and wide copies, number texts and case changes.
#include "base/threads/text_convert.h"

#include <cstdlib>
#include <string>

#include "base/wide_string.h"

namespace {

// Converts text between UTF-8 and UTF-16, and between numbers and digits, in buffers the caller
// owns. The public converters share one encoder and one decoder, which run either to measure (no
// output buffer) or to write whole characters up to a limit. The callers keep room for the
// terminator by passing a smaller limit and add it themselves. Ill-formed input becomes a
// replacement character instead of stopping the conversion. Number and case functions use
// templates shared by narrow and wide text.
constexpr char32_t kReplacement = 0xFFFD;

int32_t ClampToInt32(int64_t value) { return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(value); }

/// Reads one code point from UTF-16 at `at`; a lone surrogate reads as U+FFFD.
char32_t NextCodePoint(const char16_t*& at) {
    char32_t unit = *at++;
    // Looking at the next unit stays inside the text: after a high surrogate it is at worst the
    // terminator, which is no low surrogate and is left for the caller's loop.
    if (unit >= 0xD800 && unit <= 0xDBFF && *at >= 0xDC00 && *at <= 0xDFFF) {
        char32_t low = *at++;
        // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) return kReplacement;
    return unit;
}

int EncodeUtf8(char32_t point, char* out) {
    if (point < 0x80) {
        out[0] = static_cast<char>(point);
        return 1;
    }
    if (point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (point >> 6));
        out[1] = static_cast<char>(0x80 | (point & 0x3F));
        return 2;
    }
    if (point < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then 6, then 6.
        out[0] = static_cast<char>(0xE0 | (point >> 12));
        out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (point & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (point >> 18));
    out[1] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (point & 0x3F));
    return 4;
}

/// Encodes a terminated UTF-16 text. With `out`, writes whole characters while they fit in `limit`
/// bytes; returns the bytes written (without `out`: the bytes the whole text needs).
int64_t EncodeInto(const char16_t* text, char* out, int64_t limit) {
    int64_t written = 0;
    for (const char16_t* at = text; *at != 0;) {
        char bytes[4];
        int n = EncodeUtf8(NextCodePoint(at), bytes);
        if (out != nullptr) {
            // Stops before a character that would not fit, so the output never ends in a partial
            // sequence.
            if (written + n > limit) break;
            for (int i = 0; i < n; ++i)
                out[written + i] = bytes[i];
        }
        written += n;
    }
    return written;
}

/// Reads one code point of UTF-8 from at most `available` bytes. An ill-formed sequence reads as
/// U+FFFD and consumes its longest well-formed beginning (at least one byte).
char32_t NextUtf8(const unsigned char* at, int64_t available, int& consumed) {
    unsigned char lead = at[0];
    // Set before any check, so that even a rejected lead byte moves the caller forward and its
    // loop ends.
    consumed = 1;
    if (lead < 0x80) return lead;
    int extra;
    char32_t point;
    unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
    // C0 and C1 are left out because they could only start overlong forms; stray continuation
    // bytes and leads above F4 also fall through to the replacement.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        point = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        point = lead & 0x07;
        // A smaller second byte would encode a point below 0x10000, which belongs in three bytes.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        if (i >= available) return kReplacement;
        unsigned char next = at[i];
        // The offending byte is not consumed and is read next as a lead: E2 82 41 gives U+FFFD for
        // the first two bytes, then 'A'.
        if (next < low || next > high) return kReplacement;
        // Only the first continuation byte has a narrowed range; later ones take the full 80 to
        // BF.
        low = 0x80;
        high = 0xBF;
        point = (point << 6) | (next & 0x3F);
        consumed = i + 1;
    }
    return point;
}

/// Decodes UTF-8: `byteCount` bytes, or up to the terminator when it is negative. With `out`, writes
/// whole characters while they fit in `limit` units; returns the units written (without `out`: the
/// units the whole text needs).
int64_t DecodeInto(const char* text, int64_t byteCount, char16_t* out, int64_t limit) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    bool terminated = byteCount < 0;
    int64_t left = byteCount;
    int64_t written = 0;
    while (terminated ? *at != 0 : left > 0) {
        int consumed = 0;
        // In terminated text 4 bytes may be claimed without overrunning, since the terminator is
        // no continuation byte and ends the sequence before anything past it is read.
        char32_t point = NextUtf8(at, terminated ? 4 : left, consumed);
        at += consumed;
        left -= consumed;
        int n = point >= 0x10000 ? 2 : 1;
        if (out != nullptr) {
            if (written + n > limit) break;
            if (n == 2) {
                // The pair holds the upper and lower ten bits of the point less 0x10000: 0x1F600
                // becomes 0xD83D 0xDE00.
                out[written] = static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
                out[written + 1] = static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
            } else {
                out[written] = static_cast<char16_t>(point);
            }
        }
        written += n;
    }
    return written;
}

template <class Unit>
bool NumberToText(uint32_t magnitude, bool negative, Unit* buffer, int32_t size, int32_t radix) {
    if (buffer == nullptr || size < 1) return false;
    // Emptied first, so a bad radix or a buffer that is too small leaves an empty text, not a
    // partial number.
    buffer[0] = 0;
    if (radix < 2 || radix > 36) return false;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // The longest case is 32 binary digits, which leaves room for a sign.
    char reversed[40];
    int count = 0;
    // The body runs at least once, so zero gives "0"; digits come out lowest first and are
    // reversed below.
    do {
        reversed[count++] = kDigits[magnitude % static_cast<uint32_t>(radix)];
        magnitude /= static_cast<uint32_t>(radix);
    } while (magnitude != 0);
    if (negative) reversed[count++] = '-';
    // One unit is kept for the terminator: -12 in radix 10 has a count of 3 and needs a size of 4.
    if (count > size - 1) return false;
    for (int i = 0; i < count; ++i)
        buffer[i] = static_cast<Unit>(reversed[count - 1 - i]);
    buffer[count] = 0;
    return true;
}

template <class Unit>
bool SignedToText(int32_t value, Unit* buffer, int32_t size, int32_t radix) {
    // Only radix 10 shows a sign; elsewhere the 32-bit pattern is written, so -1 in radix 16 is
    // "ffffffff".
    if (radix == 10 && value < 0) {
        // Widened before negating, because the magnitude of -2147483648 does not fit in 32 signed
        // bits.
        return NumberToText(static_cast<uint32_t>(-static_cast<int64_t>(value)), true, buffer, size, radix);
    }
    return NumberToText(static_cast<uint32_t>(value), false, buffer, size, radix);
}

/// The leading ASCII part of a UTF-16 text, for the runtime's number parsers.
std::string AsciiPrefix(const char16_t* text) {
    std::string narrow;
    if (text == nullptr) return narrow;
    for (; *text != 0 && *text < 0x80; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

template <class Unit>
bool ChangeCase(Unit* text, int32_t size, bool upper) {
    if (text == nullptr || size < 1) return false;
    int32_t length = 0;
    while (length < size && text[length] != 0)
        ++length;
    // No terminator within the size: refused before any character is changed.
    if (length == size) return false;
    for (int32_t i = 0; i < length; ++i) {
        Unit unit = text[i];
        // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters stay intact.
        if (upper && unit >= 'a' && unit <= 'z') text[i] = static_cast<Unit>(unit - 'a' + 'A');
        if (!upper && unit >= 'A' && unit <= 'Z') text[i] = static_cast<Unit>(unit - 'A' + 'a');
    }
    return true;
}

}  // namespace

int32_t Utf16ToUtf8(int32_t capacity, char* buffer, const char16_t* text) {
    if (text == nullptr) text = u"";
    // The measured length leaves out the terminator; a buffer for the whole text needs one more.
    if (buffer == nullptr) return ClampToInt32(EncodeInto(text, nullptr, 0));
    if (capacity < 1) return 0;
    int64_t written = EncodeInto(text, buffer, capacity - 1);
    buffer[written] = 0;
    return static_cast<int32_t>(written);
}

int32_t Utf8ToUtf16(int32_t capacity, char16_t* buffer, const char* text) {
    if (text == nullptr) text = "";
    if (buffer == nullptr) return ClampToInt32(DecodeInto(text, -1, nullptr, 0));
    if (capacity < 1) return 0;
    int64_t written = DecodeInto(text, -1, buffer, capacity - 1);
    buffer[written] = 0;
    return static_cast<int32_t>(written);
}

int32_t Utf8ToUtf16N(int32_t capacity, char16_t* buffer, const char* text, int32_t byteCount) {
    if (text == nullptr || byteCount <= 0) return 0;
    int64_t needed = DecodeInto(text, byteCount, nullptr, 0);
    if (buffer == nullptr) return ClampToInt32(needed);
    if (capacity < 1) return 0;
    // An exact fit fills the buffer and gets no terminator, so callers must use the returned
    // length. Four ASCII bytes with capacity 4 write four units; with capacity 3 they are cut to
    // two units and a terminator.
    if (needed <= capacity) return static_cast<int32_t>(DecodeInto(text, byteCount, buffer, capacity));
    int64_t written = DecodeInto(text, byteCount, buffer, capacity - 1);
    buffer[written] = 0;
    return static_cast<int32_t>(written);
}

char16_t* NarrowToWideCopy(char16_t* destination, const char* source, int32_t capacity) {
    if (destination == nullptr || capacity < 1) return nullptr;
    WideStrNFromBytes(destination, source != nullptr ? source : "", capacity - 1);
    // Points at the terminator, so a further copy can continue from there.
    return destination + WideStrLen(destination);
}

char* WideToNarrowCopy(char* destination, const char16_t* source, int32_t capacity) {
    if (destination == nullptr || capacity < 1) return nullptr;
    int32_t i = 0;
    if (source != nullptr) {
        // Keeps the low byte only, without conversion: U+0141 becomes 0x41, 'A'.
        for (; i < capacity - 1 && source[i] != 0; ++i)
            destination[i] = static_cast<char>(source[i] & 0xFF);
    }
    destination[i] = '\0';
    return destination + i;
}

bool IntToText(int32_t value, char* buffer, int32_t size, int32_t radix) {
    return SignedToText(value, buffer, size, radix);
}

bool UIntToText(uint32_t value, char* buffer, int32_t size, int32_t radix) {
    return NumberToText(value, false, buffer, size, radix);
}

bool IntToWideText(int32_t value, char16_t* buffer, int32_t size, int32_t radix) {
    return SignedToText(value, buffer, size, radix);
}

bool UIntToWideText(uint32_t value, char16_t* buffer, int32_t size, int32_t radix) {
    return NumberToText(value, false, buffer, size, radix);
}

int64_t TextToInt64(const char* text) { return text != nullptr ? std::strtoll(text, nullptr, 10) : 0; }

int32_t WideTextToInt32(const char16_t* text) {
    // Parsed in 64 bits so that values outside 32 bits clamp instead of wrapping: "3000000000"
    // gives 2147483647.
    int64_t value = WideTextToInt64(text);
    if (value > 0x7FFFFFFF) return 0x7FFFFFFF;
    // Written as a subtraction because the literal 0x80000000 would be unsigned.
    if (value < -0x7FFFFFFF - 1) return -0x7FFFFFFF - 1;
    return static_cast<int32_t>(value);
}

// Text without a leading number, null included, gives 0; strtoll limits values beyond 64 bits to
// the nearest end of the range.
int64_t WideTextToInt64(const char16_t* text) { return std::strtoll(AsciiPrefix(text).c_str(), nullptr, 10); }

// strtod takes its decimal point from the current C locale.
double WideTextToDouble(const char16_t* text) { return std::strtod(AsciiPrefix(text).c_str(), nullptr); }

bool LowerText(char* text, int32_t size) { return ChangeCase(text, size, false); }

bool UpperText(char* text, int32_t size) { return ChangeCase(text, size, true); }

bool LowerWideText(char16_t* text, int32_t size) { return ChangeCase(text, size, false); }

bool UpperWideText(char16_t* text, int32_t size) { return ChangeCase(text, size, true); }
