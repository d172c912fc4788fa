// Localisation: the language list and the current language, the text tables by number, the lookups with
// arguments, and the start-up that loads them with the IFF string tables.
#include "assets/legacy/localisation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/assets_boundary.h"
#include "assets/legacy/iff_reader.h"
#include "assets/legacy/string_table.h"
#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "base/threads/text_utils.h"
#include "base/wide_text.h"
#include "platform/locale.h"

namespace {

constexpr uint32_t kDataForm = IffTag("DATA");
constexpr uint32_t kLangForm = IffTag("LANG");
constexpr uint32_t kWindowsForm = IffTag("WIN3");
constexpr uint32_t kCodeChunk = IffTag("CODE");
// Also sizes the text buffer in `ReadLangCodeImage`, so a text from an accepted chunk always fits
// with its terminator.
constexpr uint32_t kMaxCodeChunk = 1024;
constexpr uint8_t kDefaultLanguageId = 101;
constexpr size_t kClilocHeaderSize = 6;
constexpr size_t kClilocRecordHeader = 7;  // u32 number, u8 flag, u16 length

/// Program lifetime from `InitLocalisation` to `ShutdownLocalisation`; main thread only.
struct LocalisationState {
    // `FindRecord` takes the first match, so a record added later hides an older one with the same
    // code. Each record has its own allocation, so inserting at the front does not move it and the
    // raw pointers below stay valid.
    std::vector<std::unique_ptr<LanguageRecord>> records;  ///< newest first
    // Points into `records` without owning; it has to be reset before the records are freed, as
    // does `current`.
    const LanguageRecord* defaultRecord = nullptr;
    const LanguageRecord* current = nullptr;
    // Up to three letters and a terminator. An empty code means that no language has been chosen
    // yet.
    char currentCode[4] = {0, 0, 0, 0};
    int languageIndex = 0;
    std::unique_ptr<ClilocTable> currentTable;
    // Stays null at start-up when the current language is English, as the current table then
    // serves both lookups.
    std::unique_ptr<ClilocTable> englishTable;
    std::vector<std::string> extraCodes;  ///< newest first
    bool initialised = false;
};
LocalisationState g_localisation;

/// The shared buffer every lookup decodes into before copying.
char16_t g_lookupBuffer[kClilocLookupUnits];

/// Numbers whose "#" arguments stay as they are, and numbers whose arguments are always censored.
constexpr uint32_t kRawNumbers[] = {1041473, 1041509, 1041601, 1043305, 1046414, 1050045, 1060802,
                                    1060804, 1060805, 1060806, 1061112, 1061639, 1062449, 1062452,
                                    1062453, 1062454, 1062481, 1062498, 1070722, 1072305};
// 1072305 is in both lists: its "#" arguments stay as written and are censored too.
constexpr uint32_t kCensoredNumbers[] = {1062613, 1072305, 1076226};
// Both ends are allowed. The range applies to numbers written in a template's "~#" token and in a
// "#" argument alike.
constexpr int64_t kFirstTextNumber = 500000;
constexpr int64_t kLastTextNumber = 1999999;

bool CodeEquals(const char* a, const char* b) { return TextEqualsNoCase(a, b); }

// Keeps at most three characters and fills the rest with zeros, so the code is always terminated
// and no letters of a longer old code remain. Null gives an empty code.
void SetCode(char (&target)[4], const char* code) {
    size_t i = 0;
    for (; code != nullptr && i < 3 && code[i] != 0; ++i) target[i] = code[i];
    for (; i < 4; ++i) target[i] = 0;
}

const LanguageRecord* FindRecord(const char* code) {
    for (const auto& record : g_localisation.records) {
        if (CodeEquals(record->code, code)) return record.get();
    }
    return nullptr;
}

// The index is the position in the list, so "DEU" gives 3. A code that is not listed gives 0, the
// same as English.
int ComputeLanguageIndex(const char* code) {
    static constexpr const char* kIndexCodes[] = {"ENU", "KOR", "JPN", "DEU", "FRA", "ESP"};
    for (int i = 0; i < 6; ++i) {
        if (CodeEquals(code, kIndexCodes[i])) return i;
    }
    return 0;
}

// A table that is not loaded is treated like a missing number. Either way `out` is overwritten:
// with an empty text when quiet, otherwise with an error naming the number.
CWideString& LookupInTable(const ClilocTable* table, CWideString& out, uint32_t number, int32_t quiet) {
    const std::string* text = nullptr;
    if (table != nullptr) {
        const auto it = table->texts.find(number);
        if (it != table->texts.end()) text = &it->second;
    }
    if (text == nullptr) {
        if (quiet != 0) {
            out = u"";
        } else {
            out = u"Error (MegaCliloc) : StringId Not Found : ";
            out.AppendUInt(number);
        }
        return out;
    }
    // Each lookup overwrites the one shared buffer, which is why lookups belong on a single
    // thread.
    Utf8ToWide(g_lookupBuffer, text->c_str(), kClilocLookupUnits);
    out = g_lookupBuffer;
    return out;
}

/// The text of a number named by a token or a "#" argument.
void LookupTokenText(CWideString& out, uint32_t number) {
    // The setting is asked for on each token, so a change takes effect with the next text that is
    // filled in.
    if (GetAssetsBoundary().englishItemNames()) {
        CliLocLookupEnglish(out, number);
    } else {
        CliLocLookup(out, number);
    }
}

/// A decimal number with an optional sign at text[i]; moves i past it. Held to the int64 range.
int64_t ParseTokenNumber(const char16_t* text, int32_t& i, bool sign) {
    bool negative = false;
    if (sign && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    // The cap of 21474836470 keeps the next multiplication far below the int64 limit and still
    // lies above every range the callers accept, so an endless row of digits is reported as out of
    // range. Without any digit the result is 0, which the callers refuse as well.
    for (; IsDigitW(text[i]); ++i) value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX * 10LL);
    return negative ? -value : value;
}

// Drops whatever was built so far. Value 7 in text 1042971 ends in "7 : 1042971". The longest
// int64 and u32 with the separator take 34 bytes with the terminator, well inside the buffer.
void SetError(CWideString& result, const char16_t* message, int64_t value, uint32_t number) {
    result = message;
    char digits[48];
    std::snprintf(digits, sizeof digits, "%lld : %u", static_cast<long long>(value), number);
    for (const char* p = digits; *p != 0; ++p) result += static_cast<char16_t>(*p);
}

}  // namespace

// English is loaded first and the language's file over it, so a number missing from the
// translation keeps its English text. The code is cut to three letters for the file name:
// "deutsch" reads ".deu".
ClilocTable::ClilocTable(const char* base, const char* languageCode) : code(languageCode != nullptr ? languageCode : "") {
    const std::string name = base != nullptr ? base : "";
    LoadClilocFile(*this, (name + ".enu").c_str());
    const std::string cut = code.substr(0, 3);
    if (!CodeEquals(cut.c_str(), "enu")) LoadClilocFile(*this, (name + "." + cut).c_str());
}


// A second call does nothing until `ShutdownLocalisation` has reset the flag. The order matters:
// the records must exist before a language is selected, and the language must be settled before
// its texts are loaded.
void InitLocalisation() {
    if (g_localisation.initialised) return;
    // 2. The built-in English record, always there and the default.
    auto english = std::make_unique<LanguageRecord>();
    SetCode(english->code, "enu");
    english->id = kDefaultLanguageId;
    english->name = "English";
    english->country = "United States";
    // Taken before the record is moved into the list; the move hands over ownership only, so the
    // address stays good. Being added first, this record falls behind any "enu" record from the
    // language file in later searches.
    g_localisation.defaultRecord = english.get();
    AddLanguageRecord(std::move(english));
    // 3.-5. The known languages, the profile's language, then the configured one.
    ReadLangCodeIff();
    SelectCurrentLanguage();
    char configured[64] = {};
    if (GetAssetsBoundary().readUserLanguageCode(configured, sizeof configured)) {
        // Only stores the code, so a second selection is needed for the record and index to
        // follow. An unknown configured code ends as English, not as the profile's language; an
        // empty one lets the profile decide again.
        SetLanguageCode(configured);
        SelectCurrentLanguage();
    }
    // 6. The texts.
    LoadAllStringTables();
    g_localisation.initialised = true;
}

void ShutdownLocalisation() {
    GetAssetsBoundary().shutdownTranslationClient();
    g_localisation.currentTable.reset();
    g_localisation.englishTable.reset();
    FreeStringTables();
    // The raw pointers go before the records they point into.
    g_localisation.current = nullptr;
    g_localisation.defaultRecord = nullptr;
    g_localisation.records.clear();
    g_localisation.extraCodes.clear();
    // The code must be emptied too, or the next start would keep it and not ask for the profile's
    // language.
    SetCode(g_localisation.currentCode, "");
    g_localisation.languageIndex = 0;
    g_localisation.initialised = false;
}

CWideString& CliLocLookup(CWideString& out, uint32_t number, int32_t, int32_t quiet) {
    return LookupInTable(g_localisation.currentTable.get(), out, number, quiet);
}

// While English is current, the current table already holds the English texts and no second copy
// is loaded.
CWideString& CliLocLookupEnglish(CWideString& out, uint32_t number, int32_t, int32_t quiet) {
    if (CodeEquals(g_localisation.currentCode, "enu")) {
        return LookupInTable(g_localisation.currentTable.get(), out, number, quiet);
    }
    // Loaded on first need when start-up did not do it, for example after the language code was
    // changed; it then stays until shutdown.
    if (!g_localisation.englishTable) g_localisation.englishTable = std::make_unique<ClilocTable>(kClilocBase, "enu");
    return LookupInTable(g_localisation.englishTable.get(), out, number, quiet);
}

// Splits at TABs and leaves the text untouched when there are no arguments. "a\t\tb" gives "a", an
// empty argument and "b", so the numbering holds across gaps; "a\t" gives just "a".
void CliLocLookupWithArgs(CWideString& text, const char16_t* arguments, uint32_t number, bool raw, bool censor) {
    if (arguments == nullptr || arguments[0] == 0) return;
    std::vector<std::u16string> pieces;
    const char16_t* start = arguments;
    for (const char16_t* p = arguments;; ++p) {
        if (*p != u'\t' && *p != 0) continue;
        // Arguments beyond the limit are dropped, and a token that names one is then reported as
        // out of range.
        if (static_cast<int>(pieces.size()) < kMaxClilocArgs) pieces.emplace_back(start, p);
        if (*p == 0 || p[1] == 0) break;  // a TAB at the very end starts no argument
        start = p + 1;
    }
    // Collected only once all pieces are in place: a growing vector moves its strings, and a short
    // string's characters may lie inside the string object itself.
    std::vector<const char16_t*> pointers;
    for (const std::u16string& piece : pieces) pointers.push_back(piece.c_str());
    FormatClilocArgs(text, pointers.data(), static_cast<int32_t>(pointers.size()), number, raw, censor);
}

// Copies the template to a result and replaces each token: "Hello ~1_NAME~!" with "Bob" becomes
// "Hello Bob!". The digits after "~" choose the argument, and the rest up to the closing "~" is
// only a label. At the first bad token the scan stops and an error message replaces the whole
// text.
void FormatClilocArgs(CWideString& text, const char16_t* const* arguments, int32_t count, uint32_t number, bool raw,
                      bool censor) {
    // 1. The numbers with a rule of their own.
    if (std::find(std::begin(kRawNumbers), std::end(kRawNumbers), number) != std::end(kRawNumbers)) raw = true;
    // The two lists only switch the flags on; a flag the caller has set stays set for all numbers.
    if (IsCensoredCliloc(number)) censor = true;
    // 2. Scan a copy, character by character.
    const CWideString source(text.GetText() != nullptr ? text.GetText() : u"");
    const char16_t* s = source.GetText();
    const int32_t length = source.Length();
    CWideString result(u"");
    CWideString token;
    int32_t i = 0;
    while (i < length) {
        if (s[i] != u'~') {
            result += s[i++];
            continue;
        }
        // 3. An escaped "~" is kept; the "\" before it is already in the result.
        if (i > 0 && s[i - 1] == u'\\') {
            // Both characters stay, so "\~" in the template is still "\~" in the result.
            result += s[i++];
            continue;
        }
        // 4. A token.
        ++i;
        int64_t value = 0;
        const CWideString* tokenText = nullptr;
        // "~#1042971~" inserts the text of that number and uses up no argument.
        if (s[i] == u'#') {
            ++i;
            value = ParseTokenNumber(s, i, false);
            if (value < kFirstTextNumber || value > kLastTextNumber) {
                SetError(result, u"Error (TID): Token Out of Range : ", value, number);
                // Leaves the whole scan, not just this token, so the error set above is what ends
                // up in `text`.
                break;
            }
            LookupTokenText(token, static_cast<uint32_t>(value));
            tokenText = &token;
        } else {
            // A sign is accepted here, so "~+2~" means argument 2, while "~-2~" gives -2 and is
            // reported with its sign.
            value = ParseTokenNumber(s, i, true);
            // Arguments count from 1, so this also keeps the index `value - 1` inside the array. A
            // "~" with no digits behind it parses as 0 and is refused here.
            if (value < 1 || value > count) {
                SetError(result, u"Error (TID): Token Out of Range : ", value, number);
                break;
            }
            const char16_t* argument = arguments != nullptr ? arguments[value - 1] : nullptr;
            // An argument "#1042971" is replaced by the text of that number, and anything behind
            // its digits is ignored. With `raw` set it is inserted as it stands, "#" included.
            if (argument != nullptr && argument[0] == u'#' && !raw) {
                int32_t at = 1;
                const int64_t named = ParseTokenNumber(argument, at, false);
                if (named < kFirstTextNumber || named > kLastTextNumber) {
                    SetError(result, u"Error (TID): Provided Token Out of Range : ", named, number);
                    break;
                }
                LookupTokenText(token, static_cast<uint32_t>(named));
                tokenText = &token;
            } else if (argument != nullptr) {
                token = argument;
                tokenText = &token;
            }
        }
        // Reached with no text when the argument's pointer, or the whole array, is null. An empty
        // argument is not null and simply inserts nothing.
        if (tokenText == nullptr || tokenText->GetText() == nullptr) {
            SetError(result, u"Error (TID): Null Token : ", value, number);
            break;
        }
        // Runs before the append, so only inserted text is passed to the censor and the template's
        // own words are not.
        if (censor) GetAssetsBoundary().censorText(token.GetBuffer());
        // Goes to the result and not back into the source, so a "~" inside an argument starts no
        // new token.
        result += token;
        // The rest of the token up to and including its closing "~"; without one the text ends.
        while (i < length && s[i] != u'~') ++i;
        ++i;
    }
    // 5. The filled-in text replaces the template.
    text = result;
}

const LanguageRecord* GetCurrentLanguage() { return g_localisation.current; }

const char* GetLanguageCode() { return g_localisation.currentCode; }

int GetLanguageIndex() { return g_localisation.languageIndex; }

// Null asks for the current language and gives 0 when none is selected. An unknown code gives the
// default record's id, or 101 while there is no such record.
uint8_t GetLanguageId(const char* code) {
    if (code == nullptr) return g_localisation.current != nullptr ? g_localisation.current->id : 0;
    if (const LanguageRecord* record = FindRecord(code)) return record->id;
    return g_localisation.defaultRecord != nullptr ? g_localisation.defaultRecord->id : kDefaultLanguageId;
}

// Needs the built-in record, which exists from early in `InitLocalisation` until
// `ShutdownLocalisation`.
const char* GetDefaultLanguageCode() {
    if (g_localisation.defaultRecord == nullptr) LogFatal("%s", "");
    return g_localisation.defaultRecord->code;
}

// Searches by the code and not through `current`, so it follows `SetLanguageCode` at once. A code
// without a record gives the default language's name.
const char* GetCurrentLanguageName() {
    if (const LanguageRecord* record = FindRecord(g_localisation.currentCode)) return record->name.c_str();
    if (g_localisation.defaultRecord == nullptr) LogFatal("%s", "");
    return g_localisation.defaultRecord->name.c_str();
}

// Brings code, record and index into step. A code that is already set wins over the profile, which
// is how the configured language takes effect. The default record must exist, as it is the
// fallback for a profile without a code.
void SelectCurrentLanguage() {
    // 1. The profile's language when no code is set yet.
    if (g_localisation.currentCode[0] == 0) {
        SetCode(g_localisation.currentCode, Platform::GetProfileLanguageCode().c_str());
        if (g_localisation.currentCode[0] == 0) SetCode(g_localisation.currentCode, GetDefaultLanguageCode());
    }
    // 2. Its record; an unknown code becomes English.
    g_localisation.current = FindRecord(g_localisation.currentCode);
    if (g_localisation.current == nullptr) {
        // The code is rewritten along with the record, so later lookups and file names use English
        // as well.
        SetCode(g_localisation.currentCode, "enu");
        g_localisation.current = FindRecord("enu");
    }
    // 3. The language's index follows its code.
    g_localisation.languageIndex = ComputeLanguageIndex(g_localisation.currentCode);
}

// Tries the second name when the first gives no data. The result tells that a file was loaded, not
// that its contents could be read.
bool ReadLangCodeIff() {
    uint8_t* image = nullptr;
    int32_t size = FileManager::loadFile(kLanguageFileName, &image);
    if (size <= 0) size = FileManager::loadFile(kLanguageFileFallback, &image);
    if (size <= 0) return false;
    ReadLangCodeImage(image, static_cast<size_t>(size));
    // Can be freed here because the records hold their own copies of code, name and country.
    std::free(image);
    return true;
}

// The image is three nested FORMs, DATA, LANG and WIN3, around a row of CODE chunks. Each of these
// holds a code text, a u32 id, a name and a country, read in that order. Records added before a
// break in the data stay in the list.
bool ReadLangCodeImage(const uint8_t* image, size_t size) {
    IffReader reader(image, size);
    reader.SetName(kLanguageFileFallback);
    if (!reader.EnterForm(kDataForm) || !reader.EnterForm(kLangForm) || !reader.EnterForm(kWindowsForm)) return false;
    while (!reader.AtEnd()) {
        const uint32_t tag = reader.PeekTag();
        // Fewer than four bytes are left, or the tag itself is zero; neither can be an element to
        // read.
        if (tag == 0) break;
        if (!reader.IsChunk(kCodeChunk)) {
            // A refused skip leaves the position where it was, so going on would loop forever.
            if (!reader.SkipElement()) break;
            continue;
        }
        if (!reader.EnterChunk(kCodeChunk)) break;
        if (reader.LastChunkSize() > kMaxCodeChunk) {  // a larger CODE chunk is skipped whole
            reader.ExitChunk(kCodeChunk, false);
            continue;
        }
        char text[kMaxCodeChunk + 1];
        reader.ReadString(text, sizeof text);
        auto record = std::make_unique<LanguageRecord>();
        for (size_t i = 0; i < 3 && text[i] != 0; ++i)
            record->code[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        // Only the low byte counts: 0x00000165 gives 101. An id equal to the character "?" is
        // stored as 0.
        const uint8_t id = static_cast<uint8_t>(reader.ReadU32() & 0xFF);
        record->id = id == '?' ? 0 : id;
        reader.ReadString(text, sizeof text);
        record->name = text;
        reader.ReadString(text, sizeof text);
        record->country = text;
        // Goes to the front, so of two chunks with the same code the later one is found. Refused
        // reads give 0 or empty texts, and the record is added all the same.
        AddLanguageRecord(std::move(record));
        reader.ExitChunk(kCodeChunk, false);
    }
    // The reader leaves the three forms it entered.
    reader.ExitForm(kWindowsForm);
    reader.ExitForm(kLangForm);
    reader.ExitForm(kDataForm);
    return true;
}

// Adds to whatever the table already holds. A missing file is logged and changes nothing, which
// leaves the English texts in place when a translation is absent.
void LoadClilocFile(ClilocTable& table, const char* fileName) {
    std::FILE* file = FileManager::open(fileName, "rb");
    if (file == nullptr) {
        LogError("Couldn't open file (%s)!", fileName);
        return;
    }
    uint8_t header[kClilocRecordHeader];
    std::string text;
    // What the file held that could not be used: the records before it stay in the table.
    std::string problem;
    // `at` counts the bytes consumed and serves only the messages. The six header bytes are passed
    // over without being interpreted.
    size_t at = FileManager::read(header, 1, kClilocHeaderSize, file);
    if (at == kClilocHeaderSize) {
        // Records until the end of the file; one cut short by the end is dropped.
        for (size_t got; (got = FileManager::read(header, 1, kClilocRecordHeader, file)) > 0;) {
            // Reading 0 bytes ended the loop normally; 1 to 6 bytes mean a record header cut off
            // by the end of the file.
            const size_t start = at;
            at += got;
            if (got != kClilocRecordHeader) {
                problem = "the record at byte " + std::to_string(start) + " is cut short at byte " +
                          std::to_string(at);
                break;
            }
            // Little-endian: the bytes 20 A1 07 00 give 500000. The top byte is widened to
            // unsigned before its shift, so numbers from 0x80000000 up stay correct.
            const uint32_t number = header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
            // Two bytes, so a damaged length can ask for at most 65535 bytes.
            const uint32_t length = header[5] | header[6] << 8;
            text.resize(length);
            got = FileManager::read(text.data(), 1, length, file);
            at += got;
            if (got != length) {
                problem = "the text of number " + std::to_string(number) + " at byte " +
                          std::to_string(start) + " is cut short at byte " + std::to_string(at);
                break;
            }
            // An overlong text is cut only after it was read in full; reading less would start the
            // next record in the middle of this text.
            text.resize(length <= kClilocWholeLimit ? length : kClilocCutLength);
            // A repeated number replaces the earlier text, which is also how a translation
            // overrides the English loaded before it.
            table.texts.insert_or_assign(number, text);
        }
    } else {
        problem = "it is shorter than its 6-byte header";
    }
    // A read error also looks like a short read, so it is checked last and replaces the "cut
    // short" message. It must be asked before the file is closed.
    if (std::ferror(file) != 0) problem = "it could not be read past byte " + std::to_string(at);
    if (!problem.empty()) LogDamagedFile("localised text file", file, fileName, problem);
    FileManager::close(file);
}

void LoadAllStringTables() {
    const char* code = g_localisation.current != nullptr ? g_localisation.current->code : g_localisation.currentCode;
    g_localisation.currentTable = std::make_unique<ClilocTable>(kClilocBase, code);
    // Skipped for English, where the table just loaded is already the English one.
    if (!CodeEquals(g_localisation.currentCode, "enu")) {
        g_localisation.englishTable = std::make_unique<ClilocTable>(kClilocBase, "enu");
    }
    for (const char* name : kStartupStringTables) LoadStringTable(name, GetLanguageCode(), name, false, false, false);
}

// Stores the code and nothing more: `SelectCurrentLanguage` has to run for the record and index,
// then `LoadAllStringTables` for the texts. Null keeps the old code.
void SetLanguageCode(const char* code) {
    if (code != nullptr) SetCode(g_localisation.currentCode, code);
}

// Takes ownership; a null record is ignored.
void AddLanguageRecord(std::unique_ptr<LanguageRecord> record) {
    if (record) g_localisation.records.insert(g_localisation.records.begin(), std::move(record));
}

// Stores the first three letters and compares by them, so "deutsch" adds nothing once "deu" is
// listed. These codes are kept apart from the language records and do not affect `FindRecord`.
void AddLanguageCode(const char* code) {
    if (code == nullptr || CodeEquals(code, "iff") || HasLanguageCode(code)) return;
    g_localisation.extraCodes.insert(g_localisation.extraCodes.begin(), std::string(code).substr(0, 3));
}

bool HasLanguageCode(const char* code) {
    const std::string cut = std::string(code != nullptr ? code : "").substr(0, 3);
    return std::any_of(g_localisation.extraCodes.begin(), g_localisation.extraCodes.end(),
                       [&](const std::string& known) { return CodeEquals(known.c_str(), cut.c_str()); });
}

// Compares the code as given, without cutting it to three letters.
bool IsLatinLanguage(const char* code) {
    for (const char* latin : {"enu", "fra", "deu", "esp"}) {
        if (CodeEquals(code, latin)) return true;
    }
    return false;
}

bool IsCensoredCliloc(uint32_t number) {
    return std::find(std::begin(kCensoredNumbers), std::end(kCensoredNumbers), number) != std::end(kCensoredNumbers);
}

CStringTable* GetStringTableOrFail(const char* baseName, const char* languageCode, const char* tableName) {
    CStringTable* table = FindStringTable(baseName, languageCode, tableName, false);
    if (table == nullptr) LogFatal("%s", "");
    return table;
}

namespace LocalisationInternal {
// Gives an empty text where `GetDefaultLanguageCode` would end in a fatal error, so it can be
// asked before start-up and after shutdown.
const char* DefaultCodeOrEmpty() {
    return g_localisation.defaultRecord != nullptr ? g_localisation.defaultRecord->code : "";
}
const ClilocTable* CurrentTable() { return g_localisation.currentTable.get(); }
// Null until an English table of its own was loaded, which need not happen while English is the
// current language.
const ClilocTable* EnglishTable() { return g_localisation.englishTable.get(); }
}  // namespace LocalisationInternal
