// The memory map reader of the crash filter: bounded parsing, no heap, no stdio.
#include "frame/diagnostics/process_maps.h"

#include "platform/crash_io.h"

namespace Diagnostics {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// A hexadecimal number of 1 to 16 digits at `at`; false when none or too long.
bool ReadHex(const char* line, size_t length, size_t& at, uint64_t& value) {
    value = 0;
    size_t digits = 0;
    while (at < length) {
        const int digit = HexDigit(line[at]);
        if (digit < 0) break;
        if (++digits > 16) return false;
        value = value << 4 | static_cast<uint64_t>(digit);
        ++at;
    }
    return digits > 0;
}

bool Expect(const char* line, size_t length, size_t& at, char c) {
    if (at >= length || line[at] != c) return false;
    ++at;
    return true;
}

bool SkipDecimal(const char* line, size_t length, size_t& at) {
    const size_t first = at;
    while (at < length && line[at] >= '0' && line[at] <= '9') ++at;
    return at > first;
}

/// A line of the read buffer: the text between `from` and the next LF (or the end of what was read).
const char* FindLineEnd(const char* from, const char* end) {
    while (from < end && *from != '\n') ++from;
    return from;
}

bool SamePath(const char* a, size_t aLength, const char* b, size_t bLength) {
    if (aLength != bLength) return false;
    for (size_t i = 0; i < aLength; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

bool ParseMapsLine(const char* line, size_t length, MapsLine& out) {
    if (line == nullptr) return false;
    size_t at = 0;
    uint64_t start = 0;
    uint64_t end = 0;
    if (!ReadHex(line, length, at, start) || !Expect(line, length, at, '-')) return false;
    if (!ReadHex(line, length, at, end) || !Expect(line, length, at, ' ')) return false;
    if (end < start) return false;
    if constexpr (sizeof(uintptr_t) < sizeof(uint64_t)) {
        if (end > UINTPTR_MAX) return false;
    }
    // Four permission letters: r, w, x, then p or s.
    if (length - at < 5) return false;
    out.executable = line[at + 2] == 'x';
    at += 4;
    if (!Expect(line, length, at, ' ')) return false;
    uint64_t offset = 0;
    if (!ReadHex(line, length, at, offset) || !Expect(line, length, at, ' ')) return false;
    uint64_t device = 0;
    if (!ReadHex(line, length, at, device) || !Expect(line, length, at, ':')) return false;
    if (!ReadHex(line, length, at, device)) return false;
    if (!Expect(line, length, at, ' ') || !SkipDecimal(line, length, at)) return false;
    while (at < length && line[at] == ' ') ++at;
    out.start = static_cast<uintptr_t>(start);
    out.end = static_cast<uintptr_t>(end);
    out.offset = offset;
    out.path = line + at;
    out.pathLength = length - at;
    return true;
}

void ModuleScanner::Feed(const MapsLine& line) {
    if (line.pathLength == 0) return;  // anonymous memory: no module, and the run goes on
    if (!SamePath(line.path, line.pathLength, currentPath_, currentLength_) || currentCut_) {
        // A new module: its first mapping gives the load address.
        currentLength_ = line.pathLength < sizeof currentPath_ - 1 ? line.pathLength : sizeof currentPath_ - 1;
        currentCut_ = currentLength_ < line.pathLength;
        for (size_t i = 0; i < currentLength_; ++i) currentPath_[i] = line.path[i];
        currentPath_[currentLength_] = '\0';
        currentBase_ = line.start - static_cast<uintptr_t>(line.offset);
        currentCount_ = 0;
    }
    ++currentCount_;
    if (hit_.found || address_ < line.start || address_ >= line.end) return;
    hit_.found = true;
    hit_.base = currentBase_;
    hit_.mappingNumber = currentCount_;
    hit_.mappingStart = line.start;
    for (size_t i = 0; i <= currentLength_; ++i) hit_.path[i] = currentPath_[i];
}

void ScanMapsText(const char* text, size_t length, ModuleScanner& scanner) {
    const char* end = text + length;
    for (const char* line = text; line < end;) {
        const char* lineEnd = FindLineEnd(line, end);
        MapsLine parsed;
        if (ParseMapsLine(line, static_cast<size_t>(lineEnd - line), parsed)) scanner.Feed(parsed);
        line = lineEnd < end ? lineEnd + 1 : end;
    }
}

bool ForEachOwnMapping(void (*visit)(const MapsLine& line, void* context), void* context) {
    const int fd = Platform::OpenFileForReading("/proc/self/maps");
    if (fd < 0) return false;
    char buffer[8192];
    size_t held = 0;
    bool skipping = false;  // inside a line too long for the buffer
    bool readError = false;
    for (;;) {
        const long got = Platform::ReadFromFile(fd, buffer + held, sizeof buffer - held);
        if (got < 0) readError = true;
        const bool atEnd = got <= 0;
        if (got > 0) held += static_cast<size_t>(got);
        const char* line = buffer;
        const char* end = buffer + held;
        while (line < end) {
            const char* lineEnd = FindLineEnd(line, end);
            if (lineEnd == end && !atEnd) break;  // the rest of this line comes with the next read
            if (!skipping) {
                MapsLine parsed;
                if (ParseMapsLine(line, static_cast<size_t>(lineEnd - line), parsed)) visit(parsed, context);
            }
            skipping = false;
            line = lineEnd < end ? lineEnd + 1 : end;
        }
        if (atEnd) break;
        held = static_cast<size_t>(end - line);
        for (size_t i = 0; i < held; ++i) buffer[i] = line[i];
        if (held == sizeof buffer) {
            // One line fills the buffer: drop what there is of it and skip the rest.
            held = 0;
            skipping = true;
        }
    }
    Platform::CloseFile(fd);
    return !readError;
}

namespace {

struct ScannerList {
    ModuleScanner* scanners;
    size_t count;
};

void FeedScanners(const MapsLine& line, void* context) {
    const ScannerList& list = *static_cast<const ScannerList*>(context);
    for (size_t i = 0; i < list.count; ++i) list.scanners[i].Feed(line);
}

}  // namespace

bool ScanOwnMaps(ModuleScanner* scanners, size_t count) {
    ScannerList list{scanners, count};
    return ForEachOwnMapping(FeedScanners, &list);
}

const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/') name = p + 1;
    return name;
}

}  // namespace Diagnostics
