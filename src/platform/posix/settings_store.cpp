// Registry values kept as "HIVE\key path\value name=value" lines in one small text file.
#include "platform/settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// The store holds a handful of values; anything larger is not ours and is not read.
constexpr size_t kMaxStoreBytes = 1024 * 1024;

// KZ_SETTINGS_FILE wins outright, then an absolute XDG_CONFIG_HOME, then .config in the home
// folder. HOME=/home/u alone gives /home/u/.config/kz-client/registry.txt. An empty result means
// no home was found, and reading and writing both fail on it.
std::string StorePath() {
    if (const char* file = std::getenv("KZ_SETTINGS_FILE"); file != nullptr && file[0] != '\0') return file;
    std::string configHome;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        configHome = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // A missing or relative HOME falls back to the password database, so the store does not
        // move with the current folder.
        if (home == nullptr || home[0] != '/') {
            const passwd* entry = getpwuid(getuid());
            home = entry != nullptr ? entry->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] == '\0') return {};
        configHome = std::string(home) + "/.config";
    }
    return configHome + "/kz-client/registry.txt";
}

const char* HiveName(SettingsHive hive) {
    return hive == SettingsHive::LocalMachine ? "HKLM" : "HKCU";
}

// Folds ASCII letters only, so matching does not vary with the locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Reads the whole store; false when it exists but cannot be read in full.
bool ReadStore(const std::string& path, std::string& contents) {
    contents.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    // A missing file is an empty store, not a failure; this lets the first write create it.
    if (file == nullptr) return errno == ENOENT;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        size_t got = std::fread(buffer, 1, sizeof buffer, file);
        // Checked before appending, so contents never grows past the limit.
        if (contents.size() + got > kMaxStoreBytes) {
            ok = false;
            break;
        }
        contents.append(buffer, got);
        // A short read is either the end or an error, and ferror tells which. A file of exactly
        // 4096 bytes takes a second read that returns 0.
        if (got < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    return ok;
}

// A final newline adds no empty line: "a\nb\n" gives "a" and "b". One trailing '\r' is dropped
// from each line, so rewriting the store turns CRLF endings into LF.
std::vector<std::string> SplitLines(const std::string& contents) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

struct Entry {
    std::string hive, keyPath, valueName, value;
};

// "HIVE\key path\value name=value": the first '=' ends the name, the last '\' before it starts it.
bool ParseLine(const std::string& line, Entry& entry) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    std::string left = line.substr(0, equals);
    size_t firstSlash = left.find('\\');
    size_t lastSlash = left.rfind('\\');
    // Two separate backslashes are required, so "HKCU\Name=1" is rejected. On false the entry may
    // still hold an earlier line's parts, so test the result before using it.
    if (firstSlash == std::string::npos || lastSlash == firstSlash) return false;
    entry.hive = left.substr(0, firstSlash);
    // In "HKCU\Software\App\Volume=a=b" the slashes are at 4 and 17, so 12 characters from 5 give
    // "Software\App"; the name is "Volume" and the value "a=b".
    entry.keyPath = left.substr(firstSlash + 1, lastSlash - firstSlash - 1);
    entry.valueName = left.substr(lastSlash + 1);
    entry.value = line.substr(equals + 1);
    return true;
}

bool Matches(const Entry& entry, SettingsHive hive, const std::string& keyPath, const std::string& valueName) {
    return EqualNoCase(entry.hive, HiveName(hive)) && EqualNoCase(entry.keyPath, keyPath) &&
           EqualNoCase(entry.valueName, valueName);
}

bool HasLineBreakOrNul(const std::string& text) {
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end
    // there.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Makes the parent folders only, since the part after the last slash is never cut out:
// "/a/b/c.txt" makes "/a" and "/a/b". The search starts at 1 to skip the root slash.
bool CreateFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t written = write(fd, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data; the next round goes on from here.
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes the new contents beside the store and renames it over, so a failed write loses nothing.
bool ReplaceStore(const std::string& path, const std::string& contents) {
    if (!CreateFolders(path)) return false;
    // The pid keeps two processes off the same temporary file, and staying in the same folder
    // keeps the rename within one file system.
    std::string temporary = path + ".tmp." + std::to_string(static_cast<long>(getpid()));
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The data is flushed before the rename, so the store's name is not moved to contents still
    // waiting to be written.
    bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
    // close stands first so that the descriptor is released even when writing failed.
    ok = (close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace

// The first matching line wins, in agreement with SettingsWrite, which keeps the first position.
// An unreadable store and an absent value both give nullopt.
std::optional<std::string> SettingsRead(SettingsHive hive, const std::string& keyPath, const std::string& valueName) {
    std::string path = StorePath();
    std::string contents;
    if (path.empty() || !ReadStore(path, contents)) return std::nullopt;
    Entry entry;
    for (const std::string& line : SplitLines(contents))
        if (ParseLine(line, entry) && Matches(entry, hive, keyPath, valueName)) return entry.value;
    return std::nullopt;
}

bool SettingsWrite(SettingsHive hive, const std::string& keyPath, const std::string& valueName, const std::string& value) {
    // A line break would start a line of its own; '=' or '\' in the name would move the split.
    if (keyPath.empty() || HasLineBreakOrNul(keyPath) || HasLineBreakOrNul(valueName) || HasLineBreakOrNul(value) ||
        keyPath.find('=') != std::string::npos || valueName.find_first_of("=\\") != std::string::npos)
        return false;
    std::string path = StorePath();
    std::string contents;
    // Stopping on a failed read matters: going on would replace the store with just the new line
    // and lose the other values.
    if (path.empty() || !ReadStore(path, contents)) return false;

    std::string newLine = std::string(HiveName(hive)) + "\\" + keyPath + "\\" + valueName + "=" + value;
    std::string out;
    bool placed = false;
    Entry entry;
    for (const std::string& line : SplitLines(contents)) {
        if (ParseLine(line, entry) && Matches(entry, hive, keyPath, valueName)) {
            if (!placed) out += newLine + "\n";  // replaced where it stood; later duplicates dropped
            placed = true;
            continue;
        }
        out += line + "\n";  // other lines, unreadable ones included, are kept as they were
    }
    // No line matched, so the value is new and goes at the end.
    if (!placed) out += newLine + "\n";
    return ReplaceStore(path, out);
}

}  // namespace Platform
