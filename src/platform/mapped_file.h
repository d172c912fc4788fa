// Whole-file memory mappings: read-only views of existing files and read-write views of updatable ones.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Platform {

/// How a mapping attempt ended.
enum class MapFailure {
    None,         ///< mapped
    OutOfMemory,  ///< the open or the mapping failed for want of memory
    Other,        ///< any other failure (missing file, empty file, no permission, ...)
};

/// Which step of a mapping failed; the callers react differently to a failed open and a failed map.
enum class MapStep { None, Open, Map };

/// An open file of the system. The handle owns it and closes it when destroyed, closed or replaced;
/// moving passes the ownership on.
class FileHandle {
public:
    FileHandle() = default;
    /// Takes ownership of an open descriptor (-1: none).
    explicit FileHandle(int descriptor) : fd_(descriptor) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    /// Closes the file; harmless when none is open.
    void Close();

private:
    int fd_ = -1;
};

/// One mapped view of a file: its first byte and its length. The handle owns the view and releases it
/// when destroyed, released or replaced; moving passes the ownership on.
class MappingHandle {
public:
    MappingHandle() = default;
    /// Takes ownership of a view made by the mapping calls of this layer (null: none).
    MappingHandle(uint8_t* data, uint64_t size) : data_(data), size_(data != nullptr ? size : 0) {}
    ~MappingHandle();
    MappingHandle(MappingHandle&& other) noexcept;
    MappingHandle& operator=(MappingHandle&& other) noexcept;
    MappingHandle(const MappingHandle&) = delete;
    MappingHandle& operator=(const MappingHandle&) = delete;

    bool IsMapped() const { return data_ != nullptr; }
    uint8_t* Data() const { return data_; }
    uint64_t Size() const { return size_; }
    /// True when the `count` bytes from `address` lie inside the view.
    bool Holds(const void* address, uint64_t count) const;
    /// Releases the view; harmless when none is held.
    void Unmap();

private:
    uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
};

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

    /// Replace the file or the view the object holds; what it held before is closed or released.
    void SetFileHandle(FileHandle file) { file_ = std::move(file); }
    void SetMappingHandle(MappingHandle view) { view_ = std::move(view); }
    /// Hand the file or the view to the caller; the object no longer holds it.
    FileHandle TakeFileHandle() { return std::move(file_); }
    MappingHandle TakeMappingHandle() { return std::move(view_); }
    const FileHandle& File() const { return file_; }
    const MappingHandle& View() const { return view_; }

    uint8_t* Data() const { return view_.Data(); }
    uint64_t Size() const { return view_.Size(); }
    bool IsMapped() const { return view_.IsMapped(); }

    /// The system error number of the last failed step (0 when none failed).
    int LastError() const { return lastError_; }
    MapFailure LastFailure() const { return lastFailure_; }
    MapStep FailedStep() const { return failedStep_; }

private:
    bool Fail(MapStep step, int error);

    FileHandle file_;
    MappingHandle view_;
    int lastError_ = 0;
    MapFailure lastFailure_ = MapFailure::None;
    MapStep failedStep_ = MapStep::None;
};

}  // namespace Platform
