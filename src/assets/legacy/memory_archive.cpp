// The package reader of the packaged data-file rows: entry table from the file, entry data from the mapped view.
#include "assets/legacy/memory_archive.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"

// Serves package entries from a memory view that `SetData` supplies, while the entry table comes
// from the base class. The readers first pass through `EntryInView` or `HeaderInView`, which check
// the index and the bounds, and only then copy, decode or hand out a pointer. Without a view they
// fail, so `SetData` must come before the first read. The file size taken here later caps the
// view; without a stream it stays 0 and the view counts as empty.
ZanMemoryArchive::ZanMemoryArchive(const std::string& path, bool copyOnRead, bool writable, std::FILE* handle)
    : ZanArchive(path, handle, writable), copyOnRead_(copyOnRead) {
    int row = -1;
    FindDataFileByName(GetPath().c_str(), &row);
    row_ = row;
    if (Win32FileStream* stream = GetStream()) fileSize_ = stream->Size();
}

ZanMemoryArchive::~ZanMemoryArchive() = default;

// `loaded_` changes what the row check asks for, so the answer can differ before and after
// `SetLoaded`. `IsValidIndex` asks again on each call, so reads stop once the row is no longer
// available.
bool ZanMemoryArchive::IsOpen() const { return row_ != -1 && IsDataFileAvailable(row_, loaded_); }

bool ZanMemoryArchive::IsValidIndex(int32_t index) const {
    if (index == -1 || !IsOpen() || !HasIndex()) return false;
    const ArchiveEntry* entry = EntryAt(index);
    return entry != nullptr && entry->size != 0 && static_cast<uint32_t>(index) < GetEntryCount();
}

const ArchiveEntry* ZanMemoryArchive::EntryInView(int32_t index) const {
    if (data_ == nullptr || !IsValidIndex(index)) return nullptr;
    const ArchiveEntry* entry = EntryAt(index);
    // Subtraction form: no sum below can wrap.
    if (entry->offset > dataSize_ || entry->headerLength > dataSize_ - entry->offset) return nullptr;
    // Cannot wrap, because the checks above keep the sum within `dataSize_`. With 1000 bytes in
    // view, offset 900 and a header of 40, start is 940 and at most 60 stored bytes pass.
    const uint64_t start = entry->offset + entry->headerLength;
    if (entry->storedSize > dataSize_ - start) return nullptr;
    return entry;
}

const ArchiveEntry* ZanMemoryArchive::HeaderInView(int32_t index) const {
    if (data_ == nullptr || !IsValidIndex(index)) return nullptr;
    const ArchiveEntry* entry = EntryAt(index);
    if (entry->offset > dataSize_ || entry->headerLength > dataSize_ - entry->offset) return nullptr;
    return entry;
}

bool ZanMemoryArchive::ReadEntry(int32_t index, void* buffer, uint32_t bufferLength) {
    const ArchiveEntry* entry = EntryInView(index);
    // An entry with no stored bytes is refused here, while `ReadRawEntry` accepts it and copies
    // nothing.
    if (entry == nullptr || buffer == nullptr || entry->storedSize == 0 || entry->size == 0) return false;
    return DecodeStoredBytes(*entry, data_ + entry->offset + entry->headerLength, buffer, bufferLength);
}

bool ZanMemoryArchive::ReadRawEntry(int32_t index, void* buffer, uint32_t bufferLength) {
    const ArchiveEntry* entry = EntryInView(index);
    if (entry == nullptr || buffer == nullptr || bufferLength < entry->storedSize) return false;
    std::memcpy(buffer, data_ + entry->offset + entry->headerLength, entry->storedSize);
    return true;
}

bool ZanMemoryArchive::ReadRawRange(int32_t index, uint32_t start, uint32_t length, void* buffer) {
    const ArchiveEntry* entry = EntryInView(index);
    if (entry == nullptr || buffer == nullptr) return false;
    // Compares against the remainder because start + length could wrap in 32 bits. With 100 stored
    // bytes, start 90 allows a length of up to 10, and start 100 only 0.
    if (start > entry->storedSize || length > entry->storedSize - start) return false;
    std::memcpy(buffer, data_ + entry->offset + entry->headerLength + start, length);
    return true;
}

HeapBytes ZanMemoryArchive::ReadHeaderRecord(int32_t index, uint16_t tag, uint16_t* lengthOut) {
    // Only the data header must lie in the view; the stored bytes after it may not.
    const ArchiveEntry* entry = HeaderInView(index);
    if (entry == nullptr || entry->headerLength == 0) return nullptr;
    const uint8_t* header = data_ + entry->offset;
    if (tag != kTagWholeHeader) return FindHeaderRecord(header, entry->headerLength, IsSwapped(), tag, lengthOut);

    // The whole data header; its length is reported in 16 bits, so a longer header is not handed out.
    if (lengthOut == nullptr || entry->headerLength > 0xFFFF) return nullptr;
    // The caller gets its own copy, which stays valid after the view is detached.
    HeapBytes copy(static_cast<uint8_t*>(std::malloc(entry->headerLength)));
    if (!copy) return nullptr;
    std::memcpy(copy.get(), header, entry->headerLength);
    *lengthOut = static_cast<uint16_t>(entry->headerLength);
    return copy;
}

bool ZanMemoryArchive::GetDirectEntryData(int32_t index, uint32_t requestedLength, const uint8_t** out) const {
    const ArchiveEntry* entry = EntryInView(index);
    if (entry == nullptr || requestedLength < entry->storedSize) return false;
    const uint64_t start = entry->offset + entry->headerLength;
    // The requested length may exceed the stored size, so it needs its own check against the end
    // of the view. The pointer handed out borrows the view and is good only while that stays
    // mapped.
    if (requestedLength > dataSize_ - start) return false;
    *out = data_ + start;
    return true;
}

bool ZanMemoryArchive::WriteEntry(int32_t /*index*/, uint64_t /*position*/, const void* /*data*/,
                                  uint32_t /*length*/, const void* /*headerCopy*/) {
    return false;
}

void ZanMemoryArchive::SetData(const uint8_t* data, uint64_t viewSize) {
    data_ = data;
    // A 1000-byte file in a 4096-byte view gives 1000, so bytes after the file's end are never
    // read; a 600-byte view gives 600.
    dataSize_ = data == nullptr ? 0 : std::min(fileSize_, viewSize);
}

std::unique_ptr<ZanMemoryArchive> CreateMemoryArchive(const char* fileName, const uint8_t* data, bool copyOnRead,
                                                      bool writable) {
    if (fileName == nullptr) return nullptr;
    std::string path(fileName);
    // Must precede construction, since the constructor looks up the row by this path.
    std::replace(path.begin(), path.end(), '/', '\\');
    auto archive = std::make_unique<ZanMemoryArchive>(path, copyOnRead, writable);
    // A caller's own data is taken to hold the whole file.
    archive->SetData(data, UINT64_MAX);
    // Tested while `loaded_` is still false; the fuller check applies only from `SetLoaded` on.
    if (!archive->IsOpen()) return nullptr;
    archive->SetLoaded(true);
    return archive;
}
