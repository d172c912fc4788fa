// The body type table ("mobtypes.txt"): the animation family and flag bits of each body number below 2048.
#include "assets/legacy/body_types.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/asset_options.h"
#include "base/files/file_damage.h"
#include "base/files/file_manager.h"

namespace {

constexpr const char* kMobTypesFileName = "mobtypes.txt";
// Lines are read in pieces of at most 1022 characters; a longer line's rest is read as a line of its own.
constexpr int kLineBufferSize = 1023;

// The keywords in the order of their values; a line's keyword is matched by its first letter.
constexpr const char* kTypeNames[] = {"MONSTER", "SEA_MONSTER", "ANIMAL", "HUMAN", "EQUIPMENT"};
constexpr int32_t kTypeCount = 5;

// Program lifetime: created on first use.
CMobTypeTable* g_mobTypeTable = nullptr;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsBlank(const char* text) {
    while (IsSpace(*text))
        ++text;
    return *text == '\0';
}

// "%d %s %x": a decimal body, a keyword and hexadecimal flags. True when all three were read.
bool ParseLine(const char* line, int32_t& body, std::string& keyword, uint32_t& flags) {
    const char* cursor = line;
    char* end = nullptr;
    errno = 0;
    const long long parsedBody = std::strtoll(cursor, &end, 10);
    if (end == cursor || errno == ERANGE || parsedBody < INT32_MIN || parsedBody > INT32_MAX) return false;
    body = static_cast<int32_t>(parsedBody);
    cursor = end;

    while (IsSpace(*cursor))
        ++cursor;
    const char* word = cursor;
    while (*cursor != '\0' && !IsSpace(*cursor))
        ++cursor;
    if (cursor == word) return false;
    keyword.assign(word, cursor);

    const unsigned long long parsedFlags = std::strtoull(cursor, &end, 16);
    if (end == cursor) return false;
    flags = static_cast<uint32_t>(parsedFlags);
    return true;
}

// The family whose keyword starts with the same letter (ignoring case), or -1.
int32_t MatchType(const std::string& keyword) {
    const int first = std::toupper(static_cast<unsigned char>(keyword[0]));
    for (int32_t type = 0; type < kTypeCount; ++type) {
        if (kTypeNames[type][0] == first) return type;
    }
    return -1;
}

}  // namespace

bool CMobTypeTable::Load() {
    // 1. The file, if there is one.
    std::FILE* file = FileManager::open(kMobTypesFileName, "r");
    if (file == nullptr) return false;

    // 2.-4. Each line without its comment: a body, its type keyword and its flags.
    char line[kLineBufferSize];
    int lineNumber = 0;
    bool atLineStart = true;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (atLineStart) ++lineNumber;
        const bool ended = std::strchr(line, '\n') != nullptr;
        atLineStart = ended;
        if (char* comment = std::strchr(line, '#')) *comment = '\0';
        int32_t body = 0;
        std::string keyword;
        uint32_t flags = 0;
        if (!ParseLine(line, body, keyword, flags)) {
            // A last line without its line end that no longer holds its three values is what is left of a
            // line cut short; any other line that holds none is passed over as the file's own business.
            if (!ended && std::feof(file) && !IsBlank(line))
                LogDamagedFile("body type table", file, kMobTypesFileName,
                               "its last line, " + std::to_string(lineNumber) +
                                   ", is cut short and was skipped");
            continue;
        }
        if (body < 1 || body >= kBodyCount) continue;
        const int32_t type = MatchType(keyword);
        if (type < 0) continue;
        MobTypeEntry& entry = entries_[body];
        entry.listed = 1;
        entry.type = type;
        entry.flags = flags;
    }

    // 5. The file is closed.
    FileManager::close(file);
    return true;
}

const MobTypeEntry& CMobTypeTable::Entry(int32_t body) const {
    if (body < 0 || body >= kBodyCount) body = 0;
    return entries_[body];
}

bool CMobTypeTable::ListedWithFlag(int32_t body, uint32_t flag) const {
    const MobTypeEntry& entry = Entry(body);
    return entry.listed != 0 && (entry.flags & flag) != 0;
}

int32_t CMobTypeTable::GetType(int32_t body) const {
    const MobTypeEntry& entry = Entry(body);
    return entry.listed != 0 ? entry.type : kMobEquipment;
}

bool CMobTypeTable::IsHuman(int32_t body) const { return Listed(body) && Entry(body).type == kMobHuman; }
bool CMobTypeTable::IsAnimal(int32_t body) const { return Listed(body) && Entry(body).type == kMobAnimal; }
bool CMobTypeTable::IsMonster(int32_t body) const { return Listed(body) && Entry(body).type == kMobMonster; }
bool CMobTypeTable::IsSeaMonster(int32_t body) const {
    return Listed(body) && Entry(body).type == kMobSeaMonster;
}

bool CMobTypeTable::IsEquipment(int32_t body, bool unlistedCounts) const {
    // An unlisted entry has no defined type, so without the flag it never counts.
    if (!Listed(body)) return unlistedCounts;
    return Entry(body).type == kMobEquipment;
}

bool CMobTypeTable::HasFlag1(int32_t body) const { return ListedWithFlag(body, 0x1); }
bool CMobTypeTable::HasFlag2(int32_t body) const { return ListedWithFlag(body, 0x2); }
bool CMobTypeTable::HasFlag4(int32_t body) const { return ListedWithFlag(body, 0x4); }
bool CMobTypeTable::HasFlag8(int32_t body) const { return FlyingAnimations && ListedWithFlag(body, 0x8); }
bool CMobTypeTable::HasFlag10(int32_t body) const { return ListedWithFlag(body, 0x10); }
bool CMobTypeTable::HasFlag20(int32_t body) const { return ListedWithFlag(body, 0x20); }
bool CMobTypeTable::HasFlag40(int32_t body) const { return ListedWithFlag(body, 0x40); }
bool CMobTypeTable::HasFlag80(int32_t body) const { return ListedWithFlag(body, 0x80); }
bool CMobTypeTable::HasFlag100(int32_t body) const { return ListedWithFlag(body, 0x100); }
bool CMobTypeTable::HasFlag200(int32_t body) const { return ListedWithFlag(body, 0x200); }
bool CMobTypeTable::HasFlag400(int32_t body) const { return ListedWithFlag(body, 0x400); }
bool CMobTypeTable::HasFlag2000(int32_t body) const { return ListedWithFlag(body, 0x2000); }
bool CMobTypeTable::HasFlag4000(int32_t body) const { return ListedWithFlag(body, 0x4000); }
bool CMobTypeTable::HasFlag8000(int32_t body) const { return ListedWithFlag(body, 0x8000); }
bool CMobTypeTable::HasFlag10000(int32_t body) const { return ListedWithFlag(body, 0x10000); }
bool CMobTypeTable::HasFlag30000(int32_t body) const { return ListedWithFlag(body, 0x30000); }

bool CMobTypeTable::CheckFlag2000Rule(int32_t body) const {
    // A body outside the table is read as body 0 here too, before the number itself is tested.
    if (body < 0 || body >= kBodyCount) body = 0;
    if (body < 400) return true;
    if (IsAnimal(body) || IsMonster(body)) return true;
    return HasFlag2000(body);
}

bool CMobTypeTable::CheckFlag1000Rule(int32_t body) const {
    return IsHuman(body) || GetType(body) == kMobEquipment || ListedWithFlag(body, 0x1000);
}

bool CMobTypeTable::CheckFlag800Rule(int32_t body) const {
    if (IsAnimal(body) || IsSeaMonster(body)) return false;
    return Listed(body) && (Entry(body).flags & 0x800) == 0;
}

int32_t CMobTypeTable::GetActionCount(int32_t body) const {
    if (IsMonster(body)) return 22;
    if (IsAnimal(body)) return 13;
    return 35;
}

const char* CMobTypeTable::GetTypeName(int32_t type) {
    return type >= 0 && type < kTypeCount ? kTypeNames[type] : "";
}

CMobTypeTable& GetMobileTypeTable() {
    if (g_mobTypeTable == nullptr) g_mobTypeTable = new CMobTypeTable();
    return *g_mobTypeTable;
}

void LoadMobileTypes() { GetMobileTypeTable().Load(); }
