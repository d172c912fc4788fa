// The package reader of the packaged data-file rows: entry table from the file, entry data from the mapped view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/archive/zan_archive.h"

/// A package archive whose header and entry table are read through its file stream at construction and
/// whose entry data is then read from the row's memory-mapped view (`SetData`). Every read is bounded by
/// the view: an entry whose bytes do not lie inside it is not read. Main thread only.
class ZanMemoryArchive : public ZanArchive {
public:
    /// Reads the archive at `path` (the disk form of a data-file name); `writable` opens it read-write. A
    /// stream of the caller's (`handle`, then owned by the archive) is read instead of the path when given.
    ZanMemoryArchive(const std::string& path, bool copyOnRead, bool writable, std::FILE* handle = nullptr);
    ~ZanMemoryArchive() override;

    /// True when the archive names a data-file row and that row is available (with its base once the
    /// factory has accepted the archive).
    bool IsOpen() const override;
    /// The entry's content from the view, inflated when compressed; false when the entry is invalid,
    /// empty, outside the view, or its content cannot be decoded into the buffer.
    bool ReadEntry(int32_t index, void* buffer, uint32_t bufferLength) override;
    /// The stored bytes from the view; false for an invalid entry, a short buffer or bytes outside the view.
    bool ReadRawEntry(int32_t index, void* buffer, uint32_t bufferLength) override;
    /// Stored bytes [start, start + length) from the view; false when the range ends beyond the stored
    /// size or the view.
    bool ReadRawRange(int32_t index, uint32_t start, uint32_t length, void* buffer) override;
    /// A data-header record, found by walking the entry's data header in the view; only the header must
    /// lie inside the view.
    HeapBytes ReadHeaderRecord(int32_t index, uint16_t tag, uint16_t* lengthOut) override;
    /// Index not -1, the archive open, an entry table, a non-empty entry, below the indexed count.
    bool IsValidIndex(int32_t index) const override;

    /// True when the entry is valid and its data header and stored bytes lie inside the view.
    bool LiesInView(int32_t index) const { return EntryInView(index) != nullptr; }
    /// The entry's stored bytes in place: true with a pointer to them when the entry is valid, the
    /// requested length is at least the stored size, and the requested length lies inside the view.
    bool GetDirectEntryData(int32_t index, uint32_t requestedLength, const uint8_t** out) const;
    /// The entry write. Entries are not rewritten in place: the package keeps its contents and the
    /// answer is false, so no caller takes the write for done.
    bool WriteEntry(int32_t index, uint64_t position, const void* data, uint32_t length, const void* headerCopy);

    /// Points the archive at the row's mapped view (null to detach it). The data size is the file size
    /// taken at construction, cut to the view's size.
    void SetData(const uint8_t* data, uint64_t viewSize);
    const uint8_t* GetData() const { return data_; }
    uint64_t GetDataSize() const { return dataSize_; }
    int32_t GetRow() const { return row_; }
    bool IsCopyOnRead() const { return copyOnRead_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }

private:
    /// The slot of a valid index whose data header and stored bytes lie inside the view; null otherwise.
    const ArchiveEntry* EntryInView(int32_t index) const;
    /// The slot of a valid index whose data header lies inside the view; null otherwise.
    const ArchiveEntry* HeaderInView(int32_t index) const;

    bool copyOnRead_ = false;
    bool loaded_ = false;
    int32_t row_ = -1;
    const uint8_t* data_ = nullptr;
    uint64_t fileSize_ = 0;
    uint64_t dataSize_ = 0;
};

/// The factory of the package reader of one packaged row: "/" in the name become "\", the archive is
/// read, and null is returned when it does not open (it is destroyed then).
std::unique_ptr<ZanMemoryArchive> CreateMemoryArchive(const char* fileName, const uint8_t* data, bool copyOnRead,
                                                      bool writable);
