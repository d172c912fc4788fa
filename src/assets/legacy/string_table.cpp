// IFF string tables: the table format, its accessors, and the list of loaded tables with the file search.
#include "assets/legacy/string_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>

#include "assets/legacy/iff_reader.h"
#include "assets/legacy/localisation.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "base/threads/text_utils.h"

namespace {

constexpr uint32_t kDataForm = IffTag("DATA");
constexpr uint32_t kLangForm = IffTag("LANG");
constexpr uint32_t kInfoChunk = IffTag("INFO");
constexpr uint32_t kTextChunk = IffTag("TEXT");
constexpr uint32_t kColourChunk = IffTag("COLR");
constexpr uint32_t kFontChunk = IffTag("FONT");
constexpr uint32_t kPositionChunk = IffTag("POSN");
constexpr uint32_t kTimeChunk = IffTag("TIME");
constexpr uint32_t kKeyChunk = IffTag("TKEY");

/// Program lifetime: the loaded tables, newest first.
std::list<std::unique_ptr<CStringTable>> g_tables;
/// Program lifetime: counts the frees, so readers that remember missing tables know when to look again.
uint32_t g_freedCount = 0;

/// The first three characters of a language code.
std::string CutCode(const char* code) { return std::string(code != nullptr ? code : "").substr(0, 3); }

/// The requested code, then (with fallback) the current and the default code; codes not yet chosen are
/// left out.
std::vector<std::string> SearchCodes(const char* languageCode, bool noFallback) {
    std::vector<std::string> codes = {CutCode(languageCode)};
    if (!noFallback) {
        for (const char* code : {GetLanguageCode(), LocalisationInternal::DefaultCodeOrEmpty()}) {
            if (code[0] != 0) codes.push_back(CutCode(code));
        }
    }
    return codes;
}

/// Reads up to `count` records of one u32 per array into the arrays, as far as the chunk's bytes go: each
/// array holds the records the chunk holds, so that a string beyond them has no value rather than zeros.
void ReadRecords(IffReader& reader, int32_t count, std::initializer_list<std::vector<uint32_t>*> arrays) {
    const uint32_t recordSize = static_cast<uint32_t>(arrays.size()) * 4;
    const uint32_t available = std::min<uint32_t>(reader.BytesLeft() / recordSize, static_cast<uint32_t>(count));
    for (std::vector<uint32_t>* array : arrays) array->assign(available, 0);
    for (uint32_t i = 0; i < available; ++i)
        for (std::vector<uint32_t>* array : arrays) (*array)[i] = reader.ReadU32();
}

/// One text of the TEXT chunk, not read past the chunk's end; false when no byte is left.
bool ReadText(IffReader& reader, int32_t characterSize, CWideString& out) {
    const uint32_t left = reader.BytesLeft();
    if (left == 0) return false;
    const uint32_t unitSize = characterSize == 2 ? 2 : 1;
    const uint8_t* start = reader.TakeBytes(0);
    uint32_t units = 0;
    while ((units + 1) * unitSize <= left) {
        const uint8_t* p = start + static_cast<size_t>(units) * unitSize;
        if ((unitSize == 2 ? (p[0] | p[1]) : p[0]) == 0) break;
        ++units;
    }
    std::u16string text(units, u'\0');
    for (uint32_t i = 0; i < units; ++i) {
        const uint8_t* p = start + static_cast<size_t>(i) * unitSize;
        text[i] = unitSize == 2 ? static_cast<char16_t>(p[0] | p[1] << 8) : static_cast<char16_t>(p[0]);
    }
    out = text.c_str();
    // Past the terminator when there is one; a text that runs to the end of the chunk ends there.
    const bool terminated = (units + 1) * unitSize <= left;
    reader.TakeBytes(terminated ? (units + 1) * unitSize : left);
    return true;
}

void ReadTexts(IffReader& reader, CStringTable& table) {
    for (int32_t i = 0; i < table.count; ++i) {
        auto text = std::make_unique<CWideString>();
        if (!ReadText(reader, table.characterSize, *text)) break;
        table.strings[static_cast<size_t>(i)] = std::move(text);
    }
}

void ReadKeyLists(IffReader& reader, CStringTable& table) {
    // As many lists as the chunk holds (each at least an index and a key count), and no more than strings.
    table.keyLists.clear();
    table.keyLists.reserve(std::min<uint32_t>(reader.BytesLeft() / 8, static_cast<uint32_t>(table.count)));
    for (int32_t i = 0; i < table.count && reader.BytesLeft() >= 8; ++i) {
        CStringTable::KeyList& list = table.keyLists.emplace_back();
        list.stringIndex = reader.ReadU32();
        // The key count comes from the file: held to the keys the chunk still holds after it, and at most
        // 1000 kept.
        const uint32_t declared = reader.ReadU32();
        const uint32_t keyCount = std::min(declared, reader.BytesLeft() / 4);
        for (uint32_t k = 0; k < keyCount; ++k) {
            const uint32_t key = reader.ReadU32();
            if (list.keys.size() < static_cast<size_t>(CStringTable::kMaxKeys)) list.keys.push_back(key);
        }
    }
}

}  // namespace

CStringTable::CStringTable() = default;
CStringTable::~CStringTable() = default;

bool CStringTable::ReadImage(const uint8_t* image, size_t size, const char* fileName) {
    IffReader reader(image, size);
    reader.SetName(fileName);
    if (!reader.EnterForm(kDataForm) || !reader.EnterForm(kLangForm) || !reader.EnterChunk(kInfoChunk)) return false;
    char text[kInfoTextSize];
    reader.ReadString(text, sizeof text);
    language = text;
    characterSize = static_cast<int32_t>(reader.ReadU32());
    infoValues[0] = reader.ReadU32();
    reader.ReadString(text, sizeof text);
    tableName = text;
    infoValues[1] = reader.ReadU32();
    const auto declared = static_cast<int32_t>(reader.ReadU32());
    reader.ExitChunk(kInfoChunk, true);
    // No more strings than the rest of the form has bytes, and none below 0; each other chunk's arrays are
    // sized by its own bytes.
    count = std::clamp<int32_t>(declared, 0, static_cast<int32_t>(std::min<uint32_t>(reader.BytesLeft(), INT32_MAX)));
    strings.clear();
    strings.resize(static_cast<size_t>(count));

    while (!reader.AtEnd()) {
        const uint32_t tag = reader.PeekTag();
        if (tag == 0) break;
        const bool known = !reader.IsForm(0) && (tag == kTextChunk || tag == kColourChunk || tag == kFontChunk ||
                                                 tag == kPositionChunk || tag == kTimeChunk || tag == kKeyChunk);
        if (!known) {
            if (!reader.SkipElement()) break;
            continue;
        }
        if (!reader.EnterChunk(tag)) break;
        if (tag == kTextChunk) {
            ReadTexts(reader, *this);
        } else if (tag == kColourChunk) {
            std::vector<uint32_t> a, b, c;
            ReadRecords(reader, count, {&a, &b, &c});
            colours.resize(a.size());
            for (size_t i = 0; i < colours.size(); ++i) colours[i] = (a[i] << 16) + (b[i] << 8) + c[i];
        } else if (tag == kFontChunk) {
            ReadRecords(reader, count, {&fonts});
        } else if (tag == kPositionChunk) {
            ReadRecords(reader, count, {&positionsX, &positionsY});
        } else if (tag == kTimeChunk) {
            ReadRecords(reader, count, {&timeStarts, &timeEnds});
        } else {
            ReadKeyLists(reader, *this);
        }
        reader.ExitChunk(tag, true);
    }
    // The reader leaves LANG and DATA, the forms it entered.
    reader.ExitForm(kLangForm);
    reader.ExitForm(kDataForm);
    loaded = 1;
    return true;
}

const CWideString* CStringTable::GetString(int32_t n) const {
    if (keyLists.empty()) {
        if (n < 0 || n >= count) return nullptr;
        return strings[static_cast<size_t>(n)].get();
    }
    for (const KeyList& list : keyLists) {
        if (std::find(list.keys.begin(), list.keys.end(), static_cast<uint32_t>(n)) == list.keys.end()) continue;
        if (list.stringIndex >= static_cast<uint32_t>(count)) return nullptr;
        return strings[list.stringIndex].get();
    }
    return nullptr;
}

int32_t CStringTable::FindIndexOf(const char16_t* text) const {
    for (int32_t i = 0; i < count; ++i) {
        const CWideString* s = strings[static_cast<size_t>(i)].get();
        if (s != nullptr && *s == text) return i;
    }
    return -1;
}

const CWideString* CStringTable::FindByTime(uint32_t t, int32_t& index) const {
    index = -1;
    for (size_t i = 0; i < timeStarts.size(); ++i) {
        if (timeStarts[i] <= t && t <= timeEnds[i]) {
            index = static_cast<int32_t>(i);
            return strings[i].get();
        }
    }
    return nullptr;
}

uint32_t CStringTable::GetPositionX(int32_t n) const {
    return n >= 0 && static_cast<size_t>(n) < positionsX.size() ? positionsX[static_cast<size_t>(n)] : 0;
}

uint32_t CStringTable::GetPositionY(int32_t n) const {
    return n >= 0 && static_cast<size_t>(n) < positionsY.size() ? positionsY[static_cast<size_t>(n)] : 0;
}

bool CStringTable::GetColor(int32_t n, uint32_t& value) const {
    if (n < 0 || static_cast<size_t>(n) >= colours.size()) return false;
    value = colours[static_cast<size_t>(n)];
    return true;
}

bool CStringTable::GetFont(int32_t n, uint32_t& value) const {
    if (n < 0 || static_cast<size_t>(n) >= fonts.size()) return false;
    value = fonts[static_cast<size_t>(n)];
    return true;
}

std::vector<std::string> StringTableFileNames(const char* baseName, const char* languageCode, bool noFallback) {
    const std::string base = baseName != nullptr ? baseName : "";
    std::vector<std::string> names;
    for (const std::string& code : SearchCodes(languageCode, noFallback)) {
        names.push_back(base + "." + code);
        names.push_back("language\\" + base + "." + code);
    }
    return names;
}

bool ReadIffStringTable(CStringTable& table, const char* baseName, const char* languageCode, const char* tableName,
                        bool noFallback) {
    (void)tableName;  // the table's own INFO text names it
    for (const std::string& name : StringTableFileNames(baseName, languageCode, noFallback)) {
        uint8_t* image = nullptr;
        const int32_t size = FileManager::loadFile(name.c_str(), &image);
        if (size <= 0) continue;
        table.baseName = baseName != nullptr ? baseName : "";
        const bool ok = table.ReadImage(image, static_cast<size_t>(size), name.c_str());
        std::free(image);
        return ok;
    }
    return false;
}

CStringTable* FindStringTable(const char* baseName, const char* languageCode, const char* tableName,
                              bool noFallback) {
    for (const std::string& code : SearchCodes(languageCode, noFallback)) {
        for (const auto& table : g_tables) {
            if (TextEqualsNoCase(table->baseName.c_str(), baseName) && TextEqualsNoCase(table->language.c_str(), code.c_str()) &&
                TextEqualsNoCase(table->tableName.c_str(), tableName)) {
                return table.get();
            }
        }
    }
    return nullptr;
}

void RemoveStringTable(const char* baseName, const char* languageCode, const char* tableName) {
    const CStringTable* found = FindStringTable(baseName, languageCode, tableName, false);
    g_tables.remove_if([found](const std::unique_ptr<CStringTable>& table) { return table.get() == found; });
}

CStringTable* LoadStringTable(const char* baseName, const char* languageCode, const char* tableName, bool reload,
                              bool fatal, bool noFallback) {
    if (reload) RemoveStringTable(baseName, languageCode, tableName);
    if (CStringTable* table = FindStringTable(baseName, languageCode, tableName, noFallback)) return table;
    auto table = std::make_unique<CStringTable>();
    if (ReadIffStringTable(*table, baseName, languageCode, tableName, noFallback)) {
        g_tables.push_front(std::move(table));
        return g_tables.front().get();
    }
    if (fatal) LogFatal("%s", "");
    return nullptr;
}

void FreeStringTables() {
    g_tables.clear();
    ++g_freedCount;
}

uint32_t StringTablesFreedCount() { return g_freedCount; }

size_t GetLoadedStringTableCount() { return g_tables.size(); }
