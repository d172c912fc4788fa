// The texts gumps look up: localised texts by number, the tooltip string tables by name, and the current
// language's name.
#pragma once

#include <cstdint>

class CWideString;

// Main thread only.
namespace GumpText {

/// The localised text of a number for the current language; empty when the number has none.
void LocalisedText(uint32_t number, CWideString& out);

/// A string table of the current language by base name ("gt_2310"): the row, or null outside the table;
/// `rowCount` gets the table's row count, or -1 when the table does not exist. A table is read on its
/// first use in a run; one that is missing is not looked for again.
const CWideString* StringTableRow(const char* baseName, int32_t row, int32_t* rowCount);
/// Replaces where the rows come from (tests stand tables in); null puts the string tables back.
using StringTableSource = const CWideString* (*)(const char* baseName, int32_t row, int32_t* rowCount);
// Serves tests.
void SetStringTableSource(StringTableSource source);

/// The current language's name ("English", ...), as the language list gives it.
const char* CurrentLanguageName();

}  // namespace GumpText
