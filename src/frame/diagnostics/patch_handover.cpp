// The patch hand-over: the patch list, the launcher's stop and restart, "verinfo".
#include "frame/diagnostics/patch_handover.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/log.h"
#include "base/threads/text_utils.h"
#include "platform/crash_io.h"
#include "platform/file_replace.h"
#include "platform/named_object.h"
#include "platform/process_control.h"
#include "platform/processor.h"

namespace fs = std::filesystem;

namespace {

const PatchHandoverEnvironment* g_environment = nullptr;

// How long the launcher has to end by itself, in one-second counts; then how often and how far apart its
// end is checked after it was ended; then how long its marker is given.
constexpr int kLauncherEndSeconds = 15;
constexpr int kLauncherKillChecks = 99;
constexpr uint32_t kLauncherKillCheckMs = 100;
constexpr uint32_t kLauncherMarkerWaitMs = 5000;
// The longest command line `StartProcess` takes.
constexpr size_t kMaxCommandLine = 259;

std::string ExecutablePath() {
    if (g_environment != nullptr && g_environment->executablePath != nullptr) return g_environment->executablePath();
    return Platform::OwnExecutablePath();
}

void Sleep(uint32_t milliseconds) {
    if (g_environment != nullptr && g_environment->sleepMs != nullptr) {
        g_environment->sleepMs(milliseconds);
        return;
    }
    Platform::SleepMilliseconds(milliseconds);
}

/// The part after the last slash (or backslash), or the whole text.
const char* AfterLastSeparator(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

/// A name of the patch list as a path here: its backslashes made slashes. Empty when it is not a plain
/// name inside the current folder: absolute, with a ".." part, or leading (through a link) outside it.
/// The list comes from outside: it may name only the install's own files.
fs::path NameInsideCurrentFolder(const char* name) {
    std::string text(name);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.empty() || text[0] == '/') return {};
    const fs::path path(text);
    for (const fs::path& part : path)
        if (part == "..") return {};
    std::error_code error;
    const fs::path here = fs::weakly_canonical(fs::current_path(error), error);
    if (error) return {};
    const fs::path resolved = fs::weakly_canonical(here / path, error);
    if (error) return {};
    const fs::path relative = resolved.lexically_relative(here);
    if (relative.empty() || relative == "." || *relative.begin() == "..") return {};
    return path;
}

struct PatchEntry {
    std::string name;
    long number = 0;
};

/// Reads "verinfo": false on a file that cannot be opened or a read error.
bool ReadPatchEntries(std::vector<PatchEntry>& entries) {
    std::FILE* file = std::fopen(kPatchVersionFileName, "r");
    if (file == nullptr) return false;
    char name[512];
    bool haveName = false;
    if (std::fscanf(file, " %511s", name) == 1) {
        if (std::strcmp(name, "0") == 0) {
            // The header record: "0", two words and five numbers; it is not written back.
            long numbers[5];
            if (std::fscanf(file, " %*s %*s %ld %ld %ld %ld %ld", &numbers[0], &numbers[1], &numbers[2],
                            &numbers[3], &numbers[4]) != 5) {
                std::fclose(file);
                return false;
            }
        } else {
            haveName = true;
        }
    }
    while (!std::ferror(file) && entries.size() < static_cast<size_t>(kMaxPatchEntries)) {
        if (!haveName && std::fscanf(file, " %511s", name) != 1) break;
        haveName = false;
        long number = 0;
        // A name without a number after it ends the reading.
        if (std::fscanf(file, "%ld", &number) != 1) break;
        entries.push_back({name, number});
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    return !readError;
}

void RunPatchLine(const char* line) {
    char command[256];
    if (std::sscanf(line, " %255s ", command) != 1) return;
    char first[256];
    if (TextEqualsNoCase(command, "moveandreplacefile")) {
        char second[256];
        if (std::sscanf(line, " %*s %255s %255s ", first, second) == 2) ReplaceFileWith(first, second);
    } else if (TextEqualsNoCase(command, "changepatchnumber")) {
        long number = 0;
        if (std::sscanf(line, " %*s %255s %ld ", first, &number) == 2) SetPatchNumber(first, number);
    }
}

std::vector<std::string> SplitWords(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* p = text;; ++p) {
        if (*p == '\0' || *p == ' ' || *p == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    return words;
}

}  // namespace

void SetPatchHandoverEnvironment(const PatchHandoverEnvironment* environment) { g_environment = environment; }

bool PatchListExists() {
    std::FILE* file = std::fopen(kPatchListFileName, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool ApplyPatchList() {
    // 1. The list is removed as soon as it is open, so it is gone on every path out of here.
    std::FILE* file = std::fopen(kPatchListFileName, "rb");
    if (file == nullptr) return false;
    std::remove(kPatchListFileName);
    // 2. The launcher holds the files to be replaced.
    if (!StopLauncher()) {
        std::fclose(file);
        LogFatal("%s", "");
    }
    // 3.-4. The whole list, at least one byte and less than a mebibyte.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size <= 0 || static_cast<size_t>(size) >= kPatchListSizeLimit || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (!text) {
        std::fclose(file);
        return false;
    }
    const size_t got = std::fread(text.get(), 1, static_cast<size_t>(size), file);
    std::fclose(file);
    if (got != static_cast<size_t>(size)) return false;
    // 5.-6. The commands, then the launcher in this process's place.
    RunPatchCommands(text.get(), got);
    text.reset();
    RestartLauncher();
    return true;
}

void RunPatchCommands(const char* text, size_t length) {
    std::string line;
    for (size_t at = 0; at <= length; ++at) {
        if (at == length || text[at] == '\r' || text[at] == '\n') {
            // A NUL inside a line ends it, as it ends the text the line is read from.
            if (!line.empty()) RunPatchLine(line.c_str());
            line.clear();
            continue;
        }
        line += text[at];
    }
}

char* GetInstallPath(char* buffer, size_t size, const char* key) {
    if (buffer == nullptr || size == 0 || key == nullptr) return nullptr;
    const std::string program = ExecutablePath();
    if (program.empty() || program.size() >= size) return nullptr;
    const std::string folder = program.substr(0, static_cast<size_t>(AfterLastSeparator(program.c_str()) - program.c_str()));
    std::string path = folder;
    if (std::strcmp(key, "ExePath") == 0)
        path += "client";
    else if (std::strcmp(key, "StartExePath") == 0)
        path += "kz";
    else if (std::strcmp(key, "PatchExePath") == 0)
        path += "kzpatch";
    if (path.size() >= size) return nullptr;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return buffer;
}

int FindProcessByName(const char* name) {
    if (name == nullptr || *name == '\0') return 0;
    for (const Platform::ProcessEntry& process : Platform::ListOwnProcesses())
        if (TextEqualsNoCase(AfterLastSeparator(process.executable.c_str()), name)) return process.pid;
    return 0;
}

bool IsProcessRunning(const char* name) { return FindProcessByName(name) != 0; }

bool StopLauncher() {
    char path[260];
    if (GetInstallPath(path, sizeof path, "StartExePath") == nullptr) return false;
    const char* name = AfterLastSeparator(path);
    const int pid = FindProcessByName(name);
    if (pid == 0) return true;
    // Up to 15 one-second counts for the launcher to end by itself.
    bool ended = Platform::HasProcessEnded(pid);
    for (int count = 0; !ended && count < kLauncherEndSeconds; ++count) {
        Sleep(1000);
        ended = Platform::HasProcessEnded(pid);
    }
    if (!ended) {
        Platform::KillProcess(pid);
        for (int check = 0; check < kLauncherKillChecks && !Platform::HasProcessEnded(pid); ++check)
            Sleep(kLauncherKillCheckMs);
    }
    Platform::YieldProcessor();
    if (Platform::NamedObjectExists(kLauncherMarkerName)) Sleep(kLauncherMarkerWaitMs);
    return !IsProcessRunning(name);
}

void ReplaceFileWith(const char* target, const char* source) {
    const fs::path to = NameInsideCurrentFolder(target);
    const fs::path from = NameInsideCurrentFolder(source);
    if (to.empty() || from.empty()) return;
    // A target that does not exist is never made. One rename puts the source in its place, so a failure
    // leaves the old file as it was.
    std::error_code error;
    if (!fs::exists(fs::symlink_status(to, error))) return;
    fs::rename(from, to, error);
}

void SetPatchNumber(const char* name, long number) {
    std::vector<PatchEntry> entries;
    if (name == nullptr || !ReadPatchEntries(entries)) return;
    bool matched = false;
    for (PatchEntry& entry : entries) {
        if (entry.name == name) {
            entry.number = number;
            matched = true;
        }
    }
    if (!matched) return;
    std::string text;
    char digits[32];
    for (const PatchEntry& entry : entries) {
        std::snprintf(digits, sizeof digits, " %ld\n", entry.number);
        text += entry.name;
        text += digits;
    }
    // Made writable first, as the launcher may have left it read-only; then replaced through a new file.
    std::error_code error;
    fs::permissions(kPatchVersionFileName, fs::perms::owner_write, fs::perm_options::add, error);
    Platform::ReplaceFileContents(kPatchVersionFileName, text.data(), text.size());
}

void RestartLauncher() {
    char path[260];
    if (GetInstallPath(path, sizeof path, "StartExePath") == nullptr) return;
    const std::string launcher(path);
    const std::string folder = launcher.substr(0, static_cast<size_t>(AfterLastSeparator(path) - path));
    if (!folder.empty()) Platform::ChangeCurrentFolder(folder);
    Platform::ReplaceProcess(launcher, {launcher});
}

bool ReplaceFileIfDifferent(const char* target, const char* source) {
    std::FILE* from = std::fopen(source, "rb");
    std::FILE* to = std::fopen(target, "rb");
    if (from == nullptr || to == nullptr) {
        if (from != nullptr) std::fclose(from);
        if (to != nullptr) std::fclose(to);
        return true;
    }
    std::string sourceBytes;
    std::string targetBytes;
    char piece[65536];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, from)) > 0) sourceBytes.append(piece, n);
    while ((n = std::fread(piece, 1, sizeof piece, to)) > 0) targetBytes.append(piece, n);
    std::fclose(from);
    std::fclose(to);
    if (sourceBytes == targetBytes) return true;
    return Platform::ReplaceFileContents(target, sourceBytes.data(), sourceBytes.size()) ==
           Platform::ReplaceResult::Written;
}

int StartProcess(const char* commandLine) {
    if (commandLine == nullptr || std::strlen(commandLine) > kMaxCommandLine) return -1;
    const std::vector<std::string> words = SplitWords(commandLine);
    return Platform::StartProgram(words);
}

void FreeTextList(int& count, char** texts) {
    if (texts != nullptr) {
        for (int i = 0; i < count; ++i) {
            std::free(texts[i]);
            texts[i] = nullptr;
        }
    }
    count = 0;
}
