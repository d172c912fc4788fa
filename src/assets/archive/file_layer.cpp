// The file layer: path forms, mounted package archives, whole-file opens and the further file queries.
#include "assets/archive/file_layer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "assets/archive/lookup3.h"
#include "base/files/path_resolver.h"

namespace fs = std::filesystem;

namespace {

// Program lifetime: the disk lock and the mounted archives, oldest first.
std::mutex s_diskCriticalSection;

// Built on the first call, so code that runs during static initialisation can use it too. Mounting
// appends, and lookups walk it backwards, so the last archive mounted wins.
std::vector<std::unique_ptr<ZanArchive>>& MountedArchives() {
    static std::vector<std::unique_ptr<ZanArchive>> g_mountedArchives;
    return g_mountedArchives;
}

// `BuildFilePath` puts this in front of disk and packed paths alike.
std::string& RootPrefix() {
    static std::string g_rootPrefix;
    return g_rootPrefix;
}

/// Mode 0 means the same as mode 2 (archives only).
int NormaliseMode(int mode) { return mode == 0 ? 2 : mode; }

/// The newest archive that holds the packed form of the path; null when none. Callers hold the lock
/// or run where no open runs.
ZanArchive* FindNewestHolder(const std::string& path, int32_t& entryIndex) {
    // Archives are searched by hash alone, so the path must first take the one packed spelling.
    const uint64_t key = HashEntryName(MakePackedPath(path));
    auto& archives = MountedArchives();
    for (auto it = archives.rbegin(); it != archives.rend(); ++it) {
        entryIndex = (*it)->FindEntry(key);
        if (entryIndex >= 0) return it->get();
    }
    // A miss has left a negative index here; callers get 0 instead, so only the null result tells
    // that nothing was found.
    entryIndex = 0;
    return nullptr;
}

// `nativePath` is set even when the answer is false. With the error code overload, a missing or
// unreachable path gives false and does not throw.
bool IsRegularDiskFile(const std::string& diskPath, fs::path& nativePath) {
    std::error_code error;
    nativePath = PathResolver::Resolve(diskPath);
    return fs::is_regular_file(nativePath, error);
}

/// A file time in 100-nanosecond units since 1601, the unit the archives store.
uint64_t ToFileTime(fs::file_time_type time) {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    const auto sinceEpoch = std::chrono::file_clock::to_sys(time).time_since_epoch();
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    // The start of 1970 has 0 ticks and becomes 11644473600 * 10,000,000 = 116444736000000000.
    const int64_t fileTime = ticks + kSecondsFrom1601To1970 * 10'000'000;
    // Times at or before 1601 become 0, which `GetPathWriteTime` takes as no time at all.
    return fileTime > 0 ? static_cast<uint64_t>(fileTime) : 0;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    // The casts matter: `std::tolower` is undefined for the negative values that a signed char can
    // hold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Collapses backslash pairs, then slash pairs, then turns each single `fromChar` into `toChar`.
// From backslash to slash, `a\\b//c\d` becomes `a/b//c\d`, then `a/b/c\d`, then `a/b/c/d`.
std::string BuildFilePath(const std::string& path, char fromChar, char toChar) {
    // The prefix is joined before the pairs are collapsed, so a doubled separator at the joint is
    // reduced as well.
    const std::string source = RootPrefix().empty() ? path : RootPrefix() + path;
    std::string collapsed;
    collapsed.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '\\') {
            // A pair at the very start names a network path and stays.
            if (i == 0) collapsed += "\\\\";
            else collapsed += toChar;
            // Skips the second character of the pair. A run of three is therefore one pair and one
            // single, not one separator.
            ++i;
        } else {
            collapsed += source[i];
        }
    }
    std::string result;
    result.reserve(collapsed.size());
    for (size_t i = 0; i < collapsed.size(); ++i) {
        // This reads the result of the first pass, so a slash pair which that pass formed is
        // caught too: `a\\/b` became `a//b` and now ends as `a/b`.
        if (collapsed[i] == '/' && i + 1 < collapsed.size() && collapsed[i + 1] == '/') {
            result += toChar;
            ++i;
        } else {
            result += collapsed[i];
        }
    }
    std::replace(result.begin(), result.end(), fromChar, toChar);
    return result;
}

std::string MakePackedPath(const std::string& path) {
    std::string packed = BuildFilePath(path, '\\', '/');
    for (char& ch : packed) {
        // Folds only A to Z, whatever the locale, because the bytes of the result decide the hash.
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return packed;
}

std::string MakeDiskPath(const std::string& path) { return BuildFilePath(path, '/', '\\'); }

// Like the other calls that change the list, this takes no lock: it must not run beside an open,
// since `push_back` may move the elements that a lookup is walking.
bool MountArchive(const std::string& path) {
    auto archive = std::make_unique<ZanArchive>(MakeDiskPath(path), nullptr, false);
    if (!archive->IsOpen()) return false;
    MountedArchives().push_back(std::move(archive));
    return true;
}

// Takes ownership and refuses only null; unlike `MountArchive` it does not ask whether the archive
// is open.
bool MountOpenArchive(std::unique_ptr<ZanArchive> archive) {
    if (!archive) return false;
    MountedArchives().push_back(std::move(archive));
    return true;
}

// Destroys the archives, so pointers obtained from `FindArchiveEntry` dangle afterwards.
void UnmountAllArchives() { MountedArchives().clear(); }

void UnmountArchive(const std::string& path) {
    const std::string diskPath = MakeDiskPath(path);
    auto& archives = MountedArchives();
    // The comparison is exact, case included, against the path built with the present root prefix.
    // Of several equal mounts only the oldest goes.
    const auto it = std::find_if(archives.begin(), archives.end(),
                                 [&](const auto& archive) { return archive->GetPath() == diskPath; });
    if (it != archives.end()) archives.erase(it);
}

size_t GetMountedArchiveCount() { return MountedArchives().size(); }

std::vector<std::string> GetMountedArchivePaths() {
    std::vector<std::string> paths;
    for (const auto& archive : MountedArchives()) paths.push_back(archive->GetPath());
    return paths;
}

bool FileExistsOnDisk(const std::string& path) { return PathResolver::Exists(MakeDiskPath(path)); }

std::unique_ptr<MemoryFile> OpenFile(OpenFileMode mode, const std::string& path) {
    return OpenFile(static_cast<int>(mode), path);
}

std::unique_ptr<MemoryFile> OpenFile(int mode, const std::string& path) { return OpenFile(mode, path, nullptr); }

namespace {

/// The content of an archive entry, or its stored bytes for the target. Callers hold the disk lock.
std::unique_ptr<MemoryFile> OpenEntry(ZanArchive& archive, int32_t entryIndex, StoredEntryBytes* target) {
    // Null here means that the stored bytes went to `target`, but null is also the failure result
    // below. Callers tell the two apart by `target`, which a refusal leaves untouched, so it
    // should start out empty.
    if (target != nullptr && PrepareCompressedEntry(archive, entryIndex, *target)) return nullptr;
    auto file = std::make_unique<PackedMemoryFile>(archive, entryIndex);
    // An entry that holds bytes but cannot be read is not handed out as empty content.
    if (file->GetBuffer() == nullptr && archive.GetEntrySize(entryIndex) != 0) return nullptr;
    return file;
}

}  // namespace

std::unique_ptr<MemoryFile> OpenFile(int mode, const std::string& path, StoredEntryBytes* target) {
    // 1. The lock covers the lookup, the read and the inflation.
    const std::lock_guard<std::mutex> lock(s_diskCriticalSection);
    // After this, 1 is disk only, 2 is archives only, and other values try the disk first and then
    // the archives.
    mode = NormaliseMode(mode);
    // 2. The disk, unless archives only; an empty or unreadable disk file counts as absent.
    if (mode != 2) {
        const std::string diskPath = MakeDiskPath(path);
        if (PathResolver::Exists(diskPath)) {
            auto file = std::make_unique<DiskMemoryFile>(diskPath);
            if (!file->IsAtEnd()) return file;
        }
    }
    // 3. The archives, newest first, unless disk only.
    if (mode != 1) {
        int32_t entryIndex = 0;
        // The newest holder decides alone: when its entry cannot be read the result is null, and
        // older archives are not tried.
        if (ZanArchive* archive = FindNewestHolder(path, entryIndex)) return OpenEntry(*archive, entryIndex, target);
    }
    return nullptr;
}

bool PrepareCompressedEntry(ZanArchive& archive, int32_t entryIndex, StoredEntryBytes& target) {
    ArchiveEntry entry;
    // Only entries with compression 1 are handed over as stored bytes; for the rest `OpenEntry`
    // goes on to read the content itself.
    if (!archive.GetEntry(entryIndex, entry) || entry.compression != 1) return false;
    // What the synchronous read would refuse is not handed to a job either, so both give the same.
    if (entry.storedSize == 0 || entry.size == 0 || !ZanArchive::IsSizeReachable(entry)) return false;
    // Checked before the allocation, so a stored size that the file cannot back never reaches
    // `malloc`.
    if (!archive.EntryLiesInFile(entry)) return false;
    HeapBytes stored(static_cast<uint8_t*>(std::malloc(entry.storedSize)));
    if (!stored || !archive.ReadRawEntry(entryIndex, stored.get(), entry.storedSize)) return false;
    // `target` is written only from here on, after the last check that can fail.
    target.bytes = std::move(stored);
    target.storedSize = entry.storedSize;
    target.size = entry.size;
    return true;
}

// True means that an archive holds the path, not that `file` is set: `file` stays null when the
// stored bytes went to `target` or the entry could not be read.
bool OpenPackedFile(const std::string& path, StoredEntryBytes* target, std::unique_ptr<MemoryFile>& file) {
    // The archives' one stream must not be read by two threads at once, so this takes the disk lock too.
    const std::lock_guard<std::mutex> lock(s_diskCriticalSection);
    file.reset();
    int32_t entryIndex = 0;
    ZanArchive* archive = FindNewestHolder(path, entryIndex);
    if (archive == nullptr) return false;
    file = OpenEntry(*archive, entryIndex, target);
    return true;
}

// Either out pointer may be null. The archive stays owned by the mounted list, and no lock is
// taken here, so the caller must keep mounts and unmounts away while using it.
bool FindArchiveEntry(const std::string& path, ZanArchive** archive, int32_t* entryIndex) {
    int32_t index = 0;
    ZanArchive* holder = FindNewestHolder(path, index);
    if (archive != nullptr) *archive = holder;
    if (entryIndex != nullptr) *entryIndex = index;
    return holder != nullptr;
}

void SetFileRootPrefix(const std::string& prefix) { RootPrefix() = prefix; }

std::unique_ptr<StdioFileStream> OpenWriteStream(const std::string& path, bool append, bool createFolders) {
    const std::string diskPath = MakeDiskPath(path);
    if (createFolders) {
        // Creates each parent in turn: `a\b\c.txt` makes `a`, then `a\b`. The last part follows no
        // further separator and is left for the open below.
        for (size_t at = diskPath.find('\\'); at != std::string::npos; at = diskPath.find('\\', at + 1)) {
            // A leading separator would give an empty folder name.
            if (at == 0) continue;
            std::error_code ignored;
            // Errors are dropped because the folder usually exists already; a real failure shows
            // when the file cannot be opened.
            fs::create_directory(PathResolver::Resolve(diskPath.substr(0, at)), ignored);
        }
    }
    std::FILE* file = PathResolver::OpenFile(diskPath, append ? "ab" : "wb");
    if (file == nullptr) return nullptr;
    return std::make_unique<StdioFileStream>(file);
}

// Expects a path already in disk form. All `count` bytes must be read; on false the buffer may
// still have been partly overwritten.
bool ReadDiskRange(const std::string& diskPath, uint32_t offset, uint32_t count, void* buffer) {
    fs::path nativePath;
    // Keeps folders out, which `fopen` can open for reading on some platforms.
    if (!IsRegularDiskFile(diskPath, nativePath)) return false;
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (file == nullptr) return false;
    const bool placed = offset == 0 || std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    const bool complete = placed && std::fread(buffer, 1, count, file) == count;
    std::fclose(file);
    return complete;
}

bool ReadFileRange(const std::string& path, uint32_t offset, uint32_t count, int mode, void* buffer) {
    const std::lock_guard<std::mutex> lock(s_diskCriticalSection);
    mode = NormaliseMode(mode);
    // A disk file too short for the range counts as a miss, and the archives are asked next.
    if (mode != 2 && ReadDiskRange(MakeDiskPath(path), offset, count, buffer)) return true;
    if (mode == 1) return false;
    const uint64_t key = HashEntryName(MakePackedPath(path));
    auto& archives = MountedArchives();
    for (auto it = archives.rbegin(); it != archives.rend(); ++it) {
        const int32_t entryIndex = (*it)->FindEntry(key);
        // Unlike `OpenFile`, a failed read moves on to the next older archive that holds the
        // entry.
        if (entryIndex >= 0 && (*it)->ReadRawRange(entryIndex, offset, count, buffer)) return true;
    }
    return false;
}

uint64_t GetPathWriteTime(int mode, const std::string& path) {
    mode = NormaliseMode(mode);
    if (mode != 2) {
        std::error_code error;
        const auto time = fs::last_write_time(PathResolver::Resolve(path), error);
        if (!error) {
            const uint64_t fileTime = ToFileTime(time);
            if (fileTime != 0) return fileTime;
        }
    }
    // The disk part above runs without the lock; only the archive lookup needs it. A result of 0
    // means no time was found.
    if (mode == 1) return 0;
    const std::lock_guard<std::mutex> lock(s_diskCriticalSection);
    int32_t entryIndex = 0;
    ZanArchive* archive = FindNewestHolder(path, entryIndex);
    return archive != nullptr ? archive->GetEntryFileTime(entryIndex) : 0;
}

uint32_t GetPathContentHash(const std::string& path, int mode) {
    mode = NormaliseMode(mode);
    if (mode != 2) {
        fs::path nativePath;
        std::error_code error;
        // An empty disk file is passed over in favour of the archives, as `OpenFile` does.
        if (IsRegularDiskFile(MakeDiskPath(path), nativePath) && fs::file_size(nativePath, error) != 0) {
            // `OpenFile` takes the disk lock itself and `std::mutex` is not recursive, so the lock
            // below must not be moved above this call.
            const auto file = OpenFile(1, path);
            if (file && file->GetBuffer() != nullptr) {
                const uint32_t hash = HashLookup3(file->GetBuffer(), file->Size32(), kContentHashInitval);
                // 0 stands for no hash, so a computed 0 falls through to the archives.
                if (hash != 0) return hash;
            }
        }
    }
    if (mode == 1) return 0;
    const std::lock_guard<std::mutex> lock(s_diskCriticalSection);
    int32_t entryIndex = 0;
    ZanArchive* archive = FindNewestHolder(path, entryIndex);
    ArchiveEntry entry;
    // The archive's hash is the one recorded in its entry; nothing is read or inflated for it.
    return archive != nullptr && archive->GetEntry(entryIndex, entry) ? entry.contentHash : 0;
}

uint32_t GetPathSize(const std::string& path, int mode) {
    mode = NormaliseMode(mode);
    if (mode != 2) {
        fs::path nativePath;
        std::error_code error;
        if (IsRegularDiskFile(MakeDiskPath(path), nativePath)) {
            const uintmax_t size = fs::file_size(nativePath, error);
            // An empty disk file answers 0 and ends the search here, whereas `OpenFile` would go
            // on to the archives.
            if (!error) return static_cast<uint32_t>(size);
        }
    }
    if (mode == 1) return 0;
    const std::lock_guard<std::mutex> lock(s_diskCriticalSection);
    int32_t entryIndex = 0;
    ZanArchive* archive = FindNewestHolder(path, entryIndex);
    return archive != nullptr ? archive->GetEntrySize(entryIndex) : 0;
}

// Treats the whole path as folders, the last part too, unlike `OpenWriteStream`: `a/b/c` makes
// `a/`, `a/b/` and, after the loop, `a/b/c`. The path is used as given, without the root prefix.
void CreateFolders(const std::string& path) {
    for (size_t at = path.find_first_of("/\\"); at != std::string::npos; at = path.find_first_of("/\\", at + 1)) {
        std::error_code ignored;
        const std::string prefix = path.substr(0, at + 1);
        if (!PathResolver::Exists(prefix)) fs::create_directory(PathResolver::Resolve(prefix), ignored);
    }
    std::error_code ignored;
    if (!path.empty() && !PathResolver::Exists(path)) fs::create_directory(PathResolver::Resolve(path), ignored);
}

// Appends without clearing, which the recursion into subfolders relies on.
void FindFilesByExtension(const std::string& folder, const std::string& extension, std::vector<std::string>& list) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(PathResolver::Resolve(folder), error)) entries.push_back(entry);
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // Skips names that begin with a dot, and for a folder everything below it.
        if (name.empty() || name[0] == '.') continue;
        const std::string child = folder + "\\" + name;
        if (entry.is_directory(error)) {
            FindFilesByExtension(child, extension, list);
            continue;
        }
        const char* found = GetPathExtension(name.c_str());
        // `extension` is given without its dot, since `GetPathExtension` returns the text after
        // it.
        if (found != nullptr && EqualsNoCase(found, extension)) list.push_back(child);
    }
}

// Replaces the list with bare names, files and folders alike, from this one level; a folder that
// cannot be read gives an empty list.
void ListFolder(const std::string& folder, std::vector<std::string>& list) {
    list.clear();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(PathResolver::Resolve(folder), error)) {
        std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] != '.') list.push_back(std::move(name));
    }
    std::sort(list.begin(), list.end());
}

// Cuts after the last separator of either kind and keeps it: `a\b/c` gives `a\b/`.
std::string GetPathFolder(const std::string& path) {
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string GetPathFolderOnly(const std::string& path) {
    // A slash counts only when the path has no backslash at all: `a\b/c` gives `a` here, and `b/c`
    // from `GetPathFileName`.
    size_t at = path.rfind('\\');
    if (at == std::string::npos) at = path.rfind('/');
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string GetPathFileName(const std::string& path) {
    size_t at = path.rfind('\\');
    if (at == std::string::npos) at = path.rfind('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Only the last extension goes: `a.tar.gz` becomes `a.tar`.
std::string StripPathExtension(const std::string& path) {
    const size_t at = path.rfind('.');
    return at == std::string::npos ? path : path.substr(0, at);
}

const char* GetPathExtension(const char* name) {
    if (name == nullptr) return nullptr;
    const char* dot = std::strrchr(name, '.');
    // The result points into `name` and lives only as long as it does. A name that ends in a dot
    // gives an empty string, one without a dot gives null.
    return dot != nullptr ? dot + 1 : nullptr;
}
