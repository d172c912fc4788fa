// The texts gumps look up: localised texts, the tooltip string tables and the language's name.
#include "gumps/gump_text.h"

#include <string>
#include <unordered_set>

#include "assets/legacy/localisation.h"
#include "assets/legacy/string_table.h"
#include "base/wide_string.h"

namespace GumpText {

namespace {

/// Rows from the string tables of the current language. Each table is read on its first use; later uses
/// only find the loaded one, so a table that is missing is not read for again in every frame. Once the
/// tables are freed (the install closed) every table is read again on its next use.
const CWideString* TableRowFromStringTables(const char* baseName, int32_t row, int32_t* rowCount) {
    static std::unordered_set<std::string> missing;
    static uint32_t freedCount = 0;
    if (freedCount != StringTablesFreedCount()) {
        freedCount = StringTablesFreedCount();
        missing.clear();
    }
    CStringTable* table = FindStringTable(baseName, GetLanguageCode(), baseName, false);
    if (table == nullptr && missing.count(baseName) == 0) {
        table = LoadStringTable(baseName, GetLanguageCode(), baseName, false, false, false);
        if (table == nullptr) missing.insert(baseName);
    }
    if (table == nullptr) return nullptr;
    *rowCount = table->GetCount();
    return row >= 0 && row < table->GetCount() ? table->GetString(row) : nullptr;
}

// Program lifetime.
StringTableSource g_tableSource = TableRowFromStringTables;

}  // namespace

void LocalisedText(uint32_t number, CWideString& out) {
    // Quietly: a number without a text gives the empty text, not the lookup's error line.
    CliLocLookup(out, number, 0, 1);
}

void SetStringTableSource(StringTableSource source) {
    g_tableSource = source != nullptr ? source : TableRowFromStringTables;
}

const CWideString* StringTableRow(const char* baseName, int32_t row, int32_t* rowCount) {
    *rowCount = -1;
    if (baseName == nullptr) return nullptr;
    return g_tableSource(baseName, row, rowCount);
}

const char* CurrentLanguageName() { return GetCurrentLanguageName(); }

}  // namespace GumpText
