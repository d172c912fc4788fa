// Unicode text in the current font and style: measuring, line breaking, wrapped layout, and the drawers
// (plain, with "^" colour escapes, selected, with an ellipsis, wrapped).
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

// Texts are zero-terminated UTF-16. The drawers write into a 16-bit pixel array with its pitch in pixels;
// x is the pen position and y the top of the line. A pixel is written only inside the clip rectangle,
// which the caller keeps inside the array. The colour is written as it is given: it must already be in
// the back buffer's format (555, or 565 while the 565 flag is on). Main thread only.

// ---- Measuring ----

/// The sum of the advances of all characters, or of the first n.
int GetUnicodeTextWidth(const char16_t* text);
int GetUnicodeTextWidthN(int n, const char16_t* text);
/// The leading characters whose advances fit: each is taken while the width left is greater than it.
int CountUnicodeCharsFitting(const char16_t* text, int width);
/// Width: the advances of the characters that are U+0020 or have a glyph. Height: 18 in fonts 0-2,
/// else the height of the first character (of "!" when it is a space; 0 for an empty text). Top 0.
void MeasureUnicodeText(const char16_t* text, int* width, int* height, int* top);
/// Whether a line may break between a and the next character b (spaces, ideographs and the opening and
/// closing punctuation of Chinese, Japanese and Korean text).
bool IsLineBreakAllowed(char16_t a, char16_t b);
/// The index of the last character of the first line within the width, or -2 when the text fits. A line
/// end at index j ends the line at j - 1.
int FindUnicodeWrapPoint(const char16_t* text, int width);
/// The widest line and the sum of the line heights of the wrapped text; top 0.
void MeasureUnicodeTextWrapped(const char16_t* text, int wrapWidth, int* width, int* height, int* top);
/// Where a character index lies in the wrapped text: x within its line, y the heights of the lines above.
/// An index on a character dropped at a break leaves both 0.
void GetUnicodeTextCaretPos(int index, const char16_t* text, int wrapWidth, int* x, int* y);
/// The longest prefix length (from the text's length down to 1) whose end lies inside the box; 0 when none.
int FitUnicodeTextToBox(const char16_t* text, int wrapWidth, int boxWidth, int boxHeight);

// ---- Drawing ----

/// One line; with the colour-escape switch on, "^F", "^L", "^M" and "^R" change the colour and "^n"
/// restores the call's colour.
void DrawUnicodeText(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                     const GumpRect& clip);
/// One line without escapes; characters first to last (both included, counted over every character) in
/// the selection colour.
void DrawUnicodeTextSelected(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                             const GumpRect& clip, uint16_t selectionColour, int firstSelected, int lastSelected);
/// One line that ends in up to three dots where it would pass clip.right.
void DrawUnicodeTextEllipsis(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                             const GumpRect& clip);
/// The wrapped lines downward from y, each at x or, with the centre flag, centred in the wrap width.
void DrawUnicodeTextWrapped(uint16_t* destination, int wrapWidth, int pitch, const char16_t* text, int x, int y,
                            uint16_t colour, const GumpRect& clip, bool centre);
/// The wrapped lines with a selection given in indexes of the whole text.
void DrawUnicodeTextWrappedSelected(uint16_t* destination, int wrapWidth, int pitch, const char16_t* text, int x,
                                    int y, uint16_t colour, const GumpRect& clip, uint16_t selectionColour,
                                    int firstSelected, int lastSelected);

// ---- Colour escapes ----

/// The colour an escape letter gives in the current output format (555, or 565 while the 565 flag is
/// on); false for a letter without one ("n" included: it restores the call's colour).
bool GetUnicodeEscapeColour(char16_t letter, uint16_t& colour);
