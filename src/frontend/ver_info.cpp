// The edition line of "verinfo": its tags and the number after the first one found.
#include "frontend/ver_info.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/files/file_damage.h"
#include "base/files/file_manager.h"

namespace {

// The edition tags in the order they are tried: a tag that extends another comes before it.
constexpr const char* kEditionTags[] = {
    "Win32_RN_BETA", "Win32_RN",    "Win32_PD",          "Win32_WEX3D", "Win32_WEX2D",
    "Win32_HTQ3D_FanEvent", "Win32_HTQ3D", "Win32_HTQ2D_FanEvent", "Win32_HTQ2D", "Win32_KZQL",
    "Win32_KZ_Gold", "Win32_client_555", "Win32_KZMV",
};
// The line buffer: at most 127 bytes and the terminator per read.
constexpr size_t kLineBuffer = 128;

/// The number after a tag: optional white space, an optional sign and at least one digit; -1 when there
/// is none or it does not fit an int.
int NumberAfter(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*text))) return -1;
    long long number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        number = number * 10 + (*text - '0');
        if (number > static_cast<long long>(INT_MAX) + 1) return -1;
    }
    if (negative) number = -number;
    if (number > INT_MAX || number < INT_MIN) return -1;
    return static_cast<int>(number);
}

/// The answer for one line piece: the tag's number, -1 for a tag without one, or nothing (no tag).
bool MatchLine(const char* line, int& result) {
    for (const char* tag : kEditionTags) {
        const size_t length = std::strlen(tag);
        if (std::strncmp(line, tag, length) != 0) continue;
        result = NumberAfter(line + length);
        return true;
    }
    return false;
}

/// A line that holds a word and nothing after it but blanks.
bool IsNameWithoutNumber(const char* line) {
    while (*line != '\0' && std::isspace(static_cast<unsigned char>(*line))) ++line;
    if (*line == '\0') return false;
    while (*line != '\0' && !std::isspace(static_cast<unsigned char>(*line))) ++line;
    while (*line != '\0' && std::isspace(static_cast<unsigned char>(*line))) ++line;
    return *line == '\0';
}

}  // namespace

int ParseVerInfo(const char* bytes, size_t size) {
    if (bytes == nullptr) return -1;
    size_t at = 0;
    while (at < size) {
        // One read of the line buffer: up to 127 bytes, ending after a line end.
        char line[kLineBuffer] = {};
        size_t n = 0;
        while (n < kLineBuffer - 1 && at < size) {
            const char c = bytes[at++];
            line[n++] = c;
            if (c == '\n') break;
        }
        int result = -1;
        if (MatchLine(line, result)) return result;
    }
    return -1;
}

int ReadVerInfo() {
    std::FILE* file = FileManager::open(kVerInfoFileName, "r");
    if (file == nullptr) return -1;
    int result = -1;
    char line[kLineBuffer];
    bool found = false;
    int lineNumber = 0;
    bool atLineStart = true;
    bool cut = false;
    while (!found && std::fgets(line, sizeof line, file) != nullptr) {
        if (atLineStart) ++lineNumber;
        atLineStart = std::strchr(line, '\n') != nullptr;
        found = MatchLine(line, result);
        // Every line of the file is a name and a number: a last line without its line end that holds a name
        // and no number is what is left of a line cut short.
        cut = !atLineStart && std::feof(file) && IsNameWithoutNumber(line);
    }
    // Read at every start of the login window: a damage is named once, until the file reads otherwise.
    static RepeatedDamage reported;
    const std::string damage =
        cut ? "its last line, " + std::to_string(lineNumber) + ", is cut short: a name without its number" : "";
    if (reported.IsNew(damage)) LogDamagedFile("version file", file, kVerInfoFileName, damage);
    FileManager::close(file);
    return found ? result : -1;
}
