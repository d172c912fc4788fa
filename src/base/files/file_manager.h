// The file manager: the client's own files opened by name through an ordered list of search folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/// One remembered name. Slots are filled in order and never removed during a run, so the table lists
/// every distinct name opened since initialisation.
struct FileSlot {
    std::string requestedName;        ///< the name as the caller gave it (at most 1023 characters)
    std::string resolvedPath;         ///< the native path that opened (at most 1023 characters)
    std::string mode;                 ///< the open mode of the first open (at most 7 characters)
    std::vector<std::FILE*> streams;  ///< the streams now open on this path, oldest first
    bool open = false;                ///< true while at least one stream is open
    int32_t size = 0;                 ///< file size when last opened; 0 when the system gave none
};

/// Folder texts (root, install folder, search paths) use "\" as their separator, as the client's own
/// names do, e.g. "/home/u/kz\" and "/home/u/kz\client\". Search paths are joined to names without
/// anything in between, and every open, existence test and size query goes through the path layer
/// (PathResolver), which turns "\" into "/" and matches names without regard to case.
///
/// All of it runs on the main thread; nothing is locked. Every operation that needs the tables
/// initialises first when that has not happened.
namespace FileManager {

/// The settings key (local machine) that holds the install's values, "InstCDPath" among them.
inline constexpr const char* kInstallSettingsKey = "SOFTWARE\\Vantrel Worlds Online\\Veloria Online\\1.0";

inline constexpr int kMaxSearchPaths = 16;
inline constexpr size_t kMaxSearchPathLength = 511;
inline constexpr int kSlotCount = 1000;
inline constexpr size_t kMaxSlotText = 1023;
inline constexpr size_t kMaxModeText = 7;
inline constexpr size_t kMaxRootLength = 259;
inline constexpr size_t kFindBufferSize = 4096;

/// Builds the tables and the search paths: the root folder (the "-r" argument, else the current
/// directory), the install folder + "client\", root + "tutorial\", install folder + "tutorial\".
/// Does nothing when already initialised. Its exit-time partner is `shutdown`.
void init();
/// Forgets the folders, search paths and slots and clears the state flags; open streams stay open.
void shutdown();

/// Opens a name: a remembered name reopens its remembered path (the search paths are not consulted);
/// otherwise each search path + name is tried in order and the first that opens is remembered.
/// A stream an earlier caller holds on the same name stays valid: each caller gets its own stream.
/// Null when nothing opens.
std::FILE* open(const char* name, const char* mode);
/// As `open`, but a new name is opened exactly as given instead of through the search paths.
std::FILE* openNoSearch(const char* name, const char* mode);
/// Closes a stream that a slot holds; a null stream or one opened elsewhere is ignored.
void close(std::FILE* stream);

size_t read(void* buffer, size_t itemSize, size_t itemCount, std::FILE* stream);
size_t write(const void* buffer, size_t itemSize, size_t itemCount, std::FILE* stream);
/// Moves a stream that a slot holds (origin 0 start, 1 current, 2 end); 0 on success.
/// A stream that no slot holds ends the program.
int seek(std::FILE* stream, long offset, int origin);
/// The size recorded when the stream's slot was last opened; a stream no slot holds ends the program.
int32_t getFileSize(std::FILE* stream);

/// Reads a whole file. When `*buffer` is null a buffer of exactly the file's size is allocated with
/// std::malloc and stored there (the caller frees it with std::free); a caller's own buffer must state
/// its capacity, and a file larger than that is not read. Returns the bytes read: 0 for a missing,
/// empty or unreadable file, in which case `*buffer` is left as it was.
int32_t loadFile(const char* name, void** buffer, size_t capacity = 0);
template <typename T>
int32_t loadFile(const char* name, T** buffer, size_t capacity = 0) {
    void* raw = *buffer;
    const int32_t count = loadFile(name, &raw, capacity);
    *buffer = static_cast<T*>(raw);
    return count;
}

/// Joins folder and name; returns the joined text when that file exists, else null. The text lives in a
/// shared buffer that the next `open`, `openNoSearch` or `findFile` may overwrite: copy it at once.
const char* findFile(const char* folder, const char* name);

/// Appends a search path (it must end with "\" or "/"); returns the count of paths.
/// 512 or more characters, or a 17th path, end the program.
int addSearchPath(const char* folder);
/// The index-th search path; null outside 0..count-1.
const char* getSearchPath(int index);
/// The root folder with its trailing "\"; ends the program when there is none.
const char* getCurrentDir();
/// Copies the process's current directory with a trailing separator into the buffer; when it does not
/// fit, the buffer is left empty and the result is null.
char* copyCurrentDir(char* buffer, size_t bufferSize);

// The client never calls these: the install folder is already one of the search paths, so its files
// are found by name, and the client takes its folders from the current directory, not the executable's.
/// The install folder with "client\"; ends the program when there is none.
const char* getInstallDir();
/// As `copyCurrentDir`, for the folder of the running executable.
char* copyModuleDir(char* buffer, size_t bufferSize);

/// The resolved path of the slot that holds the stream, or null.
const char* getPathOfStream(std::FILE* stream);
/// The resolved path remembered for the name (compared without case), or null.
const char* getPathOfName(const char* name);
/// The file's size from the file system; 0 when it does not exist or its size does not fit.
int32_t getFileSizeByName(const char* path);
/// Clears the state flags, folder texts and slots without closing anything.
void reset();

// The client never calls these: the root folder is the first search path from the start, and nothing
// sets the data folder, so asking for it would only end the program.
/// Appends the root folder as a search path; returns the count of paths.
int addRootSearchPath();
/// The data folder text, which nothing sets: ends the program.
const char* getDataDir();

}  // namespace FileManager

/// The process's current directory with a trailing separator, in a std::malloc buffer the caller frees
/// with std::free; null (and an error line in the log) when the system cannot tell it.
char* getCurrentDirAlloc();
