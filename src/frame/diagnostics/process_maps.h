// The process's own memory map, read without the heap, for the crash filter: which loaded file holds a
// code address, where that file was loaded and which of its mappings holds the address. The text comes
// from /proc/self/maps; the parser and the scanner also take the text from a buffer (tests, fuzzing).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Diagnostics {

/// One line of the map: "start-end perms offset dev inode [path]".
struct MapsLine {
    uintptr_t start = 0;
    uintptr_t end = 0;          ///< exclusive
    uint64_t offset = 0;        ///< where in the file the mapping starts
    bool executable = false;
    const char* path = nullptr;  ///< points into the line; not terminated; empty for anonymous memory
    size_t pathLength = 0;
};

/// Parses one line given without its line end. False for a malformed line (out is then unspecified).
/// Reads no byte at or past line + length.
bool ParseMapsLine(const char* line, size_t length, MapsLine& out);

/// The loaded file that holds an address.
struct ModuleHit {
    bool found = false;
    uintptr_t base = 0;      ///< where the file's first mapping was loaded, less its file offset
    int mappingNumber = 0;   ///< which of the file's mappings holds the address, counted from 1
    uintptr_t mappingStart = 0;
    char path[512] = {};     ///< the file's full path, cut to fit and terminated
};

/// Follows the map's lines in order and remembers the module of one address. A module is a run of
/// mappings of one file; anonymous mappings between them (a library's zeroed data) belong to none and
/// do not end the run. Uses no heap, so that the crash filter can run it.
class ModuleScanner {
public:
    ModuleScanner() = default;
    explicit ModuleScanner(uintptr_t address) : address_(address) {}
    void Feed(const MapsLine& line);
    const ModuleHit& Hit() const { return hit_; }

private:
    uintptr_t address_ = 0;
    ModuleHit hit_;
    // The module whose mappings the last lines were.
    char currentPath_[512] = {};
    size_t currentLength_ = 0;
    bool currentCut_ = false;
    uintptr_t currentBase_ = 0;
    int currentCount_ = 0;
};

// Serves tests: feeds a prepared maps text; the client reads its own through ForEachOwnMapping.
/// Feeds every line of a text (lines end with LF) to the scanner; malformed lines are skipped.
void ScanMapsText(const char* text, size_t length, ModuleScanner& scanner);

/// Hands every well-formed line of /proc/self/maps to `visit`, read in pieces into a fixed buffer; a line
/// longer than the buffer is skipped. False when the file cannot be read. Async-signal-safe when `visit` is.
bool ForEachOwnMapping(void (*visit)(const MapsLine& line, void* context), void* context);

/// Feeds the lines of /proc/self/maps to each of `count` scanners in one reading, read in pieces into a
/// fixed buffer; a line longer than the buffer is skipped. False when the file cannot be read.
/// Async-signal-safe.
bool ScanOwnMaps(ModuleScanner* scanners, size_t count);

/// The part of a path after its last '/', or the whole path.
const char* FileNameOf(const char* path);

}  // namespace Diagnostics
