// The program's UTF-16 string class and the wide primitives on zero-terminated UTF-16 texts.
#pragma once

#include <cstdint>

/// A small, mutable UTF-16 string that owns one heap buffer (new[]/delete[]) and never shares it.
/// Code units are plain 16-bit values; nothing here knows surrogate pairs. The buffer may be null
/// (constructed from a null text); such a string reads and compares like the empty one.
/// Growth is by exact fit plus growBy (always 1): build long texts from whole pieces, not single units.
class CWideString {
public:
    /// A one-unit buffer holding only the terminator: length 0, capacity 1.
    CWideString();
    /// A copy of the text; from null: no buffer, length 0, capacity 0.
    CWideString(const char16_t* text);
    /// A copy of the other's text, in a buffer of its own (none when the other has none).
    CWideString(const CWideString& other);
    /// Each byte widened as it is (0x80-0xFF become U+0080-U+00FF); from null: no buffer.
    CWideString(const char* text);
    /// A two-unit buffer holding the unit: length 1, capacity 2.
    explicit CWideString(char16_t unit);
    ~CWideString();

    // Assignment. Every form copies first, so a text taken from this string itself is safe.

    /// Copies a zero-terminated text. From null the text becomes empty (a present buffer keeps only the
    /// terminator) and the result is null; otherwise returns the buffer.
    char16_t* Assign(const char16_t* text);
    /// Copies at most n units of the text (n lowered to the text's length); from null as Assign.
    char16_t* AssignN(const char16_t* text, int32_t n);
    CWideString& operator=(const char16_t* text);
    CWideString& operator=(const CWideString& other);
    /// Widens each byte as construction from 8-bit text does.
    CWideString& operator=(const char* text);
    /// The first unit becomes 0 when there is a buffer; length 0.
    void Clear();

    // The client never calls these: it builds its texts from whole pieces, and the class offers them
    // beside the forms its callers use.
    char16_t* AssignInt(int32_t value);
    char16_t* AssignFloat(double value);
    /// Makes the string the one unit.
    void SetChar(char16_t unit);

    // Appending.

    /// Null or empty text changes nothing. Returns the buffer.
    char16_t* Append(const char16_t* text);
    CWideString& operator+=(const CWideString& other);
    CWideString& operator+=(const char16_t* text);
    /// Stores the unit after the last one, growing the buffer to exactly length + 2 units when needed.
    CWideString& operator+=(char16_t unit);
    char16_t* AppendInt(int32_t value);
    char16_t* AppendUInt(uint32_t value);
    /// Puts the unit in front; the recorded capacity stays as it was.
    char16_t* PrependChar(char16_t unit);

    // The client never calls these: it shows no fractions, and it builds its texts front to back.
    char16_t* AppendFloat(double value);
    /// Puts the other's text in front; the new buffer size becomes the capacity.
    char16_t* Prepend(const CWideString& other);
    /// Puts the text in front; the recorded capacity stays as it was (it may understate the buffer).
    char16_t* Prepend(const char16_t* text);

    /// Each form returns a reference to its own function-static result (created on first use, destroyed
    /// at exit), set to this string followed by the argument. The next call of the same form overwrites
    /// it, so a caller copies it before then. Not for use from more than one thread.
    const CWideString& operator+(const CWideString& other) const;
    const CWideString& operator+(const char16_t* text) const;
    const CWideString& operator+(char16_t unit) const;
    /// A function-static result holding at most n units from start; empty when start is not below
    /// the length.
    const CWideString& Mid(int32_t start, int32_t n) const;

    // Comparison: equality folds ASCII letters only (WideStrICmp); ordering is exact (WideStrCmp).
    // A missing buffer or a null text compares like the empty text.

    bool operator==(const CWideString& other) const;
    bool operator!=(const CWideString& other) const;
    bool operator==(const char16_t* text) const;
    bool operator!=(const char16_t* text) const;
    bool operator<(const CWideString& other) const;
    bool operator>(const CWideString& other) const;
    bool operator<=(const CWideString& other) const;
    bool operator>=(const CWideString& other) const;
    bool operator<(const char16_t* text) const;
    bool operator>(const char16_t* text) const;
    bool operator<=(const char16_t* text) const;
    bool operator>=(const char16_t* text) const;

    /// False without a buffer; otherwise true when every unit equals the byte of the 8-bit text at the
    /// same position (the text may go on). The empty string is a prefix of every text. The option store
    /// matches its keys with it.
    bool IsPrefixOfAscii(const char* text) const;
    /// False without a buffer; otherwise true when the whole 8-bit text equals the start of the string.
    /// An empty text always matches. The options table recognises its keywords with it.
    bool StartsWithAscii(const char* text) const;
    bool IsEmpty() const;
    bool Contains(char16_t unit) const;

    // The client never calls these: its callers compare with the operators above, and test for digits
    // as they read them.
    bool IsEqual(const CWideString& other) const;
    /// True when the string is one unit equal to the given one exactly.
    bool EqualsChar(char16_t unit) const;
    /// False only when the string is one unit equal to the given one with ASCII letters folded.
    bool DiffersFromChar(char16_t unit) const;
    /// True when every unit is "0" to "9" (true for the empty string).
    bool IsAllDigits() const;

    // Access. All of these return the buffer pointer, which may be null.

    char16_t* GetBuffer() { return buffer; }
    const char16_t* GetBuffer() const { return buffer; }
    operator const char16_t*() const { return buffer; }
    const char16_t* c_str() const { return buffer; }
    const char16_t* GetText() const { return buffer; }
    /// The address of the unit at the index; for an index not below the length (compared unsigned, so a
    /// negative index too) the address of one process-wide zero unit shared by every string. The result
    /// is read-only so that no caller can spoil the shared zero for the others.
    const char16_t* At(int32_t index) const;
    int32_t Length() const { return length; }
    int32_t Capacity() const { return capacity; }

    // Editing and parsing.

    /// Change only the ASCII letters.
    void MakeUpper();
    void MakeLower();
    /// Upper-cases (ASCII) each unit at the start or after a blank, "-", newline, "[" or ">".
    void CapitalizeWords();
    /// Sets out to the text after the first occurrence of the unit, or to the empty text. The options
    /// table takes a row's key from its type line with it.
    void GetTextAfter(CWideString& out, char16_t unit) const;
    /// Reads "[first-second]": both start at 0, units after the first "[" are taken as decimal digits
    /// (without testing them) into first until "-", then into second until "]" or the end. The options
    /// table reads its slider ranges with it.
    void ParseRange(int32_t& first, int32_t& second) const;
    /// Appends the template unit by unit; a "%" is dropped with the unit after it, and when the key's
    /// first unit is "%" the text is appended in its place. Returns the number of texts appended.
    int32_t ReplacePercent(const CWideString& templ, const char16_t* key, const char16_t* text);
    /// Reads one token: skips units of the blank set; a unit of the single set is a token alone;
    /// otherwise collects until a unit of either set or the end. A double quote opens a quoted part in
    /// which the sets do not apply; its closing quote ends the token. Quotes are not collected. Reading
    /// backward builds the token from its end. True when a token was found; newlines passed are counted.
    bool ReadToken(int32_t& position, int32_t& newlines, CWideString& token, const char16_t* blankSet,
                   const char16_t* singleSet, bool forward) const;

    // The client never calls these: the one text it shortens by a unit (the "$" of a deferred option's
    // key) is a view, not a string, and its readers move through their texts by tokens.
    /// Removes the last unit when it equals the given one; true when it did.
    bool RemoveLastIf(char16_t unit);
    /// From the position, one unit at a time forward (or backward): true at the first unit in the stop
    /// set (the position stays on it); false at a 0 unit or outside the text. Newlines passed are counted.
    bool ScanTo(int32_t& position, int32_t& newlines, const char16_t* stopSet, bool forward) const;

private:
    /// Makes room for at least `needed` units, dropping the text; reallocates to needed - 1 + growBy.
    void ReserveDiscarding(int32_t needed);
    /// Replaces the buffer with a new one of `size` units; the old text is not kept.
    char16_t* ReplaceBuffer(int32_t size);
    /// True when the pointer lies inside this string's text (so a write here could spoil it).
    bool PointsIntoText(const char16_t* text) const;

    char16_t* buffer;
    int32_t length;
    int32_t growBy;
    int32_t capacity;
};

// The wide primitives on zero-terminated UTF-16 texts. A null text reads as the empty text where
// the function has a result; the copying functions do nothing when a pointer is null.

int32_t WideStrLen(const char16_t* text);
/// Unit by unit as unsigned 16-bit values: -1, 0 or 1.
int WideStrCmp(const char16_t* a, const char16_t* b);
/// As WideStrCmp after mapping "A"-"Z" to "a"-"z" on both sides.
int WideStrICmp(const char16_t* a, const char16_t* b);
/// As WideStrICmp for at most n units; 0 when n is 0 or below.
int WideStrNICmp(const char16_t* a, const char16_t* b, int32_t n);
/// Copies the text with its terminator; the target must hold it. Returns the target.
char16_t* WideStrCpy(char16_t* target, const char16_t* text);
// The client never calls these: its windows keep their texts in string objects, which copy themselves.
/// Copies at most n units and terminates: the target holds n + 1 units.
char16_t* WideStrNCpy(char16_t* target, const char16_t* text, int32_t n);
/// A new[] copy (length + 1 units) that the caller frees with delete[]; null for null.
char16_t* WideStrDup(const char16_t* text);
/// Widens 8-bit text, each byte zero-extended, terminated; the target holds strlen + 1 units.
char16_t* WideStrFromBytes(char16_t* target, const char* bytes);
/// Widens at most n bytes (stopping at a 0 byte) and terminates: the target holds n + 1 units.
char16_t* WideStrNFromBytes(char16_t* target, const char* bytes, int32_t n);
/// Maps "a"-"z" to "A"-"Z"; other units unchanged.
char16_t WideCharToUpperAscii(char16_t unit);
