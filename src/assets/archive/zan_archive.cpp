// The package archive: header and entry-table reading, name-key lookup and entry reads.
#include "assets/archive/zan_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "assets/archive/lookup3.h"
#include "base/files/path_resolver.h"
#include "base/log.h"

namespace {

uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint64_t Load64(const uint8_t* p) { return Load32(p) | static_cast<uint64_t>(Load32(p + 4)) << 32; }

uint16_t Swap(uint16_t v) { return __builtin_bswap16(v); }
uint32_t Swap(uint32_t v) { return __builtin_bswap32(v); }
uint64_t Swap(uint64_t v) { return __builtin_bswap64(v); }

/// Reads a field stored in the archive's byte order.
template <typename T>
T Field(const uint8_t* p, bool swapped) {
    T value;
    if constexpr (sizeof(T) == 2) value = Load16(p);
    else if constexpr (sizeof(T) == 4) value = Load32(p);
    else value = Load64(p);
    return swapped ? Swap(value) : value;
}

/// The largest expansion a zlib stream can give: deflate never exceeds 1032 output bytes per input byte.
constexpr uint64_t kMaxInflateRatio = 1032;

HeapBytes Allocate(size_t size) { return HeapBytes(static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size))); }

}  // namespace

uint64_t HashEntryName(const char* text) {
    std::string lowered = text != nullptr ? text : "";
    for (char& ch : lowered) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    uint32_t c = 0;
    uint32_t b = 0;
    hashlittle2(lowered.data(), lowered.size(), &c, &b);
    return static_cast<uint64_t>(b) << 32 | c;
}

uint64_t HashEntryName(const std::string& text) { return HashEntryName(text.c_str()); }

ZanArchive::ZanArchive(const std::string& path, std::FILE* handle, bool readWrite) : path_(path) {
    // 1. The stream: the caller's handle, or the path opened in the asked mode.
    if (readWrite) stream_ = std::make_unique<Win32FileStreamRW>(path, handle);
    else stream_ = std::make_unique<Win32FileStream>(path, handle);
    // 2. A missing or empty file is not open (the stream stays, its size answers IsOpen).
    if (stream_->GetHandle() == nullptr || stream_->Size() == 0) return;
    // 3.-7. Header, version test, entry table. A damaged archive is closed and holds nothing, and the log
    // says which file it was and what was wrong with it.
    std::string damage;
    if (!ReadHeader()) {
        damage = stream_->Size() < kHeaderSize ? "it is shorter than an archive's header"
                                               : "its version is " + std::to_string(header_.version) +
                                                     ", where 4 or 5 is read";
    } else if (!ReadEntryTable()) {
        damage = "its entry table is damaged";
    }
    if (damage.empty()) return;
    LogError("\"%s\" is skipped as a damaged archive: %s.\n", PathResolver::ShownPath(path_).c_str(),
             damage.c_str());
    stream_.reset();
    index_.reset();
    entries_.clear();
}

ZanArchive::~ZanArchive() = default;

bool ZanArchive::ReadHeader() {
    uint8_t bytes[kHeaderSize];
    if (!ReadAt(0, bytes, sizeof bytes)) return false;
    header_.magic = Load32(bytes);
    const uint32_t signature = Load32(bytes + 8);
    swapped_ = signature != kSignature && Swap(signature) == kSignature;
    // The magic is never swapped; a signature that matches in neither order leaves native order.
    header_.version = Field<uint32_t>(bytes + 4, swapped_);
    header_.signature = Field<uint32_t>(bytes + 8, swapped_);
    header_.firstBlock = Field<uint64_t>(bytes + 12, swapped_);
    header_.field20 = Field<uint32_t>(bytes + 20, swapped_);
    header_.entryCount = Field<uint32_t>(bytes + 24, swapped_);
    header_.field28 = Field<uint32_t>(bytes + 28, swapped_);
    header_.field32 = Field<uint64_t>(bytes + 32, swapped_);
    return header_.version == 4 || header_.version == 5;
}

bool ZanArchive::ReadEntryTable() {
    const uint64_t fileSize = stream_->Size();
    // Every entry needs a 34-byte slot in the file, so a larger count is not believed: it would only
    // size allocations, never add an entry.
    const auto limit = static_cast<uint32_t>(std::min<uint64_t>(header_.entryCount, fileSize / kSlotSize));
    index_ = std::make_unique<ArchiveIndex>(limit);
    entries_.reserve(limit);

    std::unordered_set<uint64_t> visited;
    uint64_t slotBudget = fileSize / kSlotSize;  // non-overlapping blocks cannot hold more slots
    uint64_t blockOffset = header_.firstBlock;
    while (index_->Count() < limit) {
        // A chain that comes back to a block it has read would go round for ever.
        if (!visited.insert(blockOffset).second) return false;
        uint64_t next = 0;
        if (!ReadBlock(blockOffset, limit, slotBudget, next)) return false;
        if (next == 0 || next >= fileSize) break;
        blockOffset = next;
    }
    return true;
}

bool ZanArchive::ReadBlock(uint64_t blockOffset, uint32_t tableLimit, uint64_t& slotBudget, uint64_t& nextOffset) {
    const uint64_t fileSize = stream_->Size();
    if (blockOffset >= fileSize || fileSize - blockOffset < kBlockHeadSize) return false;
    // The first read takes the head and up to 100 slots; a block at the very end may be shorter.
    uint8_t bytes[kFirstBlockRead];
    const auto firstRead = static_cast<uint32_t>(std::min<uint64_t>(kFirstBlockRead, fileSize - blockOffset));
    if (!ReadAt(blockOffset, bytes, firstRead)) return false;
    const auto slotCount = Field<uint32_t>(bytes, swapped_);
    nextOffset = Field<uint64_t>(bytes + 4, swapped_);

    const uint8_t* piece = bytes + kBlockHeadSize;
    uint32_t pieceSlots = (firstRead - kBlockHeadSize) / kSlotSize;
    uint32_t inPiece = 0;
    for (uint32_t slot = 0; slot < slotCount && entries_.size() < tableLimit; ++slot, ++inPiece) {
        if (slotBudget == 0) return false;
        --slotBudget;
        if (slot >= kSlotsPerRead && inPiece == kSlotsPerRead) {
            // Slots past the first 100 follow directly, read in pieces of at most 100.
            const uint32_t wanted = std::min(kSlotsPerRead, slotCount - slot);
            if (!stream_->Read(bytes, kSlotSize, wanted)) return false;
            piece = bytes;
            pieceSlots = wanted;
            inPiece = 0;
        }
        // A block shorter than its slot count claims is damaged.
        if (inPiece >= pieceSlots) return false;
        TakeSlot(piece + inPiece * kSlotSize);
    }
    return true;
}

void ZanArchive::TakeSlot(const uint8_t* bytes) {
    ArchiveEntry entry;
    entry.offset = Field<uint64_t>(bytes, swapped_);
    if (entry.offset == 0) return;  // a free slot takes no table position
    entry.headerLength = Field<uint32_t>(bytes + 8, swapped_);
    entry.storedSize = Field<uint32_t>(bytes + 12, swapped_);
    entry.size = Field<uint32_t>(bytes + 16, swapped_);
    entry.key1 = Field<uint32_t>(bytes + 20, swapped_);
    entry.key2 = Field<uint32_t>(bytes + 24, swapped_);
    entry.contentHash = Field<uint32_t>(bytes + 28, swapped_);
    entry.compression = Field<uint16_t>(bytes + 32, swapped_);
    // A key the index refuses (held already, or 0:0) takes no position either, so every table
    // position below the indexed count is an entry that can be found.
    if (index_->Insert(entry.key1, entry.key2, static_cast<int32_t>(entries_.size()))) entries_.push_back(entry);
}

bool ZanArchive::ReadAt(uint64_t offset, void* buffer, size_t length) {
    if (!stream_ || offset > static_cast<uint64_t>(INT64_MAX)) return false;
    return stream_->Seek(static_cast<int64_t>(offset), FileStream::kFromStart) && stream_->Read(buffer, 1, length);
}

bool ZanArchive::EntryLiesInFile(const ArchiveEntry& entry) const {
    if (!stream_) return false;
    const uint64_t fileSize = stream_->Size();
    if (entry.offset > fileSize) return false;
    return static_cast<uint64_t>(entry.headerLength) + entry.storedSize <= fileSize - entry.offset;
}

bool ZanArchive::HeaderLiesInFile(const ArchiveEntry& entry) const {
    if (!stream_) return false;
    const uint64_t fileSize = stream_->Size();
    return entry.offset <= fileSize && entry.headerLength <= fileSize - entry.offset;
}

const ArchiveEntry* ZanArchive::EntryAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

bool ZanArchive::IsOpen() const { return stream_ != nullptr && stream_->Size() != 0; }

bool ZanArchive::IsValidIndex(int32_t index) const {
    if (index < 0 || !IsOpen() || !index_) return false;
    return static_cast<uint32_t>(index) < index_->Count();
}

int32_t ZanArchive::FindEntry(uint64_t key) const {
    return index_ ? index_->Find(NameKeyWord1(key), NameKeyWord2(key)) : -1;
}

bool ZanArchive::GetEntry(int32_t index, ArchiveEntry& out) const {
    const ArchiveEntry* entry = EntryAt(index);
    if (entry == nullptr || !IsValidIndex(index)) return false;
    out = *entry;
    return true;
}

uint32_t ZanArchive::GetEntrySize(int32_t index) const {
    ArchiveEntry entry;
    return GetEntry(index, entry) ? entry.size : 0;
}

uint32_t ZanArchive::GetStoredSize(int32_t index) const {
    ArchiveEntry entry;
    return GetEntry(index, entry) ? entry.storedSize : 0;
}

uint16_t ZanArchive::GetCompression(int32_t index) const {
    ArchiveEntry entry;
    return GetEntry(index, entry) ? entry.compression : 0;
}

uint32_t ZanArchive::GetEntryCount() const { return index_ ? index_->Count() : 0; }

bool ZanArchive::DecodeStoredBytes(const ArchiveEntry& entry, const uint8_t* stored, void* buffer,
                                   uint32_t bufferLength) {
    if (entry.compression == 0) {
        if (entry.storedSize != entry.size || bufferLength < entry.storedSize) return false;
        std::memcpy(buffer, stored, entry.storedSize);
        return true;
    }
    if (entry.compression == 1) {
        uLongf produced = bufferLength;
        const int result = uncompress(static_cast<Bytef*>(buffer), &produced, stored, entry.storedSize);
        return result == Z_OK && produced == entry.size;
    }
    return false;  // an unknown compression has no content to give
}

bool ZanArchive::ReadEntry(int32_t index, void* buffer, uint32_t bufferLength) {
    ArchiveEntry entry;
    if (!GetEntry(index, entry) || entry.storedSize == 0 || entry.size == 0) return false;
    if (entry.compression > 1 || bufferLength < entry.size || !EntryLiesInFile(entry)) return false;
    HeapBytes stored = Allocate(entry.storedSize);
    if (!stored || !ReadRawEntry(index, stored.get(), entry.storedSize)) return false;
    return DecodeStoredBytes(entry, stored.get(), buffer, bufferLength);
}

bool ZanArchive::ReadRawEntry(int32_t index, void* buffer, uint32_t bufferLength) {
    ArchiveEntry entry;
    if (!GetEntry(index, entry) || bufferLength < entry.storedSize || !EntryLiesInFile(entry)) return false;
    return ReadAt(entry.offset + entry.headerLength, buffer, entry.storedSize);
}

bool ZanArchive::ReadRawRange(int32_t index, uint32_t start, uint32_t length, void* buffer) {
    ArchiveEntry entry;
    if (!GetEntry(index, entry) || static_cast<uint64_t>(start) + length > entry.storedSize) return false;
    if (!EntryLiesInFile(entry)) return false;
    return ReadAt(entry.offset + entry.headerLength + start, buffer, length);
}

HeapBytes ZanArchive::FindHeaderRecord(const uint8_t* header, uint32_t headerLength, bool swapped, uint16_t tag,
                                       uint16_t* lengthOut) {
    if (tag == kTagWholeHeader) {
        // The length travels in 16 bits, so a longer header cannot be handed out whole.
        if (lengthOut == nullptr || headerLength > 0xFFFF) return nullptr;
        HeapBytes whole = Allocate(headerLength);
        if (!whole) return nullptr;
        std::memcpy(whole.get(), header, headerLength);
        *lengthOut = static_cast<uint16_t>(headerLength);
        return whole;
    }
    uint32_t at = 0;
    while (headerLength - at >= 4) {
        const auto recordTag = Field<uint16_t>(header + at, swapped);
        const auto recordLength = Field<uint16_t>(header + at + 2, swapped);
        at += 4;
        if (recordLength > headerLength - at) return nullptr;  // runs past the data header
        if (recordTag == tag) {
            HeapBytes record = Allocate(recordLength);
            if (!record) return nullptr;
            std::memset(record.get(), 0, recordLength == 0 ? 1 : recordLength);
            std::memcpy(record.get(), header + at, recordLength);
            if (lengthOut != nullptr) *lengthOut = recordLength;
            return record;
        }
        at += recordLength;
    }
    return nullptr;
}

HeapBytes ZanArchive::ReadHeaderRecord(int32_t index, uint16_t tag, uint16_t* lengthOut) {
    ArchiveEntry entry;
    // The data header is read on its own: stored bytes that run past the end of the file do not hide the
    // entry's name and time.
    if (!GetEntry(index, entry) || entry.headerLength == 0 || !HeaderLiesInFile(entry)) return nullptr;
    if (tag == kTagWholeHeader && (lengthOut == nullptr || entry.headerLength > 0xFFFF)) return nullptr;
    HeapBytes header = Allocate(entry.headerLength);
    if (!header || !ReadAt(entry.offset, header.get(), entry.headerLength)) return nullptr;
    if (tag == kTagWholeHeader) {
        *lengthOut = static_cast<uint16_t>(entry.headerLength);
        return header;
    }
    return FindHeaderRecord(header.get(), entry.headerLength, swapped_, tag, lengthOut);
}

void ZanArchive::GetEntryName(int32_t index, char* buffer, uint32_t bufferLength) {
    if (!IsValidIndex(index) || buffer == nullptr || bufferLength == 0) return;
    std::memset(buffer, 0, bufferLength);
    uint16_t length = 0;
    const HeapBytes name = ReadHeaderRecord(index, kTagName, &length);
    if (name) std::memcpy(buffer, name.get(), std::min<uint32_t>(length, bufferLength - 1));
}

uint64_t ZanArchive::GetEntryFileTime(int32_t index) {
    if (!IsValidIndex(index)) return 0;
    uint16_t length = 0;
    const HeapBytes record = ReadHeaderRecord(index, kTagFileTime, &length);
    return record && length >= 8 ? Load64(record.get()) : 0;
}

void ZanArchive::ListEntries(std::vector<ArchiveListing>& list, bool withTimes) {
    if (!IsOpen()) return;
    for (uint32_t i = 0; i < GetEntryCount(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (IsValidIndex(index)) list.push_back({index, withTimes ? GetEntryFileTime(index) : 0});
    }
}

const std::vector<std::string>& ZanArchive::GetEntryNames() {
    if (!namesBuilt_) {
        namesBuilt_ = true;
        for (uint32_t i = 0; i < GetEntryCount(); ++i) {
            char name[260] = {};
            GetEntryName(static_cast<int32_t>(i), name, sizeof name);
            names_.emplace_back(name);
        }
    }
    return names_;
}

bool ZanArchive::IsSizeReachable(const ArchiveEntry& entry) {
    const uint64_t stored = entry.storedSize;
    return entry.size <= (entry.compression == 1 ? stored * kMaxInflateRatio : stored);
}

HeapBytes ZanArchive::ReadEntryAlloc(int32_t index) {
    ArchiveEntry entry;
    if (!GetEntry(index, entry) || entry.size == 0) return nullptr;
    // The size comes from the file: believe it only as far as the stored bytes can produce it.
    if (!IsSizeReachable(entry) || !EntryLiesInFile(entry)) return nullptr;
    HeapBytes content = Allocate(entry.size);
    if (!content || !ReadEntry(index, content.get(), entry.size)) return nullptr;
    return content;
}
