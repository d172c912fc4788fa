// The texts gumps draw and look up: Unicode text in the current Unicode font, localised texts by number,
// string tables by name, and the current language's name.
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

class CWideString;

// The gump framework reaches Unicode fonts, localised texts and string tables through these calls only,
// with the renderer's and the asset system's names and arguments. Until the Unicode fonts and the IFF
// string tables exist they stand in as follows, and the bodies switch to the real calls once those land:
// - Unicode text is drawn with bitmap font 1 (each UTF-16 unit above 255 as "?"), in the colour given;
//   a line is 18 pixels high; the font, space-width and compact settings are only remembered.
// - A localised text is `CliLocLookup`'s text.
// - No string table exists unless a source is set (tests set one).
// Texts are zero-terminated UTF-16; the drawers write only inside the clip, which the caller keeps
// inside the pixel array. Main thread only.
namespace GumpText {

int GetUnicodeFont();
void SetUnicodeFont(int font);
int GetSpaceWidth();
void SetSpaceWidth(int width);
bool GetUnicodeTextCompact();
void SetUnicodeTextCompact(bool compact);

/// The advance of the whole text.
int GetUnicodeTextWidth(const char16_t* text);
/// One line from the pen position x, y the top of the line.
void DrawUnicodeText(uint16_t* destination, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                     const GumpRect& clip);
/// The text wrapped at the width, downward from y; each line at x or centred in the wrap width.
void DrawUnicodeTextWrapped(uint16_t* destination, int wrapWidth, int pitch, const char16_t* text, int x, int y,
                            uint16_t colour, const GumpRect& clip, bool centre);

/// The localised text of a number for the current language.
void LocalisedText(uint32_t number, CWideString& out);

/// A string table of the current language by base name ("gt_2310"): the row, or null outside the table;
/// `rowCount` gets the table's row count, or -1 when the table does not exist.
using StringTableSource = const CWideString* (*)(const char* baseName, int32_t row, int32_t* rowCount);
void SetStringTableSource(StringTableSource source);
const CWideString* StringTableRow(const char* baseName, int32_t row, int32_t* rowCount);

/// The current language's name ("english", ...), as the language list gives it.
const char* CurrentLanguageName();

}  // namespace GumpText
