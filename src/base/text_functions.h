// Small text functions on 8-bit and UTF-16 texts: trimming, words, tokens, flags and UTF-8 records.
#pragma once

#include <cstdint>
#include <string>

bool IsBlankOrTab(char c);
bool IsBlankOrTabW(char16_t unit);

// The client never calls these: its readers trim their lines themselves.
/// Removes leading and trailing blanks and tabs in place.
void TrimBlanks(char* text);
/// Removes leading and trailing copies of the unit in place, or white space (iswspace) when the unit
/// is 0. A text made only of them becomes empty.
void TrimWideText(char16_t* text, char16_t unit);
/// Moves *text past leading blanks and tabs and ends the text before trailing ones (writing a 0), as
/// the flags ask.
void TrimWideBlanks(char16_t** text, bool leading, bool trailing);
/// The same on a string object: removes the blanks and tabs, leaving it empty when nothing else is left.
void TrimWideBlanks(std::u16string& text, bool leading, bool trailing);

// The client never calls these: no window searches a text for a word or a prefix through them.
/// The first occurrence of the word that starts the text or follows white space and is followed by
/// white space or the end; null when none or when either text is null or empty.
const char16_t* FindWholeWord(const char16_t* text, const char16_t* word);
/// The first position at which the text begins with the sought text, ASCII case folded; null when
/// none. An empty sought text is found nowhere in 8-bit text and at the start of a wide text.
const char* FindPrefixNoCase(const char* text, const char* sought);
const char16_t* FindPrefixNoCaseW(const char16_t* text, const char16_t* sought);

// The client never calls these: its line readers drop line ends as they read.
/// Removes "\r" and "\n" from the end, never the first character.
void StripTrailingNewlines(char* text);
void StripTrailingNewlinesW(char16_t* text);
/// Strips trailing newlines, then turns every remaining "\r" or "\n" into a blank.
void NewlinesToBlanks(char* text);
void NewlinesToBlanksW(char16_t* text);

// The client never calls it: the wide string's own prefix tests serve its callers.
/// True when every unit of the text equals the unit of the other at the same position (the text is a
/// prefix of the other). A null text reads as empty.
bool IsWidePrefix(const char16_t* text, const char16_t* other);

// The client never calls these: it reads numbers without testing the whole text first.
/// An optional "-", then only decimal digits (an empty rest counts). False for null.
bool IsIntegerText(const char* text);
bool IsIntegerTextW(const char16_t* text);
/// Only decimal digits (the empty text counts). False for null.
bool IsDigitText(const char* text);
bool IsDigitTextW(const char16_t* text);
/// An optional "-", then decimal digits with at most one ".". False for null.
bool IsDecimalNumberText(const char* text);
bool IsDecimalNumberTextW(const char16_t* text);

/// 0 for "no", "false", "0", "off"; 1 for "yes", "true", "1", "on" (case ignored); -1 for anything
/// else and for null.
int ParseBoolText(const char* text);

// The client never calls these: its copies of texts are string objects.
/// A heap copy of the text (null for null), freed with FreeDuplicateText.
char* DuplicateText(const char* text);
void FreeDuplicateText(char* text);

/// Formats into a buffer of 2048 characters (cut when longer) and appends the result.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The client never calls the wide form: it formats 8-bit text and widens the result.
/// The wide form: the format's units are taken as UTF-8 by the formatter, so "%s" takes an 8-bit
/// UTF-8 text and the result is decoded back to UTF-16 units before it is appended.
void AppendFormatW(std::u16string& out, const char16_t* format, ...);

/// Each unit's low byte, and each byte zero-extended.
std::string NarrowWideString(const std::u16string& text);
std::u16string WidenNarrowString(const std::string& text);

// The client never calls the token functions: its command and layout readers split their own tokens.
/// Tells whether a unit separates tokens.
using SeparatorTest = bool (*)(char16_t unit);
/// Skips separators and sets *tokenStart to the token's first unit; null at the end of the text.
/// With the quotes flag, a token that begins with a double quote runs to the next one when the unit
/// after that is a separator or the end, and the result is that unit's position; otherwise the
/// result is the first separator after the token, or the end.
const char16_t* FindTokenEnd(const char16_t** tokenStart, const char16_t* text, SeparatorTest isSeparator,
                             bool quotes);
/// The number of tokens FindTokenEnd finds one after another.
int32_t CountTokens(const char16_t* text, SeparatorTest isSeparator, bool quotes);
/// The first token, without its enclosing double quotes when it is quoted and at least two units
/// long; false (and an empty token) when the source holds none.
bool GetFirstToken(std::u16string& token, const std::u16string& source, SeparatorTest isSeparator,
                   bool quotes);
/// As GetFirstToken, and also removes the token and the separator after it from the source, which
/// becomes empty when nothing follows.
bool TakeFirstToken(std::u16string& token, std::u16string& source, SeparatorTest isSeparator, bool quotes);

/// The UTF-8 forms every converter here shares: one byte below U+0080, two below U+0800, else three; a
/// surrogate unit is encoded on its own. `Utf8UnitLength` is the unit's byte count, `PutUtf8Unit` writes
/// it at out and returns that count. `TakeUtf8Unit` decodes one sequence by its lead byte (below 0x80 one
/// byte, below 0xE0 two, else three), without testing the bytes; it returns the bytes used, or 0 when the
/// sequence would pass `available`.
int32_t Utf8UnitLength(char16_t unit);
int32_t PutUtf8Unit(char* out, char16_t unit);
int32_t TakeUtf8Unit(const unsigned char* bytes, int32_t available, char16_t& unit);

/// A short UTF-8 text: at most 255 bytes and a terminator.
struct Utf8Record {
    char bytes[256];
};
/// Encodes count units as UTF-8 (one byte below 0x80, two below 0x800, else three; no surrogate
/// pairing) into the record, stopping before a sequence that would pass 255 bytes, and terminates.
/// Returns the bytes written. With no record, returns the bytes that all count units need.
int32_t EncodeUtf8(Utf8Record* out, const char16_t* units, int32_t count);
/// Decodes sequences by their lead byte (below 0x80 one byte, below 0xE0 two, else three) until a 0
/// byte, the byte count or 255 units, stopping before a sequence that would pass the count.
/// `out` holds 256 units; it is terminated. Returns the units written.
int32_t DecodeUtf8(char16_t* out, const char* bytes, int32_t byteCount);
