// The data-file layer's write paths: index/data records, package records, fixed records and art patches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "assets/legacy/data_file_table.h"
#include "assets/assets_boundary.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/data_files_internal.h"
#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/log_limit.h"

using DataFilesInternal::DataFileRow;
using DataFilesInternal::Remap;
using DataFilesInternal::Row;
using DataFilesInternal::ViewSize;

namespace {

constexpr int32_t kIndexEntrySize = 12;
constexpr uint32_t kMaxArtNumber = 0xFFFF;
constexpr uint32_t kFirstItemArt = 0x4000;
constexpr int32_t kLandArtLength = 2048;
constexpr size_t kItemArtHeaderSize = 8;

/// A row that is mapped as a plain file (not a package) and was found.
bool IsMappedFileRow(int row) {
    const DataFileDesc* desc = GetDataFileDesc(row);
    return desc != nullptr && desc->found && !desc->packaged && Row(row).mapped != nullptr;
}

/// Closes the row's mapping and opens its file for update; on failure the mapping is restored.
std::FILE* OpenForUpdate(int row) {
    Row(row).mapped->Close();
    Row(row).base = nullptr;
    std::FILE* file = PathResolver::OpenFile(MakeDataFilePath(GetDataFileDesc(row)->fileName), "r+b");
    if (file == nullptr) Remap(row);
    return file;
}

void StoreLittleEndian32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool WriteIndexEntry(std::FILE* index, int64_t position, int32_t offset, int32_t length, uint32_t extra) {
    uint8_t entry[kIndexEntrySize];
    StoreLittleEndian32(entry, static_cast<uint32_t>(offset));
    StoreLittleEndian32(entry + 4, static_cast<uint32_t>(length));
    StoreLittleEndian32(entry + 8, extra);
    return std::fseek(index, static_cast<long>(position), SEEK_SET) == 0 &&
           std::fwrite(entry, 1, sizeof entry, index) == sizeof entry;
}

/// Reads the old {offset, length} at the position; a negative offset or length counts as length 0.
bool ReadOldEntry(std::FILE* index, int64_t position, int32_t& oldOffset, int32_t& oldLength) {
    uint8_t entry[8];
    if (std::fseek(index, static_cast<long>(position), SEEK_SET) != 0 ||
        std::fread(entry, 1, sizeof entry, index) != sizeof entry) {
        return false;
    }
    oldOffset = static_cast<int32_t>(entry[0] | entry[1] << 8 | entry[2] << 16 | static_cast<uint32_t>(entry[3]) << 24);
    oldLength = static_cast<int32_t>(entry[4] | entry[5] << 8 | entry[6] << 16 | static_cast<uint32_t>(entry[7]) << 24);
    if (oldOffset < 0 || oldLength < 0) oldLength = 0;
    return true;
}

/// Steps 3-5 of an index/data record write, with both files open for update.
bool WriteRecordInto(std::FILE* index, std::FILE* dataFile, int32_t recordNumber, int32_t entryCount,
                     uint32_t extra, const void* data, int32_t length) {
    const int64_t entryPosition = static_cast<int64_t>(recordNumber) * kIndexEntrySize;
    int32_t oldOffset = -1;
    int32_t oldLength = 0;
    // A number equal to the count appends a new entry, which has no old record.
    if (recordNumber < entryCount && !ReadOldEntry(index, entryPosition, oldOffset, oldLength)) return false;

    if (length > oldLength) {
        // 4. Longer: the record goes to the end of the data file.
        if (std::fseek(dataFile, 0, SEEK_END) != 0) return false;
        const long end = std::ftell(dataFile);
        if (end < 0 || end > std::numeric_limits<int32_t>::max() - length) return false;
        return WriteIndexEntry(index, entryPosition, static_cast<int32_t>(end), length, extra) &&
               std::fwrite(data, 1, static_cast<size_t>(length), dataFile) == static_cast<size_t>(length);
    }
    // 5. It fits in place; no length at all removes the record.
    if (length <= 0) return WriteIndexEntry(index, entryPosition, -1, 0, extra);
    return WriteIndexEntry(index, entryPosition, oldOffset, length, extra) &&
           std::fseek(dataFile, oldOffset, SEEK_SET) == 0 &&
           std::fwrite(data, 1, static_cast<size_t>(length), dataFile) == static_cast<size_t>(length);
}

}  // namespace

bool WriteIndexedRecord(int indexRow, int dataRow, int32_t recordNumber, uint32_t extra, const void* data,
                        int32_t length) {
    if (indexRow == dataRow || !IsMappedFileRow(indexRow) || !IsMappedFileRow(dataRow)) return false;
    if (GetDataFileDesc(indexRow)->recordSize != kIndexEntrySize) return false;
    // The number and length come from the server: the number may name an entry or the one after the
    // last, and a record with bytes needs them.
    const int64_t entryCount = ViewSize(indexRow) / kIndexEntrySize;
    if (recordNumber < 0 || recordNumber > entryCount) return false;
    if (length > 0 && data == nullptr) return false;

    // 1.-2. Both files open for update, or both mappings restored.
    std::FILE* index = OpenForUpdate(indexRow);
    if (index == nullptr) return false;
    std::FILE* dataFile = OpenForUpdate(dataRow);
    if (dataFile == nullptr) {
        std::fclose(index);
        Remap(indexRow);
        return false;
    }

    bool written = WriteRecordInto(index, dataFile, recordNumber, static_cast<int32_t>(entryCount), extra, data,
                                   length);
    // 6. Close both (a failed close loses buffered bytes), then map both again.
    written = (std::fclose(index) == 0) && written;
    written = (std::fclose(dataFile) == 0) && written;
    Remap(indexRow);
    Remap(dataRow);
    return written;
}

bool WritePackedRecord(int row, int32_t recordNumber, const void* data, int32_t length) {
    // 1. Only a found, packaged file that may be written.
    const DataFileDesc* desc = GetDataFileDesc(row);
    if (desc == nullptr || !desc->found || !Row(row).archive) return false;
    if (Row(row).readOnly) {
        // The server patches as often as it likes: a few lines a second.
        static LogLineLimit dropped("patches to read-only data files");
        if (dropped.Allow())
            LogWarning("The server's patch of record %d of \"%s\" was dropped: the file is read-only.\n",
                       recordNumber, desc->fileName);
        return false;
    }
    ZanMemoryArchive& archive = *Row(row).archive;
    char name[kPackedNameSize];
    BuildPackedRecordName(row, recordNumber, name);
    const int32_t index = archive.FindEntry(HashEntryName(name));
    ArchiveEntry entry;
    if (index == -1 || !archive.GetEntry(index, entry)) return false;
    const uint32_t newLength = length > 0 ? static_cast<uint32_t>(length) : 0;

    // 2. A record that fits goes over the stored bytes; a longer one is written with a copy of the data
    // header, as a new entry would be.
    bool written;
    if (entry.storedSize >= newLength) {
        written = archive.WriteEntry(index, entry.offset + entry.headerLength, data, newLength, nullptr);
    } else {
        const uint8_t* view = archive.GetData();
        HeapBytes header;
        if (view != nullptr && entry.headerLength > 0 && entry.offset <= archive.GetDataSize() &&
            entry.headerLength <= archive.GetDataSize() - entry.offset) {
            header.reset(static_cast<uint8_t*>(std::malloc(entry.headerLength)));
            if (header) std::memcpy(header.get(), view + entry.offset, entry.headerLength);
        }
        written = archive.WriteEntry(index, entry.offset, data, newLength, header.get());
    }

    // 3. Flush the view and the file (only a writable row's view can hold changes); a flush failure does
    // not change the answer of the write itself.
    if (desc->writable && !Row(row).readOnly && Row(row).mapped) {
        static_cast<CWritableMappedFile&>(*Row(row).mapped).Flush();
    }
    DataFilesInternal::BumpRecordGeneration();
    return written;
}

bool WriteFixedRecord(int row, int32_t recordNumber, const void* data) {
    const DataFileDesc* desc = GetDataFileDesc(row);
    if (desc == nullptr || recordNumber < 0 || desc->recordSize <= 0 || data == nullptr) return false;
    if (desc->packaged) return WritePackedRecord(row, recordNumber, data, desc->recordSize);
    if (!IsMappedFileRow(row)) return false;

    std::FILE* file = OpenForUpdate(row);
    if (file == nullptr) return false;
    const int64_t position = static_cast<int64_t>(recordNumber) * desc->recordSize;
    bool written = position <= std::numeric_limits<long>::max() &&
                   std::fseek(file, static_cast<long>(position), SEEK_SET) == 0 &&
                   std::fwrite(data, 1, static_cast<size_t>(desc->recordSize), file) ==
                       static_cast<size_t>(desc->recordSize);
    written = (std::fclose(file) == 0) && written;
    Remap(row);
    return written;
}

void PatchArtRecord(const void* data, uint32_t artNumber, int32_t length, uint32_t extra) {
    (void)extra;  // the package's records carry no extra value
    // 1. Art numbers above the highest are ignored; land art lies below the first item art.
    if (artNumber > kMaxArtNumber) return;
    const bool land = artNumber < kFirstItemArt;

    // 2.-3. The record's length must lie within the bytes received.
    if (length == -1) {
        WritePackedRecord(kArtRow, static_cast<int32_t>(artNumber), nullptr, 0);
    } else if (data != nullptr && length > 0) {
        int64_t recordLength = -1;
        if (land) {
            recordLength = kLandArtLength;
        } else if (static_cast<size_t>(length) >= kItemArtHeaderSize) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            const uint32_t runBytes = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                      static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
            const uint32_t height = static_cast<uint32_t>(bytes[6]) | static_cast<uint32_t>(bytes[7]) << 8;
            recordLength = static_cast<int64_t>(runBytes) + 2 * static_cast<int64_t>(height) + 8;
        }
        if (recordLength > 0 && recordLength <= length) {
            WritePackedRecord(kArtRow, static_cast<int32_t>(artNumber), data, static_cast<int32_t>(recordLength));
        }
    }

    // 4. The world redraws the graphic in every case.
    if (land) {
        GetAssetsBoundary().redrawLandTiles(static_cast<uint16_t>(artNumber));
    } else {
        GetAssetsBoundary().redrawItemObjects(static_cast<uint16_t>(artNumber - kFirstItemArt));
    }
}
