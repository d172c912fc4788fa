// Memory files: the whole content of one file in a heap buffer, read from disk or from a package entry.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

class ZanArchive;

/// Frees a buffer of the general heap (std::malloc).
struct HeapFree {
    void operator()(void* p) const { std::free(p); }
};
/// A buffer allocated with std::malloc, owned; hand it on with release() and free it with std::free.
using HeapBytes = std::unique_ptr<uint8_t[], HeapFree>;

/// Holds the whole content of one file. Used by one thread at a time.
class MemoryFile {
public:
    /// Where a seek counts from (the same numbering as the file streams).
    enum SeekBase : int { kFromCurrent = 0, kFromEnd = 1, kFromStart = 2 };

    MemoryFile() = default;
    /// Takes ownership of a std::malloc buffer of `size` bytes; the cursor stands at the start.
    MemoryFile(HeapBytes buffer, uint32_t size);
    virtual ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    /// Frees the buffer and clears the size and the cursor.
    void Close();
    /// True when there is no buffer or the cursor is at the end.
    bool IsAtEnd() const;
    /// Base 0 moves from the cursor, 1 from the end, 2 from the start, by a signed offset; the cursor is
    /// then kept between start and end (a seek past the end stands at the end). Always true.
    bool Seek(int64_t offset, int base);
    uint32_t Tell32() const { return static_cast<uint32_t>(Tell()); }
    uint64_t Tell() const { return cursor_; }
    /// Copies the smaller of size * count and the bytes left and advances the cursor; nothing at the end.
    /// Answers the number of bytes copied.
    size_t Read(void* buffer, size_t size, size_t count);
    uint32_t Size32() const { return size_; }
    uint64_t Size() const { return size_; }
    const uint8_t* GetBuffer() const { return buffer_.get(); }
    uint8_t* GetBuffer() { return buffer_.get(); }
    /// Hands the buffer to the caller and leaves the memory file empty.
    HeapBytes Detach();
    /// Two flag bytes, cleared at creation, for whoever made the file: byte 0 is set on a file that a
    /// load job inflated on the worker pool.
    uint8_t GetFlagByte(int index) const { return flagBytes_[index & 1]; }
    void SetFlagByte(int index, uint8_t value) { flagBytes_[index & 1] = value; }

protected:
    void Reset(HeapBytes buffer, uint32_t size);

private:
    HeapBytes buffer_;
    uint32_t size_ = 0;
    uint64_t cursor_ = 0;
    uint8_t flagBytes_[2] = {};
};

/// The content of one package entry, inflated when it is compressed. An entry that cannot be read gives
/// an empty memory file (no buffer, size 0), never a buffer of stale bytes.
class PackedMemoryFile : public MemoryFile {
public:
    PackedMemoryFile(ZanArchive& archive, int32_t entryIndex);
};

/// The content of one disk file, read whole with one read. A file that cannot be opened or read in
/// full gives an empty memory file.
class DiskMemoryFile : public MemoryFile {
public:
    /// `diskPath` is the disk form of a path; it is opened through the path layer.
    explicit DiskMemoryFile(const std::string& diskPath);
};
