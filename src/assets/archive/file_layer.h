// The file layer: path forms, the process-wide list of mounted package archives and whole-file opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/archive/memory_file.h"
#include "assets/archive/stdio_file_stream.h"
#include "assets/archive/zan_archive.h"

/// Where `OpenFile` looks.
enum class OpenFileMode : int {
    kArchivesOnly = 0,    ///< the mounted archives (the asset manager's mode)
    kDiskOnly = 1,
    kArchivesOnly2 = 2,   ///< the same as 0
    kDiskThenArchives = 3,
};

/// The path with every doubled "\" (except a pair at the very start, as in a network path) and every
/// "//" replaced by one `toChar`, then every `fromChar` replaced by `toChar`.
std::string BuildFilePath(const std::string& path, char fromChar, char toChar);
/// The form looked up in the archives: "/" separators, A-Z lowered.
std::string MakePackedPath(const std::string& path);
/// The form of disk files and archive files: "\" separators (the path layer turns them into native ones).
std::string MakeDiskPath(const std::string& path);

/// Opens the archive on the disk form of the path and appends it to the mounted list when it is open;
/// false (and nothing mounted) otherwise. Mounting the same file twice mounts it twice.
/// Mounting and unmounting take no lock: they run at set-up and shutdown, when no open runs.
bool MountArchive(const std::string& path);
/// Appends an archive that is already open (the list then owns it); false for null.
/// The client never calls it: every archive it mounts, it mounts by path.
bool MountOpenArchive(std::unique_ptr<ZanArchive> archive);
/// Destroys every mounted archive and empties the list.
void UnmountAllArchives();
/// Destroys the first mounted archive whose path equals the disk form of the path (exact comparison).
void UnmountArchive(const std::string& path);
/// The number of mounted archives, and their disk paths in mount order (the last one is searched
/// first). Serves tests: the layer walks its list itself.
size_t GetMountedArchiveCount();
std::vector<std::string> GetMountedArchivePaths();
/// True when the disk form of the path names an existing file or folder.
bool FileExistsOnDisk(const std::string& path);

/// The whole content of a path as a memory file the caller owns, or null when it is found nowhere.
/// Disk modes read a disk file that is not empty; archive modes look the packed form of the path up in
/// the mounted archives from the last mounted to the first, so a later archive overrides earlier ones.
/// An archive entry that is found but cannot be read answers null. Runs under the disk lock, so it may
/// be called from any thread.
std::unique_ptr<MemoryFile> OpenFile(OpenFileMode mode, const std::string& path);
std::unique_ptr<MemoryFile> OpenFile(int mode, const std::string& path);

/// A compressed package entry's stored bytes, read for a load job that inflates them outside the disk
/// lock: the bytes, their count and the size they inflate to.
struct StoredEntryBytes {
    HeapBytes bytes;
    uint32_t storedSize = 0;
    uint32_t size = 0;
};
/// `OpenFile` for a load job: as above, except that a compressed archive entry (one that has content)
/// is not inflated here: its stored bytes go to `target` and the answer is null. A null target is the
/// plain `OpenFile`.
std::unique_ptr<MemoryFile> OpenFile(int mode, const std::string& path, StoredEntryBytes* target);
/// Reads a compressed entry's stored bytes into the target. False (and the target left empty) when the
/// entry is not compressed, has no content, claims a size its stored bytes cannot give, or cannot be read.
bool PrepareCompressedEntry(ZanArchive& archive, int32_t entryIndex, StoredEntryBytes& target);
/// The archives-only half of `OpenFile` (newest archive first, the same target rule): true when some
/// archive holds the path, with the file (or null: unreadable, or stored bytes handed to the target).
/// The client never calls it: every file it reads comes through `OpenFile`, under the disk lock.
bool OpenPackedFile(const std::string& path, StoredEntryBytes* target, std::unique_ptr<MemoryFile>& file);

/// The newest mounted archive holding the packed form of the path, and the entry index; false with
/// null and 0 when none. Not locked: use it where no `OpenFile` runs at the same time.
/// The client never calls it: `OpenFile` finds its entries itself.
bool FindArchiveEntry(const std::string& path, ZanArchive** archive, int32_t* entryIndex);

// Further operations of the layer. Modes: 0 counts as 2; 1 disk only, 2 archives only, others both.
// The client never calls these: it reads every file whole through `OpenFile` and writes no file here.
/// A prefix that `BuildFilePath` puts in front of every path when it is not empty (empty at start).
void SetFileRootPrefix(const std::string& prefix);
/// Opens the disk form of the path for writing ("ab" with `append`, else "wb"); with `createFolders`
/// every folder on the way is created first. Null when the file does not open.
std::unique_ptr<StdioFileStream> OpenWriteStream(const std::string& path, bool append, bool createFolders);
/// Reads `count` bytes at `offset`: from the disk file (modes other than 2), then from the stored bytes
/// of the newest archive entry of the path (modes other than 1). Under the disk lock.
bool ReadFileRange(const std::string& path, uint32_t offset, uint32_t count, int mode, void* buffer);
/// Reads exactly `count` bytes at `offset` of a disk file.
bool ReadDiskRange(const std::string& diskPath, uint32_t offset, uint32_t count, void* buffer);
/// The last-write time as a 64-bit file time (100 ns units since 1601); 0 when not found.
uint64_t GetPathWriteTime(int mode, const std::string& path);
/// The content hash of a disk file (`HashLookup3` with `kContentHashInitval`) or the one an archive
/// entry keeps; 0 when not found.
uint32_t GetPathContentHash(const std::string& path, int mode);
/// The size of a disk file or of an archive entry after decompression; 0 when not found.
uint32_t GetPathSize(const std::string& path, int mode);
/// Creates every folder on the way to the path, then the path itself.
void CreateFolders(const std::string& path);
/// Appends "folder\name" of every file below the folder (recursively) whose extension equals the
/// given one, letter case ignored. Names that begin with "." are skipped.
void FindFilesByExtension(const std::string& folder, const std::string& extension, std::vector<std::string>& list);
/// Empties the list and appends the name of every file and folder in the folder (not recursive) that
/// does not begin with ".".
void ListFolder(const std::string& folder, std::vector<std::string>& list);

/// The initial value of every content hash: of disk files here and of package entries where they are written.
inline constexpr uint32_t kContentHashInitval = 0;

// Path texts. The client never calls these: the layer's callers name their files whole.
/// Up to and including the last "/" or "\"; empty when there is neither.
std::string GetPathFolder(const std::string& path);
/// Up to, not including, the last "\", or else the last "/"; empty when there is neither.
std::string GetPathFolderOnly(const std::string& path);
/// After the last "\", or else after the last "/"; the whole path when there is neither.
std::string GetPathFileName(const std::string& path);
/// Up to, not including, the last "."; the whole path when there is none.
std::string StripPathExtension(const std::string& path);
/// The text after the last "." of the name; null when there is none.
const char* GetPathExtension(const char* name);
