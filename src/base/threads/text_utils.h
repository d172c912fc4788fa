// Bounded copies and the ordinal and case-blind comparisons of 8-bit and UTF-16 texts.
#pragma once

#include <cstdint>

// Copies cut the text to fit instead of failing and always terminate a buffer they may write to.
// Each returns the number of characters copied, or -1 when the buffer cut the text (or there was no
// buffer, or a size below 1, to write to). A null text copies as the empty text.

int32_t CopyString(char* buffer, int32_t size, const char* text);
/// Copies at most min(size - 1, n) characters; -1 only when the buffer, not n, cut the text.
int32_t CopyStringN(int32_t size, char* buffer, const char* text, int32_t n);
// The client never calls the wide copies: the wide texts it puts in fixed buffers are widened from
// 8-bit ones as they go in.
int32_t CopyWideString(char16_t* buffer, int32_t size, const char16_t* text);
int32_t CopyWideStringN(int32_t size, char16_t* buffer, const char16_t* text, int32_t n);
/// Appends to the text already in the buffer: the length of the whole text, or -1 when cut. A buffer
/// holding no terminator within its size is cut to size - 1 units first.
int32_t AppendWideString(char16_t* buffer, int32_t size, const char16_t* text);

// Comparisons. A null text reads as the empty text. "NoCase" folds the letters A-Z only.

/// The data-file table finds a file's row by its name with `TextEquals`.
bool TextEquals(const char* a, const char* b);
bool TextEqualsNoCase(const char* a, const char* b);
/// False for an empty prefix.
bool TextStartsWithNoCase(const char* text, const char* prefix);
/// True when the first n characters are equal (texts that end earlier must end together); false
/// when n is 0 or below.
bool TextEqualsNNoCase(const char* a, const char* b, int32_t n);

// The client never calls these: it orders no 8-bit texts, and where it compares their starts it
// ignores case, as the forms above do.
/// -1, 0 or 1, by unsigned character values.
int CompareText(const char* a, const char* b);
/// False for an empty prefix.
bool TextStartsWith(const char* text, const char* prefix);
/// True when the first n characters are equal (texts that end earlier must end together); false
/// when n is 0 or below.
bool TextEqualsN(const char* a, const char* b, int32_t n);

// The client never calls the exact wide equality: its wide texts are string objects, compared as such.
bool WideEquals(const char16_t* a, const char16_t* b);

bool WideEqualsNoCase(const char16_t* a, const char16_t* b);
/// True for an empty prefix.
bool WideStartsWithNoCase(const char16_t* text, const char16_t* prefix);
/// True when n is 0 or below.
bool WideEqualsNNoCase(const char16_t* a, const char16_t* b, int32_t n);
