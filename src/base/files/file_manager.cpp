// The file manager: search paths, remembered names and the streams opened through them.
#include "base/files/file_manager.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "base/command_line.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "platform/settings_store.h"

namespace fs = std::filesystem;

namespace {

// The client's own separator. Folder texts end with it and the path layer turns it into "/".
constexpr const char* kSeparatorUnset = "NOT SET!";
constexpr const char* kInstallKey = FileManager::kInstallSettingsKey;
constexpr size_t kInstallBufferSize = 1024;

// Program lifetime: built by init, dropped by shutdown.
std::string g_separator = kSeparatorUnset;
std::string g_rootDir;
std::string g_installDir;
std::string g_dataDir;  // nothing sets it
std::vector<std::string> g_searchPaths;
std::vector<FileSlot> g_slots;
bool g_initialising = false;
bool g_initialised = false;
// Shared result buffer of findFile.
std::string g_findBuffer;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool EndsWithSeparator(std::string_view text) {
    return !text.empty() && (text.back() == '\\' || text.back() == '/');
}

void EnsureInit() {
    if (!g_initialised && !g_initialising) FileManager::init();
}

/// The process's current directory with a trailing separator; empty with `ec` set on failure.
std::string CurrentDirText(std::error_code& ec) {
    std::string dir = fs::current_path(ec).string();
    if (ec) return {};
    if (!dir.empty() && !EndsWithSeparator(dir)) dir += '\\';
    return dir;
}

/// Copies text into a caller's buffer; an empty buffer and null when it does not fit.
char* CopyToBuffer(const std::string& text, char* buffer, size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return nullptr;
    if (text.empty() || text.size() + 1 > bufferSize) {
        buffer[0] = '\0';
        return nullptr;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

/// A size as the slot keeps it: 0 when the file system gives none or it does not fit in 32 bits.
int32_t SizeOnDisk(const std::string& nativePath) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(fs::path(nativePath), ec);
    if (ec || size > static_cast<std::uintmax_t>(std::numeric_limits<int32_t>::max())) return 0;
    return static_cast<int32_t>(size);
}

FileSlot* FindSlotByName(const char* name) {
    for (FileSlot& slot : g_slots) {
        if (EqualsNoCase(slot.requestedName, name)) return &slot;
    }
    return nullptr;
}

FileSlot* FindSlotByStream(std::FILE* stream) {
    if (stream == nullptr) return nullptr;
    for (FileSlot& slot : g_slots) {
        for (std::FILE* held : slot.streams) {
            if (held == stream) return &slot;
        }
    }
    return nullptr;
}

/// The client's names only ever mean files: a folder, a pipe or a device is not opened (this system would
/// open a folder as a stream, and opening a pipe waits for a writer that never comes). A name that is not
/// there yet may be created.
bool IsFileOrAbsent(const std::string& nativePath) {
    std::error_code ec;
    const fs::file_status status = fs::status(fs::path(nativePath), ec);
    return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
}

/// Reopens a remembered name's path. A caller that still holds an earlier stream keeps it: the new
/// stream is added beside it. A failure is reported and gives null.
std::FILE* Reopen(FileSlot& slot, const char* mode) {
    std::FILE* stream =
        IsFileOrAbsent(slot.resolvedPath) ? PathResolver::OpenFile(slot.resolvedPath, mode) : nullptr;
    if (stream == nullptr) {
        LogError("FileManager::open(): cannot reopen \"%s\" as \"%s\"\n", slot.resolvedPath.c_str(), mode);
        return nullptr;
    }
    slot.streams.push_back(stream);
    slot.open = true;
    slot.size = SizeOnDisk(slot.resolvedPath);
    return stream;
}

/// Remembers a newly opened name. Overlong texts and the 1000th name end the program.
void RecordSlot(const char* name, const std::string& nativePath, const char* mode, std::FILE* stream) {
    if (std::strlen(name) > FileManager::kMaxSlotText || nativePath.size() > FileManager::kMaxSlotText ||
        std::strlen(mode) > FileManager::kMaxModeText) {
        LogFatal("FileManager: file name, path or mode too long");
    }
    FileSlot slot;
    slot.requestedName = name;
    slot.resolvedPath = nativePath;
    slot.mode = mode;
    slot.streams.push_back(stream);
    slot.open = true;
    slot.size = SizeOnDisk(nativePath);
    g_slots.push_back(std::move(slot));
    if (static_cast<int>(g_slots.size()) >= FileManager::kSlotCount) LogFatal("FileManager: too many files");
}

/// Opens one candidate path through the path layer; records it on success.
std::FILE* TryOpenNew(const char* name, const std::string& clientPath, const char* mode) {
    const std::string native = PathResolver::Resolve(clientPath);
    if (native.empty() || !IsFileOrAbsent(native)) return nullptr;
    std::FILE* stream = std::fopen(native.c_str(), mode);
    if (stream != nullptr) RecordSlot(name, native, mode, stream);
    return stream;
}

/// The root folder: the argument after "-r" when a folder follows it, else the current directory.
std::string FindRootDir() {
    const std::string* folder = GetCommandLineSwitchValue("-r");
    if (folder != nullptr && !folder->empty()) {
        std::string root = *folder + g_separator;
        if (root.size() > FileManager::kMaxRootLength) root.resize(FileManager::kMaxRootLength);
        FileManager::addSearchPath(root.c_str());
        return root;
    }
    char* current = getCurrentDirAlloc();
    if (current == nullptr) return {};
    std::string root = current;
    std::free(current);
    return root;
}

/// The install folder: the registry's "InstCDPath" (else the current directory) followed by "client\".
std::string FindInstallDir() {
    std::string base;
    if (auto value = Platform::SettingsRead(Platform::SettingsHive::LocalMachine, kInstallKey, "InstCDPath")) {
        base = value->substr(0, kInstallBufferSize - 1);
    } else {
        std::error_code ec;
        base = CurrentDirText(ec);
    }
    return base + "client" + g_separator;
}

}  // namespace

namespace FileManager {

void init() {
    if (g_initialised || g_initialising) return;
    // 1. Empty tables.
    g_slots.clear();
    g_slots.reserve(kSlotCount);
    g_searchPaths.clear();
    g_searchPaths.reserve(kMaxSearchPaths + 1);
    g_rootDir.clear();
    g_installDir.clear();
    g_initialising = true;

    // 2. The separator.
    g_separator = "\\";
    if (g_separator == kSeparatorUnset) LogFatal("FileManager: path separator not set");

    // 3.-4. The root, first in the search order (twice when it came from "-r").
    g_rootDir = FindRootDir();
    if (g_rootDir.empty()) LogFatal("FileManager: no root folder");
    addSearchPath(g_rootDir.c_str());

    // 5. The install folder.
    g_installDir = FindInstallDir();
    addSearchPath(g_installDir.c_str());

    // 6. The tutorial folders.
    addSearchPath((g_rootDir + "tutorial" + g_separator).c_str());
    addSearchPath((g_installDir + "tutorial" + g_separator).c_str());

    g_initialising = false;
    g_initialised = true;
}

void shutdown() {
    if (!g_initialised) return;
    g_rootDir.clear();
    g_installDir.clear();
    g_searchPaths.clear();
    g_slots.clear();
    g_initialised = false;
    g_initialising = false;
}

std::FILE* open(const char* name, const char* mode) {
    EnsureInit();
    if (name == nullptr || mode == nullptr) return nullptr;
    if (FileSlot* slot = FindSlotByName(name)) return Reopen(*slot, mode);
    for (const std::string& folder : g_searchPaths) {
        if (std::FILE* stream = TryOpenNew(name, folder + name, mode)) return stream;
    }
    return nullptr;
}

std::FILE* openNoSearch(const char* name, const char* mode) {
    EnsureInit();
    if (name == nullptr || mode == nullptr) return nullptr;
    if (FileSlot* slot = FindSlotByName(name)) return Reopen(*slot, mode);
    return TryOpenNew(name, name, mode);
}

void close(std::FILE* stream) {
    FileSlot* slot = FindSlotByStream(stream);
    if (slot == nullptr) return;
    std::erase(slot->streams, stream);
    slot->open = !slot->streams.empty();
    std::fclose(stream);
}

size_t read(void* buffer, size_t itemSize, size_t itemCount, std::FILE* stream) {
    if (stream == nullptr || buffer == nullptr) return 0;
    return std::fread(buffer, itemSize, itemCount, stream);
}

size_t write(const void* buffer, size_t itemSize, size_t itemCount, std::FILE* stream) {
    if (stream == nullptr || buffer == nullptr) return 0;
    return std::fwrite(buffer, itemSize, itemCount, stream);
}

int seek(std::FILE* stream, long offset, int origin) {
    if (FindSlotByStream(stream) == nullptr) LogFatal("FileManager::seek(): unknown stream");
    return std::fseek(stream, offset, origin);
}

int32_t getFileSize(std::FILE* stream) {
    const FileSlot* slot = FindSlotByStream(stream);
    if (slot == nullptr) LogFatal("FileManager::getFileSize(): unknown stream");
    return slot->size;
}

int32_t loadFile(const char* name, void** buffer, size_t capacity) {
    if (buffer == nullptr) return 0;
    std::FILE* stream = open(name, "rb");
    if (stream == nullptr) return 0;

    const int32_t size = getFileSize(stream);
    int32_t count = 0;
    if (size > 0) {
        const size_t wanted = static_cast<size_t>(size);
        void* target = *buffer;
        if (target != nullptr && wanted > capacity) {
            // A caller's buffer that cannot take the whole file is not written at all.
            LogError("FileManager::loadFile(): \"%s\" holds %d bytes, more than the buffer's %zu\n", name, size,
                     capacity);
            close(stream);
            return 0;
        }
        bool allocated = false;
        if (target == nullptr) {
            target = std::malloc(wanted);
            if (target == nullptr) LogFatal("FileManager::loadFile(): out of memory");
            allocated = true;
        }
        const size_t got = read(target, 1, wanted, stream);
        if (got != wanted) LogFatal("FileManager::loadFile(): short read");
        if (allocated) *buffer = target;
        count = size;
    }
    close(stream);
    return count;
}

const char* findFile(const char* folder, const char* name) {
    if (folder == nullptr) LogFatal("FileManager::findFile(): no folder");
    const size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    if (std::strlen(folder) + nameLength + 4 >= kFindBufferSize) LogFatal("FileManager::findFile(): path too long");
    g_findBuffer = folder;
    if (name != nullptr) g_findBuffer += name;
    // Asked twice: a file being written by another program may appear between the two looks.
    if (PathResolver::Exists(g_findBuffer) || PathResolver::Exists(g_findBuffer)) return g_findBuffer.c_str();
    return nullptr;
}

int addSearchPath(const char* folder) {
    EnsureInit();
    if (folder == nullptr) return static_cast<int>(g_searchPaths.size());
    if (std::strlen(folder) > kMaxSearchPathLength) LogFatal("FileManager::addSearchPath(): folder too long");
    if (static_cast<int>(g_searchPaths.size()) >= kMaxSearchPaths) {
        LogFatal("FileManager::addSearchPath(): more than %d folders", kMaxSearchPaths);
    }
    g_searchPaths.emplace_back(folder);
    return static_cast<int>(g_searchPaths.size());
}

const char* getSearchPath(int index) {
    EnsureInit();
    if (index < 0 || index >= static_cast<int>(g_searchPaths.size())) return nullptr;
    return g_searchPaths[static_cast<size_t>(index)].c_str();
}

const char* getCurrentDir() {
    EnsureInit();
    if (g_rootDir.empty()) LogFatal("FileManager::getCurrentDir(): no root folder");
    return g_rootDir.c_str();
}

const char* getInstallDir() {
    EnsureInit();
    if (g_installDir.empty()) LogFatal("FileManager::getInstallDir(): no install folder");
    return g_installDir.c_str();
}

char* copyCurrentDir(char* buffer, size_t bufferSize) {
    std::error_code ec;
    return CopyToBuffer(CurrentDirText(ec), buffer, bufferSize);
}

char* copyModuleDir(char* buffer, size_t bufferSize) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        const auto& args = GetCommandLineArgs();
        exe = args.empty() ? fs::path() : fs::absolute(fs::path(args[0]), ec);
    }
    std::string dir = exe.empty() ? std::string() : exe.parent_path().string();
    if (!dir.empty() && !EndsWithSeparator(dir)) dir += '\\';
    return CopyToBuffer(dir, buffer, bufferSize);
}

const char* getPathOfStream(std::FILE* stream) {
    const FileSlot* slot = FindSlotByStream(stream);
    return slot != nullptr ? slot->resolvedPath.c_str() : nullptr;
}

const char* getPathOfName(const char* name) {
    if (name == nullptr) return nullptr;
    const FileSlot* slot = FindSlotByName(name);
    return slot != nullptr ? slot->resolvedPath.c_str() : nullptr;
}

int32_t getFileSizeByName(const char* path) {
    if (path == nullptr) return 0;
    return SizeOnDisk(PathResolver::Resolve(path));
}

int addRootSearchPath() {
    return addSearchPath(getCurrentDir());
}

void reset() {
    // Streams in the forgotten slots stay open; the next initialisation starts from empty tables.
    g_initialising = false;
    g_initialised = false;
    g_rootDir.clear();
    g_installDir.clear();
    g_dataDir.clear();
    g_slots.clear();
}

const char* getDataDir() {
    EnsureInit();
    if (g_dataDir.empty()) LogFatal("FileManager::getDataDir(): no data folder");
    return g_dataDir.c_str();
}

}  // namespace FileManager

char* getCurrentDirAlloc() {
    std::error_code ec;
    const std::string dir = CurrentDirText(ec);
    if (ec) {
        LogError("FileManager::getCurrentDirAlloc(): error in GetCurrentDirectory(): %d\n", ec.value());
        return nullptr;
    }
    char* text = static_cast<char*>(std::malloc(dir.size() + 2));
    if (text == nullptr) return nullptr;
    std::memcpy(text, dir.c_str(), dir.size() + 1);
    return text;
}
