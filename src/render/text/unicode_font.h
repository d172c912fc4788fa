// The thirteen Unicode fonts: one-bit glyph files mapped on first use, the current font and style, and
// the glyphs and advances of single characters.
#pragma once

#include <cstdint>

// A font file ("unifont.mul" for font 0, "unifont%d.mul" for 1-12) starts with 65,536 u32 offsets
// indexed by UTF-16 unit (0: no glyph); a glyph is four signed bytes (x offset, y offset, width, height)
// and its rows, each ceil(width / 8) bytes with the leftmost pixel in the top bit of the first byte.
// Glyphs are read straight from the mapping and checked against its size: a file shorter than its
// offset table, a glyph that passes the end or one with a negative size gives no glyph.
//
// One font and one style are current for the whole program; callers choose them before measuring or
// drawing. Main thread only; nothing is locked.

inline constexpr int kUnicodeFontCount = 13;

// Style flags: a test asks whether any bit of the mask is set (a bit may be in several masks).
inline constexpr uint32_t kUnicodeBoldMask = 0xB90;        ///< each lit pixel also one column right; advance + 1
inline constexpr uint32_t kUnicodeItalicMask = 0x1048;     ///< rows slanted right towards the top; advance + 1
inline constexpr uint32_t kUnicodeUnderlineMask = 0x10120; ///< row 14 below the line top under every advance
inline constexpr uint32_t kUnicodeLargeMask = 0x2;
inline constexpr uint32_t kUnicodeSmallMask = 0x704;  ///< only when the large bit is clear
inline constexpr uint32_t kUnicodeVariant1 = 0x20000;
inline constexpr uint32_t kUnicodeVariant2 = 0x40000;  ///< only when variant 1 is clear

/// The space advance before the first `SetSpaceWidth`.
inline constexpr int kDefaultSpaceWidth = 6;
/// The Unicode fonts that replace every font above 2 for Korean and Japanese.
inline constexpr int kKoreanUnicodeFont = 3;
inline constexpr int kJapaneseUnicodeFont = 4;

// ---- Fonts and style ----

/// Maps the 13 files that exist (found through the file manager, mapped from the data folder) and sets
/// the loaded flag. The first glyph lookup or drawing call runs it when the flag is clear.
void LoadUnicodeFonts();
/// Releases the mappings and clears the loaded flag (the exit-time clean-up).
void FreeUnicodeFonts();
bool AreUnicodeFontsLoaded();
/// The current font.
int GetUnicodeFont();
/// Selects a font: for Korean and Japanese a font above 2 becomes that language's font; a font whose
/// file is not mapped (also every font chosen before loading) becomes font 0.
void SetUnicodeFont(int font);
/// Saves the current font and style (one level), stores the style and selects its font: large 2, 7, 10;
/// small 0, 9, 12; neither 1, 8, 11 (no variant, variant 1, variant 2).
void SetUnicodeTextStyle(uint32_t style);
/// Selects the saved font and restores the saved style.
void RestoreUnicodeTextStyle();
uint32_t GetUnicodeTextStyle();
bool IsUnicodeTextBold();
bool IsUnicodeTextItalic();
bool IsUnicodeTextUnderlined();
int GetSpaceWidth();
/// A width outside 1-20 shows "Unreasonable width of space character." and is stored all the same.
void SetSpaceWidth(int width);
bool GetUnicodeTextCompact();
/// Compact text: advances one less, and the first pixel drawn in each glyph row at half intensity.
void SetUnicodeTextCompact(bool compact);
/// The colour-escape switch: callers set it to 1 around a single drawing call and back to 0.
extern int32_t g_unicodeColourEscapes;

// ---- Glyphs and advances ----

/// The rows of a character's glyph in the current font, with its offsets and size; for U+0020 the width
/// is the space width, the rest 0 and no rows; without a glyph all 0 and null.
const uint8_t* GetUnicodeGlyph(char16_t character, int* xOffset, int* yOffset, int* width, int* height);
/// True for U+0020 and for a character with a glyph.
bool HasUnicodeGlyph(char16_t character);
/// The advance: the space width for U+0020; otherwise x offset + width + 1, - 1 compact, + 1 bold,
/// + 1 italic (a character without glyph thus advances by 1 and the style's extras).
int GetUnicodeCharWidth(char16_t character);
/// 0 for U+0020, else the glyph's height + 1.
int GetUnicodeCharHeight(char16_t character);

namespace UnicodeFontInternal {
/// Frees the fonts and puts the font, style, saved style, space width, compact and escape switches back
/// to their start. Serves tests: the client keeps its text state to the end.
void ResetForTests();
}  // namespace UnicodeFontInternal
