// Whole-file memory mappings: read-only views of existing files and read-write views of updatable ones.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

/// How a mapping attempt ended.
enum class MapFailure {
    None,         ///< mapped
    OutOfMemory,  ///< the open or the mapping failed for want of memory
    Other,        ///< any other failure (missing file, empty file, no permission, ...)
};

/// Which step of a mapping failed; the callers react differently to a failed open and a failed map.
enum class MapStep { None, Open, Map };

/// One file and one view of it. The object owns both and releases them in `Unmap` or its destructor.
/// Paths are native paths of this system (the client's path layer resolves them first).
class FileMapping {
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    /// Opens an existing file for reading and maps all of it read-only, with a random-access hint.
    /// An empty file cannot be mapped (failure kind Other at the Map step).
    bool MapReadOnly(const std::string& nativePath);
    /// Opens the file for reading and writing, creating it (empty) when absent, and maps `size` bytes of
    /// it read-write. A file shorter than `size` is extended to it first, so that every mapped byte is
    /// backed by the file; a size of 0 cannot be mapped (failure kind Other at the Map step).
    bool MapReadWrite(const std::string& nativePath, uint64_t size);
    /// Writes the view's changes to the file and the file's buffers to the disk; true when both succeed.
    bool Flush();
    /// Releases the view and closes the file; harmless when nothing is open.
    void Unmap();

    uint8_t* Data() const { return data_; }
    uint64_t Size() const { return size_; }
    bool IsMapped() const { return data_ != nullptr; }

    /// The system error number of the last failed step (0 when none failed).
    int LastError() const { return lastError_; }
    MapFailure LastFailure() const { return lastFailure_; }
    MapStep FailedStep() const { return failedStep_; }

private:
    bool Fail(MapStep step, int error);

    int fd_ = -1;
    uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    int lastError_ = 0;
    MapFailure lastFailure_ = MapFailure::None;
    MapStep failedStep_ = MapStep::None;
};

}  // namespace Platform
