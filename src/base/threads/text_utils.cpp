// Bounded copies and text comparisons.
#include "base/threads/text_utils.h"

#include <cstring>

#include "base/wide_string.h"

namespace {

// Copies and compares bounded texts, with two shared routines doing the work for the thin public
// functions below. Copies and appends go through CopyBounded, which measures the source, cuts it
// to the room there is and terminates it. The 8-bit comparisons go through CompareBounded, while
// the wide ones are handed to the wide string helpers. No state is kept between calls.
template <class Unit>
int32_t BoundedLength(const Unit* text, int32_t limit) {
    int32_t length = 0;
    // The limit is tested before the unit is read, so a text without a terminator is never read
    // past `limit` units.
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}

/// Copies at most `n` units of the text into the buffer, cut to size - 1.
template <class Unit>
int32_t CopyBounded(Unit* buffer, int32_t size, const Unit* text, int32_t n) {
    if (buffer == nullptr || size < 1) return -1;
    // Measured only up to n, so the part n leaves out does not count as cut. With size 4 and
    // "hello", n = 2 copies "he" and returns 2, while n = 9 copies "hel" and returns -1.
    int32_t wanted = text != nullptr && n > 0 ? BoundedLength(text, n) : 0;
    int32_t copied = wanted < size - 1 ? wanted : size - 1;
    // memmove: a caller may copy a text onto itself or a part of it.
    if (copied > 0) std::memmove(buffer, text, static_cast<size_t>(copied) * sizeof(Unit));
    buffer[copied] = 0;
    return wanted > copied ? -1 : copied;
}

constexpr int32_t kWhole = 0x7FFFFFFF;

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

/// Compares at most n characters by unsigned values, optionally folding A-Z: -1, 0 or 1.
int CompareBounded(const char* a, const char* b, int32_t n, bool fold) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (int32_t i = 0; i < n; ++i) {
        // Both sides go through unsigned char so that bytes from 0x80 up sort after ASCII even
        // where plain char is signed.
        unsigned char ca = static_cast<unsigned char>(fold ? FoldAscii(a[i]) : a[i]);
        unsigned char cb = static_cast<unsigned char>(fold ? FoldAscii(b[i]) : b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        // The characters are equal here, so a zero means both texts ended together; going on would
        // read past their terminators.
        if (ca == 0) return 0;
    }
    return 0;
}

bool StartsWith(const char* text, const char* prefix, bool fold) {
    int32_t length = static_cast<int32_t>(std::strlen(OrEmpty(prefix)));
    // A text shorter than the prefix fails by itself: "ab" against "abc" compares 0 with 'c' at
    // index 2.
    return length > 0 && CompareBounded(text, prefix, length, fold) == 0;
}

}  // namespace

int32_t CopyString(char* buffer, int32_t size, const char* text) {
    return CopyBounded(buffer, size, text, kWhole);
}

int32_t CopyStringN(int32_t size, char* buffer, const char* text, int32_t n) {
    return CopyBounded(buffer, size, text, n);
}

int32_t CopyWideString(char16_t* buffer, int32_t size, const char16_t* text) {
    return CopyBounded(buffer, size, text, kWhole);
}

int32_t CopyWideStringN(int32_t size, char16_t* buffer, const char16_t* text, int32_t n) {
    return CopyBounded(buffer, size, text, n);
}

int32_t AppendWideString(char16_t* buffer, int32_t size, const char16_t* text) {
    if (buffer == nullptr || size < 1) return -1;
    int32_t existing = BoundedLength(buffer, size);
    // With no terminator inside the buffer there is no room to append, so the last unit is given
    // up for one.
    if (existing == size) {
        buffer[size - 1] = 0;
        return -1;
    }
    // The copy starts on the old terminator. With size 8, "abc" plus "defgh" has 5 units of room,
    // keeps "defg" and returns -1.
    int32_t added = CopyBounded(buffer + existing, size - existing, text, kWhole);
    return added < 0 ? -1 : existing + added;
}

int CompareText(const char* a, const char* b) { return CompareBounded(a, b, kWhole, false); }

bool TextEquals(const char* a, const char* b) { return CompareBounded(a, b, kWhole, false) == 0; }

bool TextEqualsNoCase(const char* a, const char* b) { return CompareBounded(a, b, kWhole, true) == 0; }

bool TextStartsWith(const char* text, const char* prefix) { return StartsWith(text, prefix, false); }

bool TextStartsWithNoCase(const char* text, const char* prefix) { return StartsWith(text, prefix, true); }

bool TextEqualsN(const char* a, const char* b, int32_t n) {
    return n > 0 && CompareBounded(a, b, n, false) == 0;
}

bool TextEqualsNNoCase(const char* a, const char* b, int32_t n) {
    return n > 0 && CompareBounded(a, b, n, true) == 0;
}

bool WideEquals(const char16_t* a, const char16_t* b) { return WideStrCmp(a, b) == 0; }

bool WideEqualsNoCase(const char16_t* a, const char16_t* b) { return WideStrICmp(a, b) == 0; }

bool WideStartsWithNoCase(const char16_t* text, const char16_t* prefix) {
    return WideStrNICmp(text, prefix, WideStrLen(prefix)) == 0;
}

bool WideEqualsNNoCase(const char16_t* a, const char16_t* b, int32_t n) { return WideStrNICmp(a, b, n) == 0; }
