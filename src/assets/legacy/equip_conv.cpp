// The equipment conversion table ("Equipconv.def"): other animations and paperdoll gumps of worn items per
// body.
#include "assets/legacy/equip_conv.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"

namespace {

constexpr const char* kEquipConvFileName = "Equipconv.def";
// Lines are read in pieces of at most 254 characters; a longer line's rest is read as a line of its own.
constexpr int kLineBufferSize = 255;

// Program lifetime: filled at start-up, read afterwards.
EquipConvTable g_equipConvTable;

// Reads a decimal int after optional white space, as "%d" does; false when there is no number or it
// does not fit 32 bits.
bool ScanInt(const char*& cursor, int32_t& value) {
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(cursor, &end, 10);
    if (end == cursor || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int32_t>(parsed);
    cursor = end;
    return true;
}

// Reads a hexadecimal number after optional white space, as "%lx" does, keeping its low 32 bits.
bool ScanHex(const char*& cursor, uint32_t& value) {
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(cursor, &end, 16);
    if (end == cursor) return false;
    value = static_cast<uint32_t>(parsed);
    cursor = end;
    return true;
}

// "%d %d %d %d %lx": body, animation, converted animation, gump, colour. True when all five were read.
bool ParseLine(const char* line, int32_t& body, int32_t& animation, EquipConvEntry& entry) {
    const char* cursor = line;
    return ScanInt(cursor, body) && ScanInt(cursor, animation) && ScanInt(cursor, entry.convertedAnimation) &&
           ScanInt(cursor, entry.gump) && ScanHex(cursor, entry.colour);
}

// Gump numbers wrap like the 32-bit sums they are.
int32_t PaperdollGump(int32_t animation) {
    return static_cast<int32_t>(static_cast<uint32_t>(animation) + static_cast<uint32_t>(kPaperdollGumpBase));
}

}  // namespace

bool LoadEquipConv() {
    // 1. The table starts empty.
    g_equipConvTable.clear();

    // 2. The file lies in the root folder; it is opened there, not through the search paths.
    const std::string path = std::string(FileManager::getCurrentDir()) + kEquipConvFileName;
    std::FILE* file = PathResolver::OpenFile(path, "r");
    if (file == nullptr) return false;

    // 3.-4. Each line without its comment: a body, an animation and what it becomes.
    char line[kLineBufferSize];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (char* comment = std::strchr(line, '#')) *comment = '\0';
        int32_t body = 0;
        int32_t animation = 0;
        EquipConvEntry entry;
        if (!ParseLine(line, body, animation, entry)) continue;
        g_equipConvTable[body][animation] = entry;
    }

    // 5. The file is closed.
    std::fclose(file);
    return true;
}

const EquipConvEntry* FindEquipConv(int32_t body, int32_t animation) {
    const auto bodyIt = g_equipConvTable.find(body);
    if (bodyIt == g_equipConvTable.end()) return nullptr;
    const auto animIt = bodyIt->second.find(animation);
    return animIt == bodyIt->second.end() ? nullptr : &animIt->second;
}

int32_t GetEquipConvGraphic(int32_t body, int32_t animation) {
    const EquipConvEntry* entry = FindEquipConv(body, animation);
    return entry != nullptr ? entry->convertedAnimation : animation;
}

int32_t GetEquipConvGump(int32_t body, int32_t animation) {
    const EquipConvEntry* entry = FindEquipConv(body, animation);
    if (entry == nullptr) return PaperdollGump(animation);
    if (entry->gump == -1) return PaperdollGump(entry->convertedAnimation);
    if (entry->gump > 0) return entry->gump;
    return PaperdollGump(animation);
}

uint32_t GetEquipConvColour(int32_t body, int32_t animation) {
    const EquipConvEntry* entry = FindEquipConv(body, animation);
    return entry != nullptr ? entry->colour : 0;
}

const EquipConvTable& GetEquipConvTable() { return g_equipConvTable; }
