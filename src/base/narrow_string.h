// The program's 8-bit string class, for texts that stay in the 8-bit code page.
#pragma once

#include <cstdint>

/// A small, mutable 8-bit string that owns one heap buffer (new[]/delete[]) and never shares it. The
/// buffer may be null (a default string, or one made from a null text); such a string reads and
/// compares like the empty one. Buffers grow by the text's exact need plus growBy (always 64), so
/// appending piece by piece reallocates rarely. Not for use from more than one thread at a time.
///
/// The client keeps its 8-bit texts (configuration values, queued speech, the word lists, file names) in
/// standard strings, so no caller uses this class today; it stays as the program's 8-bit string with the
/// growth and equality rules above.
class CNarrowString {
public:
    /// No buffer, length 0, capacity 0.
    CNarrowString();
    /// A copy of the text; from null: no buffer.
    CNarrowString(const char* text);
    /// A 64-byte buffer holding the byte.
    explicit CNarrowString(char byte);
    CNarrowString(const CNarrowString& other);
    ~CNarrowString();

    // Assignment. Every form copies first, so a text taken from this string itself is safe.

    /// Copies the text. From null the text becomes empty (a present buffer keeps only its terminator)
    /// and the result is null; otherwise returns the buffer.
    char* Assign(const char* text);
    CNarrowString& operator=(const char* text);
    CNarrowString& operator=(const CNarrowString& other);
    /// The first byte becomes 0 when there is a buffer; length 0.
    void Clear();

    // Appending.

    /// Null or empty text changes nothing. Returns the buffer.
    char* Append(const char* text);
    CNarrowString& operator+=(const char* text);
    CNarrowString& operator+=(const CNarrowString& other);
    /// Appends "%d" of the value.
    char* AppendInt(int32_t value);
    /// Stores the byte after the last one, growing the buffer to exactly length + 2 bytes when needed.
    void AppendChar(char byte);
    /// Puts the byte in front; the recorded capacity stays as it was (it may understate the buffer).
    char* PrependChar(char byte);

    /// Each form returns a reference to its own function-static result (created on first use, destroyed
    /// at exit), set to this string followed by the argument. The next call of the same form overwrites
    /// it, so a caller copies it before then. Not for use from more than one thread.
    const CNarrowString& operator+(const char* text) const;
    const CNarrowString& operator+(char byte) const;
    const CNarrowString& operator+(const CNarrowString& other) const;

    // Comparison: equality ignores the case of ASCII letters. A missing buffer or a null text compares
    // like the empty text.

    bool operator==(const char* text) const;
    bool operator!=(const char* text) const;
    bool operator==(const CNarrowString& other) const;
    bool operator!=(const CNarrowString& other) const;

    // Access.

    /// The byte at an index below the length, else 0.
    char At(int32_t index) const;
    /// The buffer pointer, which may be null.
    const char* c_str() const { return buffer; }
    int32_t Length() const { return length; }
    int32_t Capacity() const { return capacity; }

    // The client never calls these, as it calls no member of this class; they complete it as the
    // program's 8-bit string.
    /// Assigns "%d" of the value.
    char* AssignInt(int32_t value);
    /// Makes the string the one byte.
    void SetChar(char byte);
    /// Puts the text in front; the recorded capacity stays as it was.
    char* Prepend(const char* text);
    char* Prepend(const CNarrowString& other);
    /// True when the string is one byte equal to the given one exactly.
    bool EqualsChar(char byte) const;
    /// False only when the string is one byte equal to the given one with ASCII letters folded.
    bool DiffersFromChar(char byte) const;
    /// Change only the ASCII letters.
    void MakeUpper();
    void MakeLower();

private:
    /// True when the pointer lies inside this string's text (so freeing the buffer would spoil it).
    bool PointsIntoText(const char* text) const;
    /// Frees the buffer and takes the new one.
    void TakeBuffer(char* fresh);

    char* buffer;
    int32_t length;
    int32_t growBy;
    int32_t capacity;
};
