// The package archive: one ".kzp" file of named entries, its entry table, name-key index and entry reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/archive/archive_index.h"
#include "assets/archive/file_stream.h"
#include "assets/archive/memory_file.h"

/// The 64-bit name key of an inner path: the text lowered (A-Z only) and hashed with `hashlittle2`,
/// both initial values 0. Word 1 (the primary result, c) is the low half, word 2 (b) the high half.
uint64_t HashEntryName(const char* text);
uint64_t HashEntryName(const std::string& text);
inline uint32_t NameKeyWord1(uint64_t key) { return static_cast<uint32_t>(key); }
inline uint32_t NameKeyWord2(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

/// The 40-byte archive header as read (byte-swapped into host order for a swapped archive).
struct ArchiveHeader {
    uint32_t magic = 0;          ///< offset 0; neither checked nor swapped
    uint32_t version = 0;        ///< offset 4; 4 and 5 are mounted
    uint32_t signature = 0;      ///< offset 8; 0xFD23EC43
    uint64_t firstBlock = 0;     ///< offset 12; file offset of the first entry block
    uint32_t field20 = 0;        ///< offset 20; kept, not interpreted
    uint32_t entryCount = 0;     ///< offset 24; entries the archive holds
    uint32_t field28 = 0;        ///< offset 28; kept, not interpreted
    uint64_t field32 = 0;        ///< offset 32; kept, not interpreted
};

/// One 34-byte entry slot, in host order.
struct ArchiveEntry {
    uint64_t offset = 0;         ///< file offset of the data header; 0 marks a free slot
    uint32_t headerLength = 0;   ///< the stored bytes begin at offset + headerLength
    uint32_t storedSize = 0;     ///< bytes of data in the file
    uint32_t size = 0;           ///< bytes after decompression
    uint32_t key1 = 0;           ///< name key word 1
    uint32_t key2 = 0;           ///< name key word 2
    uint32_t contentHash = 0;    ///< kept with the slot; answered as the entry's content hash
    uint16_t compression = 0;    ///< 0 stored as is, 1 zlib
};

/// One line of `ZanArchive::ListEntries`.
struct ArchiveListing {
    int32_t index = 0;
    uint64_t fileTime = 0;
};

/// One open package archive.
///
/// Reading: construct it on the disk form of the archive's path (see `MakeDiskPath`), check `IsOpen`,
/// find an entry with `FindEntry(HashEntryName(innerPath))` (inner paths are lower case with "/"), then
///   - whole:    `ReadEntryAlloc(index)` (a std::malloc buffer of `GetEntrySize(index)` bytes, inflated
///               when compressed), or `ReadEntry(index, buffer, length)` into a buffer of your own;
///   - raw:      `ReadRawEntry(index, buffer, length)`: the stored bytes as they are in the file;
///   - by range: `ReadRawRange(index, start, length, buffer)`: stored bytes [start, start + length).
/// Every read answers false (and leaves no partial content claimed as good) when the index is invalid,
/// the bytes do not lie inside the file, the read is short or the inflation fails.
///
/// The archive has no lock: seeks and reads on its one stream must not interleave, so callers serialise
/// every use (the file layer does so under its disk lock). Most of the virtual operations are replaced
/// by the memory-mapped archive of the data-file layer; it may use the protected helpers below.
class ZanArchive {
public:
    static constexpr uint32_t kSignature = 0xFD23EC43u;
    static constexpr uint32_t kHeaderSize = 40;
    static constexpr uint32_t kBlockHeadSize = 12;
    static constexpr uint32_t kSlotSize = 34;
    static constexpr uint32_t kSlotsPerRead = 100;
    /// The first read of every block: its head and 100 slots.
    static constexpr uint32_t kFirstBlockRead = kBlockHeadSize + kSlotsPerRead * kSlotSize;  // 3412
    /// Data-header record tags.
    static constexpr uint16_t kTagName = 1;
    static constexpr uint16_t kTagFileTime = 3;
    /// Not a record: asks `ReadHeaderRecord` for the whole data header.
    static constexpr uint16_t kTagWholeHeader = 4;

    /// Opens the archive: over `handle` when it is not null (the archive then owns it), otherwise the
    /// path is opened read-only, or read-write with `readWrite`. Then the header and the entry table
    /// are read. Any failure leaves an archive that answers false to `IsOpen`.
    ZanArchive(const std::string& path, std::FILE* handle, bool readWrite);
    virtual ~ZanArchive();
    ZanArchive(const ZanArchive&) = delete;
    ZanArchive& operator=(const ZanArchive&) = delete;

    /// True when the stream exists and its size is not 0.
    virtual bool IsOpen() const;
    /// The first 8 bytes of record 3 as a 64-bit file time; 0 for an invalid index or when the record
    /// is missing or shorter than 8 bytes.
    virtual uint64_t GetEntryFileTime(int32_t index);
    /// The entry's content, inflated when compressed, in the caller's buffer. False for an invalid
    /// index, a stored size or size of 0, a failed read, a buffer shorter than the content, a failed
    /// inflation or an unknown compression value.
    virtual bool ReadEntry(int32_t index, void* buffer, uint32_t bufferLength);
    /// The stored bytes as they are; false for an invalid index, a buffer shorter than the stored size
    /// or a failed read.
    virtual bool ReadRawEntry(int32_t index, void* buffer, uint32_t bufferLength);
    /// Stored bytes [start, start + length); false for an invalid index, a range that ends beyond the
    /// stored size or a failed read.
    virtual bool ReadRawRange(int32_t index, uint32_t start, uint32_t length, void* buffer);
    /// A data-header record: a new buffer of its bytes and its length in *lengthOut (when given); null
    /// when the index is invalid, the header is empty or the record is missing. `kTagWholeHeader` asks
    /// for the whole data header and needs `lengthOut`.
    virtual HeapBytes ReadHeaderRecord(int32_t index, uint16_t tag, uint16_t* lengthOut);
    /// The entry's inner path (record 1), cut to bufferLength - 1 bytes and always terminated; an
    /// empty text when the record is missing; nothing at all for an invalid index.
    virtual void GetEntryName(int32_t index, char* buffer, uint32_t bufferLength);
    /// False for -1, for an archive that is not open, without an index, or when the index is not below
    /// the number of indexed entries.
    virtual bool IsValidIndex(int32_t index) const;

    /// The entry index stored under the name key, or -1.
    int32_t FindEntry(uint64_t key) const;
    /// Copies the slot; false when the index is not valid.
    bool GetEntry(int32_t index, ArchiveEntry& out) const;
    uint32_t GetEntrySize(int32_t index) const;
    /// The client never calls it: the readers take the stored size from the whole slot (`GetEntry`).
    uint32_t GetStoredSize(int32_t index) const;
    uint16_t GetCompression(int32_t index) const;
    /// The number of indexed entries; entry indexes run from 0 to this - 1.
    uint32_t GetEntryCount() const;
    // The client never calls these two: it looks entries up by name key and never lists an archive.
    /// Appends {index, file time or 0} of every valid entry; nothing when the archive is not open.
    void ListEntries(std::vector<ArchiveListing>& list, bool withTimes);
    /// The inner paths of every indexed entry in index order, built on the first call and kept.
    const std::vector<std::string>& GetEntryNames();
    /// The entry's content in a new std::malloc buffer of `GetEntrySize` bytes; null for an invalid
    /// index or when the read fails.
    HeapBytes ReadEntryAlloc(int32_t index);
    /// True when the entry's stored bytes can give its size: as many for a stored entry, at most as many
    /// as zlib can inflate them to for a compressed one. A size from a damaged file that fails this is
    /// never allocated.
    static bool IsSizeReachable(const ArchiveEntry& entry);
    /// True when the entry's data header and stored bytes lie inside the file: what a read may allocate
    /// for them is bounded by the file's own size.
    bool EntryLiesInFile(const ArchiveEntry& entry) const;

    const std::string& GetPath() const { return path_; }
    /// The archive's stream; null once a failed open has closed it.
    Win32FileStream* GetStream() const { return stream_.get(); }
    const ArchiveHeader& GetHeader() const { return header_; }
    bool IsSwapped() const { return swapped_; }

protected:
    /// The slot at a table position, with no validity test beyond the table's bounds; null outside.
    const ArchiveEntry* EntryAt(int32_t index) const;
    bool HasIndex() const { return index_ != nullptr; }
    /// Turns an entry's stored bytes into its content in the caller's buffer: a copy for compression 0,
    /// a zlib inflation that must give exactly `entry.size` bytes for compression 1; false otherwise or
    /// when the buffer is too short.
    static bool DecodeStoredBytes(const ArchiveEntry& entry, const uint8_t* stored, void* buffer,
                                  uint32_t bufferLength);
    /// Finds a record in a data header held in memory (records of a 16-bit tag, a 16-bit length and the
    /// bytes; heads byte-swapped when `swapped`). Records that would run past the header end the walk.
    static HeapBytes FindHeaderRecord(const uint8_t* header, uint32_t headerLength, bool swapped,
                                      uint16_t tag, uint16_t* lengthOut);

private:
    bool ReadHeader();
    bool ReadEntryTable();
    bool ReadBlock(uint64_t blockOffset, uint32_t tableLimit, uint64_t& slotBudget, uint64_t& nextOffset);
    void TakeSlot(const uint8_t* bytes);
    /// True when the entry's data header, [offset, offset + header length), lies inside the file.
    bool HeaderLiesInFile(const ArchiveEntry& entry) const;
    bool ReadAt(uint64_t offset, void* buffer, size_t length);

    std::string path_;
    ArchiveHeader header_;
    std::vector<ArchiveEntry> entries_;
    std::unique_ptr<ArchiveIndex> index_;
    bool swapped_ = false;
    std::unique_ptr<Win32FileStream> stream_;
    std::vector<std::string> names_;
    bool namesBuilt_ = false;
};
