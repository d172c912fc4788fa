// Whole data files as one block of memory: a read-only mapping (or a heap copy) and a read-write mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mapped_file.h"

/// The whole contents of a file as one block of memory. `Open` maps the file read-only; when that is not
/// possible it reads the file into a heap buffer instead, so callers never care which happened.
/// Paths are client paths ("\" separators, any letter case), resolved through the path layer.
///
/// The data stays valid until `Close` or destruction and must be treated as read-only. Opening an object
/// that is already open is not guarded against: callers close first. Main thread only.
class CMappedFile {
public:
    /// Stores the path; nothing is opened.
    explicit CMappedFile(const char* path);
    CMappedFile();
    virtual ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    /// Copies the path into the object; a null path is a fatal log entry.
    void SetPath(const char* path);
    /// Takes the file's size from its end position; size 0 when it cannot be opened (or is too large for
    /// the 32-bit size). False only for an empty path.
    bool MeasureSize();
    /// Maps or reads the whole file read-only and returns its first byte, or null. With `showError`, a
    /// failure shows "Failed to open file %s: Error %d." in a "File Error" box ("Failed to open file %s:
    /// the file is empty." for a file that opened but holds nothing); a failure for want of memory ends
    /// the program (`ReportOutOfMemory`).
    virtual const uint8_t* Open(bool showError);
    /// Frees the heap copy or releases the mapping; every field but the path is cleared.
    void Close();

    // The client never calls it: its readers take their records straight from the data.
    /// Copies count bytes at the offset into the destination; false (nothing copied) when the range does
    /// not lie inside the data.
    bool CopyAt(size_t offset, size_t count, void* destination) const;

    // The client never calls these: every file, view and block an object shows it opens itself.
    /// Point the data at a block of `size` bytes. The block is the caller's: `Close` forgets it but never
    /// frees it, and the caller keeps it alive while the object shows it. A view or heap copy the object
    /// holds stays its own until `Close`. A null block or a negative size gives size 0.
    void SetData(uint8_t* data, int32_t size);
    /// Hand the object a file or a view of one (from another mapping, say); what it held is closed or
    /// released. A view replaced while the data lies inside it takes the data with it (data null, size 0).
    void SetFileHandle(Platform::FileHandle file);
    void SetMappingHandle(Platform::MappingHandle view);

    const uint8_t* GetData() const { return data_; }
    int32_t GetSize() const { return size_; }
    const char* GetPath() const { return path_.c_str(); }
    /// True while the object holds a copy of the file that it read into the heap.
    bool IsHeapCopy() const { return heapCopy_ != nullptr; }

protected:
    /// Shows the "File Error" box for the path and the system error number.
    void ShowOpenError(int error) const;
    /// Shows the "File Error" box for a file that opened but is empty.
    void ShowEmptyFileError() const;

    Platform::FileMapping mapping_;
    int32_t size_ = 0;
    uint8_t* data_ = nullptr;
    std::string path_;
    bool hasPath_ = false;
    /// The heap block `Open` read the file into when it could not map it; `Close` frees it.
    uint8_t* heapCopy_ = nullptr;
};

/// A file mapped for reading and writing, created when absent; the data-file table uses it for the files
/// that the server patches in place. The mapped size is the size measured at construction.
class CWritableMappedFile : public CMappedFile {
public:
    /// Stores the path and measures the size (0 when the path is empty).
    explicit CWritableMappedFile(const char* path);
    ~CWritableMappedFile() override;

    /// Opens or creates the file and maps the size measured at construction read-write; the argument is
    /// ignored. A failed open always shows the "File Error" box; a failed mapping (an empty file, say)
    /// returns null without one; a failure for want of memory ends the program.
    const uint8_t* Open(bool ignored) override;

    uint8_t* GetWritableData() { return data_; }
    /// Writes the view's changes and the file's buffers to the disk; true when both succeed.
    bool Flush();
};
