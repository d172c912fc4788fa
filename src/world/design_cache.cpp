// The house design cache and its file.
#include "world/design_cache.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/files/file_damage.h"
#include "base/files/path_resolver.h"
#include "net/user_folders.h"
#include "platform/file_replace.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_options.h"

namespace {

// Keeps the house designs in one list ordered by use and turns that list into tab-separated text
// and back. A design belongs to a serial at a position, and `FindCachedDesign` is the one lookup
// that applying a design and adding or removing a component go through, so each of these counts as
// a use and moves the design to the front. Additions and file reading append or prepend and then
// evict until the list fits the limit. Saving walks the list front to back and loading appends, so
// the order of use survives a session.
std::list<CachedDesign> g_designs;

// A setting of 0 or below still leaves room for one design.
int32_t Limit() { return std::max(HouseCacheSize, 1); }

// A design counts only for the spot it was stored at: once the object stands elsewhere, its old
// design no longer matches.
bool AtObject(const CachedDesign& design, const CItem& object) {
    return design.x == object.x && design.y == object.y && design.z == object.z;
}

/// Reads up to `most` decimal numbers separated by blanks and tabs; how many were read.
int ReadNumbers(const char* line, int64_t* values, int most) {
    int count = 0;
    const char* p = line;
    while (count < most) {
        char* end = nullptr;
        const long long value = std::strtoll(p, &end, 10);
        // Without a number to read, strtoll leaves `end` at `p`, which ends the loop at a line's
        // end or at other text: "12 abc" gives 1. Slots past the count keep what the caller put
        // there.
        if (end == p) break;
        values[count++] = value;
        p = end;
    }
    return count;
}

/// A version line: " ver %ld" (leading blanks allowed); its number in `version`.
bool IsVersionLine(const char* line, long& version) { return std::sscanf(line, " ver %ld", &version) == 1; }

/// The file's lines as 254-character reads: a longer line comes in pieces.
std::vector<std::string> SplitReads(const std::string& text) {
    constexpr size_t kReadSize = 254;
    std::vector<std::string> reads;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        const size_t lineEnd = newline == std::string::npos ? text.size() : newline + 1;
        // The newline stays with its piece, so a line of 300 characters and its newline gives
        // reads of 254 and 47. `start` is below the text's size here, so no read is empty, which
        // `ReadMultiCacheText` relies on when it looks at the last character.
        size_t end = std::min(lineEnd, start + kReadSize);
        reads.push_back(text.substr(start, end - start));
        start = end;
    }
    return reads;
}

bool ReadFileText(const std::string& clientPath, std::string& text) {
    std::FILE* file = PathResolver::OpenFile(clientPath, "rt");
    if (file == nullptr) return false;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return true;
}

bool WriteFileText(const std::string& clientPath, const std::string& text) {
    const std::string native = PathResolver::Resolve(clientPath);
    return Platform::ReplaceFileContents(native, text.data(), text.size()) == Platform::ReplaceResult::Written;
}

}  // namespace

std::list<CachedDesign>& GetDesignCache() { return g_designs; }

// The pointer leads into a list node: it outlasts reordering and additions of others, but not the
// eviction of this design, so it is not to be held across calls that trim.
CachedDesign* FindCachedDesign(uint32_t serial) {
    const CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return nullptr;
    for (auto it = g_designs.begin(); it != g_designs.end(); ++it) {
        if (it->serial != serial || !AtObject(*it, *object)) continue;
        if (it->age < kMostDesignAge) ++it->age;
        // Relinks the node without copying its entries; the match is then the front element.
        g_designs.splice(g_designs.begin(), g_designs, it);
        return &g_designs.front();
    }
    return nullptr;
}

void AddCachedDesign(CachedDesign design, bool atFront) {
    if (atFront) {
        g_designs.push_front(std::move(design));
    } else {
        g_designs.push_back(std::move(design));
    }
    // A design added at the end has no protection here: with the lowest age, or tied for it, it is
    // itself the one evicted.
    if (static_cast<int32_t>(g_designs.size()) > Limit()) ShrinkMultiCacheToLimit();
}

void TrimMultiCache(uint32_t serial) {
    if (serial == UINT32_MAX) {
        if (g_designs.empty()) return;
        // The most recently used tenth is spared whatever its age: a limit of 50 spares 5, while a
        // limit of 5 gives 0.5, cut to 0 and raised to 1.
        const size_t kept = static_cast<size_t>(std::max(1, static_cast<int32_t>(Limit() * 0.1)));
        auto victim = g_designs.end();
        auto it = g_designs.begin();
        for (size_t i = 0; i < kept && it != g_designs.end(); ++i) ++it;
        for (; it != g_designs.end(); ++it) {
            // The `<=` lets a later design win a tie: of ages 3, 1, 1 past the spared ones the
            // third goes, being the least recently used.
            if (victim == g_designs.end() || it->age <= victim->age) victim = it;
        }
        // With no more designs than are spared, the last one goes. So a call on a filled list
        // removes exactly one, and the loops that trim until a size is reached come to an end.
        if (victim == g_designs.end()) victim = std::prev(g_designs.end());
        g_designs.erase(victim);
        return;
    }
    const CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    for (auto it = g_designs.begin(); it != g_designs.end(); ++it) {
        if (it->serial == serial && AtObject(*it, *object)) {
            g_designs.erase(it);
            return;
        }
    }
}

void ShrinkMultiCacheToLimit() {
    // Corrects the option itself, not just the value used here.
    if (HouseCacheSize < 1) HouseCacheSize = 1;
    while (static_cast<int32_t>(g_designs.size()) > Limit()) TrimMultiCache(UINT32_MAX);
}

void ApplyCachedDesign(uint32_t serial) {
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    const CachedDesign* design = FindCachedDesign(serial);
    if (design == nullptr) return;
    BuildMultiFromDesign(*object, design->entries.data(), static_cast<uint32_t>(design->entries.size()));
}

void AddDesignComponent(uint32_t serial, const DesignEntry& entry) {
    CachedDesign* design = FindCachedDesign(serial);
    if (design == nullptr) return;
    ++design->revision;
    design->entries.push_back(entry);
}

void RemoveDesignComponent(uint32_t serial, const DesignEntry& entry) {
    CachedDesign* design = FindCachedDesign(serial);
    if (design == nullptr) return;
    // The revision rises before the search, so it changes even when no entry equals the given one.
    // Of several equal entries the first is removed.
    ++design->revision;
    const auto it = std::find(design->entries.begin(), design->entries.end(), entry);
    if (it != design->entries.end()) design->entries.erase(it);
}

// ---- The file ----

namespace {

/// This character's cache in its folder or, when that folder refuses it, in its desktop folder (both below
/// the working folder).
CharacterFile CharacterCacheFile() { return CharacterFile("", CurrentCharacterFolder(), kMultiCacheFileName); }

// Carriage returns count as blank, so an empty line ending in "\r\n" is blank too.
bool IsBlank(const std::string& read) { return read.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// Each design is a header of serial, revision, entry count, x, y, z and age, followed by one line
// per entry; `ReadMultiCacheText` takes the fields by this order. Building the text changes the
// cache, so it is to be done once per save: a design of age 1 used three times stands at 4 and is
// written, and kept, as 3.
std::string BuildMultiCacheText() {
    std::string text = " ver 5\n";
    // The longest header has 69 digits and signs and 7 separators, 76 characters in all, so no
    // line is cut off.
    char line[160];
    for (CachedDesign& design : g_designs) {
        --design.age;
        std::snprintf(line, sizeof line, "%" PRIu32 "\t%" PRIu32 "\t%zu\t%d\t%d\t%d\t%d\n", design.serial,
                      design.revision, design.entries.size(), design.x, design.y, design.z, design.age);
        text += line;
        for (const DesignEntry& entry : design.entries) {
            std::snprintf(line, sizeof line, "%u\t%u\t%d\t%d\t%d\n", entry.graphic, entry.hue, entry.dx, entry.dy,
                          entry.dz);
            text += line;
        }
    }
    return text;
}

std::string ReadMultiCacheText(const std::string& text) {
    std::string problem;
    const auto note = [&problem](const std::string& what) {
        if (problem.empty()) problem = what;
    };
    // False while a design header is expected, true while the entries of `design` are; blank and
    // version lines leave it as it is.
    bool reading = false;
    uint64_t expected = 0;
    CachedDesign design;
    int lineNumber = 1;
    bool lineEnded = false;
    for (const std::string& read : SplitReads(text)) {
        // A line longer than one read keeps its number for all its pieces.
        if (lineEnded) ++lineNumber;
        lineEnded = read.back() == '\n';
        if (IsBlank(read)) continue;
        const char* line = read.c_str();
        const std::string where = "line " + std::to_string(lineNumber);
        long version = 0;
        if (IsVersionLine(line, version)) {
            // Newer versions are read like the current one. An older one ends the reading at once:
            // designs completed before it stay in the cache, and one still being filled is lost.
            if (version < kMultiCacheVersion) {
                note(where + " gives version " + std::to_string(version) + ", older than " +
                     std::to_string(kMultiCacheVersion) + ", so the rest is not read");
                return problem;
            }
            continue;
        }
        // Zeroed for every line, so numbers a short line lacks read as 0; a header of two numbers
        // thus has an entry count of 0 and is skipped.
        int64_t values[7] = {};
        if (!reading) {
            const int count = ReadNumbers(line, values, 7);
            if (count < 1) {
                note(where + " holds no numbers and is skipped");
                continue;
            }
            if (values[2] <= 0) {
                note(where + " is a design of " + std::to_string(values[2]) + " entries and is skipped");
                continue;
            }
            design = CachedDesign();
            design.serial = static_cast<uint32_t>(values[0]);
            design.revision = static_cast<uint32_t>(values[1]);
            expected = static_cast<uint64_t>(values[2]);
            design.x = static_cast<int16_t>(values[3]);
            design.y = static_cast<int16_t>(values[4]);
            design.z = static_cast<int16_t>(values[5]);
            // A header without the seventh number gets the age of a new design.
            design.age = count >= 7 ? static_cast<int32_t>(values[6]) : 1;
            reading = true;
            continue;
        }
        // Entries grow as their lines come, so a corrupt count asks for nothing up front.
        if (ReadNumbers(line, values, 5) < 1) {
            note(where + " holds no numbers and is skipped");
            continue;
        }
        design.entries.push_back({static_cast<uint16_t>(values[0]), static_cast<uint16_t>(values[1]),
                                  static_cast<int16_t>(values[2]), static_cast<int16_t>(values[3]),
                                  static_cast<int16_t>(values[4])});
        // Only a design with all its entries joins the cache, so one cut off by the end of the
        // text never gets there.
        if (design.entries.size() < expected) continue;
        reading = false;
        // Appending keeps the file's order, most recently used first. The moved-from `design` is
        // set anew by the next header before it is used.
        g_designs.push_back(std::move(design));
        if (static_cast<int32_t>(g_designs.size()) > Limit()) ShrinkMultiCacheToLimit();
    }
    if (reading) {
        note("the design of serial " + std::to_string(design.serial) + " ends after " +
             std::to_string(design.entries.size()) + " of its " + std::to_string(expected) + " entries and is dropped");
    }
    return problem;
}

void ReadMultiCache() {
    while (!g_designs.empty()) TrimMultiCache(UINT32_MAX);
    // The newer of the character's two copies; else the one cache of the working folder, where every
    // character's designs went before they were kept apart, so that nothing saved then is lost.
    const CharacterFile file = CharacterCacheFile();
    std::string path = file.ClientPath(file.ChooseRead());
    // Without a copy of the character's own the path is empty, and the shared file is tried.
    if (path.empty()) path = kMultiCacheFileName;
    std::string text;
    if (!ReadFileText(path, text)) return;
    const std::string problem = ReadMultiCacheText(text);
    if (!problem.empty()) LogDamagedFile("house design cache", path, problem);
}

void WriteMultiCache() {
    // Built before the place is chosen, so the ages drop by one wherever the text goes.
    const std::string text = BuildMultiCacheText();
    // A character's designs stay with the character: when neither of its places takes them, they are not
    // mixed into another character's cache (the server sends a design again when it is asked for).
    if (!CurrentCharacterFolder().empty()) {
        CharacterCacheFile().Write(text.data(), text.size());
        return;
    }
    WriteFileText(kMultiCacheFileName, text);
}

void InitMultiCache() { g_designs.clear(); }

void FreeMultiCache() {
    // The multi definitions go together with the designs.
    g_designs.clear();
    ClearMultiDefinitions();
}
