// IFF string tables: texts with optional colours, fonts, positions, time windows and lookup keys, found
// by base name and language, and the list of loaded tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/wide_string.h"

/// One loaded string table. The file is FORM "DATA" > FORM "LANG" > chunk "INFO" (language text, u32
/// character size 1 or 2, u32 value, table name text, u32 value, u32 string count), then in any order
/// "TEXT" (count zero-terminated texts, 8-bit or UTF-16), "COLR" (three u32 a, b, c per string: colour
/// (a << 16) + (b << 8) + c), "FONT" (u32), "POSN" (u32 x, y), "TIME" (u32 start, end) and "TKEY" (u32
/// string index, u32 key count k, k u32 keys). Numbers are little-endian. Other elements are skipped.
///
/// A malformed table loads as far as its data go: the string count is held to what the rest of the
/// form could describe, each chunk gives at most the records its bytes hold, a key list keeps at most
/// 1000 keys, and the INFO texts at most 511 bytes. Absent chunks leave their arrays empty, and the
/// accessors then answer that the value is absent.
class CStringTable {
public:
    static constexpr int32_t kMaxKeys = 1000;
    static constexpr size_t kInfoTextSize = 512;

    /// The keys of one string: `GetString(key)` answers the string at `stringIndex`.
    struct KeyList {
        uint32_t stringIndex = 0;
        std::vector<uint32_t> keys;
    };

    CStringTable();
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    /// Parses a whole table image; true when the three outer elements were there (the table is then
    /// loaded, as far as its data go).
    bool ReadImage(const uint8_t* image, size_t size, const char* fileName);

    /// Without key lists: string n, null outside 0..count - 1; with key lists: the string whose list
    /// holds n, null when none does.
    const CWideString* GetString(int32_t n) const;
    int32_t GetCount() const { return count; }
    /// The first string whose time window [start, end] holds t, with its index; null and -1 when none
    /// does or there is no TIME chunk.
    const CWideString* FindByTime(uint32_t t, int32_t& index) const;

    // The client never calls these: the readers of string tables take a string by number or by time and
    // draw it in a font, colour and place of their own.
    /// The first index (in index order) whose string equals the text, or -1.
    int32_t FindIndexOf(const char16_t* text) const;
    /// x or y of string n; 0 out of range or without a POSN chunk.
    uint32_t GetPositionX(int32_t n) const;
    uint32_t GetPositionY(int32_t n) const;
    /// The colour or font of string n; false out of range or when the chunk was absent.
    bool GetColor(int32_t n, uint32_t& value) const;
    bool GetFont(int32_t n, uint32_t& value) const;

    int32_t loaded = 0;
    std::string baseName;   ///< the name the table was requested by
    std::string language;   ///< first INFO text
    std::string tableName;  ///< second INFO text
    int32_t characterSize = 0;
    uint32_t infoValues[2] = {0, 0};  ///< read and kept
    int32_t count = 0;
    std::vector<std::unique_ptr<CWideString>> strings;
    std::vector<uint32_t> timeStarts;
    std::vector<uint32_t> timeEnds;
    std::vector<uint32_t> positionsX;
    std::vector<uint32_t> positionsY;
    std::vector<uint32_t> colours;
    std::vector<uint32_t> fonts;
    std::vector<KeyList> keyLists;
};

// The loaded tables: one list, newest first, main thread only. A table stays loaded until it is
// reloaded or `FreeStringTables` runs (localisation's shut-down).

/// Finds a loaded table or reads one. With `reload` the loaded one is removed first. On failure: null, or
/// with `fatal` the fatal log entry (an empty text), which ends the program.
CStringTable* LoadStringTable(const char* baseName, const char* languageCode, const char* tableName, bool reload,
                              bool fatal, bool noFallback);
/// The loaded table with this base name, language (the code cut to three characters) and table name,
/// all compared without case; without `noFallback` the current, then the default language code are
/// tried as well.
CStringTable* FindStringTable(const char* baseName, const char* languageCode, const char* tableName,
                              bool noFallback);
/// Unlinks and destroys the table that `FindStringTable` finds (with fallback).
void RemoveStringTable(const char* baseName, const char* languageCode, const char* tableName);
/// Reads the first of the table's files that exists into the table: base.code, then
/// language\base.code, with the requested code; unless `noFallback`, the same with the current and then
/// the default language code. False when none exists or the file is not a string table.
bool ReadIffStringTable(CStringTable& table, const char* baseName, const char* languageCode, const char* tableName,
                        bool noFallback);
/// The six file names `ReadIffStringTable` tries, in order (only two with `noFallback`).
std::vector<std::string> StringTableFileNames(const char* baseName, const char* languageCode, bool noFallback);
/// Destroys every loaded table.
void FreeStringTables();
/// How many times `FreeStringTables` has run: a reader that remembers which tables are missing forgets
/// that when the count changes (the next install may have them).
uint32_t StringTablesFreedCount();
/// The number of loaded tables. Serves tests: the client finds its tables by name.
size_t GetLoadedStringTableCount();
