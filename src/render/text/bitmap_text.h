// Text in the bitmap fonts: single lines, lines with an ellipsis, measuring, counting and word wrapping.
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

// Texts are NUL-terminated 8-bit strings; every byte is a character 0-255 (unsigned), and codes below 32
// never have a glyph. The single-line calls take y as the baseline row; the wrapped calls take y as the top
// of the block. A missing font (an empty slot, 25, or any number outside 0-24) draws nothing and is
// reported once per font (`ReportMissingFont`). The calls allocate nothing: their work buffers are fixed
// arrays. Main thread only.

/// The most characters the ellipsis, wrapping and caret calls take from an 8-bit text, and from UTF-16.
inline constexpr int kTextWorkLimit = 255;
inline constexpr int kWideTextWorkLimit = 256;
/// The most indent blanks the wrapped calls put before a line.
inline constexpr int kWrapIndentLimit = 255;

/// Draws one line from x, each character advancing by its width; stops at the first character that draws
/// nothing. False (nothing drawn) when the font is missing.
bool DrawText(int x, int y, int font, int hue, const char* text, uint16_t* destination, int pitch,
              const GumpRect& clip);
/// Draws the first 255 characters, shortened from the end with three dots when wider than up to
/// clip.right; characters that draw nothing advance by 0 and do not stop the line. False when the font is
/// missing.
bool DrawTextEllipsis(int x, int y, int font, int hue, const char* text, uint16_t* destination, int pitch,
                      const GumpRect& clip);
/// The same for a UTF-16 text (at most 256 characters); characters above 255 have no glyph.
bool DrawTextEllipsisW(int x, int y, int font, int hue, const char16_t* text, uint16_t* destination, int pitch,
                       const GumpRect& clip);
/// `DrawText` into the back buffer (pitch W, no ring offset), going on past characters that draw nothing.
/// The clip is cut to the back buffer. The client never calls it: all 8-bit text is drawn into surfaces.
bool DrawTextToBackBuffer(int x, int y, int font, int hue, const char* text, const GumpRect& clip);

/// Width, height (above + below the baseline) and ascent (above - 1) of a line; characters below 32 count
/// nothing. False, outputs untouched, when the font is missing.
bool MeasureText(int font, const char* text, int* width, int* height, int* ascent);
/// The width of the first n characters.
int MeasureTextN(int font, int n, const char* text);
/// How many leading characters fit: the text is walked while the width left is greater than the next
/// character's width.
int CountCharsFittingWidth(int font, const char* text, int width);
/// The index of the last character of the first line, or -1 when the whole text fits. A space at index 2 or
/// later is a break candidate (the line ends before it); without one the line ends before the character
/// that overflows (-1 when that is the first).
int FindTextWrapPoint(int font, const char* text, int width);

/// Draws the text (first 255 characters) word-wrapped from (x, y) as the top: each line at x (or centred in
/// `width` with the flag) on its baseline; lines after the first start with `indent` blanks (at most 255).
/// Each line takes at least one character of the text, so every text ends. Returns the height used: the
/// sum of `lineHeight` per line, or of the measured line heights when it is 0. 0 for a missing font or a
/// null text.
int DrawTextWrapped(int x, int y, int font, int hue, const char* text, int width, uint16_t* destination,
                    int pitch, const GumpRect& clip, int indent, int lineHeight, bool centre);
/// Lays the text out as `DrawTextWrapped` does: the widest line, the sum of the measured line heights and
/// the first line ascent that is not 0. False for a missing font or a null text.
bool MeasureTextWrapped(int font, const char* text, int width, int* outWidth, int* outHeight, int* outAscent,
                        int indent);
/// The position of character `index` in the text wrapped without indent: x within its line, y the heights
/// of the lines above. An index on a space dropped at a break, or past the text, leaves both 0.
void GetWrappedTextCaretPos(int font, int index, const char* text, int width, int* x, int* y);
/// The longest prefix length (down from the text's length to 1) whose end position lies within the box;
/// 0 when none does. The client never calls it: the wrapped text field finds a clicked character through
/// the caret positions on the clicked line.
int FitWrappedTextToBox(int font, const char* text, int width, int boxWidth, int boxHeight);
