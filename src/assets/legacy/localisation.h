// Localisation: the known languages and the current one, the localised texts by number ("cliloc" tables,
// English underneath every language), lookups with arguments, and the start-up that loads them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/wide_string.h"

class CStringTable;

/// One known language. The code is three lower-case letters and a zero ("enu", "deu").
struct LanguageRecord {
    char code[4] = {0, 0, 0, 0};
    uint8_t id = 0;
    std::string name;
    std::string country;
};

/// The texts of one language by number: UTF-8, as the files hold them. Built from base + ".enu" with the
/// language's own file on top, so every language keeps the English texts underneath its own.
struct ClilocTable {
    std::map<uint32_t, std::string> texts;
    std::string code;  ///< the language code it was built for

    ClilocTable() = default;
    /// Loads base + ".enu", then, when the code is not "enu", base + "." + code.
    ClilocTable(const char* base, const char* code);
};

// What localisation asks of the floors above it (the language setting, the word filter, the translation
// client) goes through assets/assets_boundary.h.

inline constexpr const char* kLanguageFileName = "language\\langcode.iff";
inline constexpr const char* kLanguageFileFallback = "langcode.iff";
inline constexpr const char* kClilocBase = "cliloc";
/// A text of more than this many bytes keeps only its first `kClilocCutLength` bytes.
inline constexpr uint32_t kClilocWholeLimit = 48080;
inline constexpr uint32_t kClilocCutLength = 4080;
/// The units of the shared lookup buffer (at most one less are decoded).
inline constexpr int32_t kClilocLookupUnits = 16384;
inline constexpr int kMaxClilocArgs = 32;

// ---- Start-up and shut-down (main thread; the tables live from `InitLocalisation` to its partner) ----

/// Once: the built-in English record, "langcode.iff", the current language (the profile language, then
/// the `UserLanguageCodeString` setting), then `LoadAllStringTables`.
void InitLocalisation();
/// Shuts the translation client down and destroys both text tables, every IFF string table and every
/// language record; the current language is forgotten.
void ShutdownLocalisation();

// ---- Lookups ----

/// The number's text from the current table into `out`: when the number is missing, the empty text
/// (quiet) or "Error (MegaCliloc) : StringId Not Found : " and the number. Returns `out`.
CWideString& CliLocLookup(CWideString& out, uint32_t number, int32_t unused = 0, int32_t quiet = 0);
/// The same from the English texts (the current table when the language is English).
CWideString& CliLocLookupEnglish(CWideString& out, uint32_t number, int32_t unused = 0, int32_t quiet = 0);
/// Splits the argument text at TAB characters (at most 32 arguments; a TAB at the very end starts none)
/// and substitutes them into the looked-up text. A null or empty argument text changes nothing.
void CliLocLookupWithArgs(CWideString& text, const char16_t* arguments, uint32_t number, bool raw, bool censor);
/// The substitution: "~k...~" takes argument k (1-count), "~#m...~" the text of number m; "\~" is kept as
/// it is. An argument "#m" is replaced by the text of m unless raw. Errors replace the whole result.
void FormatClilocArgs(CWideString& text, const char16_t* const* arguments, int32_t count, uint32_t number, bool raw,
                      bool censor);

// ---- The current language ----

/// The current record, or null. The client never calls it: the readers of the current language's tables
/// take its code from `GetLanguageCode`, the same three letters.
const LanguageRecord* GetCurrentLanguage();
/// The current code: up to three letters and a zero (empty before a language is chosen).
const char* GetLanguageCode();
/// 0 ENU, 1 KOR, 2 JPN, 3 DEU, 4 FRA, 5 ESP (the current code in upper case); 0 for any other.
int GetLanguageIndex();
/// The id of the record with the code (an unknown code: the default record's id, 101 without one);
/// null: the current record's id (0 without one).
uint8_t GetLanguageId(const char* code);
/// The default (built-in English) record's code; the fatal log entry without one.
const char* GetDefaultLanguageCode();
/// The current record's name, else the default record's; the fatal log entry when neither exists.
const char* GetCurrentLanguageName();
/// Chooses the current record from the current code (read from the profile language when empty); an
/// unknown code becomes "enu". Then the language index.
void SelectCurrentLanguage();
/// Reads the language file into the list; false when neither name exists.
bool ReadLangCodeIff();
/// Parses a language file image into the list (the part of `ReadLangCodeIff` after loading).
bool ReadLangCodeImage(const uint8_t* image, size_t size);
/// Adds a file's records to a table: a 6-byte header, then {u32 number, u8 flag, u16 length, text}.
/// A record cut by the end of the file is dropped; the records before it stay, and one warning names the
/// file and the byte where it ends.
void LoadClilocFile(ClilocTable& table, const char* fileName);
/// The current (and, for another language, the English) text table, and the ten IFF string tables.
void LoadAllStringTables();
/// The names of those ten tables, in load order.
inline constexpr const char* kStartupStringTables[] = {"intro",   "gt_0000", "gt_1010", "gt_2000", "gt_2310",
                                                        "gt_2400", "gt_5000", "gt_5400", "chat",    "optnkzql"};

// ---- Further operations (the start-up and the lookups use some of them as their own steps) ----

/// The current code becomes the first three characters and a zero; the current record is not changed.
void SetLanguageCode(const char* code);
/// Puts the record at the head of the language list.
void AddLanguageRecord(std::unique_ptr<LanguageRecord> record);
/// The numbers whose arguments are always censored.
bool IsCensoredCliloc(uint32_t number);

// The client never calls these: nothing fills the second list of codes or asks for a Latin language, and
// every table it looks up it loads with `LoadStringTable`.
/// A second list of codes, compared without case; "iff" and codes already there are not added.
void AddLanguageCode(const char* code);
bool HasLanguageCode(const char* code);
/// "enu", "fra", "deu" and "esp", without case.
bool IsLatinLanguage(const char* code);
/// `FindStringTable`, and the fatal log entry (an empty text) when it finds none.
CStringTable* GetStringTableOrFail(const char* baseName, const char* languageCode, const char* tableName);

namespace LocalisationInternal {
/// The default record's code, or the empty text when there is no default record (no fatal entry).
const char* DefaultCodeOrEmpty();
/// The text tables as they are (null until built). Serves tests: the lookups reach them directly.
const ClilocTable* CurrentTable();
const ClilocTable* EnglishTable();
}  // namespace LocalisationInternal
