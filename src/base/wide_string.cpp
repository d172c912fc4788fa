// The program's UTF-16 string class and the wide primitives on zero-terminated UTF-16 texts.
#include "base/wide_string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Must stay at least 1: Assign and Append allocate text units + growBy, and that extra unit is
// where the terminator goes. With 0, CopyUnits would write the zero one unit past the buffer.
constexpr int32_t kGrowBy = 1;

/// The one zero unit that At hands out for every index past the end, in every string.
const char16_t g_sharedZeroUnit = 0;

// Moves only "A" to "Z" to lower case; accented and other non-ASCII letters stay as they are, so
// "É" and "é" remain different in the folded comparisons.
char16_t FoldAscii(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Lets loops and copies treat a missing buffer as a text of length 0. The result may be a literal,
// so it is only for reading.
const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

/// Copies n units (the ranges may overlap) and terminates the target.
void CopyUnits(char16_t* target, const char16_t* source, int32_t n) {
    // memmove rather than memcpy, because AssignN may shift a tail of the buffer down onto its own
    // start.
    if (n > 0) std::memmove(target, source, static_cast<size_t>(n) * sizeof(char16_t));
    // Written even when n is 0, so the target needs room for n + 1 units and n must not be
    // negative.
    target[n] = 0;
}

// The set's own terminator ends the search, so a 0 unit is never found in a set; a null set holds
// nothing.
bool InSet(char16_t unit, const char16_t* set) {
    if (!set) return false;
    for (; *set; ++set) {
        if (*set == unit) return true;
    }
    return false;
}

/// A number in printf form, widened byte by byte. 400 units hold any int and "%f" of any double
/// (the largest is 316 characters).
struct NumberText {
    char16_t units[400];

    // The type of the value has to match the conversion in the format, as snprintf cannot check it
    // here: int32_t with "%d", uint32_t with "%u", double with "%f".
    template <typename T>
    NumberText(const char* format, T value) {
        char bytes[400];
        int n = std::snprintf(bytes, sizeof bytes, format, value);
        // snprintf returns the length it wanted to write, not what fitted, so the count is capped
        // at 399; a negative result means failure and gives the empty text.
        WideStrNFromBytes(units, bytes, n < 0 ? 0 : std::min(n, static_cast<int>(sizeof bytes) - 1));
    }
};

}  // namespace

// --- Construction and destruction ----------------------------------------------------------------

CWideString::CWideString() : buffer(new char16_t[1]{0}), length(0), growBy(kGrowBy), capacity(1) {}

// The members start as "no buffer, capacity 0" because Assign reads capacity and deletes the old
// buffer. For "abc" it finds 0 < 4 and allocates 4 units; for u"" it still allocates one unit for
// the terminator.
CWideString::CWideString(const char16_t* text) : buffer(nullptr), length(0), growBy(kGrowBy), capacity(0) {
    if (text) Assign(text);
}

CWideString::CWideString(const CWideString& other)
    : buffer(nullptr), length(0), growBy(kGrowBy), capacity(0) {
    if (other.buffer) Assign(other.buffer);
}

// Allocates exactly strlen + 1 units before widening, since WideStrFromBytes neither checks nor
// grows its target.
CWideString::CWideString(const char* text) : buffer(nullptr), length(0), growBy(kGrowBy), capacity(0) {
    if (!text) return;
    int32_t n = static_cast<int32_t>(std::strlen(text));
    buffer = new char16_t[n + 1];
    capacity = n + 1;
    WideStrFromBytes(buffer, text);
    length = n;
}

// A 0 unit gives an empty string of length 0 that still has a two-unit buffer.
CWideString::CWideString(char16_t unit)
    : buffer(new char16_t[2]{unit, 0}), length(unit ? 1 : 0), growBy(kGrowBy), capacity(2) {}

CWideString::~CWideString() {
    delete[] buffer;
    buffer = nullptr;
}

// --- Buffer helpers ------------------------------------------------------------------------------

char16_t* CWideString::ReplaceBuffer(int32_t size) {
    // Leaves capacity untouched: each caller sets it right after the call, and must, since every
    // later room test relies on it.
    delete[] buffer;
    buffer = new char16_t[size];
    buffer[0] = 0;
    length = 0;
    return buffer;
}

// Keeps the old buffer and its text when there is room, so the caller must overwrite the text and
// set length itself.
void CWideString::ReserveDiscarding(int32_t needed) {
    if (capacity < needed) {
        ReplaceBuffer(needed - 1 + growBy);
        capacity = needed - 1 + growBy;
    }
}

// Both ends are included: the address of the terminator, buffer + length, also counts as inside.
bool CWideString::PointsIntoText(const char16_t* text) const {
    // std::less gives a total order even for pointers into different arrays.
    return buffer && text && !std::less<const char16_t*>()(text, buffer) &&
           !std::less<const char16_t*>()(buffer + length, text);
}

// --- Assignment ----------------------------------------------------------------------------------

char16_t* CWideString::Assign(const char16_t* text) {
    return AssignN(text, text != nullptr ? WideStrLen(text) : 0);
}

// Works in three steps: lower n to what the text really has, find room, copy. The text need not be
// terminated if it has n units, because the scan stops at n. A negative n skips the scan and
// yields the empty string.
char16_t* CWideString::AssignN(const char16_t* text, int32_t n) {
    if (!text) {
        Clear();
        return nullptr;
    }
    int32_t available = 0;
    while (available < n && text[available]) ++available;
    n = available;
    if (capacity < n + 1) {
        // The text may be our own: copy it into the new buffer before the old one goes.
        char16_t* fresh = new char16_t[n + growBy];
        CopyUnits(fresh, text, n);
        delete[] buffer;
        buffer = fresh;
        capacity = n + growBy;
    } else {
        // The source may overlap the target here: assigning buffer + 2 of "hello" moves "llo" to
        // the front, and the new terminator cuts off the rest.
        CopyUnits(buffer, text, n);
    }
    length = n;
    return buffer;
}

CWideString& CWideString::operator=(const char16_t* text) {
    Assign(text);
    return *this;
}

// Self-assignment needs no special test: AssignN either copies the text onto itself or copies it
// into a new buffer before freeing the old one.
CWideString& CWideString::operator=(const CWideString& other) {
    Assign(other.buffer);
    return *this;
}

CWideString& CWideString::operator=(const char* text) {
    if (!text) {
        Assign(nullptr);
        return *this;
    }
    int32_t n = static_cast<int32_t>(std::strlen(text));
    // Room must be made before widening, which writes straight into the buffer. The length is set
    // afterwards because a reallocation resets it to 0.
    ReserveDiscarding(n + 1);
    WideStrFromBytes(buffer, text);
    length = n;
    return *this;
}

// The temporary NumberText lives until the end of the full expression, so its units are still
// valid while Assign copies them.
char16_t* CWideString::AssignInt(int32_t value) { return Assign(NumberText("%d", value).units); }

char16_t* CWideString::AssignFloat(double value) { return Assign(NumberText("%f", value).units); }

void CWideString::SetChar(char16_t unit) {
    // Two units are the least that hold one unit and its terminator; a larger buffer is reused as
    // it is.
    if (capacity < 2) {
        ReplaceBuffer(2);
        capacity = 2;
    }
    buffer[0] = unit;
    buffer[1] = 0;
    length = unit ? 1 : 0;
}

// Keeps the allocation and its capacity, so refilling a cleared string, as ReadToken does with its
// token, can avoid a new buffer.
void CWideString::Clear() {
    if (buffer) buffer[0] = 0;
    length = 0;
}

// --- Appending -----------------------------------------------------------------------------------

char16_t* CWideString::Append(const char16_t* text) {
    // An early return also keeps a string without a buffer in that state, so the result can be
    // null.
    if (!text || !*text) return buffer;
    int32_t n = WideStrLen(text);
    if (capacity < n + length + 1) {
        // Build the new text before freeing the old buffer: the text may lie in it.
        int32_t size = n + growBy + length;
        char16_t* fresh = new char16_t[size];
        CopyUnits(fresh, OrEmpty(buffer), length);
        CopyUnits(fresh + length, text, n);
        delete[] buffer;
        buffer = fresh;
        capacity = size;
    } else {
        // A text taken from our own buffer ends at or before the old terminator, so it is not overrun.
        CopyUnits(buffer + length, text, n);
    }
    length += n;
    return buffer;
}

CWideString& CWideString::operator+=(const CWideString& other) {
    Append(other.buffer);
    return *this;
}

CWideString& CWideString::operator+=(const char16_t* text) {
    Append(text);
    return *this;
}

CWideString& CWideString::operator+=(char16_t unit) {
    // Needs room for the old text, the new unit and the terminator: at length 3 that is 5 units.
    if (capacity < length + 2) {
        char16_t* fresh = new char16_t[length + 2];
        CopyUnits(fresh, OrEmpty(buffer), length);
        delete[] buffer;
        buffer = fresh;
        capacity = length + 2;
    }
    buffer[length] = unit;
    buffer[length + 1] = 0;
    // A 0 unit is not counted: it lands where the terminator already was, so the text stays the
    // same and the next append overwrites it.
    if (unit) ++length;
    return *this;
}

char16_t* CWideString::AppendInt(int32_t value) { return Append(NumberText("%d", value).units); }

char16_t* CWideString::AppendUInt(uint32_t value) { return Append(NumberText("%u", value).units); }

char16_t* CWideString::AppendFloat(double value) { return Append(NumberText("%f", value).units); }

// A new buffer is built on every call, and both texts are copied before the old one is freed, so a
// string can be put in front of itself.
char16_t* CWideString::Prepend(const CWideString& other) {
    const char16_t* text = OrEmpty(other.buffer);
    int32_t n = WideStrLen(text);
    int32_t step = std::max(growBy, n);
    int32_t size = capacity;
    if (length + step >= capacity) size = capacity + step;
    // The step alone may not leave room for the terminator. With no buffer and a text of 3 units,
    // size becomes 0 + 3 = 3, and this line raises it to 4.
    size = std::max(size, n + length + 1);
    char16_t* fresh = new char16_t[size];
    CopyUnits(fresh, text, n);
    CopyUnits(fresh + n, OrEmpty(buffer), length);
    delete[] buffer;
    buffer = fresh;
    length += n;
    capacity = size;
    return buffer;
}

char16_t* CWideString::Prepend(const char16_t* text) {
    if (!text) return buffer;
    int32_t n = WideStrLen(text);
    int32_t step = std::max(n, growBy);
    int32_t size = capacity;
    if (step + length >= capacity) size = capacity + step;
    // Also makes up for a recorded capacity that lags behind the real buffer after an earlier
    // call: the size needed is worked out from length, never from capacity alone.
    size = std::max(size, n + length + 1);
    char16_t* fresh = new char16_t[size];
    CopyUnits(fresh, text, n);
    CopyUnits(fresh + n, OrEmpty(buffer), length);
    delete[] buffer;
    buffer = fresh;
    // Capacity is not updated. An understated value only makes a later append or assignment
    // reallocate sooner, as those size their new buffers from the text lengths.
    length = WideStrLen(buffer);
    return buffer;
}

char16_t* CWideString::PrependChar(char16_t unit) {
    int32_t size = capacity;
    if (length + 1 >= capacity) size = capacity + growBy;
    // Needed because capacity stays as recorded. Starting from a one-unit string (length 1,
    // capacity 2), the second call has length 2 and gets size 2 + 1 = 3, which is raised to the 4
    // units required.
    size = std::max(size, length + 2);
    char16_t* fresh = new char16_t[size];
    fresh[0] = unit;
    CopyUnits(fresh + 1, OrEmpty(buffer), length);
    delete[] buffer;
    buffer = fresh;
    // Counting again, rather than adding 1, matters for a 0 unit: placed in front it ends the text
    // at once, so length becomes 0.
    length = WideStrLen(buffer);
    return buffer;
}

const CWideString& CWideString::operator+(const CWideString& other) const {
    // One object serves all calls of this form. In a + b + c the second call has the result as its
    // left side; assigning it to itself keeps "ab", and "c" is then appended.
    static CWideString result;
    if (&other == &result) {
        // The right side is the result itself (a + (b + c)): keep its text before overwriting it.
        CWideString right(other);
        result = *this;
        result.Append(right.buffer);
    } else {
        result = *this;
        result.Append(other.buffer);
    }
    return result;
}

const CWideString& CWideString::operator+(const char16_t* text) const {
    static CWideString result;
    // The text may come from an earlier result of this same form, passed on as a plain pointer.
    // Assigning the left side first would overwrite it, so it is copied out.
    if (result.PointsIntoText(text)) {
        CWideString right(text);
        result = *this;
        result.Append(right.buffer);
    } else {
        result = *this;
        result.Append(text);
    }
    return result;
}

const CWideString& CWideString::operator+(char16_t unit) const {
    static CWideString result;
    result = *this;
    result += unit;
    return result;
}

const CWideString& CWideString::Mid(int32_t start, int32_t n) const {
    static CWideString result;
    if (this == &result) {
        // Taking a piece of the result itself: emptying it first would lose the source.
        CWideString source(*this);
        return source.Mid(start, n);
    }
    // Gives the result a buffer and the empty text first, so an out-of-range start returns a valid
    // empty string instead of the previous call's piece.
    result = u"";
    // The unsigned comparison rejects a negative start as well, since it wraps to a huge value.
    // AssignN shortens n at the end of the text: Mid(3, 10) of "hello" gives "lo".
    if (static_cast<uint32_t>(start) < static_cast<uint32_t>(length)) result.AssignN(buffer + start, n);
    return result;
}

// --- Comparison and tests ------------------------------------------------------------------------

bool CWideString::operator==(const CWideString& other) const {
    return WideStrICmp(buffer, other.buffer) == 0;
}
bool CWideString::operator!=(const CWideString& other) const {
    return WideStrICmp(buffer, other.buffer) != 0;
}
bool CWideString::operator==(const char16_t* text) const { return WideStrICmp(buffer, text) == 0; }
bool CWideString::operator!=(const char16_t* text) const { return WideStrICmp(buffer, text) != 0; }
bool CWideString::IsEqual(const CWideString& other) const { return *this == other; }

bool CWideString::operator<(const CWideString& other) const { return WideStrCmp(buffer, other.buffer) < 0; }
bool CWideString::operator>(const CWideString& other) const { return WideStrCmp(buffer, other.buffer) > 0; }
bool CWideString::operator<=(const CWideString& other) const { return WideStrCmp(buffer, other.buffer) <= 0; }
bool CWideString::operator>=(const CWideString& other) const { return WideStrCmp(buffer, other.buffer) >= 0; }
bool CWideString::operator<(const char16_t* text) const { return WideStrCmp(buffer, text) < 0; }
bool CWideString::operator>(const char16_t* text) const { return WideStrCmp(buffer, text) > 0; }
bool CWideString::operator<=(const char16_t* text) const { return WideStrCmp(buffer, text) <= 0; }
bool CWideString::operator>=(const char16_t* text) const { return WideStrCmp(buffer, text) >= 0; }

// The length test comes first, so a missing buffer, whose length is 0, is never read.
bool CWideString::EqualsChar(char16_t unit) const { return length == 1 && buffer[0] == unit; }

bool CWideString::DiffersFromChar(char16_t unit) const {
    return !(length == 1 && FoldAscii(buffer[0]) == FoldAscii(unit));
}

// The string is the prefix here and the argument the longer text, the reverse of StartsWithAscii:
// "ab" matches "abc", but "abc" does not match "ab".
bool CWideString::IsPrefixOfAscii(const char* text) const {
    if (!buffer) return false;
    if (!text) text = "";
    for (int32_t i = 0; i < length; ++i) {
        // A text shorter than the string ends in a 0 byte, which no unit below the length equals.
        if (buffer[i] != static_cast<unsigned char>(text[i])) return false;
    }
    return true;
}

bool CWideString::StartsWithAscii(const char* text) const {
    if (!buffer) return false;
    if (!text) return true;
    int32_t i = 0;
    for (; text[i]; ++i) {
        // The length test guards the read when the string is shorter than the text. The cast keeps
        // bytes from 0x80 up positive, so they can equal the widened units.
        if (i >= length || buffer[i] != static_cast<unsigned char>(text[i])) return false;
    }
    return true;
}

bool CWideString::IsEmpty() const { return !buffer || buffer[0] == 0; }

bool CWideString::Contains(char16_t unit) const {
    for (int32_t i = 0; i < length; ++i) {
        if (buffer[i] == unit) return true;
    }
    return false;
}

bool CWideString::IsAllDigits() const {
    for (int32_t i = 0; i < length; ++i) {
        if (buffer[i] < u'0' || buffer[i] > u'9') return false;
    }
    return true;
}

// --- Access --------------------------------------------------------------------------------------

const char16_t* CWideString::At(int32_t index) const {
    if (static_cast<uint32_t>(index) < static_cast<uint32_t>(length)) return buffer + index;
    return &g_sharedZeroUnit;
}

// --- Editing and parsing -------------------------------------------------------------------------

void CWideString::MakeUpper() {
    for (int32_t i = 0; i < length; ++i)
        buffer[i] = WideCharToUpperAscii(buffer[i]);
}

void CWideString::MakeLower() {
    for (int32_t i = 0; i < length; ++i)
        buffer[i] = FoldAscii(buffer[i]);
}

void CWideString::CapitalizeWords() {
    for (int32_t i = 0; i < length; ++i) {
        // The start of the text counts as following a blank. Reading a unit already handled is
        // harmless, because upper-casing never creates or removes a separator. "new-york [abc]"
        // becomes "New-York [Abc]"; letters inside words keep their case.
        char16_t before = i == 0 ? u' ' : buffer[i - 1];
        if (before == u' ' || before == u'-' || before == u'\n' || before == u'[' || before == u'>') {
            buffer[i] = WideCharToUpperAscii(buffer[i]);
        }
    }
}

bool CWideString::RemoveLastIf(char16_t unit) {
    if (length == 0 || buffer[length - 1] != unit) return false;
    buffer[--length] = 0;
    return true;
}

void CWideString::GetTextAfter(CWideString& out, char16_t unit) const {
    for (int32_t i = 0; i < length; ++i) {
        if (buffer[i] == unit) {
            // out may be this string: the assignment copes with the overlap, and the return right
            // after it keeps the loop from reading the changed text.
            out.Assign(buffer + i + 1);
            return;
        }
    }
    out.Assign(u"");
}

void CWideString::ParseRange(int32_t& first, int32_t& second) const {
    first = 0;
    second = 0;
    int32_t i = 0;
    // Anything before the first "[" is skipped; without one, both results stay 0.
    while (i < length && buffer[i] != u'[')
        ++i;
    if (i >= length) return;
    // Unsigned arithmetic: a long or odd text wraps instead of overflowing a signed value.
    uint32_t low = 0;
    uint32_t high = 0;
    // Each step shifts the value one decimal place and adds the next digit: for "[10-250]", low
    // goes 1, 10 and high goes 2, 25, 250. If no "-" follows, the loop runs to the end and second
    // stays 0.
    for (++i; i < length && buffer[i] != u'-'; ++i)
        low = low * 10u + (buffer[i] - uint32_t{u'0'});
    if (i < length) {
        for (++i; i < length && buffer[i] != u']'; ++i)
            high = high * 10u + (buffer[i] - uint32_t{u'0'});
    }
    first = static_cast<int32_t>(low);
    second = static_cast<int32_t>(high);
}

int32_t CWideString::ReplacePercent(const CWideString& templ, const char16_t* key, const char16_t* text) {
    if (&templ == this) {
        // Appending to the template while reading it would read a moving buffer.
        CWideString copy(templ);
        return ReplacePercent(copy, key, text);
    }
    // Only the key's first unit is looked at, so the unit after "%" in the template does not
    // select anything. With key "%1" and text "X", the template "a%1b%2" appends "aXbX" and
    // returns 2.
    bool keyIsPercent = key && key[0] == u'%';
    int32_t count = 0;
    for (int32_t i = 0; i < templ.length && templ.buffer[i]; ++i) {
        if (templ.buffer[i] != u'%') {
            *this += templ.buffer[i];
            continue;
        }
        if (keyIsPercent) {
            Append(text);
            ++count;
        }
        ++i;  // The unit after "%" goes with it; the loop test stops at the end.
    }
    return count;
}

// Leaves newlines as a running total, so the caller sets it to its starting value. Going backward
// past the first unit makes position -1, which the unsigned test treats as outside.
bool CWideString::ScanTo(int32_t& position, int32_t& newlines, const char16_t* stopSet, bool forward) const {
    const int32_t step = forward ? 1 : -1;
    while (static_cast<uint32_t>(position) < static_cast<uint32_t>(length)) {
        char16_t unit = buffer[position];
        if (unit == 0) return false;
        // Tested before the newline count, so a newline that is itself in the stop set ends the
        // scan uncounted.
        if (InSet(unit, stopSet)) return true;
        if (unit == u'\n') ++newlines;
        position += step;
    }
    return false;
}

bool CWideString::ReadToken(int32_t& position, int32_t& newlines, CWideString& token,
                            const char16_t* blankSet, const char16_t* singleSet, bool forward) const {
    // position and newlines are passed on by reference, so the caller's values still move although
    // a copy is read.
    if (&token == this) {
        // The token would overwrite the text being read: read from a copy.
        CWideString source(*this);
        return source.ReadToken(position, newlines, token, blankSet, singleSet, forward);
    }
    token.Clear();
    const int32_t step = forward ? 1 : -1;
    // Tests the range before reading the unit. It covers both ends, as a backward step below 0
    // wraps to a large unsigned value, and a 0 unit ends the text too.
    auto inside = [&] {
        return static_cast<uint32_t>(position) < static_cast<uint32_t>(length) && buffer[position];
    };
    auto collect = [&](char16_t unit) {
        if (forward) {
            token += unit;
        } else {
            // Backward reading meets the last unit first, so putting each one in front restores
            // the normal order.
            token.PrependChar(unit);
        }
    };
    // Every move goes through here, so newlines inside blanks and quoted parts are counted as
    // well.
    auto advance = [&] {
        if (buffer[position] == u'\n') ++newlines;
        position += step;
    };

    // 1. Skip blanks.
    while (inside() && InSet(buffer[position], blankSet))
        advance();
    // Only blanks were left: the token stays empty and position rests outside the text or on a 0
    // unit.
    if (!inside()) return false;
    // 2. A unit of the single set is a token by itself.
    if (InSet(buffer[position], singleSet)) {
        collect(buffer[position]);
        advance();
        return true;
    }
    // 3. Collect up to a unit of either set or the end; a quoted part ignores the sets.
    while (inside()) {
        char16_t unit = buffer[position];
        // Checked before the sets, and also in the middle of a token: ab"c d" gives the single
        // token abc d. An empty pair of quotes returns true with an empty token, so callers must
        // go by the result, not by the token's length.
        if (unit == u'"') {
            advance();
            while (inside() && buffer[position] != u'"') {
                collect(buffer[position]);
                advance();
            }
            if (inside()) advance();  // past the closing quote
            return true;
        }
        // Position stays on the unit that ended the token. The next call then skips it as a blank
        // or returns it as a single token.
        if (InSet(unit, blankSet) || InSet(unit, singleSet)) break;
        collect(unit);
        advance();
    }
    return true;
}

// --- Wide primitives -----------------------------------------------------------------------------

int32_t WideStrLen(const char16_t* text) {
    if (!text) return 0;
    const char16_t* end = text;
    while (*end)
        ++end;
    return static_cast<int32_t>(end - text);
}

int WideStrCmp(const char16_t* a, const char16_t* b) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // At the end of the shorter text its terminator is compared with a real unit, so a prefix
    // sorts first: "ab" against "abc" gives -1.
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int WideStrICmp(const char16_t* a, const char16_t* b) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    while (true) {
        char16_t x = FoldAscii(*a++);
        char16_t y = FoldAscii(*b++);
        // Folding is to lower case, which decides the order against units between the cases: "_"
        // sorts before "Z" here, but after it in WideStrCmp.
        if (x != y) return x < y ? -1 : 1;
        // Both texts ended together. Returning here, or on a difference above, keeps the pointers
        // from moving beyond either terminator.
        if (x == 0) return 0;
    }
}

int WideStrNICmp(const char16_t* a, const char16_t* b, int32_t n) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (int32_t i = 0; i < n; ++i) {
        char16_t x = FoldAscii(a[i]);
        char16_t y = FoldAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
        // Stops at a common end before n is reached, so n may be larger than both texts.
        if (x == 0) return 0;
    }
    return 0;
}

char16_t* WideStrCpy(char16_t* target, const char16_t* text) {
    if (!target || !text) return target;
    // The length is measured before copying, and CopyUnits allows overlap, so the text may lie in
    // the target's own buffer.
    CopyUnits(target, text, WideStrLen(text));
    return target;
}

char16_t* WideStrNCpy(char16_t* target, const char16_t* text, int32_t n) {
    if (!target || !text) return target;
    int32_t i = 0;
    for (; i < n && text[i]; ++i)
        target[i] = text[i];
    // The zero goes right after the last copied unit; unlike strncpy, the rest of the target is
    // not filled, and the text is always terminated.
    target[i] = 0;
    return target;
}

char16_t* WideStrDup(const char16_t* text) {
    if (!text) return nullptr;
    int32_t n = WideStrLen(text);
    // An empty text still gets a one-unit buffer, so null comes back only for null.
    char16_t* copy = new char16_t[n + 1];
    CopyUnits(copy, text, n);
    return copy;
}

char16_t* WideStrFromBytes(char16_t* target, const char* bytes) {
    if (!target || !bytes) return target;
    int32_t i = 0;
    for (; bytes[i]; ++i)
        target[i] = static_cast<unsigned char>(bytes[i]);
    target[i] = 0;
    return target;
}

char16_t* WideStrNFromBytes(char16_t* target, const char* bytes, int32_t n) {
    if (!target || !bytes) return target;
    int32_t i = 0;
    // The count is tested before the byte is read, so the bytes need no terminator when n of them
    // are present.
    for (; i < n && bytes[i]; ++i)
        target[i] = static_cast<unsigned char>(bytes[i]);
    target[i] = 0;
    return target;
}

char16_t WideCharToUpperAscii(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}
