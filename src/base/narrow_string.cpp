// The program's 8-bit string class.
#include "base/narrow_string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Spare bytes that a new string adds whenever Assign or Append has to allocate, so that small
// later changes fit without another allocation.
constexpr int32_t kGrowBy = 64;

// Bytes outside A to Z pass unchanged, so the result does not depend on the locale.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A string that never held text has a null buffer; this lets such a buffer be copied from or
// compared like "".
const char* OrEmpty(const char* text) { return text ? text : ""; }

int32_t TextLength(const char* text) { return text ? static_cast<int32_t>(std::strlen(text)) : 0; }

/// Equality with ASCII letters folded, as the runtime's case-blind comparison in the C locale.
bool EqualsNoCase(const char* a, const char* b) {
    // Null and "" count as equal from here on.
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (; *a && *b; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
    }
    // The loop ends at the first terminator, so the texts are equal only when both end there: "ab"
    // against "abc" compares 0 with 'c' and fails.
    return *a == *b;
}

/// "%d" of a value; 12 bytes hold any 32-bit value and its terminator.
struct IntText {
    char bytes[16];
    explicit IntText(int32_t value) { std::snprintf(bytes, sizeof bytes, "%d", static_cast<int>(value)); }
};

}  // namespace

// --- Construction and destruction ----------------------------------------------------------------

CNarrowString::CNarrowString() : buffer(nullptr), length(0), growBy(kGrowBy), capacity(0) {}

// The default constructor runs first because Assign reads capacity and growBy. A null text leaves
// the buffer null.
CNarrowString::CNarrowString(const char* text) : CNarrowString() {
    if (text) Assign(text);
}

// A zero byte gives an empty string that still owns a buffer.
CNarrowString::CNarrowString(char byte) : buffer(new char[kGrowBy]), length(byte ? 1 : 0), growBy(kGrowBy), capacity(kGrowBy) {
    buffer[0] = byte;
    buffer[1] = 0;
}

// Only the text is copied; growBy and capacity start from the defaults, not from the other
// string's values.
CNarrowString::CNarrowString(const CNarrowString& other) : CNarrowString() {
    if (other.buffer) Assign(other.buffer);
}

CNarrowString::~CNarrowString() {
    delete[] buffer;
    buffer = nullptr;
}

// --- Buffer helpers ------------------------------------------------------------------------------

bool CNarrowString::PointsIntoText(const char* text) const {
    // std::less gives a total order even for pointers into different arrays.
    return buffer && text && !std::less<const char*>()(text, buffer) && !std::less<const char*>()(buffer + length, text);
}

// Takes ownership of the new block and frees the old one, so a caller first copies whatever it
// still needs. Length and capacity are left to the caller.
void CNarrowString::TakeBuffer(char* fresh) {
    delete[] buffer;
    buffer = fresh;
}

// --- Assignment ----------------------------------------------------------------------------------

char* CNarrowString::Assign(const char* text) {
    // Null empties the text but keeps the buffer for reuse; the returned null does not mean that
    // the buffer is gone.
    if (!text) {
        Clear();
        return nullptr;
    }
    if (PointsIntoText(text)) {
        // A piece of this string's own text: copy it out before the buffer may be replaced.
        const std::string copy(text);
        // The copy lies outside the buffer, so this second call goes straight to the copying
        // below.
        return Assign(copy.c_str());
    }
    const int32_t n = TextLength(text);
    // Capacity counts the terminator. With growBy 64, "abc" in a new string needs 4 bytes and gets
    // 67, which then holds up to 66 characters.
    if (capacity < n + 1) {
        TakeBuffer(new char[n + growBy]);
        capacity = n + growBy;
    }
    std::memcpy(buffer, text, static_cast<size_t>(n) + 1);
    length = n;
    return buffer;
}

CNarrowString& CNarrowString::operator=(const char* text) {
    Assign(text);
    return *this;
}

CNarrowString& CNarrowString::operator=(const CNarrowString& other) {
    if (this != &other) Assign(other.buffer);
    return *this;
}

// The temporary holding the digits lives until the whole expression ends, so the pointer stays
// valid throughout Assign.
char* CNarrowString::AssignInt(int32_t value) { return Assign(IntText(value).bytes); }

void CNarrowString::SetChar(char byte) {
    if (capacity < 2) TakeBuffer(new char[2]);  // the recorded capacity stays as it was
    buffer[0] = byte;
    buffer[1] = 0;
    length = byte ? 1 : 0;
}

void CNarrowString::Clear() {
    if (buffer) buffer[0] = 0;
    length = 0;
}

// --- Appending -----------------------------------------------------------------------------------

char* CNarrowString::Append(const char* text) {
    const int32_t n = TextLength(text);
    // Null and empty texts change nothing, and the returned buffer may be null.
    if (n == 0) return buffer;
    // With "abc" in 67 bytes, 63 more characters just fit (63 + 3 + 1); 64 more lead to a block of
    // 64 + 3 + 64 = 131.
    if (capacity < n + length + 1) {
        // The old buffer is freed only after both parts were copied, so a text taken from it is safe.
        char* fresh = new char[n + length + growBy];
        std::memcpy(fresh, OrEmpty(buffer), static_cast<size_t>(length));
        std::memcpy(fresh + length, text, static_cast<size_t>(n));
        fresh[length + n] = 0;
        TakeBuffer(fresh);
        capacity = n + length + growBy;
    } else {
        // The count was taken before copying, so appending the string's own text works although
        // its terminator is overwritten here.
        std::memmove(buffer + length, text, static_cast<size_t>(n));
        buffer[length + n] = 0;
    }
    length = TextLength(buffer);
    return buffer;
}

CNarrowString& CNarrowString::operator+=(const char* text) {
    Append(text);
    return *this;
}

CNarrowString& CNarrowString::operator+=(const CNarrowString& other) {
    Append(other.buffer);
    return *this;
}

char* CNarrowString::AppendInt(int32_t value) { return Append(IntText(value).bytes); }

void CNarrowString::AppendChar(char byte) {
    // Growth is exact here, one byte for the character and one for the terminator, without the
    // spare room that Append adds.
    if (capacity < length + 2) {
        char* fresh = new char[length + 2];
        std::memcpy(fresh, OrEmpty(buffer), static_cast<size_t>(length));
        TakeBuffer(fresh);
        capacity = length + 2;
    }
    buffer[length] = byte;
    buffer[length + 1] = 0;
    // Measuring again keeps length true for a zero byte, which adds nothing to the text.
    length = TextLength(buffer);
}

char* CNarrowString::PrependChar(char byte) {
    int32_t size = capacity;
    if (length + 1 >= capacity) size = capacity + growBy;
    // The recorded capacity is not updated below, so it may lag behind the real size. With
    // capacity 0 and length 63, the sum gives 64, but the new text needs 65.
    size = std::max(size, length + 2);
    char* fresh = new char[size];
    fresh[0] = byte;
    std::memcpy(fresh + 1, OrEmpty(buffer), static_cast<size_t>(length));
    fresh[length + 1] = 0;
    TakeBuffer(fresh);
    length = TextLength(buffer);
    return buffer;
}

char* CNarrowString::Prepend(const char* text) {
    if (!text) return buffer;
    const int32_t n = TextLength(text);
    const int32_t step = std::max(n, growBy);
    // For length 3, capacity 67 and a 2-character text, step is 64; 64 + 3 is not below 67, so the
    // block gets 131 bytes.
    int32_t size = (step + length < capacity) ? capacity : capacity + step;
    size = std::max(size, n + length + 1);
    char* fresh = new char[size];
    // Both parts are copied before the old buffer is freed, so the text may be a piece of this
    // string.
    std::memcpy(fresh, text, static_cast<size_t>(n));
    std::memcpy(fresh + n, OrEmpty(buffer), static_cast<size_t>(length));
    fresh[n + length] = 0;
    TakeBuffer(fresh);
    length = TextLength(buffer);
    return buffer;
}

char* CNarrowString::Prepend(const CNarrowString& other) { return Prepend(OrEmpty(other.buffer)); }

// The result is one shared object per overload: the next call of the same overload overwrites it,
// so a caller that keeps the value copies it first. Chaining works because assigning the result to
// itself is skipped.
const CNarrowString& CNarrowString::operator+(const char* text) const {
    static CNarrowString result;
    const std::string right(OrEmpty(text));  // the text may be the result's own
    result = *this;
    result.Append(right.c_str());
    return result;
}

const CNarrowString& CNarrowString::operator+(char byte) const {
    static CNarrowString result;
    result = *this;
    result.AppendChar(byte);
    return result;
}

const CNarrowString& CNarrowString::operator+(const CNarrowString& other) const {
    static CNarrowString result;
    // The other string may be the shared result itself, which the next line overwrites, so its
    // text is saved first.
    const std::string right(OrEmpty(other.buffer));
    result = *this;
    result.Append(right.c_str());
    return result;
}

// --- Comparison and access -----------------------------------------------------------------------

bool CNarrowString::operator==(const char* text) const { return EqualsNoCase(buffer, text); }
bool CNarrowString::operator!=(const char* text) const { return !EqualsNoCase(buffer, text); }
bool CNarrowString::operator==(const CNarrowString& other) const { return EqualsNoCase(buffer, other.buffer); }
bool CNarrowString::operator!=(const CNarrowString& other) const { return !EqualsNoCase(buffer, other.buffer); }

// The length test also keeps a null buffer from being read.
bool CNarrowString::EqualsChar(char byte) const { return length == 1 && buffer[0] == byte; }

// Case is folded here, whereas EqualsChar wants the exact byte: for the text "A" and the byte 'a'
// both return false.
bool CNarrowString::DiffersFromChar(char byte) const {
    return !(length == 1 && FoldAscii(buffer[0]) == FoldAscii(byte));
}

char CNarrowString::At(int32_t index) const {
    // The terminator's position counts as outside, and an empty string answers 0 for every index,
    // so a null buffer is not read.
    if (index < 0 || index >= length) return 0;
    return buffer[index];
}

void CNarrowString::MakeUpper() {
    // Works in place and keeps the length; with a null buffer the length is 0 and the loop does
    // not run.
    for (int32_t i = 0; i < length; ++i) buffer[i] = UpperAscii(buffer[i]);
}

void CNarrowString::MakeLower() {
    for (int32_t i = 0; i < length; ++i) buffer[i] = FoldAscii(buffer[i]);
}
