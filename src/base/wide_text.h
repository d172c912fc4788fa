// Plain functions on zero-terminated UTF-16 texts that the text, speech, chat and protocol code share:
// joining and narrowing, case folding, numbers, UTF-8 both ways, Shift-JIS, and colour names and values.
#pragma once

#include <cstdint>
#include <string>

// A text is an array of 16-bit units ended by a 0 unit; a surrogate pair counts as two units everywhere.
// Nothing here allocates except where said. The functions that take a size never write past it; the
// others trust the caller's buffer to hold the result. Main thread only (the Shift-JIS table is global).

// ---- Joining, copying and narrowing ----

// The client never calls the joining and widening forms: its windows join and widen texts as string
// objects, which grow to fit.
/// Appends the source to the destination text.
void WideStrCat(char16_t* destination, const char16_t* source);
/// Appends into a destination array of n units: never writes unit n or beyond, always terminates.
void WideStrCatBounded(char16_t* destination, const char16_t* source, int32_t n);
/// Appends the bytes, each sign-extended to 16 bits (0x80-0xFF become U+FF80-U+FFFF).
void WideStrCatChars(char16_t* destination, const char* text);
/// Copies the bytes, each sign-extended.
void WideStrFromChars(char16_t* destination, const char* text);
/// Copies at most n - 1 bytes, each zero-extended, and terminates.
void WideStrFromBytesBounded(char16_t* destination, int32_t n, const char* text);

// The client never calls the unbounded narrowing: it trusts the destination to hold the whole text, so
// every caller here (the option store's text options among them) narrows with the bounded form below.
/// Keeps the low byte of every unit.
void WideStrToBytes(char* destination, const char16_t* text);

/// The same, at most n - 1 bytes, terminated.
void WideStrToBytesBounded(char* destination, int32_t n, const char16_t* text);
/// Keeps only the units below 128, dropping the others.
void WideStrToAscii(char* destination, const char16_t* text);

// ---- Single units and words ----

inline uint8_t WideCharLowByte(char16_t unit) { return static_cast<uint8_t>(unit & 0xFF); }
inline bool IsAsciiCharW(char16_t unit) { return unit < 128; }
inline bool IsDigitW(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
/// The lower-case unit: the exception table first, then A-Z and U+00C0-U+00DD add 32, U+0100-U+0176 set
/// bit 0, U+0179-U+017D become (unit + 1) with bit 0 cleared; every other unit stays.
char16_t WideCharToLower(char16_t unit);
/// Removes trailing U+0020 units in place.
void TrimTrailingSpacesW(char16_t* text);

// The client never calls these: the speech line splits off its command word with a reader of its own,
// and no caller asks whether a whole text is ASCII.
/// True when every unit is below 128 (true for null and the empty text).
bool IsAsciiTextW(const char16_t* text);
/// Skips leading blanks, copies the next word (up to a blank or the end) with A-Z lowered into the
/// destination, and returns the position just after the blank that ended it, or the end.
const char16_t* NextWideWord(const char16_t* text, char16_t* destination);
/// The position of the first non-blank after the first run of non-blanks.
const char16_t* SkipWideWord(const char16_t* text);

// ---- Numbers ----

/// From the start: "+" is skipped, "-" flips the sign (any number of times, anywhere), a digit appends to
/// the value, any other unit ends the scan. 0 for null. The value wraps at 32 bits.
int32_t WideStrToInt(const char16_t* text);
/// The same with the hexadecimal digits 0-9, a-f and A-F.
int32_t WideHexToInt(const char16_t* text);
/// Writes "-" for a negative value, then the smallest number of digits k (1-10) with radix^k - 1 >= the
/// absolute value, most significant first from 0-9 then a-z, and terminates. At most 12 units are
/// written. A radix outside 2-36 writes the empty text. A number field shows its value with it.
void IntToWideStr(int32_t value, char16_t* destination, int32_t radix);

// ---- UTF-8 ----

/// Decodes UTF-8 into at most n units: below 0x80 one unit, below 0xE0 two bytes, else three bytes, kept
/// to 16 bits (the bytes are not tested). A 0 byte, also one inside a sequence, ends the text. Unit n - 1
/// is always 0 at the end. Returns the position after the last unit written; nothing happens for n below
/// 1 or a null destination, and a null source gives the empty text.
char16_t* Utf8ToWide(char16_t* destination, const char* source, int32_t n);
/// Encodes into a destination of n bytes (one to three bytes per unit, surrogates one by one), or only
/// counts when n is 0. A unit is written only while the bytes so far stay below n - 1 - its byte count;
/// otherwise a 0 byte ends the output there. Returns the bytes written or counted plus one for the
/// terminator; 0 for a null text, or a null destination with n above 0.
int32_t WideToUtf8(char* destination, const char16_t* text, int32_t n);
/// Encodes exactly `count` units and terminates, with no size limit; with a null destination it only
/// counts. Returns the bytes without the terminator.
int32_t WideToUtf8Unbounded(char* destination, const char16_t* text, int32_t count);
/// Conversions between UTF-8 and UTF-16 strings by the checked converters (an ill-formed sequence becomes
/// U+FFFD), for the XML chat stanzas and the speech input line.
std::u16string Utf8StringToWide(const std::string& text);
std::string WideStringToUtf8(const std::u16string& text);

// ---- Shift-JIS ----

// The client never calls the converter: no text it receives or shows comes in Shift-JIS.
/// The table file, tried under the language folder first.
inline constexpr const char* kShiftJisTableFile = "language\\sjis2uni.mul";
inline constexpr const char* kShiftJisTableFallback = "sjis2uni.mul";
/// Converts Shift-JIS text through the table (read on first use: 65,536 little-endian units; a short
/// file leaves the missing entries 0). A byte above 126 forms the index byte * 256 + next byte, both
/// taken; a lead byte with nothing after it ends the text. Every other byte is its own index. At most
/// capacity - 1 units are written, then the terminator. Without the table file a message box says so,
/// the destination becomes empty and the next call tries again.
void ShiftJisToWide(char16_t* destination, int32_t capacity, const char* text);

// ---- Colours ----

/// The 555 colour of a colour name that starts the text (ASCII case ignored; the first name in the
/// table order that matches wins), or -1.
int32_t ColorNameToRgb555(const char16_t* text);
/// A text starting with a digit: its decimal value as the colour; "#RRGGBB": the 555 colour
/// ((RR >> 3) << 10) | ((GG >> 3) << 5) | (BB >> 3); anything else -1.
int32_t ParseColorW(const char16_t* text);

// ---- Mixed comparisons ----

// The client never calls these: its callers compare texts of one width.
/// Widen the 8-bit text (each byte one unit 0-255) and compare with `WideStrICmp`, the arguments keeping
/// their order.
int WideStrICmpBytes(const char16_t* wide, const char* bytes);
int BytesICmpWide(const char* bytes, const char16_t* wide);

namespace WideTextInternal {
/// Serves tests: forgets the Shift-JIS table so that the next call reads the file again.
void ResetShiftJisTable();
}  // namespace WideTextInternal
